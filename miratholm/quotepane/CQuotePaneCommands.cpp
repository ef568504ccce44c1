// The quote pane's menus and view commands: the pane and column-header context menus, the
// title-column edits, the grid matrix, sorting and display switches, font size, column
// scrolling and the list combo box of the title band.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/QuoteGridMatrix.h"
#include "miratholm/quotepane/grid/sheet/CQuoteModePropertySheet.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/quotepane/CSymbolListEditDlg.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT kMenuPane = 8101;
constexpr UINT kMenuHeader = 8151;
constexpr UINT kStrInsertMenu = 59290;
constexpr UINT kStrInsertSymbol = 59291;
constexpr UINT kStrInsertName = 59292;
constexpr UINT kStrRemoveColumn = 59305;
// The fields offered in the name submenu, in menu order. Their numbers serve directly as menu
// command ids.
constexpr int kNameFields[] = {2, 164, 155, 156, 157};
constexpr UINT kStrEditListItem = 40035;
constexpr UINT kStrAddToListItem = 40031;
constexpr UINT kStrStopCycleToEdit = 40042;

// The ids must match those in the menu resources and the band's buttons. Values from 1 to 1000
// have to stay free, because DoCommand takes them as title field numbers before it looks at these.
enum : UINT {
  kCmdFontLarger = 6105,
  kCmdFontSmaller = 6106,
  kCmdFontReset = 6107,
  kCmdPaneSettings = 6115,
  kCmdChooseTitle = 7104,  // the frame's quote title dialog
  kCmdAddToList = 6118,
  kCmdAddTypedToList = 6123,
  kCmdLineUp = 6204,
  kCmdLineDown = 6205,
  kCmdShowTitle = 7502,
  kCmdShowHeader = 7503,
  kCmdShowUpDown = 7505,
  kCmdShowSuttle = 7506,
  // The column commands must stay consecutive: the count is the id less 8001, so 8002 means one
  // column and 8006 means five.
  kCmdColumns1 = 8002,
  kCmdColumns5 = 8006,
  kCmdFitNow = 8007,
  kCmdEditList = 8008,
  kCmdShowSubTitle = 8031,
  kCmdSortWhole = 8032,
  kCmdSortPartial = 8033,
  kCmdExportAll = 8034,
  kCmdExportCursor = 8035,
  kCmdCycle = 8057,
  kCmdColumnBack = 8068,
  kCmdColumnForward = 8069,
  kCmdRemoveColumn = 8155,
  kCmdMoveColumnLeft = 8156,
  kCmdMoveColumnRight = 8157,
  kCmdSavePage = 6121,
  kCmdRestoreSystemPage = 6122,
  kCmdPartialButton = 39464,  // control 105000 reaches its parent with its low 16 bits
};

// May answer null, so callers test it before they ask for a manager.
CStockMgr* StockMgr() { return CStockMgr::Get(); }

// The pane's menu definitions of the resource folder (menus/<id>.txt beside strings/), registered
// under their ids the first time a menu is wanted.
bool LoadPaneMenu(CMenu& menu, UINT id) {
  return menu.Attach(UserLoadResourceMenu(id)) != FALSE;
}

CString Text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// Cuts a title's field list at its commas and keeps empty entries, so that positions match the
// title's columns and JoinColumns gives the same text back. "2,164" becomes "2" and "164"; an
// empty list gives no entries.
std::vector<CString> SplitColumns(const CString& list) {
  std::vector<CString> out;
  int start = 0;
  // The bound includes the length itself, so a list ending in a comma still yields its empty last
  // entry: for "2," the second pass starts at 2, finds no comma and adds an empty string.
  while (start <= list.GetLength() && !list.IsEmpty()) {
    const int comma = list.Find(',', start);
    out.push_back(comma < 0 ? list.Mid(start) : list.Mid(start, comma - start));
    if (comma < 0) break;
    start = comma + 1;
  }
  return out;
}

CString JoinColumns(const std::vector<CString>& columns) {
  CString out;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) out += ",";
    out += columns[i];
  }
  return out;
}

}  // namespace

// Hands out a copy, and a default id when no list is loaded, so callers can ask for its type or
// text without a null test.
CListID CQuotePaneWnd::CurrentListID() const {
  CListID id;
  if (m_pStockList) m_pStockList->GetListID(id);
  return id;
}

// ---- Context menus -------------------------------------------------------------------------

