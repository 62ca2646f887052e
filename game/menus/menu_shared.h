#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
class AsyncLoad;
class Text;
}  // namespace engine

namespace game {

// Pieces every menu screen shares: the button click, panels, the arrows' canvas groups, the
// background music, ads, stored keys, price labels and the screen's design-time tables.

// Each missing thing a screen meets during play is logged once per screen, never thrown.
class ScreenFaults {
public:
    void report(engine::Log& log, const std::string& text);

private:
    std::set<std::string> reported_;
};

// The click of the screens that test `playBgSound` first.
void buttonSound();

void setShown(const engine::Ref<engine::GameObject>& object, bool shown);
// Whether `object` is set and active in the hierarchy.
bool isShown(const engine::Ref<engine::GameObject>& object);
// Entry `index` of `objects` shown exactly; the others hidden. An index outside shows none.
void showOnly(const std::vector<engine::Ref<engine::GameObject>>& objects, int index);

// Global time scale 1 and the global audio pause lifted.
void resumeTime(engine::App& app);
// The screen never dims; render quality level 2 with its expensive changes.
void keepAwakeAtQuality2(engine::App& app);
// The volume of the audio source on "bgSound", if the scene has one.
void setMusicVolume(engine::App& app, float volume, ScreenFaults& missing);

// The canvas group of the object named `name` ("leftBtn" / "rightBtn"): interactable, and the
// alpha when given. A scene without it is logged once.
void setArrow(engine::Component& screen, std::string_view name, bool interactable,
              std::optional<float> alpha, ScreenFaults& missing);

// Ad calls guarded by `showAds`; nothing when there is no ad service.
void showBannerIfWanted();
void showInterstitialIfWanted();

int storedInt(std::string_view key);
void storeInt(std::string_view key, int value);
// A stored ownership that is neither locked (1) nor owned (2), from a damaged or edited store,
// is logged and stored as locked: kept as it was, the item showed its lock but no price, so it
// could never be bought.
void lockUnknownOwnership(std::string_view key, int value);

// Every key reading 0 becomes 1 (locked), as does any other value but 1 and 2; then the first
// becomes 2 (owned).
template <class Keys>
void ownFirstOf(const Keys& keys) {
    for (std::string_view key : keys) {
        const int value = storedInt(key);
        if (value == 0) {
            storeInt(key, 1);
        } else if (value != 1 && value != 2) {
            lockUnknownOwnership(key, value);
        }
    }
    storeInt(keys[0], 2);
}

// A background load of `buildIndex`, or null (logged) when the build has no such scene.
std::shared_ptr<engine::AsyncLoad> loadInBackground(engine::App& app, int buildIndex);
// A progress bar value for a background load: 1 once done, else its progress + 0.1.
float barValue(const engine::AsyncLoad& load);

// A price label's text as coins: digits only (surrounding blanks allowed), never negative.
std::optional<int> priceOf(std::string_view text);

// Design-time tables of a screen are part of its build: a short table, an unset entry or a price
// label that is not a price is refused when the screen loads, naming the object and the field.
class ScreenCheck {
public:
    explicit ScreenCheck(const engine::Component& screen);

    template <class Element>
    ScreenCheck& entries(const std::vector<Element>& table, std::string_view field, size_t needed) {
        if (table.size() < needed) {
            fail(field, "holds " + std::to_string(table.size()) + " entries, needs " +
                            std::to_string(needed));
        }
        return *this;
    }
    template <class Target>
    ScreenCheck& refs(const std::vector<engine::Ref<Target>>& table, std::string_view field,
                      size_t needed) {
        entries(table, field, needed);
        for (size_t index = 0; index < table.size(); ++index) {
            if (!table[index]) {
                fail(field, "entry " + std::to_string(index) + " is not set");
            }
        }
        return *this;
    }
    ScreenCheck& prices(const std::vector<engine::Ref<engine::Text>>& labels,
                        std::string_view field, size_t needed);

private:
    [[noreturn]] void fail(std::string_view field, const std::string& problem) const;

    std::string where_;
};

}  // namespace game
