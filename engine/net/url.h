#pragma once

#include <string>
#include <string_view>

namespace engine::net {

// Percent-encodes everything outside the unreserved set (RFC 3986: letters, digits, "-._~"), so
// the result can stand as one query value or path segment and cannot add separators of its own.
std::string percentEncode(std::string_view text);

// True for an absolute http, https or market link free of whitespace, control characters and
// backslashes: the only links a link opener hands to the platform.
bool isOpenableLink(std::string_view link);

}  // namespace engine::net
