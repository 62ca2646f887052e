#include "engine/core/app.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <cxxabi.h>

#include "engine/core/check.h"

namespace engine {
namespace {

// The run's context; the only process-wide pointer the runtime keeps.
App* currentApp = nullptr;

// "engine::sdk::Platform" rather than the mangled name, when the ABI can say it.
std::string readableName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

void App::missingService(const std::type_info& type) {
    checkFailed("required service " + readableName(type) + " is not installed in the App",
                SourceLocation::current());
}

App::App(AppOptions options)
    : previous_(currentApp),
      random_(options.seed),
      scenes_(*this),
      scene_(std::make_unique<Scene>(*this)) {
    time_.fixedDeltaTime = options.fixedDeltaTime;
    currentApp = this;
}

App::~App() {
    // The scene goes first: its components may still reach services from onDestroy.
    scene_.reset();
    while (!services_.empty()) {
        services_.pop_back();
    }
    currentApp = previous_;
}

App& App::current() {
    check(currentApp != nullptr, "no App is running");
    return *currentApp;
}

bool App::hasCurrent() {
    return currentApp != nullptr;
}

template <class Visit>
void App::forEachSystem(const Visit& visit) {
    // A copy, so a system may be added or removed from inside its own call; on the stack, as a
    // run has only a few systems and this runs several times a frame.
    constexpr size_t few = 16;
    std::array<FrameSystem*, few> local;
    std::vector<FrameSystem*> many;
    FrameSystem* const* systems = local.data();
    const size_t count = systems_.size();
    if (count <= few) {
        std::copy(systems_.begin(), systems_.end(), local.begin());
    } else {
        many = systems_;
        systems = many.data();
    }
    for (size_t index = 0; index < count; ++index) {
        FrameSystem* system = systems[index];
        if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) {
            visit(*system);
        }
    }
}

void App::tick(float unscaledDeltaTime) {
    check(!inFrame_, "App::tick called from inside a frame");
    // As frame work: an error thrown from the frame leaves the App outside a frame, so that the
    // caller can still close the run down (a scene load would otherwise wait for ever).
    runAsFrameWork([this, unscaledDeltaTime] { runFrame(unscaledDeltaTime); });
}

void App::runFrame(float unscaledDeltaTime) {
    time_.unscaledDeltaTime = unscaledDeltaTime;
    time_.unscaledTime += unscaledDeltaTime;
    if (heldByPlatform_) {
        runHeldFrame();
        return;
    }
    time_.frameCount += 1;
    time_.deltaTime = std::min(unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    mainQueue_.drain();
    scenes_.advanceAsync();
    scene_->runStarts();
    runPhysicsSteps();
    scene_->runUpdate();
    scene_->scheduler().runDelayedCalls();
    scene_->scheduler().resumeSequences();
    scene_->runLateUpdate();
    forEachSystem([](FrameSystem& system) { system.endOfFrame(); });
    scene_->runEndOfFrame();
}

void App::runHeldFrame() {
    time_.deltaTime = 0.0f;
    mainQueue_.drain();
    forEachSystem([](FrameSystem& system) { system.heldFrame(); });
}

void App::teardownBegins() {
    forEachSystem([](FrameSystem& system) { system.teardownBegins(); });
}

void App::teardownEnds() {
    forEachSystem([](FrameSystem& system) { system.teardownEnds(); });
}

void App::runAsFrameWork(const std::function<void()>& work) {
    if (inFrame_) {
        work();
        return;
    }
    inFrame_ = true;
    try {
        work();
    } catch (...) {
        inFrame_ = false;
        throw;
    }
    inFrame_ = false;
    scenes_.applyPending();
}

void App::runPhysicsSteps() {
    physicsAccumulator_ += time_.deltaTime;
    const float step = time_.fixedDeltaTime;
    const float frameDelta = time_.deltaTime;
    // A hair of tolerance so that 0.02 s frames step exactly once despite float rounding.
    while (step > 0.0f && physicsAccumulator_ + 1e-7 >= step) {
        physicsAccumulator_ -= step;
        time_.inFixedStep = true;
        time_.deltaTime = step;
        time_.fixedTime += step;
        scene_->runFixedUpdate();
        forEachSystem([step](FrameSystem& system) { system.fixedStep(step); });
        time_.inFixedStep = false;
    }
    time_.deltaTime = frameDelta;
}

void App::runFrames(int count, float frameStep) {
    for (int frame = 0; frame < count; ++frame) {
        tick(frameStep);
    }
}

void App::runFor(float seconds, float frameStep) {
    runFrames(static_cast<int>(std::lround(seconds / frameStep)), frameStep);
}

}  // namespace engine
