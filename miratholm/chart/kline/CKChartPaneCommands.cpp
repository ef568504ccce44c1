// The K-line pane's settings sheet, the taking over of edited settings, symbol stepping and
// rotation, the chart commands and the context menu.
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/chart/kline/CKChartPaneAction.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/kline/CTABaseWnd.h"
#include "miratholm/chartmodel/TAOutput.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"
#include "platform/mfc/CMenu.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"

// Carries changes into the K-line pane's live settings and on to its chart, its page and the
// frame's tabs. An edited copy from the settings sheet is merged by ApplyModeData, symbol steps go
// through StepSymbol, and command ids are sorted by OnChartCommand and OnSymbolCommand.
// GetCommandState answers for both the context menu and the command handlers, so a greyed item and
// a refused command follow one rule. The code shares the live settings, m_nChartType, m_pChartWnd
// and the clicked title's m_strMenuSymbol. A new symbol needs its stock key refreshed before the
// chart is told, and a new chart window needs Relayout before InitChart.
void CKChartPaneWnd::SetModified(int level) {
  // A change of the settings (level 2) makes them the pane's own: the page saves them with it.
  if (level >= 2)
    if (CKChartModeData* settings = GetKChartModeData()) settings->SetInitialized(1);
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(level, TRUE, FALSE);
}

INT_PTR CKChartPaneWnd::RunSettingsSheet(CKChartPropertySheet* sheet) { return sheet->DoModal(); }

INT_PTR CKChartPaneWnd::RunSubChartDialog(CDialog* dlg) { return goxDoModal(dlg, 0, 1, 0); }

// The sheet edits its own copy of the settings, so Cancel leaves the live fields unmerged; OK
// hands the copy to ApplyModeData, whose TRUE asks for a repaint. A locked page opens no sheet.
void CKChartPaneWnd::OpenSettingsSheet(BOOL full) {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings) return;
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->IsPageLocked()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  // This works on the live settings before the copy is taken, so the sheet starts from the
  // restored areas. It stays done when the sheet is cancelled.
  settings->RestoreAreas(settings->GetFreq());
  CKChartPropertySheet sheet(this, full ? 1 : 2);
  sheet.m_data.AssignFrom(*settings);
  if (RunSettingsSheet(&sheet) == IDOK && ApplyModeData(settings, &sheet.m_data)) Invalidate();
}

// Settings of another kind, or a null pointer, fail the cast and are ignored.
void CKChartPaneWnd::OnModeDataChanged(CModeData* edited) {
  auto* copy = dynamic_cast<CKChartModeData*>(edited);
  CKChartModeData* settings = GetKChartModeData();
  if (copy && settings && ApplyModeData(settings, copy)) Invalidate();
}

