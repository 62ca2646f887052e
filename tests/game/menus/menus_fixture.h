#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "apps/play/session.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/temporary_folder.h"
#include "engine/sdk/platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace menus_test {

// A runner session on the real content with a scratch data folder: each test is a fresh install
// and walks the screens as a player does, by clicking buttons at object paths.
class MenusTest : public ::testing::Test {
protected:
    MenusTest() {
        play::SessionOptions options;
        options.dataDir = folder;
        session = std::make_unique<play::Session>(options, transcript);
    }
    ~MenusTest() override { session.reset(); }

    engine::App& app() { return session->app(); }
    engine::SettingsStore& store() { return game::gameConstants::store(); }
    int key(std::string_view name) { return store().getInt(name); }
    game::GameManager& state() { return game::GameManager::Instance(); }
    engine::sdk::Platform& platform() { return app().require<engine::sdk::Platform>(); }

    void screen(int buildIndex) { session->loadScene(buildIndex); }
    int shownScreen() { return app().scene().buildIndex(); }
    void seconds(double duration) { session->seconds(duration); }
    void frames(int count) { session->frames(count); }

    engine::GameObject& at(const std::string& path) {
        engine::GameObject* object = app().scene().findIncludingInactive(path);
        if (object == nullptr) {
            throw engine::Error("no object " + path);
        }
        return *object;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    // Set to show, whether or not a hidden parent (another page) hides it now.
    bool on(const std::string& path) { return at(path).activeSelf(); }
    // Clicks the button at `path` as a player does; false when it refuses the click.
    bool press(const std::string& path) {
        auto* button = at(path).getComponent<engine::Button>();
        if (button == nullptr) {
            throw engine::Error("no button at " + path);
        }
        bool taken = false;
        app().runAsFrameWork([&] { taken = button->click(); });
        return taken;
    }
    // Calls a screen operation by name, as a scenario's call step does.
    template <class Screen>
    void call(void (Screen::*method)()) {
        app().runAsFrameWork([&] { (handler<Screen>().*method)(); });
    }
    template <class Screen>
    Screen& handler() {
        auto* found = app().scene().findObjectOfType<Screen>(true);
        if (found == nullptr) {
            throw engine::Error("the screen has no such handler");
        }
        return *found;
    }
    engine::CanvasGroup& group(const std::string& path) {
        return *at(path).getComponent<engine::CanvasGroup>();
    }
    std::string label(const std::string& path) {
        return at(path).getComponent<engine::Text>()->text;
    }
    size_t clicks() { return app().require<engine::AudioSystem>().countPlays("button_click"); }
    // Accepts the privacy dialog of a first start, so that the ads start.
    void acceptConsent() {
        screen(0);
        press("Canvas/privacyBox/acceptButton");
    }

    engine::TemporaryFolder scratch{"menus-test"};
    const std::filesystem::path folder = scratch.path();
    std::ostringstream transcript;
    std::unique_ptr<play::Session> session;
};

}  // namespace menus_test
