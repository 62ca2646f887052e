/*
 * Lays the scene's canvases out as a flat list of rectangles in window pixels, finds what a press
 * hits in that list, and draws it. The list's order is the contract between the steps: later items
 * are drawn over earlier ones, so hit testing reads it backwards. Layout works in canvas units
 * measured from the bottom left and converts to pixels from the top left when an item is made.
 * Items point at scene objects, so a list must not be used after those objects are gone. Pictures
 * become GL textures through a cache that does not keep the pictures alive.
 */
#include "apps/desktop/ui_screen.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include <imgui.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/canvas_order.h"
#include "engine/vehicle/DriveButton.h"
#include "game/presentation/rotateHandle.h"

namespace desktop {
namespace {

// The face of a button that has no picture and whose image is missing or white; an image with a
// tint of its own keeps that tint.
constexpr glm::vec4 buttonColor{0.16f, 0.42f, 0.86f, 0.92f};
constexpr glm::vec4 trackColor{0.1f, 0.1f, 0.12f, 0.7f};
constexpr glm::vec4 valueColor{0.95f, 0.75f, 0.2f, 1.0f};
constexpr glm::vec4 panelColor{0.1f, 0.12f, 0.2f, 0.9f};

glm::vec4 rgba(const engine::Color& color) {
    return {color.r, color.g, color.b, color.a};
}

// Untinted, within a small tolerance; alpha plays no part.
bool white(const engine::Color& color) {
    return color.r > 0.99f && color.g > 0.99f && color.b > 0.99f;
}

// Walks one canvas after another and appends to the caller's list. `scale_` belongs to the canvas
// being walked, so `canvas` must set it before any item is made.
class Layout {
public:
    Layout(const glm::vec2& window, std::vector<ScreenItem>& items)
        : window_(window), items_(items) {}

    void canvas(const engine::GameObject& root, const engine::Canvas& canvas) {
        scale_ = canvasScale(canvas.referenceResolution, window_);
        // The window measured in canvas units: at scale 1.5, a window of 1600 by 900 is about 1067
        // by 600 units, so the canvas covers the whole window even when its shape differs from the
        // reference.
        const engine::UiRect whole{glm::vec2(0.0f), window_ / scale_};
        const auto* own = root.getComponent<engine::RectTransform>();
        const engine::UiRect area = own != nullptr ? own->rectIn(whole) : whole;
        object(root, area);
    }

private:
    // Adds the parent before its children, so children are drawn over it and are the first to be
    // offered a press.
    void object(const engine::GameObject& object, const engine::UiRect& area) {
        add(object, area);
        for (const engine::GameObject* child : object.children()) {
            // A nested canvas is not laid out as part of this one: `layoutScreen` starts each
            // shown canvas from its own object, with its own scale.
            if (!child->activeInHierarchy() || child->getComponent<engine::Canvas>() != nullptr) {
                continue;
            }
            const auto* placed = child->getComponent<engine::RectTransform>();
            // A child without a RectTransform takes its parent's whole area, so groups that only
            // hold other objects do not disturb the layout.
            this->object(*child, placed != nullptr ? placed->rectIn(area) : area);
        }
    }

    // The vertical flip swaps the edges: the area's top gives `min.y` and its bottom gives
    // `max.y`. In a window 900 high at scale 1.5, an area from 0 to 100 units ends up between 750
    // and 900 pixels.
    ScreenItem item(ScreenItem::Kind kind, const engine::GameObject& object,
                    const engine::UiRect& area) const {
        ScreenItem made;
        made.kind = kind;
        made.object = &object;
        // Canvas units from the bottom left to window pixels from the top left.
        made.min = {area.min.x * scale_, window_.y - area.max().y * scale_};
        made.max = {area.max().x * scale_, window_.y - area.min.y * scale_};
        return made;
    }

