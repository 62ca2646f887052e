#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/app.h"

namespace desktop {

// A short generated clip per kind of sound (music, click, cheer, buzzer, pickup, knock),
// mono at `rate` samples per second. The same name always makes the same clip.
std::vector<float> generatedClip(std::string_view clip);

// What the scene's audio sources sound like, through SDL's audio: every play request that is
// heard starts its clip once; looping sources that are playing keep their clip going at their
// volume. The game's global pause silences everything, its master volume scales everything.
class Sound {
public:
    static constexpr int rate = 22050;

    // Opens the default output; an Error when there is none.
    explicit Sound(engine::App& app);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Follows the looping sources, the pause and the volume; once per frame.
    void update(const engine::Scene& scene);
    // Voices sounding now (one-shots still running and loops).
    size_t voices() const;

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        size_t at = 0;
        float volume = 1.0f;
        bool loop = false;
        std::string source;  // loops: the source's path
    };

    static void callback(void* self, Uint8* stream, int length);
    void mix(float* out, size_t count);
    std::shared_ptr<const std::vector<float>> clip(const std::string& name);
    void heard(const engine::AudioPlay& play);

    SDL_AudioDeviceID device_ = 0;
    std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
    std::vector<Voice> voices_;  // guarded by the device lock
    float gain_ = 1.0f;          // guarded by the device lock
    bool paused_ = false;        // guarded by the device lock
    std::shared_ptr<bool> alive_;
};

}  // namespace desktop
