/*
 * Turns the account header's raw figures into text and colours and paints them through a
 * caption/value panel the caller owns. Each painter passes shape, cells and rectangle afresh on
 * every call and keeps no state itself.
 */
#include "miratholm/trade/acctreports/FuturesFigureBand.h"

#include "clientlibs/goxTrade/COrder.h"

namespace {

// The suffix goes on after ConvertNumber, which so gets a bare number: 3.5 with "%.2f" goes in as
// "3.50" and the "%" follows.
CString Figure(double v, const char* format = "%.0f", const char* suffix = "") {
  CString text;
  text.Format(format, v);
  return COrderUtil::ConvertNumber(text, -1) + suffix;
}

}  // namespace

void PaintFuturesAccountLine(CCaptionValuePanel& panel, CDC& dc, const CRect& rc, const CString& account,
                             const double (&figures)[8], BOOL hasFigures, COLORREF title, CFont* captionFont, CFont* figureFont,
                             int cells, UINT captionBase) {
  const BOOL all = cells != 1;
  const CString values[3] = {account, !all ? CString() : hasFigures ? Figure(figures[1]) : CString("--"),
                             !all ? CString() : hasFigures ? Figure(figures[7]) : CString("--")};
  const COLORREF colours[3] = {title, title, title};
  panel.SetShape(3, cells == 1 ? 1 : 3, 1);
  panel.SetCells(values, nullptr, colours);
  panel.Draw(rc.left, rc.top, rc.right, rc.bottom, &dc, captionFont, figureFont, captionBase);
}

void PaintFuturesSummary(CCaptionValuePanel& panel, CDC& dc, const CRect& rc, const double (&figures)[8],
                         BOOL hasFigures, COLORREF title, COLORREF fall, BOOL fallPercent, CFont* captionFont,
                         CFont* figureFont, UINT captionBase) {
  // Cell i shows figures[kOrder[i]], so the percent test below goes by cell: cells 2 and 3 are
  // figures 5 and 4.
  static const int kOrder[6] = {0, 6, 5, 4, 3, 2};
  CString values[6];
  COLORREF colours[6];
  for (int i = 0; i < 6; ++i) {
    const double v = figures[kOrder[i]];
    const bool percent = i == 2 || i == 3;
    values[i] = !hasFigures ? CString("--") : percent ? Figure(v, "%.2f", "%") : Figure(v);
    // The raw value's sign decides, not the rounded text: -2.5 in a percent cell keeps the title
    // colour unless fallPercent is set.
    colours[i] = hasFigures && v < 0 && (fallPercent || !percent) ? fall : title;
  }
  panel.SetShape(3, 6, 1);
  panel.SetCells(values, nullptr, colours);
  panel.Draw(rc.left, rc.top, rc.right, rc.bottom, &dc, captionFont, figureFont, captionBase);
}
