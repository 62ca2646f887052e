#include "apps/desktop/desktop_app.h"

#include "engine/ui/Button.h"

#include "apps/play/runner.h"

#include <algorithm>
#include <cfloat>
#include <iostream>

#include <GL/glcorearb.h>
#include <imgui.h>

#include "apps/desktop/keyboard_drive.h"
#include "apps/desktop/scene_boxes.h"
#include "apps/desktop/ui_overlay.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneLighting.h"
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
// Stick positions nearer the middle than this count as centred.
constexpr float stickDeadZone = 0.15f;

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

glm::vec3 rgb(const engine::Color& color) {
    return {color.r, color.g, color.b};
}

// The scene's fog and ambient light as they stand now (a fog-free camera has switched fog off
// for its own drawing), and its first directional light as the sun.
Lighting lightingNow(engine::App& app) {
    Lighting lighting;
    const auto& settings = app.service<engine::RenderSettings>();
    lighting.fog = settings.fog;
    lighting.fogColor = rgb(settings.fogColor);
    lighting.fogStart = settings.fogStartDistance;
    lighting.fogEnd = settings.fogEndDistance;
    lighting.ambient = rgb(settings.ambientLight);
    for (const auto& object : app.scene().objects()) {
        const auto* light = object->getComponent<engine::Light>();
        if (light != nullptr && light->isActiveAndEnabled() &&
            light->lightType() == engine::LightType::Directional) {
            lighting.toSun = -glm::normalize(object->transform().forward());
            lighting.sunColor = rgb(light->color) * light->intensity;
            break;
        }
    }
    return lighting;
}

