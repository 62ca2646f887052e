#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <GL/glcorearb.h>

#include <imgui.h>
#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/ui/Sprite.h"

namespace desktop {

// One element of the game's screen, in window pixels from the top left.
struct ScreenItem {
    enum class Kind { Image, Text, Button, Slider, Lever };

    Kind kind = Kind::Image;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec4 color{1.0f};
    std::string text;        // texts: what they say; images: the sprite's name
    float fontSize = 14.0f;  // pixels
    float fill = 1.0f;       // images: fill amount; sliders and levers: the value (0..1)
    std::shared_ptr<const engine::PixelImage> pixels;  // images whose sprite carries a picture
    bool interactable = true;
    bool held = false;      // a driving button that is held down
    bool selected = false;  // a button whose sprite is "selectedButton": the chosen one of a row
    const engine::GameObject* object = nullptr;  // valid for the frame it was laid out in

    bool contains(const glm::vec2& point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
};

// How reference units of a canvas map to the window: the canvas is scaled so that its whole
// reference area fits the window (a screen-size scaler that expands), and its anchors spread over
// the whole window. Matching width and height halfway cut off what lies near the reference
// area's edges on a wider or narrower window (a 20:9 phone, a 4:3 tablet).
float canvasScale(const glm::vec2& reference, const glm::vec2& window);

// The strip a shown banner ad covers at the top of the window (window pixels from the top left):
// the window's width and `bannerHeight` reference units of a 1280 x 720 canvas, the height of a
// landscape phone's smart banner.
constexpr float bannerHeight = 64.0f;
struct Strip {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool contains(const glm::vec2& point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
};
Strip bannerStrip(const glm::vec2& window);

// The game's screen now: every shown canvas (by sorting order, then scene order), its active
// images, texts, buttons (driving buttons too), sliders and the speed lever, each at its rectangle
// laid out for a window of `window` pixels, back to front. Fades (cross-fades and canvas groups)
// are in the colours' alpha.
std::vector<ScreenItem> layoutScreen(const engine::Scene& scene, const glm::vec2& window);

// The object a pointer press at `point` (window pixels from the top left) lands on: the
// frontmost image, button, slider (its lever, when it has one) or lever under it, texts letting
// presses through; null over nothing or over a button that takes no clicks.
const engine::GameObject* pressedAt(const std::vector<ScreenItem>& items, const glm::vec2& point);

// GL textures of the pictures shown, made on first use and freed once their picture is gone.
// Needs a current GL context for its whole life.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint texture(const std::shared_ptr<const engine::PixelImage>& picture);
    // Frees the textures of pictures nobody holds any more.
    void sweep();

private:
    struct Held {
        std::weak_ptr<const engine::PixelImage> picture;
        GLuint texture = 0;
    };
    std::map<const engine::PixelImage*, Held> textures_;
};

// Draws the items with ImGui's background draw list (under the tool panels), texts in `font`.
// `heldObject` draws pressed. Images draw by their sprite's name: "steeringWheel" as a wheel,
// "circle" as a disc, a sprite with pixels as its picture, anything else as a rounded panel; a
// selected button has a gold rim.
void drawScreen(const std::vector<ScreenItem>& items, const engine::GameObject* heldObject,
                ImFont* font, TextureCache& textures);

}  // namespace desktop
