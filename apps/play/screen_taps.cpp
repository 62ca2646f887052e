/*
 * Lists what a finger could meet on the screen, in pixels, and answers questions about that list.
 * screenSpots takes the shown canvases in draw order and Layout walks each one's object tree,
 * parents before children, adding a spot for each control or visible picture. The order of the
 * list is therefore the order of drawing, and both sheetBehind and spotAt depend on it: a later
 * spot lies above an earlier one.
 */
#include "apps/play/screen_taps.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas_order.h"
#include "engine/vehicle/DriveButton.h"
#include "engine/vehicle/SteeringWheel.h"
#include "game/presentation/rotateHandle.h"

namespace play {
namespace {

// Below this an image is not seen and a finger goes through it.
constexpr float seenAlpha = 0.001f;

// A canvas fills the screen, scaled halfway between matching its width and its height.
float canvasScale(const glm::vec2& reference) {
    // Avoids dividing by zero when a canvas has no usable reference size.
    if (reference.x <= 0.0f || reference.y <= 0.0f) {
        return 1.0f;
    }
    // The geometric mean of the two ratios: a 1600 by 600 screen with an 800 by 600 reference
    // gives sqrt(2 * 1), about 1.41.
    return std::sqrt((screenSize.x / reference.x) * (screenSize.y / reference.y));
}

// Appends to the caller's list. canvas() must set scale_ before any object is added, since add()
// uses it to turn canvas units into pixels.
class Layout {
public:
    explicit Layout(std::vector<ScreenSpot>& spots) : spots_(spots) {}

    void canvas(engine::GameObject& root, const engine::Canvas& canvas) {
        scale_ = canvasScale(canvas.referenceResolution);
        // Dividing by the scale here and multiplying in add() makes an unplaced root cover exactly
        // the screen.
        const engine::UiRect whole{glm::vec2(0.0f), screenSize / scale_};
        const auto* own = root.getComponent<engine::RectTransform>();
        object(root, own != nullptr ? own->rectIn(whole) : whole);
    }

private:
    void object(engine::GameObject& object, const engine::UiRect& area) {
        add(object, area);
        for (engine::GameObject* child : object.children()) {
            // A canvas below is laid out in its own turn.
            if (!child->activeInHierarchy() || child->getComponent<engine::Canvas>() != nullptr) {
                continue;
            }
            const auto* placed = child->getComponent<engine::RectTransform>();
            // A child without a RectTransform passes its parent's area on to its own children.
            this->object(*child, placed != nullptr ? placed->rectIn(area) : area);
        }
    }

    void add(engine::GameObject& object, const engine::UiRect& area) {
        const auto* button = object.getComponent<engine::Button>();
        const auto* image = object.getComponent<engine::Image>();
        ScreenSpot spot;
        spot.object = &object;
        spot.min = area.min * scale_;
        spot.max = area.max() * scale_;
        // The first match decides the kind, so a button with an image is a Button. One that takes
        // no clicks is still listed, with live false.
        if (button != nullptr && button->isActiveAndEnabled()) {
            spot.kind = ScreenSpot::Kind::Button;
            spot.live = button->acceptsClicks();
        } else if (shown<engine::DriveButton>(object)) {
            spot.kind = ScreenSpot::Kind::Pedal;
            spot.live = true;
        } else if (shown<engine::SteeringWheel>(object)) {
            spot.kind = ScreenSpot::Kind::Wheel;
            spot.live = true;
        } else if (shown<game::rotateHandle>(object)) {
            spot.kind = ScreenSpot::Kind::Lever;
            spot.live = true;
        } else if (image != nullptr && image->isActiveAndEnabled() &&
                   image->color.a * image->crossFadeAlphaNow() *
                           engine::CanvasGroup::groupAlpha(object) >
                       seenAlpha) {
            spot.kind = ScreenSpot::Kind::Picture;
        } else {
            // Adds no spot for this object, but object() still visits its children.
            return;
        }
        spots_.push_back(spot);
    }

    template <class T>
    static bool shown(const engine::GameObject& object) {
        const T* component = object.getComponent<T>();
        return component != nullptr && component->isActiveAndEnabled();
    }

    std::vector<ScreenSpot>& spots_;
    float scale_ = 1.0f;
};

}  // namespace

std::vector<ScreenSpot> screenSpots(const engine::Scene& scene) {
    std::vector<ScreenSpot> spots;
    Layout layout(spots);
    for (const engine::Canvas* canvas : engine::shownCanvasesInDrawOrder(scene)) {
        layout.canvas(canvas->gameObject(), *canvas);
    }
    return spots;
}

// `spot` must be an element of `spots`, not a copy, because the search stops at its address.
// Returns the lowest full-screen picture drawn before it, leaving out pictures that the spot's
// object descends from.
const ScreenSpot* sheetBehind(const std::vector<ScreenSpot>& spots, const ScreenSpot& spot,
                              const glm::vec2& screen) {
    for (const ScreenSpot& behind : spots) {
        if (&behind == &spot) {
            return nullptr;
        }
        const bool fullScreen = behind.min.x <= 0.0f && behind.min.y <= 0.0f &&
                                behind.max.x >= screen.x && behind.max.y >= screen.y;
        if (behind.kind == ScreenSpot::Kind::Picture && fullScreen &&
            !spot.object->isDescendantOf(*behind.object)) {
            return &behind;
        }
    }
    return nullptr;
}

// Searches from the end, so the topmost spot wins, even a picture covering a button. The pointer
// is into `spots` and lasts no longer than its elements.
const ScreenSpot* spotAt(const std::vector<ScreenSpot>& spots, const glm::vec2& point) {
    for (auto at = spots.rbegin(); at != spots.rend(); ++at) {
        if (at->contains(point)) {
            return &*at;
        }
    }
    return nullptr;
}

}  // namespace play
