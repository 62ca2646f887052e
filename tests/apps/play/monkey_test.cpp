#include <fstream>
#include <iterator>

#include <gmock/gmock.h>

#include "apps/play/runner.h"
#include "apps/play/screen_taps.h"
#include "tests/apps/play/play_fixture.h"

namespace play_test {
namespace {

using ::testing::HasSubstr;

// Seeds whose few device minutes reach the exit popup's "yes" (the game quits and the monkey
// starts it again on the same data), the shops' rewarded videos and a level.
TEST_F(PlayTest, TheMonkeyFollowsTheGameAcrossQuitsAndKeepsItsCoins) {
    play::RunOptions options;
    options.monkey = true;
    options.seed = 3;
    options.timeout = 900;
    options.dataDir = folder / "data";
    options.monkeyTranscript = folder / "transcript.txt";
    std::ostringstream err;
    const play::RunOutcome outcome = play::runPlay(options, transcript, err);
    const std::string account = transcript.str();
    ASSERT_EQ(outcome.exitCode, 0) << err.str() << account;
    for (const char* part : {"monkey: seed 3, 900 s of device time", "launches",
                             "0 mainMenu:", "6 gameplay:", "0 Canvas/exitBox/yesButton x",
                             "levels:\n  ", "coins: 0 -> ", "monkey: no faults"}) {
        EXPECT_THAT(account, HasSubstr(part));
    }
    std::ifstream in(*options.monkeyTranscript);
    const std::string full((std::istreambuf_iterator<char>(in)), {});
    EXPECT_THAT(full, HasSubstr("monkey: the game quit; started again"));
    EXPECT_THAT(full, HasSubstr("scene 6 (gameplay) loaded"));

    // A second run on the same data starts from the coins the first left.
    const std::string end = account.substr(account.find("coins: 0 -> ") + 12);
    const std::string left = end.substr(0, end.find('\n'));
    transcript.str("");
    options.seed = 6;
    options.timeout = 60;
    ASSERT_EQ(play::runPlay(options, transcript, err).exitCode, 0) << err.str();
    EXPECT_THAT(transcript.str(), HasSubstr("coins: " + left + " -> "));
}

// A fault ends the account with what happened and the end of the game's transcript, and the
// run fails: here the shirt shop's scene file is broken, so the main menu's play button asks for
// a scene that cannot be read, and the game logs an error.
TEST_F(PlayTest, TheMonkeyReportsAnErrorTheGameLogsAsAFault) {
    const std::filesystem::path content = folder / "content";
    std::filesystem::copy(CARCOMBAT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::ofstream(content / "scenes" / "1_shirt_shop.json", std::ios::trunc) << "{";
    play::RunOptions options;
    options.monkey = true;
    options.seed = 1;
    options.timeout = 300;
    options.contentDir = content;
    std::ostringstream err;
    const play::RunOutcome outcome = play::runPlay(options, transcript, err);
    EXPECT_EQ(outcome.exitCode, 1) << err.str();
    const std::string account = transcript.str();
    for (const char* part : {"faults:\n", "the game logged an error: scene 1 (shirtShop) cannot",
                             "1_shirt_shop.json", "the game's transcript before the first fault:\n",
                             "monkey: a tap on Canvas/playBox/playButton", "monkey: 1 fault\n"}) {
        EXPECT_THAT(account, HasSubstr(part));
    }
}

// A shop's dialog covers the screen with its sheet: while one is open, a finger reaches no button
// but the dialog's own (the free video button once showed over them).
TEST_F(PlayTest, WhileAShopDialogIsOpenOnlyItsOwnButtonsTakeATap) {
    open();
    for (const int shop : {1, 2}) {
        session->loadScene(shop);
        for (const char* dialog : {"successMsg", "failedMsg", "internetMsg"}) {
            SCOPED_TRACE("scene " + std::to_string(shop) + " " + dialog);
            engine::GameObject* open =
                session->app().scene().findIncludingInactive(std::string("Canvas/") + dialog);
            ASSERT_NE(open, nullptr);
            open->setActive(true);
            const std::vector<play::ScreenSpot> spots = play::screenSpots(session->app().scene());
            for (const play::ScreenSpot& spot : spots) {
                if (spot.kind != play::ScreenSpot::Kind::Button || !spot.live) {
                    continue;
                }
                const play::ScreenSpot* reached = play::spotAt(spots, (spot.min + spot.max) * 0.5f);
                const bool ownButton = spot.object->isDescendantOf(*open);
                EXPECT_EQ(reached == &spot, ownButton) << spot.object->path();
            }
            open->setActive(false);
        }
    }
}

}  // namespace
}  // namespace play_test
