/*
 * Turns each step's contact candidates into enter, stay and exit events by comparing them with the
 * pairs already in contact. addCandidate gathers pairs; finishStep sorts them, drops duplicates
 * and merges them with current_, then makes the result the new current_. That list must stay in
 * key order, because the merge and the binary search in find both rely on it.
 */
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

// Asked only of new pairs: a known pair lasts while it is still a candidate, so a gap wavering
// around 0.005 does not alternate between enter and exit.
bool touches(const ContactPair& pair) {
    return pair.distance <= (pair.trigger ? 0.0f : collisionTouch);
}

bool involves(const ContactSide& side, const void* party) {
    return side.collider == party || side.body == party;
}

}  // namespace

void ContactTracker::addCandidate(ContactPair pair) {
    // Ordering the sides by party gives A-B and B-A the same key.
    if (pair.second.party < pair.first.party) {
        std::swap(pair.first, pair.second);
    }
    candidates_.push_back(pair);
}

void ContactTracker::finishStep(std::vector<ContactEvent>& events) {
    // Sort small keys, not the pairs: deepest first among equal keys, so the first one is kept.
    order_.clear();
    for (size_t index = 0; index < candidates_.size(); ++index) {
        const ContactPair& pair = candidates_[index];
        order_.push_back({pair.trigger, pair.first.party, pair.second.party, pair.distance,
                          static_cast<uint32_t>(index)});
    }
    // For one pair at distances 0.01 and -0.02, the -0.02 entry sorts first and is the one kept;
    // the index settles ties by arrival.
    std::sort(order_.begin(), order_.end(), [](const CandidateKey& a, const CandidateKey& b) {
        return std::tie(a.trigger, a.first, a.second, a.distance, a.index) <
               std::tie(b.trigger, b.first, b.second, b.distance, b.index);
    });
    sorted_.clear();
    for (size_t index = 0; index < order_.size(); ++index) {
        const CandidateKey& at = order_[index];
        if (index > 0 && at.trigger == order_[index - 1].trigger &&
            at.first == order_[index - 1].first && at.second == order_[index - 1].second) {
            continue;
        }
        sorted_.push_back(candidates_[at.index]);
    }
    candidates_.swap(sorted_);
    next_.clear();
    enters_.clear();
    stays_.clear();
    auto known = current_.begin();
    for (const ContactPair& candidate : candidates_) {
        // Known pairs sorting before this candidate have no match this step, so they end.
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
    // Exits are already in the list, so the step reports exits, then enters, then stays.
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
    // Erasing keeps the remaining order, and stops the next finishStep from reporting the same
    // exit twice.
    std::erase_if(current_, ends);
}

ContactPair* ContactTracker::find(const ContactPair& pair) {
    // The sides must be in addCandidate's order to match. The returned pointer leads into
    // current_, so finishStep or endPairsOf can invalidate it.
    auto found = std::lower_bound(current_.begin(), current_.end(), pair, keyLess);
    return found != current_.end() && key(*found) == key(pair) ? &*found : nullptr;
}

}  // namespace engine::physics_detail
