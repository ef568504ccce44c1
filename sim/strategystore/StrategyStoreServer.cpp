/*
 * Serves a small strategy store over HTTP: a login gives out a session, and with it a user can
 * save strategies, list them, read one or see them on a page. Start hands each request to Handle,
 * which answers with a preset body if one waits, then tries the login, then demands a known
 * session, and only then looks at the other routes. Sessions, strategies and the preset body live
 * in members under one mutex, held for the whole of Handle, so requests are answered one at a
 * time.
 */
#include "sim/strategystore/StrategyStoreServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "sim/brokerage/BrokerageHttp.h"

namespace sim {

namespace {

// Gives the first match as it stands in the target, without decoding escapes. A missing parameter
// and an empty one both give an empty string.
std::string Query(const std::string& target, const std::string& name) {
  size_t q = target.find('?');
  if (q == std::string::npos) return {};
  std::string qs = target.substr(q + 1);
  for (size_t at = 0; at <= qs.size();) {
    size_t end = qs.find('&', at);
    if (end == std::string::npos) end = qs.size();
    std::string pair = qs.substr(at, end - at);
    // Comparing with the equals sign included keeps a search for t from matching token=.
    if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
    at = end + 1;
  }
  return {};
}

std::string Path(const std::string& target) { return target.substr(0, target.find('?')); }

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      out += b;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

bool Hex4(const std::string& s, size_t at, unsigned* out) {
  if (at + 4 > s.size()) return false;
  *out = 0;
  for (size_t i = at; i < at + 4; ++i) {
    const char c = s[i];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    *out = *out * 16 + static_cast<unsigned>(d);
  }
  return true;
}

// Splits the code point into six-bit groups from the low end, the lead byte telling the length:
// 0x7B56 becomes E7 AD 96.
void Utf8(unsigned cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The value of "name":"..." in a small flat JSON body (the program's save request).
bool JsonField(const std::string& body, const std::string& name, std::string* out) {
  // A missing name returns false with *out untouched; a string that never closes returns false
  // with the part read so far in it.
  size_t at = body.find("\"" + name + "\"");
  if (at == std::string::npos) return false;
  at = body.find(':', at);
  if (at == std::string::npos) return false;
  at = body.find('"', at);
  if (at == std::string::npos) return false;
  out->clear();
  for (size_t i = at + 1; i < body.size(); ++i) {
    if (body[i] == '\\' && i + 1 < body.size()) {
      char e = body[++i];
      if (e == 'u') {
        unsigned cp = 0;
        if (!Hex4(body, i + 1, &cp)) return false;
        // Leaves i on the last hex digit, as the loop's own step moves past it; a second escape
        // would then start at i + 1 with its digits at i + 3.
        i += 4;
        // A surrogate pair names one code point beyond the basic plane.
        unsigned lo = 0;
        if (cp >= 0xD800 && cp < 0xDC00 && body.compare(i + 1, 2, "\\u") == 0 && Hex4(body, i + 3, &lo) &&
            lo >= 0xDC00 && lo < 0xE000) {
          // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          i += 6;
        }
        Utf8(cp, out);
      } else {
        static const char kFrom[] = "nrtbf", kTo[] = "\n\r\t\b\f";
        // The two tables pair up by position; a character not in the first, such as a quote,
        // backslash or slash, stands for itself.
        const char* k = std::strchr(kFrom, e);
        out->push_back(k && e ? kTo[k - kFrom] : e);
      }
    } else if (body[i] == '"') {
      return true;
    } else {
      out->push_back(body[i]);
    }
  }
  return false;
}

HttpResponse Json(int status, const std::string& body) {
  HttpResponse r;
  r.status = status;
  r.reason = status == 200 ? "OK" : status == 401 ? "Unauthorized" : status == 404 ? "Not Found" : "Bad Request";
  r.headers.push_back({"Content-Type", "application/json; charset=utf-8"});
  r.body = body;
  return r;
}

// Works in one pass over the input, so the ampersands it writes are not escaped again.
std::string HtmlText(const std::string& t) {
  std::string out;
  for (char c : t) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else if (c == '\n') out += "<br>";
    else out += c;
  }
  return out;
}

// The legs go out as a JSON string, just as they were saved, and are not parsed here.
std::string Item(const StoredStrategyRecord& s) {
  return "{\"id\":" + std::to_string(s.id) + ",\"name\":" + JsonText(s.name) + ",\"legs\":" + JsonText(s.legs) + "}";
}

}  // namespace

StrategyStoreServer::StrategyStoreServer() : http_(std::make_unique<BrokerageHttp>()) {}
StrategyStoreServer::~StrategyStoreServer() { Stop(); }

bool StrategyStoreServer::Start(int port) {
  HttpLimits limits;
  limits.name = "strategy";
  limits.maxBody = 64 * 1024;
  return http_->Start(port, [this](const HttpRequest& r) { return Handle(r); }, limits);
}

void StrategyStoreServer::Stop() { http_->Stop(); }
int StrategyStoreServer::Port() const { return http_->Port(); }
std::string StrategyStoreServer::Host() const { return "127.0.0.1:" + std::to_string(Port()); }

// Builds a list of name:address entries parted by semicolons. The bracketed host and the numbered
// braces are left in for the reader of the list to fill.
std::string StrategyStoreServer::StoreInfo() const {
  const std::string base = "http://[Mirat.STRATEGYSTORE]";
  return "Token:" + base + "/api/login?key={0}&token={1}&app={2};Home:" + base + "/home?t={0};My:" + base +
         "/api/strategies?t={0};strategy:" + base + "/api/strategy";
}

// Holds one body only: a second call before the next request replaces the first, and an empty body
// means none waits.
void StrategyStoreServer::SetNextBody(const std::string& body) {
  std::lock_guard<std::mutex> lock(mu_);
  nextBody_ = body;
}

HttpResponse StrategyStoreServer::Handle(const HttpRequest& r) {
  std::lock_guard<std::mutex> lock(mu_);
  // Comes before routing and the session check, so it answers whatever request is next. The swap
  // empties the member, and the request after that is handled normally.
  if (!nextBody_.empty()) {
    std::string body;
    body.swap(nextBody_);
    return Json(200, body);
  }
  const std::string path = Path(r.target);
  if (path == "/api/login" && r.method == "GET") {
    const std::string token = Query(r.target, "token");
    // The program's token is its prefix and the enciphered user id.
    if (token.rfind("__MelkC__", 0) != 0 || token.size() <= 9) return Json(401, "{\"Success\":false}");
    std::random_device rd;
    std::string session;
    // Four values of eight hex digits each make a session of 32 characters.
    for (int i = 0; i < 4; ++i) {
      char h[9];
      std::snprintf(h, sizeof h, "%08x", static_cast<unsigned>(rd()));
      session += h;
    }
    sessions_[session] = token;
    const std::string host = "http://" + Host();
    return Json(200, "{\"Success\":true,\"Result\":{\"token\":" + JsonText(session) + ",\"home\":" +
                         JsonText("Home:http://[Mirat.STRATEGYSTORE]/home?t={0}") + ",\"logout\":" +
                         JsonText(host + "/logout") + "}}");
  }
  // Guards every route below. A missing t reads as empty, which matches no session, and an unknown
  // path without a session gets 401, not 404.
  if (!sessions_.count(Query(r.target, "t"))) return Json(401, "{\"Success\":false}");
  if (path == "/home" && r.method == "GET") {
    // The store's home page: the user's saved strategies.
    std::string rows;
    for (const auto& [id, s] : items_)
      rows += "<tr><td>" + std::to_string(id) + "</td><td>" + HtmlText(s.name) + "</td><td>" + HtmlText(s.legs) + "</td></tr>";
    if (rows.empty()) rows = "<tr><td colspan=3>尚無策略</td></tr>";
    HttpResponse page = Json(200, "<html><head><meta charset=\"utf-8\"><title>Strategy Store</title></head><body>"
                                  "<h2>策略商城</h2><table border=1><tr><th>#</th>"
                                  "<th>名稱</th><th>商品</th></tr>" +
                                      rows + "</table></body></html>");
    // Json supplies the status and reason; its content type must be cleared, or the page would
    // carry two.
    page.headers.clear();
    page.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
    return page;
  }
  if (path == "/api/strategies" && r.method == "GET") {
    std::string items;
    for (const auto& [id, s] : items_) items += (items.empty() ? "" : ",") + Item(s);
    return Json(200, "{\"Success\":true,\"Count\":" + std::to_string(items_.size()) + ",\"Items\":[" + items + "]}");
  }
  if (path == "/api/strategy" && r.method == "GET") {
    // An id that is missing or not a number reads as 0 and goes through the same lookup.
    auto it = items_.find(std::atoi(Query(r.target, "id").c_str()));
    if (it == items_.end()) return Json(404, "{\"Success\":false}");
    return Json(200, "{\"Success\":true,\"Result\":" + Item(it->second) + "}");
  }
  if (path == "/api/strategy" && r.method == "POST") {
    StoredStrategyRecord s;
    // The legs must be present but may be empty; the name may not. The number is taken only after
    // this test, so a refused request uses none up.
    if (!JsonField(r.body, "name", &s.name) || !JsonField(r.body, "legs", &s.legs) || s.name.empty())
      return Json(400, "{\"Success\":false}");
    s.id = nextId_++;
    items_[s.id] = s;
    return Json(200, "{\"Success\":true,\"Result\":{\"id\":" + std::to_string(s.id) + "}}");
  }
  // Also reached by a known path with another method.
  return Json(404, "{\"Success\":false}");
}

}  // namespace sim
