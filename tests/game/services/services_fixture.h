#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/platform.h"
#include "engine/store/memory_settings_store.h"
#include "tests/support/test_app.h"

namespace services_test {

// A fresh App with an in-memory settings store and the simulated platform SDKs.
class ServicesTest : public testing_support::AppTest {
protected:
    ServicesTest()
        : store(app.installService<engine::SettingsStore>(
              std::make_unique<engine::MemorySettingsStore>())),
          platform(app.require<engine::sdk::Platform>()),
          ads(platform.simulatedAds()) {}

    void setOnline(bool online) { platform.reachability().setInternetReachable(online); }

    // Unit ids of the ad calls of one kind, in order.
    std::vector<std::string> units(engine::sdk::AdFormat format, engine::sdk::AdCall call) const {
        std::vector<std::string> found;
        for (const engine::sdk::AdCallRecord& record : ads.calls()) {
            if (record.format == format && record.call == call) {
                found.push_back(record.unitId);
            }
        }
        return found;
    }

    engine::SettingsStore& store;
    engine::sdk::Platform& platform;
    engine::sdk::SimulatedAdsSdk& ads;
};

}  // namespace services_test
