// The tick pane's commands: its context menu, the settings sheet and the taking over of edited
// settings, the sub-window, scale, title and font commands.
#include <algorithm>
#include <vector>

#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/controls/SymbolTypeValueDlg.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/layout/CPageData.h"
#include "platform/mfc/CFrameWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/sheets/tick/CTickModePropertySheet.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CMenu.h"

namespace {
constexpr UINT kTickMenu = 7510;
constexpr UINT kCmdFontUp = 6105, kCmdFontDown = 6106, kCmdFontReset = 6107;
constexpr UINT kCmdSettings = 6115;
constexpr UINT kCmdToggleTitle = 7502;
constexpr UINT kCmdAddToList = 6118, kCmdAddToListToo = 6123;
constexpr UINT kCmdCompanionTick = 8041, kCmdCompanionK = 8042;
constexpr UINT kCmdSavePage = 6121, kCmdRestoreSystemPage = 6122;
constexpr UINT kCmdEnterSymbol = 7513;
constexpr UINT kStrAddToList = 40031;
constexpr UINT kCmdToggleRelWarrant = 7561;
// The value picker over the indicator kinds: its caption and its check box (the area shows).
constexpr UINT kStrIndicatorCaption = 63136, kStrIndicatorShowArea = 63137;
// The menu's sub-window items 7516-7560 name kinds 1-45; the commands after them are others.
constexpr int kTickMenuKinds = 45;
// Ids base+1 to base+5 stand for YScale 1 to 5, so 7591 sets scale 1 and 7595 sets scale 5. The
// item inserted at base+4 is the fixed percent range, which is YScale 4.
constexpr UINT kCmdYScaleBase = 7590;
constexpr UINT kStrFixedRange = 59400;
}  // namespace