    // An object yields at most one of button, lever or image, in that order of preference, because
    // the first two already take their look from the image. A slider and a text are added on top
    // of that, the text last so that nothing of the same object covers it.
    void add(const engine::GameObject& object, const engine::UiRect& area) {
        const float alpha = engine::CanvasGroup::groupAlpha(object);
        const auto* image = object.getComponent<engine::Image>();
        const auto* button = object.getComponent<engine::Button>();
        const auto* slider = object.getComponent<engine::Slider>();
        const auto* lever = object.getComponent<game::rotateHandle>();
        const auto* text = object.getComponent<engine::Text>();
        const auto* pedal = object.getComponent<engine::DriveButton>();
        const bool pressable = (button != nullptr && button->isActiveAndEnabled()) ||
                               (pedal != nullptr && pedal->isActiveAndEnabled());
        if (pressable) {
            ScreenItem made = item(ScreenItem::Kind::Button, object, area);
            const bool picture = image != nullptr && image->isActiveAndEnabled() &&
                                 image->sprite != nullptr && image->sprite->hasPixels();
            const bool plain = image == nullptr || white(image->color);
            // Without an image `plain` is true and `picture` is false, so the image is read for
            // its colour only when there is one.
            made.color = plain && !picture ? buttonColor : rgba(image->color);
            if (picture) {
                // A picture button (a downloaded icon) shows its picture, not a plain face.
                made.pixels = image->sprite->pixels();
            }
            made.color.a *= alpha;
            made.selected = image != nullptr && image->sprite != nullptr &&
                            image->sprite->name() == "selectedButton";
            // Only a Button can refuse clicks; an object that has just a pedal always counts as
            // interactable.
            made.interactable = button == nullptr || button->acceptsClicks();
            made.held = pedal != nullptr && pedal->held();
            items_.push_back(made);
        } else if (lever != nullptr && lever->isActiveAndEnabled()) {
            ScreenItem made = item(ScreenItem::Kind::Lever, object, area);
            made.color = image != nullptr ? rgba(image->color) : valueColor;
            made.color.a *= alpha;
            const float angle = object.transform().localEulerAngles().x;
            // The lever's angle about x as a fraction of its travel: 0 at `lowest`, 1 at
            // `highest`, and 0.5 halfway between. `drawLever` turns this into a height on the
            // track.
            made.fill =
                std::clamp((game::rotateHandle::clampLever(angle) - game::rotateHandle::lowest) /
                               (game::rotateHandle::highest - game::rotateHandle::lowest),
                           0.0f, 1.0f);
            items_.push_back(made);
        } else if (image != nullptr && image->isActiveAndEnabled()) {
            ScreenItem made = item(ScreenItem::Kind::Image, object, area);
            made.color = rgba(image->color);
            // Three factors multiply here: the image's own alpha, its running cross fade and the
            // alpha of its groups. Any one of them at zero hides the image.
            made.color.a *= image->crossFadeAlphaNow() * alpha;
            made.fill = image->fillAmount();
            made.text = image->sprite != nullptr ? image->sprite->name() : std::string();
            if (image->sprite != nullptr && image->sprite->hasPixels()) {
                made.pixels = image->sprite->pixels();
            }
            // An image this faint is left out of the list altogether, so it cannot catch presses
            // meant for what lies beneath it. Buttons are listed however faint they are.
            if (made.color.a > 0.001f) {
                items_.push_back(made);
            }
        }
        if (slider != nullptr && slider->isActiveAndEnabled()) {
            ScreenItem made = item(ScreenItem::Kind::Slider, object, area);
            made.fill = slider->normalizedValue();
            made.color = valueColor;
            made.color.a *= alpha;
            items_.push_back(made);
        }
        if (text != nullptr && text->isActiveAndEnabled() && !text->text.empty()) {
            ScreenItem made = item(ScreenItem::Kind::Text, object, area);
            made.text = text->text;
            made.color = rgba(text->color);
            made.color.a *= alpha;
            // Font size in pixels, from at least 1 unit: a size of 20 at scale 1.5 becomes 20 *
            // 1.5 * 1.4 = 42.
            made.fontSize = static_cast<float>(std::max(text->fontSize, 1)) * scale_ * 1.4f;
            items_.push_back(made);
        }
    }

