#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Animator;

// Game code attached to a state of an animator (or to a sub-state machine: a name that prefixes
// state names as "Machine/State"). Called on the animator's object, on the main loop.
class StateMachineHook {
public:
    virtual ~StateMachineHook() = default;
    virtual void onStateEnter(Animator& /*animator*/, const std::string& /*state*/) {}
    // Once per animator update while the state is current.
    virtual void onStateUpdate(Animator& /*animator*/, const std::string& /*state*/) {}
    virtual void onStateExit(Animator& /*animator*/, const std::string& /*state*/) {}
    // Entering a state of the machine from a state outside it, and the reverse.
    virtual void onStateMachineEnter(Animator& /*animator*/, const std::string& /*machine*/) {}
    virtual void onStateMachineExit(Animator& /*animator*/, const std::string& /*machine*/) {}
};

// Makers of state hooks by name, so content can attach them to states (an App service).
class StateHookTypes {
public:
    using Factory = std::function<std::unique_ptr<StateMachineHook>()>;

    void add(std::string name, Factory factory) {
        factories_[std::move(name)] = std::move(factory);
    }
    template <class T>
    void add(std::string name) {
        add(std::move(name), [] { return std::make_unique<T>(); });
    }
    // A new hook of that name, or null when none is known.
    std::unique_ptr<StateMachineHook> make(std::string_view name) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
