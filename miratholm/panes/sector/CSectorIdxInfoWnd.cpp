/*
 * Runs one index list pane: it fetches the symbols that belong to a base stock, shows them in a
 * child grid under a chosen column set, and keeps them live from quote notices. One key pool feeds
 * the grid, the quote cache and the subscription. Three indexes are in play and must not be mixed:
 * a symbol's place in the unsorted list, its row in the sorted order, and its row counted from the
 * first visible one. Code that reorders the list therefore holds the selected symbol by its text
 * and looks its row up again. Repaint pushes the first row and the selection into the grid and
 * refits the columns.
 */
#include "miratholm/panes/sector/CSectorIdxInfoWnd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/sector/SectorHost.h"
#include "miratholm/panes/sector/SectorValues.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

// Colour numbers handed to the host's SectorColor and returned through the color arguments of
// CellText and ShownText.
constexpr int kColBack = 20, kColText = 21, kColFlat = 27, kColUp = 28, kColDown = 29;
// The marker for a field without a value. It has to be tested before a sign is read from GetField,
// or a missing change would be coloured as a real one.
constexpr long kNone = sector::kNoField;
// The stock manager's list notice (0x46E, kind 3): its code from byte 72.
constexpr UINT kMsgListNotice = 0x46E;
constexpr size_t kListNoticeCodeAt = 72;

// The fields whose colour follows the symbol's change.
bool FollowsChange(int field) {
  return field == SF_PRICE || field == SF_BID || field == SF_ASK || field == SF_CHANGE || field == SF_CHANGEPCT;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSectorIdxInfoWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(kMsgListNotice, OnListNotice)
END_MESSAGE_MAP()

LRESULT CSectorIdxInfoWnd::OnListNotice(WPARAM wParam, LPARAM lParam) {
  // The stock manager's list notices: a server-group change lays the window out again (its
  // columns may want other widths), the list changes 28 and 29 repaint the grid.
  if (wParam != 3 || lParam == 0 || !m_hWnd) return 0;
  int32_t code = 0;
  // The code is copied out byte by byte because lParam is only an address and the position inside
  // the notice promises no alignment for an int32_t.
  std::memcpy(&code, reinterpret_cast<const char*>(lParam) + kListNoticeCodeAt, sizeof code);
  if (code == 18) {
    // The row height and the scroll bar may change here, so the layout comes first. SetTop then
    // clamps the first row against the new number of visible rows.
    PlaceChildren();
    SetTop(m_top);
    Invalidate(FALSE);
  } else if ((code == 28 || code == 29) && m_grid.GetSafeHwnd()) {
    m_grid.Invalidate(FALSE);
  }
  return 0;
}

// The order matters. The grid lets go of the cache before the cache is destroyed, and the quote
// list is taken out of the pool before the pool drops its keys.
CSectorIdxInfoWnd::~CSectorIdxInfoWnd() {
  m_grid.SetQuoteCache(nullptr, 19, FALSE);
  if (m_cache) m_cache->Clear();
  m_cache.reset();
  if (m_hList) m_pool.RemoveQuoteListWithData(m_hList);
  m_pool.ClearPoolStockKey();
}

// Returns FALSE when the window or the grid can't be created. The list itself isn't built here:
// that happens in Restart, once the window is shown.
BOOL CSectorIdxInfoWnd::Create(ISectorHost* host, CWnd* parent, bool related) {
  m_host = host;
  m_related = related;
  m_pool.Init("");
  // No clipping of the children: the picture carries the tab strip's face.
  if (!CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent,
                    related ? kRelatedId : kSecondId))
    return FALSE;
  CColorScheme* scheme = host ? host->SectorScheme() : nullptr;
  m_scroll.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kIdScrollBar, nullptr,
                  scheme ? scheme->GetStyle() : 0);
  m_tabs.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kIdTabs);
  if (!m_grid.Create(this, 8)) return FALSE;
  m_grid.SetStockKeyPool(&m_pool);
  if (CSectorModeData* md = Settings()) {
    // The stored tab type is used only if it names a column set of this kind of list. Otherwise
    // the related list falls back to set 0 and the second list to set 1.
    const int set = related ? md->GetFITabType() : md->GetCSTabType();
    m_set = sector::IdxColumnSet(related, set) ? set : (related ? 0 : 1);
  } else {
    m_set = related ? 0 : 1;
  }
  FillTabs();
  return TRUE;
}

CSectorModeData* CSectorIdxInfoWnd::Settings() const { return m_host ? m_host->SectorSettings() : nullptr; }

// Picks which of the two remembered states (sort, active symbol, first row) this window uses. The
// second list on set 0 shares slot 1 with the related list, and its other sets use slot 2.
int CSectorIdxInfoWnd::Slot() const { return m_related || m_set == 0 ? 1 : 2; }

// Splits on the same condition as Slot, so slot 1 goes with item 37 and slot 2 with item 38. The
// two must stay in step, because SelectSet takes a change of slot as the sign that another list
// has to be fetched.
int CSectorIdxInfoWnd::DBItem() const { return !m_related && m_set != 0 ? 38 : 37; }

// Takes a place in the unsorted list, not a row. Callers that hold a row go through the grid's
// RowSymbol first, as SelectedKey does.
CStockKey* CSectorIdxInfoWnd::Key(int symbol) const { return m_grid.GetListKey(symbol); }

std::vector<int> CSectorIdxInfoWnd::ColumnFields() const {
  const sector::ColumnSet* set = sector::IdxColumnSet(m_related, m_set);
  return set ? set->fields : std::vector<int>();
}

// Counts whole rows only and never returns less than 1. With a grid height of 300, a header of 20
// and rows of 18, 280 / 18 gives 15. Before the first layout the row height may still be 0, and 1
// is returned.
int CSectorIdxInfoWnd::ShownRows() const {
  return m_rowHeight > 0 ? std::max((m_gridHeight - m_headerHeight) / m_rowHeight, 1) : 1;
}

