/*
 * Measures and draws eight label, colon and value items in three columns, squeezing the space
 * between columns before it shortens text. SetLayout only stores the shape and SetTexts sizes the
 * arrays to it, so SetTexts has to follow every SetLayout and come before Draw. Draw moves one
 * label rectangle and one value rectangle through the columns and passes copies to DrawItem, which
 * decides between full text, a dot and nothing. The gaps between columns are kept in m_gap2 and
 * m_gap3, which DrawItem reads as well.
 */
#include "miratholm/common/controls/CReportSummaryPanel.h"

#include <algorithm>
#include <new>

#include "clientlibs/goxUtil/DCGuards.h"
#include "miratholm/common/paint/DCGuards.h"
#include "platform/win32/codepage.h"

namespace {
// Bottom alignment keeps a label and its value on a common lower edge when their fonts differ in
// height.
constexpr UINT kLabelFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_BOTTOM;
constexpr UINT kDotFormat = kLabelFormat | DT_RIGHT;
constexpr UINT kColonDotFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_RIGHT;
constexpr UINT kColonFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
constexpr COLORREF kDefaultColour = RGB(0, 0, 255);  // 0xFF0000 as a COLORREF: blue
constexpr COLORREF kItem5Colour = RGB(255, 0, 0);

// DT_CALCRECT only sizes the rectangle and draws nothing; the result depends on the font selected
// in dc at the time.
CRect Measure(CDC* dc, const CString& text) {
  CRect r(0, 0, 0, 0);
  CString t = text;
  dc->DrawText(t, &r, DT_CALCRECT | DT_SINGLELINE);
  return r;
}
}  // namespace

BOOL CReportSummaryPanel::SetLayout(int columns, int count) {
  m_columns = columns;
  m_count = count;
  return TRUE;
}

int CReportSummaryPanel::ColumnOf(int item) const { return item <= 2 ? 0 : item <= 4 ? 1 : 2; }

// Everything that can run out of memory is built in local vectors first and swapped in afterwards,
// so a failure leaves the previous texts and colours as they were.
BOOL CReportSummaryPanel::SetTexts(const CString* values, const COLORREF* colours) {
  try {
    std::vector<CString> labels(static_cast<size_t>(std::max(m_count, 0)));
    std::vector<CString> vals(labels.size());
    std::vector<CRect> labelColumns(static_cast<size_t>(std::max(m_columns, 0)));
    std::vector<CRect> valueColumns(labelColumns.size());
    std::vector<COLORREF> cols(labels.size());
    for (int i = 0; i < m_count; ++i) {
      // Without new values the arrays are only resized: the values set before stay.
      if (values != nullptr) vals[i] = values[i];
      else if (static_cast<size_t>(i) < m_values.size()) vals[i] = m_values[i];
      cols[i] = colours != nullptr ? colours[i] : kDefaultColour;
    }
    m_labels.swap(labels);
    m_values.swap(vals);
    m_labelColumns.swap(labelColumns);
    m_valueColumns.swap(valueColumns);
    m_colours.swap(cols);
    // Once values have been given, the panel stays in value mode, also after later calls without
    // them.
    if (values != nullptr && m_count > 0) m_labelsOnly = FALSE;
  } catch (const std::bad_alloc&) {
    ::MessageBoxA(nullptr, "Error : Insufficient memory", AfxGetAppName(), MB_OK);
    return FALSE;
  }
  return TRUE;
}