BOOL CQuotePaneWnd::BuildContextMenu(CPoint client, CMenu& menu) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return FALSE;
  // Where the click fell is kept in members, because the column commands run after the menu has
  // closed and read it from there. -1 means the click was on no header, and a new column then goes
  // to the end.
  m_nMenuColumn = -1;
  m_nMenuGrid = -1;
  for (int g = 0; g < static_cast<int>(m_grids.size()); ++g) {
    CQuoteGridWnd* grid = m_grids[static_cast<size_t>(g)];
    CRect rc;
    grid->GetWindowRect(&rc);
    // Grid rectangles come in screen coordinates and the click in the pane's, so they are brought
    // together before the test.
    ScreenToClient(&rc);
    if (!rc.PtInRect(client)) continue;
    m_nMenuGrid = g;
    int column = -1;
    RECT cell;
    // The grid wants the point relative to itself: a click at x 340 over a grid starting at 300 is
    // asked about as 40.
    if (grid->HitTestHeader(client.x - rc.left, client.y - rc.top, &column, &cell) && column >= 0)
      m_nMenuColumn = column;
    break;
  }
  if (m_nMenuColumn >= 0) {
    CMenu bar;
    if (!LoadPaneMenu(bar, kMenuHeader) || !bar.GetSubMenu(0)) return FALSE;
    // Destroying a menu destroys the submenus still attached to it. The handle is therefore taken
    // out of the bar before the bar goes, and from then on belongs to the menu passed in.
    HMENU sub = bar.GetSubMenu(0)->GetSafeHmenu();
    ::RemoveMenu(bar.GetSafeHmenu(), 0, MF_BYPOSITION);
    bar.DestroyMenu();
    menu.Attach(sub);
    // The insert menu: the symbol, the name fields, then the title manager's field groups.
    CMenu insert, names;
    insert.CreatePopupMenu();
    // Command id 1 is field 1, the symbol. Every insert item carries its field number as its id,
    // and DoCommand turns it into InsertTitleColumn.
    insert.AppendMenu(MF_STRING, 1, Text(kStrInsertSymbol));
    names.CreatePopupMenu();
    CGoxTitleMgr* titles = StockMgr() ? StockMgr()->GetTitleMgr() : nullptr;
    for (int field : kNameFields) {
      CString name;
      // A field the title manager cannot name is left out, as it would give a blank item.
      if (titles && titles->GetFieldName(field, name) && !name.IsEmpty()) names.AppendMenu(MF_STRING, field, name);
    }
    // Detach gives the popup to the menu it is appended to; otherwise the local CMenu would
    // destroy it at the end of this block while the shown menu still refers to it.
    insert.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(names.Detach()), Text(kStrInsertName));
    CStringArray groups;
    if (titles && titles->GetFieldGroupNames(&groups)) {
      for (int g = 0; g < groups.GetSize(); ++g) {
        CUIntArray fields;
        // An empty group is passed over but still counts: g is the index for the names and for the
        // contents alike.
        if (groups[g].IsEmpty() || !titles->GetFieldGroupContent(g, &fields)) continue;
        CMenu group;
        group.CreatePopupMenu();
        for (int k = 0; k < fields.GetSize(); ++k) {
          CString name;
          if (titles->GetFieldName(static_cast<int>(fields[k]), name) && !name.IsEmpty())
            group.AppendMenu(MF_STRING, fields[k], name);
        }
        insert.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(group.Detach()), groups[g]);
      }
    }
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), Text(kStrInsertMenu));
    if (m_pTitle) {
      // Column 0 stays: only a later column of the title can go.
      const bool removable = m_nMenuColumn > 0 && m_nMenuColumn < m_pTitle->GetCount();
      // Item 0 is the removal and item 1 the move submenu. The insert menu was appended at the
      // end, so these positions are those of the resource. With five columns, 1 to 4 can be
      // removed.
      menu.EnableMenuItem(0, MF_BYPOSITION | (removable ? MF_ENABLED : MF_GRAYED));
      menu.EnableMenuItem(1, MF_BYPOSITION | MF_ENABLED);
      if (CMenu* move = menu.GetSubMenu(1)) EnableMoveItems(*move);
    }
    TrimContextMenu(&menu);
    return TRUE;
  }
  CMenu bar;
  if (!LoadPaneMenu(bar, kMenuPane) || !bar.GetSubMenu(0)) return FALSE;
  // The first submenu is what is shown: it leaves the bar, which goes.
  HMENU sub = bar.GetSubMenu(0)->GetSafeHmenu();
  ::RemoveMenu(bar.GetSafeHmenu(), 0, MF_BYPOSITION);
  bar.DestroyMenu();
  menu.Attach(sub);
  // Rows that are not sub-titles are symbols: 3 rows with 3 sub-titles leave none, 12 with 3 leave
  // nine.
  const bool symbols = m_nRowCount > m_nGroupRowCount;
  CListID* shown = settings->GetListID(TRUE);
  // A list of type LISTID_BASEATTR does not let the title band be switched.
  menu.EnableMenuItem(kCmdShowTitle, (shown && shown->GetType() == LISTID_BASEATTR) ? MF_GRAYED : MF_ENABLED);
  auto check = [&](UINT cmd, bool on) { menu.CheckMenuItem(cmd, on ? MF_CHECKED : MF_UNCHECKED); };
  // Both items are drawn from one flag, so exactly one of the two is checked.
  check(kCmdSortWhole, !m_bPartialSort);
  check(kCmdSortPartial, m_bPartialSort);
  check(kCmdShowTitle, settings->GetShowTitle() != 0);
  check(kCmdShowSubTitle, m_bShowSubTitle);
  check(kCmdShowHeader, settings->GetShowHeader() != 0);
  check(kCmdShowUpDown, settings->GetShowUpDownSymbol() != 0);
  check(kCmdCycle, settings->GetCycleMode() != 0);
  // At most one of the five is checked: id 8003 when the pane has two columns, none when the count
  // lies outside 1 to 5.
  for (UINT c = kCmdColumns1; c <= kCmdColumns5; ++c) check(c, static_cast<int>(c - 8001) == settings->GetColumn());
  // The spreadsheet link does not exist here.
  menu.EnableMenuItem(kCmdExportAll, MF_GRAYED);
  menu.EnableMenuItem(kCmdExportCursor, MF_GRAYED);
  // Only a system page can be saved back as the shipped one.
  CPageViewWnd* view = GetPageViewWnd();
  CPageDocData* doc = view ? view->GetPageDocData() : nullptr;
  // A pane without a page view or page data is treated like one on a user's page and loses the
  // item too.
  if (!doc || !doc->System) menu.DeleteMenu(kCmdSavePage, MF_BYCOMMAND);
  AppendUserSettingsMenuItem(&menu);
  TrimContextMenu(&menu);
  // The partial sort and the sub-title switch mean something only for a list with sub-titles;
  // the cycling only for one with symbols.
  const bool groupRows = m_nGroupRowCount > 0;
  // These positions count the items as they stand after the deletion, the appended settings item
  // and the trimming. An item added or dropped ahead of them changes which ones are grayed.
  menu.EnableMenuItem(1, MF_BYPOSITION | (groupRows ? MF_ENABLED : MF_GRAYED));
  menu.EnableMenuItem(3, MF_BYPOSITION | (groupRows ? MF_ENABLED : MF_GRAYED));
  menu.EnableMenuItem(7, MF_BYPOSITION | (symbols ? MF_ENABLED : MF_GRAYED));
  return TRUE;
}

void CQuotePaneWnd::OnContextMenu(CWnd*, CPoint point) {
  CPoint client = point;
  // Windows sends -1, -1 when the menu is called up from the keyboard. It then opens at the pane's
  // top left corner, and the point is converted back because TrackPopupMenu takes screen
  // coordinates.
  if (point.x == -1 && point.y == -1) {
    client = CPoint(0, 0);
    point = client;
    ClientToScreen(&point);
  } else {
    ScreenToClient(&client);
  }
  // The menu's commands act on the active pane: this one, while the menu is up.
  CActivePaneScope scope(this);
  CMenu menu;
  if (!BuildContextMenu(client, menu)) return;
  // The flag is up just while the menu's own message loop runs, which is when timers and quote
  // messages can still reach the pane.
  m_bMenuOpen = true;
  // With TPM_RETURNCMD the choice comes back as the result and no WM_COMMAND is sent, so the
  // command runs once the menu is closed. 0 means the menu was dismissed.
  const UINT id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, this));
  m_bMenuOpen = false;
  menu.DestroyMenu();
  if (id) DoCommand(id);
}

BOOL CQuotePaneWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // A choice counts once it is made (CBN_SELENDOK), not while the list is browsed.
  if (id == IDC_QUOTE_LIST_COMBO && code == CBN_SELENDOK) {
    OnListComboChosen();
    return TRUE;
  }
  if (id == IDC_QUOTE_GROUP_COMBO && code == CBN_SELENDOK) {
    OnGroupComboChosen();
    return TRUE;
  }
  // A menu or accelerator sends lParam 0, while a control sends its window handle. These four band
  // buttons share their ids with commands and are let through in spite of the handle; other
  // controls go to the base class.
  const bool button = id == kCmdPartialButton || id == kCmdCycle || id == kCmdColumnBack || id == kCmdColumnForward;
  if ((lParam == 0 || button) && DoCommand(id)) {
    if (button) {
      // GetDlgItem needs the control's full id. For three buttons that is the command id; the
      // partial sort's 39464 has to be turned back into its 32-bit id.
      if (CWnd* control = GetDlgItem(id == kCmdPartialButton ? IDC_QUOTE_PARTIAL_SORT : id)) control->Invalidate(FALSE);
      // A click gives the button the focus; after the sort and cycle buttons it is passed on to
      // the parent window.
      if (id == kCmdPartialButton || id == kCmdCycle)
        if (CWnd* parent = GetParent()) parent->SetFocus();
    }
    return TRUE;
  }
  return CPaneWnd::OnCommand(wParam, lParam);
}

// ---- Commands ------------------------------------------------------------------------------

void CQuotePaneWnd::OnPaneSettings() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitle) return;
  if (CPageViewWnd* view = GetPageViewWnd())
    if (view->IsPageLocked()) return;
  // The guard lives until the method returns and so covers the whole run of the sheet.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  // The sheet edits a copy; the pane takes it only when the user confirmed it.
  CQuoteModePropertySheet sheet(this);
  sheet.m_data.CopyFrom(settings);
  if (sheet.DoModal() != IDOK) return;
  // The checked alerts are brought into step on the copy, so that ApplySettings compares and takes
  // finished data.
  sheet.m_data.SyncCheckedAlertIDs();
  // When ApplySettings answers false, the combo boxes and the pending fit are left as they were.
  if (!ApplySettings(settings, &sheet.m_data)) return;
  // The fit is only marked as due here; the columns are not fitted in this call.
  m_bAutoFitPending = true;
  FillGroupCombo();
  FillListCombo();
  Invalidate(FALSE);
}

