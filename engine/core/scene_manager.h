#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class App;
class Scene;

// Progress of a background scene load: rises to 0.9 while loading, 1 once the scene is live.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
};

// The scenes of the build, by build index. A load replaces the live scene's objects (except
// those kept on load) with the objects the scene's builder makes.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // Readies a scene before the live one is cleared for it (reads and checks its file); throws
    // Error when the scene cannot be built.
    using Preparer = std::function<void()>;

    explicit SceneManager(App& app) : app_(&app) {}

    void add(int buildIndex, std::string name, Builder builder, Preparer prepare = {});
    bool has(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    const std::string& nameOf(int buildIndex) const;

    // Replaces the scene at the end of the current frame (at once when no frame is running).
    // An unknown index throws Error. A scene that fails to prepare throws Error when no scene is
    // live yet (the start fails loudly); over a live scene it is logged and the live one stays,
    // so a broken file met through a button does not end the run.
    void load(int buildIndex);
    // Loads over the next `framesPerAsyncLoad` frames; the scene goes live at the end of the
    // last one.
    std::shared_ptr<AsyncLoad> loadAsync(int buildIndex);
    // Replaces the scene now; false when it was refused (see load). Not for use from inside a
    // frame.
    bool loadNow(int buildIndex);
    bool loadPending() const { return pendingIndex_ >= 0; }
    // Scenes that went live since the start.
    int64_t loadsDone() const { return loadsDone_; }

    int framesPerAsyncLoad = 4;

    // Called by the App once per frame.
    void advanceAsync();
    void applyPending();

private:
    struct Entry {
        std::string name;
        Builder builder;
        Preparer prepare;
    };

    const Entry& entry(int buildIndex) const;
    bool prepared(const Entry& scene, int buildIndex);

    App* app_;
    std::map<int, Entry> scenes_;
    int pendingIndex_ = -1;
    std::shared_ptr<AsyncLoad> pendingAsync_;
    int asyncIndex_ = -1;
    int asyncFramesLeft_ = 0;
    int64_t loadsDone_ = 0;
};

}  // namespace engine
