#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

Scheduler::~Scheduler() {
    for (Sequence& sequence : sequences_) {
        if (sequence.handle) {
            sequence.handle.destroy();
        }
    }
}

void Scheduler::start(Component& owner, Task task) {
    Task::Handle handle = task.release();
    if (!handle) {
        return;
    }
    owner.scheduled_ = true;
    sequences_.push_back(
        {handle, &owner, WakeKind::NextFrame, 0.0, time_->frameCount, false, false});
    resume(sequences_.size() - 1);
    compact();
}

void Scheduler::resume(size_t index) {
    Task::Handle handle = sequences_[index].handle;
    sequences_[index].running = true;
    ++walking_;
    handle.resume();
    --walking_;
    // The vector may have grown while the sequence ran: look the entry up again by index.
    Sequence& sequence = sequences_[index];
    sequence.running = false;
    if (!handle.done() && !sequence.ended) {
        schedule(sequence);
        return;
    }
    std::exception_ptr failure = std::move(handle.promise().failure);
    sequence.ended = true;
    finished_ = true;
    sequence.handle = {};
    handle.destroy();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void Scheduler::schedule(Sequence& sequence) const {
    const WakeRequest& request = sequence.handle.promise().request;
    sequence.kind = request.kind;
    sequence.scheduledFrame = time_->frameCount;
    switch (request.kind) {
        case WakeKind::NextFrame:
            sequence.wakeAt = 0.0;
            break;
        case WakeKind::GameTime:
            sequence.wakeAt = time_->time + request.seconds;
            break;
        case WakeKind::RealTime:
            sequence.wakeAt = time_->unscaledTime + request.seconds;
            break;
    }
}

bool Scheduler::isDue(const Sequence& sequence) const {
    if (sequence.ended || time_->frameCount <= sequence.scheduledFrame) {
        return false;
    }
    switch (sequence.kind) {
        case WakeKind::NextFrame:
            return true;
        case WakeKind::GameTime:
            return time_->time >= sequence.wakeAt;
        case WakeKind::RealTime:
            return time_->unscaledTime >= sequence.wakeAt;
    }
    return false;
}

void Scheduler::endSequence(Sequence& sequence) {
    if (sequence.ended) {
        return;
    }
    sequence.ended = true;
    finished_ = true;
    // A sequence that ends itself (by deactivating its own object) is destroyed once it yields.
    if (!sequence.running) {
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
    ++walking_;
    const size_t count = sequences_.size();
    for (size_t index = 0; index < count; ++index) {
        if (isDue(sequences_[index])) {
            resume(index);
        }
    }
    --walking_;
    compact();
}

void Scheduler::compact() {
    if (walking_ > 0 || !finished_) {
        return;
    }
    finished_ = false;
    std::erase_if(sequences_, [](const Sequence& s) { return s.ended && !s.handle; });
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

}  // namespace engine
