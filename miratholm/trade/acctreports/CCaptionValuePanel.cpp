/*
 * Lays out and paints labelled values in columns that fill from top to bottom. SetShape stores the
 * counts, SetCells copies the strings and colours, and Draw then measures the texts, derives the
 * column widths and walks the cells in order. One Geometry, m_g, carries the current cell's four
 * rectangles along: Draw moves it down a row, ColumnStep moves it to the next column, and DrawCell
 * paints from it. Both helpers rely on members that Draw fills before its cell loop.
 */
#include "miratholm/trade/acctreports/CCaptionValuePanel.h"

#include <algorithm>
#include <new>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/codepage.h"

namespace {

// Only the right edge moves, so the result may run past the panel's right edge; DrawCell cuts it
// there.
void AtLeast(CRect& r, int width) {
  if (r.Width() < width) r.right = r.left + width;
}

}  // namespace

// The numbers are stored unchecked. The lower limits are applied where they are used: three
// columns in SetCells, three cells in SetCells and Draw, a divisor of one in Draw and ColumnStep.
BOOL CCaptionValuePanel::SetShape(int columns, int cells, int divisor) {
  m_nColumns = columns;
  m_nCells = cells;
  m_nDivisor = divisor;
  return TRUE;
}

// Each array that is given must hold m_nCells entries. The vectors get at least three elements,
// but the copy loop also stops at m_nCells: with one cell only index 0 is read and the two added
// cells stay empty.
BOOL CCaptionValuePanel::SetCells(const CString* texts, const CString* seconds, const COLORREF* colours) {
  const int c = std::max(m_nColumns, 3), n = std::max(m_nCells, 3);
  try {
    m_captions.assign(static_cast<size_t>(n), CString());
    m_texts.assign(static_cast<size_t>(n), CString());
    m_seconds.assign(static_cast<size_t>(n), CString());
    m_capSizes.assign(static_cast<size_t>(n), CRect());
    m_textSizes.assign(static_cast<size_t>(n), CRect());
    m_secondSizes.assign(static_cast<size_t>(n), CRect());
    m_capColumns.assign(static_cast<size_t>(c), CRect());
    m_textColumns.assign(static_cast<size_t>(c), CRect());
    m_secondColumns.assign(static_cast<size_t>(c), CRect());
    m_colours.assign(static_cast<size_t>(n), RGB(0, 0, 255));
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Error : Insufficient memory", MB_OK);
    return FALSE;
  }
  // Absence is kept as a flag because the layout treats a panel without values differently from
  // one whose values are empty strings.
  m_bNoTexts = texts == nullptr;
  m_bNoSeconds = seconds == nullptr;
  for (int i = 0; i < n && i < m_nCells; ++i) {
    if (texts) m_texts[static_cast<size_t>(i)] = texts[i];
    if (seconds) m_seconds[static_cast<size_t>(i)] = seconds[i];
    if (colours) m_colours[static_cast<size_t>(i)] = colours[i];
  }
  // Only the column count is raised here. The cell count stays as given, so that Draw can tell
  // given cells from added ones when it assigns captions.
  m_nColumns = c;
  return TRUE;
}

// DT_CALCRECT makes DrawText size the rectangle without painting. With a null font the DC's
// current font is measured and nothing has to be put back.
int CCaptionValuePanel::Width(CDC* pDC, CFont* font, const CString& text) const {
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  CRect r(0, 0, 0, 0);
  pDC->DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE);
  if (old) pDC->SelectObject(old);
  return r.Width();
}

BOOL CCaptionValuePanel::Draw(int left, int top, int right, int bottom, CDC* pDC, CFont* captionFont, CFont* valueFont,
                              UINT captionBase) {
  // Without the clamp a negative count cast to size_t would ask for an enormous vector.
  std::vector<CString> captions(static_cast<size_t>(std::max(m_nCells, 0)));
  for (size_t i = 0; captionBase != 0 && i < captions.size(); ++i) captions[i].LoadString(captionBase + static_cast<UINT>(i));
  return Draw(left, top, right, bottom, pDC, captionFont, valueFont, captions);
}

