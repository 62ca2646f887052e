/*
 * Plays the game with random but seeded input and records what goes wrong. The main loop
 * alternates between one action, chosen by weight from what the screen offers, and a random gap of
 * frames; each frame is followed by checks on scenes, levels, coins, the log and ads. Findings go
 * into a list of distinct faults, and tallies feed the closing report. The app may quit or be
 * closed at any moment, in which case a new session is started while the tallies and the total
 * time carry on. A host does the real work of frames and taps, so the same monkey can run on
 * another screen, and a second thread ends the process if a frame hangs.
 */
#include "apps/play/monkey.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <set>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "apps/play/menu_choices.h"
#include "apps/play/screen_taps.h"
#include "engine/input/Input.h"
#include "engine/input/pointer.h"
#include "engine/sdk/platform.h"
#include "engine/vehicle/DriveButton.h"
#include "engine/vehicle/SteeringWheel.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

using namespace game;

namespace play {
namespace {

// Build index of the scene that a launch opens, except a first launch with a mission.
constexpr int mainMenu = 0;
// Frames between two things the monkey does: a quick hand, or a slow one.
constexpr int fewestFrames = 1;
// The slow hand's limit; at most this many frames pass between two actions.
constexpr int mostFrames = 40;
// A quick hand (a child mashing the screen) waits at most this many frames between two things;
// each launch draws a quick or a slow hand.
constexpr int mostFramesQuick = 4;
// Device seconds with nothing on the screen to tap (and no full-screen ad) that count as stuck.
constexpr double stuckAfter = 60.0;
// Device seconds under one full-screen ad that count as an ad that never closes.
constexpr double adStuckAfter = 120.0;
// Wall seconds one frame may take before the run counts as hung (the sanitizer build is slow).
constexpr int hungAfter = 180;
// A watched rewarded video pays this much, below this balance, within this many device seconds
// of opening (it stays on screen 8 s at most).
constexpr int videoCoins = 100;
// The check on a missing payment is skipped from this balance up, so a video that then adds
// nothing is no fault.
constexpr int lastPaidBalance = 98900;
constexpr double rewardWait = 15.0;
// Lines of the game's own transcript shown with a fault.
constexpr size_t tailLines = 40;

// Keeps the last lines written to it: the game's transcript, shown when a fault is found.
class LineTail : public std::streambuf {
public:
    // Every line also goes to `copy` when given.
    void copyTo(std::ostream* copy) { copy_ = copy; }

    // An unfinished line is included, so text written just before a fault is not lost for want of
    // a newline.
    std::vector<std::string> lines() const {
        std::vector<std::string> kept(lines_.begin(), lines_.end());
        if (!current_.empty()) {
            kept.push_back(current_);
        }
        return kept;
    }

protected:
    // The stream calls this with end-of-file to flush. That is not a character and must not be
    // stored, and any value other than end-of-file reports success.
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) {
            return traits_type::not_eof(c);
        }
        put(traits_type::to_char_type(c));
        return c;
    }
    // Takes whole strings through the same path as single characters, so line splitting and
    // copying live in put alone. The full count is returned, since nothing here refuses a
    // character.
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize index = 0; index < count; ++index) {
            put(text[index]);
        }
        return count;
    }

private:
    void put(char c) {
        // The copy gets each character, newlines included, while the tail drops the newline and
        // keeps only the text.
        if (copy_ != nullptr) {
            copy_->put(c);
        }
        if (c != '\n') {
            current_ += c;
            return;
        }
        lines_.push_back(std::move(current_));
        // A moved-from string holds an unspecified value, so it is cleared before the next line is
        // built in it.
        current_.clear();
        // One line is added at a time, so removing one is enough: the 41st line pushes out the
        // first.
        if (lines_.size() > tailLines) {
            lines_.pop_front();
        }
    }

    std::deque<std::string> lines_;
    std::string current_;
    std::ostream* copy_ = nullptr;
};

// Ends the process when a frame does not return: a hung frame cannot be left from inside.
class Watchdog {
public:
    Watchdog() : thread_([this] { watch(); }) {}
    // The flag is set under the lock so the thread cannot miss it between its test and its wait.
    // The lock is released before the join, because the thread needs the mutex to wake up and
    // leave.
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Must be paired with leave on every way out of the frame, exceptions included; otherwise the
    // time between frames would count as a hang.
    void enter(const std::string& where) {
        std::lock_guard lock(mutex_);
        where_ = where;
        since_ = std::chrono::steady_clock::now();
        inFrame_ = true;
    }
    void leave() {
        std::lock_guard lock(mutex_);
        inFrame_ = false;
    }

private:
    // Holds the mutex except while waiting, so enter and leave get their turn. A hang is noticed
    // on the first check past the limit, about a second late at most.
    void watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::seconds(1));
            // The time is compared only inside a frame; a pause between frames does not count.
            if (inFrame_ &&
                std::chrono::steady_clock::now() - since_ > std::chrono::seconds(hungAfter)) {
                std::fprintf(stderr, "monkey: fault: a frame has not returned after %d s (%s)\n",
                             hungAfter, where_.c_str());
                std::fflush(stderr);
                // Ends the process without running destructors, which could block on whatever the
                // frame is stuck in. Nothing is flushed on this way out, hence the explicit flush
                // above.
                std::_Exit(1);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool inFrame_ = false;
    std::string where_;
    std::chrono::steady_clock::time_point since_;
    // Declared last on purpose: members are built in order, and the thread starts at once and uses
    // the mutex, the condition and the flags above.
    std::thread thread_;
};

