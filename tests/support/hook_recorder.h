/*
 * Turns engine callbacks into text lines, so a test can compare the order of calls across several
 * objects in one vector. Each override passes its hook's name to note, which puts the label in
 * front; update, lateUpdate and fixedUpdate do so only when recordFrames is set.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace testing_support {

// Appends "<label>.<hook>" to a shared journal for every hook it receives.
class HookRecorder : public engine::Behaviour<HookRecorder> {
public:
    static void describe(engine::TypeBuilder<HookRecorder>& type);

    HookRecorder() = default;
    HookRecorder(std::vector<std::string>& journalTo, std::string name, bool frames)
        : journal(&journalTo), label(std::move(name)), recordFrames(frames) {}

    // Not owned. The vector must outlive the component, because onDisable and onDestroy still
    // write to it; when null, as after the default constructor, note records nothing.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool recordFrames = false;  // update / lateUpdate / fixedUpdate too

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onTriggerEnter(engine::Collider&) override { note("triggerEnter"); }
    void onTriggerStay(engine::Collider&) override { note("triggerStay"); }
    void onTriggerExit(engine::Collider&) override { note("triggerExit"); }
    void onCollisionEnter(const engine::Collision&) override { note("collisionEnter"); }
    void onCollisionExit(const engine::Collision&) override { note("collisionExit"); }

    void note(const std::string& hook);
};

// Makes a recorder on `object` whose label is the object's name.
HookRecorder& record(engine::GameObject& object, std::vector<std::string>& journal,
                     bool recordFrames = false);

}  // namespace testing_support
