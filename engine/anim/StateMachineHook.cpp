/*
 * Looks up a factory by name and calls it anew for each request.
 */
#include "engine/anim/StateMachineHook.h"

namespace engine {

std::unique_ptr<StateMachineHook> StateHookTypes::make(std::string_view name) const {
    auto found = factories_.find(name);
    return found != factories_.end() ? found->second() : nullptr;
}

}  // namespace engine
