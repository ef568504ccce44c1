#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <ctime>
#include <vector>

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

// ---- Signals and cues -----------------------------------------------------------------------

void CQuotePaneWnd::ArmCueTimers() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_hWnd) return;
  if (settings->GetBkCue()) SetTimer(kQuoteBkCueTimer, 3000, nullptr);
  if (settings->GetSignalCue()) SetTimer(kQuoteSignalCueTimer, 3000, nullptr);
  if (m_bShowMessageField && m_signals)
    SetTimer(kQuoteMessageTimer, static_cast<UINT>(m_nMessageFieldPeriod), nullptr);
}

void CQuotePaneWnd::ApplySignalSettings() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_signals) return;
  CQuotePaneSignalSettings s;
  s.showMessageField = settings->GetShowMessageField() != 0;
  for (int i = 0; i < settings->GetCheckedAlertID()->GetSize(); ++i)
    s.checkedAlertIDs.push_back(settings->GetCheckedAlertID()->GetAt(i));
  for (const CAlertCondition& c : *settings->GetAlertConditions())
    s.conditions.push_back({c.Market, c.Kind, c.Enabled, c.Params, c.AlertIndex});
  m_signals->SetSettings(s);
}

BOOL CQuotePaneWnd::GetSignalMessage(const CString& symbol, CString& text, int* colorId) {
  int color = 0;
  if (!m_bShowMessageField || !m_signals || !m_signals->GetMessageText(symbol, text, color)) return FALSE;
  if (colorId) *colorId = color;
  return TRUE;
}

LRESULT CQuotePaneWnd::OnMessagesChanged(WPARAM, LPARAM) {
  if (!m_bShowMessageField) return 0;
  const int lines = GetLines();
  for (CQuoteGridWnd* grid : m_grids)
    for (int l = 0; l < lines && grid->GetFirstRow() + l < GetShownRowCount(); ++l)
      if (IsSymbolRowAt(grid->GetFirstRow() + l)) RedrawQuoteFieldCells(grid, l, {kMessageFieldId});
  return 0;
}

void CQuotePaneWnd::ExpireCues(time_t now) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  if (settings->GetBkCue()) RedrawQuoteCueCells(m_grids, m_cues.ExpireBkCues(now), 2);
  if (settings->GetSignalCue()) {
    const std::vector<int> rows = m_cues.ExpireSignalCues(now);
    RedrawQuoteCueCells(m_grids, rows, 48);
    RedrawQuoteCueCells(m_grids, rows, 51);
  }
}

void CQuotePaneWnd::RecordRowCues(int stockIndex, CStockKey* key, int grid, int row, BOOL changed) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || grid < 0 || grid >= static_cast<int>(m_grids.size())) return;
  m_cues.RecordCues(stockIndex, key, settings->GetBkCue() != 0, settings->GetSignalCue() != 0, changed != FALSE,
                    time(nullptr));
  CQuoteGridWnd* g = m_grids[static_cast<size_t>(grid)];
  const int line = row - g->GetFirstRow();
  // The field lists outlive the calls: a row's cues are recorded at each of its quotes.
  static const std::vector<int> kRangeField{253}, kBkCueField{2};
  if (m_cues.UpdatePriceSnapshot(stockIndex, key) && m_bHasRangeColumn) RedrawQuoteFieldCells(g, line, kRangeField);
  if (settings->GetBkCue()) RedrawQuoteFieldCells(g, line, kBkCueField);
}
