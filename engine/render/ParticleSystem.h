#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace engine {

// A particle emitter, simulated by count only: while playing it emits `emissionRate` particles
// per second of game time, each living `lifetime` seconds (a lifetime of 0 or less emits none).
// A non-looping system stops emitting after `duration` seconds. Stopping ends the emission;
// live particles run out their lifetime. Deactivation clears it; `playOnAwake` plays it on
// every enabling. Deterministic: the same frames give the same counts.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    static void describe(TypeBuilder<ParticleSystem>& type) {
        type.name("ParticleSystem")
            .field("emissionRate", &ParticleSystem::emissionRate)
            .field("lifetime", &ParticleSystem::lifetime)
            .field("startSpeed", &ParticleSystem::startSpeed)
            .field("startSize", &ParticleSystem::startSize)
            .field("startColor", &ParticleSystem::startColor)
            .field("duration", &ParticleSystem::duration)
            .field("loop", &ParticleSystem::loop)
            .field("playOnAwake", &ParticleSystem::playOnAwake)
            .field("maxParticles", &ParticleSystem::maxParticles)
            .method("play", &ParticleSystem::play)
            .method("stop", &ParticleSystem::stop)
            .method("clear", &ParticleSystem::clear)
            .method("emit", &ParticleSystem::emit);
    }

    void onEnable() override;
    void onDisable() override;
    void update() override { simulate(time().deltaTime); }

    // Starts emitting from the beginning of the duration; nothing changes while already playing.
    void play();
    void stop() { playing_ = false; }
    void clear() { particles_.clear(); }
    // Emits `count` particles at once (bursts), playing or not.
    void emit(int count);
    // Advances the simulation by `deltaTime` seconds (the frame's update does this).
    void simulate(float deltaTime);

    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The remaining life of each live particle, oldest first (what a drawing needs).
    const std::vector<float>& remainingLives() const { return particles_; }

    float emissionRate = 10.0f;
    float lifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor;
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    int maxParticles = 1000;

private:
    void age(float deltaTime);
    void emitOver(float deltaTime);

    bool playing_ = false;
    double elapsed_ = 0.0;
    double pendingEmission_ = 0.0;
    std::vector<float> particles_;  // remaining life of each live particle
};

}  // namespace engine
