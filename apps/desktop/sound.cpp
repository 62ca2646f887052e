/*
 * Synthesizes clips from their names and mixes them into an SDL audio device. One-shot sounds
 * arrive through the audio system's listener in heard, while looping ones are gathered anew from
 * the scene at each update. SDL calls mix on its own thread with the device locked, so the voices,
 * gain and pause flag it shares with the other methods are touched under that lock once the device
 * runs.
 */
#include "apps/desktop/sound.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/check.h"

namespace desktop {
namespace {

constexpr float pi = 3.14159265f;

bool names(std::string_view clip, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
        return clip.find(word) != std::string_view::npos;
    });
}

// A repeatable pseudo-random number in -1..1 for sample `index`.
float noise(size_t index) {
    // Unsigned arithmetic wraps, and the low 16 bits, 0 to 65535, map onto -1 to 1.
    uint32_t x = static_cast<uint32_t>(index) * 2654435761u + 0x9e3779b9u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<float>(x & 0xffff) / 32767.5f - 1.0f;
}

std::vector<float> tone(float seconds, const std::function<float(float t, size_t i)>& wave) {
    const size_t count = static_cast<size_t>(seconds * static_cast<float>(Sound::rate));
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        // The clip fades in over 5 ms and out over 10 ms, so at 2.5 ms the factor is 0.5.
        const float t = static_cast<float>(i) / static_cast<float>(Sound::rate);
        // Short fades at both ends keep the clip from clicking.
        const float edge = std::min({1.0f, t / 0.005f, (seconds - t) / 0.01f});
        samples[i] = wave(t, i) * std::max(edge, 0.0f);
    }
    return samples;
}

}  // namespace

// Words match anywhere in the name, case matters, and the first group that matches wins:
// "goal_music" gives music.
std::vector<float> generatedClip(std::string_view clip) {
    if (names(clip, {"music"})) {
        const float notes[8] = {220.0f, 277.2f, 329.6f, 440.0f, 329.6f, 277.2f, 246.9f, 293.7f};
        return tone(4.0f, [&](float t, size_t) {
            // Eight half-second steps fill the 4 seconds. At t = 1.2 the step is 2, a 329.6 Hz
            // note, which has decayed for 0.2 seconds.
            const int step = static_cast<int>(t / 0.5f) % 8;
            const float within = std::fmod(t, 0.5f);
            return 0.22f * std::sin(2.0f * pi * notes[step] * t) * std::exp(-within * 4.0f);
        });
    }
    if (names(clip, {"click", "btn"})) {
        return tone(0.04f,
                    [](float t, size_t i) { return 0.6f * noise(i) * std::exp(-t * 120.0f); });
    }
    if (names(clip, {"goal", "cheer", "yeah"})) {
        return tone(0.9f, [](float t, size_t i) {
            return (0.35f * noise(i) + 0.3f * std::sin(2.0f * pi * 660.0f * t)) *
                   std::exp(-t * 2.5f);
        });
    }
    if (names(clip, {"buzzer"})) {
        return tone(0.6f, [](float t, size_t) {
            return std::sin(2.0f * pi * 160.0f * t) > 0.0f ? 0.3f : -0.3f;
        });
    }
    if (names(clip, {"collect", "power", "coin"})) {
        return tone(0.3f, [](float t, size_t) {
            // The pitch rises at twice the rate the factor suggests, because t multiplies it
            // again: from 600 Hz to 1800 Hz at 0.3 seconds.
            return 0.4f * std::sin(2.0f * pi * (600.0f + 2000.0f * t) * t) * std::exp(-t * 6.0f);
        });
    }
    // An unmatched name gets a pitch from 200 to 599 Hz by its hash, so it sounds the same each
    // time within a run.
    const float pitch = 200.0f + static_cast<float>(std::hash<std::string_view>{}(clip) % 400);
    return tone(0.25f, [pitch](float t, size_t i) {
        return (0.35f * std::sin(2.0f * pi * pitch * t) + 0.1f * noise(i)) * std::exp(-t * 12.0f);
    });
}

