#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "apps/play/runner.h"

namespace play {

// Where the options every front end shares (what to play, and where its data lives) are kept.
struct CommonOptionTargets {
    PlayMode& mode;
    int& level;
    int& difficulty;
    int& car;
    uint64_t& seed;
    std::filesystem::path& contentDir;
    std::optional<std::filesystem::path>& dataDir;
};

// Adds --mode, --level, --difficulty, --car, --seed, --content and --data-dir.
inline void addCommonOptions(CLI::App& cli, const CommonOptionTargets& to) {
    const std::map<std::string, PlayMode> modes = {{"campaign", PlayMode::Campaign},
                                                   {"free", PlayMode::Free},
                                                   {"football", PlayMode::Football}};
    cli.add_option("--mode", to.mode, "campaign, free or football (default campaign)")
        ->transform(CLI::CheckedTransformer(modes).description(""))
        ->type_name("MODE");
    cli.add_option("--level", to.level, "campaign level 1..15")->capture_default_str();
    cli.add_option("--difficulty", to.difficulty, "football difficulty 1..3")
        ->capture_default_str();
    cli.add_option("--car", to.car, "vehicle index (0 is owned on a fresh install)");
    cli.add_option("--seed", to.seed, "random seed")->capture_default_str();
    cli.add_option("--content", to.contentDir, "content folder (scene files)")
        ->capture_default_str();
    cli.add_option("--data-dir", to.dataDir,
                   "folder of the settings store (default: a fresh temporary folder)");
}

}  // namespace play