void CQuotePaneWnd::SetShowSubTitle(bool show) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  // The member and the stored setting hold the same value and must change together: the menu's
  // check reads the member, while the setting is what the pane keeps.
  m_bShowSubTitle = show;
  settings->SetShowSubTitle(show ? 1 : 0);
  // Showing or hiding sub-titles changes which rows there are. A sort in force is run again on its
  // key; without one the list's own order is rebuilt and handed to the grids.
  if (m_nSortState != 0) {
    SortRows(m_nSortKey);
  } else {
    RestoreListOrder();
    PassRowsToGrids();
    SelectActiveSymbolRow();
    MarkModified(2);
  }
  ApplyGridSettings(FALSE);
  Layout(m_cxClient, m_cyClient, TRUE);
  RepaintGrids(FALSE);
}

void CQuotePaneWnd::SetPartialSort(bool partial) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  m_bPartialSort = partial;
  settings->SetPartialSort(partial);
  UpdatePartialSortTip();
  // The new kind of sort starts from the list's own order rather than from what the last sort left
  // behind. The grids get the rows only after the sort, so they do not show the order in between.
  RestoreListOrder();
  SelectActiveSymbolRow();
  SortRows(m_nSortKey);
  PassRowsToGrids();
  RepaintGrids(FALSE);
  MarkModified(2);
}

// These ids have another base than the context menu's: 9661 asks for one column and 9662 for two.
void CQuotePaneWnd::OnColumnsCommand(UINT id) { SetColumnCount(static_cast<int>(id) - 9660); }

void CQuotePaneWnd::OnUpdateColumnsCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(GetQuoteModeData() != nullptr); }

void CQuotePaneWnd::SetColumnCount(int columns) {
  CQuoteModeData* settings = GetQuoteModeData();
  // Asking for the count already in force changes nothing and spares the rebuilding of the grids.
  if (!settings || columns == settings->GetColumn()) return;
  settings->SetColumn(columns);
  settings->SetGridAlign(1);
  settings->SetFirstCol(GetDefaultFirstCol());
  // The grids are made anew, so the title columns, the rows and the display settings all have to
  // be given to them again below.
  CreateGrids();
  m_nTitleGroup = 0;
  ApplyTitleColumns();
  PassRowsToGrids();
  ApplyGridSettings(TRUE);
  // The old start belonged to the old number of columns, so a valid one is worked out from the
  // cursor row with the new geometry.
  settings->SetScreenStart(Geometry().ClampStart(m_nCurRow));
  Layout(m_cxClient, m_cyClient, TRUE);
  EnableColumnButtons();
  MarkModified(2);
  RepaintGrids(FALSE);
}

void CQuotePaneWnd::ToggleCycle() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  // The timer is stopped in both directions, so switching on always begins a full period.
  KillTimer(kQuoteCycleTimer);
  const bool on = settings->GetCycleMode() == 0;
  // The cycle time is in seconds and the timer in milliseconds: 5 gives 5000. With a time of 0 no
  // timer is set, though the mode and the button still change.
  if (on && settings->GetCycleTime() > 0)
    SetTimer(kQuoteCycleTimer, static_cast<UINT>(settings->GetCycleTime()) * 1000, nullptr);
  settings->SetCycleMode(on ? 1 : 0);
  // The band's button may have no window yet; the setting alone then carries the state.
  if (m_btnCycle.m_hWnd) {
    m_btnCycle.SetCheck(on ? 1 : 0);
    m_btnCycle.Invalidate(FALSE);
  }
  MarkModified(2);
}

BOOL CQuotePaneWnd::DoCommand(UINT id) {
  // All menu items, band buttons and row menu items of the pane end here. TRUE says that the
  // command is the pane's, even when it changed nothing; FALSE lets OnCommand pass it to the base
  // class.
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return FALSE;
  if (id >= kCmdColumns1 && id <= kCmdColumns5) {
    SetColumnCount(static_cast<int>(id - 8001));
    return TRUE;
  }
  // The comma makes the answer TRUE whether or not the column could be inserted. Field 164 of the
  // insert menu arrives here as id 164.
  if (id >= 1 && id <= 1000) return InsertTitleColumn(static_cast<int>(id)), TRUE;
  switch (id) {
    case kCmdEditList:
      OnEditSymbolList();
      return TRUE;
    case kCmdAddToList:
      DoAddSymbolInList(FALSE);
      return TRUE;
    case kCmdAddTypedToList:
      DoAddSymbolInList(TRUE);
      return TRUE;
    case kCmdPaneSettings:
      OnPaneSettings();
      return TRUE;
    case kCmdMoveColumnLeft:
    case kCmdMoveColumnRight:
      MoveTitleColumn(id == kCmdMoveColumnLeft ? -1 : 1);
      return TRUE;
    case kCmdSortWhole:
    case kCmdSortPartial:
      // Choosing the kind of sort already in force does nothing, whereas the band's button below
      // flips it each time.
      if (m_bPartialSort != (id == kCmdSortPartial)) SetPartialSort(id == kCmdSortPartial);
      return TRUE;
    case kCmdPartialButton:
      SetPartialSort(!m_bPartialSort);
      return TRUE;
    case kCmdCycle:
      ToggleCycle();
      return TRUE;
    case kCmdFontLarger:
    case kCmdFontSmaller:
    case kCmdFontReset: {
      // The size is compared afterwards, so a command that leaves it unchanged costs no new layout
      // and does not mark the page as modified.
      const int before = settings->GetFontSize();
      if (id == kCmdFontLarger) settings->IncreaseFontSize();
      if (id == kCmdFontSmaller) settings->DecreaseFontSize();
      if (id == kCmdFontReset) settings->ResetFontSize();
      if (IsReady() && settings->GetFontSize() != before) {
        FetchFonts();
        SetComboItemHeights();
        ApplyTitleColumns();
        FitColumns(true);
        Layout(m_cxClient, m_cyClient, TRUE);
        EnableColumnButtons();
        Invalidate(FALSE);
        MarkModified(2);
      }
      return TRUE;
    }
    case kCmdShowTitle:
      settings->SetShowTitle(!settings->GetShowTitle());
      MarkModified(2);
      Layout(m_cxClient, m_cyClient, TRUE);
      Invalidate(FALSE);
      return TRUE;
    case kCmdShowSubTitle:
      SetShowSubTitle(!m_bShowSubTitle);
      return TRUE;
    case kCmdShowHeader:
      settings->SetShowHeader(!settings->GetShowHeader());
      MarkModified(2);
      // Each grid has a header of its own, so each has to be told before the layout is done again.
      for (CQuoteGridWnd* grid : m_grids) grid->ShowHeader(settings->GetShowHeader());
      Layout(m_cxClient, m_cyClient, TRUE);
      RepaintGrids(FALSE);
      return TRUE;
    case kCmdShowUpDown:
      settings->SetShowUpDownSymbol(!settings->GetShowUpDownSymbol());
      MarkModified(2);
      RepaintGrids(FALSE);
      return TRUE;
    case kCmdShowSuttle:
      settings->SetShowSuttle(!settings->GetShowSuttle());
      MarkModified(2);
      RepaintGrids(FALSE);
      return TRUE;
    case kCmdColumnBack:
    case kCmdColumnForward:
      // Columns that all fit into one grid have nowhere to scroll.
      if (!ColumnsOverflow(m_cxClient)) return TRUE;
      settings->SetGridAlign(id == kCmdColumnBack ? 1 : 2);
      // The grids scroll together, so that the same columns stand side by side in each of them.
      for (CQuoteGridWnd* grid : m_grids) {
        grid->SetFitMode(settings->GetGridAlign());
        grid->OnScrollCommand(id == kCmdColumnBack ? ID_GRID_STEP_LEFT : ID_GRID_PAGE_RIGHT);
      }
      // Read back after the scrolling, because the grid itself decides where it stops. Grid 0
      // speaks for the others.
      if (!m_grids.empty()) settings->SetFirstCol(m_grids[0]->GetFirstColumn());
      EnableColumnButtons();
      if (id == kCmdColumnForward) settings->SetAutoWidthPending(0);
      MarkModified(2);
      RepaintGrids(FALSE);
      return TRUE;
    case kCmdFitNow:
      FitColumns(true);
      Layout(m_cxClient, m_cyClient, FALSE);
      EnableColumnButtons();
      MarkModified(2);
      return TRUE;
    case kCmdLineUp:
    case kCmdLineDown:
      // Goes through the pane's key handling, so the command and the arrow key move the cursor the
      // same way. It is sent, not posted: the cursor has to have moved before the frame announces
      // the list.
      SendMessage(WM_KEYDOWN, id == kCmdLineUp ? VK_UP : VK_DOWN, 0);
      // The other tabs of a cell that keeps its tabs in step take the new symbol too.
      if (CPaneFrame* frame = GetPaneFrame()) frame->AnnounceActiveList();
      return TRUE;
    case kCmdRemoveColumn:
      // The menu's removal asks the user first; its outcome does not alter the answer that the
      // command was handled.
      return RemoveTitleColumn(TRUE), TRUE;
    case kCmdSavePage:
      // Posted, so the frame acts on it after this command has returned.
      if (CWnd* frame = GetPaintHost()->FindOwnerFrame(this); frame && frame->m_hWnd)
        frame->PostMessage(WM_COMMAND, kCmdRestoreSystemPage, 0);
      return TRUE;
    case kCmdExportAll:
    case kCmdExportCursor:
      // No spreadsheet link: nothing is written.
      return TRUE;
    case kCmdChooseTitle:
      if (CPaneFrame* frame = GetPaneFrame()) frame->SendMessage(WM_COMMAND, kCmdChooseTitle, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Title columns -------------------------------------------------------------------------

void CQuotePaneWnd::ApplyTitleAgain(BOOL reset) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  // Callers reset when the title's columns may have changed: the sort key and title group were
  // chosen for the old columns and are dropped.
  if (reset) {
    m_nSortKey = -1;
    m_nTitleGroup = 0;
  }
  // Without a title that can be resolved, the first column, the subscriptions and the layout are
  // left alone.
  if (!ResolveTitle()) return;
  // The default first column is stored before ResolveFirstCol runs, and the columns are in place
  // before the rows are subscribed and the widths fitted.
  settings->SetFirstCol(GetDefaultFirstCol());
  settings->SetGridAlign(1);
  ResolveFirstCol();
  ResetRefList();
  ApplyTitleColumns();
  SubscribeVisibleRows(GetScreenStart(), TRUE);
  FitColumns(true);
  Layout(m_cxClient, m_cyClient, FALSE);
  RepaintGrids(FALSE);
}

BOOL CQuotePaneWnd::InsertTitleColumn(int field) {
  CQuoteModeData* settings = GetQuoteModeData();
  CGoxTitleMgr* titles = StockMgr() ? StockMgr()->GetTitleMgr() : nullptr;
  // The same range as in DoCommand, tested again because the method can be called with a field
  // directly.
  if (!settings || !titles || !m_pTitle || field < 1 || field > 1000) return FALSE;
  CString id;
  m_pTitle->GetID(id);
  // The title received here belongs to this method, which deletes it on each way out after the
  // lookup. The same holds in the removal, the move and the move items.
  CGoxTitle* title = nullptr;
  if (!titles->GetTitle(id, &title) || !title) return FALSE;
  std::vector<CString> columns = SplitColumns(title->GetFieldList());
  CString key;
  key.Format("%u", static_cast<unsigned>(field));
  // The new column goes behind the one clicked: with five columns and a click on column 2 it is
  // put in at 3. Without a column it goes to the end, and the bound keeps an outdated column index
  // inside the list.
  const size_t at = m_nMenuColumn >= 0 ? std::min(columns.size(), static_cast<size_t>(m_nMenuColumn) + 1) : columns.size();
  columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), key);
  title->ChangeTitleField(JoinColumns(columns));
  const BOOL saved = titles->SaveSysTitleList(title);
  delete title;
  // When saving fails the pane keeps showing the title it has.
  if (!saved) return FALSE;
  VornCall("", -1, 5, "");
  ApplyTitleAgain(TRUE);
  return TRUE;
}

