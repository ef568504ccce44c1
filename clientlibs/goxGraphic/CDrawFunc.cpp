/*
 * Breaks shapes down into one-colour rectangles, mostly through Fill, which restores the
 * background colour after each block. The pattern line sets single pixels instead, and the label
 * goes through DrawText with its text colour and mode put back. All positions are integers, right
 * and bottom edges are exclusive, and products that could outgrow an int are computed in 64 bits.
 * No state is kept between calls.
 */
#include "clientlibs/goxGraphic/CDrawFunc.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kNoValue = (int)0x80000000;

// A solid block without leaving the background colour changed (FillSolidRect sets it).
void Fill(CDC* pDC, int x, int y, int cx, int cy, COLORREF c) {
  // Callers rely on this for parts that come out empty, such as an arrow whose head takes up all
  // its rows or a bar of length 0.
  if (cx <= 0 || cy <= 0) return;
  COLORREF old = pDC->GetBkColor();
  pDC->FillSolidRect(x, y, cx, cy, c);
  pDC->SetBkColor(old);
}

// Rows of a triangle of n rows with centre column c, apex first or last.
void Triangle(CDC* pDC, int c, int top, int n, int left, int right, COLORREF color, bool up) {
  for (int k = 0; k < n; k++) {
    int row = up ? top + k : top + n - 1 - k;
    int a = std::max(left, c - k), b = std::min(right - 1, c + k);
    Fill(pDC, a, row, b - a + 1, 1, color);
  }
}

}  // namespace

void CDrawFunc::DrawTriangle(CDC* pDC, const CRect& rect, COLORREF color, BOOL bUp) {
  if (pDC == nullptr || rect.IsRectEmpty()) return;
  const int w = rect.Width(), h = rect.Height();
  // A 4 x 4 rectangle gives n = 2 and a top offset of 1, with the centre in the second column; the
  // base covers three columns and the fourth stays empty.
  const int n = std::min(h, (w + 1) / 2);
  Triangle(pDC, rect.left + (w - 1) / 2, rect.top + (h - n) / 2, n, rect.left, rect.right, color, bUp);
}

void CDrawFunc::DrawArrow(CDC* pDC, BOOL bUp, COLORREF color, int x, int y, int cx, int cyText, int cyCell) {
  if (pDC == nullptr || cx <= 0 || cyText <= 0) return;
  // An odd width has a single centre column: cx = 6 becomes w = 5, with the centre at x + 2.
  const int w = cx % 2 ? cx : cx - 1;
  const int c = x + (w - 1) / 2;
  // When the cell is lower than the arrow, the arrow starts at y and runs out below the cell.
  const int top = y + std::max(0, (cyCell - cyText) / 2);
  const int head = std::min(cyText, (w + 1) / 2);
  // Setting the lowest bit makes the width odd and at least 1, so it is symmetric about c: w = 7
  // gives 2, then 3.
  int shaft = (w / 3) | 1;
  const int shaftRows = cyText - head;
  if (bUp) {
    Triangle(pDC, c, top, head, x, x + w, color, true);
    Fill(pDC, c - shaft / 2, top + head, shaft, shaftRows, color);
  } else {
    Fill(pDC, c - shaft / 2, top, shaft, shaftRows, color);
    Triangle(pDC, c, top + shaftRows, head, x, x + w, color, false);
  }
}

void CDrawFunc::DrawEven(CDC* pDC, COLORREF color, int x, int y, int cx, int cyText) {
  if (pDC == nullptr || cx < 3 || cyText <= 0) return;
  Fill(pDC, x + 1, y + cyText / 2 - 2, cx - 2, 1, color);
  Fill(pDC, x + 1, y + cyText / 2 + 1, cx - 2, 1, color);
}

