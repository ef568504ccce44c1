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

// ---- Grid notifications --------------------------------------------------------------------

BOOL CQuotePaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (!hdr) return CPaneWnd::OnNotify(wParam, lParam, pResult);
  const int grid = static_cast<int>(hdr->idFrom) - static_cast<int>(IDC_QUOTE_GRID_FIRST);
  switch (wParam) {
    case GRIDN_HEADERCLICK: {
      if (grid < 0 || grid >= static_cast<int>(m_grids.size())) break;
      const int field = m_grids[static_cast<size_t>(grid)]->GetColumnField(static_cast<int>(hdr->code));
      if (field <= 0) return TRUE;
      // The sort may show a modal progress dialog: not while another one is up.
      CModalDialogGuard guard;
      if (!guard.CanShowDialog(this)) {
        *pResult = 0;
        return TRUE;
      }
      SortBy(field, TRUE);
      return TRUE;
    }
    case GRIDN_ROWCLICK: {
      if (grid < 0 || grid >= static_cast<int>(m_grids.size())) break;
      const int row = GetScreenStart() + grid * GetLines() + static_cast<int>(hdr->code);
      if (row >= 0 && row <= GetLastRow()) {
        m_nPrevRow = m_nCurRow;
        m_nCurRow = row;
        ClampCursor(m_nCurRow >= m_nPrevRow);
        ShowCursorInGrids();
        const BOOL changed = m_nCurRow != m_nPrevRow;
        OnCursorMoved(changed, changed);
        // A cell that keeps its tabs in step hands the clicked symbol to its other tabs.
        if (CPaneFrame* frame = GetPaneFrame()) frame->AnnounceActiveList();
      }
      SetFocus();
      return TRUE;
    }
    case GRIDN_TRACK: {
      CQuoteModeData* settings = GetQuoteModeData();
      m_bColumnTracking = hdr->code != 0;
      for (CQuoteGridWnd* g : m_grids) g->SetTracking(m_bColumnTracking);
      if (settings) settings->SetAutoWidthPending(0);
      return TRUE;
    }
    case GRIDN_COLUMNWIDTH: {
      // idFrom carries the new width, code the column.
      CQuoteModeData* settings = GetQuoteModeData();
      if (!settings) break;
      const int column = static_cast<int>(hdr->code), width = static_cast<int>(hdr->idFrom);
      for (CQuoteGridWnd* g : m_grids) {
        g->SetColumnWidth(column, width, TRUE);
        g->SetFitMode(1);
      }
      settings->SetColumnWidth(column, width, FALSE);
      // A wider or narrower column can make the columns overflow or fit again: the column
      // buttons follow, and the page keeps the width.
      Layout(m_cxClient, m_cyClient, FALSE);
      for (CQuoteGridWnd* g : m_grids) g->RecalcLayout();
      MarkModified(2);
      settings->SetAutoWidthPending(0);
      EnableColumnButtons();
      RepaintGrids(FALSE);
      return TRUE;
    }
    case GRIDN_EDGEDBLCLK: {
      CQuoteModeData* settings = GetQuoteModeData();
      if (!settings) break;
      FitOneColumn(static_cast<int>(hdr->code));
      settings->SetAutoWidthPending(0);
      return TRUE;
    }
    default:
      break;
  }
  return CPaneWnd::OnNotify(wParam, lParam, pResult);
}

// ---- Timers --------------------------------------------------------------------------------

void CQuotePaneWnd::OnTimer(UINT_PTR nIDEvent) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (nIDEvent == kQuoteRelayoutTimer) {
    KillTimer(kQuoteRelayoutTimer);
    if (GetLines() > 0) {
      OnRelayout(0, 0);
    } else if (m_nRelayoutTries < 20) {
      ++m_nRelayoutTries;
      SetTimer(kQuoteRelayoutTimer, 100, nullptr);
    }
    return;
  }
  // A pane on a desktop in the background neither pages, rotates nor fits.
  if (!settings || m_bColumnTracking || !m_pTitle || !GetCommonHost()->IsInActiveChildFrame(this)) return;
  if (nIDEvent == kQuoteFitTimer) {
    // Every third tick fits: the first from the columns' own texts, later ones from the
    // longest texts the rows showed meanwhile.
    if (settings->GetAutoWidthPending() && m_bAutoFitPending && ++m_nAutoFitTick % 3 == 0) {
      const bool measure = m_widthCache.NeedsRemeasure() != 0;
      const bool changed = FitColumns(false, measure);
      if (measure) m_widthCache.SetRemeasure(0);
      if (changed) {
        Layout(m_cxClient, m_cyClient, FALSE);
        EnableColumnButtons();
      }
      m_bAutoFitPending = false;
    }
  } else if (nIDEvent == kQuoteMessageTimer) {
    if (m_bShowMessageField && m_signals) m_signals->OnTimer();
  } else if ((nIDEvent == kQuoteBkCueTimer && settings->GetBkCue()) ||
             (nIDEvent == kQuoteSignalCueTimer && settings->GetSignalCue())) {
    ExpireCues(time(nullptr));
  } else if (nIDEvent == kQuoteCycleTimer) {
    // The next screen, back to the first after the last; never under an open menu.
    if (!m_bMenuOpen && settings->GetCycleMode() && Geometry().RowsOverflow())
      SendMessage(WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(m_scrollBar.m_hWnd));
  } else if (nIDEvent == kQuoteTitleCycleTimer && m_pTitle && m_pTitle->GetLevelCount() > 1) {
    m_nTitleGroup = (m_nTitleGroup + 1) % m_pTitle->GetLevelCount();
    for (CQuoteGridWnd* grid : m_grids) {
      grid->SetTitleGroup(m_nTitleGroup);
      grid->RefreshTitles(m_nTitleGroup);
    }
    RebuildDerivedCache(0, 0);
    RepaintGrids(FALSE);
  }
}
