#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/Sprite.h"

namespace game {

// One promoted app of the cross-promotion list. The first six fields come from the server's JSON
// under these names; the rest are filled in on the device once its icon is downloaded.
struct IconAd {
    static void describe(engine::TypeBuilder<IconAd>& type);

    int id = 0;
    std::string bundle_id;
    std::string image_url;
    bool active = false;
    std::string image_link;
    std::string hit_link;

    std::shared_ptr<const engine::PixelImage> myTexture;
    bool ready = false;
    std::shared_ptr<engine::Sprite> spriteRunTime;

    // A record from the text of one JSON object. Fields absent, of another type or out of range
    // keep their defaults (0, empty, false); text that is not one JSON object gives a record of
    // defaults, which the `active` filter drops.
    static IconAd CreateIconFromJSON(const std::string& jsonString);

    // Opens the store page of `bundle_id` through the fetcher of the run, as a slot tap does.
    // Returns whether a link was opened.
    bool CallIcon() const;
};

// Bounds on a promotion list read from a server.
struct PromotionListLimits {
    std::size_t maxBytes = 256u * 1024u;
    std::size_t maxRecords = 100;
    std::size_t maxFieldLength = 2048;
};

// Reads the server's answer: a JSON array of objects, each giving one record (as
// `CreateIconFromJSON`; nested values are ignored). Empty when the body is not a JSON array of
// objects within the limits: no record is kept from it. A pure function of its input.
std::optional<std::vector<IconAd>> parsePromotionList(std::string_view body,
                                                      const PromotionListLimits& limits = {});

}  // namespace game
