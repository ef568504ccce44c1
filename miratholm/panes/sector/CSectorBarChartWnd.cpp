/*
 * Draws one bar per sector member and answers the mouse over it. A paint runs the whole chain:
 * Recalc reads the host's keys into m_values and the range, then Paint lays out the scale, names
 * and bars and stores their rectangles in m_labels and m_slots. The mouse handlers test points
 * against those stored rectangles, so before the first paint they find no member. Hovering changes
 * m_hover, m_tip and m_tipAt and asks for a repaint, and that paint draws the underline and the
 * tip. Clicks go to the host, which the window does not own.
 */
#include "miratholm/panes/sector/CSectorBarChartWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/sector/CSectorDynamicWnd.h"
#include "miratholm/panes/sector/CSectorMemberGrid.h"
#include "miratholm/panes/sector/SectorHost.h"
#include "miratholm/panes/sector/SectorValues.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColText = 21, kColUp = 28, kColDown = 29, kColShare = 34, kColPlot = 41, kColFrame = 70,
              kColDots = 73;
constexpr UINT kStrTitleBase = 40310;  // + type: the measure's name
// Pixels between two bar columns. A name may use this gap too, so the room for a name is the
// column plus kGap.
constexpr int kGap = 6;
constexpr UINT kStrNameLabel = 40302, kStrNationalLabel = 62697, kStrChangeLabel = 40306, kStrShareLabel = 40308,
               kStrShareChangeLabel = 40310;

CString Loaded(UINT id, const char* fallback) {
  CString s;
  if (!s.LoadString(id)) s = fallback;
  return s;
}

CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

// Byte length of a text in the program's code page (a double-byte character counts two).
int Bytes(const CString& s) { return s.GetLength(); }

// A name cut to at most n bytes without splitting a double-byte character.
CString Cut(const CString& s, int n) {
  // The text is walked from its start because a byte with the top bit set is taken as the first of
  // a pair, and the pairs can be found only in order. With n = 3 and two double-byte characters
  // the walk stops at 2, as 2 + 2 exceeds 3, and one whole character is returned.
  if (Bytes(s) <= n) return s;
  int at = 0;
  while (at < n) {
    const int step = (static_cast<unsigned char>(s[at]) & 0x80) ? 2 : 1;
    if (at + step > n) break;
    at += step;
  }
  return s.Left(at);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSectorBarChartWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BOOL CSectorBarChartWnd::Create(ISectorHost* host, CWnd* parent, UINT id) {
  // Set before the window exists, so that messages sent during its creation already find the host.
  // The window starts with no size and without WS_VISIBLE; the parent has to place and show it.
  m_host = host;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent, id);
}

// Limits the loops to the fixed arrays: a host with 120 members has its first 100 drawn and hit,
// and no index passes the end of m_values, m_labels or m_slots. Without a host there are no
// members.
int CSectorBarChartWnd::Count() const {
  return m_host ? std::clamp(m_host->GetMemberCount(), 0, static_cast<int>(kMaxMembers)) : 0;
}

// Empties the stored rectangles along with the values, so a click before the next paint takes no
// member. It does not invalidate; the caller asks for the repaint.
void CSectorBarChartWnd::Reset() {
  m_hover = -1;
  m_max = m_min = 0;
  std::fill(std::begin(m_values), std::end(m_values), 0.0);
  for (int i = 0; i < kMaxMembers; ++i) m_labels[i] = m_slots[i] = RECT{0, 0, 0, 0};
}