// A camera clears its viewport as its clear flags say before it draws. One that clears to the
// sky or to a colour hides what an earlier camera drew there, so a second full-screen camera
// (the level's own beside the car's chase camera) does not show through the sky. A smaller
// viewport (the minimap) clears to its background colour unless it keeps what lies below.
void clearView(const engine::Camera& camera, bool full, const glm::vec3& sky) {
    if (camera.clearFlags == engine::CameraClearFlags::Nothing) {
        return;
    }
    if (camera.clearFlags == engine::CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    const bool toSky = full && camera.clearFlags == engine::CameraClearFlags::Skybox;
    const glm::vec3 color = toSky ? sky : rgb(camera.backgroundColor);
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

float stick(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    const float value = static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
    return std::abs(value) < stickDeadZone ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

std::unique_ptr<play::Session> DesktopApp::openSession(
    const DesktopOptions& options, std::ostream& transcript,
    std::optional<engine::TemporaryFolder>& temporary) {
    checkOptions(options);
    play::SessionOptions session;
    session.seed = options.seed;
    session.contentDir = options.contentDir;
    session.promoUrl = options.promoUrl;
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
    setUp();
    engine::App& app = session_->app();
    play::chooseLikeTheMenus(
        options, options.dataDir ? play::LockedLevel::Refuse : play::LockedLevel::Unlock);
    const int scene = options.scene.value_or(gameplayScene);
    if (app.scenes().has(scene) && play::isMissionScene(app.scenes().nameOf(scene))) {
        play::chooseNoCarMode();
    }
    app.scenes().load(scene);
    session_->bot().enabled = options.bot;
    if (options.select) {
        engine::GameObject* selected = app.scene().findIncludingInactive(*options.select);
        if (selected == nullptr) {
            throw engine::Error("--select: no object " + *options.select + " in the scene");
        }
        inspector_.select(selected);
        panels_ = true;
    }
}

DesktopApp::DesktopApp(const DesktopOptions& options, std::unique_ptr<play::Session> session)
    : options_(options),
      session_(std::move(session)),
      window_("Car Combat", options.width, options.height) {
    checkOptions(options);
    setUp();
}

void DesktopApp::setUp() {
    engine::App& app = session_->app();
    // The monkey's taps on a store link must not start the desktop's browser: its links stay
    // with the platform's recording opener.
    if (!options_.monkey) {
        auto opener = std::make_unique<SpawnLinkOpener>();
        links_ = opener.get();
        app.require<engine::sdk::Platform>().useLinkOpener(std::move(opener));
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    try {
        sound_ = std::make_unique<Sound>(app);
    } catch (const engine::Error& error) {
        // A machine without sound still plays; the game's record of plays goes on.
        std::cerr << "no sound: " << error.what() << '\n';
    }
}

DesktopApp::~DesktopApp() {
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
    }
}

void DesktopApp::run() {
    while (frame()) {
        const bool last = options_.frames > 0 && framesRun_ >= options_.frames;
        if (last) {
            return;
        }
    }
    // Closed by the user: the back buffer is gone after the swap, so draw the last state again.
    if (options_.screenshot) {
        draw(0.0f);
        saveScreenshot();
    }
}

// --press: the buttons tapped one every 60 frames (a second at 60 fps), each in the middle of where
// it was last drawn, as a mouse click is delivered: inside the coming frame. A button that is not
// on the screen, lies under something else (a dialog's sheet) or refuses the click is logged and
// the window plays on, as a player's tap there would do nothing.
void DesktopApp::pressDue() {
    constexpr int64_t firstPressFrame = 30;
    constexpr int64_t framesBetweenPresses = 60;
    const int64_t since = framesRun_ - firstPressFrame;
    const int64_t index = since / framesBetweenPresses;
    if (since < 0 || since % framesBetweenPresses != 0 ||
        index >= static_cast<int64_t>(options_.press.size())) {
        return;
    }
    engine::App& app = session_->app();
    const std::string& path = options_.press[static_cast<size_t>(index)];
    engine::GameObject* object = app.scene().findIncludingInactive(path);
    auto* button = object != nullptr ? object->getComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        app.log().error("--press: no button at " + path);
        return;
    }
    const auto shown = std::find_if(screen_.begin(), screen_.end(), [&](const ScreenItem& item) {
        return item.object == object && item.kind == ScreenItem::Kind::Button;
    });
    if (shown == screen_.end()) {
        app.log().error("--press: the button at " + path + " is not on the screen");
        return;
    }
    const glm::vec2 middle = (shown->min + shown->max) * 0.5f;
    const engine::GameObject* landed = pressedAt(screen_, middle);
    if (landed != object) {
        app.log().error("--press: the button at " + path + " lies under " +
                        (landed != nullptr ? landed->path() : std::string("nothing")));
        return;
    }
    if (!button->acceptsClicks()) {
        app.log().error("--press: the button at " + path + " did not take the click");
        return;
    }
    const engine::PointerEvent pointer{screenPoint(middle), glm::vec2(0.0f), 0};
    engine::Ref<engine::GameObject> held(object);
    app.mainQueue().post([this, held, pointer] {
        capture_.press(held.get(), pointer);
        capture_.release(pointer);
    });
}

bool DesktopApp::frame() {
    if (!pollEvents()) {
        closed_ = true;
        return false;
    }
    const float deltaTime = frameDelta();
    pressDue();
    step(deltaTime);
    draw(deltaTime);
    ++framesRun_;
    const bool last = options_.frames > 0 && framesRun_ >= options_.frames;
    if (keepPictures_ || (last && options_.screenshot)) {
        int width = 0;
        int height = 0;
        window_.drawableSize(width, height);
        picture_ = readFramebuffer(width, height);
    }
    if (last && options_.screenshot) {
        writePng(*options_.screenshot, picture_);
    }
    window_.swap();
    return !session_->app().quitRequested();
}

bool DesktopApp::pollEvents() {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            open = false;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
            panels_ = !panels_;
            continue;
        }
        // The panels take the input they want only while they show.
        if (!window_.imguiTakes(event) || !panels_) {
            inputEvent(event);
        }
    }
    return open;
}