BOOL CQuotePaneWnd::RemoveTitleColumn(BOOL ask) {
  CQuoteModeData* settings = GetQuoteModeData();
  CGoxTitleMgr* titles = StockMgr() ? StockMgr()->GetTitleMgr() : nullptr;
  // The menu grays the item under the same condition, but the command can also arrive without that
  // menu. Column 0 and anything beyond the title are refused.
  if (!settings || !titles || !m_pTitle || m_nMenuColumn <= 0 || m_nMenuColumn >= m_pTitle->GetCount()) return FALSE;
  // Anything but No goes on. A caller passing FALSE removes without the question.
  if (ask && GetCommonHost()->AppMessageBoxId(this, kStrRemoveColumn, MB_YESNO) == IDNO) return FALSE;
  CString id;
  m_pTitle->GetID(id);
  CGoxTitle* title = nullptr;
  if (!titles->GetTitle(id, &title) || !title) return FALSE;
  std::vector<CString> columns = SplitColumns(title->GetFieldList());
  // The field list is read anew and may be shorter than the title shown, so the index is tested
  // again; erasing beyond the end would be undefined.
  if (static_cast<size_t>(m_nMenuColumn) >= columns.size()) {
    delete title;
    return FALSE;
  }
  columns.erase(columns.begin() + m_nMenuColumn);
  title->ChangeTitleField(JoinColumns(columns));
  const BOOL saved = titles->SaveSysTitleList(title);
  delete title;
  if (!saved) return FALSE;
  VornCall("", -1, 5, "");
  ApplyTitleAgain(TRUE);
  return TRUE;
}

// Columns beyond the fixed ones move either way. A fixed column keeps the symbol in front and
// the name behind it: the symbol does not move left, the name does not move right.
void CQuotePaneWnd::EnableMoveItems(CMenu& move) {
  CQuoteModeData* settings = GetQuoteModeData();
  CGoxTitleMgr* titles = StockMgr() ? StockMgr()->GetTitleMgr() : nullptr;
  if (!settings || !titles || !m_pTitle) return;
  CString id;
  m_pTitle->GetID(id);
  if (id.IsEmpty()) return;
  // The number of fixed columns is taken from the first grid, and from the pane's own member while
  // there are no grids.
  const int fixed = m_grids.empty() ? m_nFixedCols : m_grids[0]->GetFixedColumns();
  bool left = true, right = true;
  // With one fixed column only column 0 needs a closer look, otherwise columns 0 and 1 do. If
  // column 1 of two fixed ones holds field 2, the name, it may go left but not right.
  if (!(fixed == 1 ? m_nMenuColumn != 0 : m_nMenuColumn > 1)) {
    CGoxTitle* title = nullptr;
    if (!titles->GetTitle(id, &title) || !title) return;
    GoxTitleField field{};
    const BOOL known = title->GetTitleField(m_nMenuColumn, &field);
    // Deleted before the result is tested, so the unknown field's way out frees the title too.
    delete title;
    if (!known) return;
    left = field.nField[0] != 1;
    right = field.nField[0] != 2;
  }
  move.EnableMenuItem(0, MF_BYPOSITION | (left ? MF_ENABLED : MF_GRAYED));
  move.EnableMenuItem(1, MF_BYPOSITION | (right ? MF_ENABLED : MF_GRAYED));
}

