/*
 * Paints a narrow column of inspector lines from two stored inputs, the area rectangles and the
 * line groups. ApplyAreas turns the areas and the client rectangle into a title strip, one section
 * per area and a bottom strip, and runs again after each usable resize. Draw reads those
 * rectangles and groups without changing them, and OnPaint sends its output through a shared
 * memory DC. New areas, new data and the three message handlers do no drawing of their own; they
 * invalidate the window and leave the picture to OnPaint.
 */
#include "miratholm/chart/kline/CInspectWnd.h"

#include <algorithm>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr int kColBack = 20, kColFrame = 70, kColHeading = 299, kColUp = 28, kColDown = 29, kColFlat = 21;
constexpr int kFontSize = 15;

// One cache serves every window of this class and is built on first use. Sharing it relies on
// painting staying on the UI thread, one window at a time.
CMemDCCache& InspectMemDC() {
  static CMemDCCache cache;
  return cache;
}

// Measures with the font selected in dc at that moment, so the text font must be selected first.
// An exact match counts as fitting.
bool Fits(CDC* dc, const CString& text, const RECT& r) {
  const CSize s = dc->GetTextExtent(text);
  return s.cx <= r.right - r.left && s.cy <= r.bottom - r.top;
}

// Inverted rectangles count as empty too: a 3 pixel wide one inset by 2 on both sides runs from 2
// to 1.
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Does not stop at zero size, so the result has to go through IsEmptyRect before it is drawn into.
void Inset(RECT& r, int dx, int dy) {
  r.left += dx;
  r.right -= dx;
  r.top += dy;
  r.bottom -= dy;
}

void FrameRect(CDC* dc, const RECT& r, COLORREF c) {
  if (IsEmptyRect(r)) return;
  CBrush b(c);
  dc->FrameRect(&r, &b);
}

