#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>

#include <SDL.h>

#include "apps/desktop/box_renderer.h"
#include "apps/desktop/chase_camera.h"
#include "apps/desktop/desktop_options.h"
#include "apps/desktop/inspector.h"
#include "apps/desktop/log_panel.h"
#include "apps/desktop/spawn_link_opener.h"
#include "apps/desktop/window.h"
#include "apps/play/menu_choices.h"
#include "apps/play/session.h"

namespace desktop {

// The game in a window: the runner's session (content, types, store, transcript) driven by the
// wall clock, the scene drawn as boxes from a chase camera behind the player's car, and the
// game's UI, the scene hierarchy, the inspector and the log as ImGui panels. The keyboard
// drives the car (or the bot does), Escape is the back key, links open with xdg-open.
class DesktopApp {
public:
    // Loads the content and opens the chosen level (or --scene). Errors name what failed.
    DesktopApp(const DesktopOptions& options, std::ostream& transcript);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs frames until the window closes or --frames is reached, then writes the screenshot.
    void run();

private:
    static std::unique_ptr<play::Session> openSession(
        const DesktopOptions& options, std::ostream& transcript,
        std::optional<play::TemporaryFolder>& temporary);
    // False once the window is closed.
    bool pollEvents();
    void inputEvent(const SDL_Event& event);
    float frameDelta();
    void step(float deltaTime);
    void drive(float deltaTime);
    void draw(float deltaTime);
    View currentView(float deltaTime);
    void drawPanels();
    void drawStatus();
    void saveScreenshot();

    DesktopOptions options_;
    std::optional<play::TemporaryFolder> temporary_;
    std::unique_ptr<play::Session> session_;
    SpawnLinkOpener* links_ = nullptr;  // owned by the App's platform service
    Window window_;
    BoxRenderer boxes_;
    ChaseCamera chase_;
    Inspector inspector_;
    LogPanel log_;
    bool sceneCamera_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    int64_t framesRun_ = 0;
};

}  // namespace desktop