BOOL CCaptionValuePanel::Draw(int left, int top, int right, int bottom, CDC* pDC, CFont* captionFont, CFont* valueFont,
                              const std::vector<CString>& captions) {
  // Having nothing to draw counts as success. The column test also guards the divisions by
  // m_nColumns below.
  if (!pDC || m_nColumns <= 0) return TRUE;
  // Preparation: at least three cells, their captions, and every text measured.
  const int given = m_nCells;
  // The raised count is stored because DrawCell tests its index against m_nCells.
  const int n = std::max(m_nCells, 3);
  m_nCells = n;
  // SetCells may not have run, or may have run for another count, and the loops below index all
  // these vectors up to n.
  for (std::vector<CString>* v : {&m_captions, &m_texts, &m_seconds}) v->resize(static_cast<size_t>(n));
  for (std::vector<CRect>* v : {&m_capSizes, &m_textSizes, &m_secondSizes}) v->resize(static_cast<size_t>(n));
  m_colours.resize(static_cast<size_t>(n), RGB(0, 0, 255));
  for (int i = 0; i < n; ++i)
    m_captions[static_cast<size_t>(i)] = i < given && i < static_cast<int>(captions.size()) ? captions[static_cast<size_t>(i)] : CString();
  m_pDC = pDC;
  m_pCaptionFont = captionFont;
  m_pValueFont = valueFont;
  auto measure = [&](CFont* font, const CString& t) {
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    CRect r(0, 0, 0, 0);
    pDC->DrawText(t, &r, DT_CALCRECT | DT_SINGLELINE);
    if (old) pDC->SelectObject(old);
    return r;
  };
  for (int i = 0; i < n; ++i) {
    m_capSizes[static_cast<size_t>(i)] = measure(captionFont, m_captions[static_cast<size_t>(i)]);
    if (!m_bNoTexts) m_textSizes[static_cast<size_t>(i)] = measure(valueFont, m_texts[static_cast<size_t>(i)]);
    if (!m_bNoSeconds) m_secondSizes[static_cast<size_t>(i)] = measure(valueFont, m_seconds[static_cast<size_t>(i)]);
  }
  pDC->SetBkMode(TRANSPARENT);
  // These two widths are the units of the layout: m_cw is the room kept for a colon and the
  // measure for shortening texts, m_pw the spacing between parts and the width of a parenthesis.
  m_cw = Width(pDC, captionFont, ACP("國"));
  m_pw = Width(pDC, valueFont, "(");
  m_L = left, m_T = top, m_R = right, m_B = bottom;
  // Cells per column, rounded down: 6 cells in 3 columns give 2, while 3 cells in 3 columns give
  // 1, which means a single row.
  m_D = n / m_nColumns;
  m_W = (right - left) / m_nColumns;
  const int D = m_D, d = std::max(m_nDivisor, 1);
  const BOOL texts = !m_bNoTexts, seconds = !m_bNoSeconds;
  // Column widths (and the first column's heights): the widest of a column's cells.
  int capH = 0, txtH = 0, secH = 0;
  for (int j = 0; j < 3; ++j) {
    m_capW[j] = m_txtW[j] = m_secW[j] = 0;
    // With D = 2, column 1 covers cells 2 and 3.
    const int from = D > 1 ? j * D : j, to = D > 1 ? j * D + D - 1 : j;
    for (int i = from; i <= to && i < n; ++i) {
      m_capW[j] = std::max(m_capW[j], m_capSizes[static_cast<size_t>(i)].Width());
      if (texts) m_txtW[j] = std::max(m_txtW[j], m_textSizes[static_cast<size_t>(i)].Width());
      if (seconds) m_secW[j] = std::max(m_secW[j], m_secondSizes[static_cast<size_t>(i)].Width());
      if (j == 0) {
        capH = std::max(capH, m_capSizes[static_cast<size_t>(i)].Height());
        txtH = std::max(txtH, m_textSizes[static_cast<size_t>(i)].Height());
        secH = std::max(secH, m_secondSizes[static_cast<size_t>(i)].Height());
      }
    }
    // The column vectors are still empty when Draw runs without SetCells.
    if (j < static_cast<int>(m_capColumns.size())) {
      m_capColumns[static_cast<size_t>(j)] = CRect(0, 0, m_capW[j], capH);
      m_textColumns[static_cast<size_t>(j)] = CRect(0, 0, m_txtW[j], txtH);
      m_secondColumns[static_cast<size_t>(j)] = CRect(0, 0, m_secW[j], secH);
    }
  }
  // One height serves all rows. It comes from the first column's captions and values; second
  // values count only when there are no first ones.
  m_rh = capH;
  if (texts) m_rh = std::max(m_rh, txtH);
  else if (seconds) m_rh = std::max(m_rh, secH);
  const int cw = m_cw, pw = m_pw, W = m_W, R = m_R, rh = m_rh;
  const int *capW = m_capW, *txtW = m_txtW, *secW = m_secW;

  // The first column's geometry.
  Geometry& g = m_g;
  g.caption = CRect(left, top, left + capW[0] + cw, top + rh);
  g.text = g.second = g.colon = CRect();
  if (texts) {
    // A value gets what its column leaves after caption, colon and spacing. With W = 200, a
    // caption of 24, m_cw = 16 and m_pw = 8 that is 200 - 24 - 8 - 16 = 152, so from a left edge
    // of 0 the box runs from 40 to 192.
    const int w = !seconds ? W - capW[0] - pw - cw : (W - d * pw - capW[0] - cw) / d;
    g.text = CRect(g.caption.right, top, g.caption.right + w, top + rh);
    AtLeast(g.text, txtW[0]);
  }
  if (seconds) {
    const int l = texts ? g.text.right + pw : g.caption.right;
    const int r = texts ? l + (W - d * pw - capW[0] - cw) / d : g.caption.right + W - capW[0] - pw - cw;
    g.second = CRect(l, top, r, top + rh);
    // The two extra m_pw are for the parentheses DrawCell puts around a second value that stands
    // beside a first one.
    AtLeast(g.second, secW[0] + (texts ? 2 * pw : 0));
  }
  // Room the later columns need at their widest texts, spacing included. Each branch below takes
  // off the parts that do not apply to its combination of values.
  const int need1 = 11 * pw + 2 * cw + capW[1] + capW[2] + txtW[1] + txtW[2] + secW[0] + secW[1] + secW[2];
  const int need2 = need1 - 3 * pw;

  for (int i = 0; i < n; ++i) {
    if (i < D) {
      // Room for the later columns.
      if (texts && !seconds) {
        // The first column gives up spare width to the later ones, but never shrinks below its own
        // widest text.
        const int keep = need1 - 9 * pw - secW[1] - secW[2];
        if (g.text.Width() > txtW[0] && R - g.text.right < keep) g.text.right = std::max<int>(g.text.left + txtW[0], R - keep);
      } else if (texts && seconds) {
        if (g.text.Width() > txtW[0] && R - g.text.right < need1) {
          g.text.right = std::max<int>(g.text.left + txtW[0], R - need1);
          g.second.left = g.text.right + pw;
          g.second.right = g.text.right + 3 * pw + secW[0];
        }
        if (g.second.Width() > 2 * pw + secW[0] && R - g.second.right < need2 - secW[0])
          g.second.right = std::max<int>(g.second.left + 2 * pw + secW[0], R - (need2 - secW[0]));
      } else if (seconds) {
        const int keep = need2 - 6 * pw - secW[0];
        if (g.second.Width() > secW[0] && R - g.second.right < keep)
          g.second.right = std::max<int>(g.second.left + secW[0], R - keep);
      }
    }
    // Only cells D and 2 * D start a column, so cells past the third column's share go on below
    // it: with 7 cells and D = 2, cell 6 lands under cell 5.
    if (D > 0 && i > 0 && (i == D || i == 2 * D) && i / D <= 2) {
      const int k = i / D;
      // The new column's caption width must be in place first, since ColumnStep works with the
      // caption's right edge.
      g.caption.right = g.caption.left + capW[k] + cw;
      ColumnStep(k);
      if ((!texts || !seconds) && D > 1) {
        g.caption.OffsetRect(-1, 0);
        g.text.OffsetRect(-1, 0);
        g.second.OffsetRect(-1, 0);
      } else if (texts && seconds) {
        g.caption.OffsetRect(1, 0);
      }
    }
    // The sixth cell of a panel of six (its last) sits a pixel lower.
    if (i == 5 && n <= 6)
      for (CRect* r : {&g.caption, &g.colon, &g.text, &g.second}) r->OffsetRect(0, 1);
    // The colon follows this cell's own caption, not the widest one of the column, so it is placed
    // anew for each cell.
    g.colon = CRect(g.caption.left + m_capSizes[static_cast<size_t>(i)].Width(), g.caption.top,
                    g.caption.left + m_capSizes[static_cast<size_t>(i)].Width() + cw, g.caption.bottom);
    DrawCell(i);
    if (D > 1)
      for (CRect* r : {&g.caption, &g.colon, &g.text, &g.second}) r->OffsetRect(0, rh);
  }
  return TRUE;
}