// Merges `edited` into `live` step by step: symbol, frequency, watch list, single flags and, last,
// the chart window, which relies on the earlier steps. FALSE means there was nothing to merge (a
// null, or both pointers the same) or that no new chart could be made; in that last case the
// repaint has already been asked for here.
BOOL CKChartPaneWnd::ApplyModeData(CKChartModeData* live, CKChartModeData* edited) {
  if (!live || !edited || live == edited) return FALSE;
  BOOL result = FALSE;
  BOOL changedFlags = FALSE;
  // This comes before any comparison, so an accepted sheet counts as a change even if no field
  // differs.
  SetModified(2);
  // The steps below overwrite `live`, so this snapshot is the only record of the former values;
  // ApplySettings is given it beside the edited copy.
  CKChartModeData old(*live);

  // Symbol: an unknown one is refused and the old symbol stays.
  CString liveSymbol, editedSymbol;
  live->GetSymbolID(&liveSymbol);
  edited->GetSymbolID(&editedSymbol);
  // A pane without a stock key takes this branch even when the symbols are equal. With a key, an
  // empty edited symbol counts as no change.
  if (!GetStockKey() || (!editedSymbol.IsEmpty() && editedSymbol != liveSymbol)) {
    if (live->SetSymbolID(editedSymbol, FALSE, TRUE)) {
      live->FillCompareSymbol();
      // The frequency goes over before RefreshStockKey, so the key is refreshed with the edited
      // frequency already in the live settings.
      live->SetFreq(edited->GetFreq());
      RefreshStockKey();
      CString symbol;
      // The symbol is read back rather than taken from `edited`, so the tool data is keyed by what
      // the settings really hold.
      live->GetSymbolID(&symbol);
      if (CPaneModeSet* set = GetModeDataSet()) set->SetToolDataKey(symbol);
    }
    LinkSymbolToPage(CString());
    SyncFrameTabs(TRUE);
    result = TRUE;
  }

  // Frequency.
  CStockKey* key = GetStockKey();
  // Effective frequencies are compared, not the stored ones: two settings that resolve to the same
  // frequency for this key cause no reload. The key is fetched after the symbol step because that
  // step may have refreshed it.
  if (GetEffectiveFreq(key, live) != GetEffectiveFreq(key, edited)) {
    live->SetFreq(edited->GetFreq());
    LoadHistCache(key, GetEffectiveFreq(key, live));
    AddKChartQuoteData(key);
  }

  // Watch list.
  CListID* liveList = live->GetListID(TRUE);
  // The lists are compared by their text, so two separate objects naming the same list count as
  // equal. A missing edited list leaves the live one alone.
  CListID* editedList = edited->GetListID(TRUE);
  if (editedList && (!liveList || liveList->ToString() != editedList->ToString())) {
    live->SetListID(editedList);
    RebuildSymbolList();
    RefreshWatchListName();
    // The panes of the pane's synchronisation group take the list too, and a frame whose tabs
    // keep in step hands it to its other tabs.
    NotifySyncGroup();
    if (CPageViewWnd* view = GetPageViewWnd()) view->SpreadActiveCellSymbol();
  }

  if (live->GetLineWidth() != edited->GetLineWidth()) {
    live->SetLineWidth(edited->GetLineWidth());
    result = TRUE;
  }
  if (live->GetShowHighLowPrice() != edited->GetShowHighLowPrice()) {
    live->SetShowHighLowPrice(edited->GetShowHighLowPrice());
    result = TRUE;
  }
  if (live->GetFixedShowInspectWnd() != edited->GetFixedShowInspectWnd()) {
    live->SetFixedShowInspectWnd(edited->GetFixedShowInspectWnd());
    // changedFlags rules out keeping the chart window below: this flag makes a new one even when
    // the chart type is the same.
    result = changedFlags = TRUE;
  }
  if (live->GetActiveArea() != edited->GetActiveArea()) {
    live->SetActiveArea(edited->GetActiveArea());
    result = TRUE;
  }
  if (live->GetShowSymbolID() != edited->GetShowSymbolID()) {
    live->SetShowSymbolID(edited->GetShowSymbolID());
    if (m_pChartWnd && m_pChartWnd->m_hWnd) m_pChartWnd->Invalidate(FALSE);
  }
  // The timer is touched only when one of its two values differs, since setting it again would
  // start the current interval afresh.
  if (live->GetSymbolRotate() != edited->GetSymbolRotate() ||
      live->GetSymbolCycleTime() != edited->GetSymbolCycleTime()) {
    live->SetSymbolRotate(edited->GetSymbolRotate());
    live->SetSymbolCycleTime(edited->GetSymbolCycleTime());
    UpdateRotateTimer();
  }

  // The chart: kept for the same chart type, else made anew for the edited one.
  const int oldType = live->GetChartType(live->GetFreq());
  // Chart types are stored by frequency. The live frequency may already be the edited one here, so
  // oldType is then the live type for the new frequency, not for the one shown before.
  const int newType = edited->GetChartType(edited->GetFreq());
  if (!changedFlags && m_pChartWnd && newType == oldType) {
    m_pChartWnd->ApplySettings(&old, edited);
    result = TRUE;
  } else {
    m_nChartType = newType;
    CString symbol;
    live->GetSymbolID(&symbol);
    // CopyFrom brings the edited symbol along with the rest. The live symbol, saved just before,
    // is put back after it, so a symbol refused above does not slip in here.
    live->CopyFrom(edited);
    live->SetSymbolID(symbol, TRUE, FALSE);
    if (!CreateChartWnd(newType)) {
      Invalidate();
      return FALSE;
    }
    RECT r;
    GetClientRect(&r);
    // The new chart window gets its place before InitChart runs, the same order as in
    // OnChartTypeCommand.
    Relayout(r);
    m_pChartWnd->InitChart();
    result = TRUE;
  }
  if (CPaneFrame* frame = GetPaneFrame()) frame->UpdateListBars();
  return result;
}

// ---- Symbol stepping and rotation ----------------------------------------------------------

CString CKChartPaneWnd::GetNeighbourSymbol(const CString& current, BOOL next) {
  CKChartModeData* settings = GetKChartModeData();
  CStockMgr* mgr = CStockMgr::Get();
  CStockList* list = nullptr;
  CString out;
  // The list received here is owned by this call and released at the end, so a return added in
  // between must release it too. An empty result stands for no list or no rows.
  if (!settings || !mgr || !mgr->CreateStockListFor(settings->GetListID(TRUE), &list, TRUE) || !list) return out;
  const int n = list->GetCount();
  int at = -1;
  for (int i = 0; i < n && at < 0; ++i) {
    CString id;
    list->GetSymbolID(i, id, FALSE);
    if (id == current) at = i;
  }
  if (n > 0) {
    // Stepping wraps at both ends. With 4 rows, next from row 3 gives (3 + 1) % 4 = 0, and
    // previous from row 0 gives (0 + 4 - 1) % 4 = 3; adding n keeps the remainder from going
    // negative. A symbol not in the list leads to row 0, which callers use by passing an empty
    // one.
    const int row = at < 0 ? 0 : next ? (at + 1) % n : (at + n - 1) % n;
    list->GetSymbolID(row, out, FALSE);
  }
  list->Release();
  return out;
}