BOOL CReportSummaryPanel::Draw(RECT panel, CDC* dc, CFont* labelFont, CFont* valueFont, UINT firstLabelId,
                               BOOL plainItem5) {
  // The layout is that of eight items in three columns; other shapes draw nothing.
  if (dc == nullptr || m_count < 8 || m_columns < 3 || m_labels.size() < 8 || m_labelColumns.size() < 3) return TRUE;
  const CRect P(panel);
  int oldMode = dc->SetBkMode(TRANSPARENT);
  CFontSelector font(dc, labelFont);
  for (int i = 0; i < m_count; ++i) m_labels[i].LoadString(firstLabelId + i);

  // K, the width of one full-width character in the label font, is the slot for the colon and the
  // unit for the limits in DrawItem. Q, taken in the value font, is the space after a value.
  CRect wide = Measure(dc, ACP("國"));
  const int K = wide.Width(), KH = wide.Height();
  font.Select(valueFont);
  const int Q = Measure(dc, "(").Width();

  int LW[3] = {0, 0, 0}, VW[3] = {0, 0, 0};
  int lh0 = 0, vh0 = 0;
  for (int c = 0; c < 3; ++c) {
    m_labelColumns[c] = m_valueColumns[c] = CRect(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
      if (ColumnOf(i) != c) continue;
      font.Select(labelFont);
      CRect l = Measure(dc, m_labels[i]);
      // Keeps the widest text of the column; only the widths are used later.
      if (l.Width() >= m_labelColumns[c].Width()) m_labelColumns[c] = l;
      font.Select(valueFont);
      CRect v = Measure(dc, m_values[i]);
      if (v.Width() >= m_valueColumns[c].Width()) m_valueColumns[c] = v;
      if (c == 0) {
        lh0 = std::max(lh0, l.Height());
        vh0 = std::max(vh0, v.Height());
      }
    }
    LW[c] = m_labelColumns[c].Width();
    VW[c] = m_valueColumns[c].Width();
  }
  // Column 0 alone sets the row height for all three columns.
  const int h = std::max(lh0, vh0);
  const int step = 3 * h / 2;
  const bool values = !m_labelsOnly;

  CRect L(P.left, P.top, P.left + LW[0] + K, P.top + h);
  CRect V = values ? CRect(L.right, P.top, L.right + VW[0] + Q, P.top + h) : CRect(0, 0, 0, 0);
  auto labelWidth = [&](int i) {
    font.Select(labelFont);
    return Measure(dc, m_labels[i]).Width();
  };
  auto item = [&](int i) {
    // The colon follows the item's own label text, while values start at the common edge L.right.
    // The extra K in L leaves room for the colon after the longest label.
    CRect C(L.left + labelWidth(i), L.top, L.left + labelWidth(i) + K, L.bottom);
    DrawItem(i, P, L, C, V, dc, labelFont, valueFont, plainItem5, K);
  };
  auto down = [&](int by) {
    L.OffsetRect(0, by);
    V.OffsetRect(0, by);
  };
  for (int i = 0; i <= 2; ++i) {
    item(i);
    down(step);
  }

  // Moves L from the previous column to column n, counted from 1. It starts a third of the panel
  // further right for three columns, is pushed clear of the previous values, then pulled back left
  // if the remaining columns would pass the panel's edge.
  auto place = [&](int n) {
    const int c = n - 1;
    // With P.top 0 and h and KH both 16, column 0 has its rows at 0, 24 and 48 and leaves L.top at
    // 72. The shift of -39 puts items 3 and 4 at 33 and 49. The next shift and the later step back
    // of 25 put items 5 to 7 at 1, 25 and 49.
    L.OffsetRect((P.right - P.left) / m_columns, 1 - 5 * KH / 2);
    V.top = L.top;
    V.bottom = L.bottom;
    if (L.left < V.right) L.OffsetRect(V.right - L.left, 0);
    auto record = [&] {
      int& gap = n == 2 ? m_gap2 : m_gap3;
      if (values)
        gap = L.left - V.right;
      else if (n == 2)
        gap = std::max(0, static_cast<int>(L.left - (P.left + LW[0] + K)));
      else
        gap = std::max(0, static_cast<int>(L.left - (P.left + LW[0] + LW[1] + 2 * K + m_gap2)));
    };
    // The gap is needed at once, because the overflow below is computed from it.
    record();
    int overflow = 0;
    if (values) {
      int need = n == 2 ? V.right + m_gap2 + (LW[1] + VW[1] + K + Q) + (LW[2] + VW[2] + K) + 1
                        : V.right + m_gap3 + (LW[2] + VW[2] + K) + 1;
      overflow = need - P.right;
    } else if (n == 2) {
      if (L.left > P.left + LW[0] + K) overflow = P.left + LW[0] + LW[1] + LW[2] + 3 * K + m_gap2 + 1 - P.right;
    } else if (L.left > P.left + LW[0] + LW[1] + 2 * K) {
      overflow = P.left + LW[0] + LW[1] + LW[2] + 3 * K + m_gap2 + m_gap3 + 1 - P.right;
    }
    // If the previous values end at 96, L.left is 100 and need is 303 for a right edge of 300, L
    // moves to 97 and the gap falls from 4 to 1. An overflow of 10 would stop at 96, with no gap.
    if (overflow > 0) L.OffsetRect(-overflow, 0);
    if (L.left < V.right) L.left = V.right;
    // Without values V is empty and holds nothing back, so the limit comes from the label widths.
    if (!values) L.left = std::max(static_cast<int>(L.left), n == 2 ? P.left + LW[0] + K : P.left + LW[0] + LW[1] + 2 * K);
    L.right = L.left + LW[c] + K;
    // Recorded again, since the moves above may have changed the gap.
    record();
    if (values) V = CRect(L.right, L.top, L.right + VW[c] + (n == 2 ? Q : 0), L.bottom);
  };

  L.right = L.left + LW[1] + K;
  place(2);
  for (int i = 3; i <= 4; ++i) {
    item(i);
    down(h);
  }
  L.right = L.left + LW[2] + K;
  place(3);
  down(-(step + 1));
  for (int i = 5; i <= 7; ++i) {
    item(i);
    down(step);
  }
  dc->SetBkMode(oldMode);
  return TRUE;
}

