// Fuzzes the scene loader: a scene file's bytes are read and checked against every registered
// type, as a scene of the build is at its first load. Includes resolve from the real scenes folder.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/scene_file.h"
#include "fuzz/fuzz_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        engine::io::SceneFile::parse(text, "fuzz.json", fuzzing::allTypes(), {},
                                     CARCOMBAT_CONTENT_DIR "/scenes");
    } catch (const engine::Error&) {
        // The loader's answer to a bad file: a message naming the file, object and field.
    }
    return 0;
}