// Gives the name under which a level is tallied. The mode flags are asked in turn, and when none
// is set the scene's own name is used.
std::string levelLabel(engine::App& app) {
    const GameManager& state = GameManager::Instance();
    if (state.carrierMode) {
        return "campaign level " +
               std::to_string(gameConstants::store().getInt(gameConstants::currentLevel));
    }
    if (state.freeMode) {
        return "free mode";
    }
    return state.rocketLeagueMode ? "football" : "mission " + app.scene().name();
}

struct LevelTally {
    int started = 0;
    int won = 0;
    int lost = 0;
};

struct SceneTally {
    std::string name;
    int visits = 0;
    double seconds = 0.0;
    // Of which the game clock stood still (paused, a loss).
    double frozen = 0.0;
    double longestFrozen = 0.0;
};

// What the monkey does next; the weights of pickAction follow this order.
enum class Action {
    Tap,
    SlowTap,
    TwoFingers,
    DoubleTap,
    TapAnywhere,
    Back,
    Drive,
    Swipe,
    Wait,
    Bot,
    Network,
    AppClosed,
    Ads,
};
// Depends on Ads staying the last action: 12 + 1 gives 13, the length of both weight tables in
// pickAction. An action added after it would fall outside them.
constexpr size_t actionCount = static_cast<size_t>(Action::Ads) + 1;

// Holds the state of one run over several launches. Fields that describe the current launch are
// reset in launch, while tallies, faults and earlier time are kept until the report.
class Monkey {
public:
    // The monkey's own generator is seeded by scrambling the run's seed, so equal seeds give equal
    // choices while its sequence stays apart from the one the session draws from the plain seed.
    Monkey(MonkeyHost& host, const SessionOptions& sessionOptions, const RunOptions& options,
           std::ostream& out)
        : host_(host),
          sessionOptions_(sessionOptions),
          options_(options),
          out_(out),
          transcriptOut_(&tail_),
          random_(options.seed * 0x9E3779B97F4A7C15ull + 0x6D6F6E6B6579ull) {}

    // Opens the optional transcript file before the first launch, so that an unwritable path fails
    // before any play and the file has the run from its start.
    RunOutcome run() {
        if (options_.monkeyTranscript) {
            transcriptFile_.open(*options_.monkeyTranscript);
            if (!transcriptFile_) {
                throw engine::Error(options_.monkeyTranscript->string() +
                                    ": cannot write the transcript");
            }
            tail_.copyTo(&transcriptFile_);
        }
        launch();
        while (!over()) {
            if (host_.closed()) {
                say("the window was closed");
                break;
            }
            // A quit is something a player can recover from by opening the app again, so it costs
            // a launch and is not a fault.
            if (app().quitRequested()) {
                relaunch("the game quit");
                continue;
            }
            act();
            // The upper bound is exclusive, hence the + 1: a quick hand draws from 1 to 4 frames,
            // a slow one from 1 to 40.
            const int gap = random_.range(fewestFrames, longestGap_ + 1);
            for (int index = 0; index < gap && !over() && !app().quitRequested(); ++index) {
                frame();
            }
        }
        report();
        // The report and the outcome come before the host is stopped, because elapsed still reads
        // the live session's clock.
        const RunOutcome outcome{faults_.empty() ? 0 : 1, faults_.empty() ? "passed" : "faults",
                                 elapsed()};
        host_.stop();
        // The session belongs to the host and is gone after stop, so the pointer must not be left
        // behind.
        session_ = nullptr;
        return outcome;
    }

private:
    engine::App& app() { return session_->app(); }
    engine::Input& input() { return app().require<engine::Input>(); }
    // Adds the finished launches to the running one, so the timeout covers the whole run: 300 s in
    // earlier launches and 40 s in this one make 340.
    double elapsed() const { return earlierLaunches_ + (session_ ? session_->deviceTime() : 0.0); }
    bool over() const { return stopped_ || host_.closed() || elapsed() >= options_.timeout; }

    // Starts a session and forgets what was known of the last one. The tallies are left alone, and
    // session_ has to be set before chooseAds, which uses the app.
    void launch() {
        SessionOptions options = sessionOptions_;
        // launches_ is raised only afterwards, so the first launch runs on the given seed, the
        // second on seed + 1 and so on: each launch differs, yet the run can be repeated.
        options.seed = sessionOptions_.seed + static_cast<uint64_t>(launches_);
        session_ = &host_.start(options, transcriptOut_);
        ++launches_;
        // A new app has a new log, which is read from its first line.
        logSeen_ = 0;
        // No real load count is -1, so the first frame is taken as the arrival in a new scene and
        // counts as a visit.
        sceneLoad_ = -1;
        sceneIndex_ = -1;
        level_ = nullptr;
        lastTime_ = 0.0;
        noTapSince_.reset();
        rewardDue_.reset();
        heldFor_ = 0.0;
        chooseAds();
        // About one launch in four gets the quick hand, and it keeps it until the next launch.
        longestGap_ = random_.value() < 0.25f ? mostFramesQuick : mostFrames;
        app().scenes().load(firstScene());
        frame();
        coins_ = storedCoins();
        // Only the first launch sets the starting balance, as the report compares the start of the
        // whole run with its end.
        if (launches_ == 1) {
            coinsAtStart_ = coins_;
        }
    }

    // The main menu, as the app starts; the first launch of a run with --mission opens that
    // mission level straight away, in no car mode, as the runner's --mission does.
    int firstScene() {
        if (launches_ > 1 || !options_.mission) {
            return mainMenu;
        }
        // A kept data folder holds somebody's progress, so a locked level is refused there, while
        // a temporary store may have it unlocked. chooseNoCarMode comes second because the call
        // before it sets the mode flags.
        chooseLikeTheMenus(options_, options_.dataDir ? LockedLevel::Refuse : LockedLevel::Unlock);
        chooseNoCarMode();
        return missionScene(app(), *options_.mission);
    }

