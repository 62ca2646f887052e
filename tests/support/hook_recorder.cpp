/*
 * Writes hook calls to the journal through note, with update, lateUpdate and fixedUpdate filtered
 * by recordFrames so that a long run need not swamp the journal.
 */
#include "tests/support/hook_recorder.h"

namespace testing_support {

void HookRecorder::describe(engine::TypeBuilder<HookRecorder>& type) {
    type.name("HookRecorder").field("label", &HookRecorder::label);
}

void HookRecorder::update() {
    if (recordFrames) {
        note("update");
    }
}

void HookRecorder::lateUpdate() {
    if (recordFrames) {
        note("lateUpdate");
    }
}

void HookRecorder::fixedUpdate() {
    if (recordFrames) {
        note("fixedUpdate");
    }
}

void HookRecorder::note(const std::string& hook) {
    if (journal != nullptr) {
        journal->push_back(label + "." + hook);
    }
}

HookRecorder& record(engine::GameObject& object, std::vector<std::string>& journal,
                     bool recordFrames) {
    // The label is a copy of the name, so a later rename does not show.
    return object.addComponent<HookRecorder>(journal, object.name(), recordFrames);
}

}  // namespace testing_support
