/*
 * Keeps the list of cameras and brackets each camera's drawing with calls to the listeners on its
 * object. A camera joins the registry in awake and leaves it in onDestroy, so a disabled one stays
 * listed, and each lookup filters on the active and enabled state at that moment.
 */
#include "engine/render/Camera.h"

namespace engine {

Camera* Camera::main() {
    return main(App::current());
}

Camera* Camera::main(App& app) {
    const CameraRegistry* registry = app.findService<CameraRegistry>();
    return registry != nullptr ? registry->main() : nullptr;
}

void Camera::awake() {
    app().service<CameraRegistry>().add(*this);
}

void Camera::onDestroy() {
    if (CameraRegistry* registry = app().findService<CameraRegistry>()) {
        registry->remove(*this);
    }
}

std::vector<CameraRenderListener*> Camera::listeners() const {
    std::vector<CameraRenderListener*> found;
    for (const auto& component : gameObject().components()) {
        // CameraRenderListener is a separate interface rather than a component type, so listeners
        // are found by casting each component.
        auto* listener = dynamic_cast<CameraRenderListener*>(component.get());
        if (listener != nullptr && component->isActiveAndEnabled()) {
            found.push_back(listener);
        }
    }
    return found;
}

void Camera::render(const std::function<void(Camera&)>& draw) {
    for (CameraRenderListener* listener : listeners()) {
        listener->onPreRender(*this);
    }
    if (draw) {
        draw(*this);
    }
    // The listeners are gathered afresh here, so one that was disabled during the draw does not
    // hear onPostRender.
    for (CameraRenderListener* listener : listeners()) {
        listener->onPostRender(*this);
    }
}

void CameraRegistry::add(Camera& camera) {
    // Sweeping out dead references keeps the order of the rest, which main() relies on to pick the
    // first match.
    std::erase_if(cameras_, [](const Ref<Camera>& held) { return !held; });
    cameras_.emplace_back(camera);
}

void CameraRegistry::remove(const Camera& camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& held) { return !held || held == &camera; });
}

Camera* CameraRegistry::main() const {
    for (const Ref<Camera>& held : cameras_) {
        Camera* camera = held.get();
        if (camera != nullptr && camera->isActiveAndEnabled() &&
            camera->gameObject().compareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> CameraRegistry::enabledCameras() const {
    std::vector<Camera*> found;
    for (const Ref<Camera>& held : cameras_) {
        if (held && held->isActiveAndEnabled()) {
            found.push_back(held.get());
        }
    }
    return found;
}

}  // namespace engine
