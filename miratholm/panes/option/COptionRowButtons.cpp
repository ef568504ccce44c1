// The option pane's row buttons in the middle column (a press hands the row's contracts to the
// page and the detail windows, a double click opens the contract's own page, a right click its
// menu), the bar between the chain and the detail windows, and the label of a flagged chain.

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/panes/option/COptionPaneWnd.h"
#include "miratholm/panes/option/OptionPaneShared.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMenu.h"

using namespace option_pane;

namespace {
// Half-open test: the left and top edges belong to the rectangle, the right and bottom do not, so
// of two rows' buttons that meet at an edge just one claims the point.
bool Holds(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
// An inverted rectangle counts as empty too, which DefaultSplitter relies on when there is no
// window.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A triangle of bars that narrow step by step, pointing left (kind 2) or right (kind 3).
void DrawHorizontalTriangle(CDC* dc, RECT r, bool right, COLORREF color) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // Bars 3 wide serve from a width of 30 up. Below that, bars 1 wide are counted from the height
  // instead: an 11 by 15 area gives n = 15 / 2 + 1 = 8 bars, of heights 15, 13 and so on down to
  // 1.
  int n = w / 3, step = 3;
  if (n <= 9) {
    n = h / 2 + 1;
    step = 1;
  }
  // The amount cut from both top and bottom after a bar, at least 1 so that the bars always
  // shrink. At 30 by 41 there are 10 bars, and 40 / 20 = 2 is cut at each end.
  const int e = std::max((h - 1) / std::max(2 * n, 1), 1);
  int top = r.top, bottom = r.bottom;
  for (int i = 0; i < n && top < bottom; ++i) {
    // The tallest bar comes first, at the edge opposite the tip: the left edge when pointing
    // right, the right edge when pointing left.
    const int x = right ? r.left + i * step : r.right - (i + 1) * step;
    if (x < r.left || x + step > r.right) break;
    dc->FillSolidRect(x, top, step, bottom - top, color);
    top += e;
    bottom -= e;
  }
}

// The glyph area of a button: the rectangle less 3 on each side, of odd height and width.
RECT GlyphRect(RECT r) {
  r.left += 3;
  r.top += 3;
  r.right -= 3;
  r.bottom -= 3;
  // An odd height lets the bars, which lose as much above as below, close on a tip one pixel high.
  // A 16 by 20 button leaves 10 by 14 after the margins and becomes 11 by 15 here.
  if ((r.bottom - r.top) % 2 == 0) ++r.bottom;
  if ((r.right - r.left) % 2 == 0) ++r.right;
  // The width must hold height / 2 + 1 bars of one pixel, or the triangle would be cut off before
  // its tip.
  const int half = (r.bottom - r.top) / 2 + 1;
  if (r.right - r.left < half) r.right = r.left + half;
  const int wHalf = (r.right - r.left) / 2;
  if (r.bottom - r.top < wHalf + 1) r.bottom = r.top + wHalf + 1;
  return r;
}

// The bottom and right lines are drawn last, so the bottom-left and top-right corners take the
// second colour.
void Frame(CDC* dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  dc->FillSolidRect(r.left, r.top, r.right - r.left, 1, topLeft);
  dc->FillSolidRect(r.left, r.top, 1, r.bottom - r.top, topLeft);
  dc->FillSolidRect(r.left, r.bottom - 1, r.right - r.left, 1, bottomRight);
  dc->FillSolidRect(r.right - 1, r.top, 1, r.bottom - r.top, bottomRight);
}
}  // namespace

