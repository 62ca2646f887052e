/*
 * Builds the validators that look at an option's text and the wrapper that runs the parse with
 * them. Each validator follows CLI11's convention: an empty string accepts the value, and other
 * text is the message for the refusal. The text is only inspected here, and the converted number
 * is dropped, so CLI11 still does its own conversion afterwards. A refusal surfaces as a parse
 * error, which parseCommandLine turns into an exit status.
 */
#include "apps/play/option_checks.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace play {
namespace {

namespace fs = std::filesystem;

std::string echoed(const std::string& text) {
    // Values are echoed in messages; a pasted blob must not flood the terminal.
    constexpr size_t longest = 80;
    return "'" + (text.size() > longest ? text.substr(0, longest) + "..." : text) + "'";
}

// Succeeds only when the number uses up the whole text: "12x" stops at the x and "" yields no
// number, so both fail. from_chars also refuses leading spaces, a plus sign, values too large for
// Number and, for an unsigned Number, a minus sign.
template <class Number>
bool parseWhole(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Stream formatting keeps the bounds short in messages: 0.5 gives "0.5", where std::to_string
// would give "0.500000".
std::string show(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// With the error_code overload a failed lookup comes back as a status instead of an exception, so
// the validators can answer with a message.
fs::file_status statusOf(const std::string& text) {
    std::error_code ignored;
    return fs::status(fs::path(text), ignored);
}

}  // namespace

CLI::Validator wholeNumberIn(int64_t least, int64_t most) {
    const std::string range = std::to_string(least) + ".." + std::to_string(most);
    // Bounds and range text are captured by copy because the validator is used after this function
    // has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            int64_t value = 0;
            if (!parseWhole(text, value) || value < least || value > most) {
                return echoed(text) + " is not a whole number in " + range;
            }
            return {};
        },
        "INT in " + range);
}

CLI::Validator unsignedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t value = 0;
            if (!parseWhole(text, value)) {
                return echoed(text) + " is not a whole number in 0..18446744073709551615";
            }
            return {};
        },
        "UINT");
}

CLI::Validator numberIn(double least, double most) {
    const std::string range = show(least) + ".." + show(most);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use, so "1.5x" leaves `end` short of
            // the text's end. An overflow such as 1e999 becomes infinity and falls to the isfinite
            // test.
            const bool whole = !text.empty() && end == text.c_str() + text.size();
            // Written so that NaN fails too.
            if (!whole || !std::isfinite(value) || !(value >= least && value <= most)) {
                return echoed(text) + " is not a number in " + range;
            }
            return {};
        },
        "NUMBER in " + range);
}

CLI::Validator regularFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const fs::file_status status = statusOf(text);
            if (!fs::exists(status)) {
                return echoed(text) + " does not exist";
            }
            if (!fs::is_regular_file(status)) {
                return echoed(text) + " is not a regular file";
            }
            return {};
        },
        "FILE");
}

CLI::Validator existingFolder() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (!fs::is_directory(statusOf(text))) {
                return echoed(text) + " is not a folder";
            }
            return {};
        },
        "DIR");
}

CLI::Validator folderOrMissing() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const fs::file_status status = statusOf(text);
            if (fs::exists(status) && !fs::is_directory(status)) {
                return echoed(text) + " is not a folder";
            }
            return {};
        },
        "DIR");
}

CLI::Validator outputFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const fs::file_status status = statusOf(text);
            if (fs::exists(status) && !fs::is_regular_file(status)) {
                return echoed(text) + " is not a regular file";
            }
            // A bare name such as "out.txt" has no parent part and means the current folder, so
            // there is no folder to look up.
            const fs::path parent = fs::path(text).parent_path();
            if (!parent.empty() && !fs::is_directory(statusOf(parent.string()))) {
                return echoed(text) + " is not in an existing folder";
            }
            // Empty text gets past both tests above, having neither a file nor a parent, so it
            // needs its own refusal.
            if (text.empty()) {
                return "an empty file name";
            }
            return {};
        },
        "FILE");
}

std::optional<int> parseCommandLine(CLI::App& cli, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err) {
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 throws for --help too, with exit code 0; its various error codes are all folded
        // into 1.
        return cli.exit(error, out, err) == 0 ? 0 : 1;
    }
    return std::nullopt;
}

}  // namespace play
