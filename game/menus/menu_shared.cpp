/*
 * Gives the menu screens helpers that put up with missing things during play, and a strict check
 * of their tables. Panels, arrows, music and ad calls are skipped when their target is absent,
 * with arrows and music also reported through ScreenFaults. ScreenCheck instead throws an
 * engine::Error that names the scene, object and field. Stored integers go through storedInt() and
 * storeInt() to the one store that gameConstants holds.
 */
#include "game/menus/menu_shared.h"

#include <cctype>
#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/DisplaySettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/services/AdService.h"
#include "game/state/gameConstants.h"

namespace game {

void ScreenFaults::report(engine::Log& log, const std::string& text) {
    // insert() yields true only for a text not seen before. The whole text is the key, so the same
    // fault with another number in it is logged again.
    if (reported_.insert(text).second) {
        log.error(text);
    }
}

void buttonSound() {
    if (gameConstants::playBgSound()) {
        gameConstants::playBtnSound();
    }
}

// An unset reference is skipped, so a screen can pass its panels without testing them first.
void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get()) {
        target->setActive(shown);
    }
}

bool isShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

void showOnly(const std::vector<engine::Ref<engine::GameObject>>& objects, int index) {
    for (size_t at = 0; at < objects.size(); ++at) {
        // Compared as int, so an index of -1 matches no entry and hides them all; a cast to size_t
        // is not needed by the caller.
        setShown(objects[at], static_cast<int>(at) == index);
    }
}

void resumeTime(engine::App& app) {
    app.time().timeScale = 1.0f;
    app.require<engine::AudioSystem>().setPaused(false);
}

void keepAwakeAtQuality2(engine::App& app) {
    auto& display = app.require<engine::DisplaySettings>();
    display.sleepTimeout = engine::DisplaySettings::neverSleep;
    display.setQualityLevel(2, true);
}

void setMusicVolume(engine::App& app, float volume, ScreenFaults& missing) {
    engine::GameObject* music = app.scene().find("bgSound");
    // A missing object and an object without an audio source both end as a null source, and so
    // share one report.
    auto* source = music != nullptr ? music->getComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr) {
        missing.report(app.log(), "no active object \"bgSound\" with an audio source");
        return;
    }
    source->volume = volume;
}

void setArrow(engine::Component& screen, std::string_view name, bool interactable,
              std::optional<float> alpha, ScreenFaults& missing) {
    engine::GameObject* arrow = screen.scene().find(name);
    auto* group = arrow != nullptr ? arrow->getComponent<engine::CanvasGroup>() : nullptr;
    if (group == nullptr) {
        missing.report(screen.log(), screen.gameObject().path() + ": no active object \"" +
                                         std::string(name) + "\" with a canvas group");
        return;
    }
    group->interactable = interactable;
    // Without an alpha the group keeps the one it has, while interactable is still updated.
    if (alpha) {
        group->setAlpha(*alpha);
    }
}

void showBannerIfWanted() {
    if (AdService* ads = AdService::instance(); ads != nullptr && gameConstants::showAds()) {
        ads->showBanner();
    }
}

void showInterstitialIfWanted() {
    if (AdService* ads = AdService::instance(); ads != nullptr && gameConstants::showAds()) {
        ads->ShowInterstitial();
        ads->LoadInterstitial();
    }
}

int storedInt(std::string_view key) {
    return gameConstants::store().getInt(key);
}

void storeInt(std::string_view key, int value) {
    gameConstants::store().setInt(key, value);
}

void lockUnknownOwnership(std::string_view key, int value) {
    // The warning has to carry the old value, because the store below overwrites it. A stored 7,
    // for example, is logged and becomes 1.
    engine::App::current().log().warning("stored \"" + std::string(key) + "\" holds " +
                                         std::to_string(value) +
                                         ", neither locked (1) nor owned (2): stored as locked");
    storeInt(key, 1);
}

std::shared_ptr<engine::AsyncLoad> loadInBackground(engine::App& app, int buildIndex) {
    // Tested before the load is requested; callers get null for an unknown scene and must check
    // before reading progress.
    if (!app.scenes().has(buildIndex)) {
        app.log().error("no scene with build index " + std::to_string(buildIndex) +
                        " in the build: the load is refused");
        return nullptr;
    }
    return app.scenes().loadAsync(buildIndex);
}

float barValue(const engine::AsyncLoad& load) {
    // A progress of 0.5 shows as 0.6. The exact 1 comes from isDone(), not from the sum.
    return load.isDone() ? 1.0f : load.progress() + 0.1f;
}

// Trims blanks at both ends, then requires the number to use up all that is left: " 250 " gives
// 250, while "1,000" stops at the comma and gives nothing.
std::optional<int> priceOf(std::string_view text) {
    // The cast matters because isspace() is undefined for negative char values, which non-ASCII
    // text can produce.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    int price = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, price);
    // The empty test must come first, as front() on an empty view is undefined. The minus test is
    // needed because from_chars() accepts "-5"; a number too large for int comes back as an error.
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return price;
}

// The prefix ends in a dot so that fail() can append the field name directly.
ScreenCheck::ScreenCheck(const engine::Component& screen)
    : where_("scene " + screen.scene().name() + ", object " + screen.gameObject().path() + ": " +
             screen.type().name + ".") {}

ScreenCheck& ScreenCheck::prices(const std::vector<engine::Ref<engine::Text>>& labels,
                                 std::string_view field, size_t needed) {
    // Throws on a short table or an unset entry, which is what makes the dereference in the loop
    // valid. `needed` is a minimum: labels beyond it must hold prices too.
    refs(labels, field, needed);
    for (size_t index = 0; index < labels.size(); ++index) {
        if (!priceOf(labels[index]->text)) {
            fail(field, "entry " + std::to_string(index) + " (" +
                            labels[index]->gameObject().path() + ") reads \"" +
                            labels[index]->text + "\", not a price in coins");
        }
    }
    return *this;
}

void ScreenCheck::fail(std::string_view field, const std::string& problem) const {
    // Throwing ends the chain of checks, so only the first problem found is named.
    throw engine::Error(where_ + std::string(field) + " " + problem);
}

}  // namespace game
