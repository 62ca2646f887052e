/*
 * Registers the options that choose what is played, the car, the seed and the folders, and ties
 * each to a field of a CommonOptions that the caller keeps alive through the parse. Every option
 * has a check or a transform, so a bad value is refused while parsing.
 */
#include "apps/play/common_options.h"

#include <map>
#include <string>

#include "apps/play/option_checks.h"
#include "engine/net/web_address.h"
#include "game/state/gameConstants.h"

namespace play {

void addCommonOptions(CLI::App& cli, CommonOptions& options) {
    const std::map<std::string, PlayMode> modes = {{"campaign", PlayMode::Campaign},
                                                   {"free", PlayMode::Free},
                                                   {"football", PlayMode::Football}};
    // The transformer swaps the typed word for its PlayMode value before it is stored, so "free"
    // arrives as PlayMode::Free. The empty description keeps the map's own listing out of the
    // help.
    cli.add_option("--mode", options.mode, "campaign, free or football (default campaign)")
        ->transform(CLI::CheckedTransformer(modes).description(""))
        ->type_name("MODE");
    cli.add_option("--level", options.level, "campaign level")
        ->check(wholeNumberIn(1, campaignLevelCount))
        ->capture_default_str();
    cli.add_option("--difficulty", options.difficulty, "football difficulty")
        ->check(wholeNumberIn(1, footballDifficultyCount))
        ->capture_default_str();
    // Five cars would allow 0..4. The size is cast to a signed type before the subtraction, so an
    // empty list would give -1 and not wrap to a huge number.
    const auto lastCar = static_cast<int64_t>(game::gameConstants::cars.size()) - 1;
    cli.add_option("--car", options.car, "vehicle index (0 is owned on a fresh install)")
        ->check(wholeNumberIn(0, lastCar));
    cli.add_option("--seed", options.seed, "random seed")
        ->check(unsignedNumber())
        ->capture_default_str();
    cli.add_option("--content", options.contentDir, "content folder (scene files)")
        ->check(existingFolder())
        ->capture_default_str();
    cli.add_option("--data-dir", options.dataDir,
                   "folder of the settings store (default: a fresh temporary folder)")
        ->check(folderOrMissing());
    // A CLI11 validator answers with an empty string to accept the value; any other text is the
    // error shown.
    cli.add_option("--promo-url", options.promoUrl,
                   "address of the cross-promotion list (http or https; default: the content's)")
        ->check(CLI::Validator(
            [](const std::string& url) {
                return engine::net::parseWebAddress(url) ? std::string()
                                                         : "not an http or https address";
            },
            "URL"));
}

}  // namespace play