    glm::vec2 window_;
    std::vector<ScreenItem>& items_;
    // Window pixels per canvas unit.
    float scale_ = 1.0f;
};

ImU32 packed(const glm::vec4& color) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
}

ImVec2 im(const glm::vec2& point) {
    return {point.x, point.y};
}

// The text's lines, broken at spaces to fit `width`.
std::vector<std::string> wrapped(ImFont* font, float size, float width, const std::string& text) {
    std::vector<std::string> lines;
    // ImGui measures wrapping relative to the font's native size, so the wanted size is passed as
    // a ratio.
    const float scale = size / font->FontSize;
    const char* at = text.c_str();
    const char* end = at + text.size();
    while (at < end) {
        // A width of at least 1 keeps an empty or inverted box from reaching ImGui as zero or
        // negative.
        const char* stop = font->CalcWordWrapPositionA(scale, at, end, std::max(width, 1.0f));
        if (stop == at) {
            ++stop;  // a single glyph wider than the box still shows
        }
        const char* lineEnd = stop;
        // Blanks at a break belong to neither line: trailing ones would shift the centred text to
        // the left, and the loop below skips those that would lead the next line.
        while (lineEnd > at && (lineEnd[-1] == ' ' || lineEnd[-1] == '\n')) {
            --lineEnd;
        }
        lines.emplace_back(at, lineEnd);
        at = stop;
        while (at < end && (*at == ' ' || *at == '\n')) {
            ++at;
        }
    }
    return lines;
}

// Centred in its rectangle, line by line, with a soft shadow that keeps light text readable
// over a bright scene.
void drawText(ImDrawList& list, const ScreenItem& item, ImFont* font) {
    const std::vector<std::string> lines =
        wrapped(font, item.fontSize, item.max.x - item.min.x, item.text);
    const float lineHeight = item.fontSize * 1.1f;
    const glm::vec2 center = (item.min + item.max) * 0.5f;
    // The block of lines is centred as a whole: three lines at size 20 are 22 pixels apart and 66
    // high, so the first starts 33 above the centre. Text too tall for its box spills out equally
    // above and below.
    float y = center.y - lineHeight * static_cast<float>(lines.size()) * 0.5f;
    for (const std::string& line : lines) {
        const ImVec2 size = font->CalcTextSizeA(item.fontSize, FLT_MAX, 0.0f, line.c_str());
        const ImVec2 at(center.x - size.x * 0.5f, y + (lineHeight - size.y) * 0.5f);
        // Drawn before the text so the text covers it; its alpha follows the text's, so both fade
        // together.
        list.AddText(font, item.fontSize, ImVec2(at.x + 2.0f, at.y + 2.0f),
                     packed({0.0f, 0.0f, 0.0f, item.color.a * 0.6f}), line.c_str());
        list.AddText(font, item.fontSize, at, packed(item.color), line.c_str());
        y += lineHeight;
    }
}

void drawWheel(ImDrawList& list, const ScreenItem& item, bool held) {
    const glm::vec2 center = (item.min + item.max) * 0.5f;
    const float radius = std::min(item.max.x - item.min.x, item.max.y - item.min.y) * 0.5f;
    const float turn = glm::radians(item.object->transform().localEulerAngles().z);
    const ImU32 rim = packed({0.12f, 0.12f, 0.14f, 0.85f * item.color.a});
    const ImU32 hub = packed(held ? glm::vec4(0.95f, 0.75f, 0.2f, item.color.a)
                                  : glm::vec4(0.75f, 0.75f, 0.8f, item.color.a));
    // The stroke is centred on the circle, so the rim reaches from 0.75 to 0.97 of the radius and
    // stays inside the item's rectangle.
    list.AddCircle(im(center), radius * 0.86f, rim, 48, radius * 0.22f);
    // A third of a turn apart, in radians.
    for (float spoke : {0.0f, 2.094f, 4.189f}) {
        // Angle 0 points straight up and larger angles go clockwise, as y grows downwards on
        // screen. Subtracting the turn therefore makes a positive z rotation turn the wheel
        // counterclockwise.
        const float angle = spoke - turn;
        const glm::vec2 end = center + glm::vec2(std::sin(angle), -std::cos(angle)) * radius * 0.8f;
        list.AddLine(im(center), im(end), rim, radius * 0.12f);
    }
    list.AddCircleFilled(im(center), radius * 0.22f, hub, 24);
}

void drawImage(ImDrawList& list, const ScreenItem& item, bool held, TextureCache& textures) {
    // A plain bar that is not full shows its empty part as a dark track, so a player can read
    // how much is left (half a health bar looked like a short full one).
    if (item.pixels == nullptr && item.fill < 1.0f) {
        list.AddRectFilled(im(item.min), im(item.max),
                           packed(trackColor * glm::vec4(1.0f, 1.0f, 1.0f, item.color.a)), 8.0f);
    }
    // Filled to nothing, it shows nothing more: a zero-wide rounded rectangle still draws its edge.
    if (item.fill <= 0.0f) {
        return;
    }
    if (item.pixels != nullptr) {
        const GLuint texture = textures.texture(item.pixels);
        // The picture is cut off, not squeezed: the rectangle and the texture's right edge shrink
        // by the same share. At a fill of 0.25, a box 200 wide shows the left quarter of the
        // picture in 50 pixels.
        const float right = item.min.x + (item.max.x - item.min.x) * item.fill;
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), im(item.min),
                      ImVec2(right, item.max.y), ImVec2(0, 0), ImVec2(item.fill, 1),
                      packed(item.color));
        return;
    }
    // The names matter only for sprites without pixels, since a real picture has already been
    // drawn and returned above. Both shapes ignore a partial fill.
    if (item.text == "steeringWheel") {
        drawWheel(list, item, held);
        return;
    }
    if (item.text == "circle") {
        const glm::vec2 center = (item.min + item.max) * 0.5f;
        list.AddCircleFilled(im(center), (item.max.x - item.min.x) * 0.5f, packed(item.color), 32);
        return;
    }
    // A plain white image without a picture is a panel: it draws in the screen's panel tone,
    // so the light texts on it stay readable.
    glm::vec4 color = item.color;
    // The text is the sprite's name, so it is empty when the image has no sprite. The image's
    // alpha still scales the panel's, so panels fade with their group.
    if (item.text.empty() && color.r > 0.99f && color.g > 0.99f && color.b > 0.99f) {
        color = glm::vec4(panelColor.r, panelColor.g, panelColor.b, panelColor.a * color.a);
    }
    glm::vec2 high = item.max;
    high.x = item.min.x + (item.max.x - item.min.x) * item.fill;
    // A sheet over the whole window has square corners: rounded, its corners let the screen show.
    const ImVec2 window = ImGui::GetIO().DisplaySize;
    const bool whole =
        item.min.x <= 0.0f && item.min.y <= 0.0f && high.x >= window.x && high.y >= window.y;
    list.AddRectFilled(im(item.min), im(high), packed(color), whole ? 0.0f : 8.0f);
}

