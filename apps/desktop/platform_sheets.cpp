/*
 * Compares the client's counters and sign-in flag with the values kept from the last update, and
 * turns each difference into something to show: a list of lines or a timed notice. The readers
 * return only what the last update left behind. The score list is built again just when a display
 * opens or the count of accepted reports changes.
 */
#include "apps/desktop/platform_sheets.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace desktop {
namespace {

// "football_goals" reads "Football goals".
std::string readable(std::string id) {
    std::replace(id.begin(), id.end(), '_', ' ');
    if (!id.empty()) {
        id[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])));
    }
    return id;
}

}  // namespace

void PlatformSheets::update(const engine::sdk::SimulatedGamesServices& games, double now) {
    if (games.displays().size() > displaysSeen_) {
        // Several displays asked for between two updates count as one: the counter jumps to the
        // new total and only the latest is opened.
        displaysSeen_ = games.displays().size();
        openLeaderboard(games);
    }
    // A score reported while the display is open shows at once, as on a live board.
    if (leaderboardOpen_ && games.acceptedReports() != reportsListed_) {
        listScores(games);
    }
    const bool signedIn = games.isLocalUserAuthenticated();
    if (signedIn != signedIn_) {
        signedIn_ = signedIn;
        notice_ = signedIn ? "Signed in to games services" : "Signed out of games services";
        noticeUntil_ = now + noticeSeconds;
    }
}

std::optional<std::string> PlatformSheets::notice(double now) const {
    // A notice set at 10.0 with 2.5 seconds to live is returned up to, but not at, 12.5.
    if (now >= noticeUntil_) {
        return std::nullopt;
    }
    return notice_;
}

void PlatformSheets::openLeaderboard(const engine::sdk::SimulatedGamesServices& games) {
    shown_ = games.displays().back();
    leaderboardOpen_ = true;
    listScores(games);
}

void PlatformSheets::listScores(const engine::sdk::SimulatedGamesServices& games) {
    reportsListed_ = games.acceptedReports();
    std::map<std::string, std::int64_t> best;
    for (const engine::sdk::ScoreEntry& entry : games.reportedScores()) {
        if (!shown_.empty() && entry.leaderboardId != shown_) {
            continue;
        }
        // emplace leaves an existing entry as it is and returns it, so reports of 3, 7 and 5 start
        // at 3, rise to 7 and stay there.
        auto [at, made] = best.emplace(entry.leaderboardId, entry.score);
        if (!made) {
            at->second = std::max(at->second, entry.score);
        }
    }
    lines_ = {"Leaderboard"};
    if (best.empty()) {
        lines_.push_back(shown_.empty() ? "No scores yet" : readable(shown_) + ": no score yet");
    }
    for (const auto& [id, score] : best) {
        lines_.push_back(readable(id) + ": your best " + std::to_string(score));
    }
    lines_.push_back("Tap to close");
}

}  // namespace desktop
