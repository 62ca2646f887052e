/*
 * Checks that the simulated analytics SDK keeps its events in memory and appends each as one JSON
 * object per line to a log. The first test runs two SDK objects in turn on one log, then compares
 * memory with the file read back; the second expects a constructor error that holds the path it
 * could not open.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/temporary_folder.h"
#include "engine/sdk/simulated_analytics.h"

namespace engine::sdk {
namespace {

std::vector<nlohmann::json> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        // parse throws on a line that is not whole JSON, a blank one included, so a torn log fails
        // the test.
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(SimulatedAnalytics, EventsAreKeptInOrderAndAppendedAsJsonLines) {
    const engine::TemporaryFolder folder("analytics-test");
    const std::string log = (folder.path() / "events.jsonl").string();
    {
        // This object dies before the second opens the log, so its line comes first. It is not
        // initialized, hence false in lines[0].
        SimulatedAnalytics first(log);
        first.adEvent(AdAction::failedShow, AdType::interstitial, "admob", "");
    }
    SimulatedAnalytics analytics(log);
    analytics.initialize();
    analytics.designEvent("eventName", 50);

    // Two events in memory against three lines in the file: events() leaves out what the earlier
    // object logged.
    ASSERT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(analytics.events()[1].eventId, "eventName");
    EXPECT_TRUE(analytics.events()[1].initialized);

    const auto lines = readLines(log);
    ASSERT_EQ(lines.size(), 3u) << "a second SDK appends to the same file";
    EXPECT_EQ(lines[0], (nlohmann::json{{"event", "ad"},
                                        {"action", 3},
                                        {"type", 4},
                                        {"network", "admob"},
                                        {"placement", ""},
                                        {"initialized", false}}));
    EXPECT_EQ(lines[1]["event"], "initialize");
    EXPECT_EQ(
        lines[2],
        (nlohmann::json{
            {"event", "design"}, {"id", "eventName"}, {"value", 50.0}, {"initialized", true}}));
}

TEST(SimulatedAnalytics, UnopenableLogFailsNamingTheFile) {
    const std::string bad = "/nonexistent-dir/analytics.jsonl";
    EXPECT_THROW(
        {
            try {
                SimulatedAnalytics analytics(bad);
            } catch (const std::runtime_error& error) {
                EXPECT_NE(std::string(error.what()).find(bad), std::string::npos);
                // Thrown on so that EXPECT_THROW still sees the error after its text was checked.
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
}  // namespace engine::sdk
