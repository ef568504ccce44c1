/*
 * Shows the members of one sub-group, taken from a catalogue built out of the money-flow records,
 * as a sortable list with bars or a chart, with optional index windows and a scatter chart on the
 * right. BuildMemberList is the hub: it resolves the sub-group kept in the settings, fills the key
 * pool, m_members, the selection and m_order, then resets the child windows. Two numberings run
 * through the code: a member row indexes m_members, a display position indexes m_order, which
 * holds member rows. Layout places the children, and OnDataNotify turns data notices into a row
 * repaint, a resort or a rebuild. Hiding the pane empties the pool, so showing it builds the list
 * again.
 */
#include "miratholm/panes/modes/CSectorPaneWnd.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/layout/settings/sheets/sector/CSectorModePropertySheet.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CStringArray.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColTitle = 21;
// The cast goes through int32_t so that the value is -2147483648 whether long has 32 or 64 bits;
// comparisons with GetField results depend on that sign extension.
constexpr long kMissing = static_cast<long>(static_cast<int32_t>(0x80000000u));
// Room for 200 sub-groups, 9501 to 9700. BuildPaneMenu hands the ids out and OnSubGroup counts
// them back.
constexpr UINT kCmdSubFirst = 9501, kCmdSubLast = 9700;
constexpr UINT kCmdShowHeader = 7503, kCmdShowUpDown = 7505, kCmdShowSuttle = 7506;
constexpr int kMoneyFlowInfo = 26;
constexpr UINT kMenuId = 8422;
constexpr size_t kNoticeCodeAt = 72;  // the stock manager's list notice: its code
constexpr int kTabsHeight = 18;
constexpr int kChartColumn = 9;  // the member list's bar column

constexpr int kColDivider = 2;
constexpr UINT kChartId = 8427, kDynamicId = 8428;

// A function-local static is built at the first call and then shared by the panes of this class.
CMemDCCache& Cache() {
  static CMemDCCache cache;
  return cache;
}

// The literals here are UTF-8 while CString holds bytes of the ANSI code page, so non-ASCII text
// has to pass through this before it is drawn or measured.
CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

}  // namespace

// Flattens the catalogue into rows of group name, group code, sub-group marker, sub-group name and
// sub-group code. The key "2,05" gives the code "05", the part after the comma. A group without
// keys still yields one row, marked "0", and a name that was not recorded falls back to its code
// or key.
std::vector<std::vector<std::string>> SectorCatalogue::TableRows() const {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& g : groups) {
    const auto it = subsOf.find(g);
    const std::string gname = groupName.count(g) ? groupName.at(g) : g;
    if (it == subsOf.end() || it->second.empty()) {
      rows.push_back({gname, g, "0", "", ""});
      continue;
    }
    for (const std::string& key : it->second)
      rows.push_back({gname, g, "1", subName.count(key) ? subName.at(key) : key, key.substr(key.find(',') + 1)});
  }
  return rows;
}

SectorCatalogue ReadSectorCatalogue() {
  SectorCatalogue cat;
  // The money-flow records: group name, group code, sub-group marker, sub-group name and code,
  // ..., member symbol, member name. Asked once; its arrival and changes come as notice 11.
  CStockKey::AddInfoData(kMoneyFlowInfo);
  CPtrArray* rows = CStockKey::GetInfoArray(kMoneyFlowInfo);
  if (rows == nullptr || rows->GetSize() == 0)
    GoxMainLog()(64).Write("CSectorPaneWnd  InitInfoGroupData - Info_MoneyFlow is empty !");
  if (rows != nullptr) {
    // One record describes one member, so a group and its sub-group repeat over many records; the
    // maps below fold the repeats together while the vectors keep the order of arrival.
    for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
      const auto* r = static_cast<const CStringArray*>(rows->GetAt(i));
      // Indexes 0 to 4 and the last two fields are read below, so a record needs at least six
      // fields; shorter ones are skipped.
      if (r == nullptr || r->GetSize() <= 5) continue;
      const std::string group = (*r)[1].GetString();
      const bool hasSub = (*r)[2] != "0";
      // The key is the group code, a comma and the sub-group code: "2" with "05" gives "2,05", and
      // a record marked "0" gives "2,". Other methods cut the group back out at the first comma,
      // so the comma must be there even when no sub-group follows.
      const std::string key = group + "," + (hasSub ? (*r)[4].GetString() : "");
      // The emplace succeeds only for a code not met before, so groups lists each code once in
      // order of arrival and the first name read for it is the one kept.
      if (cat.groupName.emplace(group, (*r)[0].GetString()).second) cat.groups.push_back(group);
      auto& subs = cat.subsOf[group];
      if (std::find(subs.begin(), subs.end(), key) == subs.end()) {
        subs.push_back(key);
        cat.subName[key] = hasSub ? (*r)[3].GetString() : "";
      }
      // Symbol and name are counted from the end, so the number of fields in between does not
      // matter: in a record of eight fields they are fields 6 and 7.
      const std::string member = (*r)[r->GetSize() - 2].GetString();
      cat.membersOf[key].push_back(member);
      // A symbol that stands in several sub-groups has one name entry, and the last record read
      // decides it.
      cat.memberName[member] = (*r)[r->GetSize() - 1].GetString();
    }
  }
  return cat;
}

void RegisterSectorPaneMode() {
  SetPaneWndClass(CSectorPaneWnd::kMode, RUNTIME_CLASS(CSectorPaneWnd));
  SetModeDataClass(CSectorPaneWnd::kMode, RUNTIME_CLASS(CSectorModeData));
  // The sheet of a cell just switched to this mode opens before its pane exists.
  CSectorGroupTable::Get().SetSource([] {
    const SectorCatalogue cat = ReadSectorCatalogue();
    return cat.Empty() ? std::vector<CSectorGroupTable::Row>() : cat.TableRows();
  });
}

// Lets the framework create the pane from the RUNTIME_CLASS registered above, which needs the
// default constructor.
IMPLEMENT_DYNCREATE(CSectorPaneWnd, CModePaneBase)

