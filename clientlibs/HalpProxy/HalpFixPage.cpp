/*
 * Serves a symbol's fixed text pages and the group directories from the data source, and turns
 * page changes into notifications. The page readers go through Page, which fetches the page anew
 * and brings its bytes to the size its cells claim. HalpAddFixPage and HalpRemoveFixPage keep a
 * count per symbol and page in CHalpCore, and FixPageNotices reports changes for counted pages.
 * The directory calls return new arrays of fixed-size records, with names converted to the code
 * page where the source gives UTF-8.
 */
#include "clientlibs/HalpProxy/HalpFixPage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpSymbol.h"
#include "platform/win32/codepage.h"

namespace {

// Folds the symbol for the keys of the added pages, so adds, removes and changes match in any
// letter case. The unsigned char cast is needed because toupper is undefined for negative values.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The page as the source has it, checked: its cells fit the bytes given.
bool Page(LPCSTR szSymbol, int nPage, QuoteFixPage& out) {
  IQuoteDataSource* src = CHalpCore::Get().Source();
  if (!src || !szSymbol || !*szSymbol || nPage < 0) return false;
  if (!src->GetFixPage(szSymbol, nPage, out)) return false;
  // A page of no cells is accepted, but a cell size below 1 is not.
  if (out.cellSize < 1 || out.cellCount < 0 || out.rows < 0 || out.columns < 0) return false;
  const size_t bytes = size_t(out.cellCount) * size_t(out.cellSize);
  out.data.resize(bytes, ' ');  // a short page is blank-filled, a long one cut
  return true;
}

// Copies code-page text into a fixed field, NUL-terminated, never splitting a double-byte
// character.
void CopyField(char* field, size_t size, const std::string& text) {
  size_t n = 0;
  while (n < text.size() && n + 1 < size) {
    // A lead byte that ends the text has no second byte and counts as a single one.
    size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[n])) && n + 1 < text.size() ? 2 : 1;
    // Room is kept for the terminator: with a field of 4 bytes and two double-byte characters, the
    // first fits (0 + 2 + 1 = 3), the second does not (2 + 2 + 1 = 5), and 2 bytes are copied.
    if (n + step + 1 > size) break;
    n += step;
  }
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), n);
}

}  // namespace

int HalpGetFixPageCount(LPCSTR szSymbol) {
  IQuoteDataSource* src = CHalpCore::Get().Source();
  if (!src || !szSymbol || !*szSymbol) return 0;
  // A negative count from the source reads as no pages, which also makes HalpAddFixPage refuse
  // every page.
  return std::max(0, src->GetFixPageCount(szSymbol));
}

BOOL HalpGetFixPageAttr(LPCSTR szSymbol, int nPage, HalpFixPageAttr* pAttr) {
  QuoteFixPage page;
  if (!pAttr || !Page(szSymbol, nPage, page)) return FALSE;
  pAttr->nKind = page.kind;
  pAttr->nCount = page.cellCount;
  pAttr->nSize = page.cellSize;
  return TRUE;
}

BOOL HalpGetFixPageLayout(LPCSTR szSymbol, int nPage, HalpFixPageLayout* pLayout) {
  QuoteFixPage page;
  if (!pLayout || !Page(szSymbol, nPage, page)) return FALSE;
  pLayout->nRows = page.rows;
  pLayout->nColumns = page.columns;
  return TRUE;
}

int HalpReadFixPage(LPCSTR szSymbol, int nPage, int nStart, int nCount, char** ppBuffer) {
  if (!ppBuffer) return -1;
  *ppBuffer = nullptr;
  QuoteFixPage page;
  if (nStart < 0 || nCount < 1 || !Page(szSymbol, nPage, page)) return -1;
  // Must come before the subtraction below, which relies on nStart lying inside the page. The
  // buffer stays NULL here, so there is nothing to free.
  if (nStart >= page.cellCount) return 0;
  // Counted in cells, then turned into bytes: with 100 cells of 2 bytes, a read of 10 from cell 95
  // gives 5 cells, 10 bytes from offset 190.
  const int cells = std::min(nCount, page.cellCount - nStart);
  const size_t from = size_t(nStart) * size_t(page.cellSize);
  const size_t bytes = size_t(cells) * size_t(page.cellSize);
  *ppBuffer = new char[bytes + 1];
  std::memcpy(*ppBuffer, page.data.data() + from, bytes);
  (*ppBuffer)[bytes] = 0;
  return static_cast<int>(bytes);
}