Sound::Sound(engine::App& app) : alive_(std::make_shared<bool>(true)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw engine::Error(std::string("cannot start SDL audio: ") + SDL_GetError());
    }
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &Sound::callback;
    wanted.userdata = this;
    // Allowing no changes makes SDL convert to the device's own format, so mix can count on mono
    // floats. The device starts paused and runs only once the listener is in place.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        // The text is copied before quitting, which could replace it. The destructor does not run
        // after a throw here, so the subsystem is shut down by hand.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw engine::Error("cannot open an audio output: " + reason);
    }
    // The audio system outlives this player in the App; the flag stops a late call.
    std::weak_ptr<bool> alive = alive_;
    app.require<engine::AudioSystem>().addListener([this, alive](const engine::AudioPlay& play) {
        if (!alive.expired()) {
            heard(play);
        }
    });
    SDL_PauseAudioDevice(device_, 0);
}

Sound::~Sound() {
    // The flag goes first so that later plays are ignored; closing the device then ends the
    // callbacks before the voices are destroyed.
    alive_.reset();
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each name is generated once. Voices share the samples, and update compares these pointers to
// recognise a loop.
std::shared_ptr<const std::vector<float>> Sound::clip(const std::string& name) {
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        found =
            clips_.emplace(name, std::make_shared<const std::vector<float>>(generatedClip(name)))
                .first;
    }
    return found->second;
}

// Loops are left to update. With a gain of 0.5, a play at volume 0.4 is stored as 0.8, and mix
// brings it back to 0.4; a gain of 0 cannot be divided out, so the volume is kept as it is.
void Sound::heard(const engine::AudioPlay& play) {
    if (play.loop || !play.audible() || play.clip.empty()) {
        return;
    }
    SDL_LockAudioDevice(device_);
    // The record's volume has the master volume in it; the mix applies it as it is now.
    Voice voice{clip(play.clip), 0, gain_ > 0.0f ? play.volume / gain_ : play.volume, false, {}};
    voices_.push_back(std::move(voice));
    SDL_UnlockAudioDevice(device_);
}

void Sound::update(const engine::Scene& scene) {
    const auto& system = scene.app().require<engine::AudioSystem>();
    // Loops are collected before locking, so walking the scene and generating clips do not hold up
    // the audio thread. A loop that has stopped is missing from this list and so falls silent.
    std::vector<Voice> loops;
    for (const auto& object : scene.objects()) {
        for (const engine::AudioSource* source : object->getComponents<engine::AudioSource>()) {
            if (source->loop && source->isPlaying() && !source->clip.empty()) {
                loops.push_back(
                    {clip(source->clip), 0, source->effectiveVolume(), true, object->path()});
            }
        }
    }
    SDL_LockAudioDevice(device_);
    gain_ = system.masterVolume();
    paused_ = system.paused();
    std::vector<Voice> kept;
    for (Voice& voice : voices_) {
        if (!voice.loop) {
            kept.push_back(std::move(voice));
        }
    }
    for (Voice& loop : loops) {
        // A loop that was sounding goes on from where it was.
        for (const Voice& old : voices_) {
            // One-shots already moved out of voices_ are passed over by their loop flag.
            if (old.loop && old.source == loop.source && old.samples == loop.samples) {
                loop.at = old.at;
            }
        }
        kept.push_back(std::move(loop));
    }
    voices_ = std::move(kept);
    SDL_UnlockAudioDevice(device_);
}

size_t Sound::voices() const {
    SDL_LockAudioDevice(device_);
    const size_t count = voices_.size();
    SDL_UnlockAudioDevice(device_);
    return count;
}

void Sound::callback(void* self, Uint8* stream, int length) {
    // SDL gives the length in bytes: 2048 bytes are 512 samples.
    static_cast<Sound*>(self)->mix(reinterpret_cast<float*>(stream),
                                   static_cast<size_t>(length) / sizeof(float));
}

void Sound::mix(float* out, size_t count) {
    std::fill(out, out + count, 0.0f);
    // Returning before the voices are touched keeps their positions, so they resume where they
    // stopped.
    if (paused_) {
        return;
    }
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = *voice.samples;
        for (size_t i = 0; i < count && !samples.empty(); ++i) {
            // The end is checked before reading, so a loop wraps within a block while a one-shot
            // leaves the rest of it to the other voices.
            if (voice.at >= samples.size()) {
                if (!voice.loop) {
                    break;
                }
                voice.at = 0;
            }
            out[i] += samples[voice.at++] * voice.volume * gain_;
        }
    }
    std::erase_if(voices_, [](const Voice& voice) {
        return !voice.loop && voice.at >= voice.samples->size();
    });
    // Clamping waits until all voices are summed: 0.7 and 0.6 give 1.3, which is cut to 1.
    for (size_t i = 0; i < count; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

}  // namespace desktop
