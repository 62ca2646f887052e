/*
 * Gives a test a file path of its own and deletes the file and its SQLite side files around the
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine::sdk {

// A file path unique to the running test, removed before and after it.
class TempFile {
public:
    // Needs a running test: current_test_info is null outside one.
    explicit TempFile(const std::string& suffix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("carcombat_") + info->test_suite_name() + "_" + info->name() + suffix);
        // Clears what a killed run left behind.
        remove();
    }
    ~TempFile() { remove(); }
    // A copy would delete the file while the other still uses it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string path() const { return path_.string(); }

private:
    void remove() {
        // Takes the error, so the destructor does not throw.
        std::error_code ignored;
        for (const char* extra : {"", "-wal", "-shm", "-journal"}) {
            std::filesystem::remove(path_.string() + extra, ignored);
        }
    }

    std::filesystem::path path_;
};

}  // namespace engine::sdk
