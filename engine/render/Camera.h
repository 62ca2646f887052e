#pragma once

#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Camera;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Implemented by components that must act just before and after a camera on their object
// draws (for example to switch fog for that camera only).
class CameraRenderListener {
public:
    virtual ~CameraRenderListener() = default;
    virtual void onPreRender(Camera& /*camera*/) {}
    virtual void onPostRender(Camera& /*camera*/) {}
};

// A view into the scene; it looks along its transform's forward direction.
class Camera : public Behaviour<Camera> {
public:
    static void describe(TypeBuilder<Camera>& type) {
        type.name("Camera")
            .field("fieldOfView", &Camera::fieldOfView)
            .field("clearFlags", &Camera::clearFlags)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("depth", &Camera::depth)
            .field("viewportMin", &Camera::viewportMin)
            .field("viewportSize", &Camera::viewportSize);
    }

    // The first enabled camera, on an active object tagged "MainCamera", in creation order;
    // null when there is none.
    static Camera* main();
    static Camera* main(App& app);

    void awake() override;
    void onDestroy() override;

    glm::vec3 forward() const { return transform().forward(); }
    glm::vec3 up() const { return transform().up(); }

    // One drawing of this camera: the render listeners on its object (active and enabled ones)
    // hear onPreRender, `draw` runs, then they hear onPostRender.
    void render(const std::function<void(Camera&)>& draw = {});

    float fieldOfView = 60.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in order of depth, a later one over an earlier one.
    float depth = 0.0f;
    // The part of the screen drawn into, as fractions of it from the bottom left.
    glm::vec2 viewportMin{0.0f};
    glm::vec2 viewportSize{1.0f};

private:
    std::vector<CameraRenderListener*> listeners() const;
};

// The cameras of the run, in creation order (an App service).
class CameraRegistry {
public:
    void add(Camera& camera);
    void remove(const Camera& camera);
    Camera* main() const;
    // Active and enabled cameras, in creation order.
    std::vector<Camera*> enabledCameras() const;

private:
    std::vector<Ref<Camera>> cameras_;
};

}  // namespace engine
