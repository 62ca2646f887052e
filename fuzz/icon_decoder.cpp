// Fuzzes the icon decoder: downloaded picture bytes, decoded within the file and size caps.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A refused picture comes back with its reason; that is the decoder's answer.
    engine::net::decodePng(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
