/*
 * Picks a briefing line by campaign level and types it into the controller's label. onEnable
 * chooses the index and starts typeLine, which fetches the controller anew for each letter because
 * start may fill it in later.
 */
#include "game/play/BookReadingScript.h"

#include "game/play/gameControler.h"
#include "game/state/gameConstants.h"

namespace game {

void BookReadingScript::describe(engine::TypeBuilder<BookReadingScript>& type) {
    type.name("BookReadingScript")
        .field("story", &BookReadingScript::story)
        .field("GameControler", &BookReadingScript::GameControler)
        .field("i", &BookReadingScript::i)
        .field("waitTime1", &BookReadingScript::waitTime1)
        .field("waitTime2", &BookReadingScript::waitTime2)
        .field("Count", &BookReadingScript::Count);
}

void BookReadingScript::start() {
    GameControler = gameControler::Instance();
    Count = 0;
}

void BookReadingScript::onEnable() {
    // Level 6 reads story[1], level 7 reads story[2], and a level not listed, such as 1, reads
    // story[0].
    switch (gameConstants::store().getInt(gameConstants::currentLevel)) {
        case 3:
        case 6:
        case 9:
            i = 1;
            break;
        case 2:
        case 7:
            i = 2;
            break;
        default:
            i = 0;
            break;
    }
    startCoroutine(typeLine());
}

engine::Task BookReadingScript::typeLine() {
    co_await engine::wait(waitTime1);
    if (i < 0 || static_cast<size_t>(i) >= story.size()) {
        // An index with no line types nothing.
        co_return;
    }
    // The copy keeps the loop valid if story changes during a wait.
    const std::string line = story[static_cast<size_t>(i)];
    for (char letter : line) {
        // The controller is found at the first frame, after this sequence began.
        if (gameControler* controller = GameControler.get();
            controller != nullptr && controller->storyText) {
            controller->storyText->text += letter;
        }
        // Counts letters even while no label is available. With the default times, the 13
        // characters of "Start Mission" take about 0.75 s.
        ++Count;
        co_await engine::wait(waitTime2);
    }
}

}  // namespace game
