/*
 * Hands out HTML data pieces by symbol, name and parameter, and tells when an added piece changes.
 * KeyOf checks the three texts, and the add counts and cached texts in CHalpCore are both kept
 * under the key it makes. HalpGetHtmlData fills the cache only for added keys, while the last
 * remove, a clear or a change notice empties it, so a cached text implies a live add.
 */
#include "clientlibs/HalpProxy/HalpHtmlData.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "platform/win32/codepage.h"

namespace {

// The fields of notification 39 the three texts must fit, with their terminators.
constexpr size_t kSymbolAt = 0, kSymbolMax = 19;
constexpr size_t kNameAt = 20, kNameMax = 16;
// Each field begins at least one byte past the longest text before it: the name ends by 36, the
// parameter starts at 37.
constexpr size_t kParamAt = 37, kParamMax = 256;

// A NULL parameter and an empty one give the same key. Letter case is kept, so adds and removes
// must spell the texts alike.
std::optional<CHalpCore::HtmlKey> KeyOf(LPCSTR symbol, LPCSTR name, LPCSTR param) {
  if (!symbol || !name || !*symbol || !*name) return std::nullopt;
  if (!param) param = "";
  if (std::strlen(symbol) > kSymbolMax || std::strlen(name) > kNameMax || std::strlen(param) > kParamMax)
    return std::nullopt;
  return CHalpCore::HtmlKey{symbol, name, param};
}

// The server's answer: 1 content (UTF-8), 0 on its way, -1 none.
int Ask(const CHalpCore::HtmlKey& key, std::string& out) {
  IQuoteDataSource* src = CHalpCore::Get().Source();
  out.clear();
  if (!src) return -1;
  return src->GetHtmlData(key[0], key[1], key[2], out);
}

}  // namespace

BOOL HalpAddHtmlData(LPCSTR szSymbol, LPCSTR szName, LPCSTR szParam, int) {
  auto key = KeyOf(szSymbol, szName, szParam);
  std::string data;
  // A piece still on its way (0) can be added. The content fetched here is not kept.
  if (!key || Ask(*key, data) < 0) return FALSE;
  CHalpCore::Get().HtmlAdds()[*key]++;
  return TRUE;
}

BOOL HalpRemoveHtmlData(LPCSTR szSymbol, LPCSTR szName, LPCSTR szParam) {
  auto key = KeyOf(szSymbol, szName, szParam);
  auto& adds = CHalpCore::Get().HtmlAdds();
  auto it = key ? adds.find(*key) : adds.end();
  if (it == adds.end()) return FALSE;
  if (--it->second <= 0) {
    adds.erase(it);
    CHalpCore::Get().HtmlCache().erase(*key);
  }
  return TRUE;
}

BOOL HalpClearHtmlData(LPCSTR szSymbol, LPCSTR szName, LPCSTR szParam) {
  auto key = KeyOf(szSymbol, szName, szParam);
  return key && CHalpCore::Get().HtmlCache().erase(*key) ? TRUE : FALSE;
}

BOOL HalpGetHtmlData(LPCSTR szSymbol, LPCSTR szName, LPCSTR szParam, char** ppBuffer, int* pLength, LPCSTR) {
  if (ppBuffer) *ppBuffer = nullptr;
  if (pLength) *pLength = 0;
  auto key = KeyOf(szSymbol, szName, szParam);
  if (!ppBuffer || !pLength || !key) return FALSE;
  CHalpCore& core = CHalpCore::Get();
  std::string text;
  if (auto it = core.HtmlCache().find(*key); it != core.HtmlCache().end()) {
    text = it->second;
  } else {
    std::string data;
    const int state = Ask(*key, data);
    if (state < 0) return FALSE;
    // Nothing is cached here, so the next read asks the source again.
    if (state == 0 || data.empty()) return TRUE;
    text = Utf8ToAcp(data);
    // Only added pieces are kept: their changes are told, so the copy never goes stale.
    if (core.HtmlAdds().count(*key)) core.HtmlCache()[*key] = text;
  }
  // The length is returned as an int, so a text too large for one is refused.
  if (text.size() > 0x7FFFFFF0u) return FALSE;
  *ppBuffer = new char[text.size() + 1];
  std::memcpy(*ppBuffer, text.data(), text.size());
  (*ppBuffer)[text.size()] = 0;
  *pLength = static_cast<int>(text.size());
  return TRUE;
}

void HalpFreeHtmlData(char* pBuffer) { delete[] pBuffer; }

void CHalpCore::HtmlNotices(const std::vector<HtmlKey>& fresh, std::vector<Notice>& notices,
                            std::vector<HalpNotifyRecord>& recs) {
  // One notification per added piece that changed, however often it was told.
  std::vector<HtmlKey> told;
  for (const HtmlKey& key : fresh) {
    if (!m_htmlAdds.count(key) || std::find(told.begin(), told.end(), key) != told.end()) continue;
    told.push_back(key);
    // Dropped before the notice is queued, so that a window reading in response gets the new
    // content.
    m_htmlCache.erase(key);
    HalpNotifyRecord rec;
    rec.Clear();
    // Added keys passed the length checks of KeyOf, so the copies stay inside their fields and
    // Clear's zeros end them.
    std::memcpy(rec.data + kSymbolAt, key[0].data(), key[0].size());
    std::memcpy(rec.data + kNameAt, key[1].data(), key[1].size());
    std::memcpy(rec.data + kParamAt, key[2].data(), key[2].size());
    notices.push_back(Notice{HALPS_HTMLDATA, -1, 0, {0, 0, 0, 0}, static_cast<int>(recs.size())});
    recs.push_back(rec);
  }
}
