/*
 * Makes a uniquely named folder on construction and deletes its tree on destruction.
 */
#include "engine/core/temporary_folder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

#include "engine/core/check.h"

namespace engine {

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp writes the unique name over the X characters in place, so pattern becomes the real
    // path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw Error("cannot make a temporary folder in " + parent.string());
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine
