#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/app.h"

namespace play {

// What a run holds at one moment, to see whether anything grows over a long session: the live
// scene's census, what lives beside it for the whole run (services, frame systems, physics
// objects, tweens, the records of log lines and sounds, the store's cache) and the process's
// memory.
struct RunStats {
    int64_t loads = 0;
    int buildIndex = -1;
    engine::SceneCensus scene;
    size_t services = 0;
    size_t systems = 0;
    size_t physicsObjects = 0;  // collision objects in the physics world
    size_t tweens = 0;
    size_t logLines = 0;
    size_t soundsRecorded = 0;
    size_t storeEntries = 0;
    size_t residentKiB = 0;
    size_t peakResidentKiB = 0;
};

RunStats collectStats(engine::App& app);
// One line: "loads 3 scene 6 objects 512 (kept 4) components ... rss 41234 KiB".
std::string formatStats(const RunStats& stats);

// The process's resident memory now and at its peak; 0 where the system does not say.
size_t residentKiB();
size_t peakResidentKiB();

}  // namespace play