// 6204 steps back and 6205 forward; any other command goes to the list's first symbol. A locked
// symbol is not stepped.
void CKChartPaneWnd::StepSymbol(UINT command) {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings || settings->GetLockSymbol()) return;
  CString current;
  settings->GetSymbolID(&current);
  CString text = command == 6204 || command == 6205 ? GetNeighbourSymbol(current, command == 6205) : CString();
  text.Trim();
  if (text.IsEmpty()) text = GetNeighbourSymbol(CString(), TRUE);
  // In a list of one symbol the neighbour is the symbol itself, and the step ends here without
  // marking the page modified.
  if (text.IsEmpty() || text == current) return;
  // A symbol with a page of its own opens that page in place of the pane's own step.
  if (CPageViewWnd* view = GetPageViewWnd()) {
    // The list is passed as its type and id joined by a comma, so type 2 with id "7" becomes
    // "2,7"; without a list the text stays empty.
    CString listText;
    if (const CListID* id = settings->GetListID(TRUE)) listText.Format("%d,%s", id->GetType(), id->GetID().GetString());
    if (view->SwitchSymbolPage(text, listText)) return;
  }
  if (!settings->SetSymbolID(text, TRUE, TRUE)) return;
  CString now;
  // What the settings stored decides, not what was asked for: if the symbol reads back unchanged,
  // none of the refreshes below run.
  settings->GetSymbolID(&now);
  if (now == current) return;
  settings->FillCompareSymbol();
  // The key has to be renewed before OnSymbolChanged, so that the chart finds the new symbol's key
  // when it is told.
  RefreshStockKey();
  if (CPaneModeSet* set = GetModeDataSet()) set->SetToolDataKey(now);
  if (m_pChartWnd) m_pChartWnd->OnSymbolChanged();
  LinkSymbolToPage(CString());
  SyncFrameTabs(FALSE);
  SyncSymbolToPage(&now, FALSE, TRUE, CString(), -1);
  // Level 1 stays below the 2 at which SetModified marks the settings as the pane's own, so
  // stepping through symbols does not do that.
  SetModified(1);
}

// A multi-sync frame passes the active symbol to its tabs whatever the flag says. Other frames
// only refresh their tab titles, and not even that with multiSyncOnly, which ApplyModeData passes
// and StepSymbol does not.
void CKChartPaneWnd::SyncFrameTabs(BOOL multiSyncOnly) {
  CPaneFrame* frame = GetPaneFrame();
  if (!frame) return;
  if (frame->IsMultiSync())
    frame->ApplyActiveSymbolToTabs();
  else if (!multiSyncOnly)
    frame->RefreshTabTitles(TRUE);
}

// The cycle time is in seconds and the timer wants milliseconds: 5 becomes 5000. Setting timer 1
// again replaces the running one, so no kill is needed first; a cycle time of 0 or less stops the
// rotation even with the flag on.
void CKChartPaneWnd::UpdateRotateTimer() {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings || !m_hWnd) return;
  m_bRotateOn = settings->GetSymbolRotate();
  if (m_bRotateOn && settings->GetSymbolCycleTime() > 0)
    SetTimer(1, static_cast<UINT>(settings->GetSymbolCycleTime()) * 1000U, nullptr);
  else
    KillTimer(1);
}

// A tick goes through the same command as a step forward by hand, so the symbol lock holds for
// rotation too. While the pane is not ready the tick is dropped but the timer runs on.
void CKChartPaneWnd::OnTimer(UINT_PTR id) {
  if (id == 1 && IsReady()) SendMessage(WM_COMMAND, 6205, 0);
}

// ---- Chart commands ------------------------------------------------------------------------

namespace {

// One run of indicator kinds with consecutive commands. kindEnd is exclusive: the row {8700, 100,
// 108} covers kinds 100 to 107.
struct IndicatorRow {
  UINT commandBase;
  int kindBase, kindEnd;
};
constexpr IndicatorRow kIndicatorRows[] = {
    {8650, 0, 54}, {8700, 100, 108}, {8750, 200, 219}, {8800, 1000, 1032}, {8850, 2000, 2019}};

// The last two are out of numeric order: type 5 is 8623 and type 6 is 8622. The type therefore has
// to be looked up and cannot be had by subtracting 8617.
constexpr UINT kChartTypeCommands[] = {8617, 8618, 8619, 8620, 8621, 8623, 8622};  // by type 0-6

bool InRange(UINT id, UINT lo, UINT hi) { return id >= lo && id <= hi; }

// For the remaining types, 3, 4 and 6, the overlay commands are greyed and refused.
bool IsOwnChartType(int type) { return type == 0 || type == 1 || type == 2 || type == 5; }

}  // namespace