// Rebuilds the buttons' hit rectangles for the rows on the screen. An id is 100 (call) or 200
// (put) plus the row's place on the screen, not in the chain. Handlers therefore add m_top to find
// the contract, and id 203 with m_top at 10 means the put of row 13.
void COptionPaneWnd::LayoutRowButtons() {
  // Emptied before the early return, so that no rectangle of an earlier layout still answers to
  // the mouse in grid mode or the spread view.
  m_callHits.clear();
  m_putHits.clear();
  if (m_gridMode || IsSpreadView() || RowCount() == 0 || Empty(m_rcGrid) || !m_hWnd) {
    UpdateRowTips();
    return;
  }
  COptionModeData* md = GetOptionModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  int w = 16;
  if (font && font->GetFont()) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(font->GetFont());
    // One full-width character plus 2; the 16 above stands when there is no font to measure with.
    w = static_cast<int>(dc.GetTextExtent(Acp("國")).cx) + 2;
    dc.SelectObject(old);
  }
  // At the chain's end fewer rows are left than fit: with 25 rows, room for 20 and m_top at 10, 15
  // rows get buttons.
  const int rows = std::min(m_visibleRows, RowCount() - m_top);
  for (int i = 0; i < rows; ++i) {
    const int y = m_rcBody.top + i * m_rowHeight;
    // Both rectangles are held inside the grid, so a middle column narrower than a button narrows
    // the button too.
    const RECT left = {m_rcGrid.left, y, std::min(m_rcGrid.left + w, static_cast<int>(m_rcGrid.right)), y + m_rowHeight};
    const RECT right = {std::max(m_rcGrid.right - w, static_cast<int>(m_rcGrid.left)), y, m_rcGrid.right, y + m_rowHeight};
    const UINT callId = 100 + static_cast<UINT>(i), putId = 200 + static_cast<UINT>(i);
    if (m_showType == 1) {
      m_callHits.push_back({callId, left, true});
      m_putHits.push_back({putId, right, false});
    } else if (m_showType == 2) {
      // The calls' grid stands at the middle column's right: so does the button.
      m_callHits.push_back({callId, right, true});
    } else if (m_showType == 3) {
      m_putHits.push_back({putId, right, false});
    }
  }
  UpdateRowTips();
}

// Gives the contract's id, with its name after a comma when the lookup finds one. The result is
// empty for an id that has no button in the current layout, and UpdateRowTips then adds no tip.
CString COptionPaneWnd::RowTipText(UINT id) const {
  if (id < 100 || id >= 300 || RowCount() == 0) return CString();
  const auto& hits = id < 200 ? m_callHits : m_putHits;
  const bool found = std::any_of(hits.begin(), hits.end(), [&](const RowHit& h) { return h.id == id; });
  const int row = m_top + static_cast<int>(id % 100);
  if (!found || row < 0 || row >= RowCount()) return CString();
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  // A puts-only view's button names the row's put; a calls-only view's its call.
  const std::string& symbol = id < 200 && m_showType != 3 ? r.callId : r.putId;
  CString text(symbol.c_str()), name;
  if (!text.IsEmpty() && g_pStockMgr && g_pStockMgr->LookUpSymbolGetString(2, text, CString(), name) && !name.IsEmpty())
    text += ", " + name;
  return text;
}

void COptionPaneWnd::UpdateRowTips() {
  if (!m_hWnd) return;
  // The tip window is made on first need. It is kept only once Create has succeeded, so after a
  // failure the next call tries again.
  if (!m_tips) {
    auto tips = std::make_unique<CGoxToolTip>();
    if (!tips->Create(this)) return;
    m_tips = std::move(tips);
  }
  // The whole id range is cleared, not just the ids in use now, because the last layout may have
  // had more rows or the other side's buttons.
  for (UINT id = 100; id < 300; ++id) m_tips->DelTool(this, id);
  // The column arrows: forward and back.
  for (UINT id = kIdArrowCallFwd; id <= kIdArrowPutBack; ++id)
    m_tips->AddWindowTool(&m_arrows[id - kIdArrowCallFwd], ResText(id <= kIdArrowPutFwd ? 43406 : 43405));
  // The arrows come before this return and so get their tips in grid mode and the spread view as
  // well.
  if (m_gridMode || IsSpreadView()) return;
  for (const auto* hits : {&m_callHits, &m_putHits})
    for (const RowHit& h : *hits) {
      const CString tip = RowTipText(h.id);
      if (!tip.IsEmpty()) m_tips->AddRectTool(this, tip, CRect(h.rc), h.id);
    }
}

// The pointer leads into m_callHits or m_putHits and is good until LayoutRowButtons next refills
// them. It is null where no button lies.
const COptionPaneWnd::RowHit* COptionPaneWnd::RowHitAt(CPoint point) const {
  for (const auto* hits : {&m_callHits, &m_putHits})
    for (const RowHit& h : *hits)
      if (Holds(h.rc, point)) return &h;
  return nullptr;
}

// Stripes follow the row's place on the screen, so they stand still while the chain scrolls.
COLORREF COptionPaneWnd::MiddleCellColor(CColorScheme* scheme, int shownRow) {
  return scheme->GetColor(shownRow % 2 == 0 ? kColMiddleCell : kColMiddleCellOdd);
}

