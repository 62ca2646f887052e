#pragma once

#include <string>

namespace engine {

// Shared, named data that objects refer to but do not own: materials, sprites, meshes, object
// templates. Held through std::shared_ptr; scene files name them.
class Asset {
public:
    virtual ~Asset() = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

}  // namespace engine