BOOL CQuotePaneWnd::MoveTitleColumn(int step) {
  CQuoteModeData* settings = GetQuoteModeData();
  CGoxTitleMgr* titles = StockMgr() ? StockMgr()->GetTitleMgr() : nullptr;
  if (!settings || !titles || !m_pTitle || m_nMenuColumn < 0) return FALSE;
  CString id;
  m_pTitle->GetID(id);
  CGoxTitle* title = nullptr;
  if (!titles->GetTitle(id, &title) || !title) return FALSE;
  std::vector<CString> columns = SplitColumns(title->GetFieldList());
  // The step is -1 for left and 1 for right, so moving column 3 right swaps it with column 4.
  const int from = m_nMenuColumn, to = m_nMenuColumn + step;
  // Stops column 0 from going left and the last one from going right, and turns away a column the
  // stored list no longer has.
  if (to < 0 || to >= static_cast<int>(columns.size()) || from >= static_cast<int>(columns.size())) {
    delete title;
    return FALSE;
  }
  std::swap(columns[static_cast<size_t>(from)], columns[static_cast<size_t>(to)]);
  title->ChangeTitleField(JoinColumns(columns));
  const BOOL saved = titles->SaveSysTitleList(title);
  delete title;
  if (!saved) return FALSE;
  // The widths go with their columns.
  CUIntArray* widths = settings->GetColumnWidths();
  // The widths are kept by column position and are swapped only when both positions have one.
  if (widths && to < widths->GetSize() && from < widths->GetSize()) {
    const UINT w = widths->GetAt(from);
    widths->SetAt(from, widths->GetAt(to));
    widths->SetAt(to, w);
  }
  VornCall("", -1, 5, "");
  // The remembered column follows its content, so a further move in the same direction carries the
  // same column on.
  m_nMenuColumn = to;
  ApplyTitleAgain(TRUE);
  MarkModified(2);
  return TRUE;
}

// ---- The list combo box --------------------------------------------------------------------

// The closed field names the entry chosen, whatever text it showed before.
void CQuotePaneWnd::ShowChoiceInField(CGoxCustomizeComboBox& combo, int sel) {
  CString text;
  combo.GetLBText(sel, text);
  combo.SetCurSelString(text);
}

void CQuotePaneWnd::OnListComboChosen() {
  CQuoteModeData* settings = GetQuoteModeData();
  // Mind the names: m_cbGroup is the box of lists, while m_cbGroupType is the box of groups.
  const int sel = m_cbGroup.m_hWnd ? m_cbGroup.GetCurSel() : -1;
  if (sel < 0) return;
  ShowChoiceInField(m_cbGroup, sel);
  CListID* cur = settings ? settings->GetListID(FALSE) : nullptr;
  if (!settings || !cur || sel < 0 || sel >= static_cast<int>(m_listComboIDs.size())) return;
  // A pane still on the default type picks from the user's lists, so the choice is stored as a
  // user list.
  const int type = cur->GetType() == LISTID_DEFAULT ? LISTID_USER : cur->GetType();
  CString text = m_listComboIDs[static_cast<size_t>(sel)];
  // Lists of these types are named by their group and their own id with a comma between. With
  // "A,B" shown, choosing "C" gives "A,C"; the group stays.
  if (type == LISTID_GROUP || type == LISTID_SPECIAL) {
    const CString set = cur->GetID().Find(',') >= 0 ? cur->GetID().Left(cur->GetID().Find(',')) : CString();
    text = set + "," + text;
  }
  if (text.IsEmpty()) return;
  CListID next;
  next.SetData(type, text, TRUE);
  SwitchToChosenList(next);
}

// A list chosen in the title band goes through the page view when this is its active pane: the
// page's rules, its first symbol's own page, the other pages and the link group all follow, and
// the main frame's bars show the list. Elsewhere the pane switches and its link group follows.
void CQuotePaneWnd::SwitchToChosenList(CListID& next) {
  CPageViewWnd* view = GetPageViewWnd();
  if (view && view->GetActivePaneWnd() == this) {
    // The list goes by address and lives in the caller's frame, so the message has to be sent; a
    // posted one would arrive after it is gone.
    view->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&next), 0);
    view->GetHost()->UpdateListBars(4, &next);
    return;
  }
  // The link group hears of the list only when the pane has taken it.
  if (SendMessage(WM_QUOTE_SYNCLIST, reinterpret_cast<WPARAM>(&next), 0)) NotifySyncGroup();
}

// ---- The group combo box -------------------------------------------------------------------

void CQuotePaneWnd::LoadGroupNames() {
  CQuoteModeData* settings = GetQuoteModeData();
  CGoxSymbolListMgr* lists = StockMgr() ? StockMgr()->GetSymbolListMgr() : nullptr;
  // Without selected groups the names are not needed, and those read before stay in the map.
  if (!settings || !lists || settings->GetSelectedGroup()->GetSize() == 0) return;
  m_mapGroupNames.clear();
  // Kind 3 goes with LISTID_SPECIAL and kind 1 with the other groups, as in the lookups further
  // down.
  for (int kind : {1, 3})
    for (int i = 0; i < lists->GetGroupCount(kind, 0); ++i) {
      HalpGroupInfo info{};
      // Only groups that contain something further are kept; FillGroupCombo leaves out a group
      // whose name is not in this map.
      if (lists->GetGroupInfo(kind, 0, i, &info) && info.bHasSub) m_mapGroupNames[CString(info.szID)] = info.szName;
    }
}