    void relaunch(const std::string& why) {
        // The launch's time is banked while the session still exists. Until session_ is cleared,
        // elapsed would count this launch twice, so nothing in between may read it.
        earlierLaunches_ += session_->deviceTime();
        say(why + "; started again");
        host_.stop();
        session_ = nullptr;
        launch();
    }

    // What the monkey does now, in the transcript and in a hang's message.
    void doing(const std::string& text) {
        lastAction_ = text;
        say(text);
    }

    // Does nothing between two sessions, when there is no transcript to write to.
    void say(const std::string& text) {
        if (session_) {
            session_->transcript().line("monkey: " + text);
        }
    }

    // One frame of the game, then what the monkey sees of it.
    void frame() {
        // The text is made before the frame runs, since the watchdog's thread could not ask a hung
        // game where it is.
        watchdog_.enter("device time " + std::to_string(elapsed()) + " s, scene " +
                        std::to_string(app().scene().buildIndex()) + ", after " + lastAction_);
        try {
            host_.frame();
        } catch (const std::exception& error) {
            // The watchdog is released first, because what follows is no longer part of the frame.
            watchdog_.leave();
            fault(std::string("a frame threw: ") + error.what());
            // A game that threw in mid-frame may be half updated, so the run ends here and the
            // checks in observe are skipped.
            stopped_ = true;
            return;
        }
        watchdog_.leave();
        // Faults the host noticed by itself during the frame join the same list.
        for (const std::string& text : host_.takeFaults()) {
            fault(text);
        }
        observe();
    }

    // May return early when the run is over or the game quits, so callers must not count on the
    // full number having passed.
    void frames(int count) {
        for (int index = 0; index < count && !over() && !app().quitRequested(); ++index) {
            frame();
        }
    }

    // The same text is recorded once, however often it comes back, which keeps a fault repeated on
    // every frame from flooding the report. Texts that differ, even in a number alone, count as
    // separate faults.
    void fault(const std::string& text) {
        if (!faultTexts_.insert(text).second) {
            return;
        }
        say("FAULT: " + text);
        faults_.push_back("[" + std::to_string(static_cast<int>(elapsed())) + " s] " + text);
        // Only the first fault keeps its transcript, as later ones may just follow from it. The
        // FAULT line has been written by now, so it closes the tail.
        if (faults_.size() == 1) {
            firstTail_ = tail_.lines();
        }
    }

    // --- what the monkey sees -------------------------------------------------------------

    void observe() {
        // The scene check goes first, because the others name the current scene and the last tap
        // in it. Coins come before the log, so a payment arriving in the very frame its wait
        // expires still cancels the wait.
        const double now = session_->deviceTime();
        const double step = now - lastTime_;
        lastTime_ = now;
        watchScene(step);
        watchLevel();
        watchCoins();
        watchLog();
        watchAds(step);
    }

    void watchScene(double step) {
        const engine::Scene& scene = app().scene();
        // Counted loads tell a reload from the scene before it.
        const int64_t load = app().scenes().loadsDone();
        // Reloading the same scene keeps its index but raises the count, so it is a new visit and
        // the last tap is forgotten.
        if (load != sceneLoad_) {
            sceneIndex_ = scene.buildIndex();
            sceneLoad_ = load;
            SceneTally& tally = scenes_[sceneIndex_];
            tally.name = scene.name();
            ++tally.visits;
            lastTapInScene_ = "no tap";
        }
        scenes_[sceneIndex_].seconds += step;
        SceneTally& tally = scenes_[sceneIndex_];
        // A time scale of exactly 0 is a stopped game clock. The current stretch grows with each
        // such frame and drops to 0 once the clock runs: stops of 3 s and 5 s give 8 s in all, but
        // 5 s at the longest.
        if (app().time().timeScale == 0.0f) {
            tally.frozen += step;
            frozenFor_ += step;
            tally.longestFrozen = std::max(tally.longestFrozen, frozenFor_);
        } else {
            frozenFor_ = 0.0;
        }
    }

    void watchLevel() {
        gameControler* level = gameControler::Instance();
        // A controller other than the last one seen means another level, a restart included. It is
        // counted only once it has started, so one that is still setting up is picked up on a
        // later frame.
        if (level != nullptr && level->started() && level_.get() != level) {
            level_ = level;
            levelName_ = levelLabel(app());
            ++levels_[levelName_].started;
            resultSeen_ = false;
        }
        // The result stays readable as long as the popup is up, so resultSeen_ keeps it from being
        // counted on each of those frames.
        if (level_ && !resultSeen_) {
            const std::string result = levelResult(app());
            if (!result.empty()) {
                resultSeen_ = true;
                // Any result other than a win is tallied as lost.
                ++(result == "win" ? levels_[levelName_].won : levels_[levelName_].lost);
            }
        }
    }

    int storedCoins() { return gameConstants::store().getInt(gameConstants::coinsPreFix); }

    // Compares the balance with that of the frame before and books the difference on the scene and
    // its last tap, so the report shows where coins come from and go to.
    void watchCoins() {
        const int coins = storedCoins();
        if (coins == coins_) {
            return;
        }
        const std::string cause = app().scene().name() + " (" + lastTapInScene_ + ")";
        // Widened to 64 bits before subtracting, so two balances far apart cannot overflow an int.
        coinChanges_[cause] += std::int64_t{coins} - coins_;
        // A rise of at least 100 in one frame settles the waiting video: 500 to 600 does, 500 to
        // 550 does not. It is not asked where the coins came from.
        if (std::int64_t{coins} - coins_ >= videoCoins) {
            rewardDue_.reset();
        }
        coins_ = coins;
        if (coins < 0) {
            fault("coins went below zero: " + std::to_string(coins) + " after " + cause);
        }
    }

