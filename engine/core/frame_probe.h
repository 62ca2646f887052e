#pragma once

namespace engine {

struct TypeInfo;

// Marks around parts of a frame, for benchmarks and tools that time them. None is set in play:
// then each part costs one test of a pointer per frame, nothing per component.
class FrameProbe {
public:
    // Around one component type's run of fixedUpdate calls (the walk goes type by type).
    virtual void fixedUpdatesBegin(const TypeInfo& type) = 0;
    virtual void fixedUpdatesEnd(const TypeInfo& type) = 0;
    // Around the physics engine's own step, inside the physics world's fixed step.
    virtual void physicsStepBegin() = 0;
    virtual void physicsStepEnd() = 0;

protected:
    ~FrameProbe() = default;
};

}  // namespace engine
