/*
 * Turns typed text into symbol ids and ids into display texts, and ranks candidates for a typed
 * text. Resolving goes from the cheapest source to the most intrusive: the stock manager's
 * look-up, then the quote library's search with exact matching, and last a dialog in which the
 * user chooses. Everything hangs on the global g_pStockMgr; without it or its symbol lists the
 * resolving and searching functions return FALSE, while the title and ranking texts fall back on
 * the id.
 */
#include "miratholm/common/text/SymbolLookup.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "platform/mfc/CWnd.h"

namespace {

// A non-null result also proves that g_pStockMgr is set, and the functions that use it without a
// check of their own rely on that.
CGoxSymbolListMgr* ListMgr() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

// A fixed-size text field of a record, which need not be terminated.
CString Field(const char* p, size_t size) { return CString(p, static_cast<int>(strnlen(p, size))); }

// The symbol-list manager's search dialog over the text, in the user's exchange order.
BOOL SearchWithDialog(HWND owner, CGoxSymbolListMgr* mgr, const CString& text, CString* id) {
  // The user's exchange order is handed over before each opening, so that the dialog works with
  // the current setting.
  CUIntArray order;
  GetSysParam().GetUserDefExchOrder(order);
  mgr->LoadDefExchOrder(order);
  SymbolInfo answer{};
  if (!CGoxSymbolListMgr::DoSearchUI(mgr, g_pStockMgr->GetSymbolTableMgr(), owner, text, &answer, 0, nullptr)) return FALSE;
  *id = Field(answer.szSymbol, sizeof(answer.szSymbol));
  return TRUE;
}

}  // namespace

BOOL MatchSearchRecords(const SymbolInfo* records, int count, const CString& code, const CString& rest,
                        CString* symbolId) {
  if (!records || count <= 0 || !symbolId) return FALSE;
  // The dot keeps longer codes out: "2330." is the start of "2330.TW" but not of "23301.TW" or
  // "2330X.TW".
  const CString prefix = code + ".";
  int matches = 0;
  CString found;
  for (int i = 0; i < count; ++i) {
    const CString id = Field(records[i].szSymbol, sizeof(records[i].szSymbol));
    const CString name = Field(records[i].szName, sizeof(records[i].szName));
    bool match;
    if (rest.IsEmpty()) match = name.CompareNoCase(code) == 0 || id.CompareNoCase(code) == 0;
    else
      match = name.CompareNoCase(rest) == 0 && id.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
    // Only the first match is remembered, but counting goes on, because a second one makes the
    // text ambiguous. "0005" with "HSBC" fits both "0005.hk" and "0005.TW" and therefore gives
    // FALSE.
    if (match && ++matches == 1) found = id;
  }
  if (matches != 1) return FALSE;
  *symbolId = found;
  return TRUE;
}

BOOL ResolveSymbolText(HWND owner, const CString& text, CString* symbolId) {
  CGoxSymbolListMgr* mgr = ListMgr();
  if (!mgr || !symbolId) return FALSE;
  CString trimmed = text;
  trimmed.Trim();
  const int dot = trimmed.Find('.');
  const int blank = trimmed.Find(' ');
  CString code, market, rest;
  // In "2330.TW TSMC" the dot is at 4 and the blank at 7, which gives "2330", "TW" and "TSMC".
  // Without a blank the position is -1 and this test fails, so "2330.TW" alone is looked up whole
  // with no market. A dot behind the blank belongs to the name and does not split the code.
  if (dot > 0 && dot < blank) {
    code = trimmed.Left(dot);
    market = trimmed.Mid(dot + 1, blank - dot - 1);
    rest = trimmed.Mid(blank + 1);
  } else if (blank > 0) {
    code = trimmed.Left(blank);
    rest = trimmed.Mid(blank + 1);
  } else {
    code = rest = trimmed;
  }

  CString id;
  if (!market.IsEmpty()) {
    // A code with a market is looked up as it stands; when that fails the user searches.
    if (!g_pStockMgr->LookUpSymbolGetString(1, code, market, id) && !SearchWithDialog(owner, mgr, trimmed, &id))
      return FALSE;
  } else if (!g_pStockMgr->LookUpSymbolGetString(1, code, "", id)) {
    // The quote library's search gives the records whose id or name begins with the code; the
    // exact matching below decides among them, and the user among several.
    SymbolInfo* records = nullptr;
    int count = 0;
    // Finding no records ends here without a dialog; the user is asked only when there are records
    // to choose from. The array belongs to the caller even on failure, and delete[] accepts null.
    if (!HalpFindSymbol(code, &records, &count, 0, 0, -1) || !records || count <= 0) {
      delete[] records;
      return FALSE;
    }
    // Takes ownership before matching, so the records are freed on each way out, a cancelled
    // dialog included.
    std::unique_ptr<SymbolInfo[]> own(records);
    if (!MatchSearchRecords(records, count, code, rest, &id) && !SearchWithDialog(owner, mgr, trimmed, &id))
      return FALSE;
  }
  // A look-up or dialog may report success and still leave the id empty; that counts as
  // unresolved.
  if (id.IsEmpty()) return FALSE;
  *symbolId = id;
  return TRUE;
}