void CDrawFunc::DrawArtLine(CDC* pDC, int x1, int y1, int x2, int y2, BYTE nPattern, COLORREF fore, COLORREF back) {
  if (pDC == nullptr) return;
  // dy is held negative, so err = dx + dy carries the balance of both axes in one number.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy, x = x1, y = y1;
  for (int i = 0;; i++) {
    // The pattern is read from its highest bit and repeats every 8 pixels: 204 is 11001100, two
    // pixels on and two off.
    bool on = (nPattern >> (7 - i % 8)) & 1;
    if (on)
      pDC->SetPixel(x, y, fore);
    else if (back != CLR_NONE)
      pDC->SetPixel(x, y, back);
    // Tested after the pixel is set, so the end point is drawn and a line of zero length still
    // gives one pixel.
    if (x == x2 && y == y2) break;
    // Both tests below use this value from before either step; when both hold, the line moves
    // diagonally.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void CDrawFunc::DrawChartBorder(CDC* pDC, const CRect& rect, COLORREF color, int nWidth) {
  if (pDC == nullptr || rect.IsRectEmpty() || nWidth <= 0) return;
  if (rect.Width() <= 2 * nWidth || rect.Height() <= 2 * nWidth) {
    Fill(pDC, rect.left, rect.top, rect.Width(), rect.Height(), color);
    return;
  }
  Fill(pDC, rect.left, rect.top, rect.Width(), nWidth, color);
  Fill(pDC, rect.left, rect.bottom - nWidth, rect.Width(), nWidth, color);
  // The sides leave out the rows of the top and bottom edges; the test above ensures that some
  // rows remain between them.
  Fill(pDC, rect.left, rect.top + nWidth, nWidth, rect.Height() - 2 * nWidth, color);
  Fill(pDC, rect.right - nWidth, rect.top + nWidth, nWidth, rect.Height() - 2 * nWidth, color);
}

void CDrawFunc::DrawTextICON(CDC* pDC, const CRect& rect, LPCSTR szLabel, COLORREF back, COLORREF text) {
  if (pDC == nullptr || rect.IsRectEmpty()) return;
  Fill(pDC, rect.left, rect.top, rect.Width(), rect.Height(), back);
  if (szLabel == nullptr || *szLabel == 0) return;
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldText = pDC->SetTextColor(text);
  CRect r = rect;
  // DT_NOPREFIX shows an ampersand in the label as it is instead of underlining the next
  // character.
  pDC->DrawText(szLabel, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(oldMode);
}

int CDrawFunc::MapMinuteX(const CRect& rect, int t, int open, int close) {
  const long long span = (long long)close - open + 5;
  long long x = rect.left + 1;
  if (span > 0) x += (long long)(rect.right - rect.left - 2) * (t - open) / span;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  return (int)std::clamp<long long>(x, rect.left, std::max<long long>(rect.left, rect.right - 1));
}

void CBar::DrawBar(CDC* pDC, const CRect& rect, int nMax, int nValue, COLORREF color, int nStyle) {
  if (pDC == nullptr || rect.IsRectEmpty() || nMax <= 0 || nValue == kNoValue) return;
  const int v = std::clamp(nValue, 0, nMax);
  const int len = (int)((long long)rect.Width() * v / nMax);
  const int x = nStyle == 3 ? rect.right - len : rect.left;
  Fill(pDC, x, rect.top, len, rect.Height(), color);
}

void CKBar::DrawKBar(CDC* pDC, const CRect& rect, int nOpen, int nHigh, int nLow, int nClose, int nUpLimit, int nDownLimit,
                     COLORREF barColor, COLORREF frameColor) {
  if (pDC == nullptr || rect.IsRectEmpty() || nUpLimit <= nDownLimit) return;
  // One missing price drops the whole bar; mapped like a number, it would pass for a very low
  // price.
  for (int v : {nOpen, nHigh, nLow, nClose, nUpLimit, nDownLimit})
    if (v == kNoValue) return;
  const int h = rect.Height();
  // Higher prices get smaller rows. With limits 0 and 10 on 11 rows from row 0, price 9 lands on
  // row 1 and price 3 on row 7.
  auto Y = [&](int v) {
    long long y = rect.bottom - 1 - (long long)(v - nDownLimit) * (h - 1) / ((long long)nUpLimit - nDownLimit);
    return (int)std::clamp<long long>(y, rect.top, rect.bottom - 1);
  };
  const int cx = (rect.left + rect.right - 1) / 2;
  const int yh = Y(std::max(nHigh, nLow)), yl = Y(std::min(nHigh, nLow));
  Fill(pDC, cx, yh, 1, yl - yh + 1, frameColor);
  const int b0 = std::min(Y(nOpen), Y(nClose)), b1 = std::max(Y(nOpen), Y(nClose));
  // A body under three rows or columns has no inside to fill, so it becomes one block in the frame
  // colour. It is drawn after the wick and covers it.
  if (b1 - b0 < 2 || rect.Width() < 3) {
    Fill(pDC, rect.left, b0, rect.Width(), b1 - b0 + 1, frameColor);
    return;
  }
  Fill(pDC, rect.left + 1, b0 + 1, rect.Width() - 2, b1 - b0 - 1, barColor);
  Fill(pDC, rect.left, b0, rect.Width(), 1, frameColor);
  Fill(pDC, rect.left, b1, rect.Width(), 1, frameColor);
  Fill(pDC, rect.left, b0 + 1, 1, b1 - b0 - 1, frameColor);
  Fill(pDC, rect.right - 1, b0 + 1, 1, b1 - b0 - 1, frameColor);
}
