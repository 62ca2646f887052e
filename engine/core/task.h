#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// Finished: the sequence has run to its end (or thrown); set as it stops for the last time.
enum class WakeKind { NextFrame, GameTime, RealTime, Finished };

struct WakeRequest {
    WakeKind kind = WakeKind::NextFrame;
    double seconds = 0.0;
};

// A timed sequence: a coroutine owned by a component and resumed by the scene's scheduler.
// Created suspended; Component::startCoroutine runs it to its first wait.
class Task {
public:
    struct promise_type {
        WakeRequest request;
        std::exception_ptr failure;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            request.kind = WakeKind::Finished;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    // Hands the coroutine over to its new owner (the scheduler).
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Task(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

struct WaitAwaiter {
    WakeRequest request;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle handle) const noexcept {
        // Field by field: a copy of the whole request is one wide load of two narrow stores,
        // which the processor cannot forward, and the scheduler reads it right after.
        WakeRequest& slot = handle.promise().request;
        slot.kind = request.kind;
        slot.seconds = request.seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of game time (scaled by the time scale) have passed, in a later frame.
inline WaitAwaiter wait(float seconds) {
    return {{WakeKind::GameTime, seconds}};
}
// Resumes once `seconds` of real time have passed, whatever the time scale, in a later frame.
inline WaitAwaiter waitReal(float seconds) {
    return {{WakeKind::RealTime, seconds}};
}
// Resumes in the next frame.
inline WaitAwaiter nextFrame() {
    return {{WakeKind::NextFrame, 0.0}};
}

}  // namespace engine