// Walks the text once instead of handing it to Format, so a stray percent sign in a string
// resource does no harm. The first %d becomes the value, %% becomes a single percent sign, and a
// later %d stays as it is: "+%d%%" with 7 gives "+7%".
CString FillIntPlaceholder(const CString& text, int value) {
  CString out;
  bool filled = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    // A percent sign at the very end has no partner character and is copied as plain text.
    if (text[i] == '%' && i + 1 < text.GetLength()) {
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (text[i + 1] == 'd' && !filled) {
        CString n;
        n.Format("%d", value);
        out += n;
        filled = true;
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Values go in by position; the letter after the percent sign only marks a slot. "a=%s&b=%ld%%"
// with X and 5 gives "a=X&b=5%". Inserted text is not scanned again, so a percent sign inside a
// value stays literal, and slots beyond the last value remain in the result.
CString FillUrlPlaceholders(const CString& format, const std::vector<CString>& values) {
  CString out;
  size_t next = 0;
  const int n = format.GetLength();
  for (int i = 0; i < n; ++i) {
    if (format[i] != '%' || i + 1 >= n) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Length of the placeholder with its percent sign: 2 for %s, %d and %u, 3 for %ld and %lu, 0
    // for anything else.
    int len = 0;
    if (format[i + 1] == 's' || format[i + 1] == 'd' || format[i + 1] == 'u') len = 2;
    else if (format[i + 1] == 'l' && i + 2 < n && (format[i + 2] == 'd' || format[i + 2] == 'u')) len = 3;
    if (len && next < values.size()) {
      out += values[next++];
      // The loop's own increment supplies the last step: for %ld, i moves on by 2 here and by 1 in
      // the loop header.
      i += len - 1;
      continue;
    }
    // With an unknown or surplus placeholder only the percent sign is copied here; its letters
    // follow as ordinary characters on the next rounds.
    out += format[i];
  }
  return out;
}

void CTickPaneWnd::OpenUrlInFrame(const CString& url) {
  CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr;
  CString copy = url;
  // The message carries the address of a local string, so it has to be sent and not posted: the
  // string must live until the frame has handled it. Without a frame window the request is
  // dropped.
  if (frame && frame->m_hWnd) frame->SendMessage(0x5F4, reinterpret_cast<WPARAM>(&copy), 0);
}

BOOL CTickPaneWnd::OpenSymbolDocPage() {
  CString link, format;
  ICommonHost* host = GetCommonHost();
  // The condition also fills link and format, and its order matters: the key is tested before it
  // is used and the host before it is asked for the URL template.
  if (!m_pStockKey || !m_pStockKey->IsQuoteValid() || !GetSymbolLinkParam(&link) || !host ||
      !host->GetUrlByType(8, format) || format.IsEmpty())
    return FALSE;
  CString symbol;
  m_pStockKey->GetID(symbol);
  // Both numbers stay 0 without a stock manager, so their placeholders are then filled with "0".
  int x = 0;
  long y = 0;
  if (IStockMgr* mgr = g_pStockMgr) {
    mgr->LookUpSymbolGetInt(110, symbol, "", &x);
    mgr->LookUpSymbolGetValue(111, symbol, "", &y);
  }
  CString xs, ys;
  xs.Format("%d", x);
  ys.Format("%ld", y);
  // The configuration's text is filled literally, never used as a format.
  const CString url = FillUrlPlaceholders(format, {link + ";SetSymbolToDoc", xs, ys});
  // Macros are expanded last, on the URL that already holds the link and the two numbers. The
  // result is TRUE even if no frame was there to open it.
  OpenUrlInFrame(host->ExpandMacros(url, symbol));
  return TRUE;
}

// TRUE means the request was dealt with, which includes telling the user that the symbol's type is
// not supported. FALSE is left for a pane without a valid key or without link text.
BOOL CTickPaneWnd::OpenSymbolModule() {
  CString link;
  if (!m_pStockKey || !m_pStockKey->IsQuoteValid()) return FALSE;
  const int type = m_pStockKey->GetSymbolType(), sub = m_pStockKey->GetSubType();
  if (!(type == 16 && (sub == 2 || sub == 201 || sub == 203 || sub == 204))) {
    ShowQuickCodeMessage(35082);
    return TRUE;
  }
  if (!GetSymbolLinkParam(&link)) return FALSE;
  if (CPageViewWnd* view = GetPageViewWnd()) view->PostLinkCommand(50, "module://16?" + link + ";SetSymbolToDoc");
  return TRUE;
}

INT_PTR CTickPaneWnd::RunSettingsSheet(CTickModePropertySheet* sheet) { return sheet->DoModal(); }

// The sheet edits its own copy of the settings. The live ones change only after OK, through
// ApplyTickSettings; on Cancel the copy simply goes away with the sheet.
void CTickPaneWnd::OpenSettingsSheet() {
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->IsPageLocked()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  // Set around the modal loop, which goes on dispatching messages to the pane. Nothing between
  // here and the reset may return early, or the flag would stay on.
  m_bMenuOpen = TRUE;
  CTickModePropertySheet sheet(this);
  sheet.m_data.CopyBaseFrom(md);
  sheet.m_data.CopyValues(*md);
  if (RunSettingsSheet(&sheet) == IDOK && ApplyTickSettings(md, &sheet.m_data)) {
    Invalidate(FALSE);
    EnforceRealtimeRights();
  }
  m_bMenuOpen = FALSE;
  // Runs after Cancel as well as after OK.
  HandAlertMarkFont();
}

namespace {
// Makes an independent copy of the ids: ApplyTickSettings takes one before the live settings are
// overwritten and compares it with the new list afterwards, by content and order.
std::vector<UINT> KindList(CTickModeData* md) {
  const CUIntArray& ids = md->GetRotatePaneIDs();
  std::vector<UINT> out;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) out.push_back(ids[i]);
  return out;
}
}  // namespace

// Works in a fixed order: snapshot the live settings, copy the edited ones over them, put back
// what the copy must not decide, then compare with the snapshot to see whom to tell. FALSE comes
// only for a null pointer or the same object twice; an OK without any edit still returns TRUE and
// marks the page modified.
BOOL CTickPaneWnd::ApplyTickSettings(CTickModeData* live, CTickModeData* edited) {
  if (!live || !edited || live == edited) return FALSE;
  MarkModified(2);
  // The single view is left before anything else.
  if (edited->GetEffectiveLayout() != edited->GetLayout() || live->GetEffectiveLayout() != live->GetLayout()) {
    // The override is taken off both objects before the snapshot and the copy are made, so neither
    // can carry it further.
    live->SetTemporaryLayout(0);
    edited->SetTemporaryLayout(0);
  }
  CString oldSymbol, newSymbol;
  live->GetSymbolID(&oldSymbol);
  edited->GetSymbolID(&newSymbol);
  const CTickModeData before(*live);
  const std::vector<UINT> kindsBefore = KindList(live);
  // Held by value, because the list that the pointer leads to belongs to the settings about to be
  // overwritten.
  CListID listBefore;
  if (CListID* list = live->GetListID(TRUE)) listBefore = *list;
  live->CopyValues(*edited);
  live->CopyBaseFrom(edited);
  // The sheet's indicator box never shows the area as on: left unticked it keeps what the
  // indicator dialog chose, ticked it turns the area on.
  if (!edited->GetStoredShowInd()) live->SetShowInd(before.GetStoredShowInd());
  // An unknown symbol is refused: the pane stays on its own.
  live->SetSymbolID(oldSymbol, TRUE, FALSE);
  // The same watch list keeps the name and members read for it; a new one has them read now,
  // the stepping list follows it and the pane's link group is told.
  if (CListID* list = live->GetListID(TRUE)) {
    if (list->GetType() == listBefore.GetType() && list->GetID() == listBefore.GetID()) {
      *list = listBefore;
    } else {
      // The name is refreshed before the stepping list is rebuilt and the group is told, so both
      // steps come after the list is complete.
      CModeData::RefreshListName(list);
      RecreateStockList();
      NotifySyncGroup();
    }
  }
  BOOL symbolChanged = FALSE;
  // The old symbol was put back above, so this is the one place where the edited symbol can take
  // effect. Case does not count: "2330.tw" against "2330.TW" is no change. An empty entry keeps
  // the pane's symbol.
  if (!newSymbol.IsEmpty() && newSymbol.CompareNoCase(oldSymbol) != 0 && live->SetSymbolID(newSymbol, FALSE, FALSE)) {
    LinkSymbolToPage(CString());
    symbolChanged = TRUE;
  }
  // The percent range is the scale only under YScale 4.
  const bool chartChanged = before.GetChart() != live->GetChart() || before.GetYScale() != live->GetYScale() ||
                            (before.GetPercent() != live->GetPercent() && live->GetYScale() == 4) ||
                            before.GetYLabel() != live->GetYLabel() ||
                            before.GetLineColor() != live->GetLineColor() || before.GetLineWidth() != live->GetLineWidth() ||
                            before.GetShowBenchmark() != live->GetShowBenchmark() || before.GetVolume() != live->GetVolume() ||
                            before.GetVolumeScale() != live->GetVolumeScale() || before.GetShowCDP() != live->GetShowCDP() ||
                            before.GetShowAvgLine() != live->GetShowAvgLine() ||
                            before.GetOddPrice() != live->GetOddPrice() || before.GetOddPriceDif() != live->GetOddPriceDif() ||
                            before.GetStoredShowInd() != live->GetStoredShowInd();
  StartTabRotation();
  StartSymbolRotation();
  if (m_tabCtrl.m_hWnd) {
    m_tabCtrl.SetTabRotate(live->GetRotate());
    m_tabCtrl.SetTabBitmap(live->GetTabAlignType());
  }
  // A failed change counts as none from here on, so the children below get the settings notice and
  // not the symbol notice.
  if (symbolChanged && !ChangeSymbol(TRUE)) symbolChanged = FALSE;
  if (symbolChanged) {
    RefreshSubchartTabs();
    // TRUE because the compare lists in memory still belong to the previous symbol; their shown
    // entries must not be carried over to the new one.
    SyncCompareLists(TRUE);
    if (m_pStockKey) ApplySymbolIndicator();
  }
  // Switching the group area off needs no rebuild; only a new symbol or switching it on does.
  if (symbolChanged || (live->GetShowGroupInfo() && !before.GetShowGroupInfo())) BuildGroupInfo();
  // Needed outside the symbol branch too, since the edited kind list can change the tabs while the
  // symbol stays.
  RefreshSubchartTabs();
  // A new kind list that leaves out the chosen kind: the kind the free slot shows instead
  // becomes the choice, so the settings say what the pane shows.
  if (KindList(live) != kindsBefore) live->SetSubchart(ResolveSubchartKind(live->GetSubchart(), live->GetLayout()));
  // The layout is applied before the children are told, so the loop below reaches the windows that
  // hold the slots under the new settings.
  ApplyLayout(live->GetEffectiveLayout());
  LayoutChildren(nullptr, live->GetEffectiveLayout());
  for (int s = 0; s < kTickSlotCount; ++s) {
    CTickChildWnd* c = GetChild(GetSlotKind(s));
    if (!c || !c->m_hWnd) continue;
    // Comes in addition to the notice chosen below. A symbol change makes it unnecessary and
    // leaves it out.
    if (!symbolChanged && before.GetLineWidth() != live->GetLineWidth()) c->OnLineWidthChanged();
    // Each child gets one of three notices: the symbol notice wins, then a chart whose own
    // settings changed gets the chart notice, and the rest get the general one. A chart untouched
    // by the edit therefore falls through to OnSettingsChanged.
    if (symbolChanged) c->OnSymbolChanged();
    else if (auto* chart = dynamic_cast<CTickChartWnd*>(c); chart && chartChanged) {
      RebindChartTool(chart);
      chart->OnChartSettingsChanged();
    }
    else c->OnSettingsChanged();
  }
  if (CPaneFrame* frame = GetPaneFrame()) {
    frame->AnnounceActiveList();
    frame->RefreshTabs(this);
  }
  Invalidate(FALSE);
  return TRUE;
}

// Returns TRUE if it knows the command. On FALSE, BuildContextMenu leaves the item as the menu
// resource has it. Both outputs are written in every case, starting from enabled and unchecked.
BOOL CTickPaneWnd::GetCommandState(UINT id, BOOL* enabled, BOOL* checked) {
  CTickModeData* md = GetTickModeData();
  *enabled = TRUE;
  *checked = FALSE;
  if (id == kCmdPrevSymbol || id == kCmdNextSymbol) {
    // Stepping needs a list with symbols to step through.
    *enabled = md && !md->IsSymbolLocked() && !GetNeighbourSymbol(CString(), TRUE).IsEmpty();
    return TRUE;
  }
  if (id == kCmdToggleTitle) {
    *enabled = md != nullptr;
    *checked = md && md->GetShowTitle();
    return TRUE;
  }
  // The lower bound is exclusive because kinds start at 1: 7516 is kind 1 and 7560 is kind 45.
  // Without the upper bound 7561, the related-warrant command, would be read as kind 46.
  if (id > kCmdSubchartBase && id <= kCmdSubchartBase + kTickMenuKinds) {
    const int kind = static_cast<int>(id - kCmdSubchartBase);
    const int layout = md ? md->GetEffectiveLayout() : 0;
    // A kind the layout always shows is ticked but greyed, as it cannot be chosen away. Among the
    // others the tick goes to the kind in the free slot.
    if (IsTickFixedKind(kind, layout)) {
      *enabled = FALSE;
      *checked = TRUE;
      return TRUE;
    }
    *checked = kind == GetSlotKind(TickFreeSlot(layout));
    return TRUE;
  }
  if (id > kCmdYScaleBase && id <= kCmdYScaleBase + 5) {
    *checked = md && md->GetYScale() == static_cast<int>(id - kCmdYScaleBase);
    return TRUE;
  }
  if (id == kCmdEnterSymbol) {
    *enabled = md && !md->IsSymbolLocked();
    return TRUE;
  }
  if (id == kCmdToggleRelWarrant) {
    *enabled = md != nullptr;
    *checked = md && md->GetShowRelWarrant();
    return TRUE;
  }
  // The symbol menu's item stays offered; without a key the command does nothing.
  if (id == kCmdAddToList) return TRUE;
  // Greyed without a key, unlike the symbol menu's item above, although RunCommand treats the two
  // ids alike.
  if (id == kCmdAddToListToo) {
    *enabled = m_pStockKey != nullptr;
    return TRUE;
  }
  if (id == kCmdSettings || id == kCmdFontUp || id == kCmdFontDown || id == kCmdFontReset) {
    *enabled = md != nullptr;
    return TRUE;
  }
  if (id == kCmdIndicatorSettings) {
    // Zeros take the place of the type without a key; the item is then greyed by the key test in
    // any case.
    const int type = m_pStockKey ? m_pStockKey->GetSymbolType() : 0, sub = m_pStockKey ? m_pStockKey->GetSubType() : 0;
    // The symbol type's values as the symbol-type value picker keeps them.
    const CSymbolTypeValueDlg values(FALSE, type, sub, 0);
    *enabled = m_pStockKey && md && !values.AllowedValues(type, sub).empty();
    *checked = *enabled && md->GetStoredShowInd() && values.IsValueAllowed(type, sub, md->GetInd());
    return TRUE;
  }
  if (id == kCmdCompareSymbols) {
    // One filled list is enough to offer the dialog, the same condition that OpenCompareDialog
    // checks again.
    const bool lists = m_compareLists[0].GetCount() > 0 || m_compareLists[1].GetCount() > 0;
    *enabled = lists && m_pStockKey;
    *checked = lists && md && md->GetShowBenchmark();
    return TRUE;
  }
  return FALSE;
}

INT_PTR CTickPaneWnd::RunCompareDialog(CCompareSymbolDlg* dlg) { return dlg->DoModal(); }

INT_PTR CTickPaneWnd::RunIndicatorDialog(CSymbolTypeValueDlg* dlg) { return dlg->DoModal(); }

namespace {
constexpr UINT kStrIndicatorTypeStore = 39117;
constexpr UINT kStrCompareIndexStore = 39114;

// The name under which a symbol type keeps one of its values: the string of that id, or the id
// itself where the string table has none.
CString SymbolTypeStoreName(UINT id) {
  CString name;
  if (!name.LoadString(id) || name.IsEmpty()) name.Format("%u", id);
  return name;
}
// Reader and writer must use the same name: OpenIndicatorDialog stores the kind under it and
// ApplySymbolIndicator looks it up for the next symbol.
CString IndicatorTypeName() { return SymbolTypeStoreName(kStrIndicatorTypeStore); }
// Shared by SyncCompareLists, which reads the active list's index, and SaveCompareListIndex, which
// writes it.
CString CompareIndexName() { return SymbolTypeStoreName(kStrCompareIndexStore); }
}  // namespace

// Returns TRUE only if the user confirmed and something really changed; a barred dialog, Cancel
// and an OK without edits all give FALSE and leave the page unmodified.
BOOL CTickPaneWnd::OpenIndicatorDialog() {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_pStockKey) return FALSE;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return FALSE;
  const int type = m_pStockKey->GetSymbolType(), sub = m_pStockKey->GetSubType();
  // The symbol-type value picker: the indicator kind is the symbol type's value, the check box
  // whether the area shows; a kind the type does not allow starts from the type's default.
  CSymbolTypeValueDlg dlg(md->GetStoredShowInd() != 0, type, sub, 0, this);
  dlg.m_strCaption.LoadString(kStrIndicatorCaption);
  dlg.m_strCheck.LoadString(kStrIndicatorShowArea);
  const int kind = dlg.IsValueAllowed(type, sub, md->GetInd()) ? md->GetInd() : dlg.GetDefaultValue(type, sub);
  // A negative default is brought up to 0 before the dialog sees it.
  dlg.m_nValue = kind > 0 ? kind : 0;
  if (RunIndicatorDialog(&dlg) != IDOK) return FALSE;
  bool changed = false;
  // Compared as truth values, so a stored number other than 1 that also means "on" is not taken
  // for a change.
  if ((md->GetStoredShowInd() != 0) != (dlg.m_bEnabled != FALSE)) {
    md->SetShowInd(dlg.m_bEnabled ? 1 : 0);
    changed = true;
  }
  // A kind the type does not allow is passed over, while a change of the check box made in the
  // same dialog still counts.
  if (dlg.m_nValue != md->GetInd() && dlg.IsValueAllowed(type, sub, dlg.m_nValue)) {
    // The symbol type keeps the kind too: the next symbol of the type opens with it.
    CStockKey::fnSymbolTypeSetInt(m_pStockKey, IndicatorTypeName(), dlg.m_nValue);
    CStockKey::fnUpdateSymbolFile(m_pStockKey);
    md->SetInd(dlg.m_nValue);
    changed = true;
  }
  if (!changed) return FALSE;
  // Only chart windows are told; the other sub-windows in the slots get no notice of a new
  // indicator.
  for (int s = 0; s < kTickSlotCount; ++s)
    if (auto* chart = dynamic_cast<CTickChartWnd*>(GetChild(GetSlotKind(s))); chart && chart->m_hWnd)
      chart->OnIndicatorChanged();
  MarkModified(2);
  Invalidate(FALSE);
  return TRUE;
}

// FALSE covers a dialog that may not open now as well as text that was not resolved. The caller
// tests for an empty symbol on top of that.
BOOL CTickPaneWnd::AskForSymbol(CString* symbol) {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return FALSE;
  return ResolveSymbolText(m_hWnd, CString(), symbol);
}

void CTickPaneWnd::AddSymbolToUserList(const CString& symbol, const CString& list) {
  IStockMgr* mgr = g_pStockMgr;
  if (!mgr || symbol.IsEmpty()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr;
  CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(),
                                   frame ? frame->GetSafeHwnd() : m_hWnd, symbol, list);
}


// Rebuilds both compare lists from the server's answer while keeping which entries were shown.
// Without a key both lists are emptied, the index becomes 0 and the result is FALSE; with a key
// the result is TRUE even if both answers are empty.
BOOL CTickPaneWnd::SyncCompareLists(BOOL bReload) {
  int index = 0;
  // A symbol that has no stored index starts with list 0.
  if (m_pStockKey && !CStockKey::fnStockDataGetInt(m_pStockKey, CompareIndexName(), &index)) index = 0;
  BOOL ok = TRUE;
  for (int i : {1, 0}) {
    CCompareSymbolList& current = m_compareLists[i];
    if (!m_pStockKey) {
      current.Clear();
      ok = FALSE;
      continue;
    }
    CCompareSymbolList fresh(i);
    fresh.LoadFromServer(m_pStockKey);
    if (fresh.GetCount() > 0) {
      // Decides where the shown state comes from. On a reload, or with nothing in memory, it is
      // what the symbol stored; otherwise it is the list in memory, which belongs to the same
      // symbol.
      if (bReload || current.GetCount() == 0) {
        CCompareSymbolList stored(i);
        // With nothing stored the fresh list keeps the shown state it was loaded with.
        if (stored.IsStoredIn(m_pStockKey)) {
          stored.LoadFromStockKey(m_pStockKey);
          stored.CopyShownTo(&fresh);
        }
      } else {
        current.CopyShownTo(&fresh);
      }
    }
    // An empty answer empties what the symbol keeps for the list as well.
    fresh.SaveToStockKey(m_pStockKey);
    current = fresh;
  }
  // Only 0 and 1 are valid, and 1 only if that list has entries. A stored 1 with an empty second
  // list gives 0, and so does a stored 5.
  if (index != 1 || m_compareLists[1].GetCount() == 0) index = 0;
  m_nCompareIndex = index;
  return ok;
}

// Tries three kinds in turn: the pane's current one, the one stored for the symbol type, the
// type's default. If the pane has 3, the type does not allow it and 5 is stored and allowed, the
// result is 5; if 5 is not allowed either, the default is used.
void CTickPaneWnd::ApplySymbolIndicator() {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_pStockKey) return;
  const int type = m_pStockKey->GetSymbolType(), sub = m_pStockKey->GetSubType();
  const CSymbolTypeValueDlg values(FALSE, type, sub, 0);
  const CString name = IndicatorTypeName();
  const int start = md->GetInd();
  int ind = start;
  if (!values.IsValueAllowed(type, sub, ind)) {
    // A failed read gives 0, which has to pass the same test below before it is used.
    if (!CStockKey::fnSymbolTypeGetInt(m_pStockKey, name, &ind)) ind = 0;
    if (!values.IsValueAllowed(type, sub, ind)) ind = values.GetDefaultValue(type, sub);
  }
  CStockKey::fnSymbolTypeSetInt(m_pStockKey, name, ind);
  CStockKey::fnUpdateSymbolFile(m_pStockKey);
  md->SetInd(ind);
  // The kind is stored for the type in any case, but the page counts as modified only if the
  // pane's own setting moved.
  if (ind != start) MarkModified(1);
}