// Splits a command into indicator family and kind. Commands 8651 to 8696 are shared by three
// families, hence the scattered ranges: 8660 gives family 100, kind 10, and 8681 gives family 200,
// kind 31. Higher blocks have one family each, so 8805 gives family 1000, kind 1005. The base
// commands 8700, 8750, 8800 and 8850 name a family with kind -1; an unknown id, 8650 included,
// gives -1 for both.
void KChartIndicatorOfCommand(UINT id, int* family, int* kind) {
  int f = -1, k = -1;
  if (InRange(id, 8651, 8659) || InRange(id, 8662, 8671) || InRange(id, 8677, 8680) || InRange(id, 8686, 8696)) {
    f = 0;
    k = static_cast<int>(id) - 8650;
  } else if (InRange(id, 8660, 8661) || InRange(id, 8672, 8676) || InRange(id, 8684, 8685)) {
    f = 100;
    k = static_cast<int>(id) - 8650;
  } else if (InRange(id, 8681, 8683)) {
    f = 200;
    k = static_cast<int>(id) - 8650;
  } else if (InRange(id, 8701, 8707)) {
    f = 100;
    k = static_cast<int>(id) - 8600;
  } else if (InRange(id, 8751, 8764)) {
    f = 200;
    k = static_cast<int>(id) - 8550;
  } else if (InRange(id, 8801, 8831)) {
    f = 1000;
    k = static_cast<int>(id) - 7800;
  } else if (InRange(id, 8851, 8867)) {
    f = 2000;
    k = static_cast<int>(id) - 6850;
  } else if (id == 8700 || id == 8750 || id == 8800 || id == 8850) {
    f = id == 8700 ? 100 : id == 8750 ? 200 : id == 8800 ? 1000 : 2000;
  }
  *family = f;
  *kind = k;
}

// The way back from a kind to its command: 31 gives 8681 and 2005 gives 2005 - 2000 + 8850 = 8855.
// A kind outside the rows gives 0, which the menu code takes as "no item".
UINT KChartCommandOfIndicator(int kind) {
  for (const IndicatorRow& r : kIndicatorRows)
    if (kind >= r.kindBase && kind < r.kindEnd) return static_cast<UINT>(kind - r.kindBase) + r.commandBase;
  return 0;
}

// An id not in the table counts as type 1, matching KChartCommandOfType, which answers an unknown
// type with type 1's command 8618.
int KChartTypeOfCommand(UINT id) {
  for (int t = 0; t < 7; ++t)
    if (kChartTypeCommands[t] == id) return t;
  return 1;
}

UINT KChartCommandOfType(int type) { return type >= 0 && type < 7 ? kChartTypeCommands[type] : 8618; }

// Turns an area number on the chart, counted over the shown sub-charts from 1, into a settings
// slot from 0 to 5. With slots 0, 2 and 5 shown, area 2 is slot 2, area 3 is slot 5 and area 4
// gives -1. Area 0, the price chart, has no slot. The counter moves only for shown slots because
// && skips k++ for hidden ones.
int CKChartPaneWnd::ResolveAreaSlot(int area) {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings || area <= 0) return -1;
  const int f = settings->GetFreq();
  for (int i = 0, k = 1; i < 6; ++i)
    if (settings->IsSubChartShown(f, i) && k++ == area) return i;
  return -1;
}

