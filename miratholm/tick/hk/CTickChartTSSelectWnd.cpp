/*
 * Keeps two independent choices, m_nFirst and m_nSecond, and mirrors them into the radio buttons
 * through SyncChecks. The constructor loads the texts, OnCreate makes the controls without a size,
 * and OnSize has Layout measure the texts and place them. Layout, painting and teardown walk the
 * controls by GetItem's running index, which counts labels and buttons together. A click reaches
 * OnOption, which stores the choice before it posts it. The strips share one static brush and one
 * static memory DC cache.
 */
#include "miratholm/tick/hk/CTickChartTSSelectWnd.h"

#include <algorithm>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CTickChartTSSelectWnd, CWnd)

BEGIN_MESSAGE_MAP(CTickChartTSSelectWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(1101, 1109, OnOption)
END_MESSAGE_MAP()

namespace {

// The ids used run on without a gap: 60150 to 60156 for the first label and its six options, 60157
// to 60160 for the second label and its three.
constexpr UINT kStrFirstLabel = 60150, kStrSecondLabel = 60157;
constexpr int kItems = CTickChartTSSelectWnd::kFirstCount + CTickChartTSSelectWnd::kSecondCount + 2;

// The brush of the labels' background, shared by every strip (it follows the scheme's colour).
CBrush& SharedBrush() {
  static CBrush brush;
  return brush;
}

CColorScheme* SchemeOf(CWnd* w) { return GetPaintHost() ? GetPaintHost()->GetColorScheme(w) : nullptr; }

// Walks up from the parent to the nearest CTickPaneWnd, however many windows lie between. Without
// such an ancestor the result is null, and Layout then leaves the controls where they are.
CTickModeData* ParentSettings(CWnd* w) {
  for (CWnd* p = w ? w->GetParent() : nullptr; p; p = p->GetParent())
    if (auto* pane = dynamic_cast<CTickPaneWnd*>(p)) return pane->GetTickModeData();
  return nullptr;
}

}  // namespace

CTickChartTSSelectWnd::CTickChartTSSelectWnd() {
  // The texts are kept short, as the strip's cells are.
  for (int i = 0; i < kItems; ++i) {
    const UINT id = i <= kFirstCount ? kStrFirstLabel + static_cast<UINT>(i) : kStrSecondLabel + static_cast<UINT>(i - kFirstCount - 1);
    m_texts[i].LoadString(id);
    if (m_texts[i].GetLength() > 63) m_texts[i] = m_texts[i].Left(63);
  }
}

CTickChartTSSelectWnd::~CTickChartTSSelectWnd() = default;

// One label precedes the first group's buttons and two precede the second's, hence the offsets of
// 1 and 2: item 6 is m_buttons[5], item 7 the second label, item 8 m_buttons[6]. An index outside
// 0 to 10 gives null.
CWnd* CTickChartTSSelectWnd::GetItem(int i) {
  if (i == 0) return &m_labels[0];
  if (i >= 1 && i <= kFirstCount) return &m_buttons[i - 1];
  if (i == kFirstCount + 1) return &m_labels[1];
  if (i > kFirstCount + 1 && i < kItems) return &m_buttons[i - 2];
  return nullptr;
}

// In the strip's client coordinates; an empty rectangle for a bad index or a control whose window
// does not exist.
RECT CTickChartTSSelectWnd::GetItemRect(int i) {
  RECT r{};
  CWnd* w = GetItem(i);
  if (!w || !w->GetSafeHwnd()) return r;
  w->GetWindowRect(&r);
  ScreenToClient(&r);
  return r;
}

int CTickChartTSSelectWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const RECT none{};
  for (int g = 0; g < 2; ++g) {
    const int label = g == 0 ? 0 : kFirstCount + 1;
    if (!m_labels[g].Create(m_texts[label], WS_CHILD | WS_VISIBLE, none, this, g == 0 ? kLabelFirstId : kLabelSecondId))
      return -1;
    const int first = g == 0 ? 0 : kFirstCount, count = g == 0 ? kFirstCount : kSecondCount;
    for (int k = 0; k < count; ++k) {
      // WS_GROUP on each group's first button ends the group before it. Without it the automatic
      // radio buttons would form one group, and a click among the last three would clear the
      // choice among the first six.
      const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (k == 0 ? WS_GROUP : 0);
      if (!m_buttons[first + k].Create(m_texts[label + 1 + k], style, none, this, kFirstId + static_cast<UINT>(first + k)))
        return -1;
    }
  }
  SyncChecks();
  return 0;
}

