#pragma once

#include <memory>

#include "engine/store/memory_settings_store.h"
#include "tests/support/test_app.h"

namespace testing_support {

// An App with an in-memory settings store: a fresh install for every test.
class GameTest : public AppTest {
protected:
    GameTest() {
        app.installService<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
    }

    engine::SettingsStore& store() { return *app.findService<engine::SettingsStore>(); }
};

}  // namespace testing_support
