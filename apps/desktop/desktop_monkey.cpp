#include "apps/desktop/desktop_monkey.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <GL/glcorearb.h>
#include <SDL.h>

#include "apps/desktop/desktop_app.h"
#include "apps/play/monkey.h"
#include "engine/core/check.h"
#include "engine/core/random.h"
#include "engine/core/temporary_folder.h"
#include "engine/vehicle/DriveButton.h"
#include "engine/vehicle/SteeringWheel.h"
#include "game/presentation/rotateHandle.h"

namespace desktop {
namespace {

// Device seconds a run without --frames plays, as the runner's monkey does by default.
constexpr double defaultSeconds = 900.0;

play::ScreenSpot::Kind spotKind(const ScreenItem& item) {
    using Kind = play::ScreenSpot::Kind;
    const engine::GameObject& object = *item.object;
    if (item.kind == ScreenItem::Kind::Lever) {
        return Kind::Lever;
    }
    if (item.kind == ScreenItem::Kind::Button) {
        const auto* pedal = object.getComponent<engine::DriveButton>();
        return pedal != nullptr && pedal->isActiveAndEnabled() ? Kind::Pedal : Kind::Button;
    }
    const auto* wheel = object.getComponent<engine::SteeringWheel>();
    return wheel != nullptr && wheel->isActiveAndEnabled() ? Kind::Wheel : Kind::Picture;
}

class DesktopHost : public play::MonkeyHost {
public:
    explicit DesktopHost(const DesktopOptions& options)
        : options_(options), shots_(options.seed ^ 0x73686F7473ull) {
        options_.frames = 0;
        options_.screenshot.reset();
        planShot();
    }

    play::Session& start(const play::SessionOptions& options, std::ostream& transcript) override {
        window_.reset();
        window_ = std::make_unique<DesktopApp>(
            options_, std::make_unique<play::Session>(options, transcript));
        pending_.clear();
        return window_->session();
    }
    void stop() override { window_.reset(); }

    void frame() override {
        const bool shot = options_.screenshotDir && frames_ == nextShot_;
        window_->keepPictures(shot);
        window_->frame();
        ++frames_;
        checkLandings();
        checkGl();
        if (shot) {
            writeShot();
        }
    }

    bool closed() const override { return window_ != nullptr && window_->closed(); }
    glm::vec2 screenSize() const override { return window_->windowSize(); }

    // The window's layout of the last frame, turned to screen pixels from the bottom left.
    std::vector<play::ScreenSpot> spots() override {
        const float height = window_->windowSize().y;
        std::vector<play::ScreenSpot> spots;
        // The leaderboard display covers the game: a tap anywhere closes it.
        if (window_->platformSheets().leaderboardOpen()) {
            return spots;
        }
        for (const ScreenItem& item : window_->screen()) {
            if (item.kind == ScreenItem::Kind::Text || item.kind == ScreenItem::Kind::Slider) {
                continue;
            }
            play::ScreenSpot spot;
            spot.kind = spotKind(item);
            spot.object = const_cast<engine::GameObject*>(item.object);
            spot.min = {item.min.x, height - item.max.y};
            spot.max = {item.max.x, height - item.min.y};
            spot.live = spot.kind != play::ScreenSpot::Kind::Button || item.interactable;
            spots.push_back(spot);
        }
        return spots;
    }

    void click(const std::vector<play::Finger>& fingers) override {
        for (const play::Finger& finger : fingers) {
            mouse(finger, true);
            mouse(finger, false);
        }
    }
    void press(const play::Finger& finger) override { mouse(finger, true); }
    void release(const play::Finger& finger) override { mouse(finger, false); }

    void backKey(bool down) override {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        push(event);
    }

    std::vector<std::string> takeFaults() override { return std::exchange(faults_, {}); }

private:
    // What a press was aimed at: the button the monkey saw under the finger.
    struct Aim {
        glm::ivec2 at{0};
        engine::Ref<engine::GameObject> object;
        // The button is drawn frontmost there, taking clicks, in the layout the press meets.
        bool live = false;
    };

    // The window's mouse at the finger, pressed or let go; seen at the next frame's events.
    void mouse(const play::Finger& finger, bool down) {
        const glm::ivec2 at = windowPixel(finger.point);
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
        push(event);
        if (down) {
            pending_.push_back({at, finger.object, liveButtonAt(at, finger.object.get())});
        }
    }

