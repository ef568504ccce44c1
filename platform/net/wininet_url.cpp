// URL cracking and canonicalisation, and the process-wide cookie store.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/wininet.h"
#include "platform/net/wininet_internal.h"
#include "platform/win32/lasterror.h"

namespace wininet {

namespace {

bool IsUnsafe(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
         c == '{' || c == '|' || c == '}';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EscapeUnsafe(std::string_view s, bool spacesOnly, bool percentToo) {
  static const char* hex = "0123456789ABCDEF";
  auto escaped = [&](unsigned char c) { return (spacesOnly ? c == ' ' : IsUnsafe(c)) || (percentToo && c == '%'); };
  // Most addresses have nothing to escape: they are copied once.
  size_t plain = 0;
  while (plain < s.size() && !escaped(static_cast<unsigned char>(s[plain]))) ++plain;
  if (plain == s.size()) return std::string(s);
  std::string out;
  out.reserve(s.size() + 16);
  out.append(s.data(), plain);
  for (unsigned char c : s.substr(plain)) {
    if (escaped(c)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int a = HexValue(s[i + 1]), b = HexValue(s[i + 2]);
      if (a >= 0 && b >= 0) {
        out += static_cast<char>(a * 16 + b);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

INTERNET_SCHEME SchemeOf(std::string_view scheme) {
  struct Name {
    const char* text;
    INTERNET_SCHEME scheme;
  } static const names[] = {
      {"http", INTERNET_SCHEME_HTTP},     {"https", INTERNET_SCHEME_HTTPS},
      {"ftp", INTERNET_SCHEME_FTP},       {"gopher", INTERNET_SCHEME_GOPHER},
      {"file", INTERNET_SCHEME_FILE},     {"news", INTERNET_SCHEME_NEWS},
      {"mailto", INTERNET_SCHEME_MAILTO}, {"socks", INTERNET_SCHEME_SOCKS},
      {"javascript", INTERNET_SCHEME_JAVASCRIPT}, {"vbscript", INTERNET_SCHEME_VBSCRIPT},
      {"res", INTERNET_SCHEME_RES},
  };
  for (const Name& n : names)
    if (scheme.size() == strlen(n.text) && strncasecmp(scheme.data(), n.text, scheme.size()) == 0) return n.scheme;
  return INTERNET_SCHEME_UNKNOWN;
}

bool SplitUrl(std::string_view url, UrlParts* parts) {
  *parts = UrlParts();
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    if (!isalpha(static_cast<unsigned char>(c)) && !(i > 0 && (isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')))
      return false;
  }
  parts->scheme = url.substr(0, colon);
  parts->nScheme = SchemeOf(parts->scheme);
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
      std::string_view userinfo = authority.substr(0, at);
      authority.remove_prefix(at + 1);
      size_t c = userinfo.find(':');
      parts->user = userinfo.substr(0, c);
      if (c != std::string_view::npos) parts->password = userinfo.substr(c + 1);
    }
    std::string_view hostport = authority;
    size_t portColon = std::string_view::npos;
    if (!hostport.empty() && hostport[0] == '[') {
      size_t close = hostport.find(']');
      if (close == std::string_view::npos) return false;
      parts->host = hostport.substr(0, close + 1);
      if (close + 1 < hostport.size()) {
        if (hostport[close + 1] != ':') return false;
        portColon = close + 1;
      }
    } else {
      portColon = hostport.rfind(':');
      parts->host = hostport.substr(0, portColon);
    }
    if (portColon != std::string_view::npos) {
      std::string_view p = hostport.substr(portColon + 1);
      if (p.empty() || p.size() > 5) return false;
      unsigned port = 0;
      for (char c : p) {
        if (!isdigit(static_cast<unsigned char>(c))) return false;
        port = port * 10 + (c - '0');
      }
      if (port > 65535) return false;
      parts->port = static_cast<INTERNET_PORT>(port);
      parts->hasPort = true;
    }
    if ((parts->nScheme == INTERNET_SCHEME_HTTP || parts->nScheme == INTERNET_SCHEME_HTTPS) && parts->host.empty())
      return false;
  } else if (parts->nScheme == INTERNET_SCHEME_HTTP || parts->nScheme == INTERNET_SCHEME_HTTPS) {
    return false;
  }
  size_t q = rest.find_first_of("?#");
  parts->path = rest.substr(0, q);
  if (q != std::string_view::npos) parts->extra = rest.substr(q);
  if (!parts->hasPort) {
    switch (parts->nScheme) {
      case INTERNET_SCHEME_HTTP: parts->port = INTERNET_DEFAULT_HTTP_PORT; break;
      case INTERNET_SCHEME_HTTPS: parts->port = INTERNET_DEFAULT_HTTPS_PORT; break;
      case INTERNET_SCHEME_FTP: parts->port = INTERNET_DEFAULT_FTP_PORT; break;
      default: parts->port = 0; break;
    }
  }
  return true;
}

// Removes "." and ".." segments of a path, as browsers do.
std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string_view> out;
  bool absolute = !path.empty() && path[0] == '/';
  bool trailing = false;
  size_t pos = absolute ? 1 : 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string_view seg = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    trailing = slash == std::string_view::npos && (seg == "." || seg == "..");
    if (seg == "..") {
      if (!out.empty()) out.pop_back();
    } else if (seg != ".") {
      out.push_back(seg);
    }
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  std::string result = absolute ? "/" : "";
  for (size_t i = 0; i < out.size(); ++i) {
    if (i) result += '/';
    result += out[i];
  }
  if (trailing && !result.empty() && result.back() != '/') result += '/';
  return result;
}

}  // namespace wininet

using namespace wininet;

namespace {

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// One component of URL_COMPONENTS: copied into the caller's buffer, or pointed at inside the
// cracked URL, or left alone.
bool PutComponent(std::string_view value, std::string_view inUrl, LPSTR* buffer, DWORD* length, DWORD flags,
                  bool* tooSmall) {
  if (*buffer == nullptr) {
    if (*length != 0) {
      *buffer = const_cast<LPSTR>(inUrl.data());
      *length = static_cast<DWORD>(inUrl.size());
    }
    return true;
  }
  std::string text(value);
  if (flags & ICU_DECODE) text = Unescape(text);
  else if (flags & ICU_ESCAPE) text = EscapeUnsafe(text, false, false);
  if (*length <= text.size()) {
    *length = static_cast<DWORD>(text.size() + 1);
    *tooSmall = true;
    return false;
  }
  memcpy(*buffer, text.c_str(), text.size() + 1);
  *length = static_cast<DWORD>(text.size());
  return true;
}

}  // namespace

BOOL InternetCrackUrlA(LPCSTR lpszUrl, DWORD dwUrlLength, DWORD dwFlags, LPURL_COMPONENTSA uc) {
  if (lpszUrl == nullptr || uc == nullptr || uc->dwStructSize != sizeof(URL_COMPONENTSA))
    return Fail(ERROR_INVALID_PARAMETER);
  std::string_view url(lpszUrl, dwUrlLength == 0 ? strlen(lpszUrl) : dwUrlLength);
  UrlParts parts;
  if (!SplitUrl(url, &parts)) return Fail(ERROR_INTERNET_INVALID_URL);
  if (parts.nScheme == INTERNET_SCHEME_UNKNOWN) return Fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  uc->nScheme = parts.nScheme;
  uc->nPort = parts.port;
  // Without an extra-info component the query stays part of the path, so that the path can be
  // requested as it stands.
  bool wantExtra = uc->lpszExtraInfo != nullptr || uc->dwExtraInfoLength != 0;
  std::string_view path = parts.path;
  if (!wantExtra && !parts.extra.empty()) path = std::string_view(parts.path.data(), parts.path.size() + parts.extra.size());
  bool tooSmall = false;
  PutComponent(parts.scheme, parts.scheme, &uc->lpszScheme, &uc->dwSchemeLength, 0, &tooSmall);
  PutComponent(parts.host, parts.host, &uc->lpszHostName, &uc->dwHostNameLength, dwFlags, &tooSmall);
  PutComponent(parts.user, parts.user, &uc->lpszUserName, &uc->dwUserNameLength, dwFlags, &tooSmall);
  PutComponent(parts.password, parts.password, &uc->lpszPassword, &uc->dwPasswordLength, dwFlags, &tooSmall);
  PutComponent(path, path, &uc->lpszUrlPath, &uc->dwUrlPathLength, dwFlags, &tooSmall);
  if (wantExtra) PutComponent(parts.extra, parts.extra, &uc->lpszExtraInfo, &uc->dwExtraInfoLength, dwFlags, &tooSmall);
  if (tooSmall) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return TRUE;
}

BOOL InternetCanonicalizeUrlA(LPCSTR lpszUrl, LPSTR lpszBuffer, LPDWORD lpdwBufferLength, DWORD dwFlags) {
  if (lpszUrl == nullptr || lpdwBufferLength == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::string_view url(lpszUrl);
  UrlParts parts;
  if (!SplitUrl(url, &parts)) return Fail(ERROR_INTERNET_INVALID_URL);
  // Everything up to the path stays as written; the path (and, outside browser mode, the
  // query) is normalised and escaped.
  size_t pathStart = static_cast<size_t>(parts.path.data() - url.data());
  std::string head(url.substr(0, pathStart));
  std::string path(parts.path), extra(parts.extra);
  if (dwFlags & ICU_DECODE) {
    path = Unescape(path);
    if (!(dwFlags & ICU_BROWSER_MODE)) extra = Unescape(extra);
  }
  if (!(dwFlags & ICU_NO_META)) path = RemoveDotSegments(path);
  if ((parts.nScheme == INTERNET_SCHEME_HTTP || parts.nScheme == INTERNET_SCHEME_HTTPS) && path.empty()) path = "/";
  if (!(dwFlags & ICU_NO_ENCODE)) {
    bool spaces = (dwFlags & ICU_ENCODE_SPACES_ONLY) != 0, percent = (dwFlags & ICU_ENCODE_PERCENT) != 0;
    path = EscapeUnsafe(path, spaces, percent);
    if (!(dwFlags & ICU_BROWSER_MODE)) extra = EscapeUnsafe(extra, spaces, percent);
  }
  std::string out = head + path + extra;
  if (lpszBuffer == nullptr || *lpdwBufferLength <= out.size()) {
    *lpdwBufferLength = static_cast<DWORD>(out.size() + 1);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  memcpy(lpszBuffer, out.c_str(), out.size() + 1);
  *lpdwBufferLength = static_cast<DWORD>(out.size());
  return TRUE;
}

// ---- Cookies ---------------------------------------------------------------------------------

namespace {

struct Cookie {
  std::string host;  // lower case
  bool domainMatch = false;  // set by a Domain attribute: subdomains match too
  std::string path;
  std::string name, value;
};

std::mutex g_cookieLock;
std::vector<Cookie>& Cookies() {
  static auto* v = new std::vector<Cookie>();
  return *v;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

bool HostMatches(const Cookie& c, const std::string& host) {
  if (c.host == host) return true;
  return c.domainMatch && host.size() > c.host.size() &&
         host.compare(host.size() - c.host.size(), c.host.size(), c.host) == 0 &&
         host[host.size() - c.host.size() - 1] == '.';
}

bool PathMatches(const Cookie& c, std::string_view path) {
  if (path.substr(0, c.path.size()) != c.path) return false;
  return path.size() == c.path.size() || c.path.back() == '/' || path[c.path.size()] == '/';
}

}  // namespace

namespace wininet {

std::string CookieHeaderFor(const std::string& host, std::string_view path) {
  std::string h = Lower(host);
  std::lock_guard<std::mutex> g(g_cookieLock);
  std::string out;
  for (const Cookie& c : Cookies()) {
    if (!HostMatches(c, h) || !PathMatches(c, path.empty() ? "/" : path)) continue;
    if (!out.empty()) out += "; ";
    out += c.name;
    if (!c.value.empty() || !c.name.empty()) out += "=";
    out += c.value;
  }
  return out;
}

}  // namespace wininet

BOOL InternetSetCookieA(LPCSTR lpszUrl, LPCSTR lpszCookieName, LPCSTR lpszCookieData) {
  if (lpszUrl == nullptr || lpszCookieData == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  UrlParts parts;
  if (!SplitUrl(lpszUrl, &parts) || (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
    return Fail(ERROR_INTERNET_INVALID_URL);
  // The data is "value; attr=..." under a given name, or "name=value; attr=..." without one.
  std::string data(lpszCookieData);
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= data.size()) {
    size_t semi = data.find(';', start);
    pieces.push_back(Trim(std::string_view(data).substr(start, semi == std::string::npos ? std::string::npos : semi - start)));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  Cookie c;
  if (lpszCookieName != nullptr && *lpszCookieName) {
    c.name = lpszCookieName;
    c.value = pieces[0];
  } else {
    size_t eq = pieces[0].find('=');
    if (eq == std::string::npos) {
      c.value = pieces[0];
    } else {
      c.name = Trim(std::string_view(pieces[0]).substr(0, eq));
      c.value = Trim(std::string_view(pieces[0]).substr(eq + 1));
    }
  }
  c.host = Lower(parts.host);
  // Default path: the URL's path up to its last "/".
  std::string path(parts.path);
  size_t slash = path.rfind('/');
  c.path = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
  for (size_t i = 1; i < pieces.size(); ++i) {
    size_t eq = pieces[i].find('=');
    std::string key = Lower(Trim(std::string_view(pieces[i]).substr(0, eq)));
    std::string value = eq == std::string::npos ? std::string() : Trim(std::string_view(pieces[i]).substr(eq + 1));
    if (key == "path" && !value.empty() && value[0] == '/') {
      c.path = value;
    } else if (key == "domain" && !value.empty()) {
      std::string d = Lower(value[0] == '.' ? value.substr(1) : value);
      // A cookie may only name its own host or a parent domain of it.
      if (c.host != d && !(c.host.size() > d.size() && c.host.compare(c.host.size() - d.size(), d.size(), d) == 0 &&
                           c.host[c.host.size() - d.size() - 1] == '.'))
        return Fail(ERROR_INVALID_PARAMETER);
      c.host = d;
      c.domainMatch = true;
    }
  }
  std::lock_guard<std::mutex> g(g_cookieLock);
  auto& all = Cookies();
  for (Cookie& old : all) {
    if (old.host == c.host && old.path == c.path && old.name == c.name && old.domainMatch == c.domainMatch) {
      old.value = c.value;
      return TRUE;
    }
  }
  all.push_back(std::move(c));
  return TRUE;
}

BOOL InternetGetCookieA(LPCSTR lpszUrl, LPCSTR lpszCookieName, LPSTR lpszCookieData, LPDWORD lpdwSize) {
  (void)lpszCookieName;  // reserved, as in WinINet: every matching cookie is returned
  if (lpszUrl == nullptr || lpdwSize == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  UrlParts parts;
  if (!SplitUrl(lpszUrl, &parts) || (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
    return Fail(ERROR_INTERNET_INVALID_URL);
  std::string text = CookieHeaderFor(std::string(parts.host), parts.path);
  if (text.empty()) return Fail(ERROR_NO_MORE_ITEMS);
  if (lpszCookieData == nullptr) {
    *lpdwSize = static_cast<DWORD>(text.size() + 1);
    return TRUE;
  }
  if (*lpdwSize <= text.size()) {
    *lpdwSize = static_cast<DWORD>(text.size() + 1);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  memcpy(lpszCookieData, text.c_str(), text.size() + 1);
  *lpdwSize = static_cast<DWORD>(text.size());
  return TRUE;
}

namespace wininet {
void ClearCookiesForTests() {
  std::lock_guard<std::mutex> g(g_cookieLock);
  Cookies().clear();
}
}  // namespace wininet
