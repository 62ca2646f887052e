#pragma once

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/ui/Button.h"

namespace desktop {

// One line of the game's UI as a player sees it.
struct UiItem {
    enum class Kind { Heading, Label, Button, Bar };

    Kind kind = Kind::Label;
    std::string text;
    int depth = 0;  // nesting below the canvas, for indentation
    const void* id = nullptr;
    engine::Ref<engine::Button> button;
    bool interactable = true;
    float fraction = 0.0f;  // bars: the slider's normalized value
    engine::Color color;    // labels
};

struct UiCanvas {
    std::string name;
    std::vector<UiItem> items;
};

// The UI shown now: every enabled canvas on an active object (by sorting order, then scene
// order) with, in hierarchy order, its active labels with text, its active buttons (each labelled
// by the first active label below it, which is then not repeated) and its sliders as bars. A
// canvas below another is listed on its own. The direct children of a canvas that hold items
// (panels, popups) get a heading with their name.
std::vector<UiCanvas> collectUi(const engine::Scene& scene);

// Draws the canvases in one ImGui window. A pressed button's click is posted to the App's main
// queue, so it runs inside the next frame and any scene load it asks for happens at that
// frame's end.
void drawUi(engine::App& app, const std::vector<UiCanvas>& canvases);

}  // namespace desktop
