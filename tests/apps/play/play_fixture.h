#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "apps/play/scenario.h"
#include "apps/play/session.h"

namespace play_test {

// A session on the real content with a scratch data folder; the transcript is kept in memory.
class PlayTest : public ::testing::Test {
protected:
    PlayTest() {
        folder = std::filesystem::path(testing::TempDir()) /
                 ("play_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    ~PlayTest() override {
        session.reset();
        std::filesystem::remove_all(folder);
    }

    play::Session& open() {
        play::SessionOptions options;
        options.dataDir = folder / "data";
        session = std::make_unique<play::Session>(options, transcript);
        return *session;
    }

    // Runs scenario lines on the open session.
    void run(const std::string& text) {
        std::istringstream in(text);
        play::runScenario(*session, play::parseScenario(in, "test", session->app().types()),
                          "test");
    }

    std::filesystem::path folder;
    std::ostringstream transcript;
    std::unique_ptr<play::Session> session;
};

}  // namespace play_test