BOOL CQuotePaneWnd::FillGroupCombo() {
  CQuoteModeData* settings = GetQuoteModeData();
  CGoxSymbolListMgr* lists = StockMgr() ? StockMgr()->GetSymbolListMgr() : nullptr;
  CListID* id = settings ? settings->GetListID(FALSE) : nullptr;
  if (!settings || !lists || !id || !m_cbGroupType.m_hWnd) return FALSE;
  m_cbGroupType.ResetContent();
  // This runs in step with the box: entry i of the box stands for position
  // m_groupComboPositions[i] of the selected groups. Whatever adds a string must add a position
  // too.
  m_groupComboPositions.clear();
  CUIntArray* selected = settings->GetSelectedGroup();
  CUIntArray* types = settings->GetGroupType();
  CStringArray* ids = settings->GetGroupID();
  if (selected->GetSize() == 0) return FALSE;
  const int comma = id->GetID().Find(',');
  // The group is the part before the comma: "A,B" gives "A". An id without a comma is taken whole.
  const CString current = comma >= 0 ? id->GetID().Left(comma) : id->GetID();
  // Cleared for this filling and raised again when a user or account entry is left out for having
  // no lists. OnListChange looks at it to decide whether the list bars must be told.
  m_bNotifyListChange = false;
  int position = -1, skipped = 0;
  for (int k = 0; k < selected->GetSize(); ++k) {
    // Selected entries are indexes into the type and id arrays; one that points outside either of
    // them is passed over.
    const int index = static_cast<int>(selected->GetAt(k));
    if (index < 0 || index >= types->GetSize() || index >= ids->GetSize()) continue;
    const int t = static_cast<int>(types->GetAt(index));
    const CString g = ids->GetAt(index);
    if (t == LISTID_USER || t == LISTID_ACCOUNT) {
      // The match is noted before the lists are counted, so a pane whose own group is empty at the
      // moment does not have its list replaced below.
      if (t == id->GetType()) position = k;
      if (lists->GetGoxSymbolListCount(t) < 1) {
        ++skipped;
        m_bNotifyListChange = true;
        continue;
      }
      m_cbGroupType.AddString(Text(t == LISTID_USER ? 46001 : 46004));
      m_groupComboPositions.push_back(k);
    } else {
      if (t == id->GetType() && g.CompareNoCase(current) == 0) position = k;
      auto name = m_mapGroupNames.find(g);
      if (name == m_mapGroupNames.end()) continue;
      m_cbGroupType.AddString(name->second);
      m_groupComboPositions.push_back(k);
    }
  }
  // With nothing to offer, the pane's list id stays as it is and there is no entry to select.
  if (m_cbGroupType.GetCount() == 0) return TRUE;
  if (position < 0) {
    // The pane's list is not among the offered groups: the first offered one becomes it.
    m_cbGroupType.SetCurSel(0);
    // The first entry offered need not be the first group selected: if that one was left out,
    // m_groupComboPositions[0] is 1 and not 0.
    const int index = static_cast<int>(selected->GetAt(m_groupComboPositions[0]));
    const int t = static_cast<int>(types->GetAt(index));
    const CString g = ids->GetAt(index);
    CString text;
    if (t == LISTID_USER || t == LISTID_ACCOUNT) {
      GoxSymbolListInfo info{};
      if (lists->GetGoxSymbolListInfo(0, &info, t)) text = info.szID;
    } else {
      int handle = 0;
      HalpGroupInfo info{};
      if (lists->GetGroupHandle(t == LISTID_SPECIAL ? 3 : 1, g, &handle, 0) &&
          lists->GetGroupCount(t == LISTID_SPECIAL ? 3 : 1, handle) > 0 &&
          lists->GetGroupInfo(t == LISTID_SPECIAL ? 3 : 1, handle, 0, &info))
        text = g + "," + info.szID;
    }
    // Only an id that was found is written. A group that has no list leaves the pane's own id
    // standing.
    if (!text.IsEmpty()) id->SetData(t, text, TRUE);
  } else {
    m_cbGroupType.SetCurSel(std::max(position - skipped, 0));
  }
  if (m_cbGroupType.GetCurSel() >= 0) ShowChoiceInField(m_cbGroupType, m_cbGroupType.GetCurSel());
  // The drop-down shows every group's name whole, however narrow the box is.
  int widest = 150;
  {
    CClientDC dc(this);
    for (int i = 0; i < m_cbGroupType.GetCount(); ++i) {
      CString text;
      m_cbGroupType.GetLBText(i, text);
      widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
  }
  m_cbGroupType.SetDroppedWidth(static_cast<UINT>(widest));
  // A lock on the symbol or on the group is enough to keep the user from changing the group here.
  m_cbGroupType.EnableWindow(!settings->GetLockSymbol() && !settings->IsGroupLocked());
  return TRUE;
}

BOOL CQuotePaneWnd::FindSelectedGroup(int type, const CString& name, int* position) {
  // Set before anything else, so a caller reads -1 after every failed search. The pointer may be
  // null when only the answer matters.
  if (position) *position = -1;
  CQuoteModeData* settings = GetQuoteModeData();
  CGoxSymbolListMgr* lists = StockMgr() ? StockMgr()->GetSymbolListMgr() : nullptr;
  if (!settings || !lists) return FALSE;
  CUIntArray* selected = settings->GetSelectedGroup();
  CUIntArray* types = settings->GetGroupType();
  CStringArray* ids = settings->GetGroupID();
  for (int k = 0; k < selected->GetSize(); ++k) {
    const int index = static_cast<int>(selected->GetAt(k));
    if (index < 0 || index >= types->GetSize() || index >= ids->GetSize()) continue;
    if (static_cast<int>(types->GetAt(index)) != type) continue;
    // A user's or an account's lists are one entry whatever the list.
    if (type != LISTID_USER && type != LISTID_ACCOUNT && ids->GetAt(index).CompareNoCase(name) != 0) continue;
    // This is the place among the selected groups, not the entry of the combo box, which may have
    // left some out.
    if (position) *position = k;
    return TRUE;
  }
  return FALSE;
}

void CQuotePaneWnd::OnGroupComboChosen() {
  CQuoteModeData* settings = GetQuoteModeData();
  CGoxSymbolListMgr* lists = StockMgr() ? StockMgr()->GetSymbolListMgr() : nullptr;
  const int sel = m_cbGroupType.m_hWnd ? m_cbGroupType.GetCurSel() : -1;
  if (sel < 0) return;
  ShowChoiceInField(m_cbGroupType, sel);
  if (!settings || !lists || sel < 0 || sel >= static_cast<int>(m_groupComboPositions.size())) return;
  // Entry, position and index are three different numbers: with positions 0 and 2 offered, entry 1
  // means selected group 2, and if that holds 5, type and id are read at 5.
  const int k = m_groupComboPositions[static_cast<size_t>(sel)];
  const int index = static_cast<int>(settings->GetSelectedGroup()->GetAt(k));
  if (index >= settings->GetGroupType()->GetSize() || index >= settings->GetGroupID()->GetSize()) return;
  const int t = static_cast<int>(settings->GetGroupType()->GetAt(index));
  const CString g = settings->GetGroupID()->GetAt(index);
  CString text;
  if (t == LISTID_USER || t == LISTID_ACCOUNT) {
    GoxSymbolListInfo info{};
    // Choosing a group shows its first list, here as for the named groups below.
    if (lists->GetGoxSymbolListCount(t) > 0 && lists->GetGoxSymbolListInfo(0, &info, t)) text = info.szID;
  } else {
    const int kind = t == LISTID_SPECIAL ? 3 : 1;
    int handle = 0;
    HalpGroupInfo info{};
    if (lists->GetGroupHandle(kind, g, &handle, 0) && lists->GetGroupCount(kind, handle) > 0 &&
        lists->GetGroupInfo(kind, handle, 0, &info))
      text = g + "," + info.szID;
  }
  // A group without a list does not switch the pane.
  if (text.IsEmpty()) return;
  CListID next;
  next.SetData(t, text, TRUE);
  SwitchToChosenList(next);
}

// ---- List and title changes of the stock manager -------------------------------------------

LRESULT CQuotePaneWnd::OnListChange(WPARAM kind, LPARAM record) {
  CQuoteModeData* settings = GetQuoteModeData();
  // A notice that comes before the pane is ready, or without a record, is dropped.
  if (!IsReady() || !settings || !record) return 0;
  const BYTE* data = reinterpret_cast<const BYTE*>(record);
  if (kind == 3) {
    // The record holds a 32-bit sub-kind at byte 72 and, right behind it at 76, a text ending in a
    // zero byte. Copying the number out makes its alignment irrelevant.
    int32_t sub = 0;
    std::memcpy(&sub, data + 72, sizeof(sub));
    const CString text(reinterpret_cast<const char*>(data + 76));
    switch (sub) {
      case 4:  // list contents
        if (!m_pStockList) break;
        // The number of lists may have changed, and with it whether the user's or account's entry
        // is offered at all.
        if (settings->GetSelectedGroup()->GetSize() > 0) FillGroupCombo();
        if (IsUserList() && text.CompareNoCase("ListCntChange") == 0) FillListCombo();
        // A list that still matches its source is not reloaded, so a notice about some other list
        // leaves sort and rows alone.
        if (!m_pStockList->IsUpToDate()) {
          m_bResubscribe = true;
          // Taken before the reload, which may put another list in place; the comparison
          // afterwards tells whether it did.
          const CString before = CurrentListID().ToString();
          m_nSortKey = -1;
          m_nTitleGroup = 0;
          settings->RefreshListName();
          ReloadList(FALSE, FALSE, TRUE);
          // A list that gave way to another is the page's list from now on.
          if (m_pStockList) {
            CListID now = CurrentListID();
            if (now.ToString() != before) {
              settings->SetListID(&now);
              // Here 1 goes with a changed list id, while the display and title changes pass 2.
              MarkModified(1);
            }
            // A group of the combo box that had no lists may have one now: the main frame's
            // list boxes hear of the list.
            if (m_bNotifyListChange)
              if (CPageViewWnd* view = GetPageViewWnd()) view->GetHost()->UpdateListBars(4, &now);
          }
        }
        break;
      case 5: {  // title sets
        BOOL cycleChanged = FALSE, fieldsChanged = FALSE;
        // Fills both flags as well as answering, so the branch below can tell a new cycle time
        // from changed fields.
        if (!m_pTitle || m_pTitle->IsSameAsStored(cycleChanged, fieldsChanged)) break;
        m_bResubscribe = true;
        // When only the cycling changed, the title is taken again and its timer restarted, while
        // columns, sort and subscriptions are spared.
        if (cycleChanged && !fieldsChanged) {
          ResolveTitle();
          KillTimer(kQuoteTitleCycleTimer);
          // A title with one level has nothing to turn to, so it gets no timer. A time of 4
          // seconds becomes 4000.
          if (m_pTitle && m_pTitle->GetCycleTime() > 0 && m_pTitle->GetLevelCount() > 1)
            SetTimer(kQuoteTitleCycleTimer, static_cast<UINT>(m_pTitle->GetCycleTime()) * 1000, nullptr);
        } else {
          CString before;
          m_pTitle->GetID(before);
          ApplyTitleAgain(TRUE);
          // The set may have given way to another (its title gone): the page keeps the one shown.
          CString now;
          if (m_pTitle) m_pTitle->GetID(now);
          if (m_pTitle && !now.IsEmpty() && now != before) settings->SetTitleListID(now);
        }
        MarkModified(2);
        break;
      }
      case 18:
        // The text is a switch: "1" arms the fit timer, while "0" or a text that is no number
        // stops it.
        if (atoi(text) != 0) {
          // Setting a running timer starts it over, so a further notice puts the fit off until 3
          // seconds after the last one.
          SetTimer(kQuoteFitTimer, 3000, nullptr);
          ArmCueTimers();
          m_bAutoFitPending = true;
        } else {
          KillTimer(kQuoteFitTimer);
        }
        break;
      case 30:
        // Kind 30 needs a new subscription before the repaint; 28 and 29 below only need the
        // repaint.
        SubscribeVisibleRows(GetScreenStart(), TRUE);
        RepaintGrids(FALSE);
        break;
      case 28:
      case 29:
        RepaintGrids(FALSE);
        break;
      default:
        break;
    }
  } else if ((kind == 8 || kind == 9) && m_pStockList && CurrentListID().GetType() == LISTID_ACCOUNT) {
    // Trade logins and holdings change what an account list holds.
    m_nSortKey = -1;
    m_nTitleGroup = 0;
    // The boxes and the list are built again from the account's present lists, and the id that
    // comes out is stored without comparing it with the former one.
    FillGroupCombo();
    ReloadList(FALSE, FALSE, TRUE);
    if (m_pStockList) {
      CListID now = CurrentListID();
      settings->SetListID(&now);
    }
    MarkModified(1);
  }
  return 0;
}

// ---- Row menu and the list-editing dialog ----------------------------------------------------

CString CQuotePaneWnd::GetCursorSymbol() const {
  // Empty when the cursor is on a sub-title or on no row; the test also keeps the index inside the
  // rows.
  return IsSymbolRowAt(m_nCurRow) ? m_rows[static_cast<size_t>(m_nCurRow)].strSymbol : CString();
}

CString CQuotePaneWnd::RowMenuUnderlying(int listRow, int field) {
  CString spot;
  if (field != SF_UNDERLYING || !IsSymbolRowAt(listRow)) return spot;
  CStockKey* key = GetStockKey(m_rows[static_cast<size_t>(listRow)].strSymbol);
  // The lookup may have filled in an id that the pool has no key for. It is emptied, so callers
  // can take a text that is not empty as a promise that the pooled key exists.
  if (!key || !key->GetSpotID(spot) || !m_poolUnderlying.GetPoolStockKey(spot)) spot.Empty();
  return spot;
}

BOOL CQuotePaneWnd::BuildRowMenu(int listRow, CMenu& menu, int field) {
  if (!m_pStockList || !IsSymbolRowAt(listRow)) return FALSE;
  const CQuoteRow& row = m_rows[static_cast<size_t>(listRow)];
  // Kept for DoAddSymbolInList, which prefers the row of the last menu to the cursor's.
  m_nMenuStockIndex = row.nStockIndex;
  m_nMenuRow = listRow;
  // Over the underlying's column the menu is the underlying's.
  const CString spot = RowMenuUnderlying(listRow, field);
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  // Without a source, or when it gives no menu, the pane starts an empty one and adds its own
  // items.
  HMENU symbolMenu = !source         ? nullptr
                     : spot.IsEmpty() ? source->CreateSymbolMenu(GetStockKey(row.strSymbol), row.strSymbol)
                                      : source->CreateSymbolMenu(m_poolUnderlying.GetPoolStockKey(spot), spot);
  if (symbolMenu) {
    // From here on the menu object owns the handle, and destroying it after use frees the symbol
    // items too.
    menu.Attach(symbolMenu);
  } else {
    menu.CreatePopupMenu();
  }
  if (GetQuoteModeData()) {
    // The line only parts the symbol's items from the pane's; an empty menu gets none at its top.
    if (menu.GetMenuItemCount() > 0) menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kCmdAddToList, Text(kStrAddToListItem));
    if (IsUserList()) menu.AppendMenu(MF_STRING, kCmdEditList, Text(kStrEditListItem));
  }
  // A delayed exchange's symbol opens its live tick and K-line charts in the companion program.
  CStockKey* menuKey = spot.IsEmpty() ? GetStockKey(row.strSymbol) : m_poolUnderlying.GetPoolStockKey(spot);
  if (menuKey && OffersOpenTickAndK(menuKey)) AppendOpenTickAndKMenuItems(&menu);
  if (menu.GetMenuItemCount() == 0) {
    menu.DestroyMenu();
    return FALSE;
  }
  return TRUE;
}

