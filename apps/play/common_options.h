#pragma once

#include <map>
#include <string>

#include <CLI/CLI.hpp>

#include "apps/play/menu_choices.h"

namespace play {

// Adds --mode, --level, --difficulty, --car, --seed, --content and --data-dir.
inline void addCommonOptions(CLI::App& cli, CommonOptions& options) {
    const std::map<std::string, PlayMode> modes = {{"campaign", PlayMode::Campaign},
                                                   {"free", PlayMode::Free},
                                                   {"football", PlayMode::Football}};
    cli.add_option("--mode", options.mode, "campaign, free or football (default campaign)")
        ->transform(CLI::CheckedTransformer(modes).description(""))
        ->type_name("MODE");
    cli.add_option("--level", options.level, "campaign level 1..15")->capture_default_str();
    cli.add_option("--difficulty", options.difficulty, "football difficulty 1..3")
        ->capture_default_str();
    cli.add_option("--car", options.car, "vehicle index (0 is owned on a fresh install)");
    cli.add_option("--seed", options.seed, "random seed")->capture_default_str();
    cli.add_option("--content", options.contentDir, "content folder (scene files)")
        ->capture_default_str();
    cli.add_option("--data-dir", options.dataDir,
                   "folder of the settings store (default: a fresh temporary folder)");
}

}  // namespace play