BOOL HalpAddFixPage(LPCSTR szSymbol, int nPage) {
  if (!szSymbol || nPage < 0 || nPage >= HalpGetFixPageCount(szSymbol)) return FALSE;
  // The map makes a missing entry with count 0, so the first add leaves it at 1.
  CHalpCore::Get().FixPages()[{Upper(szSymbol), nPage}]++;
  return TRUE;
}

BOOL HalpRemoveFixPage(LPCSTR szSymbol, int nPage) {
  if (!szSymbol) return FALSE;
  auto& pages = CHalpCore::Get().FixPages();
  auto it = pages.find({Upper(szSymbol), nPage});
  if (it == pages.end()) return FALSE;
  // The entry goes with the last remove, because FixPageNotices tests only whether the key is
  // present and not its count.
  if (--it->second <= 0) pages.erase(it);
  return TRUE;
}

BOOL HalpGetSubGroup(int nType, LPCSTR szParent, HalpGroupInfo** ppGroups, int* pCount) {
  if (!ppGroups || !pCount) return FALSE;
  *ppGroups = nullptr;
  *pCount = 0;
  IQuoteDataSource* src = CHalpCore::Get().Source();
  std::vector<QuoteDirGroup> groups;
  if (!src || !src->GetSubGroups(nType, szParent ? szParent : "", groups)) return FALSE;
  // An id that would not fit with its terminator is dropped, not cut, as a cut id would name
  // another group or none.
  std::erase_if(groups, [](const QuoteDirGroup& g) { return g.id.empty() || g.id.size() >= sizeof(HalpGroupInfo::szID); });
  if (groups.empty()) return TRUE;
  HalpGroupInfo* out = new HalpGroupInfo[groups.size()];
  std::memset(out, 0, sizeof(HalpGroupInfo) * groups.size());
  for (size_t i = 0; i < groups.size(); ++i) {
    out[i].nType = static_cast<int16_t>(groups[i].type);
    CopyField(out[i].szID, sizeof out[i].szID, groups[i].id);
    CopyField(out[i].szName, sizeof out[i].szName, Utf8ToAcp(groups[i].name));
    out[i].bHasSub = groups[i].hasSub ? 1 : 0;
  }
  *ppGroups = out;
  *pCount = static_cast<int>(groups.size());
  return TRUE;
}

BOOL HalpGetGroupSymbol(int nType, LPCSTR szGroup, HalpGroupSymbol** ppSymbols, int* pCount, int) {
  if (!ppSymbols || !pCount) return FALSE;
  *ppSymbols = nullptr;
  *pCount = 0;
  IQuoteDataSource* src = CHalpCore::Get().Source();
  std::vector<std::string> ids;
  if (!src || !szGroup || !src->GetGroupSymbols(nType, szGroup, ids)) return FALSE;
  // Same rule as for group ids: a symbol too long for its field is left out instead of being
  // shortened.
  std::erase_if(ids, [](const std::string& id) { return id.empty() || id.size() >= sizeof(HalpGroupSymbol::szSymbol); });
  if (ids.empty()) return TRUE;
  HalpGroupSymbol* out = new HalpGroupSymbol[ids.size()];
  std::memset(out, 0, sizeof(HalpGroupSymbol) * ids.size());
  CHalpCore& core = CHalpCore::Get();
  for (size_t i = 0; i < ids.size(); ++i) {
    out[i].nType = static_cast<int16_t>(nType);
    CopyField(out[i].szSymbol, sizeof out[i].szSymbol, ids[i]);
    // A symbol missing from the table is still listed, with the name left empty by the zero fill.
    if (HalpSymbolPtr sym = core.Find(ids[i].c_str())) CopyField(out[i].szName, sizeof out[i].szName, Utf8ToAcp(sym->name));
  }
  *ppSymbols = out;
  *pCount = static_cast<int>(ids.size());
  return TRUE;
}

