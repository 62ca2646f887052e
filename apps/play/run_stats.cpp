/*
 * Takes a one-moment count of what the running game holds and turns it into a single line of text,
 * so that two such lines can be compared by eye. Collecting pulls its numbers from the app, from
 * services that may be absent and from the kernel's status file; formatting works only on the
 * filled struct and reads nothing live. No state is kept between calls.
 */
#include "apps/play/run_stats.h"

#include <btBulletDynamicsCommon.h>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/physics_world.h"
#include "engine/store/settings_store.h"
#include "engine/tween/Tweener.h"

namespace play {
namespace {

// A "Name:   1234 kB" line of /proc/self/status.
size_t statusKiB(const std::string& name) {
    // Where the system has no such file the stream fails to open, the loop never runs and the
    // result is 0, the same as for a name that is not listed.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon is part of the match, so a longer key that merely begins with `name` is not
        // taken for it.
        if (line.starts_with(name + ":")) {
            std::istringstream value(line.substr(name.size() + 1));
            size_t kib = 0;
            // Extraction skips the padding and stops at the unit: from "VmRSS:   41234 kB" the
            // rest is "   41234 kB" and `kib` becomes 41234. If no number can be read, `kib` is 0.
            value >> kib;
            return kib;
        }
    }
    return 0;
}

}  // namespace

size_t residentKiB() {
    return statusKiB("VmRSS");
}

size_t peakResidentKiB() {
    return statusKiB("VmHWM");
}

RunStats collectStats(engine::App& app) {
    RunStats stats;
    stats.loads = app.scenes().loadsDone();
    stats.buildIndex = app.scene().buildIndex();
    stats.scene = app.scene().census();
    stats.services = app.serviceCount();
    stats.systems = app.systemCount();
    // A service the app does not have comes back as null, and its count then stays at the struct's
    // 0; the same holds for the three lookups below. A 0 can thus mean either "none" or "no such
    // service".
    if (auto* physics = app.findService<engine::PhysicsWorld>()) {
        stats.physicsObjects = static_cast<size_t>(physics->bulletWorld().getNumCollisionObjects());
    }
    if (auto* tweener = app.findService<engine::Tweener>()) {
        stats.tweens = tweener->count();
    }
    stats.logLines = app.log().lines().size();
    if (auto* audio = app.findService<engine::AudioSystem>()) {
        stats.soundsRecorded = audio->plays().size();
    }
    if (auto* store = app.findService<engine::SettingsStore>()) {
        stats.storeEntries = store->entries().size();
    }
    stats.residentKiB = residentKiB();
    stats.peakResidentKiB = peakResidentKiB();
    return stats;
}

std::string formatStats(const RunStats& stats) {
    const engine::SceneCensus& scene = stats.scene;
    std::ostringstream line;
    line << "loads " << stats.loads << " scene " << stats.buildIndex << " objects " << scene.objects
         << " (kept " << scene.keptObjects << ") components " << scene.components << " hooks "
         << scene.hooks << " queued " << scene.queued << " sequences " << scene.sequences
         << " calls " << scene.delayedCalls << " scheduler entries " << scene.schedulerEntries
         << " services " << stats.services << " systems " << stats.systems << " physics objects "
         << stats.physicsObjects << " tweens " << stats.tweens << " log lines " << stats.logLines
         << " sounds recorded " << stats.soundsRecorded << " store entries " << stats.storeEntries
         << " rss " << stats.residentKiB << " KiB (peak " << stats.peakResidentKiB << " KiB)";
    return line.str();
}

}  // namespace play