void CTickPaneWnd::SaveCompareListIndex() {
  if (!m_pStockKey) return;
  const CString name = CompareIndexName();
  // The old entry is removed before the new value is set, and the file is updated once after both
  // steps.
  CStockKey::fnStockDataRemoveInt(m_pStockKey, name);
  CStockKey::fnStockDataSetInt(m_pStockKey, name, m_nCompareIndex);
  CStockKey::fnUpdateStockFile(m_pStockKey);
}

BOOL CTickPaneWnd::OpenCompareDialog() {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_pStockKey || (m_compareLists[0].GetCount() == 0 && m_compareLists[1].GetCount() == 0)) return FALSE;
  CCompareSymbolDlg dlg(md->GetShowBenchmark(), m_nCompareIndex, &m_compareLists[0], &m_compareLists[1], this);
  if (RunCompareDialog(&dlg) != IDOK) return FALSE;
  // A change of the check box, of the active list or of any entry in either list counts; with none
  // of them the OK is treated like a Cancel.
  bool changed = (md->GetShowBenchmark() != 0) != (dlg.GetShow() != FALSE) || dlg.GetActive() != m_nCompareIndex;
  for (int i = 0; i < 2; ++i) changed = changed || dlg.GetList(i).GetItems() != m_compareLists[i].GetItems();
  if (!changed) return FALSE;
  md->SetShowBenchmark(dlg.GetShow() ? 1 : 0);
  m_nCompareIndex = dlg.GetActive() == 1 ? 1 : 0;
  for (int i = 0; i < 2; ++i) m_compareLists[i] = dlg.GetList(i);
  // The index and both lists are saved together, whichever of them changed, so what the symbol
  // keeps matches the pane.
  SaveCompareListIndex();
  for (int i = 0; i < 2; ++i) m_compareLists[i].SaveToStockKey(m_pStockKey);
  for (int s = 0; s < kTickSlotCount; ++s)
    if (auto* chart = dynamic_cast<CTickChartWnd*>(GetChild(GetSlotKind(s))); chart && chart->m_hWnd)
      chart->OnChartSettingsChanged();
  MarkModified(2);
  Invalidate(FALSE);
  return TRUE;
}

