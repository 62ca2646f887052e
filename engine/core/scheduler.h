#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/time.h"

namespace engine {

class Component;

// Timed sequences and delayed calls of one scene. Anything scheduled during a frame runs no
// earlier than the next frame, so one frame's order never depends on what it schedules.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(&time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence now up to its first wait.
    void start(Component& owner, Task task);
    // Ends every sequence of the owner (its object was deactivated or destroyed).
    void stopSequences(const Component& owner);
    size_t sequenceCount(const Component& owner) const;
    // Of every owner: sequences not ended, delayed calls not cancelled, and the entries kept
    // (ended ones included until the next compaction), for the counters of long runs.
    size_t liveSequences() const;
    size_t pendingCalls() const;
    size_t storedEntries() const { return sequences_.size() + calls_.size(); }

    // `repeat` > 0 calls again every `repeat` seconds. An empty name cannot be cancelled alone.
    void invoke(Component& owner, std::string name, std::function<void()> call, float delay,
                float repeat = 0.0f);
    // Cancels the owner's delayed calls of that name; an empty name cancels all of them.
    void cancelInvoke(const Component& owner, std::string_view name = {});
    bool isInvoking(const Component& owner, std::string_view name = {}) const;

    // The owner is being destroyed: drop everything it scheduled.
    void forget(const Component& owner);

    void runDelayedCalls();
    void resumeSequences();

private:
    // What a walk reads of every sequence, 24 bytes, so that a thousand of them and their
    // frames stay in the nearest cache; the rest of it is in `SequenceDetail`, at the same index.
    struct Sequence {
        Task::Handle handle;
        // The first frame it may resume in: past the one it was scheduled in; never once ended.
        // A sequence that waits frame by frame keeps the value it had; each walk resumes it once.
        int64_t readyFrame;
        WakeKind kind;
        bool ended;  // its frame may outlive this while a walk is on; see endSequence
    };
    struct SequenceDetail {
        const Component* owner;
        double wakeAt;  // for a wait of game or real time
    };
    struct DelayedCall {
        const Component* owner;
        std::string name;
        std::function<void()> call;
        double dueAt;
        float repeat;
        int64_t scheduledFrame;
        uint64_t order;
        bool cancelled;
    };

    void resume(size_t index, int64_t frame);
    void settle(size_t index, int64_t frame, bool waitedFrame);
    void finish(size_t index);
    void schedule(size_t index, const WakeRequest& request, int64_t frame);
    // A sequence waiting for game or real time whose frame has come: whether its time has too.
    bool timeHasCome(size_t index) const;
    void endSequence(Sequence& sequence);
    void compact();
    // Drops ended sequences from both lists, keeping the order of the others.
    void eraseEnded();

    const Time* time_;
    std::vector<Sequence> sequences_;
    std::vector<SequenceDetail> details_;
    std::vector<DelayedCall> calls_;
    uint64_t nextCallOrder_ = 0;
    int walking_ = 0;
    int64_t walkedFrame_ = INT64_MIN;  // the frame of the last walk over the sequences
    bool finished_ = false;  // a sequence ended or a call was cancelled since the last compact
};

}  // namespace engine