void CCaptionValuePanel::ColumnStep(int k) {
  Geometry& g = m_g;
  const BOOL texts = !m_bNoTexts, seconds = !m_bNoSeconds;
  const int D = m_D, W = m_W, R = m_R, L = m_L, cw = m_cw, pw = m_pw, rh = m_rh, d = std::max(m_nDivisor, 1);
  const int *capW = m_capW, *txtW = m_txtW, *secW = m_secW;
  // Undoes the row steps of the finished column: two rows of 16 make 32. A single row never moved
  // down.
  const int up = D > 1 ? D * rh : 0;
  g.caption.OffsetRect(W, -up);
  // Free space between the previous column and the caption, at least 0. Without values no box
  // marks where that column ends, so its end is summed from the caption widths.
  auto gap = [&]() {
    int v;
    if (seconds) v = g.caption.left - g.second.right;
    else if (texts) v = g.caption.left - g.text.right;
    else if (k == 1) v = g.caption.left - capW[0] - cw - L;
    else v = g.caption.left - 2 * cw - capW[1] - capW[0] - m_nGap2 - L;
    (k == 1 ? m_nGap2 : m_nGap3) = std::max(v, 0);
  };
  gap();
  auto moveTo = [&](int x) { g.caption.OffsetRect(x - g.caption.left, 0); };
  if (seconds && g.caption.left > g.second.right + pw) moveTo(g.second.right + pw);
  if (texts && !seconds && g.caption.left > g.text.right + pw) {
    // The shift below equals the overshoot, so a caption moves left only as far as the remaining
    // columns need to end at R.
    const int f = capW[2] + 3 * pw + txtW[2] + cw;
    if (k == 1) {
      const int e = capW[1] + 4 * pw + txtW[1] + cw;
      if (R < m_nGap3 + g.caption.left + f + e - 6 * pw) g.caption.OffsetRect(6 * pw + R - m_nGap3 - g.caption.left - f - e, 0);
    } else if (R < g.caption.left + f - 3 * pw) {
      g.caption.OffsetRect(3 * pw + R - g.caption.left - f, 0);
    }
  }
  if (!texts && !seconds) {
    if (k == 1) {
      // For example, a caption ending at 87 followed by a third of 16 + 16 reaches 119; with R =
      // 117 and no third gap it moves left by 2.
      if (!(cw + capW[0] + L >= g.caption.left || R >= m_nGap3 + g.caption.right + capW[2] + cw))
        g.caption.OffsetRect(R - g.caption.right - m_nGap3 - capW[2] - cw, 0);
    } else if (capW[1] + 2 * cw + capW[0] + m_nGap2 + L < g.caption.left && R < g.caption.right) {
      g.caption.OffsetRect(R - g.caption.right, 0);
    }
  }
  // Never over the previous column's values; the gap is taken again where the caption now
  // stands (without values too: the third column's bounds read the second's gap).
  if (seconds || texts) {
    const int least = (seconds ? g.second.right : g.text.right) + pw;
    if (g.caption.left < least) {
      g.caption.left = least;
      g.caption.right = least + capW[k] + cw;
    }
  }
  gap();
  if (!seconds && !texts) {
    // Pulling left may have gone too far, so the caption is held behind the captions before it.
    const int least = k == 1 ? capW[0] + cw + L : capW[1] + 2 * cw + capW[0] + m_nGap2 + L;
    g.caption.left = std::max<int>(g.caption.left, least);
    g.caption.right = g.caption.left + capW[k] + cw;
  }
  g.colon.OffsetRect(0, -up);
  // The second column's share for one value box.
  const int C = (W - d * pw - cw - capW[1]) / d;
  if (texts) {
    g.text.OffsetRect(0, -up);
    g.text.left = g.caption.right;
    if (k == 1) {
      g.text.right = g.text.left + C;
      if (txtW[1] < C) {
        int t = capW[2] + txtW[2] + secW[2] + secW[1] + 7 * pw + cw;
        if (!seconds) t -= 6 * pw + secW[1] + secW[2];
        g.text.right = std::min<int>(g.text.right, R - t);
      }
    } else if (!seconds) {
      g.text.right = R;
    } else {
      g.text.right = g.text.left + (W - capW[2] - cw - pw) / d;
      if (g.text.Width() > txtW[2] && g.text.right > R - 3 * pw - secW[2]) g.text.right = R - secW[2] - 3 * pw;
    }
    // The widest text overrides the limits above, even past R; DrawCell then shortens what does
    // not fit.
    AtLeast(g.text, txtW[k]);
  }
  if (seconds) {
    g.second.OffsetRect(0, -up);
    g.second.left = texts ? g.text.right + pw : g.caption.right;
    if (k == 1) {
      g.second.right = g.second.left + C;
      // Room for the third column when both values are shown; without first values the surplus is
      // taken off again below.
      const int u = capW[2] + txtW[2] + secW[2] + 4 * pw + cw;
      if (texts && secW[1] + 2 * pw < C) g.second.right = std::min<int>(g.second.right, R - u);
      if (!texts && secW[1] < C) g.second.right = std::min<int>(g.second.right, R - (u - 3 * pw - txtW[2]));
    } else {
      g.second.right = texts ? g.second.left + (W - capW[2] - cw) / d : R;
    }
    AtLeast(g.second, secW[k] + (texts ? 2 * pw : 0));
  }
}