void CQuotePaneWnd::ShowRowMenu(CQuoteGridWnd*, CPoint, int listRow, CPoint cellScreen, int field) {
  CMenu menu;
  if (!BuildRowMenu(listRow, menu, field)) return;
  // Copied before the menu opens: its message loop may bring in messages that change the rows.
  const CString symbol = m_rows[static_cast<size_t>(listRow)].strSymbol;
  CString list;
  GetListIDString(&list);
  // The selection is announced first, so those listening know the symbol before any command of the
  // menu is carried out.
  NotifySelectedSymbol(symbol, list, RowMenuUnderlying(listRow, field));
  CActivePaneScope scope(this);
  m_bMenuOpen = true;
  const UINT id =
      static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, cellScreen.x, cellScreen.y, this));
  m_bMenuOpen = false;
  menu.DestroyMenu();
  if (!id) return;
  // The pane's own item is the pane's; the symbol menu's commands are the main frame's.
  if (id == kCmdEditList || id == kCmdAddToList) {
    DoCommand(id);
  } else if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) {
    // The frame handles the posted command later, when the menu and the active-pane scope above
    // are gone.
    frame->PostMessage(WM_COMMAND, id, 0);
  }
}

void CQuotePaneWnd::OnEditSymbolList() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pStockList || !IsUserList()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  if (settings->GetCycleMode()) {
    // The pages must stand still while the list changes under them.
    KillTimer(kQuoteCycleTimer);
    // Any answer but Yes leaves the cycle mode on, so the timer stopped just before has to be set
    // again.
    if (GetCommonHost()->AppMessageBoxId(this, kStrStopCycleToEdit, MB_YESNO) != IDYES) {
      if (settings->GetCycleTime() > 0)
        SetTimer(kQuoteCycleTimer, static_cast<UINT>(settings->GetCycleTime()) * 1000, nullptr);
      return;
    }
    // The mode is known to be on here, so the toggle can only switch it off, and the button and
    // setting follow.
    ToggleCycle();
    if (m_btnCycle.m_hWnd) m_btnCycle.Invalidate(FALSE);
  }
  // The cursor is scrolled into view before its edge flags are read for the dialog.
  if (!m_listSymbols.empty()) ScrollCursorIntoView();
  BOOL first = FALSE, last = FALSE;
  GetCursorEdgeFlags(first, last);
  CSymbolListEditDlg dialog(GetCursorSymbol(), first, last, this);
  goxDoModal(&dialog, FALSE, TRUE, FALSE);
  SaveSymbolLists(nullptr);
}