// The returned pointer is a sub-menu of the caller's menu, which must therefore outlive its use.
// The steps depend on their order: sub-menus are fetched by position before top-level items are
// deleted, and states are set after the scale item is inserted.
CMenu* CTickPaneWnd::BuildContextMenu(CMenu& menu) {
  CTickModeData* md = GetTickModeData();
  if (!md || !LoadLayoutMenu(kTickMenu, menu)) return nullptr;
  CMenu* m = menu.GetSubMenu(0);
  if (!m) return nullptr;
  // The sub-window kinds the pane does not offer leave the menu, the fixed ones stay.
  if (CMenu* kinds = m->GetSubMenu(2)) {
    const int layout = md->GetEffectiveLayout();
    // Deleting by command id keeps the loop right while items vanish; positions would shift.
    for (int k = 1; k <= kTickMenuKinds; ++k)
      if (FindOfferedKind(k) < 0 && !IsTickFixedKind(k, layout))
        kinds->DeleteMenu(kCmdSubchartBase + static_cast<UINT>(k), MF_BYCOMMAND);
  }
  if (CMenu* scales = m->GetSubMenu(3)) {
    CString text;
    text.LoadString(kStrFixedRange);
    // Position 3 counts from zero, making this the fourth item. Being inserted before the states
    // are applied, it gets its tick when YScale is 4.
    scales->InsertMenu(3, MF_BYPOSITION | MF_STRING, kCmdYScaleBase + 4, FillIntPlaceholder(text, md->GetPercent()));
  }
  // The items' states, the sub-menus' too.
  auto apply = [this](CMenu* sub, auto& self) -> void {
    // A lambda cannot name itself, so it is passed along as its own argument to descend into
    // sub-menus of any depth.
    for (int i = 0; i < static_cast<int>(sub->GetMenuItemCount()); ++i) {
      if (CMenu* inner = sub->GetSubMenu(i)) {
        self(inner, self);
        continue;
      }
      const UINT id = sub->GetMenuItemID(i);
      BOOL enabled = TRUE, checked = FALSE;
      // GetMenuItemID gives 0 for a separator and -1 for an item that opens a sub-menu; neither is
      // a command.
      if (id == 0 || id == static_cast<UINT>(-1) || !GetCommandState(id, &enabled, &checked)) continue;
      sub->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
      sub->CheckMenuItem(id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
  };
  apply(m, apply);
  // Saving the page back over the system page is offered on a system page only.
  CPageViewWnd* view = GetPageViewWnd();
  CPageDocData* doc = view ? view->GetPageDocData() : nullptr;
  if (!doc || !doc->System) m->DeleteMenu(kCmdSavePage, MF_BYCOMMAND);
  TrimContextMenu(m);
  if (m_pStockKey && OffersOpenTickAndK(m_pStockKey)) AppendOpenTickAndKMenuItems(m);
  return m;
}

// Three areas are tried in turn: the group band shows no pane menu, the symbol text has a menu of
// its own, and the rest of the pane gets the tick menu.
void CTickPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  if (!GetTickModeData()) return;
  CActivePaneScope scope(this);
  if (IsOnGroupBand(point)) return;
  // TRUE also when the symbol menu could not be built, so a click on the symbol text does not fall
  // back to the pane menu.
  if (ShowSymbolMenu(point)) return;
  CMenu menu;
  CMenu* m = BuildContextMenu(menu);
  if (!m) return;
  AppendUserSettingsMenuItem(m);
  m_bMenuOpen = TRUE;
  // Without TPM_RETURNCMD the chosen item arrives at the pane as WM_COMMAND, after the menu has
  // closed.
  m->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
  m_bMenuOpen = FALSE;
}

BOOL CTickPaneWnd::BuildSymbolMenu(CMenu& menu) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (!m_pStockKey || !source) return FALSE;
  CString id;
  m_pStockKey->GetID(id);
  HMENU handle = source->CreateSymbolMenu(m_pStockKey, id);
  // Once attached, the handle belongs to the caller's CMenu, which destroys it.
  if (!handle || !menu.Attach(handle)) return FALSE;
  NotifySelectedSymbol(id, CString(), CString());
  TrimContextMenu(&menu);
  // The menu's commands act on the pane's own symbol.
  m_strMenuSymbol.Empty();
  CString add;
  add.LoadString(kStrAddToList);
  menu.AppendMenu(MF_STRING, kCmdAddToList, add);
  // End-of-day data the companion program shows live: its tick and K-line windows are offered.
  if (OffersOpenTickAndK(m_pStockKey)) AppendOpenTickAndKMenuItems(&menu);
  return TRUE;
}

