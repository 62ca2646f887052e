#pragma once

#include <memory>

namespace engine {

// Base of everything that a reference may outlive (objects, components). Its life token expires
// when it is destroyed, which turns every Ref to it into null. The token is made when the first
// Ref is: most components are never referred to, and a large scene then makes and frees one heap
// block less for each.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    std::weak_ptr<const char> lifeToken() const {
        if (!life_) {
            life_ = std::make_shared<char>(0);
        }
        return life_;
    }

private:
    mutable std::shared_ptr<const char> life_;
};

// A checked handle that lives across frames: reads as null once its target is destroyed, so it
// can never dangle.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target != nullptr) {
            life_ = target->lifeToken();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const char> life_;
};

}  // namespace engine
