/*
 * Runs the link opener against a small shell script instead of a real browser launcher. The script
 * leaves its argument count and arguments in a file, and the tests compare that file with the link
 * or check that it never appeared. Since the script is a separate process, waitAll must come
 * before either check.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "apps/desktop/spawn_link_opener.h"
#include "engine/core/temporary_folder.h"

namespace desktop_test {
namespace {

// A stand-in for xdg-open that writes how many arguments it got, then each on its own line.
class SpawnLinkOpenerTest : public ::testing::Test {
protected:
    SpawnLinkOpenerTest() {
        script_ = folder_ / "fake-open";
        std::ofstream(script_)
            << "#!/bin/sh\n"
            << "out=\"" << (folder_ / "args").string() << "\"\n"
            << "echo \"$#\" > \"$out.tmp\"\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
            << "mv \"$out.tmp\" \"$out\"\n";
        // The temporary stream is closed by now; a script still open for writing could not be
        // executed.
        chmod(script_.c_str(), 0700);
    }

    // Gives an empty string when the script has not run.
    std::string recorded() const {
        std::ifstream in(folder_ / "args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool ran() const { return std::filesystem::exists(folder_ / "args"); }

    // Must stay declared before folder_, which is initialised from its path.
    engine::TemporaryFolder scratch_{"opener-test"};
    const std::filesystem::path folder_ = scratch_.path();
    std::filesystem::path script_;
};

// Characters a shell would act on reach the program untouched, as its one argument.
TEST_F(SpawnLinkOpenerTest, LinkIsTheProgramsOneArgumentWithoutAShell) {
    desktop::SpawnLinkOpener opener(script_.string());
    const std::string link = "https://example.com/a;touch${IFS}x|y&z=`id`$(id)'\"*";
    ASSERT_TRUE(opener.open(link));
    opener.waitAll();
    EXPECT_EQ(recorded(), "1\n" + link + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "x"));
    EXPECT_EQ(opener.reap(), 0u);
}

TEST_F(SpawnLinkOpenerTest, RejectedLinksStartNothingAndAMissingProgramFails) {
    desktop::SpawnLinkOpener opener(script_.string());
    for (const char* link : {"file:///etc/passwd", "https://example.com/a b", "-h", ""}) {
        EXPECT_FALSE(opener.open(link)) << link;
    }
    // Gives a wrongly started script time to leave its file, so that its absence proves something.
    opener.waitAll();
    EXPECT_FALSE(ran());

    desktop::SpawnLinkOpener missing((folder_ / "no-such-program").string());
    EXPECT_FALSE(missing.open("https://example.com/"));
}

}  // namespace
}  // namespace desktop_test