// The range starts at 0..0 and is only widened, so for types 1 and 3 it contains 0, from which the
// bars grow. A type other than 1, 2 or 3 leaves the values and the range at 0. Without settings it
// returns before clearing, and the earlier values stay.
BOOL CSectorBarChartWnd::Recalc() {
  CSectorModeData* md = m_host ? m_host->SectorSettings() : nullptr;
  if (md == nullptr) return FALSE;
  const double oldMax = m_max, oldMin = m_min;
  m_max = m_min = 0;
  std::fill(std::begin(m_values), std::end(m_values), 0.0);
  const int n = Count();
  if (md->GetType() == 2) {
    // The members' shares of the market's volume on a fixed scale of 0 to 100.
    for (int i = 0; i < n; ++i) {
      // A member without a ratio keeps the value 0: it has a column and a name but no bar.
      const double r = SectorMemberRatio(m_host, m_host->GetMemberStockKey(i));
      if (r != sector::kNoRatio) m_values[i] = r;
    }
    m_max = 100, m_min = 0;
  } else if (md->GetType() == 3) {
    // The share today against the share over the ten days before, in percent points.
    for (int i = 0; i < n; ++i) {
      CStockKey* k = m_host->GetMemberStockKey(i);
      const double a = SectorMemberRatio(m_host, k);
      if (a == sector::kNoRatio) continue;
      CString average;
      if (k->GetFieldString(sector::kFieldAvgShare, average, 0) == sector::kNoField) continue;
      // The share is in percent and the stored average is a fraction, hence the factor 100: a
      // share of 7.5 against an average of 0.05 gives 7.5 - 5 = 2.5 points.
      m_values[i] = a - std::strtod(average.GetString(), nullptr) * 100;
      m_max = std::max(m_max, m_values[i]);
      m_min = std::min(m_min, m_values[i]);
    }
  } else if (md->GetType() == 1) {
    for (int i = 0; i < n; ++i) {
      CStockKey* k = m_host->GetMemberStockKey(i);
      // A member without a valid quote keeps 0, so it neither draws a bar nor widens the range.
      if (k == nullptr || !k->IsQuoteValid()) continue;
      m_values[i] = sector::ChangeBarValue(k->GetField(SF_CHANGEPCT));
      m_max = std::max(m_max, m_values[i]);
      m_min = std::min(m_min, m_values[i]);
    }
  }
  // Compares with the range held before the call: going from -2..3 to -2..4 gives TRUE, going to
  // -1..3 gives FALSE.
  return oldMin > m_min || oldMax < m_max;
}

// Maps a value linearly to a row, low at the bottom. In a plot from 10 to 110 with a scale of
// -5..5, 0 falls on 109 - 100 * 5 / 10 = 59. The two ends are answered first to stay inside the
// frame: 5 gives 11, where the formula would give 9, above the plot. Equal ends would divide by
// zero, so they give the bottom row.
int CSectorBarChartWnd::ValueToY(double v, double low, double high, const RECT& plot) const {
  if (v == low) return plot.bottom - 1;
  if (v == high) return plot.top + 1;
  if (high == low) return plot.bottom - 1;
  return static_cast<int>((plot.bottom - 1) - (plot.bottom - plot.top) * (v - low) / (high - low));
}

void CSectorBarChartWnd::OnPaint() {
  // Constructed before the early return: it validates the update region, without which Windows
  // would keep sending WM_PAINT for as long as the splitter is dragged.
  CPaintDC pdc(this);
  if (m_host == nullptr || m_host->IsDraggingSplitter()) return;
  CRect client;
  GetClientRect(&client);
  PaintClientOffScreen(this, &pdc, [&](CDC* dc) {
    // Paint fills the plot but not the margins around it, so the background is laid here. Another
    // caller of Paint has to supply its own.
    dc->FillSolidRect(&client, m_host->SectorColor(kColBack));
    Paint(dc, client);
  });
}