BOOL ResolveSymbolAndText(CWnd* owner, const CString& text, CString* symbolId, CString* displayText) {
  if (!symbolId || !displayText) return FALSE;
  // Both results are collected in locals first, so a symbol that resolves but has no display text
  // leaves both outputs as they were.
  CString id, display;
  if (!ResolveSymbolText(owner ? owner->GetSafeHwnd() : nullptr, text, &id)) return FALSE;
  if (!GetSymbolCodeNameText(id, &display)) return FALSE;
  *symbolId = id;
  *displayText = display;
  return TRUE;
}

BOOL ResolveSymbolInEdit(CWnd* edit, CWnd* owner, const CString& text, CString* symbolId, CString* displayText) {
  if (!edit || !edit->GetSafeHwnd() || !::IsWindow(edit->GetSafeHwnd())) return FALSE;
  CString typed = text;
  // The control's text is replaced only after success, so a failed search leaves what the user
  // typed.
  if (typed.IsEmpty()) edit->GetWindowText(typed);
  if (!ResolveSymbolAndText(owner, typed, symbolId, displayText)) return FALSE;
  edit->SetWindowText(*displayText);
  return TRUE;
}

CString FormatSymbolCodeAndName(const SymbolInfo* info) {
  if (!info) return CString();
  const CString id = Field(info->szSymbol, sizeof(info->szSymbol));
  const CString name = Field(info->szName, sizeof(info->szName));
  CString code = id;
  CGoxSymbolListMgr* mgr = ListMgr();
  const int dot = id.Find('.');
  // For a default exchange "2330.TW" is shown as "2330 TSMC"; another exchange keeps its suffix,
  // as in "0005.hk HSBC". Without the symbol lists the whole id is shown.
  if (dot > 0 && mgr && mgr->IsDefaultExchange(info->nExchID)) code = id.Left(dot);
  return code + " " + name;
}

BOOL GetSymbolCodeNameText(const CString& symbolId, CString* out) {
  CGoxSymbolListMgr* mgr = ListMgr();
  if (!mgr || !out) return FALSE;
  SymbolInfo info;
  memset(&info, 0, sizeof(info));
  if (!mgr->GetSymbolInfo(symbolId, &info, -1)) return FALSE;
  *out = FormatSymbolCodeAndName(&info);
  return TRUE;
}

BOOL IsKnownSymbol(IStockMgr* stockMgr, const CString& symbolId) {
  if (symbolId.IsEmpty() || !stockMgr) return FALSE;
  CString name;
  // The name is fetched only because the look-up needs somewhere to put it; the answer is whether
  // it was found.
  return stockMgr->LookUpSymbolGetString(2, symbolId, "", name) ? TRUE : FALSE;
}

