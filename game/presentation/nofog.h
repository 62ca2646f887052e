#pragma once

#include "engine/core/engine.h"
#include "engine/render/Camera.h"

namespace game {

// On a camera: that camera draws without the scene's fog; the others draw as configured.
class nofog : public engine::Behaviour<nofog>, public engine::CameraRenderListener {
public:
    static void describe(engine::TypeBuilder<nofog>& type);

    void start() override;
    void onPreRender(engine::Camera& camera) override;
    void onPostRender(engine::Camera& camera) override;

    bool doWeHaveFogInScene = false;
};

}  // namespace game
