#pragma once

#include <string>

#include "engine/core/engine.h"

namespace engine {

// A sound emitter on an object. `clip` names the sound; `volume` is read clamped to 0..1.
// Every play request goes to the App's AudioSystem record. A source stops when its object is
// deactivated or the component disabled, and plays again on enabling when `playOnAwake` is set
// and it has a clip. An inactive source cannot play: the request is refused with a warning.
class AudioSource : public Behaviour<AudioSource> {
public:
    static void describe(TypeBuilder<AudioSource>& type) {
        type.name("AudioSource")
            .field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("mute", &AudioSource::mute)
            .method("play", &AudioSource::play)
            .method("stop", &AudioSource::stop)
            .method("pause", &AudioSource::pause)
            .method("unPause", &AudioSource::unPause)
            .method("playOneShot", &AudioSource::playOneShotClip);
    }

    void onEnable() override;
    void onDisable() override;

    // Restarts the clip from its beginning.
    void play();
    void stop();
    void pause();
    void unPause();
    // Plays while playing, paused (by this source, not by the global pause) does not.
    bool isPlaying() const { return playing_ && !paused_; }
    // A clip layered over whatever the source plays; it does not change isPlaying.
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    float effectiveVolume() const;

    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

private:
    void playOneShotClip(std::string clipName) { playOneShot(clipName); }
    bool mayPlay(const std::string& what);

    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace engine
