/*
 * Turns each analytics call into an AnalyticsEvent stamped with the current initialized flag, then
 * passes it through keep, which logs it before storing it. Only initialize sets the flag and
 * nothing clears it, so calls made earlier are recorded with false, not refused. An empty path
 * leaves the log closed and the events in memory only.
 */
#include "engine/sdk/simulated_analytics.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::sdk {

namespace {

nlohmann::json toJson(const AnalyticsEvent& event) {
    nlohmann::json line{{"initialized", event.initialized}};
    switch (event.kind) {
        case AnalyticsEventKind::initialize:
            line["event"] = "initialize";
            break;
        case AnalyticsEventKind::design:
            line["event"] = "design";
            line["id"] = event.eventId;
            line["value"] = event.value;
            break;
        case AnalyticsEventKind::ad:
            line["event"] = "ad";
            // Enums are logged as integers, so renumbering their enumerators changes what the log
            // lines mean.
            line["action"] = static_cast<int>(event.action);
            line["type"] = static_cast<int>(event.type);
            line["network"] = event.network;
            line["placement"] = event.placement;
            break;
    }
    return line;
}

}  // namespace

SimulatedAnalytics::SimulatedAnalytics(const std::string& logPath) : path_(logPath) {
    if (path_.empty()) {
        return;
    }
    file_.open(path_, std::ios::app);
    if (!file_) {
        throw std::runtime_error("analytics log '" + path_ + "': cannot open for appending");
    }
}

void SimulatedAnalytics::initialize() {
    initialized_ = true;
    keep({AnalyticsEventKind::initialize, true, {}, 0.0, {}, {}, {}, {}});
}

void SimulatedAnalytics::designEvent(const std::string& eventId, double value) {
    keep({AnalyticsEventKind::design, initialized_, eventId, value, {}, {}, {}, {}});
}

void SimulatedAnalytics::adEvent(AdAction action, AdType type, const std::string& network,
                                 const std::string& placement) {
    keep({AnalyticsEventKind::ad, initialized_, {}, 0.0, action, type, network, placement});
}

void SimulatedAnalytics::keep(AnalyticsEvent event) {
    // The write comes first: it needs the event before the move below, and if it throws, the event
    // is not kept in events_ either.
    append(event);
    events_.push_back(std::move(event));
}

void SimulatedAnalytics::append(const AnalyticsEvent& event) {
    if (path_.empty()) {
        return;
    }
    // Replace invalid UTF-8 instead of throwing: event ids come from game data.
    file_ << toJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing after each line brings a write error to light in the call that caused it, not in a
    // later one.
    file_.flush();
    if (!file_) {
        throw std::runtime_error("analytics log '" + path_ + "': cannot write");
    }
}

}  // namespace engine::sdk
