#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/device/device_services.h"

namespace testing_support {

// A fresh App for one test, with the device services a front end installs, driven by a manual
// clock of 1/60 s frames. Check failures throw so a test can expect them.
class AppTest : public ::testing::Test {
protected:
    AppTest() {
        engine::setCheckHandler([](std::string_view message, const engine::SourceLocation&) {
            throw engine::Error("check failed: " + std::string(message));
        });
        engine::installDeviceServices(app);
    }
    ~AppTest() override { engine::setCheckHandler({}); }

    engine::Scene& scene() { return app.scene(); }
    engine::GameObject& make(std::string name, engine::GameObject* parent = nullptr) {
        return app.scene().createObject(std::move(name), parent);
    }
    void frames(int count) { app.runFrames(count, frameStep); }
    void seconds(float duration) { app.runFor(duration, frameStep); }

    float frameStep = 1.0f / 60.0f;
    // Declared before the App so hook recorders can still write to it while the App tears down.
    std::vector<std::string> journal;
    engine::App app;
};

}  // namespace testing_support
