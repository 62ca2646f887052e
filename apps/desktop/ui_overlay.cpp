/*
 * Turns the scene's live UI into a flat list of lines per canvas and draws that list in a single
 * ImGui window. Collecting walks each shown canvas depth first, reading components without
 * changing them, and then sorts the canvases. Drawing works from the list alone, with object
 * addresses serving as ImGui ids. A press travels the other way: it is posted to the main queue
 * through a reference that may have gone null by the time the click runs.
 */
#include "apps/desktop/ui_overlay.h"

#include <algorithm>

#include <imgui.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace desktop {
namespace {

// Null unless the object has an enabled text that is not empty, so callers need a single null
// check.
const engine::Text* shownText(const engine::GameObject& object) {
    const auto* text = object.getComponent<engine::Text>();
    return text != nullptr && text->isActiveAndEnabled() && !text->text.empty() ? text : nullptr;
}

// The first active label at or below `object`, not crossing into another canvas.
const engine::Text* buttonLabel(const engine::GameObject& object) {
    if (const engine::Text* own = shownText(object)) {
        return own;
    }
    // Depth first, in child order: a label deep inside the first child wins over one directly on
    // the second child.
    for (const engine::GameObject* child : object.children()) {
        if (child->activeInHierarchy() && child->getComponent<engine::Canvas>() == nullptr) {
            if (const engine::Text* found = buttonLabel(*child)) {
                return found;
            }
        }
    }
    return nullptr;
}

UiItem makeItem(UiItem::Kind kind, std::string text, int depth, const void* id) {
    UiItem item;
    item.kind = kind;
    item.text = std::move(text);
    item.depth = depth;
    item.id = id;
    return item;
}

// Appends one canvas's lines to a list owned by the caller, which must outlive the walk. Each
// canvas gets a fresh walker, so `labelUsed_` does not carry over from one canvas to the next.
class UiWalk {
public:
    explicit UiWalk(std::vector<UiItem>& items) : items_(items) {}

    void children(const engine::GameObject& object, int depth) {
        for (const engine::GameObject* child : object.children()) {
            if (child->activeInHierarchy() && child->getComponent<engine::Canvas>() == nullptr) {
                visit(*child, depth);
            }
        }
    }

private:
    // A direct child of the canvas that shows nothing itself but holds items (a panel, a popup)
    // gets a heading; what lies below it is indented once.
    void visit(const engine::GameObject& object, int depth) {
        const size_t before = items_.size();
        own(object, depth);
        const bool ownItems = items_.size() > before;
        // Depth never goes beyond 1: the canvas's direct children are at 0, and grandchildren and
        // everything below them are at 1.
        children(object, std::max(depth, 1));
        // Whether a heading is needed is known only after the children were walked, so it is put
        // in afterwards at the remembered position. If the list held 3 lines and a panel's
        // children added 2, the heading becomes the line at index 3 and the two move to 4 and 5. A
        // panel that added nothing gets no heading.
        if (depth == 0 && !ownItems && items_.size() > before) {
            items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(before),
                          makeItem(UiItem::Kind::Heading, object.name(), 0, &object));
        }
    }

    void own(const engine::GameObject& object, int depth) {
        if (const auto* button = object.getComponent<engine::Button>();
            button != nullptr && button->isActiveAndEnabled()) {
            const engine::Text* label = buttonLabel(object);
            // The walk goes on into the button's children after this, and will meet the same text
            // there; remembering it keeps it from being listed twice.
            labelUsed_ = label;
            UiItem item = makeItem(UiItem::Kind::Button,
                                   label != nullptr ? label->text : object.name(), depth, &object);
            // The walk sees the scene as const, but the later click needs a button it may change.
            item.button = const_cast<engine::Button*>(button);
            item.interactable = button->acceptsClicks();
            items_.push_back(item);
            // A text or slider on the button's own object gets no line of its own.
            return;
        }
        if (const engine::Text* text = shownText(object); text != nullptr && text != labelUsed_) {
            UiItem item = makeItem(UiItem::Kind::Label, text->text, depth, &object);
            item.color = text->color;
            items_.push_back(item);
        }
        if (const auto* slider = object.getComponent<engine::Slider>();
            slider != nullptr && slider->isActiveAndEnabled()) {
            UiItem item = makeItem(UiItem::Kind::Bar, object.name(), depth, &object);
            item.fraction = slider->normalizedValue();
            items_.push_back(item);
        }
    }

