/*
 * Splits an absolute address into scheme, host, port and target, or refuses it whole.
 * parseWebAddress checks length and characters first, then cuts off scheme, fragment and authority
 * in turn, with splitAuthority separating host from port. resolveRedirect turns each relative form
 * it accepts into absolute text and sends it through the same parser, so a redirect target meets
 * the same rules as a first address.
 */
#include "engine/net/web_address.h"

#include <cctype>
#include <charconv>

namespace engine::net {

namespace {

constexpr std::size_t longestAddress = 4096;

bool isPlainCharacter(unsigned char c) {
    return c > 0x20 && c < 0x7f && c != '\\';
}

bool isPlainText(std::string_view text) {
    for (char ch : text) {
        if (!isPlainCharacter(static_cast<unsigned char>(ch))) {
            return false;
        }
    }
    return true;
}

bool isHostNameCharacter(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.';
}

// In brackets only the character set is checked, not the grouping of an IPv6 address; the shortest
// form accepted is four characters, as in "[::]".
bool isValidHost(std::string_view host) {
    if (host.empty()) {
        return false;
    }
    if (host.front() == '[') {
        if (host.size() < 4 || host.back() != ']') {
            return false;
        }
        for (char ch : host.substr(1, host.size() - 2)) {
            const auto c = static_cast<unsigned char>(ch);
            if (std::isxdigit(c) == 0 && c != ':' && c != '.') {
                return false;
            }
        }
        return true;
    }
    for (char ch : host) {
        if (!isHostNameCharacter(static_cast<unsigned char>(ch))) {
            return false;
        }
    }
    return host.front() != '-' && host.front() != '.';
}

// Parsing must consume the whole text, so "80x" is refused, and so are 65536 and the empty port of
// "host:".
std::optional<int> parsePort(std::string_view digits) {
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        port < 1 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

// Splits "host[:port]" (the authority without user information).
bool splitAuthority(std::string_view authority, WebAddress& address) {
    std::string_view host = authority;
    std::string_view port;
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    // Only a colon after the closing bracket starts a port: "[::1]:8080" has one, while the last
    // colon of "[::1]" lies inside the address.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        const std::optional<int> number = parsePort(port);
        if (!number) {
            return false;
        }
        address.port = *number;
    }
    if (!isValidHost(host)) {
        return false;
    }
    address.host = std::string(host);
    return true;
}

}  // namespace

std::string WebAddress::origin() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

std::optional<WebAddress> parseWebAddress(std::string_view text) {
    if (text.size() > longestAddress || !isPlainText(text)) {
        return std::nullopt;
    }
    WebAddress address;
    std::string_view rest;
    if (text.starts_with("http://")) {
        address.scheme = "http";
        // The default port stands unless splitAuthority finds a written one.
        address.port = 80;
        rest = text.substr(7);
    } else if (text.starts_with("https://")) {
        address.scheme = "https";
        address.port = 443;
        rest = text.substr(8);
    } else {
        return std::nullopt;
    }
    rest = rest.substr(0, rest.find('#'));
    const std::size_t targetStart = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, targetStart);
    if (authority.find('@') != std::string_view::npos || !splitAuthority(authority, address)) {
        return std::nullopt;
    }
    if (targetStart == std::string_view::npos) {
        address.target = "/";
    } else {
        const std::string_view target = rest.substr(targetStart);
        address.target = target.front() == '/' ? std::string(target) : "/" + std::string(target);
    }
    return address;
}

std::optional<WebAddress> resolveRedirect(const WebAddress& from, std::string_view location) {
    if (location.starts_with("http://") || location.starts_with("https://")) {
        return parseWebAddress(location);
    }
    // Tested before the single slash, which would also match and treat the host as a path.
    if (location.starts_with("//")) {
        return parseWebAddress(from.scheme + ":" + std::string(location));
    }
    if (location.starts_with("/")) {
        return parseWebAddress(from.origin() + std::string(location));
    }
    if (location.empty() || location.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    // The query goes first, since it may hold slashes: from "/a/b?r=/c", the location "d" gives
    // the folder "/a/" and so "/a/d".
    const std::string_view path = std::string_view(from.target).substr(0, from.target.find('?'));
    const std::string_view folder = path.substr(0, path.rfind('/') + 1);
    return parseWebAddress(from.origin() + std::string(folder) + std::string(location));
}

}  // namespace engine::net
