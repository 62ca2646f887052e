#pragma once

#include "engine/core/app.h"
#include "engine/core/ref.h"

namespace engine {

// The one live object of a kind (a level controller, a shop screen) for class-level Instance
// accessors. Held in the App, as a checked handle, so it reads null once that object is gone.
template <class T>
struct InstanceSlot {
    Ref<T> current;
};

template <class T>
T* currentInstance() {
    return App::current().service<InstanceSlot<T>>().current.get();
}

template <class T>
void setCurrentInstance(T* instance) {
    App::current().service<InstanceSlot<T>>().current = instance;
}

}  // namespace engine
