#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// The one argument a button binding passes to the method it names.
struct ButtonArgument {
    static void describe(TypeBuilder<ButtonArgument>& type) {
        type.name("ButtonArgument")
            .field("kind", &ButtonArgument::kind)
            .field("intValue", &ButtonArgument::intValue)
            .field("floatValue", &ButtonArgument::floatValue)
            .field("boolValue", &ButtonArgument::boolValue)
            .field("stringValue", &ButtonArgument::stringValue);
    }

    Argument value() const;

    ArgumentKind kind = ArgumentKind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string stringValue;
};

// A click target set in content: a method of a component type on an object, resolved by name
// through the type registry when the button is clicked.
struct ButtonBinding {
    static void describe(TypeBuilder<ButtonBinding>& type) {
        type.name("ButtonBinding")
            .field("target", &ButtonBinding::target)
            .field("component", &ButtonBinding::component)
            .field("method", &ButtonBinding::method)
            .field("argument", &ButtonBinding::argument);
    }

    Ref<GameObject> target;
    std::string component;
    std::string method;
    ButtonArgument argument;
};

// The scene loader's check of a binding (registered by registerUiTypes): it must name an
// existing method of a component on its target, with an argument the method takes; otherwise
// the click would only log an error at play time.
std::optional<std::string> checkLoadedBinding(const LoadedRecord& binding,
                                              const TypeRegistry& types);

// What a click does: the content bindings in order, then the listeners added by code in order.
struct ButtonClickEvent {
    static void describe(TypeBuilder<ButtonClickEvent>& type) {
        type.name("ButtonClickEvent").field("bindings", &ButtonClickEvent::bindings);
    }

    void addListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void removeAllListeners() { listeners.clear(); }

    std::vector<ButtonBinding> bindings;
    std::vector<std::function<void()>> listeners;
};

// A UI button. A click (by code, or a press and release of the pointer over it) runs onClick
// when the button is active, enabled and interactable and no canvas group above it refuses
// interaction, and does nothing otherwise. A binding
// that cannot be resolved logs an error naming the target's path, the component and the method,
// and the remaining bindings still run.
class Button : public Behaviour<Button> {
public:
    static void describe(TypeBuilder<Button>& type) {
        type.name("Button")
            .field("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .method("click", &Button::click);
    }

    // Returns whether the click was accepted.
    bool click();
    bool acceptsClicks() const;
    void addListener(std::function<void()> listener) { onClick.addListener(std::move(listener)); }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override { pressed_ = false; }

    bool interactable = true;
    ButtonClickEvent onClick;

private:
    void callBinding(const ButtonBinding& binding);
    void bindingFailed(const ButtonBinding& binding, const std::string& reason);

    bool pressed_ = false;
};

}  // namespace engine