BEGIN_MESSAGE_MAP(CSectorPaneWnd, CModePaneBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
  ON_COMMAND_RANGE(kCmdSubFirst, kCmdSubLast, OnSubGroup)
  ON_COMMAND(6120, OnAddMenuSymbol)
  ON_COMMAND_RANGE(kCmdShowHeader, kCmdShowSuttle, OnGridToggle)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(WM_STOCKMGR_SESSION, OnListChange)
END_MESSAGE_MAP()

CSectorPaneWnd::CSectorPaneWnd() : CModePaneBase(kMode), m_pool(0) {}

CSectorPaneWnd::~CSectorPaneWnd() = default;

CSectorModeData* CSectorPaneWnd::GetSectorSettings() { return dynamic_cast<CSectorModeData*>(GetPaneSettings()); }

CMemDCCache* CSectorPaneWnd::MemDCCache() { return &Cache(); }

// The quote list is removed while its handle is still set, then the handle is zeroed so that it
// cannot be removed twice, and only then are the keys dropped. OnShowPane follows the same order
// when the pane is hidden.
void CSectorPaneWnd::OnDestroy() {
  KillTimer(kCycleTimer);
  if (m_hList) m_pool.RemoveQuoteListWithData(m_hList);
  m_hList = 0;
  m_pool.ClearPoolStockKey();
  CModePaneBase::OnDestroy();
}

// Takes a display position, unlike MemberKey, which takes a member row. With m_order {2, 0, 1},
// position 0 gives the key of m_members[2]; a position outside the list gives null.
CStockKey* CSectorPaneWnd::GetMemberStockKey(int i) {
  return i >= 0 && i < static_cast<int>(m_order.size()) ? MemberKey(m_order[static_cast<size_t>(i)]) : nullptr;
}

BOOL CSectorPaneWnd::GetMemberName(int i, CString& name) {
  // Emptied before the checks, so a caller that ignores a FALSE result finds an empty name and not
  // the one from its previous call.
  name.Empty();
  if (i < 0 || i >= static_cast<int>(m_order.size())) return FALSE;
  const int row = m_order[static_cast<size_t>(i)];
  if (row < 0 || row >= static_cast<int>(m_memberNames.size())) return FALSE;
  name = m_memberNames[static_cast<size_t>(row)].c_str();
  return TRUE;
}

// Keeps m_memberNames parallel to m_members: one entry per member row, the symbol itself standing
// in where the catalogue has no name. It must run again whenever either the members or the
// catalogue change.
void CSectorPaneWnd::RebuildMemberNames() {
  m_memberNames.clear();
  for (const std::string& symbol : m_members) {
    const auto named = m_catalogue.memberName.find(symbol);
    m_memberNames.push_back(named != m_catalogue.memberName.end() && !named->second.empty() ? named->second : symbol);
  }
}

// There are two slots; an empty one, or any other number, gives null. Only group "2" fills both.
CStockKey* CSectorPaneWnd::GetIndexStockKey(int n) {
  if ((n != 0 && n != 1) || m_indexSymbols[n].empty()) return nullptr;
  return m_pool.GetPoolStockKey(m_indexSymbols[n].c_str());
}

// Chooses the index symbols that go with the group and pools their keys. BuildMemberList must have
// filled m_members with the new members first: they decide which old index keys may be deleted,
// and the first of them supplies the market code.
void CSectorPaneWnd::SetupIndexKeys(const std::string& group) {
  for (std::string& s : m_indexSymbols) {
    // An index symbol that is also a member shares the pool's key with its row, so deleting it
    // here would take the key away from the list.
    if (!s.empty() && std::find(m_members.begin(), m_members.end(), s) == m_members.end())
      m_pool.DelPoolStockKey(s.c_str());
    s.clear();
  }
  m_national = FALSE;
  m_marketCode.Empty();
  if (CStockKey* first = MemberKey(0)) first->GetSubExchange(m_marketCode);
  std::vector<std::string> added;  // the keys this look-up put into the pool
  // Succeeds at once for a symbol already pooled and notes only the keys it adds itself. The
  // roll-back for group "2" thus cannot delete a key that a member was using.
  const auto add = [&](const char* symbol) {
    if (m_pool.GetPoolStockKey(symbol) != nullptr) return true;
    if (m_pool.AddPoolStockKey(symbol, FALSE, TRUE, TRUE, FALSE) == nullptr) return false;
    added.emplace_back(symbol);
    return true;
  };
  if (group == "1") {
    // The market code of the first member picks the index; with a code other than "T" or "O" the
    // slot stays empty.
    const char* index = m_marketCode == "T" ? "TSE.TW" : m_marketCode == "O" ? "OTC.TW" : nullptr;
    if (index && add(index)) m_indexSymbols[0] = index;
  } else if (group == "2") {
    // Both markets' indices or none: the shares are of the two markets together.
    if (add("000001.SH") && add("399106.SZ")) {
      m_indexSymbols[0] = "000001.SH";
      m_indexSymbols[1] = "399106.SZ";
    } else {
      // If 000001.SH could be added but 399106.SZ could not, the first key is taken out again and
      // both slots stay empty.
      for (const std::string& s : added) m_pool.DelPoolStockKey(s.c_str());
    }
  } else if (group == "3") {
    if (add("HSI.HK")) m_indexSymbols[0] = "HSI.HK";
  } else if (group == "4") {
    // This group gets no index symbol, only the flag.
    m_national = TRUE;
  }
  for (const std::string& s : m_indexSymbols)
    if (CStockKey* key = s.empty() ? nullptr : m_pool.GetPoolStockKey(s.c_str())) {
      key->UpdateQuote();
      key->UpdateTick(1, 0, 0);
    }
}

// Turns the selected member row into its display position. With m_order {2, 0, 1} and m_selected 0
// the result is 1; without a selection, m_selected is -1, which m_order does not contain, so the
// result is -1.
int CSectorPaneWnd::SelectedMember() {
  const auto at = std::find(m_order.begin(), m_order.end(), m_selected);
  return at == m_order.end() ? -1 : static_cast<int>(at - m_order.begin());
}

void CSectorPaneWnd::OnMemberClicked(int i, BOOL twice) {
  if (i < 0 || i >= static_cast<int>(m_order.size())) return;
  SetFocus();
  const int before = m_selected;
  // The member row is stored, not the position clicked, so the selection stays with the same
  // member when the list is sorted again.
  m_selected = m_order[static_cast<size_t>(i)];
  OnSelectionChanged(before);
  const std::string& symbol = m_members[static_cast<size_t>(m_selected)];
  // A member clicked goes to the page's linked panes; double-clicked, the main frame keeps it too.
  const CString id(symbol.c_str());
  if (twice) NotifySelectedSymbol(id, CString(), CString());
  else SyncSymbolToPage(&id, FALSE, TRUE, CString(), -1);
  RepaintWindows();
}

void CSectorPaneWnd::RepaintWindows() {
  // The background is not erased, and children that have no window are passed over, so this can be
  // called while the pane is only partly built.
  if (!m_hWnd) return;
  Invalidate(FALSE);
  for (CWnd* w : {static_cast<CWnd*>(&m_grid), static_cast<CWnd*>(&m_chart), static_cast<CWnd*>(&m_dynamic),
                  static_cast<CWnd*>(&m_idxRelated), static_cast<CWnd*>(&m_idxSecond)})
    if (w->GetSafeHwnd()) w->Invalidate(FALSE);
}

// Asks the setting and the two windows only. m_idxShown, which Layout sets, also requires a pane
// wide enough to show them, so the two can differ.
BOOL CSectorPaneWnd::ShowsIndexWindows() {
  CSectorModeData* md = GetSectorSettings();
  return md != nullptr && md->GetShowIdxInfo() && m_idxRelated.GetSafeHwnd() && m_idxSecond.GetSafeHwnd();
}

void CSectorPaneWnd::OnSelectionChanged(int before) {
  // Callers pass the selection they had before; the same value ends the call here, so a second
  // click on a member does not reload the dependent windows.
  if (m_selected == before) return;
  // The selected member is the active one; the scatter chart shows its sector's members.
  if (CSectorModeData* md = GetSectorSettings()) {
    const CString active(m_selected >= 0 && m_selected < static_cast<int>(m_members.size())
                             ? m_members[static_cast<size_t>(m_selected)].c_str()
                             : "");
    // The settings are compared as well, because a rebuild forces its way in here with an
    // unchanged active member, and the scatter chart then need not reload.
    if (md->GetActiveSymbolID(0) != active) {
      md->SetActiveSymbolID(0, active);
      if (md->GetShowScatter() && m_dynamic.GetSafeHwnd()) m_dynamic.ReloadMembers();
    }
  }
  if (!m_idxShown) return;
  // The related list first: the second list's base is its selection.
  m_idxRelated.Restart();
  m_idxSecond.Restart();
}

// The lists form a chain: the selected member is the base of kind 1, and the selection of the
// related list is the base of kind 2. Null means there is no base at present.
CStockKey* CSectorPaneWnd::GetBaseStockKey(int kind) {
  if (kind == 1) return MemberKey(m_selected);
  if (kind == 2) return m_idxRelated.GetSafeHwnd() ? m_idxRelated.SelectedKey() : nullptr;
  return nullptr;
}

void CSectorPaneWnd::OnIndexSymbolActivated(bool restartSecond) {
  if (restartSecond && m_idxShown) m_idxSecond.Restart();
}

void CSectorPaneWnd::ShowInIdxInfo(const CString& symbol) {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr || !md->GetShowIdxInfo() || !m_idxShown || symbol.IsEmpty()) return;
  // A symbol that is already the active one, whatever its case, is not activated again.
  if (symbol.CompareNoCase(md->GetActiveSymbolID(1)) == 0) return;
  m_idxRelated.ActivateSymbol(symbol);
}

void CSectorPaneWnd::LinkIndexSymbol(const CString& symbol, BOOL twice) {
  if (symbol.IsEmpty()) return;
  if (twice) NotifySelectedSymbol(symbol, CString(), CString());
  else SyncSymbolToPage(&symbol, FALSE, TRUE, CString(), -1);
}

void CSectorPaneWnd::ShowIndexSymbolMenu(const CString& symbol, POINT screen) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (source == nullptr || symbol.IsEmpty() || !CHalpCore::Get().Find(static_cast<LPCSTR>(symbol))) return;
  // If the symbol is not the related list's selection, the second list's selected key is used.
  CStockKey* key = m_idxRelated.SelectedSymbol() == symbol ? m_idxRelated.SelectedKey() : m_idxSecond.SelectedKey();
  CMenu menu;
  HMENU handle = source->CreateSymbolMenu(key, symbol);
  if (handle == nullptr || !menu.Attach(handle)) return;
  NotifySelectedSymbol(symbol, CString(), CString());
  UINT id = 0;
  {
    // The scope object lives exactly as long as the menu is tracked; the inner braces end it
    // before the command is passed on.
    CActivePaneScope scope(this);
    id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, this));
  }
  menu.DestroyMenu();
  // Zero means that the menu was dismissed or failed. The command is posted rather than sent, so
  // it runs after this method has returned.
  if (id != 0)
    if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, id, 0);
}

// Finds the first display position whose key the notice concerns, or -1. Positions are what
// RepaintMemberRow and the grid expect.
int CSectorPaneWnd::NotifiedMemberRow(WPARAM kind, LPARAM data) {
  if (data == 0) return -1;
  static constexpr int kDeals[] = {1};
  for (int i = 0; i < static_cast<int>(m_order.size()); ++i)
    if (DataNotifyConcerns(kind, data, GetMemberStockKey(i), kDeals)) return i;
  return -1;
}

