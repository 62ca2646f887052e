#pragma once

namespace engine {

// Holds a depth counter up for a scope (a walk that must not be changed under it), also when
// the scope is left by an exception.
class ScopedCount {
public:
    explicit ScopedCount(int& count) : count_(&count) { ++*count_; }
    ~ScopedCount() { --*count_; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int* count_;
};

}  // namespace engine
