/*
 * Keeps the registered scenes and swaps the live one on request. Requests only record an index.
 * advanceAsync counts a background load down and then hands its index to the same pending slot,
 * which applyPending empties through loadNow. One request waits at a time, so a newer one replaces
 * it.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/app.h"

namespace engine {

void SceneManager::add(int buildIndex, std::string name, Builder builder, Preparer prepare) {
    // Adding an index again replaces its earlier entry.
    scenes_[buildIndex] = Entry{std::move(name), std::move(builder), std::move(prepare)};
}

const SceneManager::Entry& SceneManager::entry(int buildIndex) const {
    auto found = scenes_.find(buildIndex);
    if (found == scenes_.end()) {
        throw Error("no scene with build index " + std::to_string(buildIndex));
    }
    return found->second;
}

const std::string& SceneManager::nameOf(int buildIndex) const {
    return entry(buildIndex).name;
}

void SceneManager::load(int buildIndex) {
    // Called for its throw: an unknown index leaves the waiting request untouched.
    entry(buildIndex);
    pendingIndex_ = buildIndex;
    pendingAsync_.reset();
    if (!app_->inFrame()) {
        applyPending();
    }
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int buildIndex) {
    entry(buildIndex);
    pendingIndex_ = -1;
    pendingAsync_ = std::make_shared<AsyncLoad>();
    asyncIndex_ = buildIndex;
    asyncFramesLeft_ = framesPerAsyncLoad;
    return pendingAsync_;
}

void SceneManager::advanceAsync() {
    if (!pendingAsync_ || pendingIndex_ >= 0) {
        return;
    }
    const int frames = std::max(framesPerAsyncLoad, 1);
    asyncFramesLeft_ = std::max(asyncFramesLeft_ - 1, 0);
    // With 4 frames, progress goes 0.225, 0.45, 0.675, 0.9; the last step makes the index pending.
    pendingAsync_->progress_ =
        0.9f * static_cast<float>(frames - asyncFramesLeft_) / static_cast<float>(frames);
    if (asyncFramesLeft_ == 0) {
        pendingIndex_ = asyncIndex_;
    }
}

void SceneManager::applyPending() {
    if (pendingIndex_ < 0) {
        return;
    }
    // The slot is emptied before loading, so a load requested by the builder during a frame
    // survives for the next call.
    const int index = std::exchange(pendingIndex_, -1);
    std::shared_ptr<AsyncLoad> async = std::move(pendingAsync_);
    pendingAsync_.reset();
    // After a refused load the handle stays at 0.9 and never reports done.
    if (loadNow(index) && async) {
        async->progress_ = 1.0f;
        async->done_ = true;
    }
}

bool SceneManager::loadNow(int buildIndex) {
    const Entry& scene = entry(buildIndex);
    // Must come before clearForLoad, while the live scene can still be kept.
    if (!prepared(scene, buildIndex)) {
        return false;
    }
    Scene& live = app_->scene();
    live.clearForLoad();
    live.setIdentity(buildIndex, scene.name);
    live.buildInBatch([&] { scene.builder(live); });
    ++loadsDone_;
    return true;
}

bool SceneManager::prepared(const Entry& scene, int buildIndex) {
    if (!scene.prepare) {
        return true;
    }
    try {
        scene.prepare();
        return true;
    } catch (const Error& error) {
        const Scene& live = app_->scene();
        // A negative index means no scene has gone live to fall back on.
        if (live.buildIndex() < 0) {
            throw;
        }
        app_->log().error("scene " + std::to_string(buildIndex) + " (" + scene.name +
                          ") cannot be loaded, scene " + std::to_string(live.buildIndex()) +
                          " stays: " + error.what());
        return false;
    }
}

}  // namespace engine