// Returns FALSE for an id it does not know, or without settings, leaving the outputs at enabled
// and unchecked. A caller that ignores the result therefore treats such a command as allowed.
BOOL CKChartPaneWnd::GetCommandState(UINT id, BOOL* enabled, BOOL* checked) {
  CKChartModeData* settings = GetKChartModeData();
  *enabled = TRUE;
  *checked = FALSE;
  if (!settings) return FALSE;
  const int f = settings->GetFreq();
  const bool ownType = IsOwnChartType(m_nChartType);
  CStockKey* key = GetStockKey();
  if (id == 6204 || id == 6205) {
    *enabled = !settings->GetLockSymbol() && !GetNeighbourSymbol(CString(), TRUE).IsEmpty();
  } else if (id == 7502) {
    *checked = settings->GetShowTitle();
  } else if (InRange(id, 8602, 8616)) {
    *checked = CFrequencyUtility::SwitchFrequencyType(id) == GetEffectiveFreq(key, settings);
  } else if (InRange(id, 8617, 8623)) {
    // Type 5 is offered only while at least one of the first five sub-chart slots is shown; the
    // sixth does not count.
    const int type = KChartTypeOfCommand(id);
    bool anySub = false;
    for (int i = 0; i < 5; ++i) anySub = anySub || settings->IsSubChartShown(f, i);
    *enabled = settings->GetShowPan(1) && (type != 5 || anySub);
    *checked = KChartCommandOfType(settings->GetChartType(f)) == id;
  } else if (InRange(id, 8624, 8634)) {
    CKChartMainSetting* main = settings->GetMainSetting(f);
    *enabled = ownType;
    if (ownType && main) {
      // The six ids from 8624 to 8629 stand for averages 0 to 5, so 8626 asks for average 2.
      if (id <= 8629) *checked = main->IsMAShown(static_cast<int>(id - 8624));
      else if (id == 8630) *checked = main->GetAlligator();
      else if (id == 8631) *checked = main->GetMAChannelShown();
      else if (id == 8632) *checked = main->GetBBandShown();
      else if (id == 8633) *checked = main->GetSARShown();
      else *checked = main->GetCDP();
    }
  } else if (id == 8989) {
    *checked = settings->GetShowHighLowPrice();
  } else if (id == 8990) {
    auto* chart = dynamic_cast<CToolPaneBase*>(m_pChartWnd);
    CDrawToolMgr* mgr = chart ? chart->GetToolMgr() : nullptr;
    *checked = mgr && mgr->IsInspectorSelected();
  } else if (id == 8995) {
    *enabled = !settings->GetLockSymbol();
  } else if (InRange(id, 8991, 8994)) {
    const int type = settings->GetChartType(f);
    // The chart the pane shows decides: those without sub-charts take none of these.
    *enabled = m_nChartType != 3 && m_nChartType != 4 && m_nChartType != 6;
    // Slot 5 comes last among the shown sub-charts, so it is the active area exactly when that is
    // the last one. With an area count of 4 the last area is number 3, or number 4 for type 5.
    if (id <= 8992 && settings->IsSubChartShown(f, 5)) {
      // The sixth slot's sub-chart is not edited from the chart.
      const int last = GetAreaCount() - (type == 5 ? 0 : 1);
      *enabled = *enabled && settings->GetActiveArea() != last;
    }
    if (id == 8991) *enabled = *enabled && settings->GetShowPan(settings->GetActiveArea() > 0 ? 3 : 2);
  } else {
    return FALSE;
  }
  return TRUE;
}

// Replaces the indicator of the active area's sub-chart; if the area has no sub-chart setting,
// nothing is changed.
void CKChartPaneWnd::OnIndicatorCommand(UINT id) {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings) return;
  const int f = settings->GetFreq();
  CSubChartSetting* slot = settings->GetSubChartSetting(f, ResolveAreaSlot(settings->GetActiveArea()));
  if (!slot) return;
  int family = -1, kind = -1;
  KChartIndicatorOfCommand(id, &family, &kind);
  // A command of no family leaves the slot as it is rather than without an indicator.
  if (family == -1 && kind == -1) return;
  // Index 0 holds the family and index 1 the kind, which the context menu reads back to check the
  // current indicator. A base command such as 8800 stores family 1000 with kind -1.
  slot->SetKind(0, family);
  slot->SetKind(1, kind);
  // The defaults are filled in after both values are set, as they are worked out from the slot
  // handed over.
  settings->FillSubChartDefaults(f, slot);
  if (m_pChartWnd) m_pChartWnd->RefreshSettings();
  SetModified(2);
}

// Flips one overlay flag of the main chart. The first branch takes every id up to 8629 and the
// last every id above 8633, so the caller must pass only 8624 to 8634, as OnChartCommand does.
void CKChartPaneWnd::OnOverlayCommand(UINT id) {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings || !IsOwnChartType(m_nChartType)) return;
  CKChartMainSetting* main = settings->GetMainSetting(settings->GetFreq());
  if (!main) return;
  if (id <= 8629) {
    const int i = static_cast<int>(id - 8624);
    main->SetMAShown(i, !main->IsMAShown(i));
  } else if (id == 8630) {
    main->SetAlligator(!main->GetAlligator());
  } else if (id == 8631) {
    main->SetMAChannelShown(!main->GetMAChannelShown());
  } else if (id == 8632) {
    main->SetBBandShown(!main->GetBBandShown());
  } else if (id == 8633) {
    main->SetSARShown(!main->GetSARShown());
  } else {
    main->SetCDP(!main->GetCDP());
  }
  if (m_pChartWnd) m_pChartWnd->RefreshSettings();
  SetModified(2);
}

