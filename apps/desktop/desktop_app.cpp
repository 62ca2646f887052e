#include "apps/desktop/desktop_app.h"

#include <algorithm>

#include <GL/glcorearb.h>
#include <imgui.h>

#include "apps/desktop/keyboard_drive.h"
#include "apps/desktop/scene_boxes.h"
#include "apps/desktop/screenshot.h"
#include "apps/desktop/ui_overlay.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/sdk/platform.h"
#include "engine/vehicle/VehicleController.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

using namespace game;

namespace desktop {
namespace {

constexpr int gameplayScene = 6;
constexpr float firstFrame = 1.0f / 60.0f;
// A longer stall (a dragged window, a debugger) must not make the game jump.
constexpr float longestFrame = 0.1f;
constexpr glm::vec3 skyColor{0.56f, 0.71f, 0.88f};

std::optional<int> pointerButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}

// The mode and level the game state says are being played.
std::string modeText() {
    const GameManager& state = GameManager::Instance();
    const engine::SettingsStore& store = gameConstants::store();
    if (state.carrierMode) {
        return "campaign level " + std::to_string(store.getInt(gameConstants::currentLevel));
    }
    if (state.rocketLeagueMode) {
        return "football difficulty " +
               std::to_string(store.getInt(gameConstants::rocketModeCurrentLevel));
    }
    return state.freeMode ? "free mode" : "";
}

}  // namespace

std::unique_ptr<play::Session> DesktopApp::openSession(
    const DesktopOptions& options, std::ostream& transcript,
    std::optional<play::TemporaryFolder>& temporary) {
    checkOptions(options);
    play::SessionOptions session;
    session.seed = options.seed;
    session.contentDir = options.contentDir;
    if (options.dataDir) {
        session.dataDir = *options.dataDir;
    } else {
        temporary.emplace();
        session.dataDir = temporary->path();
    }
    return std::make_unique<play::Session>(session, transcript);
}

DesktopApp::DesktopApp(const DesktopOptions& options, std::ostream& transcript)
    : options_(options),
      session_(openSession(options, transcript, temporary_)),
      window_("Car Combat", options.width, options.height) {
    engine::App& app = session_->app();
    auto opener = std::make_unique<SpawnLinkOpener>();
    links_ = opener.get();
    app.require<engine::sdk::Platform>().useLinkOpener(std::move(opener));
    play::chooseLikeTheMenus(options);
    app.scenes().load(options.scene.value_or(gameplayScene));
    session_->bot().enabled = options.bot;
    if (options.select) {
        engine::GameObject* selected = app.scene().findIncludingInactive(*options.select);
        if (selected == nullptr) {
            throw engine::Error("--select: no object " + *options.select + " in the scene");
        }
        inspector_.select(selected);
    }
}

DesktopApp::~DesktopApp() = default;

void DesktopApp::run() {
    while (pollEvents() && !session_->app().quitRequested()) {
        const float deltaTime = frameDelta();
        step(deltaTime);
        draw(deltaTime);
        ++framesRun_;
        const bool last = options_.frames > 0 && framesRun_ >= options_.frames;
        if (last && options_.screenshot) {
            saveScreenshot();
        }
        window_.swap();
        if (last) {
            return;
        }
    }
    // Closed by the user or quit by the game: the back buffer is gone after the swap, so draw
    // the last state again.
    if (options_.screenshot) {
        draw(0.0f);
        saveScreenshot();
    }
}

bool DesktopApp::pollEvents() {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            open = false;
        }
        if (!window_.imguiTakes(event)) {
            inputEvent(event);
        }
    }
    return open;
}

void DesktopApp::inputEvent(const SDL_Event& event) {
    auto& input = session_->app().require<engine::Input>();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat == 0) {
                if (const auto key = engineKey(event.key.keysym.sym)) {
                    event.type == SDL_KEYDOWN ? input.pressKey(*key) : input.releaseKey(*key);
                }
            }
            return;
        case SDL_MOUSEMOTION: {
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window_.handle(), &width, &height);
            // Screen coordinates from the bottom left, as touches are reported.
            input.setPointerPosition(glm::vec2(event.motion.x, height - event.motion.y));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const auto button = pointerButton(event.button.button)) {
                input.setPointerButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
            }
            return;
        default:
            return;
    }
}