void drawSlider(ImDrawList& list, const ScreenItem& item) {
    list.AddRectFilled(im(item.min), im(item.max), packed(trackColor), 6.0f);
    // A track taller than it is wide fills from the bottom, any other from the left. An upright
    // one from y 100 to 300 with a fill of 0.25 is coloured from 250 to 300.
    const bool upright = item.max.y - item.min.y > item.max.x - item.min.x;
    glm::vec2 low = item.min;
    glm::vec2 high = item.max;
    if (upright) {
        low.y = item.max.y - (item.max.y - item.min.y) * item.fill;
    } else {
        high.x = item.min.x + (item.max.x - item.min.x) * item.fill;
    }
    list.AddRectFilled(im(low), im(high), packed(item.color), 6.0f);
}

// The handle keeps its own size and horizontal place; only its height comes from the fill,
// measured up from the bottom of the track. Without a track it stays in the middle of its own
// rectangle.
void drawLever(ImDrawList& list, const ScreenItem& item, const ScreenItem* track) {
    glm::vec2 center = (item.min + item.max) * 0.5f;
    if (track != nullptr) {
        center.y = track->max.y - (track->max.y - track->min.y) * item.fill;
    }
    const glm::vec2 half = (item.max - item.min) * 0.5f;
    list.AddRectFilled(im(center - half), im(center + half), packed(item.color), 8.0f);
    list.AddRect(im(center - half), im(center + half), packed({0, 0, 0, item.color.a}), 8.0f, 0,
                 2.0f);
}

}  // namespace

