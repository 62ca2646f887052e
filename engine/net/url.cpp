/*
 * Encodes text for use inside a link and decides which links may be opened. Both work byte by byte
 * without parsing the link's structure: the check looks at the prefix and the character range, not
 * at host or port.
 */
#include "engine/net/url.h"

#include <array>
#include <cctype>

namespace engine::net {

namespace {

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

bool hasAllowedScheme(std::string_view link) {
    constexpr std::array<std::string_view, 3> schemes{"http://", "https://", "market://"};
    for (std::string_view scheme : schemes) {
        if (link.size() > scheme.size() && link.substr(0, scheme.size()) == scheme) {
            return true;
        }
    }
    return false;
}

bool isSafeLinkCharacter(unsigned char c) {
    return c > 0x20 && c < 0x7f && c != '\\';
}

}  // namespace

std::string percentEncode(std::string_view text) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
            continue;
        }
        // The high half of the byte comes first: a space (0x20) becomes "%20", and UTF-8 text
        // yields one escape per non-ASCII byte.
        out.push_back('%');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0x0f]);
    }
    return out;
}

bool isOpenableLink(std::string_view link) {
    if (!hasAllowedScheme(link)) {
        return false;
    }
    for (char ch : link) {
        if (!isSafeLinkCharacter(static_cast<unsigned char>(ch))) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::net