// Stores the hit rectangles in the coordinates of rect, whichever DC is painted, and the mouse
// handlers read them as client coordinates. They are emptied before the size checks, so a chart
// too small to draw has nothing to click.
void CSectorBarChartWnd::Paint(CDC* dc, const CRect& rect) {
  CSectorModeData* md = m_host ? m_host->SectorSettings() : nullptr;
  if (md == nullptr) return;
  for (int i = 0; i < kMaxMembers; ++i) m_labels[i] = m_slots[i] = RECT{0, 0, 0, 0};
  Recalc();
  CFontRef* font = md->GetFont(0);
  CFontRef* smallText = md->GetSmallerFont(0);
  CFontRef* digits = md->GetSmallerFont(1);
  const int fh = font ? std::max(font->GetHeight(), 1) : 14;
  if (rect.Height() / fh < 2) return;
  const int lines = sector::ScaleLines(rect.Height(), fh);
  if (lines < 1) return;
  const int type = md->GetType();
  // Has to follow Recalc, which resets the range, and precede the measuring of the scale labels,
  // whose width depends on m_min and m_max.
  sector::BalanceScale(m_min, m_max, type);
  const int cjk = font ? std::max(font->GetDoubleByteWidth(), 1) : 6;
  const CString sample = Acp("國");
  const CSize ch = font ? font->DoCalcTextSize(dc, sample) : CSize(12, 14);
  const CSize chSmall = smallText ? smallText->DoCalcTextSize(dc, sample) : ch;
  // The widest scale label.
  int labelWidth = 0;
  {
    CFontSelector fs(dc, digits ? digits->GetFont() : nullptr);
    CString a, b;
    if (type == 2) a = "100", b = "1";
    else a.Format("%.1f", m_max), b.Format("%.1f", m_min);
    labelWidth = std::max(dc->GetTextExtent(a).cx, dc->GetTextExtent(b).cx);
  }
  // The left margin holds the vertical title, the scale labels and their ticks: with a character
  // 12 wide and labels of 24 it is 12 + 5 + 24 + 11 = 52. Half a line at the top leaves room for
  // the highest label, which is centred on the plot's edge. The bottom keeps one row for names.
  CRect plot(rect.left + chSmall.cx + 5 + labelWidth + 11, rect.top + fh / 2 + 6, rect.right - 2 * cjk,
             rect.bottom - ch.cy - 6);
  const int n = Count();
  // Names: one row if they fit, else two rows, else cut to fewer characters.
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  std::vector<CString> names(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    m_host->GetMemberName(i, names[static_cast<size_t>(i)]);
  // The column width left after the gaps: a plot 302 wide with 10 members gives (300 - 60) / 10 =
  // 24, so columns start 30 apart. The minimum of 1 can push the last columns past the plot when
  // there are many members; their bars are then skipped below.
  const int slotW = n > 0 ? std::max((plot.Width() - 2 - kGap * n) / n, 1) : 1;
  const auto width = [&](const CString& s) { return std::max(Bytes(s) * cjk, static_cast<int>(dc->GetTextExtent(s).cx)); };
  bool twoRows = false;
  int maxBytes = 0;  // 0: whole names
  {
    bool oneRow = true;
    // One row works when each name fits the distance between two column starts, 30 in the example
    // above.
    for (int i = 0; i < n && oneRow; ++i) oneRow = width(names[static_cast<size_t>(i)]) <= slotW + kGap;
    if (!oneRow) {
      twoRows = true;
      // Whole names, then cut to two double-byte characters, then to one.
      for (int bytes : {0, 4, 2}) {
        // In two rows the neighbours alternate, so a name has twice that distance, 60 in the
        // example. The limits are tried from whole names downwards and the first under which all
        // names fit is kept.
        bool fits = true;
        for (int i = 0; i < n && fits; ++i) {
          const CString s = bytes ? Cut(names[static_cast<size_t>(i)], bytes) : names[static_cast<size_t>(i)];
          fits = width(s) <= 2 * (slotW + kGap);
        }
        if (fits) {
          maxBytes = bytes;
          break;
        }
        // Stands unless a shorter cut fits. If even 2 bytes are too wide, -1 remains and no names
        // are drawn.
        maxBytes = -1;
      }
    }
  }
  // The second row is taken from the plot before anything is drawn in it, as the title, the scale
  // and the columns all depend on plot.bottom. With no names to show, the plot keeps the height.
  if (twoRows && maxBytes >= 0) plot.bottom -= ch.cy + 6;
  // The measure's name, one character under the other, down the left side.
  CString title;
  if (!title.LoadString(kStrTitleBase + static_cast<UINT>(type)))
    title = type == 2 ? "Volume share" : type == 3 ? "Share change" : "Change";
  title += "%";
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_host->SectorColor(kColText));
  {
    std::vector<CString> chars;
    for (int at = 0; at < title.GetLength();) {
      const int step = (static_cast<unsigned char>(title[at]) & 0x80) ? 2 : 1;
      chars.push_back(title.Mid(at, step));
      at += step;
    }
    // The characters are spread evenly down the side: 5 characters over 200 pixels stand 40 apart.
    // If that distance is less than a text line the title is left out, since its characters would
    // overlap.
    const int k = static_cast<int>(chars.size());
    if (k > 0 && (rect.bottom - plot.top) / k >= fh)
      for (int j = 0; j < k; ++j) {
        const int y = plot.top + j * ((rect.bottom - plot.top) / k);
        CRect r(5, y, 2 * cjk + 5, y + fh);
        dc->DrawText(chars[static_cast<size_t>(j)], &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
  }
  if (plot.Width() < 6 || plot.Height() < 6) return;
  dc->FillSolidRect(&plot, m_host->SectorColor(kColPlot));
  CBrush frame;
  frame.CreateSolidBrush(m_host->SectorColor(kColFrame));
  dc->FrameRect(&plot, &frame);
  // The scale.
  double low = m_min, high = m_max;
  int scaleLines = lines;
  // Six lines divide 0..100 into steps of 20; seven would put labels at fractions, which the
  // whole-number format cuts off.
  if (type == 2) low = 0, high = 100, scaleLines = lines == 7 ? 6 : lines;
  // The bars start at 0, so 0 has to be on the scale.
  if (low > 0) low = 0;
  if (scaleLines > 1 && plot.Width() >= 12) {
    CFontSelector ds(dc, digits ? digits->GetFont() : nullptr);
    CPen pen(PS_SOLID, 1, m_host->SectorColor(kColText));
    CPenSelector ps(dc, &pen);
    double step = (high - low) / (scaleLines - 1);
    // Without any spread the scale is made up around 0, so that it still shows distinct labels: 5
    // lines run from -2 to 2 in steps of 1.
    if (step == 0) high = (scaleLines - 1) / 2, low = -((scaleLines - 1) / 2), step = 1;
    for (int j = 0; j < scaleLines; ++j) {
      const double v = j * step + low;
      CString t;
      if (type == 2) t.Format("%d", static_cast<int>(v));
      else t.Format("%.1f", v);
      const CSize sz = dc->GetTextExtent(t);
      // The outer lines are pinned to the plot's edges instead of being computed, so rounding
      // cannot move them off the frame. Inner lines go through ValueToY as the bars do and
      // therefore agree with them.
      const int y = j == 0 ? plot.bottom - 1 : j == scaleLines - 1 ? plot.top : ValueToY(v, low, high, plot);
      if (j > 0 && j < scaleLines - 1) {
        if (v == 0) {
          dc->MoveTo(plot.left + 1, y);
          dc->LineTo(plot.right - 1, y);
        }
        DrawDottedLine(dc, plot.left + 6, y, plot.right - 1, y, 0xAA, m_host->SectorColor(kColDots),
                       m_host->SectorColor(kColBack));
      }
      dc->MoveTo(plot.left - 6, y);
      dc->LineTo(plot.left + 6, y);
      dc->TextOut(plot.left - sz.cx - 6, y - sz.cy / 2, t);
    }
  }
  // The bars and their names.
  const CRect inner(plot.left + 1, plot.top, plot.right - 1, plot.bottom);
  const int rowH = ch.cy + 6;
  const int selected = m_host->SelectedMember();
  for (int i = 0; i < n; ++i) {
    const int left = inner.left + i * (slotW + kGap);
    // Stored for each member, also one without a bar, so that its column still answers the mouse.
    m_slots[i] = RECT{left, inner.top, left + slotW, inner.bottom};
    if (maxBytes >= 0) {
      const CString name = maxBytes > 0 ? Cut(names[static_cast<size_t>(i)], maxBytes) : names[static_cast<size_t>(i)];
      const int w = width(name);
      // With two rows the members at odd positions go to the lower one.
      const int top = inner.bottom + (twoRows && (i % 2) ? rowH : 0);
      CRect lr(left + slotW / 2 - w / 2, top, left + slotW / 2 - w / 2 + w, top + rowH);
      bool clash = false;
      for (int j = 0; j < i && !clash; ++j) {
        // A name that would cover one already placed is left out, and its m_labels entry stays
        // empty. An empty rectangle intersects nothing, so a skipped name does not push out those
        // after it.
        CRect x;
        clash = x.IntersectRect(&lr, &m_labels[j]) != FALSE;
      }
      if (!clash) {
        m_labels[i] = lr;
        CString sym;
        if (CStockKey* k = m_host->GetMemberStockKey(i)) k->GetID(sym);
        CColorScheme* scheme = m_host->SectorScheme();
        const COLORREF colour =
            i == selected ? m_host->SectorColor(22) : scheme ? GetSymbolColor(sym, scheme) : m_host->SectorColor(kColText);
        dc->SetTextColor(colour);
        dc->DrawText(name, &lr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The hovered name is a link: underlined in its own colour, as wide as its characters.
        if (i == m_hover) {
          const int half = Bytes(name) / 2 * cjk, centre = lr.left + lr.Width() / 2;
          dc->FillSolidRect(centre - half, lr.bottom - 2, 2 * half, 1, colour);
        }
      }
    }
    const double v = m_values[i];
    if (v == 0) continue;
    // A quarter of the column stays free on each side: a column of 24 has a bar of 12. MemberAt
    // and OnSetCursor use the same quarter, so a change here belongs there too.
    CRect bar(std::max(left, static_cast<int>(inner.left)) + slotW / 4, inner.top, left + slotW - slotW / 4, inner.bottom);
    const int y0 = ValueToY(0, low, high, plot), yv = ValueToY(v, low, high, plot);
    COLORREF color = m_host->SectorColor(v > 0 ? kColUp : kColDown);
    if (v > 0) {
      // A value too small to move a pixel still gets a bar one pixel high, which tells it from 0.
      bar.top = yv == y0 ? y0 - 1 : yv;
      bar.bottom = y0;
      if (bar.top <= plot.top) bar.top = plot.top + 1;
    } else {
      bar.top = y0;
      bar.bottom = yv == y0 ? y0 + 1 : yv;
      // Puts a falling bar just under the zero line. When 0 is the top of the scale, ValueToY
      // gives plot.top + 1, and the bar is already clear of the frame.
      if (y0 - 1 != plot.top) bar.top += 1, bar.bottom += 1;
    }
    if (type == 2) color = m_host->SectorColor(kColShare);
    if (bar.right < plot.right - 6 && bar.Width() > 0) dc->FillSolidRect(&bar, color);
  }
  // The tip of the bar under the mouse, kept inside the chart.
  if (m_tip >= 0 && m_tip < n) {
    // Worked out during the paint, so an open tip follows new values without the mouse moving.
    const CString text = TipText(m_tip);
    if (!text.IsEmpty()) {
      CFontSelector ts(dc, smallText ? smallText->GetFont() : nullptr);
      CRect r(0, 0, 0, 0);
      dc->DrawText(text, &r, DT_CALCRECT | DT_NOPREFIX);
      // Adds 8 to the width and 6 to the height, which the deflation by 4 and 3 below turns into
      // an even margin.
      r.InflateRect(0, 0, 8, 6);
      r.OffsetRect(m_tipAt.x + 12, m_tipAt.y + 12);
      if (r.right > rect.right) r.OffsetRect(rect.right - r.right, 0);
      if (r.bottom > rect.bottom) r.OffsetRect(0, m_tipAt.y - 4 - r.bottom);
      // Comes last, so that a tip wider than the chart loses its right end and not the start of
      // its text.
      if (r.left < rect.left) r.OffsetRect(rect.left - r.left, 0);
      dc->FillSolidRect(&r, RGB(255, 255, 225));
      dc->Draw3dRect(&r, RGB(0, 0, 0), RGB(0, 0, 0));
      dc->SetTextColor(RGB(0, 0, 0));
      CRect t = r;
      t.DeflateRect(4, 3);
      dc->DrawText(text, &t, DT_NOPREFIX);
    }
  }
}

// Shows the value the last Recalc stored and computes nothing itself.
CString CSectorBarChartWnd::TipText(int i) const {
  CSectorModeData* md = m_host ? m_host->SectorSettings() : nullptr;
  CString t;
  if (md == nullptr || i < 0 || i >= Count() || md->GetType() < 1 || md->GetType() > 3) return t;
  CString name;
  m_host->GetMemberName(i, name);
  const CString first = md->GetNationalIndex() ? Loaded(kStrNationalLabel, "Index") : Loaded(kStrNameLabel, "Name");
  const CString label = md->GetType() == 2   ? Loaded(kStrShareLabel, "Volume share")
                        : md->GetType() == 3 ? Loaded(kStrShareChangeLabel, "Share change")
                                             : Loaded(kStrChangeLabel, "Change");
  // The share's label is as long as the two others' with their padding.
  const CString colon = Acp("：");
  const char* pad = md->GetType() == 2 ? " " : "     ";
  t.Format("%s %s %s \r\n%s%s%s %.2f%%", first.GetString(), colon.GetString(), name.GetString(), label.GetString(), pad,
           colon.GetString(), m_values[i]);
  return t;
}

void CSectorBarChartWnd::GetSlotRect(int i, RECT* rect) const {
  if (rect == nullptr) return;
  *rect = i >= 0 && i < Count() ? m_slots[i] : RECT{0, 0, 0, 0};
}

// The names are tried before the bars. For a bar, cell receives the whole column although just its
// middle half is hit: in a column of 24 the outer 6 pixels on each side miss. Empty rectangles
// contain no point, so names left out cannot be hit.
int CSectorBarChartWnd::MemberAt(CPoint p, CRect* cell) const {
  const int n = Count();
  // A name, then a bar: the middle half of its column (the margins beside a bar take nothing).
  for (int i = 0; i < n; ++i)
    if (const CRect label(m_labels[i]); label.PtInRect(p)) {
      if (cell) *cell = label;
      return i;
    }
  for (int i = 0; i < n; ++i) {
    CRect bar(m_slots[i]);
    bar.DeflateRect(bar.Width() / 4, 0);
    if (bar.PtInRect(p)) {
      if (cell) *cell = CRect(m_slots[i]);
      return i;
    }
  }
  return -1;
}

void CSectorBarChartWnd::OnMouseMove(UINT flags, CPoint point) {
  // Windows reports the leave once per request, so the request is repeated after each
  // WM_MOUSELEAVE has cleared the flag.
  if (!m_tracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_tracking = ::TrackMouseEvent(&track) != FALSE;
  }
  // The tip takes the whole column, margins included, unlike the click. The underline needs the
  // name itself.
  int hover = -1, tip = -1;
  for (int i = 0; i < Count() && hover < 0; ++i)
    if (CRect(m_labels[i]).PtInRect(point)) hover = i;
  for (int i = 0; i < Count() && tip < 0; ++i)
    if (CRect(m_slots[i]).PtInRect(point)) tip = i;
  // Repaints when the target changes and not on each move. m_tipAt is set here too, so the tip
  // stays where the mouse entered the column.
  if (hover != m_hover || tip != m_tip) {
    m_hover = hover;
    m_tip = tip;
    m_tipAt = point;
    Invalidate(FALSE);
  }
  CWnd::OnMouseMove(flags, point);
}

BOOL CSectorBarChartWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // The hand over the middle half of a bar's column, where a click takes the member.
  CPoint p;
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  for (int i = 0, n = Count(); i < n; ++i) {
    CRect bar(m_slots[i]);
    bar.DeflateRect(bar.Width() / 4, 0);
    if (bar.PtInRect(p)) {
      ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
      // TRUE ends the handling; passing the message on would let the default cursor replace the
      // hand.
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CSectorBarChartWnd::OnLButtonDown(UINT flags, CPoint point) {
  const int at = MemberAt(point, nullptr);
  // Windows sends this message before a double click, so a double click on a name reaches the host
  // as FALSE first and then, from OnLButtonDblClk, as TRUE.
  if (at >= 0 && m_host) m_host->OnMemberClicked(at, FALSE);
  CWnd::OnLButtonDown(flags, point);
}

int CSectorBarChartWnd::NameAt(CPoint p) const {
  for (int i = 0, n = Count(); i < n; ++i)
    if (CRect(m_labels[i]).PtInRect(p)) return i;
  return -1;
}

void CSectorBarChartWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  // Only a name is a link the main frame shows; a bar's second click is a click like the first.
  const int at = NameAt(point);
  if (at >= 0 && m_host) m_host->OnMemberClicked(at, TRUE);
  CWnd::OnLButtonDblClk(flags, point);
}

// The point is in screen coordinates and is passed on unchanged. This window's handle goes along,
// so the parent can tell where the request came from.
void CSectorBarChartWnd::OnContextMenu(CWnd*, CPoint point) {
  // The pane's menus: a member's own under its bar or name, else the pane's.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}

void CSectorBarChartWnd::OnMouseLeave() {
  // The mouse left: no name is underlined and no tip is shown.
  m_tracking = false;
  // The repaint is needed because the underline and the tip are part of the picture, not windows
  // of their own.
  m_hover = -1;
  m_tip = -1;
  Invalidate(FALSE);
}