float canvasScale(const glm::vec2& reference, const glm::vec2& window) {
    // Empty sizes, such as those of a minimized window, give 1, so callers can divide by the
    // result.
    if (reference.x <= 0.0f || reference.y <= 0.0f || window.x <= 0.0f || window.y <= 0.0f) {
        return 1.0f;
    }
    // The smaller ratio, so the whole reference area fits: 800 by 600 in a window of 1600 by 900
    // gives min(2, 1.5) = 1.5.
    return std::min(window.x / reference.x, window.y / reference.y);
}

// Starts at the window's top left and spans its full width; the height scales as it would on a
// canvas with the default resolution.
Strip bannerStrip(const glm::vec2& window) {
    return {glm::vec2(0.0f),
            {window.x, bannerHeight * canvasScale(engine::Canvas::defaultResolution, window)}};
}

std::vector<ScreenItem> layoutScreen(const engine::Scene& scene, const glm::vec2& window) {
    std::vector<ScreenItem> items;
    Layout layout(window, items);
    // Canvases drawn later are appended later, which is the order `pressedAt` and `drawScreen`
    // rely on.
    for (const engine::Canvas* canvas : engine::shownCanvasesInDrawOrder(scene)) {
        layout.canvas(canvas->gameObject(), *canvas);
    }
    return items;
}

const engine::GameObject* pressedAt(const std::vector<ScreenItem>& items, const glm::vec2& point) {
    // Backwards, so the item drawn on top gets the press first.
    for (auto at = items.rbegin(); at != items.rend(); ++at) {
        // Texts let the press through to what they label.
        if (at->kind == ScreenItem::Kind::Text || !at->contains(point)) {
            continue;
        }
        // A disabled button swallows the press, so it does not fall through to whatever is drawn
        // behind it.
        if (at->kind == ScreenItem::Kind::Button && !at->interactable) {
            return nullptr;
        }
        // A slider's lever takes the press anywhere on its track.
        if (at->kind == ScreenItem::Kind::Slider) {
            // A slider without a listed lever as its direct child falls through and is returned
            // itself.
            for (const ScreenItem& item : items) {
                if (item.kind == ScreenItem::Kind::Lever && item.object->parent() == at->object) {
                    return item.object;
                }
            }
        }
        return at->object;
    }
    return nullptr;
}

// Deleting textures needs the GL context they were made in, so the cache has to go before that
// context does.
TextureCache::~TextureCache() {
    for (auto& [key, held] : textures_) {
        glDeleteTextures(1, &held.texture);
    }
}

