#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "apps/desktop/chase_camera.h"
#include "apps/desktop/desktop_options.h"
#include "apps/desktop/inspector.h"
#include "apps/desktop/keyboard_drive.h"
#include "apps/desktop/log_panel.h"
#include "apps/desktop/platform_sheets.h"
#include "apps/desktop/scene_renderer.h"
#include "apps/desktop/screenshot.h"
#include "apps/desktop/sound.h"
#include "apps/desktop/spawn_link_opener.h"
#include "apps/desktop/ui_screen.h"
#include "apps/desktop/window.h"
#include "apps/play/menu_choices.h"
#include "apps/play/session.h"
#include "engine/core/temporary_folder.h"
#include "engine/input/pointer.h"

namespace desktop {

// The game in a window, as a phone shows it: the runner's session (content, types, store,
// transcript) driven by the wall clock; the scene drawn from its cameras in depth order (the
// chase camera in play, the minimap over it) with fog, sun, material colours and glow; the
// game's canvases laid out at the window's size. The mouse is the primary pointer (it presses
// buttons, drags the speed lever, the steering wheel and spin objects), touches are touches,
// the keyboard and a game controller drive, Escape is the back key; every audio source is
// heard. The games-services client's leaderboard display and sign-in notices show over the game.
// The tool panels (hierarchy, inspector, log, status) toggle with F1.
class DesktopApp {
public:
    // Loads the content and opens the chosen level (or --scene). Errors name what failed.
    DesktopApp(const DesktopOptions& options, std::ostream& transcript);
    // Shows `session` as it stands, with no scene opened: its player (the monkey) opens one.
    DesktopApp(const DesktopOptions& options, std::unique_ptr<play::Session> session);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs frames until the window closes or --frames is reached, then writes the screenshot.
    void run();
    // One frame: events, game step, drawing, swap. False once the window is closed.
    bool frame();
    void pressDue();

    engine::App& app() { return session_->app(); }
    play::Session& session() { return *session_; }
    // The window was closed (its close button, the window manager).
    bool closed() const { return closed_; }
    // The window's size in window pixels.
    glm::vec2 windowSize() const;

    // Where a primary-button press went: the object it reached, or the platform sheet that took
    // it ("the ad", "the banner", "the leaderboard display"). Window pixels from the top left.
    struct Landing {
        glm::vec2 point{0.0f};
        engine::Ref<engine::GameObject> object;
        std::string takenBy;
    };
    // The presses since the last call, in order.
    std::vector<Landing> takeLandings() { return std::exchange(landings_, {}); }
    // The last frame drawn, read back before its swap.
    const Picture& lastPicture() const { return picture_; }
    // The game's screen as last laid out (window pixels from the top left).
    const std::vector<ScreenItem>& screen() const { return screen_; }
    bool panelsShown() const { return panels_; }
    const PlatformSheets& platformSheets() const { return sheets_; }
    // Keeps the drawn frame for lastPicture() (costs a read-back per frame).
    void keepPictures(bool keep) { keepPictures_ = keep; }

private:
    static std::unique_ptr<play::Session> openSession(
        const DesktopOptions& options, std::ostream& transcript,
        std::optional<engine::TemporaryFolder>& temporary);
    bool pollEvents();
    void inputEvent(const SDL_Event& event);
    void pointerButtonEvent(const SDL_MouseButtonEvent& event, bool down);
    void touchEvent(const SDL_TouchFingerEvent& event);
    void controllerAdded(int index);
    void setUp();
    // Window pixels from the top left to the game's screen coordinates (from the bottom left).
    glm::vec2 screenPoint(const glm::vec2& windowPoint) const;
    engine::GameObject* pick3d(const glm::vec2& windowPoint);
    float frameDelta();
    void step(float deltaTime);
    void drive(float deltaTime);
    void draw(float deltaTime);
    void drawCameras(int width, int height, float deltaTime);
    void drawFullScreenAd(ImFont* screenFont);
    void drawPlatformSheets(ImFont* screenFont);
    void drawBanner(ImFont* screenFont);
    void drawPanels();
    void drawStatus();
    void saveScreenshot();

    DesktopOptions options_;
    std::optional<engine::TemporaryFolder> temporary_;
    std::unique_ptr<play::Session> session_;
    SpawnLinkOpener* links_ = nullptr;  // owned by the App's platform service
    Window window_;
    SceneRenderer renderer_;
    WheelSpin spin_;
    ChaseCamera chase_;
    Inspector inspector_;
    LogPanel log_;
    std::unique_ptr<Sound> sound_;
    engine::pointer::Capture capture_;
    PlatformSheets sheets_;
    // Touches that began on a full-screen ad or the leaderboard display, by finger.
    std::set<int> swallowedTouches_;
    std::vector<ScreenItem> screen_;
    TextureCache textures_;
    SDL_GameController* controller_ = nullptr;
    bool panels_ = false;
    bool keepPictures_ = false;
    Picture picture_;
    // The view of the full-screen camera last drawn, for pointer picks in the scene.
    std::optional<View> mainView_;
    glm::vec2 lastPointer_{0.0f};
    DriveAxes lastDrive_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    int64_t framesRun_ = 0;
    bool closed_ = false;
    std::vector<Landing> landings_;
};

}  // namespace desktop
