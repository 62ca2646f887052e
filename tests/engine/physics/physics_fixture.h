#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/physics_world.h"
#include "tests/support/hook_recorder.h"
#include "tests/support/test_app.h"

namespace physics_test {

// A fresh App whose frames are one physics step (0.02 s) each.
class PhysicsTest : public testing_support::AppTest {
protected:
    PhysicsTest() { frameStep = 0.02f; }

    engine::PhysicsWorld& world() { return app.service<engine::PhysicsWorld>(); }

    // A 100 x 100 floor whose top is at y = 0. Its size is set after the collider is enabled,
    // as code that builds objects at run time does.
    engine::GameObject& floor() {
        engine::GameObject& ground = make("Ground");
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<engine::BoxCollider>().size = {100.0f, 1.0f, 100.0f};
        return ground;
    }

    engine::GameObject& box(const std::string& name, const glm::vec3& position, float size = 1.0f) {
        engine::GameObject& object = make(name);
        object.transform().setPosition(position);
        object.addComponent<engine::Rigidbody>();
        object.addComponent<engine::BoxCollider>().size = glm::vec3(size);
        return object;
    }

    engine::GameObject& zone(const std::string& name, const glm::vec3& position, float size) {
        engine::GameObject& object = make(name);
        object.transform().setPosition(position);
        auto& volume = object.addComponent<engine::BoxCollider>();
        volume.size = glm::vec3(size);
        volume.isTrigger = true;
        return object;
    }

    // A floating ball (no gravity) moving at `velocity`.
    engine::GameObject& mover(const std::string& name, const glm::vec3& position,
                              const glm::vec3& velocity) {
        engine::GameObject& object = make(name);
        object.transform().setPosition(position);
        auto& body = object.addComponent<engine::Rigidbody>();
        body.useGravity = false;
        body.setVelocity(velocity);
        object.addComponent<engine::SphereCollider>().radius = 0.5f;
        return object;
    }

    static engine::Rigidbody& bodyOf(engine::GameObject& object) {
        return *object.getComponent<engine::Rigidbody>();
    }

    // The journal entries of one label whose hook name contains `part`.
    std::vector<std::string> events(const std::string& label, const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& entry : journal) {
            if (entry.rfind(label + ".", 0) == 0 && entry.find(part) != std::string::npos) {
                found.push_back(entry.substr(label.size() + 1));
            }
        }
        return found;
    }

    size_t count(const std::string& entry) const {
        return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry));
    }
};

}  // namespace physics_test
