/*
 * Models particles purely as remaining lifetimes, one float each. A step ages the existing
 * particles first and emits afterwards, so new ones start with their full lifetime. When a system
 * that does not loop reaches its duration, emission stops but the live particles go on ageing
 * until they die.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Sums of frame steps land a hair off whole lifetimes; a particle with this little left is dead.
constexpr float lifeTolerance = 1e-5f;
// Likewise for emission: a particle owed all but this fraction is emitted now.
constexpr double emissionTolerance = 1e-4;

}  // namespace

void ParticleSystem::onEnable() {
    if (playOnAwake) {
        play();
    }
}

void ParticleSystem::onDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    elapsed_ = 0.0;
    pendingEmission_ = 0.0;
}

void ParticleSystem::emit(int count) {
    if (lifetime <= 0.0f) {
        return;
    }
    for (int index = 0; index < count && particleCount() < maxParticles; ++index) {
        particles_.push_back(lifetime);
    }
}

void ParticleSystem::simulate(float deltaTime) {
    if (deltaTime <= 0.0f) {
        return;
    }
    age(deltaTime);
    if (playing_) {
        emitOver(deltaTime);
    }
}

void ParticleSystem::age(float deltaTime) {
    for (float& left : particles_) {
        left -= deltaTime;
    }
    std::erase_if(particles_, [](float left) { return left <= lifeTolerance; });
}

void ParticleSystem::emitOver(float deltaTime) {
    double span = deltaTime;
    if (!loop) {
        // With a duration of 1 and 0.9 already elapsed, a step of 0.25 emits for only 0.1.
        span = std::min(span, std::max(static_cast<double>(duration) - elapsed_, 0.0));
    }
    elapsed_ += span;
    const float rate = std::isfinite(emissionRate) ? std::max(emissionRate, 0.0f) : 0.0f;
    pendingEmission_ += rate * span;
    const double whole = std::floor(pendingEmission_ + emissionTolerance);
    // At a rate of 10, a step of 0.25 owes 2.5 particles: two come out and 0.5 carries over.
    pendingEmission_ -= whole;
    // Capping while still a double keeps a huge count from overflowing the cast to int.
    emit(static_cast<int>(std::min(whole, static_cast<double>(maxParticles))));
    if (!loop && elapsed_ + emissionTolerance >= duration) {
        playing_ = false;
    }
}

}  // namespace engine