float DesktopApp::frameDelta() {
    if (options_.frameStep) {
        return *options_.frameStep;
    }
    const auto now = std::chrono::steady_clock::now();
    float delta = firstFrame;
    if (lastFrame_) {
        delta = std::chrono::duration<float>(now - *lastFrame_).count();
    }
    lastFrame_ = now;
    return std::clamp(delta, 0.0f, longestFrame);
}

void DesktopApp::step(float deltaTime) {
    drive(deltaTime);
    session_->app().tick(deltaTime);
    session_->transcript().watch();
    links_->reap();
}

void DesktopApp::drive(float deltaTime) {
    engine::App& app = session_->app();
    play::DrivingBot& bot = session_->bot();
    if (bot.enabled) {
        bot.drive(app, deltaTime);
        return;
    }
    // Keys typed into a panel do not drive.
    const bool typing = ImGui::GetIO().WantTextInput;
    applyDrive(app, typing ? DriveAxes{} : driveAxes(heldDriveKeys(SDL_GetKeyboardState(nullptr))));
}

View DesktopApp::currentView(float deltaTime) {
    engine::App& app = session_->app();
    if (!sceneCamera_) {
        if (engine::GameObject* car = playerCar(app)) {
            return chase_.follow(car->transform(), deltaTime);
        }
    }
    chase_.reset();
    if (engine::Camera* camera = engine::Camera::main(app)) {
        return cameraView(*camera);
    }
    if (const auto* registry = app.findService<engine::CameraRegistry>()) {
        const std::vector<engine::Camera*> cameras = registry->enabledCameras();
        if (!cameras.empty()) {
            return cameraView(*cameras.front());
        }
    }
    return overview();
}

void DesktopApp::draw(float deltaTime) {
    int width = 0;
    int height = 0;
    window_.drawableSize(width, height);
    glViewport(0, 0, width, height);
    glClearColor(skyColor.r, skyColor.g, skyColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const View view = currentView(deltaTime);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    boxes_.draw(sceneBoxes(session_->app().scene()), view.viewProjection(aspect), view.eye,
                skyColor);
    window_.beginImGui();
    drawPanels();
    window_.renderImGui();
}

void DesktopApp::drawPanels() {
    engine::App& app = session_->app();
    drawUi(app, collectUi(app.scene()));
    inspector_.drawScene(app);
    inspector_.drawInspector(app);
    log_.draw(app.log());
    drawStatus();
}

void DesktopApp::drawStatus() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x,
                                   viewport->WorkPos.y + viewport->WorkSize.y),
                            ImGuiCond_Always, ImVec2(1.0f, 1.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("Desktop", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
    engine::App& app = session_->app();
    ImGui::Text("%s  |  %.0f fps  |  game time %.1f s", app.scene().name().c_str(),
                static_cast<double>(ImGui::GetIO().Framerate), app.time().time);
    if (const std::string mode = modeText(); !mode.empty()) {
        ImGui::TextUnformatted(mode.c_str());
    }
    engine::GameObject* car = playerCar(app);
    const auto* controller =
        car != nullptr ? car->getComponent<engine::VehicleController>() : nullptr;
    if (controller != nullptr) {
        ImGui::Text("speed %.0f km/h", static_cast<double>(controller->speed));
    }
    ImGui::Checkbox("bot drives", &session_->bot().enabled);
    ImGui::SameLine();
    ImGui::Checkbox("scene camera", &sceneCamera_);
    ImGui::TextDisabled("arrows/WASD drive, Space brakes, Esc is back");
    ImGui::End();
}

void DesktopApp::saveScreenshot() {
    int width = 0;
    int height = 0;
    window_.drawableSize(width, height);
    writePng(*options_.screenshot, readFramebuffer(width, height));
}

}  // namespace desktop