void COptionPaneWnd::DrawRowButtons(CDC* dc, CColorScheme* scheme) {
  if (!dc || IsSpreadView() || RowCount() == 0) return;
  const COLORREF glyph = scheme->GetColor(kColText);
  for (const auto* hits : {&m_callHits, &m_putHits})
    for (const RowHit& h : *hits) {
      const int i = static_cast<int>(h.id % 100);
      // The fill wipes the old triangle and frame, so a button that is no longer hot needs no
      // other erasing.
      dc->FillSolidRect(&h.rc, MiddleCellColor(scheme, i));
      // In the two-sided view the call button points left to the calls and the put button right to
      // the puts. With calls alone the grid lies to the right, so the call button turns round.
      const bool pointsRight = !h.callSide || m_showType == 2;
      const bool hot = m_hitHot.id == h.id && !Empty(m_hitHot.rc);
      // A pressed button keeps its frame. A merely hovered one loses it while the split bar is
      // being dragged, since the pointer may then cross buttons by chance.
      if (hot && (m_pressedHit || (m_hotHit && !m_splitDrag && !m_splitMoved))) {
        RECT f = {h.rc.left + 1, h.rc.top + 1, h.rc.right - 1, h.rc.bottom - 1};
        // Raised while hovered, sunken while pressed.
        Frame(dc, f, scheme->GetColor(m_pressedHit ? 53 : 52), scheme->GetColor(m_pressedHit ? 52 : 53));
      }
      DrawHorizontalTriangle(dc, GlyphRect(h.rc), pointsRight, glyph);
    }
}

void COptionPaneWnd::OnRowButtonCmd(UINT id) { OnRowButton(id); }

void COptionPaneWnd::OnRowButton(UINT id) {
  if (RowCount() == 0 || id < 100 || id >= 300) return;
  const int row = m_top + static_cast<int>(id < 200 ? id - 100 : id - 200);
  if (row < 0 || row >= RowCount()) return;
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  // Which contracts the button names: both in the two-sided view; else a call button its call
  // and a put button the side shown.
  const bool both = m_showType == 1;
  // In the two-sided view either button names both contracts. In the calls-only view id 105 gives
  // the call and an empty put; in the puts-only view id 205 gives the put and an empty call.
  const std::string call = both || id < 200 || m_showType == 2 ? r.callId : std::string();
  const std::string put = both || (id >= 200 && m_showType == 3) ? r.putId : std::string();
  // The page follows the button's own side; a put button of the two-sided view names its put only.
  const std::string& sent = id < 200 || (!both && put.empty()) ? call : put;
  if (!sent.empty()) {
    const CString symbol(sent.c_str());
    SyncSymbolToPage(&symbol, FALSE, TRUE, CString(), -1);
  }
  // An empty id is stored too, which clears the side the button does not name. The mode data gets
  // the same pair, so the two must change together.
  m_detailCall = call.c_str();
  m_detailPut = put.c_str();
  if (COptionModeData* md = GetOptionModeData()) {
    md->SetCallProdID(m_detailCall);
    md->SetPutProdID(m_detailPut);
  }
  UpdateDetailWindows();
  RedrawGrids();
  SetFocus();
}

LRESULT COptionPaneWnd::OnRowMenu(WPARAM id, LPARAM point) {
  if (id < 100 || id >= 300 || RowCount() == 0) return 1;
  const int row = m_top + static_cast<int>(id < 200 ? id - 100 : id - 200);
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (row < 0 || row >= RowCount() || !source || !GetOptionModeData()) return 1;
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  const std::string& id2 = id < 200 ? r.callId : r.putId;
  CStockKey* key = OptionKey(id2);
  if (!key) return 1;
  const CString symbol(id2.c_str());
  HMENU handle = source->CreateSymbolMenu(key, symbol);
  CMenu menu;
  // From Attach on the CMenu owns the handle and destroys it when it goes out of scope, as in MFC.
  if (!handle || !menu.Attach(handle)) return 1;
  // The point comes packed in two 16-bit halves. The casts to short keep the sign for a screen
  // left of or above the primary one: 0xFFF6 is read as -10, not 65526.
  RunSymbolMenu(menu, symbol, CPoint(static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))));
  return 1;
}

