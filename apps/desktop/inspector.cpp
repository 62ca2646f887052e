/*
 * Draws two ImGui windows that share one selection: a click in the scene tree stores the object,
 * and the inspector window reads it back the next time it draws. The inspector walks the object's
 * components and hands each registered field to a widget chosen by the field's kind, with plain
 * text for kinds that have no editor. Field edits write straight into the component's memory,
 * while the active and enabled boxes post their change to the App's main queue. Both draw methods
 * need an ImGui frame in progress.
 */
#include "apps/desktop/inspector.h"

#include <imgui.h>

#include "engine/io/values.h"

namespace desktop {
namespace {

const ImVec4 inactiveColor{0.55f, 0.55f, 0.55f, 1.0f};

// The limit counts bytes before the dots are added: with limit 160, a text of 200 becomes its
// first 160 plus three dots, and one of exactly 160 stays whole.
std::string shortened(std::string text, size_t limit) {
    if (text.size() > limit) {
        text.resize(limit);
        text += "...";
    }
    return text;
}

// The field's accessor takes a mutable pointer, so the const is cast away here. fieldText puts the
// result straight back into a const pointer and only reads through it.
void* fieldAddress(const engine::FieldInfo& field, const void* owner) {
    return field.address(const_cast<void*>(owner));
}

// Flags and numbers edit in place (between frames, as a script would set them); other kinds
// are shown as text.
void drawField(const engine::FieldInfo& field, void* owner) {
    void* address = field.address(owner);
    // The address is untyped, so the kind alone decides the cast. A new case must cast to exactly
    // the C++ type that is registered for that kind.
    switch (field.type->kind) {
        case engine::ValueKind::Bool:
            ImGui::Checkbox(field.name.c_str(), static_cast<bool*>(address));
            return;
        case engine::ValueKind::Int:
            ImGui::DragInt(field.name.c_str(), static_cast<int*>(address));
            return;
        case engine::ValueKind::Float:
            // The last argument is the change per pixel of dragging, so 20 pixels move the value
            // by about 1.0.
            ImGui::DragFloat(field.name.c_str(), static_cast<float*>(address), 0.05f);
            return;
        default:
            ImGui::TextWrapped("%s: %s", field.name.c_str(), fieldText(field, owner).c_str());
            return;
    }
}

void drawTransform(engine::Transform& transform) {
    const glm::vec3 position = transform.position();
    const glm::vec3 angles = transform.eulerAngles();
    const glm::vec3 scale = transform.localScale();
    ImGui::Text("position %.2f %.2f %.2f", position.x, position.y, position.z);
    ImGui::Text("rotation %.1f %.1f %.1f", angles.x, angles.y, angles.z);
    ImGui::Text("scale    %.2f %.2f %.2f", scale.x, scale.y, scale.z);
}

}  // namespace

std::string fieldText(const engine::FieldInfo& field, const void* owner, size_t limit) {
    const void* address = fieldAddress(field, owner);
    switch (field.type->kind) {
        // Text is taken raw here, without the quotes and escapes that dump() would put around a
        // JSON string.
        case engine::ValueKind::String:
            return shortened(*static_cast<const std::string*>(address), limit);
        default:
            return shortened(engine::io::valueToJson(*field.type, address).dump(), limit);
    }
}

void Inspector::drawScene(engine::App& app) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // FirstUseEver applies only while ImGui has no stored settings for the window, so a panel the
    // user has moved or resized stays as it was left.
    ImGui::SetNextWindowPos(viewport->WorkPos, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(260.0f, viewport->WorkSize.y * 0.7f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin("Scene");
    engine::Scene& scene = app.scene();
    ImGui::Text("%s (build index %d)", scene.name().c_str(), scene.buildIndex());
    ImGui::Separator();
    for (engine::GameObject* root : scene.rootObjects()) {
        drawNode(*root);
    }
    ImGui::End();
}

void Inspector::drawNode(engine::GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty()) {
        // With NoTreePushOnOpen a leaf pushes nothing on ImGui's stack, so the TreePop below has
        // to be skipped for it. The test for children there must stay the same as this one.
        flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    }
    if (selected_ == &object) {
        flags |= ImGuiTreeNodeFlags_Selected;
    }
    const bool inactive = !object.activeInHierarchy();
    if (inactive) {
        ImGui::PushStyleColor(ImGuiCol_Text, inactiveColor);
    }
    // The object's address is the widget id, so siblings with the same name still open and close
    // separately.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s%s", object.name().c_str(),
                                        object.activeSelf() ? "" : " (off)");
    // Popped before the children are drawn, so each child picks its own colour. Push and pop test
    // the same stored flag, which keeps the style stack balanced.
    if (inactive) {
        ImGui::PopStyleColor();
    }
    // A click that opens or closes the node leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        selected_ = &object;
    }
    if (open && !object.children().empty()) {
        for (engine::GameObject* child : object.children()) {
            drawNode(*child);
        }
        ImGui::TreePop();
    }
}

void Inspector::drawInspector(engine::App& app) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot (1, 0) makes this point the window's top right corner, so the panel lies against
    // the right edge whatever its width.
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x, viewport->WorkPos.y),
                            ImGuiCond_FirstUseEver, ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(330.0f, viewport->WorkSize.y * 0.7f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin("Inspector");
    engine::GameObject* object = selected_.get();
    if (object == nullptr) {
        ImGui::TextDisabled("Select an object in the Scene panel.");
        // ImGui wants an End() for each Begin(), so the early return needs its own.
        ImGui::End();
        return;
    }
    ImGui::TextWrapped("%s", object->path().c_str());
    ImGui::Text("tag %s", object->tag().c_str());
    bool active = object->activeSelf();
    if (ImGui::Checkbox("active", &active)) {
        // The checkbox changed only a local copy. The real change waits in the queue, and the Ref
        // is tested when the task runs, since the object may no longer be there by then.
        engine::Ref<engine::GameObject> target = object;
        app.mainQueue().post([target, active] {
            if (target) {
                target->setActive(active);
            }
        });
    }
    drawTransform(object->transform());
    // Leave room for the field names right of the value boxes.
    ImGui::PushItemWidth(-ImGui::GetWindowWidth() * 0.45f);
    for (const auto& component : object->components()) {
        drawComponent(app, *component);
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

void Inspector::drawComponent(engine::App& app, engine::Component& component) {
    const engine::TypeInfo& type = component.type();
    // Widget ids come from labels, and the components all have an "enabled" box. The component's
    // address keeps those ids apart; without it the boxes would collide.
    ImGui::PushID(&component);
    if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        bool enabled = component.enabled();
        if (ImGui::Checkbox("enabled", &enabled)) {
            engine::Ref<engine::Component> target = &component;
            app.mainQueue().post([target, enabled] {
                if (target) {
                    target->setEnabled(enabled);
                }
            });
        }
        // The registry's accessors take the component's own address, as the scene loader does.
        void* owner = &component;
        for (const engine::FieldInfo& field : type.fields) {
            drawField(field, owner);
        }
    }
    // Stands outside the header test because the id was pushed whether or not the header is open.
    ImGui::PopID();
}

}  // namespace desktop
