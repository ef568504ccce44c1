/*
 * Takes new settings into a running quote pane and decides what has to be rebuilt.
 * OnModeDataChanged passes the pane's own settings and the new ones to ApplySettings, which notes
 * the old values, copies the new ones over them and then compares old with new, subject by
 * subject. The order counts: later steps work on the rows, title and grids that earlier ones left
 * behind. OnActivateFrame tells the grids' second timers whether the frame is active and catches
 * up on a missed size.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <ctime>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/QuoteColumnFit.h"
#include "miratholm/quotepane/grid/QuoteGridMatrix.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "miratholm/quotepane/QuotePaneParts.h"

using namespace quote_pane;

// ---- Settings ------------------------------------------------------------------------------

void CQuotePaneWnd::OnActivateFrame(BOOL active) {
  for (CQuoteGridWnd* grid : m_grids) grid->EnableSecondTimer(active);
  // A size the pane took while its desktop was in the background was not laid out then.
  if (!active || m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  // OnSize is called directly because Windows sends no second size message for a size the window
  // already has. When width and height both agree, the layout is current and is left alone.
  if (rc.Width() != m_cxClient || rc.Height() != m_cyClient) OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
}

void CQuotePaneWnd::OnModeDataChanged(CModeData* settings) {
  // The cast yields null for settings of another kind, which are then ignored. The pane's own
  // object is turned away too: changes are found by comparing values before and after a copy, and
  // an object copied onto itself would show none.
  auto* next = dynamic_cast<CQuoteModeData*>(settings);
  CQuoteModeData* cur = GetQuoteModeData();
  if (cur && next && cur != next && ApplySettings(cur, next)) Invalidate(FALSE);
}

namespace {

// The copy can be compared with == and keeps its contents when the settings object it came from is
// overwritten. A null array gives an empty vector.
std::vector<CString> Texts(const CStringArray* a) {
  std::vector<CString> out;
  for (INT_PTR i = 0; a && i < a->GetSize(); ++i) out.push_back(a->GetAt(i));
  return out;
}

std::vector<unsigned> Values(const CUIntArray* a) {
  std::vector<unsigned> out;
  for (INT_PTR i = 0; a && i < a->GetSize(); ++i) out.push_back(a->GetAt(i));
  return out;
}

}  // namespace

// Two choices agree when their group IDs match in order and the same indexes are selected in the
// same order. With IDs G1 and G2 on both sides, selection {0} against {1} differs, and so does {0}
// against {0, 0}. If either object is null, the answer is FALSE.
BOOL CQuotePaneWnd::GroupChoiceDiffers(CQuoteModeData* a, CQuoteModeData* b) {
  if (!a || !b) return FALSE;
  const std::vector<CString> ga = Texts(a->GetGroupID()), gb = Texts(b->GetGroupID());
  if (ga != gb) return TRUE;
  const std::vector<unsigned> sa = Values(a->GetSelectedGroup()), sb = Values(b->GetSelectedGroup());
  if (sa.size() != sb.size()) return TRUE;
  for (size_t i = 0; i < sa.size(); ++i) {
    if (sa[i] != sb[i]) return TRUE;
    const CString ta = sa[i] < ga.size() ? ga[sa[i]] : CString(), tb = sb[i] < gb.size() ? gb[sb[i]] : CString();
    if (ta != tb) return TRUE;
  }
  return FALSE;
}

BOOL CQuotePaneWnd::ApplySettings(CQuoteModeData* cur, CQuoteModeData* next) {
  MarkModified(2);
  // Everything compared further down must be read before CopyFrom, which overwrites cur. The
  // widths are therefore kept as a copied vector and the list as its text, not as pointers into
  // cur.
  const BOOL groupsChanged = GroupChoiceDiffers(cur, next);
  const int lockBefore = cur->GetLockSymbol();
  const std::vector<unsigned> widthsBefore = Values(cur->GetColumnWidths());
  const int fontSizeBefore = cur->GetFontSize();
  const CString textFaceBefore = cur->GetTextFontFace(), digitFaceBefore = cur->GetDigitFontFace();
  CListID* before = cur->GetListID(FALSE);
  const CString listBefore = before ? before->ToString() : CString();
  const CString titleBefore = cur->GetTitleListID();
  const int gridsBefore = cur->GetRow() * cur->GetColumn(), columnBefore = cur->GetColumn();
  const int cycleBefore = cur->GetCycleMode(), cycleTimeBefore = cur->GetCycleTime();
  const BOOL partialBefore = cur->GetPartialSort();
  const int subTitleBefore = cur->GetShowSubTitle(), showTitleBefore = cur->GetShowTitle();
  cur->CopyFrom(next);
  if (groupsChanged) {
    if (m_mapGroupNames.empty()) LoadGroupNames();
    FillGroupCombo();
    ReloadList(FALSE, FALSE, TRUE);
  }
  if (cur->GetLockSymbol() != lockBefore) {
    // A locked pane keeps its list: neither combo box offers another.
    for (CComboBox* combo : {&m_cbGroupType, &m_cbGroup})
      if (combo->m_hWnd) combo->EnableWindow(!cur->GetLockSymbol());
  }
  CListID* after = cur->GetListID(FALSE);
  // Lists are compared by their text form, with no list counting as an empty text.
  if ((after ? after->ToString() : CString()) != listBefore) {
    ReloadList(TRUE, TRUE, TRUE);
    // Without a mode data set after the reload, the remaining steps are skipped, and FALSE keeps
    // OnModeDataChanged from invalidating the pane.
    if (!GetModeDataSet()) return FALSE;
    NotifySyncGroup();
    // A cell that keeps its tabs in step hands them the new list's symbol as well.
    if (CPaneFrame* frame = GetPaneFrame()) frame->AnnounceActiveList();
  }
  // The number of grids alone is not enough: going from 2 rows by 3 columns to 3 by 2 keeps 6
  // grids but arranges them differently, which only the column comparison notices.
  if (cur->GetRow() * cur->GetColumn() != gridsBefore || cur->GetColumn() != columnBefore) {
    CreateGrids();
    m_nTitleGroup = 0;
    ApplyTitleColumns();
    PassRowsToGrids();
    ApplyGridSettings(TRUE);
  }
  const std::vector<unsigned> widthsAfter = Values(cur->GetColumnWidths());
  // A different number of widths is handled like another title, because the old widths no longer
  // match the columns one to one. The sort key goes to -1, the value SortRows also leaves when
  // nothing is sorted.
  if (cur->GetTitleListID() != titleBefore || widthsAfter.size() != widthsBefore.size()) {
    m_nSortKey = -1;
    m_nTitleGroup = 0;
    ResolveTitle();
    ResolveFirstCol();
    ResetRefList();
    ApplyTitleColumns();
    SubscribeVisibleRows(GetScreenStart(), TRUE);
    // The new title's groups rotate at its own pace.
    KillTimer(kQuoteTitleCycleTimer);
    // Rotation needs a positive time and more than one level. The time is in seconds and the timer
    // in milliseconds, so 5 becomes 5000.
    if (m_pTitle && m_pTitle->GetCycleTime() > 0 && m_pTitle->GetLevelCount() > 1)
      SetTimer(kQuoteTitleCycleTimer, static_cast<UINT>(m_pTitle->GetCycleTime()) * 1000, nullptr);
  } else if (widthsAfter != widthsBefore) {
    if (widthsAfter.empty()) FitColumns(true);
    else ApplyQuoteColumnWidths(m_grids, widthsAfter, static_cast<int>(widthsAfter.size()));
  }
  if (cur->GetCycleMode() != cycleBefore && m_btnCycle.m_hWnd) m_btnCycle.SetCheck(cur->GetCycleMode() ? 1 : 0);
  if (cur->GetCycleMode() != cycleBefore || cur->GetCycleTime() != cycleTimeBefore) {
    // The old timer goes first, so switching cycling off or setting its time to 0 leaves none
    // running.
    KillTimer(kQuoteCycleTimer);
    if (cur->GetCycleMode() && cur->GetCycleTime() > 0)
      SetTimer(kQuoteCycleTimer, static_cast<UINT>(cur->GetCycleTime()) * 1000, nullptr);
  }
  if (cur->GetPartialSort() != partialBefore || cur->GetShowSubTitle() != subTitleBefore) {
    // Both members are set before the rows are arranged again, since restoring list order depends
    // on them.
    m_bPartialSort = cur->GetPartialSort() != FALSE;
    UpdatePartialSortTip();
    m_bShowSubTitle = cur->GetShowSubTitle() != 0;
    if (m_nSortState != 0) {
      SortRows(m_nSortKey);
    } else {
      // SortRows selects the row and fills the grids itself; without a sort these steps have to be
      // done here.
      RestoreListOrder();
      SelectActiveSymbolRow();
      PassRowsToGrids();
    }
  }
  for (CQuoteGridWnd* grid : m_grids) grid->ShowHeader(cur->GetShowHeader());
  ApplySignalSettings();
  if ((cur->GetShowMessageField() != 0) != m_bShowMessageField) {
    m_bShowMessageField = cur->GetShowMessageField() != 0;
    if (m_bShowMessageField)
      SetTimer(kQuoteMessageTimer, static_cast<UINT>(m_nMessageFieldPeriod), nullptr);
    else
      KillTimer(kQuoteMessageTimer);
    ApplyTitleColumns();
    FitColumns(true);
  }
  // The cue tables follow the settings whether or not they changed.
  if (!cur->GetBkCue()) {
    KillTimer(kQuoteBkCueTimer);
    // The cells to redraw come from the cue tables, so this must happen before ClearBkCues empties
    // them.
    RedrawQuoteCueCells(m_grids, m_cues.ExpireBkCues(time(nullptr) + 2), 2);
    m_cues.ClearBkCues();
  }
  if (!cur->GetSignalCue()) {
    KillTimer(kQuoteSignalCueTimer);
    m_cues.ClearSignalCues();
  }
  ArmCueTimers();
  (void)showTitleBefore;
  // Fonts are fetched before the items and columns are measured again, so that those steps work
  // with the new ones.
  FetchFonts();
  if (cur->GetFontSize() != fontSizeBefore || cur->GetTextFontFace() != textFaceBefore ||
      cur->GetDigitFontFace() != digitFaceBefore) {
    // Other fonts: the combo boxes' items and the grids' lines follow the text font and the
    // columns fit the new texts.
    SetComboItemHeights();
    ApplyTitleColumns();
    FitColumns(true);
  }
  Layout(m_cxClient, m_cyClient, TRUE);
  RepaintGrids(FALSE);
  return TRUE;
}