BOOL CTickPaneWnd::ShowSymbolMenu(CPoint screen) {
  CPoint pt = screen;
  ScreenToClient(&pt);
  const RECT text = GetSymbolTextRect();
  // Left and top belong to the text, right and bottom do not, so an empty rectangle is never hit.
  if (!m_pStockKey || pt.x < text.left || pt.x >= text.right || pt.y < text.top || pt.y >= text.bottom) return FALSE;
  // On the symbol text the frame's menu of the symbol, under the text.
  CMenu menu;
  if (!BuildSymbolMenu(menu)) return TRUE;
  CPoint at(text.left, text.bottom);
  ClientToScreen(&at);
  AppendUserSettingsMenuItem(&menu);
  m_bMenuOpen = TRUE;
  // TPM_RETURNCMD hands the id back, or 0 if the menu was dismissed. Nothing is dispatched by the
  // menu itself, which lets the lines below choose who gets the command.
  const UINT cmd = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
  m_bMenuOpen = FALSE;
  menu.DestroyMenu();
  // The add-to-list command runs here, the two companion commands go through the pane's own
  // message map, and the remaining ids are posted to the frame.
  if (cmd == kCmdAddToList) RunCommand(cmd);
  else if (cmd == kCmdCompanionTick || cmd == kCmdCompanionK) SendMessage(WM_COMMAND, cmd, 0);  // the pane's own
  else if (cmd != 0)
    if (CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr; frame && frame->m_hWnd)
      frame->PostMessage(WM_COMMAND, cmd, 0);
  return TRUE;
}