LRESULT COptionPaneWnd::OnRowLink(WPARAM id, LPARAM) {
  if (id < 100 || id >= 300 || RowCount() == 0) return 1;
  const int row = m_top + static_cast<int>(id < 200 ? id - 100 : id - 200);
  if (row < 0 || row >= RowCount()) return 1;
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  const std::string& symbol = id < 200 ? r.callId : r.putId;
  CPageViewWnd* view = GetPageViewWnd();
  // The page opens only for a contract whose key is held.
  if (!OptionKey(symbol) || !view) return 1;
  // The contract's own tick page.
  view->PostLinkCommand(51, CString(symbol.c_str()));
  return 1;
}

void COptionPaneWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (m_pressedHit && !Empty(m_hitHot.rc)) {
    const RowHit* hit = RowHitAt(point);
    // A copy, because the command sent below runs at once and may lay the buttons out again,
    // changing m_hitHot. For the same reason hit is not used after the send.
    const RowHit pressed = m_hitHot;
    m_pressedHit = false;
    InvalidateRect(&pressed.rc, FALSE);
    // The command goes out only if the button is released over the one it was pressed on, so
    // dragging off before letting go cancels the press.
    if (hit && hit->id == pressed.id && pressed.id >= 100) SendMessage(WM_COMMAND, pressed.id, 0);
  }
  if (m_splitDrag) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    DrawSplitBar();  // off the screen again
    // A click on the bar without a move stores nothing and leaves the layout alone.
    if (m_splitMoved) {
      if (COptionModeData* md = GetOptionModeData()) md->SetSeparator(m_rcSeparator);
      // Stored for the chain area as it stands now (the bar above it included).
      m_splitExtent = m_rcDetail.bottom - m_rcBody.top;
      MarkPageModified(2);
      RecalcLayout();
      ScrollTo(m_top);
      RedrawGrids();
    }
    m_splitDrag = m_splitMoved = false;
  }
  CWnd::OnLButtonUp(flags, point);
}

// The bar is drawn inverted on the screen: drawn twice it is gone.
void COptionPaneWnd::DrawSplitBar() {
  // The two draws of a pair must use the same rectangle: take the bar off before m_rcSeparator
  // changes, or a stripe stays at the old place.
  if (Empty(m_rcSeparator) || !m_hWnd) return;
  CClientDC dc(this);
  RECT r = m_rcSeparator;
  dc.InvertRect(&r);
}

void COptionPaneWnd::GetSplitLimits(int* low, int* high) {
  *low = m_rcBody.top + 2;
  // A visible strike selector pushes the upper limit down. With the body's top at 60 the limit is
  // 62, but a selector ending at 90 makes it 92.
  if (m_cbGroup.GetSafeHwnd() && m_cbGroup.IsWindowVisible()) {
    CRect combo;
    m_cbGroup.GetWindowRect(&combo);
    ScreenToClient(&combo);
    if (combo.Height() > 0) *low = combo.bottom + 2;
  }
  *high = m_rcDetail.bottom - (m_rcSpotInfo.bottom - m_rcSpotInfo.top) - 2;
}

BOOL COptionPaneWnd::SetSplitCursor(CPoint point) {
  if (Empty(m_rcSeparator)) return FALSE;
  const bool onBar = point.x >= m_rcSeparator.left && point.x < m_rcSeparator.right && point.y >= m_rcSeparator.top &&
                     point.y < m_rcSeparator.bottom;
  // During a drag the pointer can run off the bar, and the sizing cursor is kept until the drag
  // ends. TRUE tells the caller that the cursor has been set.
  if (!onBar && !(m_splitDrag && m_splitMoved)) return FALSE;
  ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
  return TRUE;
}

void COptionPaneWnd::DefaultSplitter() {
  RECT client = {0, 0, 0, 0};
  if (m_hWnd) GetClientRect(&client);
  const int top = client.top + 2, bottom = client.bottom - 2;
  // The bar is 2 high, just below the middle: a client height of 304 gives 2 to 302, a middle of
  // 152 and a bar from 153 to 155. Without a window the right edge falls left of the left one, and
  // DrawSplitBar and SetSplitCursor ignore such a bar.
  const int middle = top + (bottom - top) / 2;
  m_rcSeparator = {client.left + 2, middle + 1, client.right - 2, middle + 3};
}
