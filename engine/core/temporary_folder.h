#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// A fresh folder of its own under the system's temporary folder, removed with everything in it
// when this object goes. An engine::Error when none can be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix = "carcombat");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