// Returns the texture for a picture, uploading it on first use; a GL context must be current. The
// picture must not be null, and the callers here check that first.
GLuint TextureCache::texture(const std::shared_ptr<const engine::PixelImage>& picture) {
    auto found = textures_.find(picture.get());
    // The key is only an address, which a new picture can get once an old one is freed. The entry
    // counts only if its weak pointer still leads to this very picture.
    if (found != textures_.end() && found->second.picture.lock() == picture) {
        return found->second.texture;
    }
    if (found != textures_.end()) {
        glDeleteTextures(1, &found->second.texture);  // an old picture at the same address
        textures_.erase(found);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete and would not show its picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows from the top, as ImGui's image corners (0, 0) top left expect.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture->rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    textures_[picture.get()] = {picture, texture};
    return texture;
}

// Frees the textures of pictures nobody holds any more; until then they stay allocated. ImGui's
// draw list stores just the texture's number, so a texture deleted before the frame is rendered
// would be missing from it.
void TextureCache::sweep() {
    for (auto at = textures_.begin(); at != textures_.end();) {
        if (at->second.picture.expired()) {
            glDeleteTextures(1, &at->second.texture);
            // `erase` hands back the next entry, so the loop must not step forward as well.
            at = textures_.erase(at);
        } else {
            ++at;
        }
    }
}

void drawScreen(const std::vector<ScreenItem>& items, const engine::GameObject* heldObject,
                ImFont* font, TextureCache& textures) {
    // The background list lies behind every ImGui window, so tool windows stay on top of the
    // game's UI. It must be filled between ImGui's new frame and its render.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const ScreenItem& item : items) {
        switch (item.kind) {
            case ScreenItem::Kind::Image:
                drawImage(list, item, item.object == heldObject, textures);
                break;
            case ScreenItem::Kind::Button: {
                glm::vec4 color = item.color;
                // Held by the pointer or by the pedal's own state; either one darkens the button
                // to 70 percent.
                if (item.object == heldObject || item.held) {
                    color = glm::vec4(glm::vec3(color) * 0.7f, color.a);
                }
                // Comes after the held tint and replaces its colour, so a disabled button looks
                // grey even while held.
                if (!item.interactable) {
                    color = glm::vec4(0.4f, 0.4f, 0.42f, color.a * 0.8f);
                }
                if (item.pixels != nullptr) {
                    const GLuint texture = textures.texture(item.pixels);
                    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)),
                                  im(item.min), im(item.max), ImVec2(0, 0), ImVec2(1, 1),
                                  packed(color));
                } else {
                    list.AddRectFilled(im(item.min), im(item.max), packed(color), 10.0f);
                }
                list.AddRect(im(item.min), im(item.max), packed({1, 1, 1, color.a * 0.5f}), 10.0f,
                             0, 2.0f);
                // A frame 5 pixels outside the button, so the selection shows whatever the
                // button's own colour or picture is.
                if (item.selected) {
                    const ImVec2 grow(5.0f, 5.0f);
                    list.AddRect(ImVec2(item.min.x - grow.x, item.min.y - grow.y),
                                 ImVec2(item.max.x + grow.x, item.max.y + grow.y),
                                 packed({1.0f, 0.8f, 0.15f, color.a}), 12.0f, 0, 6.0f);
                }
                break;
            }
            case ScreenItem::Kind::Slider:
                drawSlider(list, item);
                break;
            case ScreenItem::Kind::Lever: {
                const ScreenItem* track = nullptr;
                // Pairs a lever with its parent's slider, the same link `pressedAt` uses, so the
                // handle is drawn on the track that takes its presses. The track stays null when
                // the parent has no slider in the list.
                for (const ScreenItem& other : items) {
                    if (other.kind == ScreenItem::Kind::Slider &&
                        other.object == item.object->parent()) {
                        track = &other;
                    }
                }
                drawLever(list, item, track);
                break;
            }
            case ScreenItem::Kind::Text:
                drawText(list, item, font);
                break;
        }
    }
}

}  // namespace desktop
