// Pieces shared by the WinINet stand-in's sources; not for callers.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// One hop of a redirect: the request as it went out, turned into the request for the next hop.
struct RedirectHop {
  std::string verb, host, object;
  INTERNET_PORT port = 0;
  bool secure = false, hasBody = false;
  std::vector<std::pair<std::string, std::string>> headers;
  bool otherServer = false;  // set: the next hop goes to another server
};
// Resolves Location against `from` and applies the hop's rules; 0, or the error that stops it.
DWORD FollowRedirect(const std::string& from, int status, std::string_view location, RedirectHop* hop);

// "a=1; b=2" for the stored cookies that match host and path; empty when none.
std::string CookieHeaderFor(const std::string& host, std::string_view path);
void ClearCookiesForTests();

}  // namespace wininet
