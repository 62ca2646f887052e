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
    sequences_.push_back({handle, frame + 1, WakeKind::NextFrame, false});
    details_.push_back({&owner, 0.0});
    {
        const ScopedCount walk(walking_);
        resume(sequences_.size() - 1, frame);
    }
    compact();
}

void Scheduler::resume(size_t index, int64_t frame) {
    // Callers hold walking_ up, so nothing the sequence does compacts the vector under it.
    sequences_[index].handle.resume();
    settle(index, frame, false);
}

// After a resume: `waitedFrame` tells that the sequence was waiting for this frame; if it waits
// for the next one again and was not ended meanwhile, nothing about it changes.
void Scheduler::settle(size_t index, int64_t frame, bool waitedFrame) {
    // The vector may have grown while the sequence ran: look the entry up again by index.
    Sequence& sequence = sequences_[index];
    const Task::Handle handle = sequence.handle;
    const WakeRequest& request = handle.promise().request;
    if (request.kind == WakeKind::NextFrame && waitedFrame && !sequence.ended) {
        return;
    }
    if (handle.done() || sequence.ended) {
        finish(index);
        return;
    }
    schedule(index, request, frame);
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

void Scheduler::schedule(size_t index, const WakeRequest& request, int64_t frame) {
    Sequence& sequence = sequences_[index];
    sequence.kind = request.kind;
    sequence.readyFrame = frame + 1;
    if (request.kind != WakeKind::NextFrame) {
        const double now = request.kind == WakeKind::GameTime ? time_->time : time_->unscaledTime;
        details_[index].wakeAt = now + request.seconds;
    }
}

bool Scheduler::timeHasCome(size_t index) const {
    const double now =
        sequences_[index].kind == WakeKind::GameTime ? time_->time : time_->unscaledTime;
    return now >= details_[index].wakeAt;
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
    for (size_t index = 0; index < sequences_.size(); ++index) {
        if (details_[index].owner == &owner) {
            endSequence(sequences_[index]);
        }
    }
    compact();
}

size_t Scheduler::sequenceCount(const Component& owner) const {
    size_t count = 0;
    for (size_t index = 0; index < sequences_.size(); ++index) {
        count += details_[index].owner == &owner && !sequences_[index].ended ? 1 : 0;
    }
    return count;
}

size_t Scheduler::liveSequences() const {
    return static_cast<size_t>(
        std::count_if(sequences_.begin(), sequences_.end(),
                      [](const Sequence& sequence) { return !sequence.ended; }));
}

size_t Scheduler::pendingCalls() const {
    return static_cast<size_t>(std::count_if(
        calls_.begin(), calls_.end(), [](const DelayedCall& call) { return !call.cancelled; }));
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
            if (frame < sequence.readyFrame) {
                continue;  // waits for a later frame, or ended
            }
            if (sequence.kind != WakeKind::NextFrame) {
                if (timeHasCome(index)) {
                    resume(index, frame);
                }
                continue;
            }
            // Most sequences wait frame by frame: resumed, they ask for the next frame again,
            // and when nothing ended since the last compact (finished_ stays up while a walk is
            // on), neither did this one, so its entry need not be read again. Both are tested
            // at once: the next frame is wait kind 0.
            const Task::Handle handle = sequence.handle;
            handle.resume();
            static_assert(static_cast<unsigned>(WakeKind::NextFrame) == 0);
            if ((static_cast<unsigned>(handle.promise().request.kind) |
                 static_cast<unsigned>(finished_)) != 0) {
                settle(index, frame, true);
            }
        }
    }
    compact();
}

void Scheduler::eraseEnded() {
    size_t kept = 0;
    for (size_t index = 0; index < sequences_.size(); ++index) {
        if (!sequences_[index].ended) {
            sequences_[kept] = sequences_[index];
            details_[kept] = details_[index];
            ++kept;
        }
    }
    sequences_.resize(kept);
    details_.resize(kept);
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
    eraseEnded();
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
