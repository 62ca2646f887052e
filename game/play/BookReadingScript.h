#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace game {

class gameControler;

// Types the mission briefing for the campaign level into the level controller's briefing label,
// one character at a time, each time its object is enabled.
class BookReadingScript : public engine::Behaviour<BookReadingScript> {
public:
    static void describe(engine::TypeBuilder<BookReadingScript>& type);

    void start() override;
    void onEnable() override;

    std::vector<std::string> story{"Start Mission", "Start Mission", "Start Mission"};
    engine::Ref<gameControler> GameControler;
    int i = 0;
    float waitTime1 = 0.1f;
    float waitTime2 = 0.05f;
    int Count = 0;

private:
    engine::Task typeLine();
};

}  // namespace game