// Reads one row again and repaints just that row and its bar. The position stays right only while
// the order does not depend on the values, which is why OnDataNotify calls this for an unsorted
// list alone.
void CSectorPaneWnd::RepaintMemberRow(int row) {
  CStockKey* key = GetMemberStockKey(row);
  if (key == nullptr) return;
  key->UpdateQuote();
  if (!m_grid.GetSafeHwnd()) return;
  // The quote has been updated just above, so this compares new values with those the row shows;
  // an unchanged row ends here without any painting.
  if (m_grid.IsRowCurrent(key, row)) return;
  m_grid.RefreshRow(row, TRUE);
  const BOOL widened = m_chart.GetSafeHwnd() ? m_chart.Recalc() : FALSE;
  NoteDataRepaint();
  // While the page's borders are dragged the pane repaints once they are let go.
  CPageViewWnd* view = GetPageViewWnd();
  if (view != nullptr && view->IsSplitterTracking()) {
    // The row's contents have already been refreshed; only the painting is put off.
    SetNeedRefresh(TRUE);
    return;
  }
  // The grid wants the row counted from the first visible one: with position 12 and top row 10,
  // row 2 is repainted.
  m_grid.InvalidateRow(row - m_grid.TopRow(), TRUE);
  if (m_chart.GetSafeHwnd()) {
    RECT bar;
    m_chart.GetSlotRect(row, &bar);
    // One bar is enough unless Recalc reported a change that reaches beyond it, or the member has
    // no slot with an area; then the whole chart is repainted.
    if (widened || bar.right <= bar.left || bar.bottom <= bar.top) m_chart.Invalidate(FALSE);
    else m_chart.InvalidateRect(&bar, FALSE);
    m_chart.UpdateWindow();
  }
}

// Takes a member row. The key is looked up by symbol at every call instead of being kept, so no
// pointer is left behind when the pool is cleared or rebuilt.
CStockKey* CSectorPaneWnd::MemberKey(int row) const {
  if (row < 0 || row >= static_cast<int>(m_members.size())) return nullptr;
  return m_pool.GetPoolStockKey(m_members[static_cast<size_t>(row)].c_str());
}

// Builds the list for the sub-group in the settings and returns whether it has members. The lists
// are emptied first, so an early return leaves an empty pane and not the old sector. After that
// the order matters: members, names and index keys, then selection and sort order, and the child
// windows last, since they read all of these.
BOOL CSectorPaneWnd::BuildMemberList() {
  m_members.clear();
  m_memberNames.clear();
  m_order.clear();
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr || m_catalogue.Empty()) return FALSE;
  md->TakeOldGroupID();
  std::string group = md->GetGroupIdx().GetString();
  std::string sub = md->GetGroupSubIdx().GetString();
  const auto known = [&](const std::string& key) { return m_catalogue.membersOf.count(key) != 0; };
  // A kept sub-group that the catalogue lacks is replaced and the replacement written to the
  // settings. With "2,99" unknown but group "2" present, the first sub-group of "2" is taken; with
  // the group unknown too, the first group's first one.
  if (sub.empty() || !known(sub)) {
    if (group.empty() || !m_catalogue.subsOf.count(group)) group = m_catalogue.groups.front();
    const auto& subs = m_catalogue.subsOf[group];
    if (subs.empty()) return FALSE;
    sub = subs.front();
    md->SetGroupIdx(CString(group.c_str()));
    md->SetGroupSubIdx(CString(sub.c_str()));
  }
  // The group is taken from the key, so the title and the index keys match the sub-group even if
  // the settings name another group.
  group = sub.substr(0, sub.find(','));
  m_title = CString(m_catalogue.groupName[group].c_str()) + " " + CString(m_catalogue.subName[sub].c_str());
  std::string csv;
  for (const std::string& s : m_catalogue.membersOf[sub]) csv += (csv.empty() ? "" : ",") + s;
  if (!csv.empty()) {
    // One quote list is kept over rebuilds and only given new symbols; a new one is added after
    // OnShowPane or OnDestroy has zeroed the handle.
    if (m_hList == 0) m_hList = m_pool.AddQuoteListWithData(csv.c_str(), 1, 0, 1);
    else m_pool.UpdateQuoteListWithData(m_hList, csv.c_str(), 1, 0);
  }
  for (const std::string& s : m_catalogue.membersOf[sub]) {
    CStockKey* key = m_pool.GetPoolStockKey(s.c_str());
    if (key == nullptr) key = m_pool.AddPoolStockKey(s.c_str());
    // Members the quote service does not know are dropped.
    if (key == nullptr) continue;
    key->UpdateQuote();
    // Because members without a key are left out, a member row is not always the index in the
    // catalogue's own list.
    m_members.push_back(s);
  }
  RebuildMemberNames();
  SetupIndexKeys(group);
  // The active member the page kept stays selected.
  m_selected = m_members.empty() ? -1 : 0;
  const CString active = md->GetActiveSymbolID(0);
  for (size_t i = 0; i < m_members.size() && !active.IsEmpty(); ++i)
    if (active.CompareNoCase(m_members[i].c_str()) == 0) {
      m_selected = static_cast<int>(i);
      break;
    }
  // m_order must be filled before the grid is rebuilt below, as its row count and its rows come
  // from it.
  Resort();
  // No selection is ever -2, so this counts as a change and restarts the index windows even when
  // the member row is the same number as before the rebuild.
  OnSelectionChanged(-2);
  if (m_grid.GetSafeHwnd()) {
    m_grid.Rebuild(static_cast<int>(m_order.size()));
    m_grid.SetTopRow(0);
  }
  if (m_chart.GetSafeHwnd()) m_chart.Reset();
  if (m_dynamic.GetSafeHwnd()) m_dynamic.Reset(md->GetShowScatter() != 0);
  RepaintWindows();
  return !m_members.empty();
}

// Returns an empty vector when there is no manager, no key or no such group, so a caller cannot
// tell these from a group without symbols. Entries with a blank symbol are skipped.
std::vector<std::string> CSectorPaneWnd::GroupSymbols(const char* key) {
  std::vector<std::string> out;
  CStockMgr* mgr = CStockMgr::Get();
  CGoxSymbolListMgr* lists = mgr ? mgr->GetSymbolListMgr() : nullptr;
  int group = 0;
  if (lists == nullptr || key == nullptr || !lists->GetGroupHandle(1, key, &group, 0)) return out;
  for (int k = 0; k < lists->GetGroupSymbolCount(group); ++k) {
    SymbolInfo info{};
    if (lists->GetGroupSymbolInfo(group, k, &info) && info.szSymbol[0]) out.emplace_back(info.szSymbol);
  }
  return out;
}

// Gives each column a number to sort by. A missing value becomes -1e300, below any real one, so
// such members come last in descending order and first in ascending order.
double CSectorPaneWnd::SortValue(int row, int column) {
  CStockKey* key = MemberKey(row);
  if (key == nullptr) return -1e300;
  // The member list's columns: time, price, change, change ratio, volume, share, ten-day share,
  // their difference, and the bar of the chart's measure.
  static const int kColumnFields[] = {0, SF_TIME, SF_PRICE, SF_CHANGE, SF_CHANGEPCT, SF_TOTALVOL};
  // The table's first entry only fills index 0, so the column number can index it directly: column
  // 3 reads SF_CHANGE.
  if (column >= 1 && column <= 5) {
    const long v = key->GetField(kColumnFields[column]);
    return v == kMissing ? -1e300 : static_cast<double>(v);
  }
  CString text;
  const auto share = [&]() -> double {
    // The returned number serves only to detect a missing value; the figure to sort by is read
    // from the text that the call fills in.
    const double v = key->GetDoubleFieldString(159, text);
    return v == -2147483648.0 ? -1e300 : std::atof(text);
  };
  // Multiplied by 100 to stand on the same scale as the share above, which column 8 subtracts it
  // from: a text of "0.25" counts as 25.
  const auto average = [&]() -> double { return key->GetFieldString(177, text, 0) != 0 ? std::atof(text) * 100 : -1e300; };
  switch (column) {
    case 6: return share();
    case 7: return average();
    case 8: {
      // Both parts must be present. Subtracting a real figure from -1e300 would give a number that
      // no longer stands clearly for a missing value.
      const double a = share(), b = average();
      return a == -1e300 || b == -1e300 ? -1e300 : a - b;
    }
    case 9: {
      const double v = ChartValue(row, ChartKind());
      return v == kMissing ? -1e300 : v;
    }
    default: return -1e300;
  }
}

// Starts from the catalogue's order each time, so unsorted means exactly that order, and the
// stable sort leaves equal members in it. Type 1 is descending and type 2 ascending: the values 5,
// -3, 5 under type 1 give m_order {0, 2, 1}.
void CSectorPaneWnd::Resort() {
  m_order.resize(m_members.size());
  for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = static_cast<int>(i);
  if (m_sortType == 0 || m_sortColumn < 0) return;
  if (m_sortColumn == 0) {
    // The name column sorts by the names' bytes (a member without a key has no name).
    std::vector<CString> names(m_members.size());
    // The names are collected once before the sort, so the comparison does not have to go to the
    // pool for each pair.
    for (size_t i = 0; i < names.size(); ++i)
      if (CStockKey* key = MemberKey(static_cast<int>(i))) key->GetName(names[i]);
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
      const int c = std::strcmp(names[static_cast<size_t>(a)].GetString(), names[static_cast<size_t>(b)].GetString());
      return m_sortType == 1 ? c > 0 : c < 0;
    });
  } else {
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
      const double x = SortValue(a, m_sortColumn), y = SortValue(b, m_sortColumn);
      return m_sortType == 1 ? x > y : x < y;
    });
  }
  // The list's rows follow the order.
  if (m_grid.GetSafeHwnd() && m_grid.GetMemberCount() == static_cast<int>(m_order.size())) m_grid.RefreshAll(TRUE);
}

