// The fixed pages of a stock key.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/HalpProxy/HalpInfoData.h"

// The bound symbol's id wins over m_fixSymbol; the result is empty when neither is set, which the
// callers treat as having no pages.
std::string CStockKey::FixSymbol() const { return m_sym ? m_sym->id : m_fixSymbol; }

int CStockKey::GetFixPageAttrCount() const {
  const std::string id = FixSymbol();
  return id.empty() ? 0 : HalpGetFixPageCount(id.c_str());
}

BOOL CStockKey::GetFixPageAttr(int nPage, FixPageAttr* pAttr) const {
  const std::string id = FixSymbol();
  return !id.empty() && HalpGetFixPageAttr(id.c_str(), nPage, pAttr);
}

// Returns the count from HalpReadFixPage, or -1 for a null ppBuffer or no symbol. The text is
// copied into m_fixBuffer, so the caller does not free it and must use it before the next
// successful read. Such a read also clears the page's updated mark.
int CStockKey::ReadFixPageField(int nPage, int nStart, int nCount, char** ppBuffer) {
  if (!ppBuffer) return -1;
  *ppBuffer = nullptr;
  const std::string id = FixSymbol();
  if (id.empty()) return -1;
  char* buf = nullptr;
  const int n = HalpReadFixPage(id.c_str(), nPage, nStart, nCount, &buf);
  if (n > 0) {
    m_fixBuffer.assign(buf, static_cast<size_t>(n));
    *ppBuffer = m_fixBuffer.data();
    m_fixUpdated.erase(nPage);
  }
  delete[] buf;
  return n;
}

// Counts the adds per page, and only those the proxy accepted, so that RemoveFixPage can match
// them one for one. The second argument is not used.
BOOL CStockKey::AddFixPage(int nPage, int) {
  const std::string id = FixSymbol();
  if (id.empty() || !HalpAddFixPage(id.c_str(), nPage)) return FALSE;
  m_fixAdded[nPage]++;
  return TRUE;
}

BOOL CStockKey::RemoveFixPage(int nPage) {
  auto it = m_fixAdded.find(nPage);
  if (it == m_fixAdded.end()) return FALSE;
  HalpRemoveFixPage(FixSymbol().c_str(), nPage);
  if (--it->second <= 0) m_fixAdded.erase(it);
  m_fixUpdated.erase(nPage);
  return TRUE;
}

BOOL CStockKey::IsFixPageUpdated(int nPage) const {
  auto it = m_fixUpdated.find(nPage);
  return it != m_fixUpdated.end() && it->second;
}

// Reads 22 bytes of the record: a symbol of up to 20 characters, perhaps without a terminator,
// then a 16-bit page number. Returns 1 only if the symbol is this key's, by id or readId in any
// letter case, and the page was added here.
int CStockKey::OnFixPageNotify(const BYTE* record) {
  const std::string id = FixSymbol();
  if (id.empty()) return 0;
  char sym[21];
  std::memcpy(sym, record, 20);
  sym[20] = 0;
  const bool mine = strcasecmp(sym, id.c_str()) == 0 ||
                    (m_sym && !m_sym->readId.empty() && strcasecmp(sym, m_sym->readId.c_str()) == 0);
  if (!mine) return 0;
  int16_t page;
  std::memcpy(&page, record + 20, 2);
  if (!m_fixAdded.count(page)) return 0;
  m_fixUpdated[page] = true;
  return 1;
}

// Builds one 130-byte record per readable page in m_extRecords, which the next call overwrites.
// FALSE, with a null pointer and a zero count, means there were none.
BOOL CStockKey::ReadExtendAttr(BYTE** ppRecords, int* pCount) {
  if (!ppRecords || !pCount) return FALSE;
  *ppRecords = nullptr;
  *pCount = 0;
  const std::string id = FixSymbol();
  const int pages = id.empty() ? 0 : HalpGetFixPageCount(id.c_str());
  constexpr size_t kRecord = 130;
  m_extRecords.assign(kRecord * static_cast<size_t>(pages), 0);
  int n = 0;
  for (int p = 0; p < pages && p < 100; ++p) {
    HalpFixPageAttr attr;
    HalpFixPageLayout layout;
    if (!HalpGetFixPageAttr(id.c_str(), p, &attr) || !HalpGetFixPageLayout(id.c_str(), p, &layout)) continue;
    // n advances only for pages that could be read, so records are packed without gaps; the page
    // is told by its kind, 204 for page 3.
    BYTE* rec = m_extRecords.data() + kRecord * static_cast<size_t>(n++);
    const int16_t kind = static_cast<int16_t>(201 + p);
    std::memcpy(rec, &kind, 2);
    const int info = HalpGetFixPageInfoID(id.c_str(), p);  // the template of a page shown as HTML
    const std::string text = "Type=\"" + std::to_string(attr.nKind) + "\" V1=\"" + std::to_string(p) + "\"" +
                             (info >= 0 ? " V2=\"" + std::to_string(info) + "\"" : std::string()) + " V3=\"" +
                             std::to_string(layout.nColumns) + "\" V4=\"" + std::to_string(layout.nRows) + "\"";
    // At most 127 bytes from offset 2 end at byte 128, so byte 129 stays zero and terminates the
    // text.
    std::memcpy(rec + 2, text.data(), std::min<size_t>(text.size(), 127));
  }
  if (n == 0) return FALSE;
  *ppRecords = m_extRecords.data();
  *pCount = n;
  return TRUE;
}
