#pragma once

#include <filesystem>

#include "apps/desktop/desktop_options.h"

namespace desktop {

// Stores what the shirt shop, the garage and the mode and level screens store on the way to the
// chosen level (the same choices as the headless runner), so the gameplay scene opens on it.
// Works on the current App. An Error when the chosen car is not owned.
void chooseLikeTheMenus(const DesktopOptions& options);

// A fresh folder for a run without --data-dir, removed with this object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace desktop
