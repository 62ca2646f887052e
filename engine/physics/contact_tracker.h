#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

// One side of a contact. `party` identifies what the pair is tracked by: the body (or the static
// collider) for collisions, the collider for trigger overlaps.
struct ContactSide {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    uint64_t party = 0;
    glm::vec3 velocity{0.0f};
};

struct ContactPair {
    bool trigger = false;
    ContactSide first;
    ContactSide second;
    glm::vec3 point{0.0f};
    float distance = 0.0f;  // of the deepest contact point; negative when overlapping
    // Each side's enter was delivered: only such a side is sent the exit.
    bool firstAnnounced = false;
    bool secondAnnounced = false;
};

enum class ContactKind { Enter, Stay, Exit };

struct ContactEvent {
    ContactKind kind;
    ContactPair pair;
};

// Turns each step's raw contacts into enter / stay / exit events by comparing them with the
// pairs of the step before. A new pair must really touch (deepest point at or inside the
// surface); a known pair lasts while Bullet keeps any contact point, so resting contacts do not
// flicker.
class ContactTracker {
public:
    void clearCandidates() { candidates_.clear(); }
    // No candidate this step and no current pair: finishing the step would report nothing.
    bool idle() const { return candidates_.empty() && current_.empty(); }
    void addCandidate(ContactPair pair);
    // Appends the step's exits, enters and stays (trigger pairs only), in that order.
    void finishStep(std::vector<ContactEvent>& events);
    // Ends every current pair that involves this collider or body; appends their exits.
    void endPairsOf(const void* party, std::vector<ContactEvent>& events);
    // The current pair with the same parties, or null; valid until the pairs change.
    ContactPair* find(const ContactPair& pair);
    const std::vector<ContactPair>& current() const { return current_; }

private:
    std::vector<ContactPair> current_;
    struct CandidateKey {
        bool trigger;
        uint64_t first;
        uint64_t second;
        float distance;
        uint32_t index;
    };

    std::vector<ContactPair> candidates_;
    std::vector<CandidateKey> order_;
    std::vector<ContactPair> sorted_;
    std::vector<ContactPair> next_;
    std::vector<ContactEvent> enters_;
    std::vector<ContactEvent> stays_;
};

}  // namespace engine::physics_detail