    void watchLog() {
        const std::vector<engine::LogLine>& lines = app().log().lines();
        // If the log has become shorter than what was read, the position moves back to its end,
        // which keeps the index valid.
        logSeen_ = std::min(logSeen_, lines.size());
        for (; logSeen_ < lines.size(); ++logSeen_) {
            const engine::LogLine& line = lines[logSeen_];
            if (line.level == engine::LogLevel::Warning) {
                ++warnings_[line.text];
            } else if (line.level == engine::LogLevel::Error) {
                ++errors_[line.text];
                fault("the game logged an error: " + line.text);
            }
            // The opening of a video is recognised by this exact log text. A payment is expected
            // only if the ads are set to pay and the balance is low enough: one opened at 40 s is
            // due by 55 s.
            if (line.text == "RewardedAdOpening event received" && adsPay_ &&
                coins_ < lastPaidBalance) {
                rewardDue_ = elapsed() + rewardWait;
            }
        }
        if (rewardDue_ && elapsed() > *rewardDue_) {
            fault("a rewarded video watched to the end paid no coins (in scene " +
                  app().scene().name() + ")");
            // Cleared after the fault, so one missing payment is reported once and not on each
            // following frame.
            rewardDue_.reset();
        }
    }

    void watchAds(double step) {
        const bool held = app().heldByPlatform();
        // heldFor_ is still 0 only on the first frame of an ad, so each ad is counted once.
        if (held && heldFor_ == 0.0) {
            ++fullScreenAds_;
        }
        // The tiny minimum keeps the value above 0 even when no device time passed, or the same ad
        // would be counted again on the next frame.
        heldFor_ = held ? heldFor_ + std::max(step, 1e-9) : 0.0;
        if (heldFor_ > adStuckAfter) {
            fault("a full-screen ad has held the game for " +
                  std::to_string(static_cast<int>(heldFor_)) + " s in scene " +
                  app().scene().name());
            // Nothing the monkey does gets through a full-screen ad, so going on would only use up
            // the time.
            stopped_ = true;
        }
    }

    // A screen where nothing can be tapped (no button that takes a click, no driving control)
    // while no ad covers it and no scene is loading leaves the player nothing to do.
    void watchTappable(const std::vector<ScreenSpot>& spots) {
        // A lever alone does not count as something to do, whereas a live pedal, wheel, picture or
        // button does.
        const bool any = std::any_of(spots.begin(), spots.end(), [](const ScreenSpot& spot) {
            return spot.live && spot.kind != ScreenSpot::Kind::Lever;
        });
        if (any || app().scenes().loadPending()) {
            noTapSince_.reset();
            return;
        }
        // The start is kept until something tappable appears: counting from 100 s, the fault comes
        // with the first check after 160 s.
        if (!noTapSince_) {
            noTapSince_ = elapsed();
        }
        if (elapsed() - *noTapSince_ > stuckAfter) {
            fault("nothing to tap for " + std::to_string(static_cast<int>(stuckAfter)) +
                  " s in scene " + app().scene().name() + " (the player is stuck)");
            stopped_ = true;
        }
    }

    // --- what the monkey does -------------------------------------------------------------

    void act() {
        if (app().heldByPlatform()) {
            // A full-screen ad covers the game; it closes by itself.
            lastAction_ = "waiting under an ad";
            return;
        }
        // Read once for the action, so all fingers it puts down aim at the same picture of the
        // screen.
        const std::vector<ScreenSpot> spots = host_.spots();
        watchTappable(spots);
        switch (pickAction()) {
            case Action::Tap:
                tapButton(spots);
                break;
            case Action::SlowTap:
                slowTap(spots);
                break;
            case Action::TwoFingers:
                twoFingers(spots);
                break;
            case Action::DoubleTap:
                doubleTap(spots);
                break;
            case Action::TapAnywhere:
                tapAt(spots, randomPoint({0.0f, 0.0f}, host_.screenSize()), "the screen");
                break;
            case Action::Back:
                backKey();
                break;
            case Action::Drive:
                drive(spots);
                break;
            case Action::Swipe:
                swipe();
                break;
            case Action::Wait:
                wait();
                break;
            case Action::Bot:
                letTheBotDrive();
                break;
            case Action::Network:
                toggleNetwork();
                break;
            case Action::AppClosed:
                // The phone closes the app wherever it is (the player swipes it away).
                ++counts_["app closed by the phone"];
                relaunch("the phone closed the app");
                // The session has been replaced, so the lift below, meant for the old screen, is
                // skipped.
                return;
            case Action::Ads:
                chooseAds();
                break;
        }
        // Taps were only collected so far; here they reach the game together.
        lift();
    }

