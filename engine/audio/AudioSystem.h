#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class App;
class AudioSource;

// One request to play a clip, as the listener heard it.
struct AudioPlay {
    std::string source;  // path of the source's object
    std::string clip;
    int64_t frame = 0;
    double time = 0.0;    // game clock
    float volume = 1.0f;  // source volume times master volume
    bool oneShot = false;
    bool paused = false;  // the global pause was on: the play was requested but not heard
    bool loop = false;    // the source repeats the clip until stopped

    bool audible() const { return !paused && volume > 0.0f; }
};

// The listener of the run: the global pause, the master volume, and a record of every play
// request (for tests and the runner's transcript). Headless, nothing is mixed.
class AudioSystem {
public:
    static constexpr bool installedByTheFrontEnd = true;
    using Sink = std::function<void(const AudioPlay&)>;

    explicit AudioSystem(App& app) : app_(&app) {}

    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // Clamped to 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    void recordPlay(const AudioSource& source, const std::string& clip, float volume, bool oneShot);
    const std::vector<AudioPlay>& plays() const { return plays_; }
    // Plays of `clip`; audible ones only unless told otherwise.
    size_t countPlays(std::string_view clip, bool audibleOnly = true) const;
    void clearRecord() { plays_.clear(); }
    // Also hands every new record to `sink` (the runner's transcript).
    void setSink(Sink sink) { sink_ = std::move(sink); }
    // And to every listener added (a player that makes the sound heard), after the sink.
    void addListener(Sink listener) { listeners_.push_back(std::move(listener)); }

private:
    App* app_;
    bool paused_ = false;
    float masterVolume_ = 1.0f;
    std::vector<AudioPlay> plays_;
    Sink sink_;
    std::vector<Sink> listeners_;
};

}  // namespace engine
