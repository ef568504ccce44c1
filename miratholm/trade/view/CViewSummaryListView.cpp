/*
 * Puts a small report list under the main list to hold totals as label and value cells.
 * CreateSummary builds the cells once, ShowSummary refills the values by asking the subclass for
 * each text and its cell, and LayoutList shares the height between the two lists. ReadServerTime
 * has to run while an answer is parsed, because UpdateDisplay shows the time it kept.
 */
#include "miratholm/trade/view/CViewSummaryListView.h"

#include <algorithm>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNAMIC(CViewSummaryListView, CViewTitleListView)

BOOL CViewSummaryListView::CreateSummary(int nValues, UINT nFirstLabel, int nLabelWidth, int nValueWidth) {
  if (!m_summary.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL,
                        CRect(0, 200, 200, 230), this, kTradeSummaryListId))
    return FALSE;
  m_nSummaryValues = nValues;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_summary.SetFont(font, FALSE);
  m_summary.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  // Five values make ten columns: the even ones hold the labels, the odd ones the values.
  for (int i = 0; i < 2 * nValues; ++i)
    m_summary.InsertColumn(i, "", i % 2 == 0 ? LVCFMT_CENTER : LVCFMT_LEFT, i % 2 == 0 ? nLabelWidth : nValueWidth);
  m_summary.InsertItem(0, TradeString(nFirstLabel));
  for (int i = 1; i < nValues; ++i) m_summary.SetItemText(0, 2 * i, TradeString(nFirstLabel + static_cast<UINT>(i)));
  ShowSummary();
  return TRUE;
}

void CViewSummaryListView::LayoutList(int cx, int cy) {
  if (m_summary.GetSafeHwnd() == nullptr) {
    CViewTitleListView::LayoutList(cx, cy);
    return;
  }
  // A summary of two rows is twice as high.
  const int kSummaryHeight = 24 * std::max(1, m_nSummaryRows);
  // With cy 500, a footer of 20 and one summary row, the summary covers 456 to 480 and the list is
  // laid out for a height of 476.
  const int bottom = cy - GetFooterWndHeight();
  m_summary.MoveWindow(0, std::max(0, bottom - kSummaryHeight), cx, kSummaryHeight);
  CViewTitleListView::LayoutList(cx, std::max(0, cy - kSummaryHeight));
}

void CViewSummaryListView::ShowSummary() {
  if (m_summary.GetSafeHwnd() == nullptr) return;
  for (int i = 0; i < m_nSummaryValues; ++i) {
    int row = 0, column = 0;
    GetSummaryCell(i, &row, &column);
    m_summary.SetItemText(row, column, GetSummaryText(i));
  }
}

BOOL CViewSummaryListView::AutoSizeColumns(BOOL) {
  AutoSizeListColumnsToText(&m_list);
  return TRUE;
}

void CViewSummaryListView::ReadServerTime(ITSResult* pResult) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Emptied first, so an answer without a time does not show the previous answer's.
  m_strServerTime.Empty();
  // Gives "20240503 090705", the 15 character form that FormatServerTime splits up.
  if (pResult->GetServerTime(&y, &mo, &d, &h, &mi, &s)) m_strServerTime.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, s);
}

int CViewSummaryListView::UpdateDisplay() {
  ShowSummary();
  SetUpdateTime(m_strServerTime);
  // An automatic re-query that finds nothing stays quiet.
  if (IsUserQuery()) ShowNoDataMessage(GetRowCount());
  return GetRowCount();
}

BOOL CViewSummaryListView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // The summary row is never selected.
  if (hdr != nullptr && hdr->idFrom == kTradeSummaryListId && hdr->code == LVN_ITEMCHANGING) {
    if (pResult != nullptr) *pResult = TRUE;
    return TRUE;
  }
  return CViewTitleListView::OnNotify(wParam, lParam, pResult);
}

LRESULT CViewSummaryListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The summary row is taller than a list row: its labels and totals stand apart from the rows.
  auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
  // The lParam is read as this structure only after the message test; in other messages it may be
  // something else entirely.
  if (message == WM_MEASUREITEM && mis != nullptr && mis->CtlID == kTradeSummaryListId) {
    CClientDC dc(this);
    static const CString wide = ACP("國");
    // A text height of 15 gives 15 * 16 / 10 = 24, the height LayoutList reserves for one row.
    mis->itemHeight = static_cast<UINT>(dc.GetTextExtent(wide).cy * 16 / 10);
    return 1;
  }
  return CViewTitleListView::WindowProc(message, wParam, lParam);
}