    std::vector<UiItem>& items_;
    const engine::Text* labelUsed_ = nullptr;
};

// The label's own colour, unless it would vanish on the overlay's dark background.
ImVec4 legible(const engine::Color& color) {
    // Weighted by how bright each channel looks to the eye: pure blue gives only 0.11 and falls
    // back to the style's text colour, while pure green gives 0.59 and is kept.
    const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    if (luminance < 0.3f || color.a < 0.3f) {
        return ImGui::GetStyleColorVec4(ImGuiCol_Text);
    }
    return ImVec4(color.r, color.g, color.b, color.a);
}

// `afterButton` carries over from one call to the next: it tells whether the previous line was a
// button, so that neighbouring buttons share a row.
void drawItem(engine::App& app, const UiItem& item, bool& afterButton) {
    // ImGui derives a widget's id from its label, so two buttons with the same text would clash
    // without the object's address on the id stack.
    ImGui::PushID(item.id);
    // Indent(0) would mean the default step: only indent what is nested. Indenting moves the
    // cursor, so it comes before SameLine.
    const float indent = static_cast<float>(item.depth) * 12.0f;
    if (indent > 0.0f) {
        ImGui::Indent(indent);
    }
    const bool button = item.kind == UiItem::Kind::Button;
    if (button && afterButton) {
        ImGui::SameLine();
    }
    afterButton = button;
    switch (item.kind) {
        case UiItem::Kind::Heading:
            ImGui::Separator();
            ImGui::TextDisabled("%s", item.text.c_str());
            break;
        case UiItem::Kind::Label:
            ImGui::TextColored(legible(item.color), "%s", item.text.c_str());
            break;
        case UiItem::Kind::Bar:
            ImGui::ProgressBar(item.fraction, ImVec2(160.0f, 0.0f), item.text.c_str());
            break;
        case UiItem::Kind::Button:
            ImGui::BeginDisabled(!item.interactable);
            if (ImGui::Button(item.text.c_str())) {
                // The queued task holds a reference instead of a raw pointer, since the button may
                // be destroyed before the queue runs; the click is then dropped.
                engine::Ref<engine::Button> target = item.button;
                app.mainQueue().post([target] {
                    if (engine::Button* pressed = target.get()) {
                        pressed->click();
                    }
                });
            }
            ImGui::EndDisabled();
            break;
    }
    // Takes back the same step, so indentation does not add up from line to line.
    if (indent > 0.0f) {
        ImGui::Unindent(indent);
    }
    ImGui::PopID();
}

}  // namespace

std::vector<UiCanvas> collectUi(const engine::Scene& scene) {
    // The canvas pointer is kept next to its lines only for the sort below.
    std::vector<std::pair<const engine::Canvas*, UiCanvas>> shown;
    for (const auto& object : scene.objects()) {
        const auto* canvas = object->getComponent<engine::Canvas>();
        if (canvas == nullptr || !canvas->shown()) {
            continue;
        }
        UiCanvas listed{object->name(), {}};
        UiWalk(listed.items).children(*object, 0);
        shown.emplace_back(canvas, std::move(listed));
    }
    // Stable, so canvases with equal `sortingOrder` stay in scene order.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a.first->sortingOrder < b.first->sortingOrder;
    });
    std::vector<UiCanvas> canvases;
    for (auto& entry : shown) {
        canvases.push_back(std::move(entry.second));
    }
    return canvases;
}

void drawUi(engine::App& app, const std::vector<UiCanvas>& canvases) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot (0.5, 0) puts the middle of the window's top edge at this point, so it stays
    // centred while it resizes itself to its content.
    ImGui::SetNextWindowPos(
        ImVec2(viewport->WorkPos.x + viewport->WorkSize.x * 0.5f, viewport->WorkPos.y + 8.0f),
        ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("Game UI", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
    for (const UiCanvas& canvas : canvases) {
        if (canvas.items.empty()) {
            continue;
        }
        ImGui::TextDisabled("[%s]", canvas.name.c_str());
        // Reset for each canvas, so its first button starts a new row under the canvas name.
        bool afterButton = false;
        for (const UiItem& item : canvas.items) {
            drawItem(app, item, afterButton);
        }
        ImGui::Spacing();
    }
    ImGui::End();
}

}  // namespace desktop
