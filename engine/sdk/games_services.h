#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine::sdk {

struct GamesServicesConfig {
    bool debugLogging = false;
};

// The games-services client: sign-in and leaderboards. Every completion callback runs on the main
// loop, between frames, never inside the call that started it.
class GamesServices {
public:
    virtual ~GamesServices() = default;

    virtual void configure(const GamesServicesConfig& config) = 0;
    // Makes this client the platform's active social platform.
    virtual void activate() = 0;
    virtual void authenticate(std::function<void(bool success)> onDone) = 0;
    virtual bool isLocalUserAuthenticated() const = 0;
    virtual void reportScore(const std::string& leaderboardId, std::int64_t score,
                             std::function<void(bool success)> onDone) = 0;
    virtual void showLeaderboards() = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
};

}  // namespace engine::sdk
