/*
 * Gives report handlers a common set-up and refresh cycle, into which derived classes plug their
 * columns and rows. IsReady prepares the grid step by step; Refresh then clears, loads through
 * LoadRecords, lays out and scrolls back. ApplyPaintColors takes effect only while the grid has a
 * CMiratReportPaintManager, which InstallPainterWithoutLines puts in, so that one belongs first.
 * The quote methods are neutral defaults that touch no row.
 */
#include "miratholm/trade/acctreports/CReportLayoutHandler.h"

#include <utility>

#include "miratholm/trade/grid/CLombRepPaintMgr.h"

namespace {

// The colour set's text and background colours.
constexpr int kColorText = 1, kColorBack = 2;

}  // namespace

BOOL CReportLayoutHandler::IsReady() {
  return HasGridWindow() && SetupHeader() && SetupPaintManager() && AddColumns();
}

BOOL CReportLayoutHandler::Refresh(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors,
                                   UINT nScrollCode, int nPos, BOOL bClear) {
  if (!HasGridWindow()) return FALSE;
  if (bClear && m_pGrid->GetRecords() != nullptr) m_pGrid->ResetContent(FALSE);
  if (!LoadRecords(answer, pPool, colors)) {
    // Nothing new to show; a cleared grid shows that it is empty.
    if (bClear) m_pGrid->Populate();
    return FALSE;
  }
  // Drawing is off while rows are built, expanded and fitted, so the steps in between aren't seen.
  // It must be on again before RedrawControl.
  m_pGrid->SendMessage(WM_SETREDRAW, FALSE, 0);
  m_pGrid->Populate();
  m_pGrid->ExpandAll();
  m_pGrid->BestFitColumns(TRUE, -1, 10);
  m_pGrid->SendMessage(WM_SETREDRAW, TRUE, 0);
  m_pGrid->RedrawControl();
  // Back where the reader was: the window keeps the scroll state of the grid's last notice.
  const WPARAM code = nScrollCode == SB_THUMBPOSITION || nScrollCode == SB_THUMBTRACK
                          ? MAKEWPARAM(nScrollCode, static_cast<WORD>(nPos))
                          : static_cast<WPARAM>(nScrollCode);
  // A thumb place travels in the high word, 16 bits wide: 70000 would arrive as 4464. SetTopRow
  // below is handed nPos itself.
  m_pGrid->SendMessage(WM_VSCROLL, code, 0);
  // The grid takes a thumb's place from its bar, which a refresh has not moved: the row is set
  // here.
  if (nScrollCode == SB_THUMBPOSITION || nScrollCode == SB_THUMBTRACK) m_pGrid->SetTopRow(nPos);
  return TRUE;
}

BOOL CReportLayoutHandler::OnQuote(void*, CStockkeyPoolMgr*, const CString&, ReportColorStylePtr) { return TRUE; }
BOOL CReportLayoutHandler::UpdateAllQuotes(void*, CStockkeyPoolMgr*, ReportColorStylePtr) { return TRUE; }
BOOL CReportLayoutHandler::IsSymbolShown(void*, CStockkeyPoolMgr*, const CString&) { return FALSE; }

BOOL CReportLayoutHandler::SetupHeader() {
  if (!HasGridWindow()) return FALSE;
  auto* header = new CCustomReportHeader(m_pGrid, m_pGrid->GetColumns());
  header->SetThreeStateSort(FALSE);
  // The grid holds the header from here on; this class keeps no pointer to it and doesn't delete
  // it.
  m_pGrid->SetReportHeader(header);
  return TRUE;
}

void CReportLayoutHandler::ApplyPaintColors(const ReportColorStylePtr& colors, const PaintColorIds& ids) {
  if (!HasGridWindow() || colors == nullptr) return;
  auto* paint = dynamic_cast<CMiratReportPaintManager*>(m_pGrid->GetPaintManager());
  if (paint == nullptr) return;
  paint->m_clrCaptionText = colors->GetStyleColor(ids.caption);
  paint->SetHeaderColors(colors->GetStyleColor(ids.top), colors->GetStyleColor(ids.bottom));
  paint->SetHeaderSeparatorColor(colors->GetStyleColor(ids.divider));
  paint->SetRowBackColors(colors->GetStyleColor(ids.even), colors->GetStyleColor(ids.odd));
  paint->m_clrWindowText = colors->GetStyleColor(kColorText);
  paint->m_clrControlBack = colors->GetStyleColor(kColorBack);
}

BOOL CReportLayoutHandler::InstallPainterWithoutLines() {
  if (!HasGridWindow()) return FALSE;
  // A report painter already in place is kept, along with the colours set on it.
  if (dynamic_cast<CMiratReportPaintManager*>(m_pGrid->GetPaintManager()) == nullptr) m_pGrid->SetPaintManager(new CMiratReportPaintManager);
  // The first argument picks the direction, TRUE for vertical lines and FALSE for horizontal ones,
  // so both calls are needed.
  m_pGrid->SetGridStyle(TRUE, xtpReportGridNoLines);
  m_pGrid->SetGridStyle(FALSE, xtpReportGridNoLines);
  return TRUE;
}
