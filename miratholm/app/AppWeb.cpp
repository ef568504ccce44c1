/*
 * Decides what a web page is told about the user by comparing the host of its URL with the host of
 * the configured HTML server. BuildWebHeaders collects name and value pairs once, then writes each
 * as a header line and, on request, as a cookie scoped by ServerCookieUrl or CookieUrl. UrlHost
 * yields an empty string for anything it can't read, and an empty host counts as foreign and gets
 * no cookies. The plug-in functions are separate: a bare file name becomes a full path before it
 * is loaded.
 */
#include "miratholm/app/AppWeb.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/net/wininet.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/winerror.h"

std::string UrlHost(const std::string& url) {
  size_t colon = url.find("://");
  if (colon == std::string::npos) return "";
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https" && scheme != "ohttp" && scheme != "ohttps") return "";
  std::string rest = url.substr(colon + 3);
  rest = rest.substr(0, rest.find_first_of("/?#\\"));
  if (size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() == '[') {
    // A bracketed IPv6 address contains colons itself, so it is cut after ']' and not at the first
    // ':'. Without a closing bracket, npos + 1 wraps to 0 and the host comes out empty.
    rest = rest.substr(0, rest.find(']') + 1);
  } else {
    rest = rest.substr(0, rest.find(':'));
  }
  std::transform(rest.begin(), rest.end(), rest.begin(), [](unsigned char c) { return std::tolower(c); });
  return rest;
}

std::string MapFeatures(const std::string& features) {
  std::string f = features;
  while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.pop_back();
  std::string out;
  size_t start = 0;
  while (start <= f.size()) {
    size_t p = f.find(';', start);
    std::string piece = f.substr(start, p == std::string::npos ? std::string::npos : p - start);
    // Each piece brings only its closing "@"; the first also brings the opening one, so neighbours
    // share a separator. "Melk09;;b" gives "@Melk10@b@", the empty piece being skipped.
    if (!piece.empty()) out += (out.empty() ? "@" : "") + (piece == "Melk09" ? std::string("Melk10") : piece) + "@";
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out.empty() ? "@Kelvo@" : out;
}

namespace {

// The server address as configured may be a bare host or a URL.
std::string ServerHost(const std::string& htmlServer) {
  std::string h = UrlHost(htmlServer);
  if (!h.empty()) return h;
  // UrlHost found no scheme it knows, so the text is taken as a bare host: "Host:8080/x" gives
  // "host". Lower case is needed because the result is compared with UrlHost's exactly.
  h = htmlServer.substr(0, htmlServer.find_first_of("/:"));
  std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::tolower(c); });
  return h;
}

std::string GroupId(const std::string& url) {
  std::string up = url;
  // Upper-casing lets "a=" match as well as "A=", and the value comes back in upper case too:
  // "?x=1&a=tw" gives "TW".
  std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return std::toupper(c); });
  size_t q = up.find('?');
  std::string query = q == std::string::npos ? up : up.substr(q + 1);
  size_t start = 0;
  for (;;) {
    size_t amp = query.find('&', start);
    std::string piece = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    if (size_t a = piece.find("A="); a != std::string::npos) return piece.substr(a + 2);
    if (amp == std::string::npos) return "";
    start = amp + 1;
  }
}

// The server's own pages share their cookies: the URL up to the end of its address, so the
// cookies hold for every path of the server.
std::string ServerCookieUrl(const std::string& url) {
  const size_t hostStart = url.find("://");
  if (hostStart == std::string::npos) return url;
  return url.substr(0, url.find_first_of("/?#\\", hostStart + 3));
}

std::string CookieUrl(const std::string& url) {
  size_t q = url.find('?');
  std::string base = url.substr(0, q);
  size_t slash = base.rfind('/');
  size_t hostStart = base.find("://");
  if (slash == std::string::npos || hostStart == std::string::npos || slash < hostStart + 3) return base;
  return base.substr(0, slash + 1);
}

}  // namespace

bool BuildWebHeaders(const std::string& url, const std::string& htmlServer, const CWebIdentity& id,
                     std::string* headers, bool setCookies) {
  // On this early return the caller's headers keep their old content, since they are cleared only
  // further down.
  if (id.quoteKey.empty() || id.userName.empty()) return false;
  std::string host = UrlHost(url);
  // Both emptiness checks matter, because two unreadable addresses would otherwise compare equal
  // as empty hosts. Scheme and port take no part in the comparison.
  bool onServer = !host.empty() && !htmlServer.empty() && host == ServerHost(htmlServer);
  std::string cookieUrl = host.empty() ? std::string() : onServer ? ServerCookieUrl(url) : CookieUrl(url);
  std::vector<std::pair<std::string, std::string>> values;
  if (onServer) {
    std::string group = GroupId(url);
    values.emplace_back("MiratGroup", group);
    values.emplace_back("HELPTREE", "1");
    values.emplace_back("Halp-COOKIE", id.quoteKey);
    values.emplace_back("ZuredOver", id.userName);
    // Must come after ZuredOver: both are set under the same cookie name, so the later value is
    // the one that stays.
    if (!id.userName2.empty()) values.emplace_back("ZuredOver2", id.userName2);
  } else {
    values.emplace_back("HELPTREE", "1");
  }
  values.emplace_back("FullAppVersion", id.fullVersion);
  if (onServer && !id.initString.empty()) values.emplace_back("HalpInitString", id.initString);
  values.emplace_back("Features", MapFeatures(id.features));
  values.emplace_back("DataSet", id.dataSet);
  headers->clear();
  for (const auto& [name, value] : values) {
    *headers += name + ": " + value + "\r\n";
    // An empty MiratGroup still goes out as a header, but sets no cookie.
    if (!setCookies || cookieUrl.empty() || (name == "MiratGroup" && value.empty())) continue;
    // The cookie of the quote key is named with an underscore; ZuredOver2 replaces ZuredOver.
    std::string cookie = name == "Halp-COOKIE" ? "Halp_COOKIE" : name == "ZuredOver2" ? "ZuredOver" : name;
    InternetSetCookieA(cookieUrl.c_str(), cookie.c_str(), value.c_str());
  }
  return true;
}

std::string MainPagePath(const std::string& winRoot, const std::string& appId) {
  return winRoot + "\\System\\WebTemplate\\" + appId + "\\MainPage\\MainPage.html";
}

std::string PluginModulePath(const CAppPaths& paths, const std::string& fileName) {
  // A NUL inside the name would end the path early at c_str() in LoadPluginModule, so the file
  // loaded would differ from the name checked.
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of("/\\:") != std::string::npos || fileName.find('\0') != std::string::npos)
    return "";
  return paths.GetPluginFolder() + "/" + fileName;
}

HMODULE LoadPluginModule(const CAppPaths& paths, const std::string& fileName) {
  std::string path = PluginModulePath(paths, fileName);
  if (path.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  return LoadLibraryA(path.c_str());
}