// ---- The list ---------------------------------------------------------------------------------

void CSectorIdxInfoWnd::BuildList() {
  // This has to be declared before the handover object below. Locals are destroyed in reverse
  // order, so the list is still alive when the handover's destructor reads it.
  std::vector<std::string> symbols;
  m_bases.clear();
  // The grid takes the list (and the column fields) whatever happens below, an empty list too;
  // a shown window subscribes it, and the list gets a new quote cache (none while empty).
  struct Handover {
    CSectorIdxInfoWnd& wnd;
    std::vector<std::string>& symbols;
    // Runs on each way out of BuildList, early returns included. The symbols go in first, because
    // the fields, the subscription and the cache are all worked out from the grid's list.
    ~Handover() {
      wnd.m_grid.SetSymbols(symbols);
      wnd.ApplyFields();
      wnd.m_grid.SetRowCount(static_cast<int>(symbols.size()));
      if (wnd.m_shown) wnd.Subscribe();
      wnd.RebuildQuoteCache();
    }
  } handover{*this, symbols};
  // Base key 1 or 2 follows the same condition as Slot and DBItem, so base, item and remembered
  // state belong together.
  CStockKey* base = m_host ? m_host->GetBaseStockKey(!m_related && m_set != 0 ? 2 : 1) : nullptr;
  if (base == nullptr || Settings() == nullptr) return;
  CString id;
  base->GetID(id);
  // The item number is part of the key because one base stock can have a list under both items. A
  // base with the ID ABC gives "37:ABC" and "38:ABC".
  const std::string cacheKey = std::to_string(DBItem()) + ":" + id.GetString();
  std::string listKey;
  if (const auto it = m_listKeys.find(cacheKey); it != m_listKeys.end()) {
    listKey = it->second;
  } else {
    base->UpdateDBData(DBItem(), "");
    const CStringArray* texts = base->GetDBItemStringArrayAt(DBItem(), 0, "");
    if (texts == nullptr || texts->GetSize() == 0) return;
    listKey = (*texts)[0].GetString();
    // Remembered so that later builds for this base skip the database request. An answer without
    // strings has returned above and is asked for again next time. OnDataNotify clears the map
    // when a database item changes.
    m_listKeys[cacheKey] = listKey;
  }
  HalpBaseAttr* recs = nullptr;
  int n = 0;
  if (listKey.empty() || !HalpGetBaseAttrs(listKey.c_str(), &recs, &n, 1) || recs == nullptr) return;
  // Records with an empty symbol are skipped, so the list can be shorter than n, and a place in it
  // isn't an index into recs.
  for (int i = 0; i < n; ++i)
    if (recs[i].info.szSymbol[0]) symbols.emplace_back(recs[i].info.szSymbol);
  // The record array is released here, after the symbols have been copied into strings of their
  // own.
  delete[] recs;
}

// Column numbers are positions in the current set's field list. This has to run again after m_set
// changes, before FindFieldColumn is asked about the new set.
void CSectorIdxInfoWnd::ApplyFields() {
  const std::vector<int> fields = ColumnFields();
  m_grid.ClearColumnFields();
  for (size_t c = 0; c < fields.size(); ++c) m_grid.SetColumnField(static_cast<int>(c), fields[c]);
}

void CSectorIdxInfoWnd::RebuildQuoteCache() {
  const std::vector<std::string>& symbols = Symbols();
  // The grid holds a plain pointer to the cache, so it is detached before the cache is cleared and
  // freed.
  m_grid.SetQuoteCache(nullptr, 19, FALSE);
  if (m_cache) m_cache->Clear();
  m_cache.reset();
  if (symbols.empty()) {
    m_grid.RefreshComputedTexts(FALSE);
    return;
  }
  CStringArray ids;
  CUIntArray rows;
  for (size_t i = 0; i < symbols.size(); ++i) {
    ids.Add(CString(symbols[i].c_str()));
    // The cache's row number is the symbol's place in the unsorted list. Sorting therefore leaves
    // the cache valid, and CellText can look a row up by its symbol index.
    rows.Add(static_cast<UINT>(i));
  }
  const std::vector<int> fields = ColumnFields();
  m_cache = std::make_unique<CDerivedQuoteCache>();
  m_cache->BuildForSymbols(&m_pool, ids, fields.data(), static_cast<int>(fields.size()), rows);
  m_grid.SetQuoteCache(m_cache.get(), 19, FALSE);
  // The two share columns are computed rather than read as plain quotes, so the grid refreshes
  // their texts with TRUE only when the set contains at least one of them.
  const bool computed = std::find(fields.begin(), fields.end(), sector::kFieldShare) != fields.end() ||
                        std::find(fields.begin(), fields.end(), sector::kFieldShareChange) != fields.end();
  m_grid.RefreshComputedTexts(computed ? TRUE : FALSE);
}