// Switches the pane to another chart type with a new chart window. The areas are restored first,
// because GetCommandState looks at the shown sub-charts to decide whether the type may be chosen.
void CKChartPaneWnd::OnChartTypeCommand(UINT id) {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings) return;
  const int f = settings->GetFreq();
  settings->RestoreAreas(f);
  settings->SetLoaded(FALSE);
  const int type = KChartTypeOfCommand(id);
  BOOL enabled = FALSE, checked = FALSE;
  GetCommandState(id, &enabled, &checked);
  // A type without a chart window of its own would leave the pane without a chart.
  if (!enabled) return;
  m_nChartType = type;
  // Choosing the current type again does nothing while a window exists; without one, the same type
  // still goes on to create it.
  if (m_pChartWnd && type == settings->GetChartType(f)) return;
  SetModified(2);
  if (!CreateChartWnd(type)) return;
  // The type is stored only once the window exists, so a failed creation leaves the former type in
  // the settings.
  settings->SetChartTypeAll(type);
  RECT r;
  GetClientRect(&r);
  Relayout(r);
  m_pChartWnd->InitChart();
  // The current drawing tool goes on on the new chart at once (not only once the mouse enters
  // it), the data inspector on its newest bar.
  auto* chart = dynamic_cast<CToolPaneBase*>(m_pChartWnd);
  CDrawToolMgr* mgr = chart ? chart->GetToolMgr() : nullptr;
  if (mgr && chart->CanUseTool(-1)) {
    mgr->SetToolWnd(chart, TRUE);
    if (mgr->IsInspectorSelected()) m_pChartWnd->OnSubChartChange(TRUE);
  }
  if (m_pChartWnd->m_hWnd) {
    m_pChartWnd->Invalidate(FALSE);
    m_pChartWnd->UpdateWindow();
  }
}

// TRUE means the id belongs to this method, even if the command was refused or had no settings to
// work on; FALSE leaves it to the caller.
BOOL CKChartPaneWnd::OnChartCommand(UINT id) {
  CKChartModeData* settings = GetKChartModeData();
  if (id == 7502) {
    if (settings) {
      settings->SetShowTitle(!settings->GetShowTitle());
      if (m_pChartWnd) m_pChartWnd->RefreshSettings();
      SetModified(2);
    }
  } else if (id == 6105 || id == 6106 || id == 6107) {
    if (!IsReady() || !settings) return TRUE;
    const BOOL changed = id == 6105   ? settings->IncreaseFontSize()
                         : id == 6106 ? settings->DecreaseFontSize()
                                      : settings->ResetFontSize();
    if (changed && m_pChartWnd) m_pChartWnd->OnFontChanged();
    // The inspector writes in the pane's font too (the notice of a delayed market has none).
    if (IsInspectorShown() && !IsEODIntradayChart() && m_inspector.GetSafeHwnd()) {
      m_inspector.Invalidate(FALSE);
      m_inspector.UpdateWindow();
    }
    SetModified(2);
  } else if (InRange(id, 8650, 8867)) {
    // Ids in this wide range that name no indicator are dropped inside OnIndicatorCommand.
    OnIndicatorCommand(id);
  } else if (InRange(id, 8617, 8623)) {
    OnChartTypeCommand(id);
  } else if (InRange(id, 8624, 8634)) {
    OnOverlayCommand(id);
  } else if (InRange(id, 8991, 8994)) {
    BOOL enabled = FALSE, checked = FALSE;
    // The state is asked again because a command can arrive by another way than the menu that
    // greys it.
    GetCommandState(id, &enabled, &checked);
    if (!enabled) return TRUE;
    using K = KChartActionKind;
    const K kind = id == 8991 ? K::SubChartDlg : id == 8992 ? K::SubChartParamDlg : id == 8993 ? K::AddSubChart : K::RemoveSubChart;
    CKChartSimpleAction action(kind);
    RunAction(action);
  } else if (id == 8989) {
    if (settings) {
      settings->SetShowHighLowPrice(!settings->GetShowHighLowPrice());
      if (m_pChartWnd) m_pChartWnd->RefreshSettings();
      SetModified(2);
    }
  } else {
    return FALSE;
  }
  return TRUE;
}

// ---- Context menu --------------------------------------------------------------------------

namespace {

// Lets the user search for a symbol. TRUE comes only with a non-empty symbol; when the search is
// given up, the caller's string stays untouched.
BOOL SearchSymbol(HWND owner, CString* symbol) {
  CStockMgr* mgr = CStockMgr::Get();
  SymbolInfo answer = {};
  if (!mgr || !CGoxSymbolListMgr::DoSearchUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), owner, "", &answer, 0,
                                             nullptr))
    return FALSE;
  *symbol = answer.szSymbol;
  return !symbol->IsEmpty();
}

