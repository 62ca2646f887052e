#pragma once

#include "engine/core/engine.h"

namespace game {

// One icon of the more-games panel, on an object with an image and a button: hidden until the
// fetcher's record `indexOfAd` has its icon, then shown; a tap opens that app's store page.
// A slot whose record does not exist (or is inactive) once the list is in stays hidden for good.
class IconAdSlot : public engine::Behaviour<IconAdSlot> {
public:
    static void describe(engine::TypeBuilder<IconAdSlot>& type);

    int indexOfAd = 0;
    bool showingAd = false;

    void start() override;

    engine::Task WaitForAdsToBeFetched();
    void ShowAdIcon();
    void onclick();

private:
    void setShown(bool shown);

    bool listening_ = false;
};

}  // namespace game
