/*
 * Carries out the buying steps of the shop screens: a price from label text, a popup chosen by the
 * balance, then payment and ownership under a stored key. A price of -1 runs through these steps
 * as the mark of an item that cannot be bought, and both warnOrConfirm and payAndOwn turn it away.
 * The balance is asked from gameConstants at each step, so no copy of it is kept here.
 */
#include "game/menus/shop_shared.h"

#include "engine/ui/Text.h"
#include "game/menus/menu_shared.h"
#include "game/services/AdService.h"
#include "game/state/gameConstants.h"

namespace game {

int priceFromLabel(const std::vector<engine::Ref<engine::Text>>& labels, int index,
                   engine::Log& log) {
    const engine::Text* label =
        index >= 0 && static_cast<size_t>(index) < labels.size() ? labels[index].get() : nullptr;
    if (label == nullptr) {
        log.error("no price label for item " + std::to_string(index) + ": it cannot be bought");
        return -1;
    }
    if (const auto price = priceOf(label->text)) {
        return *price;
    }
    log.error(label->gameObject().path() + " reads \"" + label->text +
              "\", not a price: the item cannot be bought");
    return -1;
}

namespace {

engine::GameObject* priceTagOf(const engine::Ref<engine::Text>& label) {
    engine::GameObject* parent = label ? label->gameObject().parent() : nullptr;
    return parent != nullptr ? parent->parent() : nullptr;
}

}  // namespace

void showPriceTag(const std::vector<engine::Ref<engine::Text>>& labels, int index, bool locked) {
    // The whole list is hidden first, so a tag shared by two labels is not switched off again
    // after being shown.
    for (const auto& label : labels) {
        if (engine::GameObject* tag = priceTagOf(label)) {
            tag->setActive(false);
        }
    }
    if (locked && index >= 0 && static_cast<size_t>(index) < labels.size()) {
        if (engine::GameObject* tag = priceTagOf(labels[index])) {
            tag->setActive(true);
        }
    }
}

void showCoins(const engine::Ref<engine::Text>& coinsText) {
    if (coinsText) {
        coinsText->text = std::to_string(gameConstants::getMoney());
    }
}

void warnOrConfirm(int price, const engine::Ref<engine::GameObject>& successMsg,
                   const engine::Ref<engine::GameObject>& failedMsg) {
    if (price < 0) {
        return;
    }
    // A balance equal to the price is enough: with a price of 500, 500 coins open successMsg and
    // 499 open failedMsg.
    setShown(gameConstants::getMoney() < price ? failedMsg : successMsg, true);
}

bool payAndOwn(std::string_view key, int price) {
    // An owned item is never paid for twice.
    if (price < 0 || storedInt(key) == 2 || !gameConstants::buyProcess(price)) {
        return false;
    }
    // Reached only after buyProcess has accepted the price, so a refused payment leaves the stored
    // state as it was.
    storeInt(key, 2);
    return true;
}

void showRewardedVideo(engine::Component& screen, std::function<void()> reward,
                       std::function<void()> rewardWithoutScreen, std::function<void()> fail) {
    AdService* ads = AdService::instance();
    if (ads == nullptr) {
        fail();
        return;
    }
    // The video may outlast the screen, and reward and fail may hold a pointer to it, as those of
    // ShopScreen do. Each callback therefore carries its own copy of this reference and tests it
    // before calling them.
    engine::Ref<engine::Component> alive(&screen);
    ads->ShowRewardedAd(
        [alive, reward = std::move(reward), rewardWithoutScreen = std::move(rewardWithoutScreen)] {
            if (alive) {
                reward();
            } else {
                rewardWithoutScreen();
            }
        },
        [alive, fail = std::move(fail)] {
            if (alive) {
                fail();
            }
        });
}

}  // namespace game
