#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/sdk/analytics.h"

namespace engine::sdk {

enum class AnalyticsEventKind { initialize, design, ad };

struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::initialize;
    // Whether the SDK had been initialised when the event arrived.
    bool initialized = false;
    std::string eventId;
    double value = 0.0;
    AdAction action = AdAction::undefined;
    AdType type = AdType::undefined;
    std::string network;
    std::string placement;
};

// Analytics SDK that keeps every call in order and, when given a path, appends each as one JSON
// line to that file. Throws std::runtime_error naming the file when it cannot be opened or written.
// Main thread only.
class SimulatedAnalytics final : public Analytics {
public:
    explicit SimulatedAnalytics(const std::string& logPath = "");

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    bool initialized() const { return initialized_; }

    void initialize() override;
    void designEvent(const std::string& eventId, double value) override;
    void adEvent(AdAction action, AdType type, const std::string& network,
                 const std::string& placement) override;

private:
    void keep(AnalyticsEvent event);
    void append(const AnalyticsEvent& event);

    std::string path_;
    std::ofstream file_;
    bool initialized_ = false;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine::sdk