CString LoadText(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

// The symbol picker is held in a pointer common to all panes, so it can be exchanged for another.
// Its users check it for null and then do nothing.
BOOL (*CKChartPaneWnd::pickSymbol)(HWND owner, CString* symbol) = SearchSymbol;

BOOL CKChartPaneWnd::OnSymbolCommand(UINT id) {
  CKChartModeData* settings = GetKChartModeData();
  if (id == 6118 || id == 6123) {
    CStockKey* key = GetStockKey();
    // The clicked title's symbol is taken once and cleared at once. A later add command that did
    // not come from a title's menu then falls back to the pane's own symbol.
    CString symbol = m_strMenuSymbol;
    m_strMenuSymbol.Empty();
    if (!key) return TRUE;
    if (symbol.IsEmpty()) key->GetID(symbol);
    CModalDialogGuard guard;
    CStockMgr* mgr = CStockMgr::Get();
    if (!guard.CanShowDialog(this) || !mgr) return TRUE;
    CString list;
    GetListIDString(&list);
    CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_hWnd, symbol, list);
    return TRUE;
  }
  if (id == 8636) {
    CString symbol;
    if (!settings || !pickSymbol || !pickSymbol(m_hWnd, &symbol)) return TRUE;
    settings->SetCompareSymbolAll(symbol);
    if (m_pChartWnd) m_pChartWnd->OnRefresh();
    SetModified(2);
    return TRUE;
  }
  if (id == 8995) {
    CString symbol;
    if (!settings || settings->GetLockSymbol()) return TRUE;
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(this) || !pickSymbol || !pickSymbol(m_hWnd, &symbol)) return TRUE;
    LinkSymbolToPage(symbol);
    // The message carries a pointer into the local string. That holds because SendMessage returns
    // only after handling; a posted message would arrive after the string is gone.
    SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    return TRUE;
  }
  return FALSE;
}

