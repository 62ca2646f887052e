/*
 * Drives one run of the game by fixed steps, with everything that advances it going through
 * `frame()`. Each frame sets the car's inputs from the bot or a playback, lays the held inputs
 * over them, ticks the app, then writes, samples and checks what came of it before it waits for
 * the clock. The frame count ties these together: it numbers recorded inputs, marks samples and
 * sets the deadlines of a realtime run. A recorder or playback has to be attached before the first
 * frame if it is to cover the whole run.
 */
#include "apps/play/session.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "apps/play/content_build.h"
#include "apps/play/data_folder.h"
#include "apps/play/game_types.h"
#include "apps/play/replay.h"
#include "apps/play/run_stats.h"
#include "engine/device/device_services.h"
#include "engine/input/Input.h"
#include "engine/io/values.h"
#include "engine/sdk/platform.h"
#include "engine/store/settings_store.h"
#include "engine/vehicle/VehicleController.h"
#include "game/play/gameControler.h"
#include "game/services/ServerIconAD.h"
#include "game/state/GameManager.h"

using namespace game;

namespace play {
namespace {

// Integers and floats stay distinct JSON numbers. Without a settings store the result is an empty
// object, not null.
nlohmann::json storeDump(engine::App& app) {
    nlohmann::json store = nlohmann::json::object();
    if (auto* settings = app.findService<engine::SettingsStore>()) {
        for (const auto& [key, value] : settings->entries()) {
            if (const int* integer = std::get_if<int>(&value)) {
                store[key] = *integer;
            } else {
                store[key] = std::get<float>(value);
            }
        }
    }
    return store;
}

// `owner` must point to an object of the type that `type` describes, as the field addresses are
// worked out from it. Fields of other than plain kinds are left out without a word. The cast is
// there because `address` takes a non-const pointer.
nlohmann::json plainFields(const engine::TypeInfo& type, const void* owner) {
    nlohmann::json fields = nlohmann::json::object();
    for (const engine::FieldInfo& field : type.fields) {
        if (engine::io::isPlainKind(field.type->kind)) {
            fields[field.name] =
                engine::io::valueToJson(*field.type, field.address(const_cast<void*>(owner)));
        }
    }
    return fields;
}

}  // namespace

// The order matters. The data folder has to exist before the stores open files in it, and the
// settings must be installed before the transcript, which reads the starting coin balance as it is
// made. Warnings from the stores are held back until the transcript has set itself as the log's
// sink, or they would miss it.
Session::Session(const SessionOptions& options, std::ostream& out) : options_(options) {
    engine::AppOptions appOptions;
    appOptions.seed = options.seed;
    app_ = std::make_unique<engine::App>(appOptions);
    std::filesystem::create_directories(options.dataDir);
    std::vector<std::string> dataWarnings;
    installSettings(*app_, options.dataDir, dataWarnings);
    engine::installDeviceServices(*app_);
    // The leaderboard is kept beside the settings (a file of its own: the store locks its file).
    installLeaderboard(*app_, options.dataDir, dataWarnings);
    registerAllTypes(app_->types());
    registerAllStateHooks(*app_);
    registerBuild(*app_, options.contentDir);
    if (!options.promoUrl.empty()) {
        app_->installService(
            std::make_unique<game::PromotionOverride>(game::PromotionOverride{options.promoUrl}));
    }
    transcript_ = std::make_unique<Transcript>(*app_, out);
    for (const std::string& warning : dataWarnings) {
        app_->log().warning(warning);
    }
    bot_.configure({options.botSkill, options.seed});
    started_ = std::chrono::steady_clock::now();
}

// The closing stats need both the transcript and the app. The transcript then goes first, because
// its destructor still reaches into the app's log to clear the sink.
Session::~Session() {
    if (options_.stats) {
        transcript_->line("stats: end: " + formatStats(collectStats(*app_)));
    }
    transcript_.reset();
    app_.reset();
}

void Session::loadScene(int buildIndex) {
    app_->scenes().load(buildIndex);
    frame();
}

void Session::frame() {
    driveCar();
    applyHeldInputs();
    // Read before the tick, so a load that finishes inside this tick is first seen by the next
    // frame, the first to run wholly in the new scene.
    const int64_t loadsBefore = app_->scenes().loadsDone();
    try {
        app_->tick(options_.frameStep);
    } catch (const std::exception& error) {
        // Whatever a frame still throws ends the run with where and when it happened; the store
        // keeps every write made before it (the session closes it on the way out).
        const std::string where = "error during play at " + std::to_string(deviceTime()) +
                                  " s in scene " + std::to_string(app_->scene().buildIndex()) +
                                  ": " + error.what();
        transcript_->summary(where);
        throw engine::Error(where);
    }
    ++framesRun_;
    statsAfterLoad(loadsBefore);
    transcript_->watch();
    sampleSecond();
    pace();
}

// Counted after a whole frame of the new scene, so every load is measured at the same point.
void Session::statsAfterLoad(int64_t loadsBefore) {
    if (!options_.stats || loadsBefore == statsLoads_) {
        return;
    }
    statsLoads_ = loadsBefore;
    transcript_->line("stats: " + formatStats(collectStats(*app_)));
}

// Inputs are numbered by the frames finished so far, so the first frame's are number 0 in
// recording and playback alike. With a playback set the bot makes no choices of its own, and a
// frame the playback has no inputs for leaves the pedals untouched.
void Session::driveCar() {
    if (playback_ != nullptr) {
        if (const std::optional<Pedals> pedals = playback_->inputsFor(framesRun_)) {
            bot_.replay(*app_, *pedals);
        }
        return;
    }
    const std::optional<Pedals> applied = bot_.drive(*app_, options_.frameStep);
    if (recorder_ != nullptr) {
        recorder_->input(framesRun_, applied);
    }
}

void Session::sampleSecond() {
    if (recorder_ == nullptr && playback_ == nullptr) {
        return;
    }
    // Scaled game time, so a paused game gives no new samples. Starting from -1, second 0 is
    // sampled too; after that the first frame to reach a new whole second takes the sample, as
    // when 0.99 goes to 1.01. A frame that crosses several seconds gives one sample, for the last
    // of them.
    const auto second = static_cast<int64_t>(std::floor(app_->time().time));
    if (second <= lastSampled_) {
        return;
    }
    lastSampled_ = second;
    const StateSample sample = sampleState(*this, second, framesRun_);
    if (recorder_ != nullptr) {
        recorder_->sample(sample);
    }
    if (playback_ != nullptr) {
        playback_->check(sample);
    }
}

void Session::frames(int64_t count) {
    for (int64_t index = 0; index < count; ++index) {
        frame();
    }
}

void Session::seconds(double seconds) {
    // A wait shorter than a frame still runs one: a step that runs nothing would pass unseen.
    frames(std::max<int64_t>(1, std::llround(seconds / options_.frameStep)));
}

// `done` is tested before the deadline, so a condition met by the very last frame still counts.
// With a timeout of 0 no frame runs: the answer is whether `done` holds already.
bool Session::runUntil(const std::function<bool()>& done, double timeout) {
    const double end = deviceTime() + timeout;
    while (!done()) {
        if (deviceTime() >= end || app_->quitRequested()) {
            return false;
        }
        frame();
    }
    return true;
}

void Session::holdInput(const std::string& name, float value) {
    held_[name] = value;
}

// Called after `driveCar()` and before the tick, so a held pedal overrides the bot's or playback's
// value in every frame. The car is looked up afresh each time, since a scene load can replace it;
// while there is none, held pedals wait and the other axes still apply.
void Session::applyHeldInputs() {
    if (held_.empty()) {
        return;
    }
    gameControler* level = gameControler::Instance();
    engine::GameObject* car = level != nullptr ? level->playerCar() : nullptr;
    auto* controller = car != nullptr ? car->getComponent<engine::VehicleController>() : nullptr;
    for (const auto& [name, value] : held_) {
        if (name == "throttle" || name == "steer" || name == "brake" || name == "reverse") {
            if (controller != nullptr) {
                float& input = name == "throttle" ? controller->throttleInput
                               : name == "steer"  ? controller->steerInput
                               : name == "brake"  ? controller->brakeInput
                                                  : controller->reverseInput;
                input = value;
            }
        } else {
            app_->require<engine::Input>().setAxis(name, value);
        }
    }
}

void Session::pace() {
    const auto frameTime = [this](double frames) {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(frames * options_.frameStep));
    };
    if (options_.realtime) {
        // The deadline counts from the start of the run, not from the last frame, so oversleeping
        // does not add up: at 1/60 s, frame 60 is due 1 s after the start. A run that has fallen
        // behind does not sleep until it has caught up.
        std::this_thread::sleep_until(started_ + frameTime(static_cast<double>(framesRun_)));
        return;
    }
    // An answer from the network comes in wall time. While a request is out, frames keep to the
    // clock as on a device; run faster, a wait of many device seconds could end before a busy
    // server answered at all.
    auto* platform = app_->findService<engine::sdk::Platform>();
    if (platform != nullptr && platform->webBusy()) {
        std::this_thread::sleep_for(frameTime(1.0));
    }
}

nlohmann::json Session::stateDump() {
    nlohmann::json dump;
    dump["store"] = storeDump(*app_);
    dump["gameState"] =
        engine::io::fieldsToJson(engine::typeOf<GameManager>(), &GameManager::Instance());
    gameControler* level = gameControler::Instance();
    // Null when no level controller exists, which tells that apart from a controller without plain
    // fields, an empty object.
    dump["controller"] = level != nullptr ? plainFields(engine::typeOf<gameControler>(), level)
                                          : nlohmann::json(nullptr);
    return dump;
}

}  // namespace play
