#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace engine::physics_detail {
namespace {

// Resting contacts sit within a few millimetres of the surface.
constexpr float collisionTouch = 0.005f;

auto key(const ContactPair& pair) {
    return std::make_tuple(pair.trigger, pair.first.party, pair.second.party);
}

bool keyLess(const ContactPair& a, const ContactPair& b) {
    return key(a) < key(b);
}

// Deepest first among equal keys, so the merge keeps the deepest point.
bool candidateLess(const ContactPair& a, const ContactPair& b) {
    if (key(a) != key(b)) {
        return key(a) < key(b);
    }
    return a.distance < b.distance;
}

bool touches(const ContactPair& pair) {
    return pair.distance <= (pair.trigger ? 0.0f : collisionTouch);
}

bool involves(const ContactSide& side, const void* party) {
    return side.collider == party || side.body == party;
}

}  // namespace

void ContactTracker::addCandidate(ContactPair pair) {
    if (pair.second.party < pair.first.party) {
        std::swap(pair.first, pair.second);
    }
    candidates_.push_back(pair);
}

void ContactTracker::finishStep(std::vector<ContactEvent>& events) {
    std::sort(candidates_.begin(), candidates_.end(), candidateLess);
    candidates_.erase(
        std::unique(candidates_.begin(), candidates_.end(),
                    [](const ContactPair& a, const ContactPair& b) { return key(a) == key(b); }),
        candidates_.end());
    next_.clear();
    enters_.clear();
    stays_.clear();
    auto known = current_.begin();
    for (const ContactPair& candidate : candidates_) {
        for (; known != current_.end() && keyLess(*known, candidate); ++known) {
            events.push_back({ContactKind::Exit, *known});
        }
        if (known != current_.end() && key(*known) == key(candidate)) {
            // Keep the colliders of the start, so the exit names the same ones.
            ContactPair kept = *known;
            kept.point = candidate.point;
            kept.distance = candidate.distance;
            kept.first.velocity = candidate.first.velocity;
            kept.second.velocity = candidate.second.velocity;
            next_.push_back(kept);
            if (kept.trigger) {
                stays_.push_back({ContactKind::Stay, kept});
            }
            ++known;
        } else if (touches(candidate)) {
            next_.push_back(candidate);
            enters_.push_back({ContactKind::Enter, candidate});
        }
    }
    for (; known != current_.end(); ++known) {
        events.push_back({ContactKind::Exit, *known});
    }
    events.insert(events.end(), enters_.begin(), enters_.end());
    events.insert(events.end(), stays_.begin(), stays_.end());
    current_.swap(next_);
    candidates_.clear();
}

void ContactTracker::endPairsOf(const void* party, std::vector<ContactEvent>& events) {
    auto ends = [&](const ContactPair& pair) {
        return involves(pair.first, party) || involves(pair.second, party);
    };
    for (const ContactPair& pair : current_) {
        if (ends(pair)) {
            events.push_back({ContactKind::Exit, pair});
        }
    }
    std::erase_if(current_, ends);
}

ContactPair* ContactTracker::find(const ContactPair& pair) {
    auto found = std::lower_bound(current_.begin(), current_.end(), pair, keyLess);
    return found != current_.end() && key(*found) == key(pair) ? &*found : nullptr;
}

}  // namespace engine::physics_detail