void CQuotePaneWnd::DoAddSymbolInList(BOOL typed) {
  if (!m_pStockList) return;
  // Three things can follow: the typed symbol is inserted at once, the dialog opens with a
  // candidate, or nothing is offered. The flag goes down wherever the dialog is not wanted.
  bool showAddUI = true;
  CString candidate;
  IQuoteSymbolBox* box = GetQuoteSymbolBox();
  // Empty when nothing was typed, when there is no symbol box or when the command is not the typed
  // one; the cursor's symbol is used in each case. A list that is not the user's leads there as
  // well.
  const CString text = typed && box ? box->GetSymbolBoxText() : CString();
  if (!text.IsEmpty() && IsUserList()) {
    // The typed symbol goes into this list before the cursor; the dialog is not needed.
    CString symbol;
    // Text that cannot be resolved ends the matter without a dialog. Text that resolves to no
    // symbol still opens the dialog, with no candidate.
    if (!box->ResolveSymbolText(text, symbol)) {
      showAddUI = false;
    } else if (!symbol.IsEmpty()) {
      showAddUI = false;
      InsertSymbol(symbol, TRUE);
    }
  } else {
    // A sub-title has no symbol to add.
    if (!IsSymbolRowAt(m_nCurRow)) return;
    candidate = m_rows[static_cast<size_t>(m_nCurRow)].strSymbol;
    CStockKey* key = GetStockKey(candidate);
    // Over a column of the warrant's underlying the underlying is meant.
    bool underlying = false;
    CQuoteGridWnd* grid =
        m_nCurGrid >= 0 && m_nCurGrid < static_cast<int>(m_grids.size()) ? m_grids[static_cast<size_t>(m_nCurGrid)] : nullptr;
    const int hot = grid ? grid->GetHotColumn() : -1;
    if (m_pTitle && hot >= 0 && hot < GetTitleFieldCount()) {
      bool spot = false;
      // The title may show another field in the same column at each of its three levels; one of
      // them being the underlying is enough.
      for (int level = 0; level < 3; ++level) spot = spot || GetTitleFieldAt(level, hot) == SF_UNDERLYING;
      CString spotID;
      if (spot && key && key->GetSpotID(spotID) && !spotID.IsEmpty()) {
        candidate = spotID;
        key = GetStockKey(spotID);
        underlying = true;
      }
    }
    if (!key) {
      // Nothing is known of the symbol: the dialog is offered the cursor's.
      candidate = m_rows[static_cast<size_t>(m_nCurRow)].strSymbol;
    } else if (!key->IsQuoteValid()) {
      showAddUI = false;
    } else {
      // The row of the last symbol menu, when there was one (stock index 0 is the first symbol).
      if (m_nMenuStockIndex >= 0 && m_nMenuStockIndex < static_cast<int>(m_listSymbols.size()) && !underlying)
        candidate = m_listSymbols[static_cast<size_t>(m_nMenuStockIndex)];
      // The remembered row counts once. The next call goes by the cursor again, unless a new row
      // menu was opened.
      m_nMenuStockIndex = -1;
    }
  }
  // Comes before the way out below, so an insertion made without the dialog is saved as well.
  SaveSymbolLists("DoAddSymbolInList");
  CStockMgr* mgr = StockMgr();
  if (!showAddUI || !mgr || !mgr->GetSymbolListMgr()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  // Only a change made in the dialog is announced. OnListChange looks for this very text in
  // sub-kind 4 to refill the list box.
  if (CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_hWnd, candidate, ""))
    mgr->AnnounceUserChange(4, "ListCntChange");
}

void CQuotePaneWnd::OnEditListLink() {
  CStockMgr* mgr = StockMgr();
  CGoxSymbolListMgr* lists = mgr ? mgr->GetSymbolListMgr() : nullptr;
  const CListID id = CurrentListID();
  CModalDialogGuard guard;
  if (!lists || !guard.CanShowDialog(this)) return;
  // The list stays the list manager's: it is edited in place and not deleted here, unlike the
  // titles above.
  CSymbolList* list = nullptr;
  if (!lists->GetSymbolList(id.GetID(), &list, id.GetType()) || !list) return;
  if (!CGoxSymbolListMgr::DoGroupListUI(lists, mgr->GetSymbolTableMgr(), list, 0, this, 1)) return;
  VornCall("", -1, 4, "");
  mgr->AnnounceUserChange(4, "ListCntChange");
}

void CQuotePaneWnd::OnEditTitleLink() {
  CQuoteModeData* settings = GetQuoteModeData();
  CStockMgr* mgr = StockMgr();
  CGoxTitleMgr* titles = mgr ? mgr->GetTitleMgr() : nullptr;
  CModalDialogGuard guard;
  if (!settings || !titles || !guard.CanShowDialog(this)) return;
  CString id = settings->GetTitleListID();
  // The stored title may no longer exist, and the editor then opens the default one instead.
  if (!mgr->IsTitleValid(id)) mgr->GetDefaultTitleID(&id);
  // A cancelled or failed edit ends here, so the panes are not made to reload for nothing.
  if (!titles->DoTitleEditUI(id)) return;
  // Every pane showing a changed set takes it again.
  VornCall("", -1, 5, "");
  mgr->AnnounceUserChange(5, "");
}

// ---- The settings sheet's list and title dialogs --------------------------------------------

namespace {

// The sheet's list picker and editors are the symbol and title libraries' own; what an editor
// changes reaches every pane through the stock manager.
class CLibrarySheetDialogs : public IQuoteSheetDialogs {
 public:
  // Type and id go in as the present choice and come back as the new one; the caller should read
  // them only after TRUE.
  BOOL SelectList(CWnd* owner, int& type, CString& id) override {
    CStockMgr* mgr = StockMgr();
    if (!mgr || !mgr->GetSymbolListMgr()) return FALSE;
    return CGoxSymbolListMgr::DoSelectUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(),
                                         owner ? owner->GetSafeHwnd() : nullptr, &type, id, 0, FALSE) != 0;
  }
  // Works on the user's own lists only, since the lookup asks for that type. A failed lookup and
  // an edit without a change both answer FALSE.
  BOOL EditList(CWnd* owner, const CString& id) override {
    CStockMgr* mgr = StockMgr();
    CGoxSymbolListMgr* lists = mgr ? mgr->GetSymbolListMgr() : nullptr;
    CSymbolList* list = nullptr;
    if (!lists || !lists->GetSymbolList(id, &list, LISTID_USER) ||
        !CGoxSymbolListMgr::DoGroupListUI(lists, mgr->GetSymbolTableMgr(), list, 0, owner, LISTID_USER))
      return FALSE;
    mgr->AnnounceUserChange(4, "ListCntChange");
    return TRUE;
  }
  BOOL NewTitle(CWnd*) override {
    CGoxTitleMgr* titles = StockMgr() ? StockMgr()->GetTitleMgr() : nullptr;
    // A missing title manager counts as no change, so nothing is announced.
    return Announced(titles && titles->DoTitleNewUI());
  }
  BOOL EditTitle(CWnd*, const CString& id) override {
    CGoxTitleMgr* titles = StockMgr() ? StockMgr()->GetTitleMgr() : nullptr;
    return Announced(titles && titles->DoTitleEditUI(id));
  }

 private:
  static BOOL Announced(bool changed) {
    if (!changed) return FALSE;
    // The stock manager needs no test: a change can only come from a title manager that was
    // obtained through it.
    StockMgr()->AnnounceUserChange(5, "");
    return TRUE;
  }
};

CLibrarySheetDialogs g_librarySheetDialogs;

}  // namespace

// The one shared object holds no state and lasts as long as the program, so callers must not
// delete it.
IQuoteSheetDialogs* GetQuoteLibrarySheetDialogs() { return &g_librarySheetDialogs; }