    // On the menus and popups the hand mostly taps; while a level plays it mostly drives.
    Action pickAction() {
        // Both tables follow the order of Action and add up to 100, so the numbers read as
        // percentages. The sum is still computed below, so changing one weight needs no
        // rebalancing.
        static constexpr std::array<float, actionCount> onScreens = {
            40.0f, 4.0f, 3.0f, 3.0f, 7.0f, 6.0f, 18.0f, 3.0f, 6.0f, 5.0f, 2.0f, 0.5f, 2.5f};
        static constexpr std::array<float, actionCount> whilePlaying = {
            8.0f, 1.0f, 1.0f, 1.0f, 3.0f, 2.0f, 55.0f, 2.0f, 4.0f, 20.0f, 1.0f, 0.5f, 1.5f};
        // A level counts as being played only while its clock runs and no result is out; a pause
        // menu or result popup is treated like any other screen.
        const bool playing = gameControler::Instance() != nullptr &&
                             app().time().timeScale > 0.0f && levelResult(app()).empty();
        const std::array<float, actionCount>& weights = playing ? whilePlaying : onScreens;
        // Walks the weights until the roll falls inside one: on the menus a roll of 43 passes Tap
        // (43 - 40 = 3) and lands in SlowTap, as 3 is below 4.
        float roll = random_.range(0.0f, std::accumulate(weights.begin(), weights.end(), 0.0f));
        for (size_t index = 0; index < weights.size(); ++index) {
            if (roll < weights[index]) {
                return static_cast<Action>(index);
            }
            roll -= weights[index];
        }
        // Reached only if rounding leaves the roll just past the last weight.
        return Action::Wait;
    }

    // Inside braces x is drawn before y on every compiler, which keeps a seed repeatable.
    glm::vec2 randomPoint(const glm::vec2& min, const glm::vec2& max) {
        return {random_.range(min.x, max.x), random_.range(min.y, max.y)};
    }

    // Taps a random button (anywhere on the screen when none shows); gives where.
    glm::vec2 tapButton(const std::vector<ScreenSpot>& spots) {
        std::vector<const ScreenSpot*> buttons;
        for (const ScreenSpot& spot : spots) {
            // A button that takes no click is not aimed at here, though a tap aimed elsewhere may
            // still land on it.
            if (spot.kind == ScreenSpot::Kind::Button && spot.live) {
                buttons.push_back(&spot);
            }
        }
        if (buttons.empty()) {
            const glm::vec2 point = randomPoint({0.0f, 0.0f}, host_.screenSize());
            tapAt(spots, point, "the screen");
            return point;
        }
        const ScreenSpot& chosen = *buttons[pickCurious(buttons)];
        // Any point of the button's rectangle may be hit, and something in front can cover it
        // there, so tapAt works out what really gets the tap.
        const glm::vec2 point = randomPoint(chosen.min, chosen.max);
        tapAt(spots, point, chosen.object->path());
        return point;
    }

    // Two fingers at once: both taps land in one frame, on the screen as it stood before either.
    void twoFingers(const std::vector<ScreenSpot>& spots) {
        ++counts_["two-finger taps"];
        // Both calls see the same spots and only collect fingers; act lifts the two together. They
        // may pick the same button twice.
        tapButton(spots);
        tapButton(spots);
    }

    // A finger that rests a moment on a button before it lifts: the button hears the press now
    // and the release some frames later, whatever the screen did meanwhile.
    void slowTap(const std::vector<ScreenSpot>& spots) {
        ++counts_["slow taps"];
        tapButton(spots);
        // A tap on nothing is lifted with the others.
        if (fingers_.empty() || !fingers_.back().object) {
            return;
        }
        const Finger finger = fingers_.back();
        // The finger is taken off the list, or the lift at the end of act would click the same
        // button once more.
        fingers_.clear();
        host_.press(finger);
        // Rests for 2 to 29 frames, during which the scene may change or the button may go away.
        frames(random_.range(2, 30));
        host_.release(finger);
    }

    // The same place tapped in two frames running, as an impatient finger does.
    void doubleTap(const std::vector<ScreenSpot>& spots) {
        ++counts_["double taps"];
        const glm::vec2 point = tapButton(spots);
        // The first tap is delivered here and not left to act, because the second must come a
        // frame later.
        lift();
        frame();
        // After that frame the game may have quit or an ad may cover it. Otherwise the spots are
        // read anew, so the second tap hits whatever is now at the same point.
        if (!over() && !app().quitRequested() && !app().heldByPlatform()) {
            tapAt(host_.spots(), point, "the same place again");
        }
    }

    // A curious hand: a button pressed less often so far is likelier, so every screen's
    // buttons get their turn and the road goes on past the first screens.
    size_t pickCurious(const std::vector<const ScreenSpot*>& buttons) {
        // The weight is 1 / (1 + presses): a button never pressed weighs 1 and one pressed three
        // times 0.25, so the new one is taken four times out of five. The list must not be empty,
        // as the last line would then wrap below zero.
        std::vector<float> weights;
        float total = 0.0f;
        for (const ScreenSpot* button : buttons) {
            const auto pressed = buttons_.find(buttonKey(button->object->path()));
            const int count = pressed != buttons_.end() ? pressed->second : 0;
            weights.push_back(1.0f / static_cast<float>(1 + count));
            total += weights.back();
        }
        float roll = random_.range(0.0f, total);
        for (size_t index = 0; index < weights.size(); ++index) {
            if (roll < weights[index]) {
                return index;
            }
            roll -= weights[index];
        }
        return weights.size() - 1;
    }

    // The scene index is part of the key because two scenes may have buttons at the same path.
    std::string buttonKey(const std::string& path) const {
        return std::to_string(sceneIndex_) + " " + path;
    }

