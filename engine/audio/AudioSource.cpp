/*
 * Keeps playing and paused flags for a sound emitter and passes accepted play requests to the
 * AudioSystem. Full plays and one-shots share the same active check and volume clamp, but only a
 * full play sets the flags. Stopping, pausing and disabling change the flags alone.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioSource::onEnable() {
    if (playOnAwake && !clip.empty()) {
        play();
    }
}

void AudioSource::onDisable() {
    playing_ = false;
    paused_ = false;
}

bool AudioSource::mayPlay(const std::string& what) {
    if (isActiveAndEnabled()) {
        return true;
    }
    log().warning("AudioSource " + gameObject().path() + ": cannot play \"" + what +
                  "\" while inactive or disabled");
    return false;
}

void AudioSource::play() {
    if (!mayPlay(clip)) {
        return;
    }
    playing_ = true;
    paused_ = false;
    app().require<AudioSystem>().recordPlay(*this, clip, effectiveVolume(), false);
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
}

void AudioSource::pause() {
    // A source that is not playing cannot become paused.
    paused_ = playing_;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    if (!mayPlay(clipName)) {
        return;
    }
    // NaN is tested first because std::max would pass it through. Scales above one are kept:
    // volume 0.5 at scale 3 records 1.5.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    app().require<AudioSystem>().recordPlay(*this, clipName, effectiveVolume() * scale, true);
}

float AudioSource::effectiveVolume() const {
    if (mute || std::isnan(volume)) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