// Matches without regard to case, against the listed symbol or the read ID of its key, since a
// notice may carry either. Returns the place in the unsorted list, or -1 for a null, empty or
// unlisted symbol.
int CSectorIdxInfoWnd::FindSymbol(const char* symbol) const {
  if (symbol == nullptr || symbol[0] == 0) return -1;
  const std::vector<std::string>& symbols = Symbols();
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (CString(symbols[i].c_str()).CompareNoCase(symbol) == 0) return static_cast<int>(i);
    CString readId;
    if (CStockKey* key = Key(static_cast<int>(i)); key && key->GetReadID(readId) && !readId.IsEmpty() &&
                                                   readId.CompareNoCase(symbol) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

void CSectorIdxInfoWnd::Subscribe() {
  const std::vector<std::string>& symbols = Symbols();
  std::string csv;
  for (const std::string& s : symbols) {
    // Every listed symbol needs a key in the pool before the next loop can ask that key for its
    // underlying.
    if (m_pool.GetPoolStockKey(s.c_str()) == nullptr) m_pool.AddPoolStockKey(s.c_str());
    csv += (csv.empty() ? "" : ",") + s;
  }
  // The base stocks of the computed share: the listed symbols' underlyings.
  m_bases.clear();
  for (const std::string& s : symbols) {
    CStockKey* key = m_pool.GetPoolStockKey(s.c_str());
    CString under;
    if (key == nullptr || key->GetFieldString(SF_UNDERLYING, under, 0) == kNone || under.IsEmpty()) continue;
    const std::string u = under.GetString();
    // An underlying is added once, and not at all if it is itself in the list. For A and B that
    // both rest on U, the request becomes "A,B,U" and m_bases holds U alone.
    if (std::find(m_bases.begin(), m_bases.end(), u) != m_bases.end() ||
        std::find(symbols.begin(), symbols.end(), u) != symbols.end())
      continue;
    if (m_pool.GetPoolStockKey(u.c_str()) == nullptr && m_pool.AddPoolStockKey(u.c_str()) == nullptr) continue;
    m_bases.push_back(u);
    csv += "," + u;
  }
  if (csv.empty()) {
    // An existing list is emptied rather than removed, so its handle stays valid for the next
    // build.
    if (m_hList) m_pool.UpdateQuoteListWithData(m_hList, "", 1, 0);
    return;
  }
  // The quote list is added once and then updated in place under the same handle, which the
  // destructor finally removes.
  if (m_hList == 0) m_hList = m_pool.AddQuoteListWithData(csv.c_str(), 1, 0, 1);
  else m_pool.UpdateQuoteListWithData(m_hList, csv.c_str(), 1, 0);
  // The listed symbols and their base stocks read their newest quotes at once.
  m_pool.UpdateStocksData(1, csv.c_str());
}

// Starts afresh from the remembered state of the current slot. The steps depend on each other: the
// list must exist before a sort column can be found, and the sort must be applied before the
// remembered symbol's row can be looked up.
void CSectorIdxInfoWnd::Restart() {
  CSectorModeData* md = Settings();
  m_top = 0;
  m_selected = 0;
  BuildList();
  if (md) {
    // The remembered sort of the window's slot, when its field is one of the set's.
    const int column = m_grid.FindFieldColumn(md->GetSortFieldId(Slot()));
    // The stored state is forced into 0 to 2. If the remembered field isn't a column of this set,
    // the state becomes 0, which leaves the list unsorted.
    const int state = column >= 0 ? std::clamp(md->GetSortState(Slot()), 0, 2) : 0;
    m_grid.ResetSortStates();
    m_grid.SetSortColumn(column, state);
  }
  Resort();
  // The remembered active symbol, else the first.
  const CString remembered = md ? md->GetActiveSymbolID(Slot()) : CString();
  const std::vector<int> order = Order();
  int row = 0;
  for (size_t r = 0; r < order.size(); ++r)
    if (remembered == Symbols()[static_cast<size_t>(order[r])].c_str()) row = static_cast<int>(r);
  m_selected = order.empty() ? 0 : row;
  // The remembered first row counts only together with the remembered symbol. If that symbol is no
  // longer listed, row 0 is selected and the view starts at the top.
  m_top = md && remembered == SelectedSymbol() ? md->GetScreenStart(Slot()) : 0;
  SetTop(m_top);
  KeepSelectionInView();
  // Stores the choice without telling the host, so rebuilding a list doesn't set off the host's
  // reaction to a user's choice.
  Activate(SelectedSymbol(), false);
  PlaceChildren();
  Repaint();
}

void CSectorIdxInfoWnd::OnShowChanged(BOOL shown) {
  m_shown = shown != FALSE;
  if (m_shown) {
    Restart();
  } else {
    // A hidden window asks for no quotes but keeps its list handle. Showing it again runs Restart,
    // which fills the same handle.
    if (m_hList) m_pool.UpdateQuoteListWithData(m_hList, "", 1, 0);
  }
}

// Unlike Restart, this keeps the user's current selection and first row instead of going back to
// the remembered ones. Row 0 is selected if the symbol has left the list.
void CSectorIdxInfoWnd::Reload(bool quotes) {
  const CString keep = SelectedSymbol();
  BuildList();
  if (quotes && !Symbols().empty()) {
    std::string csv;
    for (const std::string& sym : Symbols()) csv += (csv.empty() ? "" : ",") + sym;
    m_pool.UpdateStocksData(1, csv.c_str());
  }
  Resort();
  // The selected symbol stays selected while it is listed; the first row stays where it was.
  const std::vector<int> order = Order();
  int row = 0;
  for (size_t r = 0; r < order.size(); ++r)
    if (keep == Symbols()[static_cast<size_t>(order[r])].c_str()) row = static_cast<int>(r);
  m_selected = order.empty() ? 0 : row;
  PlaceChildren();
  SetTop(m_top);
  Repaint();
}

// Returns TRUE when the notice was used here. Kinds 1, 2, 13 and 14 rebuild the list. Other kinds
// go to the pool first, and if it answers 0 nothing is formatted or repainted.
BOOL CSectorIdxInfoWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (kind == 1 || kind == 2 || kind == 13 || kind == 14) {
    // The market's lists or symbol groups changed: the list is built again (13 and 14 read the
    // quotes again too). A hidden window builds it when it is shown.
    m_pool.DoHalpSDataNotify(kind, data);
    if (!m_shown || !m_hWnd || !IsWindowVisible()) return FALSE;
    Reload(kind == 13 || kind == 14);
    return TRUE;
  }
  // A symbol's values were read again: the base key's related-symbol item is asked again first.
  if (kind == 3 && m_host)
    if (CStockKey* base = m_host->GetBaseStockKey(!m_related && m_set != 0 ? 2 : 1)) base->UpdateDBData(DBItem(), "");
  if (m_pool.DoHalpSDataNotify(kind, data) == 0) return FALSE;
  if (kind == 8 && data) {
    // A database item changed: the list keys are asked again.
    m_listKeys.clear();
    Restart();
    return TRUE;
  }
  if (kind >= 3 && kind <= 6 && data && m_cache) {
    // The notified symbol's row of the cache is formatted again from its key; the cells that
    // changed are marked, and its row repaints at once while it shows a mark. A tick whose
    // series carry the quote (1) formats every cell afresh.
    char id[21] = {};
    // Exactly 20 bytes are copied. The 21st stays zero, so the text is terminated even if the
    // symbol fills its whole field.
    std::memcpy(id, reinterpret_cast<const void*>(data), 20);
    const int symbol = FindSymbol(id);
    BOOL force = FALSE;
    if (kind == 5) {
      const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
      // The series count stands at byte 20 and the 16-bit series numbers start at byte 24. With n
      // = 3 the loop reads bytes 24, 26 and 28. The clamp keeps a wrong count from running past
      // the record's series.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      for (int i = 0; i < n && !force; ++i) force = rec->GetInt16(24 + 2 * i) == 1;
    }
    if (CStockKey* key = Key(symbol)) {
      m_cache->UpdateFromQuote(key, nullptr, 0.0, symbol, nullptr, force, 0);
      // While the splitter is dragged only the drawing is left out. The cache row above has
      // already been updated, so the new values appear with the next repaint.
      if (!(m_host && m_host->IsDraggingSplitter())) m_grid.RepaintChangedRow(symbol);
    }
  }
  m_grid.MarkComputedChanges();
  // New values can change the order, so a sorted list is sorted again on each handled notice. An
  // unsorted one keeps its order.
  if (m_grid.GetSortState()) Resort();
  if (m_hWnd && IsWindowVisible() && !(m_host && m_host->IsDraggingSplitter())) Repaint();
  return TRUE;
}

// Keeps the selection on the same symbol, not on the same row. If B is selected at row 1 of the
// order A, B, C and sorting gives C, A, B, m_selected becomes 2. The view isn't scrolled here, so
// callers that need the row visible call KeepSelectionInView themselves.
void CSectorIdxInfoWnd::Resort() {
  const CString keep = SelectedSymbol();
  m_grid.Resort();
  if (keep.IsEmpty()) return;
  const std::vector<int> order = Order();
  for (size_t r = 0; r < order.size(); ++r)
    if (keep == Symbols()[static_cast<size_t>(order[r])].c_str()) m_selected = static_cast<int>(r);
}

// A column outside the set or an empty list is ignored. After the user's sort the selected symbol
// is found again and scrolled into view.
void CSectorIdxInfoWnd::SortByColumn(int column) {
  const std::vector<int> fields = ColumnFields();
  if (column < 0 || column >= static_cast<int>(fields.size()) || Symbols().empty()) return;
  const CString keep = SelectedSymbol();
  m_grid.SortByUser(column);
  const std::vector<int> order = Order();
  for (size_t r = 0; r < order.size(); ++r)
    if (keep == Symbols()[static_cast<size_t>(order[r])].c_str()) m_selected = static_cast<int>(r);
  KeepSelectionInView();
  Repaint();
}

// Both values go to the current slot. The field is stored rather than the column number, so
// Restart can find it again in a set that places it elsewhere.
void CSectorIdxInfoWnd::SaveSort(int field, int state) {
  if (CSectorModeData* md = Settings()) {
    md->SetSortFieldId(Slot(), field);
    md->SetSortState(Slot(), state);
  }
}

void CSectorIdxInfoWnd::SaveTopRow(int row) {
  if (CSectorModeData* md = Settings()) md->SetScreenStart(Slot(), row);
}

CStockKey* CSectorIdxInfoWnd::SelectedKey() { return Key(m_grid.RowSymbol(m_selected)); }

// Goes from the selected row to the symbol's place and then to its text. Gives an empty string
// when the row holds no symbol, as with an empty list.
CString CSectorIdxInfoWnd::SelectedSymbol() const {
  const int s = m_grid.RowSymbol(m_selected);
  return s < 0 ? CString() : CString(Symbols()[static_cast<size_t>(s)].c_str());
}

void CSectorIdxInfoWnd::Activate(const CString& symbol, bool notify) {
  CSectorModeData* md = Settings();
  // Compared before m_active is overwritten. Choosing the same symbol again, in any case of
  // letters, still stores it but doesn't notify the host.
  const bool changed = m_active.CompareNoCase(symbol) != 0;
  m_active = symbol;
  if (md) md->SetActiveSymbolID(Slot(), symbol);
  if (!notify || !changed || m_host == nullptr) return;
  // The related list's choice (and the second list's on set 0) is the second list's base.
  const bool restartSecond = m_related || m_set == 0;
  m_host->OnIndexSymbolActivated(restartSecond);
  m_host->MarkSectorModified(restartSecond ? 2 : 1);
}

// The one path for choosing a row by key, by menu or by link. The link goes out even if the symbol
// is already active, while the host's activation notice needs a change. A row without a symbol
// changes nothing.
void CSectorIdxInfoWnd::ChooseRow(int row, bool link, BOOL twice) {
  if (m_grid.RowSymbol(row) < 0) return;
  m_selected = row;
  KeepSelectionInView();
  const CString symbol = SelectedSymbol();
  if (link && m_host) m_host->LinkIndexSymbol(symbol, twice);
  Activate(symbol, true);
  Repaint();
}

// Selects a listed symbol by exact, case-sensitive text and tells the host if it is a new choice.
// If the symbol isn't listed, FALSE is returned and nothing is touched.
BOOL CSectorIdxInfoWnd::ActivateSymbol(const CString& symbol) {
  const std::vector<int> order = Order();
  for (size_t r = 0; r < order.size(); ++r)
    if (symbol == Symbols()[static_cast<size_t>(order[r])].c_str()) {
      m_selected = static_cast<int>(r);
      Activate(symbol, true);
      Resort();
      KeepSelectionInView();
      PlaceChildren();
      Repaint();
      return TRUE;
    }
  return FALSE;
}

// Switches the column set. The related list stays on slot 1 whatever the set, so it only swaps
// columns. The second list fetches another list when it moves between set 0 and the others.
void CSectorIdxInfoWnd::SelectSet(int set) {
  if (sector::IdxColumnSet(m_related, set) == nullptr) return;
  const CString keep = SelectedSymbol();
  const int oldSlot = Slot();
  m_set = set;
  if (CSectorModeData* md = Settings()) {
    if (m_related) md->SetFITabType(set);
    else md->SetCSTabType(set);
  }
  if (m_tabs.GetSafeHwnd() && m_tabs.GetCurSel() != sector::IdxSetToTab(m_related, set))
    m_tabs.SetCurSel(sector::IdxSetToTab(m_related, set));
  // Another database item (the second list on set 0 against the others): a list of its own.
  if (Slot() != oldSlot) {
    Restart();
    return;
  }
  // The sort stays on its field when the new set has it, else the list is unsorted.
  const int sortField = m_grid.GetSortFieldId(), state = m_grid.GetSortState();
  ApplyFields();
  RebuildQuoteCache();
  const int column = m_grid.FindFieldColumn(sortField);
  m_grid.ResetSortStates();
  // Resort is given a real column even when the sort field is missing from the new set: column 0
  // with state 0, which restores the unsorted order. The column found, or the negative result, is
  // set after it.
  m_grid.SetSortColumn(column >= 0 ? column : 0, column >= 0 ? state : 0);
  Resort();
  m_grid.SetSortColumn(column, column >= 0 ? state : 0);
  const std::vector<int> order = Order();
  for (size_t r = 0; r < order.size(); ++r)
    if (keep == Symbols()[static_cast<size_t>(order[r])].c_str()) m_selected = static_cast<int>(r);
  KeepSelectionInView();
  Repaint();
}

// ---- Cells ------------------------------------------------------------------------------------

CString CSectorIdxInfoWnd::CellText(int symbol, int field, int* color) {
  *color = kColText;
  CStockKey* key = Key(symbol);
  if (key == nullptr) return CString("--");
  CString text("--");
  if (field == SF_NAME) {
    key->GetName(text);
    return text;
  }
  // Works the share out afresh from the key's stock value and the total volume and unit of its
  // underlying. Without a pool key for the underlying, no volume is passed and the unit stays 1.
  // An unreadable stock value counts as 0.
  const auto share = [&](std::string* out) {
    double value = 0;
    std::vector<long> volumes;
    CString under;
    long unit = 1;
    if (key->GetFieldString(SF_UNDERLYING, under, 0) != kNone && !under.IsEmpty())
      if (CStockKey* b = m_pool.GetPoolStockKey(under)) {
        volumes.push_back(b->GetField(SF_TOTALVOL));
        unit = b->GetField(SF_UNIT);
      }
    if (!key->GetStockValue(value)) value = 0;
    long v = 0;
    return sector::BaseShare(value, volumes, key->GetSymbolType(), unit, &v, out);
  };
  if (field == sector::kFieldShare) {
    std::string t;
    share(&t);
    return CString(t.c_str());
  }
  if (field == sector::kFieldShareChange) {
    std::string t;
    const bool has = share(&t);
    CString average;
    // Measured only: a raw 0 is no average (the grid logs a missing one as it paints).
    const bool hasAverage = key->GetFieldString(sector::kFieldAvgShare, average, 0) != 0;
    text = sector::ShareChangeText(has, t, hasAverage, average.GetString()).c_str();
    if (text != "--") {
      // The sign is taken from the finished text, so colour and shown figure can't disagree. A
      // text of 1.25 becomes "+1.25" in the up colour, -0.40 keeps its own minus in the down
      // colour, and 0 stays in the text colour.
      const double v = std::strtod(text.GetString(), nullptr);
      if (v > 0) text = "+" + text;
      *color = v > 0 ? kColUp : v < 0 ? kColDown : kColText;
    }
    return text;
  }
  // Every other field's text is the quote cache's cell, while the cache holds the symbol's row.
  if (m_cache && m_cache->FindEntry(symbol)) m_cache->GetCellText(symbol, field, &text);
  else key->GetFieldString(field, text, field == SF_CHANGE ? 1 : 0);
  if (FollowsChange(field)) {
    const long change = key->GetField(SF_CHANGE);
    // A known change of 0 gets the flat colour, while a missing change leaves the normal text
    // colour set at the top.
    if (change != kNone) *color = change > 0 ? kColUp : change < 0 ? kColDown : kColFlat;
  }
  return text;
}

// Differs from CellText in the two share columns only: they are read from the key's computed field
// instead of being worked out again from the underlying.
CString CSectorIdxInfoWnd::ShownText(int symbol, int field, int* color) {
  if (field != sector::kFieldShare && field != sector::kFieldShareChange) return CellText(symbol, field, color);
  *color = kColText;
  CStockKey* key = Key(symbol);
  if (key == nullptr) return CString("--");
  CString share, average;
  const double value = key->GetDoubleFieldString(sector::kFieldShare, share);
  // -2147483648, the lowest 32-bit integer, is how the key reports that it has no share. The
  // average is asked for only if a share exists.
  const bool hasShare = value != -2147483648.0;
  bool hasAverage = false;
  if (field == sector::kFieldShareChange && hasShare) {
    hasAverage = key->GetFieldString(sector::kFieldAvgShare, average, 0) != kNone;
    if (!hasAverage) GoxMainLog()(256).Write("CSectorIdxInfoGrid 10DayAvgMatch::InvalidField ");
  }
  return CString(sector::IdxComputedText(field, hasShare, std::strtod(share.GetString(), nullptr), hasAverage,
                                         average.GetString(), color)
                     .c_str());
}

// ---- Layout and painting ----------------------------------------------------------------------

void CSectorIdxInfoWnd::FillTabs() {
  if (!m_tabs.GetSafeHwnd()) return;
  m_tabs.RemoveAllTabs();
  const std::vector<unsigned> titles = sector::IdxTabTitles(m_related);
  for (size_t i = 0; i < titles.size(); ++i) {
    CString t;
    t.LoadString(titles[i]);
    m_tabs.InsertTab(static_cast<int>(i), t);
  }
  m_tabs.SetShowRotationBtn(FALSE);
  m_tabs.SetTabRotate(FALSE);
  m_tabs.SetCurSel(std::max(sector::IdxSetToTab(m_related, m_set), 0));
  OnColorsChanged();
}

void CSectorIdxInfoWnd::OnColorsChanged() {
  CColorScheme* scheme = m_host ? m_host->SectorScheme() : nullptr;
  if (m_tabs.GetSafeHwnd() && scheme) m_tabs.SetBKColor(scheme->GetStyle(), m_host->SectorColor(kColBack));
  if (CSectorModeData* md = Settings(); md && m_tabs.GetSafeHwnd())
    if (CFontRef* f = md->GetFont(0)) m_tabs.SetTabFont(f->GetFont(), FALSE);
  Repaint();
  if (m_tabs.GetSafeHwnd()) m_tabs.Invalidate(FALSE);
}

// Measures before it decides: the grid height, row height and header height must be set before
// ShownRows can tell whether a scroll bar is needed. An empty client area leaves the last layout
// alone.
void CSectorIdxInfoWnd::PlaceChildren() {
  if (!m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  if (c.Width() <= 0 || c.Height() <= 0) return;
  m_gridHeight = c.Height() - (m_showTabs ? kTabsHeight : 0);
  if (m_showTabs) {
    m_tabs.MoveWindow(0, m_gridHeight, c.Width(), kTabsHeight);
    m_tabs.ShowWindow(SW_SHOW);
  } else {
    m_tabs.ShowWindow(SW_HIDE);
  }
  // The rows' height follows the grid's font.
  CSectorModeData* md = Settings();
  m_grid.ShowHeader(md && md->GetShowHeader() ? TRUE : FALSE);
  m_rowHeight = std::max(m_grid.GetRowHeight(), 1);
  m_headerHeight = m_grid.IsHeaderShown() ? m_grid.GetHeaderHeight() : 0;
  const int n = static_cast<int>(Symbols().size());
  // The bar also stays away when the window is no wider than four bars, so that it doesn't eat up
  // the grid.
  const bool want = n > ShownRows() && c.Width() > 4 * kBarWidth;
  if (want) m_scroll.MoveWindow(c.right - kBarWidth, 0, kBarWidth, m_gridHeight);
  m_scroll.ShowWindow(want ? SW_SHOW : SW_HIDE);
  m_grid.MoveWindow(0, 0, std::max(c.Width() - (want ? kBarWidth : 0), 0), std::max(m_gridHeight, 0));
  if (want != m_scrollShown) {
    m_scrollShown = want;
    Invalidate(FALSE);
  }
  // Without a bar there is no scrolled position to show, so the list goes back to its first row.
  if (!want) m_top = 0;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  // Windows lets the thumb go up to nMax - nPage + 1. With 40 symbols and 15 visible rows that is
  // 39 - 15 + 1 = 25, which puts the last symbol on the bottom row.
  si.nMax = std::max(n - 1, 0);
  si.nPage = static_cast<UINT>(ShownRows());
  si.nPos = m_top;
  m_scroll.SetScrollInfo(&si, TRUE);
  if (want) m_scroll.Invalidate(FALSE);
  Repaint();
}

void CSectorIdxInfoWnd::SyncGridSelection() {
  // The grid counts its selection from the first visible row, so it is scrolled first. With m_top
  // 10 and m_selected 12 the grid gets row 2.
  if (m_grid.GetFirstRow() != m_top) m_grid.ScrollToRow(m_top);
  if (m_grid.GetSelectedShownRow() != m_selected - m_top) m_grid.SelectShownRow(m_selected - m_top);
}

void CSectorIdxInfoWnd::Repaint() {
  if (!m_hWnd) return;
  if (CSectorModeData* md = Settings()) m_grid.SetShowUpDownSymbol(md->GetShowUpDownSymbol() ? TRUE : FALSE);
  SyncGridSelection();
  if (m_grid.GetSafeHwnd()) {
    CRect g;
    m_grid.GetClientRect(&g);
    CClientDC dc(&m_grid);
    // The columns are fitted on every repaint, since new quotes can be wider than the old ones.
    // This measures each cell of the list, not just the visible rows.
    FitColumns(&dc, g.Width());
    m_grid.Invalidate(FALSE);
  }
  Invalidate(FALSE);
}


void CSectorIdxInfoWnd::SetTop(int top) {
  // Callers may pass any row, negative ones too. An unchanged row repaints nothing, so code that
  // has changed the selection or the list must call Repaint itself.
  top = sector::ClampTopRow(std::max(top, 0), static_cast<int>(Symbols().size()), ShownRows());
  if (top != m_top) {
    // The grid tells the window its new first row, which the slot remembers.
    m_top = top;
    m_grid.ScrollToRow(top);
    Repaint();
  }
  if (m_scroll.GetSafeHwnd()) m_scroll.SetScrollPos(m_top, TRUE);
}

// Scrolls by the least that is needed. With m_top 10 and 15 visible rows, selecting row 25 sets
// the top to 25 - 15 + 1 = 11, and row 25 becomes the last one shown.
void CSectorIdxInfoWnd::KeepSelectionInView() {
  const int shown = ShownRows();
  if (m_selected < m_top) SetTop(m_selected);
  else if (m_selected >= m_top + shown) SetTop(m_selected - shown + 1);
}

void CSectorIdxInfoWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimised or empty window keeps its layout and first row, which would otherwise be clamped
  // against a size of nothing.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  PlaceChildren();
  SetTop(m_top);
}

void CSectorIdxInfoWnd::FitColumns(CDC* dc, int width) {
  CSectorModeData* md = Settings();
  const sector::ColumnSet* set = sector::IdxColumnSet(m_related, m_set);
  m_widths.clear();
  if (md == nullptr || set == nullptr) return;
  CFontRef* text = md->GetFont(0);
  // Figures fall back to the text font when the settings hold no second one.
  CFontRef* digits = md->GetFont(1) ? md->GetFont(1) : text;
  auto extent = [dc](CFontRef* font, const CString& t) {
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    return static_cast<int>(dc->GetTextExtent(t).cx);
  };
  const int digit = std::max(extent(digits, "0"), 1);
  const int time = extent(digits, "00:00:000");
  const int marker = extent(digits, ">>");
  const int wide = extent(text, CString(Utf8ToAcp("國").c_str()));
  std::vector<CString> titles;
  for (size_t c = 0; c < set->fields.size(); ++c) {
    CString title;
    // Titles and fields are parallel lists: each field of a set needs a title at the same
    // position.
    title.LoadString(set->titles[c]);
    titles.push_back(title);
    // The widest of the title (in the text font) and the cells (the names in the text font, the
    // figures in the digit font).
    const int field = set->fields[c];
    CFontRef* cellFont = field == SF_NAME ? text : digits;
    int sample = 0;
    for (size_t s = 0; s < Symbols().size(); ++s) {
      int color = 0;
      sample = std::max(sample, extent(cellFont, CellText(static_cast<int>(s), field, &color)));
    }
    m_widths.push_back(std::max(sector::IdxTitleWidth(extent(text, title), wide),
                                sector::IdxColumnWidth(field, sample, digit, marker, time, md->GetShowUpDownSymbol() != 0)));
  }
  sector::FitColumnWidths(m_widths, width);
  // The grid takes them when they changed.
  CUIntArray had;
  m_grid.GetColumnWidths(had);
  // The count is compared first, and the loop stops at the first difference, so had is never read
  // past its end.
  bool same = had.GetSize() == static_cast<INT_PTR>(m_widths.size());
  for (size_t c = 0; same && c < m_widths.size(); ++c) {
    CGridColumn info;
    same = static_cast<int>(had[static_cast<INT_PTR>(c)]) == m_widths[c] && m_grid.GetColumnInfo(static_cast<int>(c), &info) &&
           info.title == titles[c];
  }
  // Repaint comes through here each time, so the grid's columns are set again only if a width or a
  // title really differs.
  if (!same) m_grid.SetColumnsWithTitles(m_widths, titles);
}

void CSectorIdxInfoWnd::OnPaint() {
  // Constructed before any early return, because it validates the update region. Without it
  // Windows would keep sending WM_PAINT.
  CPaintDC pdc(this);
  if (m_host == nullptr || m_host->IsDraggingSplitter()) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // The grid and the scroll bar paint themselves; the picture carries the tab strip's face, so
  // that a repaint never leaves the strip blank (the strip itself takes the clicks).
  if (!m_showTabs) return;
  CDC mem;
  CBitmap bmp;
  if (mem.CreateCompatibleDC(&pdc) && bmp.CreateCompatibleBitmap(&pdc, client.Width(), client.Height())) {
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(&client, m_host->SectorColor(kColBack));
    PaintTabs(&mem);
    // Only the strip below the grid is copied, so the background filled into the rest of the
    // bitmap never covers the grid.
    pdc.BitBlt(0, m_gridHeight, client.Width(), client.Height() - m_gridHeight, &mem, 0, m_gridHeight, SRCCOPY);
    // The bitmap has to leave the memory DC before it is destroyed, and bmp is destroyed before
    // mem.
    mem.SelectObject(old);
  } else {
    PaintTabs(&pdc);
  }
}

void CSectorIdxInfoWnd::PaintTabs(CDC* dc) {
  if (!m_showTabs || !m_tabs.GetSafeHwnd()) return;
  const CPoint org = dc->GetViewportOrg();
  // The strip draws from its own origin, so the origin is moved down to where the strip sits and
  // put back afterwards for the caller's further drawing.
  dc->SetViewportOrg(org.x, org.y + m_gridHeight);
  m_tabs.PrintTabs(dc);
  dc->SetViewportOrg(org.x, org.y);
}

void CSectorIdxInfoWnd::Paint(CDC* dc, const CRect& rect) {
  dc->FillSolidRect(&rect, m_host->SectorColor(kColBack));
  if (m_grid.GetSafeHwnd()) m_grid.DrawAll(dc);
}

void CSectorIdxInfoWnd::PrintTo(CDC* dc) {
  if (!m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  Paint(dc, CRect(0, 0, c.Width(), m_gridHeight));
  PaintTabs(dc);
}


// ---- Input ------------------------------------------------------------------------------------

void CSectorIdxInfoWnd::StepTab(int step) {
  const int n = static_cast<int>(sector::IdxTabTitles(m_related).size());
  const int tab = sector::IdxSetToTab(m_related, m_set);
  // Wraps at both ends. Adding n keeps the sum from going negative: with 4 tabs, stepping -1 from
  // tab 0 gives (0 - 1 + 4) % 4 = 3.
  const int next = ((tab < 0 ? 0 : tab) + step + n) % n;
  SelectSet(sector::IdxTabToSet(m_related, next));
  if (m_host) m_host->MarkSectorModified(1);
}

BOOL CSectorIdxInfoWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  // In the grid's notices wParam tells the kind, and the header's code field carries the column or
  // the visible row instead of a notification code.
  if (nm != nullptr && m_grid.GetSafeHwnd() && nm->hwndFrom == m_grid.GetSafeHwnd() && Settings() != nullptr) {
    if (wParam == GRIDN_HEADERCLICK) {
      // The grid's header: it sorts by the column.
      SortByColumn(static_cast<int>(nm->code));
      if (result) *result = 0;
      return TRUE;
    }
    if (wParam == GRIDN_ROWCLICK) {
      // A cell clicked: its row is selected (nothing below the last symbol).
      const int shown = static_cast<int>(nm->code);
      if (shown >= 0 && m_top + shown < static_cast<int>(Symbols().size())) {
        // A click only moves the selection. It doesn't go through ChooseRow, so no symbol is
        // linked or activated here.
        m_selected = m_top + shown;
        Repaint();
      }
      if (result) *result = 0;
      return TRUE;
    }
  }
  if (nm != nullptr && nm->idFrom == kIdTabs && nm->code == TCN_SELCHANGE) {
    SelectSet(sector::IdxTabToSet(m_related, m_tabs.GetCurSel()));
    if (m_host) m_host->MarkSectorModified(1);
    if (result) *result = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

// Backspace and Space step through the tabs and Return links the selected row with the twice flag.
// The moving keys work out a new row and choose it, and other keys go to the base class.
void CSectorIdxInfoWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const int n = static_cast<int>(Symbols().size());
  if (Settings() == nullptr || n == 0) return;
  sector::ListView v{m_selected, m_top};
  switch (key) {
    case VK_BACK: StepTab(-1); return;
    case VK_SPACE: StepTab(1); return;
    case VK_RETURN: ChooseRow(m_selected, true, TRUE); return;
    case VK_NEXT: v = sector::PageListDown(v, n, ShownRows()); break;
    case VK_PRIOR: v = sector::PageListUp(v, n, ShownRows()); break;
    case VK_UP: v.selected = std::max(m_selected - 1, 0); break;
    case VK_DOWN: v.selected = std::min(m_selected + 1, n - 1); break;
    default: CWnd::OnKeyDown(key, repeat, flags); return;
  }
  // The page keys set their own first row before choosing, so KeepSelectionInView starts from the
  // page they worked out. Up and Down leave scrolling to it.
  if (key == VK_NEXT || key == VK_PRIOR) SetTop(v.top);
  ChooseRow(v.selected, true, FALSE);
}

BOOL CSectorIdxInfoWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // Only whole wheel notches of 120 are taken. Each message scrolls one page whatever its size, so
  // 240 moves as far as 120.
  if (!m_scrollShown || delta == 0 || delta % 120 != 0) return FALSE;
  SendMessage(WM_VSCROLL, delta < 0 ? SB_PAGEDOWN : SB_PAGEUP, 0);
  return TRUE;
}

void CSectorIdxInfoWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  if (Symbols().empty()) return;
  const int page = ShownRows();
  switch (code) {
    case SB_LINEUP: SetTop(m_top - 1); break;
    case SB_LINEDOWN: SetTop(m_top + 1); break;
    case SB_PAGEUP: SetTop(m_top - page); break;
    case SB_PAGEDOWN: SetTop(m_top + page); break;
    // Only the released thumb position scrolls the list. Tracking messages fall to the default, so
    // the rows stay put while the thumb is dragged.
    case SB_THUMBPOSITION: SetTop(static_cast<int>(pos)); break;
    default: return;
  }
}

