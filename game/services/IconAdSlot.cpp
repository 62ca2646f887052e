/*
 * Shows one promoted app's icon once its record is ready and passes taps on to the fetcher.
 * `start` hides the slot and launches a coroutine that polls ServerIconAD; when the record at
 * `indexOfAd` has its icon, `ShowAdIcon` sets the sprite, binds the tap and reveals the slot. The
 * slot holds no copy of the record: each step looks the fetcher up and indexes its list again.
 */
#include "game/services/IconAdSlot.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/ServerIconAD.h"

namespace game {

void IconAdSlot::describe(engine::TypeBuilder<IconAdSlot>& type) {
    type.name("IconAdSlot")
        .field("indexOfAd", &IconAdSlot::indexOfAd)
        .field("showingAd", &IconAdSlot::showingAd)
        .method("ShowAdIcon", &IconAdSlot::ShowAdIcon)
        .method("onclick", &IconAdSlot::onclick);
}

void IconAdSlot::start() {
    setShown(false);
    startCoroutine(WaitForAdsToBeFetched());
}

void IconAdSlot::setShown(bool shown) {
    if (auto* image = getComponent<engine::Image>()) {
        image->setEnabled(shown);
    }
    if (auto* button = getComponent<engine::Button>()) {
        button->setEnabled(shown);
    }
}

engine::Task IconAdSlot::WaitForAdsToBeFetched() {
    for (;;) {
        ServerIconAD* fetcher = ServerIconAD::serverAdInstance();
        if (fetcher == nullptr) {
            log().debug("IconAdSlot: no promotion fetcher in this run; the slot stays hidden");
            co_return;
        }
        co_await engine::wait(static_cast<float>(fetcher->waitTime));
        // The fetcher can be gone after the suspension, so the pointer from before the wait is not
        // reused.
        fetcher = ServerIconAD::serverAdInstance();
        if (fetcher == nullptr) {
            co_return;
        }
        if (!fetcher->adsFetched) {
            continue;
        }
        const auto& ads = fetcher->fetchedAds;
        // The range is tested before `.active` is read. With three kept records, an `indexOfAd` of
        // 3 ends the coroutine here.
        if (indexOfAd < 0 || static_cast<std::size_t>(indexOfAd) >= ads.size() ||
            !ads[static_cast<std::size_t>(indexOfAd)].active) {
            co_return;
        }
        if (ads[static_cast<std::size_t>(indexOfAd)].ready) {
            ShowAdIcon();
            co_return;
        }
    }
}

void IconAdSlot::ShowAdIcon() {
    ServerIconAD* fetcher = ServerIconAD::serverAdInstance();
    const bool ready = fetcher != nullptr && indexOfAd >= 0 &&
                       static_cast<std::size_t>(indexOfAd) < fetcher->fetchedAds.size() &&
                       fetcher->fetchedAds[static_cast<std::size_t>(indexOfAd)].ready;
    // A call that comes too early falls back to polling, and the coroutine calls this method again
    // once the icon is ready.
    if (!ready) {
        startCoroutine(WaitForAdsToBeFetched());
        return;
    }
    if (auto* image = getComponent<engine::Image>()) {
        image->sprite = fetcher->fetchedAds[static_cast<std::size_t>(indexOfAd)].spriteRunTime;
    }
    showingAd = true;
    // Content may bind the tap already; a button without bindings gets it here, once.
    if (auto* button = getComponent<engine::Button>();
        button != nullptr && button->onClick.bindings.empty() && !listening_) {
        // The listener holds a Ref rather than `this`, so a tap that outlives the slot finds null
        // and does nothing.
        engine::Ref<IconAdSlot> self(this);
        button->addListener([self] {
            if (IconAdSlot* slot = self.get()) {
                slot->onclick();
            }
        });
        listening_ = true;
    }
    // Revealed last, when the sprite and the tap are already in place.
    setShown(true);
}

void IconAdSlot::onclick() {
    if (!showingAd) {
        return;
    }
    ServerIconAD* fetcher = ServerIconAD::serverAdInstance();
    if (fetcher == nullptr || indexOfAd < 0 ||
        static_cast<std::size_t>(indexOfAd) >= fetcher->fetchedAds.size()) {
        return;
    }
    fetcher->openStorePage(fetcher->fetchedAds[static_cast<std::size_t>(indexOfAd)]);
}

}  // namespace game