    // A finger down and up at `point`: the frontmost thing there takes it.
    void tapAt(const std::vector<ScreenSpot>& spots, const glm::vec2& point,
               const std::string& aimedAt) {
        // The target is looked up at the point itself, so the result can differ from what was
        // aimed at; aimedAt serves only the transcript.
        const ScreenSpot* spot = spotAt(spots, point);
        if (spot == nullptr) {
            ++counts_["taps on nothing"];
            doing("a tap on nothing (aimed at " + aimedAt + ")");
            // Still a tap on the screen: a window's own sheets (the leaderboard display) take it.
            fingers_.push_back({{}, point});
            return;
        }
        const std::string path = spot->object->path();
        if (spot->kind == ScreenSpot::Kind::Button && spot->live) {
            doing("a tap on " + path);
            // This count is what pickCurious weighs, so only taps that landed on a live button
            // make it less likely.
            ++buttons_[buttonKey(path)];
            // Notes a live button reached although a sheet it does not belong to lies there; this
            // goes into the report and is not a fault.
            if (const ScreenSpot* sheet = sheetBehind(spots, *spot, host_.screenSize())) {
                ++pastDialogs_[std::to_string(sceneIndex_) + " " + path + " over " +
                               sheet->object->path()];
            }
            lastTapInScene_ = path;
        } else if (spot->kind == ScreenSpot::Kind::Button) {
            ++counts_["taps on a button that takes no click"];
            doing("a tap on " + path + " (it takes no click)");
        } else {
            ++counts_["taps on something else (" + kindName(spot->kind) + ")"];
            doing("a tap on " + path + " (a " + kindName(spot->kind) + ", aimed at " + aimedAt +
                  ")");
        }
        // Something that takes no click still gets the finger, as the host decides what comes of
        // it.
        fingers_.push_back({spot->object, point});
    }

    // The fingers put down since the last lift come up: every tap of one frame lands on the
    // screen as it stood before any of them (what a tap asks for, a scene load say, follows the
    // frame's work).
    void lift() {
        if (fingers_.empty()) {
            return;
        }
        // The list is emptied before the host is called, so taps put down later start on a clean
        // one.
        const std::vector<Finger> fingers = std::move(fingers_);
        fingers_.clear();
        host_.click(fingers);
    }

    static std::string kindName(ScreenSpot::Kind kind) {
        switch (kind) {
            case ScreenSpot::Kind::Button:
                return "button";
            case ScreenSpot::Kind::Pedal:
                return "pedal";
            case ScreenSpot::Kind::Wheel:
                return "wheel";
            case ScreenSpot::Kind::Lever:
                return "lever";
            case ScreenSpot::Kind::Picture:
                return "picture";
        }
        // Satisfies the return type; each kind in the list has returned above.
        return "?";
    }

    void backKey() {
        ++counts_["back key"];
        doing("the back key");
        // The key stays down for one whole frame, so the game can see both the press and the
        // release.
        host_.backKey(true);
        frame();
        host_.backKey(false);
    }

    void drive(const std::vector<ScreenSpot>& spots) {
        std::vector<const ScreenSpot*> controls;
        for (const ScreenSpot& spot : spots) {
            if (spot.kind == ScreenSpot::Kind::Pedal || spot.kind == ScreenSpot::Kind::Wheel ||
                spot.kind == ScreenSpot::Kind::Lever) {
                controls.push_back(&spot);
            }
        }
        const bool inLevel = gameControler::Instance() != nullptr;
        // Tilting counts as one more control inside a level: with three controls there are four
        // choices, 0 to 2 for the controls and 3 for the tilt. Without a level or controls, the
        // turn goes to an ordinary tap.
        const int choices = static_cast<int>(controls.size()) + (inLevel ? 1 : 0);
        if (choices == 0) {
            tapButton(spots);
            return;
        }
        const int choice = random_.range(0, choices);
        if (choice == static_cast<int>(controls.size())) {
            tilt();
            return;
        }
        const ScreenSpot& control = *controls[static_cast<size_t>(choice)];
        switch (control.kind) {
            case ScreenSpot::Kind::Pedal:
                pedal(*control.object);
                break;
            case ScreenSpot::Kind::Wheel:
                wheel(*control.object);
                break;
            // Only the three kinds collected above get here, so this is the lever.
            default:
                lever(*control.object);
                break;
        }
    }

    // Switches the pedal over: a held one is let go and a free one is pressed. A pressed pedal
    // stays down through later actions, which is how the monkey accelerates and steers at once.
    // The caller passes only objects with a DriveButton.
    void pedal(engine::GameObject& object) {
        auto* button = object.getComponent<engine::DriveButton>();
        const bool letGo = button->held();
        ++counts_[letGo ? "pedals let go" : "pedals held"];
        doing((letGo ? "letting go of " : "holding ") + object.path());
        app().runAsFrameWork(
            [&] { letGo ? engine::pointer::release(object) : engine::pointer::press(object); });
    }

    void wheel(engine::GameObject& object) {
        auto* wheel = object.getComponent<engine::SteeringWheel>();
        // Lets go three times in ten; otherwise the wheel is turned to a random place between its
        // two ends.
        if (random_.value() < 0.3f) {
            ++counts_["wheel let go"];
            doing("letting go of the wheel");
            wheel->letGo();
        } else {
            ++counts_["wheel turns"];
            doing("turning the wheel");
            wheel->turnTo(random_.range(-1.0f, 1.0f));
        }
    }

    void lever(engine::GameObject& object) {
        ++counts_["lever drags"];
        doing("dragging the speed lever");
        const glm::vec2 from = randomPoint({0.0f, 0.0f}, host_.screenSize());
        // The drag is purely vertical, up to 200 units either way.
        const glm::vec2 to = from + glm::vec2(0.0f, random_.range(-200.0f, 200.0f));
        // The pointer moves before the event is sent, so code that asks Input for the position and
        // code that reads the event see the same place.
        input().movePointer(to);
        engine::PointerEvent event;
        event.position = to;
        event.delta = to - from;
        app().runAsFrameWork([&] { engine::pointer::drag(object, event); });
    }

