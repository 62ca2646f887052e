#pragma once

#include <string>

#include "engine/core/app.h"

namespace desktop {

// A registered field's value as text: numbers, flags and text as they are, everything else in
// the JSON shape scene files use (references by path, assets by name), shortened to `limit`.
std::string fieldText(const engine::FieldInfo& field, const void* owner, size_t limit = 160);

// The "Scene" panel (the hierarchy with active flags; a click selects an object) and the
// "Inspector" panel (the selected object's components and their registered fields, read through
// the type registry; flags and numbers can be edited).
class Inspector {
public:
    void drawScene(engine::App& app);
    void drawInspector(engine::App& app);

    engine::GameObject* selected() const { return selected_.get(); }
    void select(engine::GameObject* object) { selected_ = object; }

private:
    void drawNode(engine::GameObject& object);
    void drawComponent(engine::App& app, engine::Component& component);

    engine::Ref<engine::GameObject> selected_;
};

}  // namespace desktop
