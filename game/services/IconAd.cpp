/*
 * Turns JSON text into IconAd records, for a single object or for a whole promotion list. Both
 * entry points check the size first, parse with parseFlat and build each record with recordFrom,
 * which keeps a field's default when its value is missing or unusable. CallIcon goes the other way
 * and hands a finished record to the ServerIconAD instance to open its store page.
 */
#include "game/services/IconAd.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "game/services/ServerIconAD.h"

namespace game {

namespace {

using Json = nlohmann::json;

// The list opens at depth 0 and its objects at depth 1; a container any deeper (a nested value in
// a record) is dropped while parsing, so a hostile nesting costs neither stack nor memory.
constexpr int deepestContainer = 1;

// The final false turns exceptions off: malformed text gives a discarded value, which is neither
// an object nor an array, so the callers' type checks catch it.
Json parseFlat(std::string_view text) {
    return Json::parse(
        text.begin(), text.end(),
        [](int depth, Json::parse_event_t event, Json&) {
            const bool opens = event == Json::parse_event_t::object_start ||
                               event == Json::parse_event_t::array_start;
            return !(opens && depth > deepestContainer);
        },
        false);
}

void readText(const Json& object, const char* name, std::size_t longest, std::string& field) {
    const auto found = object.find(name);
    // A text longer than the limit is ignored as a whole, not cut short, since a shortened link
    // would point elsewhere. Length is counted in bytes.
    if (found != object.end() && found->is_string() &&
        found->get_ref<const std::string&>().size() <= longest) {
        field = found->get<std::string>();
    }
}

IconAd recordFrom(const Json& object, const PromotionListLimits& limits) {
    IconAd record;
    const auto id = object.find("id");
    if (id != object.end() && id->is_number_integer()) {
        // Read in the wider type first, so that 3000000000 is seen to exceed int and the default
        // id stays, where a direct conversion would give a different number.
        const auto value = id->get<long long>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            record.id = static_cast<int>(value);
        }
    }
    const auto active = object.find("active");
    // Only a JSON true or false counts; 1 or "true" leaves the default.
    if (active != object.end() && active->is_boolean()) {
        record.active = active->get<bool>();
    }
    readText(object, "bundle_id", limits.maxFieldLength, record.bundle_id);
    readText(object, "image_url", limits.maxFieldLength, record.image_url);
    readText(object, "image_link", limits.maxFieldLength, record.image_link);
    readText(object, "hit_link", limits.maxFieldLength, record.hit_link);
    return record;
}

}  // namespace

void IconAd::describe(engine::TypeBuilder<IconAd>& type) {
    type.name("IconAd")
        .field("id", &IconAd::id)
        .field("bundle_id", &IconAd::bundle_id)
        .field("image_url", &IconAd::image_url)
        .field("active", &IconAd::active)
        .field("image_link", &IconAd::image_link)
        .field("hit_link", &IconAd::hit_link)
        .field("ready", &IconAd::ready)
        .field("spriteRunTime", &IconAd::spriteRunTime);
}

// Text that is too long, malformed or not an object gives a default record, so the caller cannot
// tell these cases from an empty object.
IconAd IconAd::CreateIconFromJSON(const std::string& jsonString) {
    const PromotionListLimits limits;
    if (jsonString.size() > limits.maxBytes) {
        return {};
    }
    const Json object = parseFlat(jsonString);
    return object.is_object() ? recordFrom(object, limits) : IconAd{};
}

bool IconAd::CallIcon() const {
    // Returns false when there is no fetcher; otherwise the result is that of openStorePage.
    ServerIconAD* fetcher = ServerIconAD::serverAdInstance();
    return fetcher != nullptr && fetcher->openStorePage(*this);
}

// Strict about the list but lenient about its fields: one entry that is not an object rejects the
// whole list, while a bad field only keeps its default. An empty array is a valid result with no
// records, distinct from nullopt.
std::optional<std::vector<IconAd>> parsePromotionList(std::string_view body,
                                                      const PromotionListLimits& limits) {
    // Checked before parsing, so an oversized body costs no parsing work; the number of records is
    // known only afterwards.
    if (body.size() > limits.maxBytes) {
        return std::nullopt;
    }
    const Json list = parseFlat(body);
    if (!list.is_array() || list.size() > limits.maxRecords) {
        return std::nullopt;
    }
    std::vector<IconAd> records;
    records.reserve(list.size());
    for (const Json& object : list) {
        if (!object.is_object()) {
            return std::nullopt;
        }
        records.push_back(recordFrom(object, limits));
    }
    return records;
}

}  // namespace game