BOOL CTickPaneWnd::IsOnGroupBand(CPoint screen) {
  // A group entry or the band's button has its own click and menu: no pane menu there.
  CPoint pt = screen;
  ScreenToClient(&pt);
  CString code, item;
  const RECT& b = m_rcGroupButton;
  // The button counts only while its rectangle has a width; both edges on the right and bottom are
  // exclusive.
  return HitTestGroupItem(pt.x, pt.y, code, item) ||
         (b.right > b.left && pt.x >= b.left && pt.x < b.right && pt.y >= b.top && pt.y < b.bottom);
}

void CTickPaneWnd::RebindChartTool(CTickChartWnd* chart) {
  // The tool working in the chart starts over on the chart's new scale.
  CDrawToolMgr* mgr = chart ? chart->GetToolMgr() : nullptr;
  if (!mgr || !chart->AcceptsDrawingTools() || !mgr->IsCurrentToolBoundTo(chart)) return;
  // The tool is released first so that binding starts afresh; a tool bound to another chart never
  // gets this far.
  chart->ReleaseTool();
  chart->BindCurrentTool();
}

// TRUE means the id is one of the pane's commands, even if it had nothing to do, as with a locked
// symbol or a cancelled dialog. FALSE is for unknown ids and for a pane without settings.
BOOL CTickPaneWnd::RunCommand(UINT id) {
  CTickModeData* md = GetTickModeData();
  if (!md) return FALSE;
  if (id == kCmdPrevSymbol || id == kCmdNextSymbol) {
    StepSymbol(id == kCmdNextSymbol);
    return TRUE;
  }
  if (id > kCmdSubchartBase && id <= kCmdSubchartBase + kTickMenuKinds) {
    SwitchSubchart(static_cast<int>(id - kCmdSubchartBase));
    return TRUE;
  }
  if (id > kCmdYScaleBase && id <= kCmdYScaleBase + 5) {
    const int y = static_cast<int>(id - kCmdYScaleBase);
    // Choosing the scale already in use changes nothing, so the page is not marked modified.
    if (y != md->GetYScale()) {
      md->SetYScale(y);
      LayoutChildren(nullptr, md->GetEffectiveLayout());
      for (int s = 0; s < kTickSlotCount; ++s) {
        CTickChildWnd* c = GetChild(GetSlotKind(s));
        if (!c || !c->m_hWnd) continue;
        // Charts rebuild from their settings, with a bound drawing tool started over first; the
        // other sub-windows only hear that the price scale changed.
        if (auto* chart = dynamic_cast<CTickChartWnd*>(c)) {
          RebindChartTool(chart);
          chart->OnChartSettingsChanged();
        } else {
          c->OnPriceScaleChanged();
        }
      }
      // The frame's other tabs of a MultiSync cell follow the active pane's list again.
      if (CPaneFrame* frame = GetPaneFrame()) frame->AnnounceActiveList();
      MarkModified(1);
      Invalidate(FALSE);
    }
    return TRUE;
  }
  switch (id) {
    case kCmdSettings:
      OpenSettingsSheet();
      return TRUE;
    case kCmdCompareSymbols:
      OpenCompareDialog();
      return TRUE;
    case kCmdIndicatorSettings:
      OpenIndicatorDialog();
      return TRUE;
    case kCmdToggleRelWarrant:
      md->SetShowRelWarrant(!md->GetShowRelWarrant());
      UpdateTitleRects();
      Invalidate(FALSE);
      // Paints at once instead of waiting for the next paint message.
      UpdateWindow();
      MarkModified(2);
      return TRUE;
    case kCmdSavePage:
      if (CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr; frame && frame->m_hWnd)
        frame->PostMessage(WM_COMMAND, kCmdRestoreSystemPage, 0);
      return TRUE;
    case kCmdEnterSymbol: {
      // Checked here as well as in GetCommandState, because the command can arrive without passing
      // through a greyed menu item.
      if (md->IsSymbolLocked()) return TRUE;
      CString symbol;
      if (!AskForSymbol(&symbol) || symbol.IsEmpty()) return TRUE;
      LinkSymbolToPage(symbol);
      // The message points into the local string, so it must be sent, not posted.
      SendMessage(kTickSetSymbolMsg, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(symbol)), 0);
      return TRUE;
    }
    case kCmdAddToList:
    case kCmdAddToListToo: {
      if (!m_pStockKey) return TRUE;
      // The menu's symbol comes first, then the pane's own. The list text stays empty if the pane
      // has no list.
      CString symbol = m_strMenuSymbol, list;
      if (symbol.IsEmpty()) m_pStockKey->GetID(symbol);
      if (CListID* id = md->GetListID(TRUE)) list = id->ToString();
      AddSymbolToUserList(symbol, list);
      return TRUE;
    }
    case kCmdToggleTitle:
      md->SetShowTitle(!md->GetShowTitle());
      // The title takes room from the sub-windows, so they are laid out again before the repaint.
      LayoutChildren(nullptr, md->GetEffectiveLayout());
      MarkModified(2);
      Invalidate(FALSE);
      return TRUE;
    case kCmdFontUp:
    case kCmdFontDown:
    case kCmdFontReset: {
      if (!IsReady()) return TRUE;
      const BOOL changed = id == kCmdFontUp ? md->IncreaseFontSize() : id == kCmdFontDown ? md->DecreaseFontSize() : md->ResetFontSize();
      // If the size did not move, the layout, the notices and the modified mark are all left out.
      if (changed) {
        LayoutChildren(nullptr, md->GetEffectiveLayout());
        for (int s = 0; s < kTickSlotCount; ++s)
          if (CTickChildWnd* c = GetChild(GetSlotKind(s)); c && c->m_hWnd) c->OnSettingsChanged();
        HandAlertMarkFont();
        UpdateTitleRects();
        MarkModified(2);
        Invalidate(FALSE);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// TRUE means the key is used up. The optional useDefault is a second answer: it starts as TRUE and
// only the plus and minus keys of the number pad turn it off.
BOOL CTickPaneWnd::TranslateHotKey(int key, BOOL* useDefault) {
  if (useDefault) *useDefault = TRUE;
  if (GetSysParam().GetKeyBoardType() != 1) return FALSE;
  const int c = GetSlotArrangement();
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
      // In arrangement 1 the page keys are left alone, and the up and down arrows step through the
      // symbols instead.
      if (c == 1) return FALSE;
      StepSymbol(key == VK_NEXT);
      return TRUE;
    case VK_END:
    case VK_HOME:
      HandleShortcut(key == VK_END ? "/98" : "/99");
      return TRUE;
    case VK_INSERT: {
      CString param;
      // Insert is used up even if there is no host or no link text to open.
      if (ICommonHost* host = GetCommonHost(); host && GetSymbolLinkParam(&param) && !param.IsEmpty())
        host->OpenSymbolPage(nullptr, param, 0, -1);
      return TRUE;
    }
    case VK_UP:
    case VK_DOWN:
      // Arrangements 2 and 3 leave the arrows to others, 1 steps the symbol, and any other value
      // uses the key up without effect.
      if (c == 2 || c == 3) return FALSE;
      if (c == 1) StepSymbol(key == VK_DOWN);
      return TRUE;
    case VK_MULTIPLY:
      StepTab(VK_MULTIPLY);
      return TRUE;
    case VK_ADD:
    case VK_SUBTRACT:
      // Here the key is reported as not handled and the default is refused as well.
      if (useDefault) *useDefault = FALSE;
      return FALSE;
    default:
      return FALSE;
  }
}