CString GetSymbolTitleText(const CString& symbolId, const CString& market, BOOL withDisplaySymbol,
                           BOOL requireMarket) {
  CString exch = market;
  // Without requireMarket an empty market goes to the look-up as it is. With it, the market comes
  // from the symbol table or, when there is no table, from the text behind the first dot.
  if (exch.IsEmpty() && requireMarket) {
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    if (table) {
      CString code;
      table->GetSymbolAndExchID(symbolId, code, exch);
    } else {
      const int dot = symbolId.Find('.');
      if (dot >= 0) exch = symbolId.Mid(dot + 1);
    }
    if (exch.IsEmpty()) return symbolId;
  }
  CString name;
  if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetString(2, symbolId, exch, name)) return symbolId;
  if (!withDisplaySymbol) return name;
  CString display;
  g_pStockMgr->HandleDefaultExchangeSymbol(&display, symbolId);
  if (!name.IsEmpty()) return name + "(" + display + ")";
  // Reached when the look-up succeeds but yields an empty name, so the display id stands in for
  // it.
  if (!display.IsEmpty()) return display + "(" + display + ")";
  return CString();
}

BOOL SearchFinIndi(HWND owner, const CString& text, CString& label, CString& key) {
  CGoxSymbolListMgr* mgr = ListMgr();
  if (!mgr) return FALSE;
  mgr->DoSearchFinIndi(owner, text, label, key);
  // TRUE does not mean that something was chosen; callers have to look at the key. The two
  // searches below answer in the same way.
  return TRUE;
}

BOOL SearchCommIndi(HWND owner, const CString& text, CString& name, CString& key, CString title1, CString title2,
                    int infoType) {
  CGoxSymbolListMgr* mgr = ListMgr();
  if (!mgr) return FALSE;
  mgr->DoSearchCommIndi(owner, text, name, key, title1, title2, infoType);
  return TRUE;
}

BOOL SearchOptionIndi(HWND owner, const CString& text, CString& name, CString& key, CString& number) {
  CGoxSymbolListMgr* mgr = ListMgr();
  if (!mgr) return FALSE;
  mgr->DoSearchOptionIndi(owner, text, name, key, number);
  return TRUE;
}

namespace {

// index leads back to the caller's array after sorting; text is kept to settle ties.
struct SymbolMatchItem {
  int index;
  int pos;  // -1: the typed text is not in the ranking text
  CString text;
};

bool CompareSymbolMatch(const SymbolMatchItem& a, const SymbolMatchItem& b) {
  // A position of -1 sorts before 0, which puts the ids that lack the typed text first. Items
  // equal in both position and text may come out in either order, since std::sort is not stable.
  if (a.pos != b.pos) return a.pos < b.pos;
  return a.text.CompareNoCase(b.text) < 0;
}

CString SymbolRankingText(const CString& id) {
  const int dot = id.Find('.');
  if (dot <= 0) return id;
  const CString code = id.Left(dot), suffix = id.Mid(dot + 1);
  CString name;
  // "2330.TW" becomes "2330TWTSMC", where "TSMC" stands at 6. Since the dot is left out, typing
  // "2330.TW" does not find it in this text.
  if (g_pStockMgr && g_pStockMgr->LookUpSymbolGetString(2, code, suffix, name)) return code + suffix + name;
  return code + suffix;
}

}  // namespace

BOOL SortSymbolsByMatch(const CStringArray& symbols, CStringArray& out, const CString& text) {
  const int n = static_cast<int>(symbols.GetSize());
  if (n == 0) return FALSE;
  if (n == 1) {
    out.Add(symbols[0]);
    return TRUE;
  }
  std::vector<SymbolMatchItem> items;
  items.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The ranking text is built once for each symbol before sorting, so the stock manager is not
    // asked again at each comparison.
    CString ranking = SymbolRankingText(symbols[i]);
    const int pos = ranking.Find(text);
    items.push_back(SymbolMatchItem{i, pos, ranking});
  }
  std::sort(items.begin(), items.end(), CompareSymbolMatch);
  for (const SymbolMatchItem& item : items) out.Add(symbols[item.index]);
  return TRUE;
}
