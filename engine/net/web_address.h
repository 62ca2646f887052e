#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// An absolute http or https address split for a request. Only plain addresses are accepted:
// printable ASCII without spaces or backslashes, a host name, IPv4 or bracketed IPv6 host, an
// optional port 1..65535, no user name or password. The fragment is dropped.
struct WebAddress {
    std::string scheme;  // "http" or "https"
    std::string host;    // as written, brackets kept for IPv6
    int port = 0;        // the scheme's default when none is written
    std::string target;  // path and query, starting with "/"

    // "scheme://host:port", what a client connects to.
    std::string origin() const;
    std::string text() const { return origin() + target; }
};

std::optional<WebAddress> parseWebAddress(std::string_view text);

// The address a redirect's Location header points to, read against the address that answered:
// absolute, scheme-relative ("//host/x"), host-relative ("/x") or path-relative ("x"). Empty
// when the result is not an acceptable web address.
std::optional<WebAddress> resolveRedirect(const WebAddress& from, std::string_view location);

}  // namespace engine::net
