#include "engine/core/scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/scoped_count.h"

namespace engine {

Scheduler::~Scheduler() {
    for (Sequence& sequence : sequences_) {
        if (sequence.handle) {
            sequence.handle.destroy();
        }
    }
}

namespace {

constexpr int64_t neverReady = INT64_MAX;

}  // namespace

void Scheduler::start(Component& owner, Task task) {
    Task::Handle handle = task.release();
    if (!handle) {
        return;
    }
    owner.scheduled_ = true;
    const int64_t frame = time_->frameCount;
    sequences_.push_back({handle, &owner, 0.0, frame + 1, WakeKind::NextFrame, false});
    {
        const ScopedCount walk(walking_);
        resume(sequences_.size() - 1, frame, false);
    }
    compact();
}

// Inlined into the frame walk, where it runs once per sequence per frame. `waitedFrame` tells
// that the sequence was waiting for this frame: if it waits for the next one again, as most do,
// nothing about it changes.
[[gnu::always_inline]] inline void Scheduler::resume(size_t index, int64_t frame,
                                                     bool waitedFrame) {
    // Callers hold walking_ up, so nothing the sequence does compacts the vector under it.
    const Task::Handle handle = sequences_[index].handle;
    handle.resume();
    // The vector may have grown while the sequence ran: look the entry up again by index.
    Sequence& sequence = sequences_[index];
    const WakeRequest& request = handle.promise().request;
    if (request.kind == WakeKind::NextFrame && waitedFrame && !sequence.ended) {
        return;
    }
    if (handle.done() || sequence.ended) {
        finish(index);
        return;
    }
    schedule(sequence, request, frame);
}

void Scheduler::finish(size_t index) {
    Sequence& sequence = sequences_[index];
    const Task::Handle handle = sequence.handle;
    std::exception_ptr failure = std::move(handle.promise().failure);
    sequence.ended = true;
    sequence.readyFrame = neverReady;
    finished_ = true;
    sequence.handle = {};
    handle.destroy();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void Scheduler::schedule(Sequence& sequence, const WakeRequest& request, int64_t frame) const {
    sequence.kind = request.kind;
    sequence.readyFrame = frame + 1;
    if (request.kind != WakeKind::NextFrame) {
        const double now = request.kind == WakeKind::GameTime ? time_->time : time_->unscaledTime;
        sequence.wakeAt = now + request.seconds;
    }
}

bool Scheduler::isDue(const Sequence& sequence, int64_t frame) const {
    // Ended sequences are never ready, so the common case is one comparison.
    if (frame < sequence.readyFrame) {
        return false;
    }
    if (sequence.kind == WakeKind::NextFrame) {
        return true;
    }
    const double now = sequence.kind == WakeKind::GameTime ? time_->time : time_->unscaledTime;
    return now >= sequence.wakeAt;
}

void Scheduler::endSequence(Sequence& sequence) {
    if (sequence.ended) {
        return;
    }
    sequence.ended = true;
    sequence.readyFrame = neverReady;
    finished_ = true;
    // While sequences or calls run, one of them may be the sequence itself, or the caller of the
    // code that ends it: its frame goes once it yields (itself) or once the walk is over.
    if (walking_ == 0) {
        sequence.handle.destroy();
        sequence.handle = {};
    }
}

void Scheduler::stopSequences(const Component& owner) {
    if (!owner.scheduled_) {
        return;
    }
    for (Sequence& sequence : sequences_) {
        if (sequence.owner == &owner) {
            endSequence(sequence);
        }
    }
    compact();
}

size_t Scheduler::sequenceCount(const Component& owner) const {
    return static_cast<size_t>(
        std::count_if(sequences_.begin(), sequences_.end(),
                      [&](const Sequence& s) { return s.owner == &owner && !s.ended; }));
}

void Scheduler::invoke(Component& owner, std::string name, std::function<void()> call, float delay,
                       float repeat) {
    owner.scheduled_ = true;
    calls_.push_back({&owner, std::move(name), std::move(call), time_->time + delay, repeat,
                      time_->frameCount, nextCallOrder_++, false});
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view name) {
    if (!owner.scheduled_) {
        return;
    }
    for (DelayedCall& call : calls_) {
        if (call.owner == &owner && (name.empty() || call.name == name)) {
            call.cancelled = true;
            finished_ = true;
        }
    }
    compact();
}

bool Scheduler::isInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& call) {
        return call.owner == &owner && !call.cancelled && (name.empty() || call.name == name);
    });
}

void Scheduler::forget(const Component& owner) {
    stopSequences(owner);
    cancelInvoke(owner);
}

void Scheduler::runDelayedCalls() {
    // Take the due calls first, in due-time order; calls scheduled by them wait for a later frame.
    std::vector<uint64_t> due;
    for (const DelayedCall& call : calls_) {
        if (!call.cancelled && time_->frameCount > call.scheduledFrame &&
            time_->time >= call.dueAt) {
            due.push_back(call.order);
        }
    }
    if (due.empty()) {
        return;
    }
    auto byOrder = [&](uint64_t order) {
        return std::find_if(calls_.begin(), calls_.end(),
                            [&](const DelayedCall& c) { return c.order == order; });
    };
    std::stable_sort(due.begin(), due.end(),
                     [&](uint64_t a, uint64_t b) { return byOrder(a)->dueAt < byOrder(b)->dueAt; });
    ++walking_;
    for (uint64_t order : due) {
        auto call = byOrder(order);
        if (call == calls_.end() || call->cancelled) {
            continue;
        }
        std::function<void()> work = call->call;
        if (call->repeat > 0.0f) {
            call->dueAt += call->repeat;
            call->scheduledFrame = time_->frameCount;
        } else {
            call->cancelled = true;
            finished_ = true;
        }
        work();
    }
    --walking_;
    compact();
}

void Scheduler::resumeSequences() {
    // Whatever a walk resumes waits at least for the next frame, and time stands still within
    // a frame: a second walk in the same frame would find nothing due.
    const int64_t frame = time_->frameCount;
    if (frame == walkedFrame_) {
        return;
    }
    walkedFrame_ = frame;
    {
        const ScopedCount walk(walking_);
        const size_t count = sequences_.size();
        for (size_t index = 0; index < count; ++index) {
            const Sequence& sequence = sequences_[index];
            if (isDue(sequence, frame)) {
                resume(index, frame, sequence.kind == WakeKind::NextFrame);
            }
        }
    }
    compact();
}

void Scheduler::compact() {
    if (walking_ > 0 || !finished_) {
        return;
    }
    finished_ = false;
    // Frames of sequences ended during a walk go now that none runs. Their locals' destructors
    // may schedule anew, so the lists are settled before any frame is destroyed.
    std::vector<Task::Handle> frames;
    for (Sequence& sequence : sequences_) {
        if (sequence.ended && sequence.handle) {
            frames.push_back(std::exchange(sequence.handle, {}));
        }
    }
    std::erase_if(sequences_, [](const Sequence& s) { return s.ended; });
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
    if (frames.empty()) {
        return;
    }
    {
        const ScopedCount walk(walking_);
        for (Task::Handle frame : frames) {
            frame.destroy();
        }
    }
    compact();
}

}  // namespace engine
