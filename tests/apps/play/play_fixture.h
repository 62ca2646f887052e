#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "apps/play/scenario.h"
#include "apps/play/session.h"
#include "engine/core/temporary_folder.h"

namespace play_test {

// A session on the real content with a scratch data folder; the transcript is kept in memory.
class PlayTest : public ::testing::Test {
protected:
    ~PlayTest() override { session.reset(); }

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

    engine::TemporaryFolder scratch{"play-test"};
    const std::filesystem::path folder = scratch.path();
    std::ostringstream transcript;
    std::unique_ptr<play::Session> session;
};

}  // namespace play_test