void CSectorPaneWnd::SortBy(int column) {
  // A click on the sorted column turns descending into ascending, ascending into unsorted.
  if (column == m_sortColumn) m_sortType = (m_sortType + 1) % 3;
  else m_sortColumn = column, m_sortType = 1;
  // Without a column the next click on the same header counts as a new column and begins with
  // descending again.
  if (m_sortType == 0) m_sortColumn = -1;
  // The page keeps the order for the next time it opens.
  if (CSectorModeData* md = GetSectorSettings()) {
    md->SetSortType(m_sortType);
    md->SetSortColumn(m_sortColumn);
  }
  Resort();
  RepaintWindows();
  MarkModified(1);
}

void CSectorPaneWnd::OnFieldHeaderClicked(int field) {
  SortBy(field);
  // Sorting can move the selected member out of view; its position is looked up after SortBy,
  // because the earlier one no longer holds.
  if (const int at = SelectedMember(); at >= 0 && m_grid.GetSafeHwnd()) m_grid.EnsureVisible(at);
}

// Walks through the sub-groups of all groups as one ring, in catalogue order, so the step after a
// group's last sub-group leads into the next group.
void CSectorPaneWnd::StepSubGroup(int step) {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr || m_catalogue.Empty()) return;
  std::vector<std::string> all;
  for (const std::string& g : m_catalogue.groups)
    for (const std::string& s : m_catalogue.subsOf[g]) all.push_back(s);
  if (all.empty()) return;
  const std::string cur = md->GetGroupSubIdx().GetString();
  auto it = std::find(all.begin(), all.end(), cur);
  // A kept sub-group that is not in the catalogue counts as the first, so a step of 1 leads to the
  // second.
  const int at = it == all.end() ? 0 : static_cast<int>(it - all.begin());
  const int n = static_cast<int>(all.size());
  // The second modulo handles negative remainders. With five keys, a step of 1 from index 4 gives
  // 0, and a step of -1 from index 0 gives (-1 + 5) % 5 = 4.
  const std::string& next = all[static_cast<size_t>(((at + step) % n + n) % n)];
  md->SetGroupSubIdx(CString(next.c_str()));
  md->SetGroupIdx(CString(next.substr(0, next.find(',')).c_str()));
  BuildMemberList();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  MarkModified(1);
}

// Applies the settings to both timers, the tabs and the layout. Setting a timer that already runs
// replaces it, so each call also starts the waiting time from the beginning.
void CSectorPaneWnd::RestartCycle() {
  CSectorModeData* md = GetSectorSettings();
  if (!m_hWnd || md == nullptr) return;
  // The seconds are held between 3 and 600: a setting of 1 steps every 3000 ms.
  if (md->GetCycleMode()) SetTimer(kCycleTimer, static_cast<UINT>(std::clamp(md->GetCycleSec(), 3, 600)) * 1000, nullptr);
  else KillTimer(kCycleTimer);
  // The kinds' rotation runs always; its handler asks the setting.
  SetTimer(kRotateTimer, static_cast<UINT>(std::clamp(md->GetChartCycleTime(), 1, 3600)) * 1000, nullptr);
  if (m_tabs.GetSafeHwnd()) {
    m_tabs.ResetTabs(md->GetNationalIndex(), md->GetType());
    m_tabs.SetTabRotate(md->GetChartRotate() ? TRUE : FALSE);
  }
  Layout();
}

void CSectorPaneWnd::OnTimer(UINT_PTR id) {
  if (id == kCycleTimer) {
    StepSubGroup(1);
    return;
  }
  CSectorModeData* md = GetSectorSettings();
  if (id == kRotateTimer) {
    // After the last kind comes kind 1 again. An open menu makes this turn lapse, and FALSE keeps
    // the automatic change from marking the page as modified.
    if (md != nullptr && md->GetChartRotate() && !IsMenuOpen()) SelectChartKind(ChartKind() % kChartKinds + 1, FALSE);
    return;
  }
  CModePaneBase::OnTimer(id);
}

int CSectorPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CModePaneBase::OnCreate(cs) == -1) return -1;
  // The child windows start without a size; Layout gives them their places once the settings are
  // there. The tab strip is created without WS_VISIBLE and shown from there too.
  if (m_tabs.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kTabsId)) {
    m_tabs.ResetTabs(FALSE, 1);
    m_tabs.SetTabBitmap(2);
  }
  m_grid.Create(this, this);
  m_chart.Create(this, this, kChartId);
  m_dynamic.Create(this, this, kDynamicId);
  m_idxRelated.Create(this, this, true);
  m_idxSecond.Create(this, this, false);
  return 0;
}

void CSectorPaneWnd::OnSize(UINT type, int cx, int cy) {
  CModePaneBase::OnSize(type, cx, cy);
  Layout();
}

// Sets the divider ratios from the defaults, then from the kept text. With "301,800,200,600" the
// vertical divider stands at 301/800 = 0.376; the index windows divide at 200/600 = 0.333, or at
// 0.22 when the scatter chart takes the part from 0.66 down.
void CSectorPaneWnd::LoadDividerRatio() {
  CSectorModeData* md = GetSectorSettings();
  m_ratioV = 0.5;
  if (md == nullptr) return;
  const bool both = md->GetShowIdxInfo() && md->GetShowScatter();
  m_ratioH1 = both ? 0.33 : 0.5;
  m_ratioH2 = 0.66;
  // Unsigned integers joined by commas: the left part's width + 1 and the pane's width, then the
  // first index window's height + 1 and both windows' heights + 2. Anything else keeps the
  // defaults.
  std::vector<unsigned long> a;
  const std::string text = md->GetSeparateRate().GetString();
  const char* p = text.c_str();
  // Reading stops at the first character that is not a digit where a number should start, after a
  // number without a comma, or after four numbers.
  while (*p >= '0' && *p <= '9' && a.size() < 4) {
    char* end = nullptr;
    a.push_back(std::strtoul(p, &end, 10));
    p = end;
    if (*p != ',') break;
    ++p;
  }
  if (a.size() < 2) return;
  // The part must not exceed the whole and the whole must not be zero, so the ratio stays between
  // 0 and 1.
  if (a[1] != 0 && a[0] <= a[1]) m_ratioV = static_cast<double>(a[0]) / static_cast<double>(a[1]);
  // Three numbers are not a full second pair, so in that case only the vertical ratio is taken
  // over.
  if (a.size() == 4 && md->GetShowIdxInfo() && a[3] != 0 && a[2] <= a[3])
    m_ratioH1 = static_cast<double>(a[2]) / static_cast<double>(a[3]) * (both ? 0.66 : 1.0);
}

int CSectorPaneWnd::TitleHeight() {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr || !md->GetShowTitle()) return 0;
  // One and a half times the height of a character in the larger text font.
  CFontRef* big = md->GetLargerFont(0);
  CClientDC dc(m_hWnd ? this : nullptr);
  const int h = big != nullptr ? static_cast<int>(big->DoCalcTextSize(&dc, Acp("國")).cy) : 16;
  // Integer arithmetic: a character height of 17 gives 8 + 17 = 25, and the fallback of 16 gives
  // 24.
  return h / 2 + h;
}

