// Fuzzes the cross-promotion list reader: a server's answer, as the fetcher receives it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/services/IconAd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bad bodies give no list; that is the reader's answer, never an exception.
    game::parsePromotionList(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