// Caption, colon and values share the cell's colour. Each part decides from the distance between
// its own left edge and R whether it appears in full, as dots or not at all.
void CCaptionValuePanel::DrawCell(int i) {
  CDC* dc = m_pDC;
  if (!dc || i < 0 || i >= m_nCells) return;
  const size_t s = static_cast<size_t>(i);
  const int R = m_R, B = m_B, cw = m_cw;
  const BOOL texts = !m_bNoTexts;
  dc->SetTextColor(m_colours[s]);
  auto cut = [&](CRect r) {
    r.right = std::min<int>(r.right, R);
    return r;
  };
  // A row that would cross the bottom edge is left out whole rather than clipped.
  auto shown = [&](const CRect& r, const CString& t) { return r.left < R && r.bottom <= B && !t.IsEmpty(); };
  auto draw = [&](CFont* font, const CString& t, CRect r, UINT format) {
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->DrawText(t, &r, format | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (old) dc->SelectObject(old);
  };
  const CString& caption = m_captions[s];
  if (CRect r = cut(m_g.caption); shown(r, caption)) {
    // With m_cw = 16, more than 32 pixels show the caption, 17 to 32 a dot, and less nothing.
    const int room = R - r.left;
    if (room > 2 * cw) draw(m_pCaptionFont, caption, r, DT_LEFT | DT_BOTTOM);
    else if (room > cw) draw(m_pCaptionFont, ".", r, DT_RIGHT | DT_BOTTOM);
  }
  if (CRect r = cut(m_g.colon); shown(r, caption) && R - cw - r.left > 0) {
    if (R - cw - r.left < cw - 2) draw(m_pCaptionFont, ".", r, DT_RIGHT | DT_BOTTOM);
    else draw(m_pCaptionFont, ":", r, DT_CENTER | DT_BOTTOM);
  }
  const CString& text = m_texts[s];
  if (CRect r = cut(m_g.text); texts && shown(r, text)) {
    const int room = R - r.left;
    // A lone value starts right after the colon; with a second value it is set right, next to the
    // parenthesis.
    const UINT whole = m_bNoSeconds ? DT_LEFT | DT_BOTTOM : DT_RIGHT | DT_BOTTOM;
    // Narrow values need little room to be tried in full. With m_cw = 16, a value of 48 or wider
    // needs 64 pixels, shows ".." from 33 to 63 and "." from 15 to 32.
    if (m_textSizes[s].Width() < 3 * cw) {
      if (room > cw) draw(m_pValueFont, text, r, whole);
      else if (room > cw - 2) draw(m_pValueFont, ".", r, DT_RIGHT | DT_TOP);
    } else if (room >= 4 * cw) {
      draw(m_pValueFont, text, r, whole);
    } else if (room > 2 * cw) {
      draw(m_pValueFont, "..", r, DT_RIGHT | DT_TOP);
    } else if (room > cw - 2) {
      draw(m_pValueFont, ".", r, DT_RIGHT | DT_TOP);
    }
  }
  const CString& second = m_seconds[s];
  if (CRect r = cut(m_g.second); !m_bNoSeconds && shown(r, second)) {
    const int room = R - r.left;
    // Beside a first value the parentheses take space, so a room of exactly m_cw still gives a
    // dot; alone, the value is drawn there.
    const bool dot = texts ? room <= cw : room < cw;
    if (room > cw - 2) {
      if (dot) draw(m_pValueFont, ".", r, DT_RIGHT | DT_BOTTOM);
      else draw(m_pValueFont, texts ? "(" + second + ")" : second, r, DT_LEFT | DT_BOTTOM);
    }
  }
}