// Divides the client area from the outside in: the right-hand windows first, which leaves the
// width w, then the tab strip, which leaves the height h, and last the grid and the chart in what
// remains. The divider rectangles set here are also what painting, dragging and the cursor test go
// by.
void CSectorPaneWnd::Layout() {
  CSectorModeData* md = GetSectorSettings();
  if (!m_hWnd || md == nullptr || !m_grid.GetSafeHwnd()) return;
  m_grid.ApplyAutoPageSettings();
  CRect client;
  GetClientRect(&client);
  const int cx = client.Width(), cy = client.Height();
  const int top = TitleHeight();
  int w = cx, h = cy;
  const auto place = [](CWnd& wnd, int x, int y, int width, int height) {
    // A window that would have no area is hidden instead of being moved to a negative size.
    if (width <= 0 || height <= 0) {
      wnd.ShowWindow(SW_HIDE);
      return;
    }
    wnd.MoveWindow(x, y, width, height);
    wnd.ShowWindow(SW_SHOW);
  };
  // The right-hand side: the index windows one above the other below the title, and the
  // scatter chart under them (from the top when it is alone).
  m_divider = m_dividerH1 = m_dividerH2 = {0, 0, 0, 0};
  const bool idx = ShowsIndexWindows() != FALSE, scatter = md->GetShowScatter() != 0;
  if ((idx || scatter) && cx > 100) {
    // For a width of 800 and a ratio of 0.5, x is 400: the divider covers 399 to 401 with its line
    // drawn at 400, the right side starts at 401 with a width of 399, and the left part is 399
    // wide.
    const int x = static_cast<int>(m_ratioV * cx);
    const int rx = x + 1, rw = cx - x - 1;
    m_divider = {x - 1, idx ? top : 0, x + 1, cy};
    if (idx) {
      const int d = cy - top;
      // The ratios apply to the height below the title. With top 24 and cy 624, ratios of 0.33 and
      // 0.66 give y1 = 222 and y2 = 420, so the first index window is 197 high and the second,
      // from 223, is 196 high.
      const int y1 = top + static_cast<int>(d * m_ratioH1), y2 = scatter ? top + static_cast<int>(d * m_ratioH2) : cy;
      m_dividerH1 = {x, y1 - 1, cx, y1 + 1};
      place(m_idxRelated, rx, top, rw, y1 - 1 - top);
      if (scatter) {
        m_dividerH2 = {x, y2 - 1, cx, y2 + 1};
        place(m_idxSecond, rx, y1 + 1, rw, y2 - y1 - 2);
        place(m_dynamic, rx, y2 + 1, rw, cy - y2 - 1);
      } else {
        place(m_idxSecond, rx, y1 + 1, rw, cy - y1 - 1);
        m_dynamic.ShowWindow(SW_HIDE);
      }
    } else {
      place(m_dynamic, rx, 0, rw, cy);
    }
    w = x - 1;
  } else {
    m_dynamic.ShowWindow(SW_HIDE);
  }
  if (!idx || cx <= 100) {
    m_idxRelated.ShowWindow(SW_HIDE);
    m_idxSecond.ShowWindow(SW_HIDE);
  }
  const BOOL idxShown = idx && cx > 100;
  // The index windows are told only when their state changes, not at each resize.
  if (idxShown != m_idxShown) {
    m_idxShown = idxShown;
    m_idxRelated.OnShowChanged(idxShown);
    m_idxSecond.OnShowChanged(idxShown);
  }
  const bool chart = md->GetShowChart() != 0, table = md->GetShowTable() != 0;
  const bool bars = md->GetLayout() != 2;  // Layout 1: the chart is the grid's bar column
  CFontRef* font = md->GetFont(0);
  const int fh = font != nullptr ? font->GetHeight() : 12;
  const auto hide = [](CWnd& wnd) {
    wnd.MoveWindow(0, 0, 0, 0);
    wnd.ShowWindow(SW_HIDE);
  };
  if (chart && md->GetShowTab() && !IsFrameInFullScreenMode2(this)) {
    // The strip takes its height from the bottom of the left part, so the grid and chart below are
    // fitted into the reduced h.
    h -= kTabsHeight;
    m_tabs.SetBKColor(Scheme() != nullptr ? Scheme()->GetStyle() : 0, Color(kColBack));
    place(m_tabs, 0, h, w, kTabsHeight);
  } else {
    m_tabs.ShowWindow(SW_HIDE);
  }
  if (chart && table && bars) {
    place(m_grid, 0, top, w, h - top);
    hide(m_chart);
  } else if (chart && table) {
    // The grid as high as its rows, the chart below it keeping at least twelve text lines; a pane
    // too low for a chart of more than six lines gives the whole left part to the grid.
    int g = m_grid.GetFullHeight() + 2 * top;
    if (g <= 0) g = h / 6 * 4;
    // With h 600, a line height of 16 and a grid of 500, the 100 pixels left are less than 192, so
    // the grid is cut to 408 unless its minimum is more. In a pane of 150 the grid takes its
    // minimum; if 96 pixels or fewer then remain, the chart is given up below.
    if (h - g < 12 * fh) g = std::max(h - 12 * fh, top + m_grid.GetMinimumHeight());
    if (h - g > 6 * fh) {
      place(m_grid, 0, top, w, g - top);
      place(m_chart, 0, g, w, h - g);
    } else {
      place(m_grid, 0, top, w, h - top);
      hide(m_chart);
      hide(m_tabs);
    }
  } else if (chart && bars) {
    place(m_grid, 0, top, w, h - top);
    hide(m_chart);
  } else if (chart) {
    hide(m_grid);
    place(m_chart, 0, top, w, h - top);
  } else if (table) {
    hide(m_chart);
    hide(m_tabs);
    place(m_grid, 0, top, w, h - top);
  }
  RepaintWindows();
}

// A kind outside the known range reads as 1, so the stepping formulas and the sort can count on a
// value from 1 to kChartKinds.
int CSectorPaneWnd::ChartKind() {
  CSectorModeData* md = GetSectorSettings();
  return md != nullptr && md->GetType() >= 1 && md->GetType() <= kChartKinds ? md->GetType() : 1;
}

// Stores the kind, then brings the tab, the order and the chart into line with it. byUser decides
// only whether the page is marked as modified.
void CSectorPaneWnd::SelectChartKind(int kind, BOOL byUser) {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr) return;
  kind = std::clamp(kind, 1, kChartKinds);
  md->SetType(kind);
  if (m_tabs.GetSafeHwnd()) m_tabs.SelectTypeTab(kind);
  if (byUser) MarkModified(1);
  // In Layout 1 the list's bar column shows the kind: an order by that column follows it.
  if (md->GetLayout() != 2 && m_sortType != 0 && m_sortColumn == kChartColumn) Resort();
  if (m_chart.GetSafeHwnd()) m_chart.Reset();
  RepaintWindows();
}

BOOL CSectorPaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  // The grid puts its notification number in wParam and the column clicked in the header's code
  // field, unlike the tab control, whose code field holds the notification.
  if (nm != nullptr && nm->idFrom == CSectorMemberGrid::kId && wParam == GRIDN_HEADERCLICK) {
    OnFieldHeaderClicked(static_cast<int>(nm->code));
    if (result) *result = 0;
    return TRUE;
  }
  if (nm != nullptr && nm->idFrom == kTabsId && nm->code == TCN_SELCHANGE) {
    // Tabs count from 0 and kinds from 1.
    SelectChartKind(m_tabs.GetCurSel() + 1, TRUE);
    if (result) *result = 0;
    return TRUE;
  }
  return CModePaneBase::OnNotify(wParam, lParam, result);
}

BOOL CSectorPaneWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only the setting has to change: the rotation timer runs in either case and its handler reads
  // the setting at each tick.
  if (LOWORD(wParam) == kTabsId && HIWORD(wParam) == GTN_ROTATECHANGE) {
    if (CSectorModeData* md = GetSectorSettings()) {
      md->SetChartRotate(m_tabs.GetTabRotate() ? 1 : 0);
      MarkModified(1);
    }
    return TRUE;
  }
  return CModePaneBase::OnCommand(wParam, lParam);
}

// Gives the figure behind a member's bar: the volume share for kind 2, the change in percent for
// the others. kMissing marks a figure that cannot be had.
double CSectorPaneWnd::ChartValue(int row, int kind) {
  CStockKey* key = MemberKey(row);
  if (key == nullptr) return kMissing;
  if (kind != 2) {
    const long p = key->GetField(SF_CHANGEPCT);
    // The field counts hundredths of a percent: 253 gives 2.53.
    return p == kMissing ? kMissing : p / 100.0;
  }
  // The member's share of the day's volume of the members shown.
  double sum = 0;
  for (int r : m_order)
    if (CStockKey* k = MemberKey(r)) {
      const long v = k->GetField(SF_TOTALVOL);
      // Missing and non-positive volumes do not enter the total. With volumes of 300, 100 and 600
      // the second member's share is 10; a total of zero gives kMissing instead of a division by
      // zero.
      if (v != kMissing && v > 0) sum += static_cast<double>(v);
    }
  const long v = key->GetField(SF_TOTALVOL);
  return sum > 0 && v != kMissing && v >= 0 ? 100.0 * static_cast<double>(v) / sum : kMissing;
}

// The order of the steps matters: the pool must be initialised before keys are added, and the
// catalogue and the kept sort order must be loaded before BuildMemberList uses them. The ratios
// are read before RestartCycle, whose last step is Layout.
void CSectorPaneWnd::OnInitialUpdate() {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr) return;
  if (!IsReady()) m_pool.Init("");
  m_catalogue = ReadSectorCatalogue();
  // The settings sheet chooses among the groups the pane found.
  if (!m_catalogue.Empty()) CSectorGroupTable::Get().SetRows(m_catalogue.TableRows());
  // The order the page kept: descending (1) or ascending (2) by its column, else as listed.
  m_sortType = md->GetSortType() == 1 || md->GetSortType() == 2 ? md->GetSortType() : 0;
  m_sortColumn = m_sortType != 0 ? md->GetSortColumn() : -1;
  // A kept sort type without a column means unsorted, and both values have to agree on that.
  if (m_sortColumn < 0) m_sortType = 0;
  BuildMemberList();
  LoadDividerRatio();
  CModePaneBase::OnInitialUpdate();
  m_dynamic.OnColorsChanged();
  RestartCycle();
}