    void tilt() {
        ++counts_["phone tilts"];
        doing("tilting the phone");
        // Mostly held like a steering wheel; now and then any way up at all.
        const glm::vec3 acceleration =
            random_.value() < 0.85f
                ? glm::vec3(random_.range(-0.4f, 0.4f), random_.range(-0.2f, 0.2f), -1.0f)
                : glm::vec3(random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f),
                            random_.range(-1.0f, 1.0f));
        input().setAcceleration(acceleration);
    }

    void swipe() {
        ++counts_["swipes"];
        doing("a swipe");
        glm::vec2 at = randomPoint({0.0f, 0.0f}, host_.screenSize());
        const glm::vec2 step = randomPoint({-60.0f, -60.0f}, {60.0f, 60.0f});
        // The touch goes through Input and not to an object, with the same finger number 0 from
        // beginning to end. A frame after each step lets the game see the movement.
        input().beginTouch(0, at);
        frame();
        // Two to eight steps of the same length and direction make a straight line, which may run
        // off the screen.
        const int moves = random_.range(2, 9);
        for (int index = 0; index < moves && !over(); ++index) {
            at += step;
            input().moveTouch(0, at);
            frame();
        }
        // Ended even if the loop stopped early, so no finger stays down on the screen.
        input().endTouch(0);
    }

    void wait() {
        ++counts_["waits"];
        doing("waiting");
        // Turns 1 to 15 seconds into frames: with a step of 0.02 s, 5 s become 250 frames.
        frames(static_cast<int>(random_.range(1.0f, 15.0f) / session_->frameStep()));
    }

    // A player who drives properly for a while: the bot, through the same on-screen controls.
    void letTheBotDrive() {
        gameControler* level = gameControler::Instance();
        // The bot has nothing to drive without a running level, so the turn becomes a plain wait.
        if (level == nullptr || app().time().timeScale == 0.0f || !levelResult(app()).empty()) {
            wait();
            return;
        }
        const float seconds = random_.range(5.0f, 30.0f);
        botSeconds_ += seconds;
        doing("the bot driving");
        session_->bot().enabled = true;
        frames(static_cast<int>(seconds / session_->frameStep()));
        // Switched off again so the monkey's own hands have the controls to themselves afterwards.
        session_->bot().enabled = false;
    }

    void toggleNetwork() {
        engine::net::Reachability& network = app().require<engine::sdk::Platform>().reachability();
        // The new state is the opposite of the current one, so the network stays down until this
        // action comes round again.
        const bool online = !network.isInternetReachable();
        network.setInternetReachable(online);
        ++counts_[online ? "network on" : "network off"];
        doing(online ? "the network coming back" : "the network dropping");
    }

    // How the ads behave from now on: they fill or not, show or fail, are watched to the reward
    // or closed early, and are now and then tapped.
    void chooseAds() {
        engine::sdk::AdUnitBehaviour ads;
        ads.loadDelay = random_.range(0.2f, 3.0f);
        // Each trait is drawn by itself, so combinations such as an ad that fills but fails to
        // show do occur.
        ads.fills = random_.value() < 0.8f;
        ads.showSucceeds = random_.value() < 0.9f;
        ads.onScreenSeconds = random_.range(1.0f, 8.0f);
        ads.watchedToReward = random_.value() < 0.7f;
        // Coins are owed only if the ad both shows and is watched to its end, about 63 in 100
        // settings (0.9 x 0.7). watchLog reads this when a video opens.
        adsPay_ = ads.showSucceeds && ads.watchedToReward;
        ads.tapped = random_.value() < 0.1f;
        app().require<engine::sdk::Platform>().simulatedAds().setDefaultBehaviour(ads);
        ++counts_["ad behaviour changes"];
        doing(std::string("the ads changing: ") + (ads.fills ? "they fill" : "no fill") + ", " +
              (ads.showSucceeds ? "they show" : "showing fails") + ", " +
              (ads.watchedToReward ? "watched to the reward" : "closed early") +
              (ads.tapped ? ", tapped" : ""));
    }

    // --- the account ------------------------------------------------------------------------

    void report() {
        // Has to run before the session is dropped, or the time printed here would miss the last
        // launch.
        out_ << "monkey: seed " << options_.seed << ", " << static_cast<int>(elapsed())
             << " s of device time, " << launches_ << (launches_ == 1 ? " launch" : " launches")
             << '\n';
        out_ << "scenes:\n";
        // The tallies sit in ordered maps, so two runs can be compared line by line.
        for (const auto& [index, tally] : scenes_) {
            out_ << "  " << index << " " << tally.name << ": " << tally.visits << " visits, "
                 << static_cast<int>(tally.seconds) << " s (clock still "
                 << static_cast<int>(tally.frozen) << " s, at most "
                 << static_cast<int>(tally.longestFrozen) << " s on end)\n";
        }
        out_ << "buttons pressed (scene, path):\n";
        for (const auto& [button, count] : buttons_) {
            out_ << "  " << button << " x" << count << '\n';
        }
        out_ << "other actions:\n";
        for (const auto& [action, count] : counts_) {
            out_ << "  " << action << " x" << count << '\n';
        }
        out_ << "  the bot drove " << static_cast<int>(botSeconds_) << " s\n";
        out_ << "  full-screen ads " << fullScreenAds_ << '\n';
        out_ << "levels:\n";
        for (const auto& [name, tally] : levels_) {
            out_ << "  " << name << ": started " << tally.started << ", won " << tally.won
                 << ", lost " << tally.lost << '\n';
        }
        out_ << "coins: " << coinsAtStart_ << " -> " << coins_ << '\n';
        for (const auto& [cause, change] : coinChanges_) {
            // Only the plus needs adding, as a negative change prints its own sign.
            out_ << "  " << (change > 0 ? "+" : "") << change << " in " << cause << '\n';
        }
        printLines("buttons tapped over a dialog they are not part of", pastDialogs_);
        printLines("warnings", warnings_);
        printLines("errors", errors_);
        // The closing line tells the verdict in either case; the fault list and the transcript
        // appear only when there is something to explain.
        if (faults_.empty()) {
            out_ << "monkey: no faults\n";
            return;
        }
        out_ << "faults:\n";
        for (const std::string& text : faults_) {
            out_ << "  " << text << '\n';
        }
        out_ << "the game's transcript before the first fault:\n";
        for (const std::string& line : firstTail_) {
            out_ << "  " << line << '\n';
        }
        out_ << "monkey: " << faults_.size() << (faults_.size() == 1 ? " fault" : " faults")
             << '\n';
    }

    void printLines(const char* title, const std::map<std::string, int>& lines) {
        out_ << title << ": " << (lines.empty() ? "none" : "") << '\n';
        for (const auto& [text, count] : lines) {
            out_ << "  " << text << " x" << count << '\n';
        }
    }

    MonkeyHost& host_;
    // A copy, unlike the run options beside it, and left unchanged because each launch derives its
    // seed from the original one.
    const SessionOptions sessionOptions_;
    const RunOptions& options_;
    std::ostream& out_;
    // Must be declared before transcriptOut_, which is built on its address and writes into it.
    LineTail tail_;
    std::ofstream transcriptFile_;
    std::ostream transcriptOut_;
    engine::Random random_;
    Watchdog watchdog_;
    // Not owned: it points to the host's session and is null between a stop and the next start.
    Session* session_ = nullptr;
    int launches_ = 0;
    double earlierLaunches_ = 0.0;
    double lastTime_ = 0.0;
    bool stopped_ = false;
    std::string lastAction_ = "the start";

    int sceneIndex_ = -1;
    int64_t sceneLoad_ = -1;
    std::string lastTapInScene_ = "no tap";
    // Compared by identity with the current controller to tell one level from the next.
    engine::Ref<gameControler> level_;
    std::string levelName_;
    bool resultSeen_ = false;
    int coins_ = 0;
    int coinsAtStart_ = 0;
    size_t logSeen_ = 0;
    double heldFor_ = 0.0;
    double frozenFor_ = 0.0;
    std::optional<double> noTapSince_;
    std::vector<Finger> fingers_;
    // Whether a rewarded video shown now is watched to its reward, and when its coins are due.
    bool adsPay_ = true;
    int longestGap_ = mostFrames;
    std::optional<double> rewardDue_;

    std::map<int, SceneTally> scenes_;
    std::map<std::string, int> buttons_;
    std::map<std::string, int> counts_;
    std::map<std::string, LevelTally> levels_;
    std::map<std::string, std::int64_t> coinChanges_;
    std::map<std::string, int> warnings_;
    std::map<std::string, int> pastDialogs_;
    std::map<std::string, int> errors_;
    double botSeconds_ = 0.0;
    int fullScreenAds_ = 0;
    // The list keeps the order in which faults appeared, and the set below it holds their bare
    // texts to spot repeats.
    std::vector<std::string> faults_;
    std::set<std::string> faultTexts_;
    std::vector<std::string> firstTail_;
};