void CTickChartTSSelectWnd::SyncChecks() {
  for (int k = 0; k < kFirstCount + kSecondCount; ++k) {
    if (!m_buttons[k].GetSafeHwnd()) continue;
    // Button 8 belongs to the second group, so it is checked when m_nSecond is 8 - 6 = 2.
    const bool on = k < kFirstCount ? k == m_nFirst : k - kFirstCount == m_nSecond;
    m_buttons[k].SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  }
}

std::vector<RECT> CTickChartTSSelectWnd::LayoutItems(const RECT& area, const std::vector<int>& widths,
                                                     const std::vector<int>& heights) {
  std::vector<RECT> out(widths.size(), RECT{});
  // The result has one rectangle per width even here, so a caller may index it by item; without
  // room across they all stay empty.
  if (widths.empty() || area.right <= area.left) return out;
  const int width = area.right - area.left;
  const int widest = *std::max_element(widths.begin(), widths.end());
  // The lines first: every item on its own when the widest does not fit.
  std::vector<int> lineOf(widths.size(), 0);
  int lines = 1;
  if (widest > width) {
    for (size_t i = 0; i < widths.size(); ++i) lineOf[i] = static_cast<int>(i);
    lines = static_cast<int>(widths.size());
  } else {
    int x = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
      // The two groups stand 2 pixels further apart than the items.
      const int gap = i == 0 ? 0 : i == static_cast<size_t>(kFirstCount + 1) ? 6 : 4;
      // The test of x keeps a line's first item from wrapping onto yet another line. With eleven
      // items of 40 in a width of 300, items 0 to 5 end at 260; item 6 would end at 260 + 4 + 40 =
      // 304, so it opens the second line.
      if (x > 0 && x + gap + widths[i] > width) {
        ++lines;
        x = 0;
      } else {
        x += gap;
      }
      lineOf[i] = lines - 1;
      x += widths[i];
    }
  }
  // The lines share the height evenly: 40 pixels over two lines give bands of 20, and items 14
  // high stand at 3 and 23. A band lower than its items makes them reach beyond it on both sides.
  const int band = std::max(1, (area.bottom - area.top) / lines);
  int x = area.left, line = -1;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (lineOf[i] != line) {
      line = lineOf[i];
      x = area.left;
    } else {
      // These gaps must equal those of the wrapping pass above, or a line that was found to fit
      // would run past the right edge.
      x += i == static_cast<size_t>(kFirstCount + 1) ? 6 : 4;
    }
    const int h = std::max(i < heights.size() ? heights[i] : 0, 12);
    const int top = area.top + line * band + (band - h) / 2;
    out[i] = RECT{x, top, x + widths[i], top + h};
    x += widths[i];
  }
  return out;
}

void CTickChartTSSelectWnd::Layout(int cx, int cy) {
  CTickModeData* md = ParentSettings(this);
  if (!md) return;
  CFontRef* text = md->GetFont(0);
  CFontRef* larger = md->GetLargerFont(0);
  for (int i = 0; i < kItems; ++i)
    if (CWnd* w = GetItem(i); w && w->GetSafeHwnd() && text && text->GetFont()) w->SetFont(text->GetFont(), FALSE);
  CClientDC dc(this);
  // The texts are measured in the larger font where there is one, although the controls were just
  // given the other. With neither font the DC's default one measures.
  CFont* measure = larger && larger->GetFont() ? larger->GetFont() : text ? text->GetFont() : nullptr;
  CFont* old = measure ? dc.SelectObject(measure) : nullptr;
  const int half = dc.GetTextExtent(CString(ACP("國"))).cx / 2;  // half a double-byte character
  std::vector<int> widths, heights;
  for (int i = 0; i < kItems; ++i) {
    const CSize s = dc.GetTextExtent(m_texts[i]);
    const bool label = i == 0 || i == kFirstCount + 1;
    // An option needs room for its radio mark beside the text: a text 40 wide with a double-byte
    // character of 16 gives 40 + 8 + 14 = 62.
    widths.push_back(static_cast<int>(s.cx) + (label ? 0 : half + 14));
    heights.push_back(static_cast<int>(s.cy));
  }
  // The pane's font must not stay selected when the DC goes away.
  if (old) dc.SelectObject(old);
  // A strip 12 pixels wide or less leaves no area, and every control then shrinks to an empty
  // rectangle.
  const RECT area{6, 6, cx - 6, cy - 6};
  const std::vector<RECT> places = LayoutItems(area, widths, heights);
  for (int i = 0; i < kItems; ++i)
    if (CWnd* w = GetItem(i); w && w->GetSafeHwnd()) w->MoveWindow(&places[static_cast<size_t>(i)], TRUE);
  SyncChecks();
}

void CTickChartTSSelectWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (cx > 0 && cy > 0) Layout(cx, cy);
}

void CTickChartTSSelectWnd::OnPaint() {
  CPaintDC paint(this);
  RECT client;
  GetClientRect(&client);
  CColorScheme* scheme = SchemeOf(this);
  const COLORREF back = scheme ? scheme->GetColor(20) : RGB(0, 0, 0);
  // Static, so the strips reuse one cache; that holds because painting stays on the UI thread.
  // When it yields no DC, the background goes straight to the window.
  static CMemDCCache cache;
  CDC* mem = cache.GetMemDC(client.right, client.bottom, FALSE);
  CDC* dc = mem ? mem : &paint;
  dc->FillSolidRect(&client, back);
  if (mem) {
    RECT box;
    if (paint.GetClipBox(&box) == NULLREGION || box.right <= box.left) box = client;
    paint.BitBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, mem, box.left, box.top, SRCCOPY);
  }
  // The labels and buttons paint themselves over the background.
  for (int i = 0; i < kItems; ++i)
    if (CWnd* w = GetItem(i); w && w->GetSafeHwnd()) w->Invalidate();
}

HBRUSH CTickChartTSSelectWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctl) {
  CColorScheme* scheme = SchemeOf(this);
  CBrush& brush = SharedBrush();
  brush.DeleteObject();
  brush.CreateSolidBrush(scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
  // Radio buttons ask for their colours as static controls too, so this branch passes by both
  // labels and options.
  if (ctl != CTLCOLOR_STATIC) return CWnd::OnCtlColor(dc, wnd, ctl);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(scheme ? scheme->GetColor(21) : RGB(255, 255, 255));
  // The control paints with this brush after the handler has returned, so it must not be a local
  // object. Making it anew at each message is what picks up a changed scheme.
  return static_cast<HBRUSH>(brush.GetSafeHandle());
}

void CTickChartTSSelectWnd::OnOption(UINT id) {
  // 1103 gives 2, the first group's third option; 1109 gives 8, which becomes 8 - 6 = 2 in the
  // second group.
  const int k = static_cast<int>(id) - kFirstId;
  if (k < 0 || k >= kFirstCount + kSecondCount) return;
  const bool first = k < kFirstCount;
  if (first) m_nFirst = k;
  else m_nSecond = k - kFirstCount;
  SyncChecks();
  // The stored handle may outlive its window, hence IsWindow. Choosing the same option again posts
  // again, as nothing compares it with the old choice.
  if (m_hNotify && ::IsWindow(m_hNotify))
    ::PostMessage(m_hNotify, first ? kTSSelectFirstMsg : kTSSelectSecondMsg, static_cast<WPARAM>(first ? m_nFirst : m_nSecond), 0);
}

void CTickChartTSSelectWnd::OnDestroy() {
  for (int i = 0; i < kItems; ++i)
    if (CWnd* w = GetItem(i); w && w->GetSafeHwnd()) w->DestroyWindow();
  // Done after this strip's controls are gone, so none of them still paints with the brush. If
  // another strip remains, its next OnCtlColor creates the brush again.
  SharedBrush().DeleteObject();
  CWnd::OnDestroy();
}
