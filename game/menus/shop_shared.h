#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
class Text;
}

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

// A rewarded video paying through `reward` or failing through `fail`; both run only while
// `screen` still exists. Without an ad service the video fails at once.
void showRewardedVideo(engine::Component& screen, std::function<void()> reward,
                       std::function<void()> fail);

}  // namespace game
