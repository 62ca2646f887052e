#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/Text.h"
#include "game/menus/menu_shared.h"
#include "game/state/gameConstants.h"

namespace game {

// The buying steps the garage and the shirt shop share. Items are owned under one stored key
// each (1 locked, 2 owned); prices are label texts, checked when the screen loads.

// The price of item `index` from its label, or -1 (logged once) when the label is missing or no
// longer reads as a price: such an item cannot be bought.
int priceFromLabel(const std::vector<engine::Ref<engine::Text>>& labels, int index,
                   engine::Log& log);

// Hides the price tag (the object two levels above each price label) of every item, then shows
// the tag of `index` when `locked`.
void showPriceTag(const std::vector<engine::Ref<engine::Text>>& labels, int index, bool locked);

void showCoins(const engine::Ref<engine::Text>& coinsText);

// The buy button: the not-enough-coins popup or the confirmation. An item without a price shows
// neither.
void warnOrConfirm(int price, const engine::Ref<engine::GameObject>& successMsg,
                   const engine::Ref<engine::GameObject>& failedMsg);

// The confirmation: pays `price` and stores `key` as owned; false (nothing changed) when the
// coins are short, the item has no price or it is owned already.
bool payAndOwn(std::string_view key, int price);

// A rewarded video paying through `reward` or failing through `fail`, both while `screen` still
// exists; watched to the end after `screen` has gone (its scene changed under the video), it
// pays through `rewardWithoutScreen`: the player has earned it. Without an ad service the video
// fails at once.
void showRewardedVideo(engine::Component& screen, std::function<void()> reward,
                       std::function<void()> rewardWithoutScreen, std::function<void()> fail);

// What the garage and the shirt shop share: the item shown (`rightCounter`), the coin label, the
// lock and the three popups, and every buying step. `Screen` names its ownership keys
// (`ownershipKeys`) and gives its price labels (`priceLabels()`), one per item.
template <class Screen>
class ShopScreen : public engine::Behaviour<Screen> {
public:
    int rightCounter = 0;
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::GameObject> successMsg;
    engine::Ref<engine::GameObject> failedMsg;
    engine::Ref<engine::GameObject> internetMsg;

    void update() override { showCoins(coinsText); }

    // The buy button.
    void showWarnings() { warnOrConfirm(convertTextToInt(rightCounter), successMsg, failedMsg); }
    // The confirmation.
    void purchase() {
        buttonSound();
        if (!hasItem(rightCounter) ||
            !payAndOwn(keyOf(rightCounter), convertTextToInt(rightCounter))) {
            return;
        }
        activeCurrentPrice(rightCounter);
        showCoins(coinsText);
        setShown(lockImage, false);
        setShown(successMsg, false);
    }
    void hideSuccessMsg() { setShown(successMsg, false); }
    void hidefailedMsg() { setShown(failedMsg, false); }
    void hideHoverWarn() { setShown(internetMsg, false); }
    static constexpr int videoCoins = 100;

    void ShowRewardedAd1() {
        showRewardedVideo(
            *this, [this] { Reward1(); }, [] { gameConstants::updateCurrency(videoCoins); },
            [this] { Fail1(); });
    }
    void Reward1() {
        gameConstants::updateCurrency(videoCoins);
        setShown(failedMsg, false);
    }
    void Fail1() { setShown(internetMsg, true); }
    // The price tag of item `Number`, shown while the item shown is locked.
    void activeCurrentPrice(int Number) {
        showPriceTag(labels(), Number, ownership(rightCounter) == 1);
    }
    void LockFunc() { setShown(lockImage, ownership(rightCounter) != 2); }
    // The price of item `textNumber`; -1 when it has none (it cannot be bought).
    int convertTextToInt(int textNumber) {
        return priceFromLabel(labels(), textNumber, this->log());
    }

protected:
    // The stored ownership of item `item`: 1 locked, 2 owned, 0 never stored or no such item.
    int ownership(int item) const { return hasItem(item) ? storedInt(keyOf(item)) : 0; }

    // Adds the shared fields and operations to the screen's own description.
    static void describeShop(engine::TypeBuilder<Screen>& type) {
        type.field("rightCounter", own(&ShopScreen::rightCounter))
            .field("lockImage", own(&ShopScreen::lockImage))
            .field("coinsText", own(&ShopScreen::coinsText))
            .field("successMsg", own(&ShopScreen::successMsg))
            .field("failedMsg", own(&ShopScreen::failedMsg))
            .field("internetMsg", own(&ShopScreen::internetMsg))
            .method("showWarnings", own(&ShopScreen::showWarnings))
            .method("purchase", own(&ShopScreen::purchase))
            .method("hideSuccessMsg", own(&ShopScreen::hideSuccessMsg))
            .method("hidefailedMsg", own(&ShopScreen::hidefailedMsg))
            .method("hideHoverWarn", own(&ShopScreen::hideHoverWarn))
            .method("ShowRewardedAd1", own(&ShopScreen::ShowRewardedAd1))
            .method("Reward1", own(&ShopScreen::Reward1))
            .method("Fail1", own(&ShopScreen::Fail1))
            .method("activeCurrentPrice", own(&ShopScreen::activeCurrentPrice))
            .method("LockFunc", own(&ShopScreen::LockFunc))
            .method("convertTextToInt", own(&ShopScreen::convertTextToInt));
    }

private:
    // A member of this base as a member of the screen, as the type registry describes it.
    template <class Member>
    static Member Screen::*own(Member ShopScreen::*member) {
        return static_cast<Member Screen::*>(member);
    }
    static bool hasItem(int item) {
        return item >= 0 && static_cast<size_t>(item) < Screen::ownershipKeys.size();
    }
    static std::string_view keyOf(int item) {
        return Screen::ownershipKeys[static_cast<size_t>(item)];
    }
    const std::vector<engine::Ref<engine::Text>>& labels() const {
        return static_cast<const Screen&>(*this).priceLabels();
    }
};

}  // namespace game