// Draws one line (label left, value right-aligned before the mark, the mark last) at the top of
// room and takes its height and the gap off room; false once room is used up.
bool DrawLine(CDC* dc, CColorScheme* scheme, const CInspectLine& line, RECT& room, bool withMark, int fontHeight, int gap,
              bool always = false) {
  if (IsEmptyRect(room)) return false;
  const CSize ls = dc->GetTextExtent(line.label), vs = dc->GetTextExtent(line.value);
  const CString mark = withMark ? line.extra : CString();
  const CSize ms = mark.IsEmpty() ? CSize(0, 0) : dc->GetTextExtent(mark);
  int h = std::max({static_cast<int>(ls.cy), static_cast<int>(vs.cy), static_cast<int>(ms.cy), fontHeight});
  // The last line may get less than its full height. With 10 pixels left and text 15 high, h is
  // 10, Fits refuses the text, and the rest of room is still used up, so the following call
  // returns false.
  h = std::min(h, static_cast<int>(room.bottom - room.top));
  RECT r = {room.left, room.top, room.right, room.top + h};
  dc->SetTextColor(line.color);
  RECT lr = r;
  lr.right = std::min(r.right, r.left + static_cast<int>(ls.cx));
  if (!line.label.IsEmpty() && (always || Fits(dc, line.label, r))) dc->DrawText(line.label, &lr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  int valueRight = r.right;
  if (!mark.IsEmpty()) {
    const int quarter = std::max(1, static_cast<int>(dc->GetTextExtent("9").cx) / 4);
    // At least half the line height, which leaves an arrow enough width even when the mark's
    // letter is narrow.
    const int markWidth = std::max(static_cast<int>(ms.cx), h / 2);
    RECT mr = {r.right - markWidth, r.top, r.right, r.bottom};
    CString m = mark;
    m.MakeUpper();
    // Any mark other than U, D or N draws nothing but still reserves its width, so the value moves
    // left all the same.
    if (m == "U" || m == "D") {
      DrawUpDownArrow(dc, m == "U", scheme->GetColor(m == "U" ? kColUp : kColDown), mr.left, mr.top + 2, markWidth,
                      h - 4, h - 4);
    } else if (m == "N") {
      dc->SetTextColor(scheme->GetColor(kColFlat));
      if (Fits(dc, "=", mr)) dc->DrawText("=", &mr, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      // The value below is drawn in the line's own colour, so the colour of the equals sign must
      // not stay selected.
      dc->SetTextColor(line.color);
    }
    valueRight = mr.left - quarter;
  }
  // The value never starts left of the label's end. With the label ending at 40, valueRight at 100
  // and a value 70 wide, the box is 40 to 100 and the value is left out unless always is set.
  RECT vr = {std::max(lr.right, valueRight - static_cast<int>(vs.cx)), r.top, valueRight, r.bottom};
  if (!line.value.IsEmpty() && vr.left >= lr.right && (always || Fits(dc, line.value, vr)))
    dc->DrawText(line.value, &vr, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  room.top = std::min(room.bottom, room.top + h + gap);
  return true;
}

}  // namespace

IMPLEMENT_DYNCREATE(CInspectWnd, CWnd)

BEGIN_MESSAGE_MAP(CInspectWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(0x604, OnColorChanged)
  ON_MESSAGE(0x605, OnRefresh)
  ON_MESSAGE(0x609, OnDisplayChanged)
END_MESSAGE_MAP()

void CInspectWnd::SetAreas(const std::vector<RECT>& areas) {
  if (areas.empty()) return;
  m_areas = areas;
  ApplyAreas();
}

bool CInspectWnd::InBareFullScreen() {
  IPaintHost* host = GetPaintHost();
  return host != nullptr && host->IsFullScreenNoToolBar(host->FindOwnerFrame(this));
}

void CInspectWnd::ApplyAreas() {
  // Without a window there is no client rectangle to work from; the areas stay stored and a later
  // size message applies them.
  if (m_areas.empty() || !m_hWnd) return;
  RECT c;
  GetClientRect(&c);
  // Ends 2 pixels above the first area. If that area starts at the client top, the clamp yields an
  // empty strip instead of an inverted one.
  m_rcTitle = {c.left, c.top, c.right, std::max(c.top, m_areas.front().top - 2)};
  // Rebuilt one to one from m_areas, so a section index is also an area index; Draw depends on
  // that.
  m_sections.clear();
  for (const RECT& a : m_areas) m_sections.push_back({c.left, a.top, c.right, a.bottom});
  const int margin = InBareFullScreen() ? 0 : 2;
  m_rcBottom = {c.left, std::min(c.bottom, m_areas.back().bottom + margin), c.right, c.bottom};
  Invalidate(TRUE);
}

void CInspectWnd::SetData(const std::vector<CInspectGroup>& groups) {
  m_groups = groups;
  if (m_hWnd) Invalidate(FALSE);
}

void CInspectWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Minimizing keeps the last rectangles instead of collapsing them to nothing.
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) ApplyAreas();
}

LRESULT CInspectWnd::OnColorChanged(WPARAM, LPARAM) {
  Invalidate(TRUE);
  return 1;
}

LRESULT CInspectWnd::OnDisplayChanged(WPARAM, LPARAM) {
  Invalidate(TRUE);
  return 0;
}

LRESULT CInspectWnd::OnRefresh(WPARAM, LPARAM) {
  m_groups.clear();
  Invalidate(TRUE);
  // Paints at once instead of waiting for the queue, so the cleared column is on screen before the
  // handler returns.
  UpdateWindow();
  return 0;
}

void CInspectWnd::OnPaint() {
  CPaintDC paint(this);
  RECT c;
  GetClientRect(&c);
  CDC* mem = InspectMemDC().GetMemDC(c.right, c.bottom, FALSE);
  // Without a memory DC the same drawing goes straight to the window, only unbuffered.
  if (!mem) {
    Draw(&paint);
    return;
  }
  Draw(mem);
  paint.BitBlt(0, 0, c.right, c.bottom, mem, 0, 0, SRCCOPY);
}

void CInspectWnd::Draw(CDC* dc) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  CFontRef* font = nullptr;
  if (!dc || !scheme || !GetFontMgr() || !GetFontMgr()->GetTextFont(kFontSize, &font) || !font) return;
  RECT c;
  GetClientRect(&c);
  dc->FillSolidRect(&c, scheme->GetColor(kColBack));
  const COLORREF frame = scheme->GetColor(kColFrame);
  FrameRect(dc, c, frame);
  FrameRect(dc, m_rcTitle, frame);
  for (const RECT& s : m_sections) FrameRect(dc, s, frame);
  const bool bare = InBareFullScreen();
  if (!bare) FrameRect(dc, m_rcBottom, frame);
  // Has to come before the first measurement: fontHeight and all Fits calls below depend on the
  // selected font.
  CFontSelector fs(dc, font->GetFont());
  dc->SetBkMode(TRANSPARENT);
  const int fontHeight = static_cast<int>(dc->GetTextExtent("9").cy);
  if (!m_groups.empty() && !m_groups[0].empty()) {
    RECT t = m_rcTitle;
    Inset(t, 2, 2);
    const CInspectLine& title = m_groups[0][0];
    dc->SetTextColor(title.color);
    if (!IsEmptyRect(t) && Fits(dc, title.value, t)) dc->DrawText(title.value, &t, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (m_bShowMainLines && !m_sections.empty()) {
    RECT room = m_sections[0];
    Inset(room, 2, 2);
    if (!IsEmptyRect(room)) {
      // The summary lines 1-4 stack up from the section's bottom.
      if (!m_groups.empty()) {
        const int n = std::min(static_cast<int>(m_groups[0].size()), 5);
        for (int i = n - 1; i >= 1 && !IsEmptyRect(room); --i) {
          const CInspectLine& line = m_groups[0][static_cast<size_t>(i)];
          const int h = std::min(std::max({fontHeight, static_cast<int>(dc->GetTextExtent(line.label).cy),
                                           static_cast<int>(dc->GetTextExtent(line.value).cy)}),
                                 static_cast<int>(room.bottom - room.top));
          RECT r = {room.left, room.bottom - h, room.right, room.bottom};
          DrawLine(dc, scheme, line, r, false, fontHeight, 0);
          // Takes the line and a 2 pixel gap off the bottom. For room 100 to 200 and h 15, the
          // line covers 185 to 200 and room then ends at 183.
          room.bottom = std::max(room.top, room.bottom - h - 2);
        }
      }
      // The separator lies on the raised bottom edge, and group 1 fills what is left above it from
      // the top down.
      if (!IsEmptyRect(room)) {
        CPen pen(PS_SOLID, 1, frame);
        CPenSelector ps(dc, &pen);
        dc->MoveTo(room.left, room.bottom);
        dc->LineTo(room.right, room.bottom);
      }
      if (m_groups.size() > 1)
        for (const CInspectLine& line : m_groups[1])
          if (!DrawLine(dc, scheme, line, room, true, fontHeight, 2)) break;
    }
  }
  for (size_t g = 2; g < m_groups.size(); ++g) {
    // With the main lines shown, section 0 belongs to the price chart and group 2 goes to section
    // 1; without them group 2 takes section 0.
    const size_t section = m_bShowMainLines ? g - 1 : g - 2;
    if (section >= m_sections.size()) break;
    RECT room = m_sections[section];
    Inset(room, 2, 2);
    // Skips just this section; a later one may still have height and lines.
    if (IsEmptyRect(room) || m_groups[g].empty()) continue;
    const CInspectLine& head = m_groups[g][0];
    const int h = std::min(std::max(fontHeight, static_cast<int>(dc->GetTextExtent(head.label).cy)),
                           static_cast<int>(room.bottom - room.top));
    RECT hr = {room.left, room.top, room.right, room.top + h};
    dc->FillSolidRect(&hr, scheme->GetColor(kColHeading));
    dc->SetTextColor(head.color);
    if (Fits(dc, head.label, hr)) dc->DrawText(head.label, &hr, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    room.top = std::min(room.bottom, room.top + h + 2);
    for (size_t i = 1; i < m_groups[g].size(); ++i)
      if (!DrawLine(dc, scheme, m_groups[g][i], room, true, fontHeight, 2)) break;
  }
  if (!m_groups.empty() && m_groups[0].size() >= 6) {
    RECT room = m_rcBottom;
    // In bare full screen the strip gives up its vertical inset and line gaps, and the last
    // argument of DrawLine makes the text appear even if it is cut off.
    Inset(room, 2, bare ? 0 : 2);
    for (size_t i = 5; i < m_groups[0].size(); ++i)
      if (!DrawLine(dc, scheme, m_groups[0][i], room, false, fontHeight, bare ? 0 : 2, bare)) break;
  }
}