// Returns `menu` itself for a symbol's title, otherwise the first submenu of the loaded one, so
// the caller must keep `menu` alive while using the result. Null means there is nothing to show. A
// non-empty m_strMenuSymbol afterwards tells OnContextMenu that it has a title's menu.
CMenu* CKChartPaneWnd::BuildContextMenu(CPoint screen, CMenu& menu) {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings || !m_pChartWnd || !m_pChartWnd->m_hWnd) return nullptr;
  m_strMenuSymbol.Empty();
  // On a symbol's title: the frame's symbol menu of that symbol with the add-to-list item (and,
  // on the compare symbol's, the item that chooses another).
  const RECT titles[2] = {m_pChartWnd->GetSymbolRect(), m_pChartWnd->GetCompareTitleRect()};
  for (int t = 0; t < 2; ++t) {
    CRect r(titles[t]);
    m_pChartWnd->ClientToScreen(&r);
    CStockKey* key = t == 0 ? GetStockKey() : m_pChartWnd->GetCompareStockKey();
    if (r.IsRectEmpty() || !r.PtInRect(screen) || !key) continue;
    CString symbol;
    key->GetID(symbol);
    IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
    HMENU h = source ? source->CreateSymbolMenu(key, symbol) : nullptr;
    // A menu from the frame is attached, and `menu` then destroys it; without one, an empty popup
    // takes the items added below.
    if (h ? !menu.Attach(h) : !menu.CreatePopupMenu()) return nullptr;
    if (menu.GetMenuItemCount() > 0) menu.AppendMenu(MF_SEPARATOR);
    if (t == 1) menu.AppendMenu(MF_STRING, 8636, LoadText(43681));
    menu.AppendMenu(MF_STRING, 6118, LoadText(40031));
    // A delayed market's symbol can also be opened live in the companion program.
    if (OffersOpenTickAndK(key)) AppendOpenTickAndKMenuItems(&menu);
    m_strMenuSymbol = symbol;
    m_ptMenuAt = CPoint(r.left, r.bottom);
    TrimContextMenu(&menu);
    return &menu;
  }
  if (IsEODIntradayChart()) {
    // The notice has no areas to act on: the plain menu, as it is.
    if (!LoadLayoutMenu(kKChartEODMenu, menu)) return nullptr;
    CMenu* eod = menu.GetSubMenu(0);
    if (eod) TrimContextMenu(eod);
    return eod;
  }
  if (!LoadLayoutMenu(kKChartFreqMenu, menu)) return nullptr;
  CMenu* m = menu.GetSubMenu(0);
  if (!m) return nullptr;
  if (CMenu* freq = m->GetSubMenu(0)) {
    // The tick chart is the tick pane's; the adjusted frequencies are offered only for a symbol
    // the market gives ex-date factors for.
    freq->DeleteMenu(8602, MF_BYCOMMAND);
    CStockKey* key = GetStockKey();
    if (!key || !key->IsAdjustDataAvailable())
      for (UINT id = 8614; id <= 8616; ++id) freq->DeleteMenu(id, MF_BYCOMMAND);
  }
  // The indicator submenu is emptied and rebuilt from the indicator tables, one popup for each
  // family that has entries.
  if (CMenu* ind = m->GetSubMenu(3)) {
    while (ind->GetMenuItemCount() > 0) ind->DeleteMenu(0, MF_BYPOSITION);
    for (int family : {1000, 2000, 0, 100, 200}) {
      const TAIndicatorFamily fam = GetTAIndicatorFamily(family);
      if (fam.count <= 0) continue;
      CMenu sub;
      if (!sub.CreatePopupMenu()) continue;
      for (int i = 0; i < fam.count; ++i) {
        const TAIndicatorItem item = GetTAIndicatorItem(family, i);
        const UINT cmd = KChartCommandOfIndicator(item.kind);
        if (cmd) sub.AppendMenu(MF_STRING, cmd, item.name.IsEmpty() ? "?" : static_cast<LPCTSTR>(item.name));
      }
      // Detach leaves the popup to the parent menu; otherwise the local CMenu would destroy it at
      // the end of this pass.
      ind->AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub.Detach()), fam.title);
    }
  }
  const int f = settings->GetFreq();
  auto toPane = [this](RECT r) {
    m_pChartWnd->ClientToScreen(&r);
    return CRect(r);
  };
  RECT area0;
  m_pChartWnd->GetAreaRectByIndex(0, &area0);
  bool subArea = false;
  if (!toPane(area0).PtInRect(screen)) {
    // k counts the shown slots just as ResolveAreaSlot does: with slots 0 and 2 shown, slot 2 is
    // tested against area 2.
    for (int j = 0, k = 1; j < 6; ++j) {
      if (!settings->IsSubChartShown(f, j)) continue;
      RECT a;
      m_pChartWnd->GetAreaRectByIndex(k, &a);
      if (toPane(a).PtInRect(screen)) {
        // A click on the sixth slot's sub-chart leaves subArea FALSE, so the sub-chart items are
        // greyed as they are for the price chart.
        if (k > 5 || j == 5) break;
        const int slot = ResolveAreaSlot(k);
        if (slot < 0) return nullptr;
        if (CSubChartSetting* s = settings->GetSubChartSetting(f, slot); s && s->IsShown())
          if (const UINT cmd = KChartCommandOfIndicator(s->GetKind(1)))
            m->CheckMenuItem(cmd, MF_BYCOMMAND | MF_CHECKED);
        subArea = true;
        break;
      }
      ++k;
    }
  }
  if (!IsOwnChartType(m_nChartType)) m->EnableMenuItem(2, MF_BYPOSITION | MF_GRAYED);
  // These states are set by command and may enable the sub-chart items, so the greying by position
  // has to come after this loop.
  for (UINT id : {6204U, 6205U, 7502U, 8989U, 8991U, 8992U, 8993U, 8994U}) {
    BOOL enabled = TRUE, checked = FALSE;
    GetCommandState(id, &enabled, &checked);
    m->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    m->CheckMenuItem(id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
  // The indicator and the sub-chart items (positions 3 to 7) act on the sub-chart clicked: off
  // one (on the price chart or the headlines) they are greyed.
  if (!subArea)
    for (UINT pos = 3; pos <= 7; ++pos) m->EnableMenuItem(pos, MF_BYPOSITION | MF_GRAYED);
  // 8602 is left out since it was deleted above. Adjusted frequencies that were deleted are simply
  // not found by the menu calls.
  for (UINT id = 8603; id <= 8634; ++id) {
    BOOL enabled = TRUE, checked = FALSE;
    if (!GetCommandState(id, &enabled, &checked)) continue;
    m->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    m->CheckMenuItem(id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
  // Only a system page can be kept as the shipped one: elsewhere its item goes.
  CPageViewWnd* view = GetPageViewWnd();
  CPageDocData* doc = view ? view->GetPageDocData() : nullptr;
  if (doc && !doc->System && m->DeleteMenu(kKChartSavePage, MF_BYCOMMAND)) {
    // Its separator goes with it rather than end the menu.
    const UINT n = m->GetMenuItemCount();
    if (n > 0 && (m->GetMenuState(n - 1, MF_BYPOSITION) & MF_SEPARATOR)) m->RemoveMenu(n - 1, MF_BYPOSITION);
  }
  AppendUserSettingsMenuItem(m);
  TrimContextMenu(m);
  return m;
}

void CKChartPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  if (!GetKChartModeData() || !m_pChartWnd) return;
  CActivePaneScope scope(this);
  // The menu is declared here because the pointer from BuildContextMenu refers to it or to a
  // submenu it owns.
  CMenu menu;
  CMenu* m = BuildContextMenu(point, menu);
  if (!m) return;
  if (m_strMenuSymbol.IsEmpty()) {
    // Without TPM_RETURNCMD the choice reaches this pane as an ordinary WM_COMMAND.
    m->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
    return;
  }
  // The symbol whose title was clicked becomes the page's selected symbol.
  CString list;
  GetListIDString(&list);
  NotifySelectedSymbol(m_strMenuSymbol, list, CString());
  // A title's menu opens under the title; the symbol menu's commands are the main frame's.
  const UINT id = static_cast<UINT>(m->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, m_ptMenuAt.x, m_ptMenuAt.y, this));
  // The chosen id was returned, not sent, so it is passed on by hand; 0 means the menu was
  // dismissed. m_strMenuSymbol must still be set here, since 6118 takes its symbol from it.
  if (id == 6118 || id == 8636) OnSymbolCommand(id);
  else if (CFrameWnd* frame = id != 0 && GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr)
    frame->PostMessage(WM_COMMAND, id, 0);
  // Cleared whatever was chosen, so that the title's symbol does not linger for a later command.
  m_strMenuSymbol.Empty();
}