glm::vec2 DesktopApp::windowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.handle(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

glm::vec2 DesktopApp::screenPoint(const glm::vec2& windowPoint) const {
    return {windowPoint.x, windowSize().y - windowPoint.y};
}

void DesktopApp::inputEvent(const SDL_Event& event) {
    auto& input = session_->app().require<engine::Input>();
    // The back key closes the leaderboard display instead of reaching the game.
    const bool back = (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) ||
                      (event.type == SDL_CONTROLLERBUTTONDOWN &&
                       (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ||
                        event.cbutton.button == SDL_CONTROLLER_BUTTON_START));
    if (back && sheets_.leaderboardOpen()) {
        sheets_.closeLeaderboard();
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat == 0) {
                if (const auto key = engineKey(event.key.keysym.sym)) {
                    event.type == SDL_KEYDOWN ? input.pressKey(*key) : input.releaseKey(*key);
                }
            }
            return;
        case SDL_MOUSEMOTION:
            lastPointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            // Screen coordinates from the bottom left, as touches are reported.
            input.movePointer(screenPoint(lastPointer_));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointerButtonEvent(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            touchEvent(event.tfinger);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            controllerAdded(event.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Back or Start is the device's back key.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ||
                event.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
                event.type == SDL_CONTROLLERBUTTONDOWN ? input.pressKey(engine::KeyCode::Escape)
                                                       : input.releaseKey(engine::KeyCode::Escape);
            }
            return;
        default:
            return;
    }
}

void DesktopApp::pointerButtonEvent(const SDL_MouseButtonEvent& event, bool down) {
    auto& input = session_->app().require<engine::Input>();
    const int button = event.button == SDL_BUTTON_LEFT     ? 0
                       : event.button == SDL_BUTTON_RIGHT  ? 1
                       : event.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
    if (button < 0) {
        return;
    }
    lastPointer_ = {static_cast<float>(event.x), static_cast<float>(event.y)};
    input.movePointer(screenPoint(lastPointer_));
    input.setPointerButton(button, down);
    if (button != 0) {
        return;
    }
    // Under a full-screen ad a tap goes to the ad, not to the game below it.
    if (down && session_->app().heldByPlatform()) {
        landings_.push_back({lastPointer_, {}, "the ad"});
        return;
    }
    // The banner takes the taps on it (a phone would open the advertiser's page).
    if (down && session_->app().require<engine::sdk::Platform>().simulatedAds().bannerOnScreen() &&
        bannerStrip(windowSize()).contains(lastPointer_)) {
        landings_.push_back({lastPointer_, {}, "the banner"});
        return;
    }
    // A tap on the leaderboard display closes it and goes no further.
    if (down && sheets_.leaderboardOpen()) {
        sheets_.closeLeaderboard();
        landings_.push_back({lastPointer_, {}, "the leaderboard display"});
        return;
    }
    engine::PointerEvent pointer{screenPoint(lastPointer_), glm::vec2(0.0f), 0};
    engine::App& app = session_->app();
    if (down) {
        engine::GameObject* target =
            const_cast<engine::GameObject*>(pressedAt(screen_, lastPointer_));
        if (target == nullptr) {
            target = pick3d(lastPointer_);
        }
        landings_.push_back({lastPointer_, engine::Ref<engine::GameObject>(target), ""});
        // Delivered inside the next frame, so a scene load a button asks for happens at that
        // frame's end.
        engine::Ref<engine::GameObject> held(target);
        app.mainQueue().post([this, held, pointer] { capture_.press(held.get(), pointer); });
    } else {
        app.mainQueue().post([this, pointer] { capture_.release(pointer); });
    }
}

void DesktopApp::touchEvent(const SDL_TouchFingerEvent& event) {
    auto& input = session_->app().require<engine::Input>();
    const glm::vec2 size = windowSize();
    const glm::vec2 point{event.x * size.x, (1.0f - event.y) * size.y};
    const int id = static_cast<int>(event.fingerId & 0x7fffffff);
    // A touch that begins on a full-screen ad or the leaderboard display is theirs to its end: the
    // game under them never sees it (the first one closes the leaderboard display).
    if (event.type == SDL_FINGERDOWN &&
        (session_->app().heldByPlatform() || sheets_.leaderboardOpen())) {
        sheets_.closeLeaderboard();
        swallowedTouches_.insert(id);
        return;
    }
    if (swallowedTouches_.count(id) != 0) {
        if (event.type == SDL_FINGERUP) {
            swallowedTouches_.erase(id);
        }
        return;
    }
    if (event.type == SDL_FINGERDOWN) {
        input.beginTouch(id, point);
    } else if (event.type == SDL_FINGERMOTION) {
        input.moveTouch(id, point);
    } else {
        input.endTouch(id);
    }
}

void DesktopApp::controllerAdded(int index) {
    if (controller_ == nullptr && SDL_IsGameController(index)) {
        controller_ = SDL_GameControllerOpen(index);
    }
}

engine::GameObject* DesktopApp::pick3d(const glm::vec2& windowPoint) {
    auto* physics = session_->app().findService<engine::PhysicsWorld>();
    if (physics == nullptr || !mainView_) {
        return nullptr;
    }
    const glm::vec2 size = windowSize();
    const glm::mat4 inverse =
        glm::inverse(mainView_->viewProjection(size.x / std::max(size.y, 1.0f)));
    const glm::vec2 ndc{windowPoint.x / size.x * 2.0f - 1.0f, 1.0f - windowPoint.y / size.y * 2.0f};
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const glm::vec3 direction = glm::vec3(farPoint - nearPoint);
    engine::RaycastHit hit;
    if (!physics->raycast(glm::vec3(nearPoint), direction, glm::length(direction), hit)) {
        return nullptr;
    }
    return hit.collider != nullptr ? &hit.collider->gameObject() : hit.gameObject;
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
    engine::App& app = session_->app();
    // A held pointer drags what it pressed, once a frame.
    if (app.require<engine::Input>().pointerButton(0) || capture_.held() != nullptr) {
        const engine::PointerEvent pointer{screenPoint(lastPointer_),
                                           app.require<engine::Input>().pointerMovement(), 0};
        app.mainQueue().post([this, pointer] { capture_.drag(pointer); });
    }
    app.tick(deltaTime);
    sheets_.update(app.require<engine::sdk::Platform>().simulatedGamesServices(),
                   app.time().unscaledTime);
    session_->transcript().watch();
    if (links_ != nullptr) {
        links_->reap();
    }
    if (sound_) {
        sound_->update(app.scene());
    }
}

void DesktopApp::drive(float deltaTime) {
    engine::App& app = session_->app();
    play::DrivingBot& bot = session_->bot();
    if (bot.enabled) {
        bot.drive(app, deltaTime);
        return;
    }
    // The monkey holds the pedals and tilts the phone itself.
    if (options_.monkey) {
        return;
    }
    auto& input = app.require<engine::Input>();
    // Keys typed into a panel do not drive.
    const bool typing = panels_ && ImGui::GetIO().WantTextInput;
    DriveAxes axes = typing ? DriveAxes{} : driveAxes(heldDriveKeys(SDL_GetKeyboardState(nullptr)));
    glm::vec3 tilt{0.0f, -1.0f, 0.0f};
    if (controller_ != nullptr) {
        const float steer = stick(controller_, SDL_CONTROLLER_AXIS_LEFTX);
        const float gas = stick(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        const float reverse = stick(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        axes.horizontal = std::clamp(axes.horizontal + steer, -1.0f, 1.0f);
        axes.vertical = std::clamp(axes.vertical + gas - reverse, -1.0f, 1.0f);
        if (SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) != 0) {
            axes.brake = 1.0f;
        }
        tilt.x = steer;
    }
    // The right mouse button tilts the phone: the pointer's place across the window.
    if (input.pointerButton(1)) {
        tilt.x =
            std::clamp(lastPointer_.x / std::max(windowSize().x, 1.0f) * 2.0f - 1.0f, -1.0f, 1.0f);
    }
    input.setAcceleration(tilt);
    // Written only when they change, so the on-screen controls drive while no key is held.
    if (axes != lastDrive_) {
        applyDrive(app, axes);
        lastDrive_ = axes;
    }
}

void DesktopApp::drawCameras(int width, int height, float deltaTime) {
    engine::App& app = session_->app();
    std::vector<engine::Camera*> cameras;
    if (const auto* registry = app.findService<engine::CameraRegistry>()) {
        cameras = registry->enabledCameras();
    }
    std::stable_sort(
        cameras.begin(), cameras.end(),
        [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    std::vector<DrawBox> boxes = sceneBoxes(app.scene(), &spin_, deltaTime);
    const SceneExtras extras = sceneExtras(app.scene(), boxes);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    const engine::RenderSettings& settings = app.service<engine::RenderSettings>();
    const glm::vec3 sky = settings.fog ? rgb(settings.fogColor) : skyColor;
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mainView_.reset();
    auto drawView = [&](const View& view, float aspect) {
        renderer_.draw(boxes, extras, view.viewProjection(aspect), view.eye, lightingNow(app));
    };
    if (cameras.empty()) {
        engine::GameObject* car = playerCar(app);
        const View view = car != nullptr ? chase_.follow(car->transform(), deltaTime) : overview();
        mainView_ = view;
        drawView(view, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    }
    for (engine::Camera* camera : cameras) {
        const glm::vec2 low = glm::clamp(camera->viewportMin, glm::vec2(0.0f), glm::vec2(1.0f));
        const glm::vec2 extent =
            glm::clamp(camera->viewportSize, glm::vec2(0.0f), glm::vec2(1.0f) - low);
        const int x = static_cast<int>(low.x * static_cast<float>(width));
        const int y = static_cast<int>(low.y * static_cast<float>(height));
        const int w = std::max(static_cast<int>(extent.x * static_cast<float>(width)), 1);
        const int h = std::max(static_cast<int>(extent.y * static_cast<float>(height)), 1);
        const bool full = w == width && h == height;
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        clearView(*camera, full, sky);
        const View view = cameraView(*camera);
        if (full) {
            mainView_ = view;
        }
        camera->render([&](engine::Camera&) {
            drawView(view, static_cast<float>(w) / static_cast<float>(h));
        });
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void DesktopApp::draw(float deltaTime) {
    int width = 0;
    int height = 0;
    window_.drawableSize(width, height);
    drawCameras(width, height, deltaTime);
    screen_ = layoutScreen(session_->app().scene(), windowSize());
    window_.beginImGui();
    drawScreen(screen_, capture_.held(), window_.screenFont(), textures_);
    if (session_->app().require<engine::sdk::Platform>().simulatedAds().bannerOnScreen()) {
        drawBanner(window_.screenFont());
    }
    drawPlatformSheets(window_.screenFont());
    if (session_->app().heldByPlatform()) {
        drawFullScreenAd(window_.screenFont());
    }
    textures_.sweep();
    if (panels_) {
        drawPanels();
    }
    window_.renderImGui();
}

// The simulated SDK has no creative to show: a dark sheet over the frozen game says an ad is up.
void DesktopApp::drawFullScreenAd(ImFont* screenFont) {
    ImFont& font = screenFont != nullptr ? *screenFont : *ImGui::GetFont();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 min = viewport->Pos;
    const ImVec2 max(min.x + viewport->Size.x, min.y + viewport->Size.y);
    list.AddRectFilled(min, max, IM_COL32(10, 12, 20, 230));
    constexpr const char* label = "Advertisement";
    const ImVec2 size = font.CalcTextSizeA(font.FontSize, FLT_MAX, 0.0f, label);
    list.AddText(&font, font.FontSize,
                 ImVec2((min.x + max.x - size.x) / 2, (min.y + max.y - size.y) / 2),
                 IM_COL32(255, 255, 255, 255), label);
}

// The simulated SDK has no creative: a light strip across the top says a banner ad is up.
void DesktopApp::drawBanner(ImFont* screenFont) {
    ImFont& font = screenFont != nullptr ? *screenFont : *ImGui::GetFont();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const Strip strip = bannerStrip(windowSize());
    list.AddRectFilled(ImVec2(strip.min.x, strip.min.y), ImVec2(strip.max.x, strip.max.y),
                       IM_COL32(236, 236, 240, 255));
    list.AddLine(ImVec2(strip.min.x, strip.max.y), ImVec2(strip.max.x, strip.max.y),
                 IM_COL32(150, 150, 160, 255), 2.0f);
    constexpr const char* label = "Banner ad";
    const float height = (strip.max.y - strip.min.y) * 0.45f;
    const ImVec2 size = font.CalcTextSizeA(height, FLT_MAX, 0.0f, label);
    list.AddText(
        &font, height,
        ImVec2((strip.min.x + strip.max.x - size.x) / 2, (strip.min.y + strip.max.y - size.y) / 2),
        IM_COL32(60, 60, 70, 255), label);
}

// The leaderboard display: a dark sheet over the game with the client's lines, and the sign-in
// notice low in the middle.
void DesktopApp::drawPlatformSheets(ImFont* screenFont) {
    ImFont& font = screenFont != nullptr ? *screenFont : *ImGui::GetFont();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 min = viewport->Pos;
    const ImVec2 max(min.x + viewport->Size.x, min.y + viewport->Size.y);
    const float middle = (min.x + max.x) / 2;
    if (sheets_.leaderboardOpen()) {
        list.AddRectFilled(min, max, IM_COL32(14, 22, 40, 240));
        const std::vector<std::string>& lines = sheets_.leaderboardLines();
        const float size = font.FontSize * 0.7f;
        const float step = size * 1.6f;
        float y = (min.y + max.y) / 2 - step * static_cast<float>(lines.size()) / 2;
        for (size_t index = 0; index < lines.size(); ++index) {
            // The heading in the full size, the lines below it smaller.
            const float height = index == 0 ? font.FontSize : size;
            const char* line = lines[index].c_str();
            const ImVec2 extent = font.CalcTextSizeA(height, FLT_MAX, 0.0f, line);
            list.AddText(&font, height, ImVec2(middle - extent.x / 2, y),
                         IM_COL32(255, 255, 255, 255), line);
            y += index == 0 ? font.FontSize * 1.4f : step;
        }
    }
    const double now = session_->app().time().unscaledTime;
    if (const std::optional<std::string> notice = sheets_.notice(now)) {
        const float height = font.FontSize * 0.5f;
        const ImVec2 extent = font.CalcTextSizeA(height, FLT_MAX, 0.0f, notice->c_str());
        // Low in the middle, as a phone's toast: the banner ad and the titles keep the top.
        const ImVec2 high(middle + extent.x / 2 + 12, max.y - 16);
        const ImVec2 low(middle - extent.x / 2 - 12, high.y - extent.y - 12);
        list.AddRectFilled(low, high, IM_COL32(20, 110, 60, 235), 8.0f);
        list.AddText(&font, height, ImVec2(low.x + 12, low.y + 6), IM_COL32(255, 255, 255, 255),
                     notice->c_str());
    }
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
    ImGui::TextDisabled(
        "F1 panels | arrows/WASD drive, Space brakes, Esc is back | right mouse tilts");
    ImGui::End();
}

void DesktopApp::saveScreenshot() {
    int width = 0;
    int height = 0;
    window_.drawableSize(width, height);
    picture_ = readFramebuffer(width, height);
    writePng(*options_.screenshot, picture_);
}

}  // namespace desktop