void CSectorIdxInfoWnd::ForwardToGrid(UINT message, UINT flags, CPoint point) {
  if (!m_grid.GetSafeHwnd()) return;
  CRect g;
  m_grid.GetWindowRect(&g);
  ScreenToClient(&g);
  // A point outside the grid is still passed on while the grid has the mouse captured, so that a
  // drag begun in it gets its moves and its button-up.
  if (!g.PtInRect(point) && GetCapture() != &m_grid) return;
  // The point is shifted from this window's coordinates to the grid's by the grid's top left
  // corner.
  m_grid.SendMessage(message, flags, MAKELPARAM(point.x - g.left, point.y - g.top));
}

void CSectorIdxInfoWnd::OnMouseMove(UINT flags, CPoint point) { ForwardToGrid(WM_MOUSEMOVE, flags, point); }
void CSectorIdxInfoWnd::OnLButtonDown(UINT flags, CPoint point) { ForwardToGrid(WM_LBUTTONDOWN, flags, point); }
void CSectorIdxInfoWnd::OnLButtonUp(UINT flags, CPoint point) { ForwardToGrid(WM_LBUTTONUP, flags, point); }
void CSectorIdxInfoWnd::OnLButtonDblClk(UINT flags, CPoint point) { ForwardToGrid(WM_LBUTTONDBLCLK, flags, point); }