BOOL HalpFindSymbolGroup(LPCSTR szSymbol, LPCSTR, LPCSTR, HalpGroupInfo** ppRecords, int* pCount) {
  if (!ppRecords || !pCount) return FALSE;
  *ppRecords = nullptr;
  *pCount = 0;
  CHalpCore& core = CHalpCore::Get();
  if (!core.Source() || !szSymbol || !*szSymbol) return FALSE;
  const HalpSymbolPtr sym = core.Find(szSymbol);
  if (!sym) return FALSE;
  static const struct {
    int type;
    const char* code;
  } kinds[] = {{1, "G00020"}, {2, "G00030"}, {4, "G00040"}};
  std::vector<HalpGroupInfo> out;
  const std::vector<QuoteGroupInfo> groups = core.Groups();
  // The kinds form the outer loop, so records come out by kind and then in table order. Each
  // matching group brings its own header: a symbol in two groups of type 1 and one of type 2 gets
  // six records.
  for (const auto& kind : kinds) {
    for (const QuoteGroupInfo& g : groups) {
      if (g.type != kind.type || g.id.empty() || g.id.size() >= sizeof(HalpGroupInfo::szID)) continue;
      // Members are table indexes, not ids, hence the look-up of the symbol first.
      if (std::find(g.members.begin(), g.members.end(), sym->index) == g.members.end()) continue;
      HalpGroupInfo head = {}, item = {};
      head.nType = item.nType = static_cast<int16_t>(kind.type);
      CopyField(head.szID, sizeof head.szID, kind.code);
      CopyField(head.szName, sizeof head.szName, HalpGroupName(kind.type));
      head.bHasSub = 1;
      CopyField(item.szID, sizeof item.szID, g.id);
      CopyField(item.szName, sizeof item.szName, g.name);  // the table's names are code-page text
      out.push_back(head);
      out.push_back(item);
    }
  }
  if (out.empty()) return TRUE;
  *ppRecords = new HalpGroupInfo[out.size()];
  std::memcpy(*ppRecords, out.data(), sizeof(HalpGroupInfo) * out.size());
  *pCount = static_cast<int>(out.size());
  return TRUE;
}

void CHalpCore::FixPageNotices(const std::vector<FixChange>& fresh, std::vector<Notice>& notices,
                               std::vector<HalpNotifyRecord>& recs) {
  // One notification per page, in the order of first change, with the ranges of all its changes;
  // a whole-page change, or more ranges than the record holds, asks for the whole page.
  struct PageChange {
    std::string symbol;
    int page;
    std::string ranges;
    bool whole = false;
  };
  std::vector<PageChange> pages;
  std::map<std::pair<std::string, int>, size_t> at;
  // The ranges start at byte 22, and one byte is held back so that the text stays terminated.
  constexpr size_t kRoom = HALP_NOTIFY_SIZE - 22 - 1;
  for (const FixChange& c : fresh) {
    std::pair<std::string, int> key{Upper(c.symbol), c.page};
    // Changes of pages nobody added are dropped, as are symbols that would not fit the 20 bytes
    // before the page number.
    if (!m_fixPages.count(key) || c.symbol.size() >= 20) continue;
    auto it = at.find(key);
    if (it == at.end()) {
      // Maps the page to its place in pages, which keeps the order of first change that the sorted
      // map would lose.
      it = at.emplace(key, pages.size()).first;
      pages.push_back(PageChange{c.symbol, c.page, "", false});
    }
    PageChange& p = pages[it->second];
    // Once the whole page is asked for, further ranges add nothing.
    if (p.whole) continue;
    if (c.count <= 0 || c.start < 0) {
      p.whole = true;
      continue;
    }
    std::string one = std::to_string(c.start) + ":" + std::to_string(c.count);
    // The extra 1 stands for the comma and is counted for the first range too. Changes 3:2 and
    // 10:1 build "3:2,10:1".
    if (p.ranges.size() + one.size() + 1 > kRoom) {
      p.whole = true;
      continue;
    }
    if (!p.ranges.empty()) p.ranges += ",";
    p.ranges += one;
  }
  for (const PageChange& p : pages) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol(p.symbol.c_str());
    rec.SetInt16(20, static_cast<int16_t>(p.page));
    // For a whole-page change the range text stays empty, which tells the reader to fetch
    // everything.
    if (!p.whole) std::memcpy(rec.data + 22, p.ranges.data(), p.ranges.size());
    // recs.size() is read before the push below, so it is the index this record is about to get.
    notices.push_back(Notice{HALPS_FIXPAGE, -1, 0, {p.page, 0, 0, 0}, static_cast<int>(recs.size())});
    recs.push_back(rec);
  }
}