// The runner's screen: the game's own layout on a phone-sized screen, taps straight to what the
// finger lands on.
class RunnerHost : public MonkeyHost {
public:
    Session& start(const SessionOptions& options, std::ostream& transcript) override {
        // The new session is built before the assignment drops an old one, so a caller must stop
        // first, as relaunch does, to keep two sessions from living at once.
        session_ = std::make_unique<Session>(options, transcript);
        return *session_;
    }
    void stop() override { session_.reset(); }
    void frame() override { session_->frame(); }
    glm::vec2 screenSize() const override { return play::screenSize; }
    std::vector<ScreenSpot> spots() override { return screenSpots(session_->app().scene()); }

    void click(const std::vector<Finger>& fingers) override {
        // Click, press and release differ only in the function passed on; finding the object and
        // filling in the event are shared in deliver.
        deliver(fingers, engine::pointer::click);
    }
    void press(const Finger& finger) override { deliver({finger}, engine::pointer::press); }
    void release(const Finger& finger) override { deliver({finger}, engine::pointer::release); }
    void backKey(bool down) override {
        auto& input = session_->app().require<engine::Input>();
        down ? input.pressKey(engine::KeyCode::Escape) : input.releaseKey(engine::KeyCode::Escape);
    }

private:
    using Delivery = int (*)(engine::GameObject&, const engine::PointerEvent&);

    // Each finger's pointer event to the object it landed on, with the coming frame's work.
    void deliver(const std::vector<Finger>& fingers, Delivery delivery) {
        session_->app().runAsFrameWork([&] {
            for (const Finger& finger : fingers) {
                // A finger that touched nothing carries no object and is passed over, as this
                // screen has no sheets of its own to take it.
                if (engine::GameObject* object = finger.object.get()) {
                    engine::PointerEvent event;
                    event.position = finger.point;
                    delivery(*object, event);
                }
            }
        });
    }

    std::unique_ptr<Session> session_;
};

}  // namespace

// The host lives in this function, so it outlasts the monkey that refers to it.
RunOutcome playMonkey(const SessionOptions& session, const RunOptions& options, std::ostream& out) {
    RunnerHost host;
    return playMonkey(host, session, options, out);
}

RunOutcome playMonkey(MonkeyHost& host, const SessionOptions& session, const RunOptions& options,
                      std::ostream& out) {
    // The monkey is a temporary, so its watchdog thread has been stopped and joined by the time
    // the outcome reaches the caller.
    return Monkey(host, session, options, out).run();
}

}  // namespace play