BOOL CSectorIdxInfoWnd::OfferCell(int row, int field) {
  // The grid's link of the row's cell of that field.
  return field != 0 && m_grid.HandleCellLink(m_grid.RowSymbol(row), m_grid.FindFieldColumn(field), FALSE);
}

void CSectorIdxInfoWnd::OnContextMenu(CWnd* wnd, CPoint point) {
  // The grid's names give their symbol's menu; what the grid leaves is the parent's.
  if (wnd != &m_grid && m_grid.GetSafeHwnd()) {
    CPoint client = point;
    m_grid.ScreenToClient(&client);
    CRect g;
    m_grid.GetClientRect(&g);
    if (g.PtInRect(client)) {
      // The hit test uses the grid's own coordinates, but the message carries screen coordinates,
      // as WM_CONTEXTMENU requires.
      m_grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_grid.GetSafeHwnd()), MAKELPARAM(point.x, point.y));
      return;
    }
  }
  CWnd::OnContextMenu(wnd, point);
}

void CSectorIdxInfoWnd::ShowSymbolMenu(int row, POINT screen) {
  if (m_host == nullptr || m_grid.RowSymbol(row) < 0) return;
  // The row is selected and activated without a link, so opening the menu doesn't send the symbol
  // to linked windows. The menu is then shown for the symbol just selected.
  ChooseRow(row, false, FALSE);
  m_host->ShowIndexSymbolMenu(SelectedSymbol(), screen);
}
