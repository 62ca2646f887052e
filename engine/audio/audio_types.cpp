/*
 * Adds AudioSource to the type registry it is given.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void registerAudioTypes(TypeRegistry& types) {
    types.add<AudioSource>();
}

}  // namespace engine