    glm::ivec2 windowPixel(const glm::vec2& point) const {
        const glm::vec2 size = window_->windowSize();
        const glm::vec2 clamped = glm::clamp(point, glm::vec2(0.0f), size - 1.0f);
        return {static_cast<int>(std::floor(clamped.x)),
                static_cast<int>(std::floor(size.y - clamped.y))};
    }

    void push(SDL_Event& event) {
        if (SDL_PushEvent(&event) < 0) {
            throw engine::Error(std::string("cannot queue an input event: ") + SDL_GetError());
        }
    }

    // A press aimed at a live button that the window gave to something else: a button drawn
    // where its tap does not land.
    void checkLandings() {
        for (const DesktopApp::Landing& landing : window_->takeLandings()) {
            if (pending_.empty()) {
                break;
            }
            const Aim aim = pending_.front();
            pending_.pop_front();
            const engine::GameObject* aimed = aim.object.get();
            if (aimed == nullptr || !aim.live) {
                continue;
            }
            if (landing.takenBy.empty() && landing.object.get() == aimed) {
                continue;
            }
            const std::string where = landing.takenBy.empty()
                                          ? (landing.object ? landing.object->path() : "nothing")
                                          : landing.takenBy;
            faults_.push_back("a tap on the button " + aimed->path() + " at (" +
                              std::to_string(aim.at.x) + ", " + std::to_string(aim.at.y) +
                              ") of the window landed on " + where);
        }
    }

    // The window's drawing is the window's own code: an OpenGL call it got wrong is a fault.
    void checkGl() {
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04X", error);
            faults_.push_back(std::string("the window's drawing met OpenGL error ") + code +
                              " in scene " + window_->app().scene().name());
        }
    }

    // Whether the button `aimed` is what the window shows frontmost at the whole pixel `at` (the
    // finger's point rounded to the pixel a mouse can click) and takes clicks. Sliders are left
    // out as the monkey's view of the screen leaves them out.
    bool liveButtonAt(const glm::ivec2& at, const engine::GameObject* aimed) const {
        const std::vector<ScreenItem>& items = window_->screen();
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            if (item->kind == ScreenItem::Kind::Text || item->kind == ScreenItem::Kind::Slider ||
                !item->contains(glm::vec2(at))) {
                continue;
            }
            return item->object == aimed && item->kind == ScreenItem::Kind::Button &&
                   item->interactable;
        }
        return false;
    }

    void planShot() {
        if (options_.screenshotEvery <= 0) {
            nextShot_ = -1;
            return;
        }
        const int64_t every = options_.screenshotEvery;
        const int64_t from = frames_ + (every + 1) / 2;
        nextShot_ = from + shots_.range(0, static_cast<int>(std::min<int64_t>(every, 1 << 30)));
    }

    void writeShot() {
        char name[96];
        std::snprintf(name, sizeof name, "seed%llu_frame%07lld_scene%d.png",
                      static_cast<unsigned long long>(options_.seed),
                      static_cast<long long>(frames_), window_->app().scene().buildIndex());
        writePng(*options_.screenshotDir / name, window_->lastPicture());
        planShot();
    }

    DesktopOptions options_;
    std::unique_ptr<DesktopApp> window_;
    std::deque<Aim> pending_;
    std::vector<std::string> faults_;
    engine::Random shots_;
    int64_t frames_ = 0;
    int64_t nextShot_ = -1;
};

}  // namespace

int runDesktopMonkey(const DesktopOptions& given, std::ostream& out) {
    DesktopOptions options = given;
    checkOptions(options);
    if (!options.frameStep) {
        // Fixed frames: the same seed plays the same game, however fast the machine draws.
        options.frameStep = 1.0f / 60.0f;
    }
    if (options.screenshotDir) {
        std::filesystem::create_directories(*options.screenshotDir);
    }
    std::optional<engine::TemporaryFolder> temporary;
    play::SessionOptions session;
    session.seed = options.seed;
    session.contentDir = options.contentDir;
    session.promoUrl = options.promoUrl;
    session.frameStep = *options.frameStep;
    if (options.dataDir) {
        session.dataDir = *options.dataDir;
    } else {
        temporary.emplace();
        session.dataDir = temporary->path();
    }
    play::RunOptions run;
    static_cast<play::CommonOptions&>(run) = options;
    run.monkey = true;
    run.frameStep = *options.frameStep;
    run.monkeyTranscript = options.monkeyTranscript;
    run.mission = options.mission;
    run.timeout = options.frames > 0
                      ? static_cast<double>(options.frames) * static_cast<double>(run.frameStep)
                      : defaultSeconds;
    DesktopHost host(options);
    return play::playMonkey(host, session, run, out).exitCode;
}

}  // namespace desktop
