// Pieces shared by the WinINet stand-in's sources; not for callers.
#pragma once

#include <string>
#include <string_view>

#include "platform/net/wininet.h"

namespace wininet {

// A URL split into its parts (views into the URL text).
struct UrlParts {
  std::string_view scheme, user, password, host, path, extra;  // extra: "?query#fragment"
  INTERNET_SCHEME nScheme = INTERNET_SCHEME_UNKNOWN;
  INTERNET_PORT port = 0;
  bool hasPort = false;
};

bool SplitUrl(std::string_view url, UrlParts* parts);
INTERNET_SCHEME SchemeOf(std::string_view scheme);
// %XX for unsafe characters (controls, space, non-ASCII, "<>\"\\^`{|}"), or spaces only.
std::string EscapeUnsafe(std::string_view s, bool spacesOnly, bool percentToo);
std::string Unescape(std::string_view s);
std::string RemoveDotSegments(std::string_view path);

// "a=1; b=2" for the stored cookies that match host and path; empty when none.
std::string CookieHeaderFor(const std::string& host, std::string_view path);
void ClearCookiesForTests();

}  // namespace wininet