// A hidden pane gives back its quote list and keys and stops stepping; a shown one gets them anew
// from BuildMemberList, which also makes any refresh noted in the meantime unnecessary.
void CSectorPaneWnd::OnShowPane(BOOL shown) {
  CModePaneBase::OnShowPane(shown);
  if (m_dynamic.GetSafeHwnd()) m_dynamic.OnPaneShow(shown);
  if (shown) {
    SetNeedRefresh(FALSE);
    BuildMemberList();
    RestartCycle();
  } else {
    KillTimer(kCycleTimer);
    if (m_idxShown) {
      // Cleared here so that the next Layout sees a change and reports the index windows as shown
      // again.
      m_idxShown = FALSE;
      m_idxRelated.OnShowChanged(FALSE);
      m_idxSecond.OnShowChanged(FALSE);
    }
    if (m_hList) m_pool.RemoveQuoteListWithData(m_hList);
    m_hList = 0;
    m_pool.ClearPoolStockKey();
  }
}

int CSectorPaneWnd::GetTitleFlag() {
  CSectorModeData* md = GetSectorSettings();
  // -1 tells a pane without settings from one whose title is switched off.
  return md ? md->GetShowTitle() : -1;
}

void CSectorPaneWnd::SetTitleFlag(int flag) {
  if (CSectorModeData* md = GetSectorSettings()) md->SetShowTitle(flag);
}

void CSectorPaneWnd::OnLayoutChanged() {
  BuildMemberList();
  RestartCycle();
}

CString CSectorPaneWnd::GetTitle(BOOL activeTab) {
  // The tab names the sector before the mode.
  const CString mode = CModePaneBase::GetTitle(activeTab);
  CSectorModeData* md = GetSectorSettings();
  // The result reads group, sub-group, mode, separated by blanks. Without settings or a known
  // group name the mode's title stands alone, and an empty sub-group name is left out without a
  // second blank.
  if (md == nullptr) return mode;
  const auto name = m_catalogue.groupName.find(md->GetGroupIdx().GetString());
  if (name == m_catalogue.groupName.end() || name->second.empty()) return mode;
  const auto sub = m_catalogue.subName.find(md->GetGroupSubIdx().GetString());
  CString title(name->second.c_str());
  if (sub != m_catalogue.subName.end() && !sub->second.empty()) title += CString(" ") + sub->second.c_str();
  return title + " " + mode;
}

BOOL CSectorPaneWnd::RunSettingsSheet(CModeData* settings) {
  auto* md = dynamic_cast<CSectorModeData*>(settings);
  if (md == nullptr) return FALSE;
  CSectorModePropertySheet sheet(this);
  // The sheet works on its own copy, so a sheet that is not accepted leaves the settings
  // untouched.
  if (!RunSheetOnCopy(sheet, *md)) return FALSE;
  // Kept before CopyFrom overwrites them, for the comparison below.
  const CString group = md->GetGroupIdx(), sub = md->GetGroupSubIdx();
  md->CopyFrom(&sheet.m_data);
  // Another sector starts in the catalogue's order.
  if (md->GetGroupIdx() != group || md->GetGroupSubIdx().CompareNoCase(sub) != 0) {
    m_sortType = 0;
    m_sortColumn = -1;
    // The settings are reset together with the members, since OnInitialUpdate would otherwise
    // bring the old order back.
    md->SetSortType(0);
    md->SetSortColumn(-1);
  }
  LoadDividerRatio();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  return TRUE;
}

// ---- Painting ---------------------------------------------------------------------------------

void CSectorPaneWnd::Draw(CDC* dc) {
  // Draws only what belongs to the pane itself: background, title and divider lines. The child
  // windows paint themselves on screen, and Paint adds them for other device contexts.
  if (dc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // Filled before the settings are checked, so a pane that is not ready still shows a plain
  // background.
  dc->FillSolidRect(&client, Color(kColBack));
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr || !IsReady()) return;
  dc->SetBkMode(TRANSPARENT);
  if (const int th = TitleHeight(); th > 0) {
    CFontRef* big = md->GetLargerFont(0);
    CFontSelector fs(dc, big ? big->GetFont() : nullptr);
    // The title ends at the vertical divider when there is one, else at the pane's right edge.
    const int right = m_divider.right > m_divider.left ? m_divider.left : client.right;
    RECT tr = {client.left + 2, client.top, right, client.top + th};
    dc->SetTextColor(Color(kColTitle));
    // DT_NOPREFIX keeps an ampersand in a sector's name from being drawn as an underline.
    dc->DrawText(m_catalogue.Empty() ? Acp("沒有類股資料") : m_title, &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (m_divider.right > m_divider.left)
    dc->FillSolidRect(m_divider.left + 1, m_divider.top, 1, m_divider.bottom - m_divider.top, Color(kColDivider));
  // The rectangles are two pixels high and the line is the second row of them; an absent divider
  // has zero width and is skipped.
  for (const RECT& h : {m_dividerH1, m_dividerH2})
    if (h.right > h.left) dc->FillSolidRect(h.left, h.top + 1, h.right - h.left, 1, Color(kColDivider));
}

// Draws the pane and its visible children into one device context by moving the viewport origin
// for each child, which can then draw from 0,0. The origin is put back after each one, as the next
// offset is counted from it.
void CSectorPaneWnd::Paint(CDC* dc, int scale) {
  if (dc == nullptr) return;
  Draw(dc);
  const int k = std::max(scale, 1);
  const CPoint org = dc->GetViewportOrg();
  const auto at = [&](CWnd& wnd, const std::function<void(const CRect&)>& paint) {
    if (!wnd.GetSafeHwnd() || !wnd.IsWindowVisible()) return;
    CRect rc;
    wnd.GetWindowRect(&rc);
    ScreenToClient(&rc);
    // The offset is scaled because the origin is in device units: a child at x = 400 with scale 3
    // starts 1200 units to the right.
    dc->SetViewportOrg(org.x + k * rc.left, org.y + k * rc.top);
    paint(CRect(0, 0, rc.Width(), rc.Height()));
    dc->SetViewportOrg(org.x, org.y);
  };
  at(m_grid, [&](const CRect&) { m_grid.PrintControls(dc, k); });
  at(m_chart, [&](const CRect& r) {
    dc->FillSolidRect(&r, Color(kColBack));
    m_chart.Paint(dc, r);
  });
  at(m_dynamic, [&](const CRect&) { m_dynamic.PrintTo(dc); });
  at(m_idxRelated, [&](const CRect&) { m_idxRelated.PrintTo(dc); });
  at(m_idxSecond, [&](const CRect&) { m_idxSecond.PrintTo(dc); });
  at(m_tabs, [&](const CRect&) { m_tabs.PrintTabs(dc); });
}

// ---- Input and notifications ------------------------------------------------------------------

void CSectorPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  // The two-pixel dividers are widened by two pixels on either side, to six, so they are easier to
  // hit. An absent divider stays empty, since only one of its two zero dimensions grows. The line
  // above the scatter chart has no grip.
  CRect grip(m_divider), gripH1(m_dividerH1);
  grip.InflateRect(2, 0);
  gripH1.InflateRect(0, 2);
  m_dragTarget = !grip.IsRectEmpty() && grip.PtInRect(point) ? 1 : !gripH1.IsRectEmpty() && gripH1.PtInRect(point) ? 2 : 0;
  if (m_dragTarget) {
    // With the capture the moves and the release reach the pane even when the mouse is over a
    // child or outside.
    SetCapture();
    DrawTracker();
    m_dragPressed = TRUE;
    m_dragMoved = FALSE;
  }
  CModePaneBase::OnLButtonDown(flags, point);
}

void CSectorPaneWnd::DrawTracker() {
  const CRect r(m_dragTarget == 1 ? m_divider : m_dragTarget == 2 ? m_dividerH1 : RECT{});
  if (r.IsRectEmpty() || !m_hWnd) return;
  // The divider lies between the pane's children, so the pane's own DC reaches all of it.
  CClientDC dc(this);
  CBrushSelector brush(&dc, CDC::GetHalftoneBrush());
  // PATINVERT inverts the pixels, so drawing the same rectangle a second time restores them;
  // m_trackerShown keeps track of which of the two states is on the screen.
  dc.PatBlt(r.left, r.top, r.Width(), r.Height(), PATINVERT);
  m_trackerShown = !m_trackerShown;
}

void CSectorPaneWnd::EraseTracker() {
  if (m_trackerShown) DrawTracker();
  m_trackerShown = FALSE;
}

void CSectorPaneWnd::OnMouseMove(UINT flags, CPoint point) {
  if (m_dragPressed) {
    m_dragMoved = TRUE;
    CRect client;
    GetClientRect(&client);
    // The divider between the index windows keeps 50 pixels from the top and 20 from the scatter
    // chart (50 from the bottom without it).
    const int limit = m_dividerH2.bottom > m_dividerH2.top ? m_dividerH2.top - 20 : client.bottom - 50;
    // The tracker follows the mouse; the divider's line stays where it was until the drag ends.
    if (m_dragTarget == 2 && point.y >= 50 && point.y <= limit && point.y != m_dividerH1.top + 1) {
      // The old tracker goes first, while m_dividerH1 still holds the rectangle it was drawn in;
      // after the change the inversion would hit other pixels and leave the old bar behind.
      EraseTracker();
      InvalidateRect(&m_dividerH1, FALSE);
      m_dividerH1.top = point.y - 1;
      m_dividerH1.bottom = point.y + 1;
      DrawTracker();
    }
    // The divider keeps 50 pixels from either side; the windows follow when it is let go.
    if (m_dragTarget == 1 && point.x >= 50 && point.x <= client.right - 50 && point.x != m_divider.left + 1) {
      // The same order as above, for the vertical divider.
      EraseTracker();
      InvalidateRect(&m_divider, FALSE);
      m_divider.left = point.x - 1;
      m_divider.right = point.x + 1;
      DrawTracker();
    }
  }
  CModePaneBase::OnMouseMove(flags, point);
}

void CSectorPaneWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (m_dragPressed) {
    ReleaseCapture();
    EraseTracker();
    const BOOL moved = m_dragMoved;
    m_dragPressed = m_dragMoved = FALSE;
    CRect client;
    GetClientRect(&client);
    const int top = TitleHeight();
    // A press without a move changes neither the ratios nor the kept text.
    if (moved && client.Width() > 0) {
      // A divider whose left edge is at 300 in a pane of 800 gives 301/800, the same pair that is
      // saved below and read by LoadDividerRatio.
      if (m_dragTarget == 1) m_ratioV = static_cast<double>(m_divider.left + 1) / client.Width();
      // Measured from below the title, as Layout applies it.
      if (m_dragTarget == 2 && client.Height() > top) m_ratioH1 = static_cast<double>(m_dividerH1.top + 1 - top) / (client.Height() - top);
      // Must come before the text is made, because the heights saved are those of the windows in
      // their new places.
      Layout();
      if (CSectorModeData* md = GetSectorSettings()) {
        CString rate;
        rate.Format("%ld,%d", m_divider.left + 1, client.Width());
        if (m_idxShown) {
          CRect a, b;
          m_idxRelated.GetWindowRect(&a);
          m_idxSecond.GetWindowRect(&b);
          // Against both heights: with the scatter chart the first window's share is of 0.66.
          CString more;
          // The added pixels make up for the divider between the windows. With 600 pixels below
          // the title and a split at 200, the heights are 199 and 399 and the text gets
          // ",200,600".
          more.Format(",%d,%d", a.Height() + 1, a.Height() + b.Height() + 2);
          rate += more;
        }
        md->SetSeparateRate(rate);
        MarkModified(1);
      }
    }
    // Cleared last, because EraseTracker and the lines above still need to know which divider was
    // dragged.
    m_dragTarget = 0;
  }
  CModePaneBase::OnLButtonUp(flags, point);
}

