#include "tsholm/net/LogMask.h"

#include "tsholm/net/TextUtils.h"

namespace {

bool IsSecretName(std::string_view name) {
  if (name == "u4" || name == "t0" || name == "t1") return true;
  return name.size() == 3 && name[0] == 'c' && name[1] == 'a' && name[2] >= '0' && name[2] <= '9';
}

constexpr std::string_view kMask = "***";

// The decoding of the log stops at a malformed escape; decode each pair on its own so a bad
// value loses only itself.
void AppendDecoded(std::string& out, std::string_view piece) { AppendUrlUnescaped(out, piece); }

void MaskElements(std::string& text) {
  if (text.find("<CA") == std::string::npos) return;  // most bodies carry no certificate element
  for (char digit = '0'; digit <= '9'; ++digit) {
    std::string open = std::string("<CA") + digit + ">";
    std::string close = std::string("</CA") + digit + ">";
    size_t at = 0;
    while ((at = text.find(open, at)) != std::string::npos) {
      size_t start = at + open.size();
      size_t end = text.find(close, start);
      if (end == std::string::npos) {
        text.replace(start, std::string::npos, kMask);
        break;
      }
      if (end > start) text.replace(start, end - start, kMask);
      at = start + kMask.size();
    }
  }
}

}  // namespace

std::string MaskedBodyForLog(std::string_view rawBody) {
  std::string out;
  out.reserve(rawBody.size());
  size_t start = 0;
  while (start <= rawBody.size()) {
    size_t amp = rawBody.find('&', start);
    std::string_view pair = rawBody.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    if (start) out += '&';
    size_t eq = pair.find('=');
    std::string_view name = pair.substr(0, eq);
    if (eq != std::string_view::npos && IsSecretName(name)) {
      AppendDecoded(out, name);
      out += '=';
      out += kMask;
    } else if (eq != std::string_view::npos) {
      AppendDecoded(out, name);
      out += '=';
      AppendDecoded(out, pair.substr(eq + 1));
    } else {
      AppendDecoded(out, pair);
    }
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  MaskElements(out);
  return out;
}
