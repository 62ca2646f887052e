/*
 * Forwards a component's enabling, sequences and delayed calls to its scene and the scene's
 * scheduler, and resolves methods by name through the type description. Both named invoke forms
 * pass through invokeRepeating, which validates the name before scheduleByName stores the call.
 */
#include "engine/core/component.h"

#include "engine/core/app.h"

namespace engine {

void Component::setEnabled(bool enabled) {
    scene().setComponentEnabled(*this, enabled);
}

void Component::startCoroutine(Task task) {
    scene().scheduler().start(*this, std::move(task));
}

void Component::stopAllCoroutines() {
    scene().scheduler().stopSequences(*this);
}

bool Component::callMethod(std::string_view method, const Argument& argument) {
    const MethodInfo* info = type().method(method);
    if (info == nullptr) {
        return false;
    }
    info->call(this, argument);
    return true;
}

void Component::scheduleByName(std::string_view method, float delay, float repeat) {
    const MethodInfo* info = type().method(method);
    Component* self = this;
    // The method is looked up once, here, and the stored call uses that pointer unchecked, so
    // callers must have ruled out null.
    scene().scheduler().invoke(
        *this, std::string(method), [self, info] { info->call(self, Argument{}); }, delay, repeat);
}

bool Component::invoke(std::string_view method, float delay) {
    // A repeat of zero stands for a single call.
    return invokeRepeating(method, delay, 0.0f);
}

bool Component::invokeRepeating(std::string_view method, float delay, float repeat) {
    const MethodInfo* info = type().method(method);
    // Methods taking an argument are refused because the delayed call can only pass an empty one.
    if (info == nullptr || info->argument != ArgumentKind::None) {
        log().error("Trying to invoke method " + type().name + "." + std::string(method) +
                    " that does not exist or takes an argument");
        return false;
    }
    scheduleByName(method, delay, repeat);
    return true;
}

void Component::cancelInvoke(std::string_view method) {
    scene().scheduler().cancelInvoke(*this, method);
}

bool Component::isInvoking(std::string_view method) const {
    return owner_->scene().scheduler().isInvoking(*this, method);
}

}  // namespace engine