void CReportSummaryPanel::DrawItem(int i, const RECT& P, CRect L, CRect C, CRect V, CDC* dc, CFont* labelFont,
                                   CFont* valueFont, BOOL plainItem5, int K) {
  dc->SetTextColor(m_colours[i]);
  CFontSelector font(dc, labelFont);
  L.right = std::min(L.right, P.right);
  int w = P.right - L.left;
  // With K 12, a label with up to 12 pixels to the panel's edge is left out, 13 to 24 give a dot,
  // and more gives the text with an ellipsis if needed.
  if (w > 0 && L.bottom < P.bottom && w > K) {
    if (w <= 2 * K)
      dc->DrawText(CString("."), &L, kDotFormat);
    else
      dc->DrawText(m_labels[i], &L, kLabelFormat);
  }
  C.right = std::min(C.right, P.right);
  w = P.right - C.left - K;
  // Here w is what remains beyond the colon's slot: with K 12, 1 to 9 give a dot and 10 or more
  // the colon.
  if (w > 0 && C.bottom < P.bottom) dc->DrawText(CString(w < K - 2 ? "." : ":"), &C, w < K - 2 ? kColonDotFormat : kColonFormat);
  if (m_labelsOnly) return;
  font.Select(valueFont);
  if (i <= 2 || (m_gap2 == 0 && m_gap3 == 0)) V.right = std::min(V.right, P.right);
  w = P.right - V.left;
  if (w > 0 && V.bottom < P.bottom) {
    CColorText colour(dc);
    if (i == 5 && !plainItem5) colour.SetTextColor(kItem5Colour);
    // With K 12, 10 pixels or fewer draw nothing, 11 a dot, and 12 or more the value.
    if (w <= K - 2) return;
    if (w < K)
      dc->DrawText(CString("."), &V, kDotFormat);
    else
      dc->DrawText(m_values[i], &V, kLabelFormat);
  }
}
