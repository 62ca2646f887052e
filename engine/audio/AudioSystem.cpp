/*
 * Turns each play request into a record stamped with the clock, the pause state and the scaled
 * volume, then hands it to the sink and the listeners. Counting reads the stored records, so later
 * volume or pause changes do not alter past plays.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSystem::setMasterVolume(float volume) {
    // Comparisons with NaN are false, so the clamp alone would not bring it into range.
    masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::recordPlay(const AudioSource& source, const std::string& clip, float volume,
                             bool oneShot) {
    const Time& time = app_->time();
    AudioPlay play{source.gameObject().path(), clip,    time.frameCount, time.time,
                   volume * masterVolume_,     oneShot, paused_};
    play.loop = source.loop && !oneShot;
    plays_.push_back(play);
    if (sink_) {
        sink_(plays_.back());
    }
    for (const Sink& listener : listeners_) {
        listener(play);
    }
}

size_t AudioSystem::countPlays(std::string_view clip, bool audibleOnly) const {
    return static_cast<size_t>(
        std::count_if(plays_.begin(), plays_.end(), [&](const AudioPlay& play) {
            return play.clip == clip && (!audibleOnly || play.audible());
        }));
}

}  // namespace engine