BOOL CSectorPaneWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  CPoint p;
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  CRect grip(m_divider), gripH1(m_dividerH1);
  grip.InflateRect(2, 0);
  gripH1.InflateRect(0, 2);
  // During a drag the divider held decides the cursor, even when the mouse has run ahead of it;
  // otherwise the position does.
  const bool ns = m_dragPressed ? m_dragTarget == 2 : !gripH1.IsRectEmpty() && gripH1.PtInRect(p);
  if (m_dragPressed || ns || (!grip.IsRectEmpty() && grip.PtInRect(p))) {
    ::SetCursor(::LoadCursor(nullptr, ns ? IDC_SIZENS : IDC_SIZEWE));
    return TRUE;
  }
  return CModePaneBase::OnSetCursor(wnd, hitTest, message);
}

void CSectorPaneWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  CModePaneBase::OnLButtonDblClk(flags, point);
}

BOOL CSectorPaneWnd::PreTranslateMessage(MSG* msg) {
  if (CModePaneBase::PreTranslateMessage(msg)) return TRUE;
  // Button presses in a child go to that child's own window, so they are noted here before
  // dispatch. OnMouseWheel and OnKeyDown send their input by this note, and FALSE lets the press
  // go on as usual.
  if (msg && (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK || msg->message == WM_RBUTTONDOWN ||
              msg->message == WM_RBUTTONDBLCLK)) {
    CSectorModeData* md = GetSectorSettings();
    auto inside = [&msg](CWnd& w) {
      if (!w.GetSafeHwnd() || !w.IsWindowVisible()) return false;
      CRect r;
      w.GetWindowRect(&r);
      // Both the message's point and the window rectangle are in screen coordinates, so nothing
      // needs converting.
      return r.PtInRect(msg->pt) != FALSE;
    };
    const bool idx = md != nullptr && md->GetShowIdxInfo() != 0;
    // 0 stands for everything else, such as the member grid, the chart and the title.
    m_pressedChild = idx && inside(m_idxRelated) ? 1 : idx && inside(m_idxSecond) ? 2 : inside(m_dynamic) ? 3 : 0;
  }
  return FALSE;
}

// Moves one page per message whatever the size of delta. After a press in the scatter chart the
// wheel still goes to the member grid.
BOOL CSectorPaneWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // A page of the index window last pressed, else of the member grid while it scrolls.
  CWnd* target = m_pressedChild == 1 ? static_cast<CWnd*>(&m_idxRelated)
                 : m_pressedChild == 2 ? static_cast<CWnd*>(&m_idxSecond)
                 : m_grid.IsScrollBarShown() ? static_cast<CWnd*>(&m_grid)
                                            : nullptr;
  if (target && target->GetSafeHwnd()) target->SendMessage(WM_VSCROLL, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  return TRUE;
}

void CSectorPaneWnd::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/) {
  // The child the user last pressed takes the keys.
  CWnd* pressed = m_pressedChild == 1 ? static_cast<CWnd*>(&m_idxRelated)
                  : m_pressedChild == 2 ? static_cast<CWnd*>(&m_idxSecond)
                  : m_pressedChild == 3 ? static_cast<CWnd*>(&m_dynamic)
                                        : nullptr;
  if (pressed && pressed->GetSafeHwnd()) {
    pressed->SendMessage(WM_KEYDOWN, key, 0);
    return;
  }
  // The kinds count from 1, which the formulas allow for: if there were four, Backspace on kind 1
  // would give (1 + 4 - 2) % 4 + 1 = 4 and Space on kind 4 would give 1.
  switch (key) {
    // Backspace and Space step the chart kinds.
    case VK_BACK: SelectChartKind((ChartKind() + kChartKinds - 2) % kChartKinds + 1, TRUE); return;
    case VK_SPACE: SelectChartKind(ChartKind() % kChartKinds + 1, TRUE); return;
    // The paging and row keys are the grid's; other keys do nothing.
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
    case VK_SCROLL:
      if (m_grid.GetSafeHwnd()) m_grid.PageKey(key);
      return;
    default: return;
  }
}

// Takes a point in the pane's client coordinates and returns a member row, not a display position,
// or -1. The children answer with a position in their own coordinates, so the point is shifted on
// the way in and the cell on the way back.
int CSectorPaneWnd::MemberAt(CPoint p, CRect* cell) const {
  const auto in = [&](const CWnd& wnd, const std::function<int(CPoint, CRect*)>& hit) {
    if (!wnd.GetSafeHwnd() || !wnd.IsWindowVisible()) return -1;
    CRect rc;
    wnd.GetWindowRect(&rc);
    ScreenToClient(&rc);
    if (!rc.PtInRect(p)) return -1;
    CRect c;
    const int i = hit(CPoint(p.x - rc.left, p.y - rc.top), &c);
    if (i < 0 || i >= static_cast<int>(m_order.size())) return -1;
    if (cell) *cell = CRect(c.left + rc.left, c.top + rc.top, c.right + rc.left, c.bottom + rc.top);
    return m_order[static_cast<size_t>(i)];
  };
  // The grid is asked first and the chart only when the grid has no member there.
  if (const int row = in(m_grid, [&](CPoint q, CRect* c) { return m_grid.MemberAt(q, c); }); row >= 0) return row;
  return in(m_chart, [&](CPoint q, CRect* c) { return m_chart.MemberAt(q, c); });
}

// Takes a member row. It fails when there is no menu source or the symbol is not found, and the
// caller then shows the pane's own menu; on success the handle belongs to the menu passed in.
BOOL CSectorPaneWnd::BuildMemberMenu(int row, CMenu& menu) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (source == nullptr || row < 0 || row >= static_cast<int>(m_members.size())) return FALSE;
  const CString symbol(m_members[static_cast<size_t>(row)].c_str());
  if (!CHalpCore::Get().Find(static_cast<LPCSTR>(symbol))) return FALSE;
  HMENU handle = source->CreateSymbolMenu(MemberKey(row), symbol);
  return handle != nullptr && menu.Attach(handle);
}

void CSectorPaneWnd::OnAddMenuSymbol() {
  CSectorModeData* md = GetSectorSettings();
  CStockMgr* mgr = CStockMgr::Get();
  // The symbol is the one whose menu was opened last; before any such menu it is empty and the
  // command does nothing.
  if (md == nullptr || mgr == nullptr || m_menuSymbol.IsEmpty()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CString list;
  GetListIDString(&list);
  CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_hWnd, m_menuSymbol, list);
}

void CSectorPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr) return;
  // A menu ends a divider drag where it began.
  if (m_dragPressed) {
    ReleaseCapture();
    EraseTracker();
    m_dragPressed = m_dragMoved = FALSE;
    m_dragTarget = 0;
    // The ratios have not changed during the drag, so this computes the divider rectangles back to
    // where they were.
    Layout();
  }
  // On a member's name or bar: the main frame's menu of that symbol, under its cell; the
  // page's linked panes follow the symbol.
  if (point.x != -1 || point.y != -1) {
    CPoint client = point;
    ScreenToClient(&client);
    CRect cell;
    const int row = MemberAt(client, &cell);
    CMenu symbolMenu;
    if (row >= 0 && BuildMemberMenu(row, symbolMenu)) {
      // A copy, because messages are still handled while the menu is open and the cycle timer can
      // rebuild m_members in that time.
      const CString symbol(m_members[static_cast<size_t>(row)].c_str());
      m_menuSymbol = symbol;
      CString add;
      if (add.LoadString(40031) && !add.IsEmpty()) symbolMenu.AppendMenu(MF_STRING, 6120, add);
      const int before = m_selected;
      m_selected = row;
      OnSelectionChanged(before);
      RepaintWindows();
      NotifySelectedSymbol(symbol, CString(), CString());
      if (CPageViewWnd* view = GetPageViewWnd())
        if (IPageViewHost* host = view->GetHost()) host->SetLinkSymbol(JoinLinkParam(symbol, CString()));
      CPoint at(cell.left, cell.bottom);
      ClientToScreen(&at);
      UINT id = 0;
      {
        CActivePaneScope scope(this);
        id = static_cast<UINT>(symbolMenu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
      }
      symbolMenu.DestroyMenu();
      // TPM_RETURNCMD returns the choice instead of sending it, so it is carried out by hand: this
      // one here, the others by the frame.
      if (id == 6120) {
        OnAddMenuSymbol();
        return;
      }
      // Its commands are the main frame's (they may close or replace this pane).
      if (id != 0)
        if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, id, 0);
      return;
    }
  }
  CMenu menu;
  if (!BuildPaneMenu(menu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  RemoveSystemPageCommand(popup);
  AppendUserSettingsMenuItem(popup);
  // (A command may close the pane: nothing of it is touched after the menu.)
  TrackPaneMenu(popup, point);
  menu.DestroyMenu();
}

// Fills the menu for the pane and returns FALSE with nothing left to destroy. The ids of the
// sub-groups follow the catalogue's order, which OnSubGroup counts through in the same way, so the
// two loops must stay alike.
BOOL CSectorPaneWnd::BuildPaneMenu(CMenu& menu) {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr || !LoadLayoutMenu(kMenuId, menu)) return FALSE;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) {
    menu.DestroyMenu();
    return FALSE;
  }
  // The catalogue's groups first, each with its sub-groups to choose from.
  UINT id = kCmdSubFirst, at = 0;
  for (const std::string& g : m_catalogue.groups) {
    CMenu sub;
    if (!sub.CreatePopupMenu()) continue;
    for (const std::string& key : m_catalogue.subsOf[g]) {
      // Sub-groups past the 200th get no entry, as their ids would lie outside the range in the
      // message map.
      if (id > kCmdSubLast) break;
      sub.AppendMenu(MF_STRING | (md->GetGroupSubIdx() == key.c_str() ? MF_CHECKED : 0), id++,
                     CString(m_catalogue.subName[key].c_str()));
    }
    // Detach hands the popup over to the parent menu; otherwise the local object would destroy it
    // at the end of the loop's pass.
    popup->InsertMenu(at++, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()),
                      CString(m_catalogue.groupName[g].c_str()));
  }
  if (at > 0) popup->InsertMenu(at, MF_BYPOSITION | MF_SEPARATOR);
  const auto check = [popup](UINT cmd, int on) { popup->CheckMenuItem(cmd, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
  check(kCmdShowTitle, md->GetShowTitle());
  check(kCmdShowHeader, md->GetShowHeader());
  check(kCmdShowUpDown, md->GetShowUpDownSymbol());
  check(kCmdShowSuttle, md->GetShowSuttle());
  return TRUE;
}

LRESULT CSectorPaneWnd::OnListChange(WPARAM wParam, LPARAM lParam) {
  if (!IsReady() || wParam != 3 || lParam == 0) return 0;
  int32_t code = 0;
  // Copied bytewise, so the read does not depend on the notice's alignment or declared type.
  std::memcpy(&code, reinterpret_cast<const char*>(lParam) + kNoticeCodeAt, sizeof code);
  if (code == 18 && m_idxShown) {
    // The server group changed: the index windows and the scatter chart read their lists anew.
    for (CWnd* w : {static_cast<CWnd*>(&m_idxRelated), static_cast<CWnd*>(&m_idxSecond), static_cast<CWnd*>(&m_dynamic)})
      if (w->GetSafeHwnd()) w->SendMessage(WM_STOCKMGR_SESSION, wParam, lParam);
  } else if ((code == 28 || code == 29) && m_grid.GetSafeHwnd()) {
    m_grid.Invalidate(FALSE);
  }
  return 0;
}

void CSectorPaneWnd::OnGridToggle(UINT id) {
  CSectorModeData* md = GetSectorSettings();
  if (md == nullptr) return;
  if (id == kCmdShowHeader) {
    md->SetShowHeader(md->GetShowHeader() ? 0 : 1);
    // Showing or hiding the header changes the grid's height, and with it the split between grid
    // and chart, so the whole pane is laid out. The other two switches need the grid alone.
    if (m_grid.GetSafeHwnd()) m_grid.RecalcLayout();
    Layout();
    RepaintWindows();
  } else {
    if (id == kCmdShowUpDown) md->SetShowUpDownSymbol(md->GetShowUpDownSymbol() ? 0 : 1);
    else md->SetShowSuttle(md->GetShowSuttle() ? 0 : 1);
    if (m_grid.GetSafeHwnd()) {
      m_grid.RecalcLayout();
      m_grid.Invalidate(FALSE);
    }
  }
  MarkModified();
}

void CSectorPaneWnd::OnSubGroup(UINT id) {
  CSectorModeData* md = GetSectorSettings();
  // Counts through the keys as BuildPaneMenu did: id 9503 is the third key. An id with no key
  // behind it changes nothing.
  UINT at = kCmdSubFirst;
  for (const std::string& g : m_catalogue.groups)
    for (const std::string& key : m_catalogue.subsOf[g])
      if (at++ == id && md) {
        md->SetGroupIdx(CString(g.c_str()));
        md->SetGroupSubIdx(CString(key.c_str()));
        BuildMemberList();
        if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
        MarkModified();
        return;
      }
}

// Handles a change of the catalogue first, then lets the index windows and the scatter chart see
// the notice, and last asks the pane's own pool. From there it takes the cheapest way that still
// gives a right picture: one row, a new order or refreshed rows, or the whole list.
LRESULT CSectorPaneWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (!IsReady()) return 0;
  if (kind == HALPS_INFOCHANGE && data != 0) {
    int16_t type = 0;
    std::memcpy(&type, reinterpret_cast<const void*>(data), sizeof type);
    if (type != kMoneyFlowInfo) return 0;
    // The catalogue came or changed: a pane that shows members keeps them; one without reads
    // its sector anew.
    m_catalogue = ReadSectorCatalogue();
    if (!m_catalogue.Empty()) CSectorGroupTable::Get().SetRows(m_catalogue.TableRows());
    // The members may stay while their names have changed, so the names are read again in either
    // case.
    RebuildMemberNames();
    if (m_members.empty()) {
      if (!IsWindowVisible()) {
        // A hidden pane only notes that it is out of date; OnShowPane builds the list when it
        // appears.
        SetNeedRefresh(TRUE);
        return 0;
      }
      BuildMemberList();
      if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
      Layout();
      RepaintWindows();
    }
    return 0;
  }
  // The index windows keep their own keys.
  BOOL idx = FALSE;
  if (m_idxShown && IsWindowVisible()) {
    idx = m_idxRelated.OnDataNotify(kind, data);
    // The call stands left of the operator, so the second window gets the notice even when the
    // first has already taken it.
    idx = m_idxSecond.OnDataNotify(kind, data) || idx;
  }
  // The scatter chart pools its sector's members itself.
  if (m_dynamic.GetSafeHwnd()) idx = m_dynamic.OnDataNotify(kind, data) || idx;
  // Zero means that the notice concerns none of the pane's own keys; the answer then tells only
  // whether a child window used it.
  if (m_pool.DoHalpSDataNotify(kind, data) == 0) return idx;
  if (!IsWindowVisible()) {
    SetNeedRefresh(TRUE);
    return 0;
  }
  // A member's own quote or deals: its row alone is read again and repainted, and nothing at all
  // when what the row shows did not change (the order stays unsorted, so no other row moves).
  if (kind >= 3 && kind <= 6 && !m_sortType) {
    const int row = NotifiedMemberRow(kind, data);
    if (row >= 0) {
      RepaintMemberRow(row);
      return 1;
    }
  }
  if (kind == 1 || kind == 2) BuildMemberList();
  else if (m_sortType) Resort();
  else if (m_grid.GetSafeHwnd()) m_grid.RefreshAll(TRUE);
  NoteDataRepaint();
  RepaintWindows();
  return 1;
}
