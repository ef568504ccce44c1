// The docking stickers shown during a drag: one at each side of the frame and a cross over the
// container under the mouse, and the drop each stands for.
#include "platform/xtp/CXTPDockingPaneManager.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {

const int kSticker = 28, kStickerGap = 2;
// Three stickers and the two gaps between them: 3 * 28 + 2 * 2 = 88 pixels.
const int kCross = 3 * kSticker + 2 * kStickerGap;
const XTPDockingPaneStickerType kAllStickers[] = {xtpPaneStickerLeft, xtpPaneStickerRight, xtpPaneStickerTop, xtpPaneStickerBottom,
                                                  xtpPaneStickerCenter};

// A sticker's cell in its window: alone it fills the window, in the cross it takes its place
// around the centre.
CRect StickerCell(XTPDockingPaneStickerType sticker, BOOL bCross) {
  if (!bCross) return CRect(0, 0, kSticker, kSticker);
  // Cells lie 30 pixels apart, so the left one covers (0, 30) to (28, 58) and the centre one
  // starts at (30, 30). The corners of the cross stay empty.
  const int step = kSticker + kStickerGap;
  CPoint at;
  switch (sticker) {
    case xtpPaneStickerLeft: at = CPoint(0, step); break;
    case xtpPaneStickerRight: at = CPoint(2 * step, step); break;
    case xtpPaneStickerTop: at = CPoint(step, 0); break;
    case xtpPaneStickerBottom: at = CPoint(step, 2 * step); break;
    default: at = CPoint(step, step); break;
  }
  return CRect(at, CSize(kSticker, kSticker));
}

// The index picks the window in m_stickerWnds, and XTPDirectionOfSticker casts it to a direction,
// so this order has to match the values of XTPDockingPaneDirection. The centre sticker has no side
// and gives -1.
int StickerIndex(XTPDockingPaneStickerType sticker) {
  switch (sticker) {
    case xtpPaneStickerLeft: return 0;
    case xtpPaneStickerRight: return 1;
    case xtpPaneStickerTop: return 2;
    case xtpPaneStickerBottom: return 3;
    default: return -1;
  }
}

}  // namespace

XTPDockingPaneStickerType XTPStickerOfDirection(XTPDockingPaneDirection direction) {
  switch (direction) {
    case xtpPaneDockLeft: return xtpPaneStickerLeft;
    case xtpPaneDockRight: return xtpPaneStickerRight;
    case xtpPaneDockTop: return xtpPaneStickerTop;
    default: return xtpPaneStickerBottom;
  }
}

// Returns FALSE for the centre sticker and leaves *pDirection as it was. pDirection may be null
// when only the answer matters.
BOOL XTPDirectionOfSticker(XTPDockingPaneStickerType sticker, XTPDockingPaneDirection* pDirection) {
  const int i = StickerIndex(sticker);
  if (i < 0) return FALSE;
  if (pDirection) *pDirection = static_cast<XTPDockingPaneDirection>(i);
  return TRUE;
}

// The window of one frame sticker or of the cross over a container: a tool window above
// everything that the mouse passes through.
class CXTPDockingPaneStickerWnd : public CWnd {
 public:
  explicit CXTPDockingPaneStickerWnd(BOOL bCross) : m_bCross(bCross) {}
  ~CXTPDockingPaneStickerWnd() override {
    // Done here, while the object is still a whole sticker window, and not left to the base
    // destructor.
    if (GetSafeHwnd()) DestroyWindow();
  }
  // Shows the stickers of the mask at the screen point (its top-left corner); a changed lit
  // sticker or set repaints.
  void ShowAt(CWnd* pOwner, CPoint pt, DWORD nStickers, XTPDockingPaneStickerType lit) {
    const CSize size = m_bCross ? CSize(kCross, kCross) : CSize(kSticker, kSticker);
    // The window is made on first use. If that fails, the stored stickers are not updated, and the
    // next call tries again.
    if (!GetSafeHwnd()) {
      LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
      if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT, cls, "", WS_POPUP, CRect(pt, size), pOwner, 0)) return;
    }
    // Called for each mouse move of a drag, so the window is moved every time but repainted only
    // when its picture differs.
    const BOOL changed = nStickers != m_nStickers || lit != m_lit;
    m_nStickers = nStickers;
    m_lit = lit;
    SetWindowPos(&CWnd::wndTopMost, pt.x, pt.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (changed) Invalidate(FALSE);
  }
  void HideStickers() {
    // Forgetting the stickers makes the next ShowAt count as a change and repaint.
    m_nStickers = 0;
    m_lit = xtpPaneStickerNone;
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
  }

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    Draw(&dc);
  }
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM) {
    if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
    return 0;
  }
  // Draw covers the window itself, so erasing first would only add flicker.
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  // The mouse falls through to the window below, so a sticker does not become the target of the
  // drag it guides.
  afx_msg LRESULT OnNcHitTest(CPoint) { return HTTRANSPARENT; }
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

  void Draw(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
    const COLORREF frame = RGB(0x6F, 0x83, 0xA6), arrow = RGB(0x3A, 0x6E, 0xA5);
    if (m_bCross) {
      // The cross's ground joins its cells, so it reads as one guide.
      pDC->FillSolidRect(rc, pm->m_clrBarFace);
      const int step = kSticker + kStickerGap;
      // Two bars, each 32 pixels thick and starting at 28, cross in the middle: the 28 pixels of a
      // cell plus a gap on either side.
      pDC->FillSolidRect(step - kStickerGap, 0, kSticker + 2 * kStickerGap, kCross, RGB(0xE4, 0xE9, 0xF1));
      pDC->FillSolidRect(0, step - kStickerGap, kCross, kSticker + 2 * kStickerGap, RGB(0xE4, 0xE9, 0xF1));
    }
    for (XTPDockingPaneStickerType s : kAllStickers) {
      // Each sticker is one bit of the mask; a cell whose bit is missing shows just the ground.
      if (!(m_nStickers & s)) continue;
      CRect cell = StickerCell(s, m_bCross);
      const BOOL lit = s == m_lit;
      pDC->FillSolidRect(cell, lit ? pm->m_clrHighlight : RGB(0xFA, 0xFB, 0xFD));
      pDC->Draw3dRect(cell, lit ? pm->m_clrHighlightBorder : frame, lit ? pm->m_clrHighlightBorder : frame);
      const CPoint c = cell.CenterPoint();
      CBrush brush(arrow);
      CPen pen(PS_SOLID, 1, arrow);
      CBrush* oldBrush = pDC->SelectObject(&brush);
      CPen* oldPen = pDC->SelectObject(&pen);
      if (s == xtpPaneStickerCenter) {
        // A window with a tab: the panes join as tabs.
        pDC->FillSolidRect(c.x - 8, c.y - 7, 16, 14, arrow);
        pDC->FillSolidRect(c.x - 7, c.y - 4, 14, 7, RGB(0xFF, 0xFF, 0xFF));
        pDC->FillSolidRect(c.x - 8, c.y + 7, 7, 3, arrow);
      } else {
        // A window edge with an arrow pointing to it.
        POINT tri[3];
        // The tip of the triangle points to the bar at the cell's edge. The centre sticker was
        // dealt with above, so the default here is the bottom one.
        switch (s) {
          case xtpPaneStickerLeft:
            pDC->FillSolidRect(cell.left + 4, cell.top + 5, 3, kSticker - 10, arrow);
            tri[0] = {c.x - 5, c.y}; tri[1] = {c.x + 3, c.y - 7}; tri[2] = {c.x + 3, c.y + 7};
            break;
          case xtpPaneStickerRight:
            pDC->FillSolidRect(cell.right - 7, cell.top + 5, 3, kSticker - 10, arrow);
            tri[0] = {c.x + 4, c.y}; tri[1] = {c.x - 4, c.y - 7}; tri[2] = {c.x - 4, c.y + 7};
            break;
          case xtpPaneStickerTop:
            pDC->FillSolidRect(cell.left + 5, cell.top + 4, kSticker - 10, 3, arrow);
            tri[0] = {c.x, c.y - 5}; tri[1] = {c.x - 7, c.y + 3}; tri[2] = {c.x + 7, c.y + 3};
            break;
          default:
            pDC->FillSolidRect(cell.left + 5, cell.bottom - 7, kSticker - 10, 3, arrow);
            tri[0] = {c.x, c.y + 4}; tri[1] = {c.x - 7, c.y - 4}; tri[2] = {c.x + 7, c.y - 4};
            break;
        }
        // Polygon outlines with the pen and fills with the brush; both have the arrow colour, so
        // the triangle is solid.
        pDC->Polygon(tri, 3);
      }
      // The old pen and brush go back before the new ones are destroyed at the end of this pass; a
      // GDI object should not be deleted while selected.
      pDC->SelectObject(oldPen);
      pDC->SelectObject(oldBrush);
    }
  }

  BOOL m_bCross;
  DWORD m_nStickers = 0;
  XTPDockingPaneStickerType m_lit = xtpPaneStickerNone;
};

BEGIN_MESSAGE_MAP(CXTPDockingPaneStickerWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CRect CXTPDockingPaneManager::HalfOf(const CRect& rc, XTPDockingPaneDirection side) {
  // An odd size rounds down: a width of 101 gives halves of 50, and one pixel in the middle
  // belongs to neither.
  CRect o = rc;
  switch (side) {
    case xtpPaneDockLeft: o.right = o.left + rc.Width() / 2; break;
    case xtpPaneDockRight: o.left = o.right - rc.Width() / 2; break;
    case xtpPaneDockTop: o.bottom = o.top + rc.Height() / 2; break;
    default: o.top = o.bottom - rc.Height() / 2; break;
  }
  return o;
}

CRect CXTPDockingPaneManager::SideOutline(XTPDockingPaneDirection side) const {
  // The outline is a strip of fixed depth along the whole side, whatever the size of the container
  // being dragged.
  const int thick = 100;
  CRect o = DockingArea();
  switch (side) {
    case xtpPaneDockLeft: o.right = o.left + thick; break;
    case xtpPaneDockRight: o.left = o.right - thick; break;
    case xtpPaneDockTop: o.bottom = o.top + thick; break;
    default: o.top = o.bottom - thick; break;
  }
  return o;
}

// Where a sticker lies on the screen: in the cross over pTarget, or at the side of the docking
// area when pTarget is null. An empty rectangle means it has no place there.
CRect CXTPDockingPaneManager::GetStickerRect(XTPDockingPaneStickerType sticker, CXTPDockingPaneTabbedContainer* pTarget) const {
  if (pTarget) {
    if (!pTarget->GetSafeHwnd()) return CRect();
    CRect rc;
    pTarget->GetWindowRect(&rc);
    const CPoint c = rc.CenterPoint();
    CRect cell = StickerCell(sticker, TRUE);
    // Must agree with where ShowStickers puts the cross, or the mouse would hit other cells than
    // those drawn. For a container from (300, 200) to (700, 500) the centre is (500, 350), the
    // cross starts at (456, 306) and its centre cell at (486, 336).
    cell.OffsetRect(c.x - kCross / 2, c.y - kCross / 2);
    return cell;
  }
  // The frame has stickers for its four sides but none for the centre.
  if (StickerIndex(sticker) < 0) return CRect();
  const CRect a = DockingArea();
  if (a.IsRectEmpty()) return CRect();
  const int margin = 8;
  // In an area 1000 wide and 600 high starting at (0, 0), mid is (486, 286); the left sticker then
  // starts at x 8 and the right one at 1000 - 8 - 28 = 964.
  const CPoint mid(a.CenterPoint().x - kSticker / 2, a.CenterPoint().y - kSticker / 2);
  switch (sticker) {
    case xtpPaneStickerLeft: return CRect(CPoint(a.left + margin, mid.y), CSize(kSticker, kSticker));
    case xtpPaneStickerRight: return CRect(CPoint(a.right - margin - kSticker, mid.y), CSize(kSticker, kSticker));
    case xtpPaneStickerTop: return CRect(CPoint(mid.x, a.top + margin), CSize(kSticker, kSticker));
    default: return CRect(CPoint(mid.x, a.bottom - margin - kSticker), CSize(kSticker, kSticker));
  }
}

XTP_DOCKINGPANE_DROP CXTPDockingPaneManager::HitTestStickers(CXTPDockingPaneTabbedContainer* pSource, CPoint pt, CPoint ptGrab) {
  // Floating is the answer unless a sticker is hit; each hit below overwrites the kind and the
  // outline.
  XTP_DOCKINGPANE_DROP drop = FloatDrop(pSource, pt, ptGrab);
  if (!pSource || !m_pSite || !m_pSite->GetSafeHwnd()) return drop;
  CXTPDockingPaneContext* context = GetDockingContext();
  // The container under the cursor shows its cross (the dragged one never does); floating ones
  // lie above the docked.
  std::vector<CXTPDockingPaneTabbedContainer*> order;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (c->m_bFloating) order.push_back(c);
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (!c->m_bFloating) order.push_back(c);
  for (CXTPDockingPaneTabbedContainer* c : order) {
    // Containers that cannot take the drop are passed over, so one lying below them may still be
    // found. One with m_bHidden set counts only while it is slid out.
    if (c == pSource || IsDragged(c) || c->GetVisiblePaneCount() == 0 || (c->m_bHidden && !c->m_bSlidOut) || !c->GetSafeHwnd() ||
        !c->IsWindowVisible())
      continue;
    CRect rc;
    c->GetWindowRect(&rc);
    if (rc.PtInRect(pt)) {
      // Recorded even if no sticker is hit, because ShowStickers needs it to show the cross over
      // this container.
      drop.pStickerTarget = c;
      break;
    }
  }
  // The frame's stickers lie above any cross.
  const DWORD frame = context->GetVisibleStickers(nullptr) & xtpPaneStickerSides;
  for (XTPDockingPaneStickerType s : kAllStickers) {
    if (!(frame & s) || !GetStickerRect(s, nullptr).PtInRect(pt)) continue;
    XTPDockingPaneDirection side = xtpPaneDockLeft;
    // Only side bits are left in frame, so this succeeds and the starting value of side is not
    // what gets used.
    XTPDirectionOfSticker(s, &side);
    drop.kind = XTP_DOCKINGPANE_DROP::frameSide;
    drop.direction = side;
    drop.sticker = s;
    // The frame and the cross use the same sticker values; this flag tells ShowStickers which of
    // the two to light.
    drop.bFrameSticker = TRUE;
    drop.rcOutline = SideOutline(side);
    return drop;
  }
  CXTPDockingPaneTabbedContainer* target = drop.pStickerTarget;
  if (!target) return drop;
  const DWORD cross = context->GetVisibleStickers(target);
  for (XTPDockingPaneStickerType s : kAllStickers) {
    if (!(cross & s) || !GetStickerRect(s, target).PtInRect(pt)) continue;
    drop.sticker = s;
    drop.pTarget = target;
    CRect rc;
    target->GetWindowRect(&rc);
    XTPDockingPaneDirection side = xtpPaneDockLeft;
    // A side sticker puts the source next to the target and outlines that half of it. The centre
    // one has no direction, so the drop joins the target as a tab and the outline covers it whole.
    if (XTPDirectionOfSticker(s, &side)) {
      drop.kind = XTP_DOCKINGPANE_DROP::beside;
      drop.direction = side;
      drop.rcOutline = HalfOf(rc, side);
    } else {
      drop.kind = XTP_DOCKINGPANE_DROP::tab;
      drop.rcOutline = rc;
    }
    return drop;
  }
  return drop;
}

// Null until ShowStickers has first created the window, and also for a frame sticker without a
// side.
CWnd* CXTPDockingPaneManager::GetStickerWindow(XTPDockingPaneStickerType sticker, BOOL bFrame) const {
  if (!bFrame) return m_pCrossWnd;
  const int i = StickerIndex(sticker);
  return i < 0 ? nullptr : m_stickerWnds[i];
}

void CXTPDockingPaneManager::ShowStickers(const XTP_DOCKINGPANE_DROP* pDrop) {
  // A null drop, or stickers switched off, hides everything and clears the record of what is
  // shown. The windows themselves are kept for the next drag.
  if (!pDrop || !m_bStickers) {
    for (CWnd* w : m_stickerWnds)
      if (w) static_cast<CXTPDockingPaneStickerWnd*>(w)->HideStickers();
    if (m_pCrossWnd) static_cast<CXTPDockingPaneStickerWnd*>(m_pCrossWnd)->HideStickers();
    m_nShownFrameStickers = m_nShownCrossStickers = 0;
    m_highlightedSticker = xtpPaneStickerNone;
    return;
  }
  CXTPDockingPaneContext* context = GetDockingContext();
  m_highlightedSticker = pDrop->sticker;
  m_nShownFrameStickers = context->GetVisibleStickers(nullptr) & xtpPaneStickerSides;
  for (XTPDockingPaneStickerType s : kAllStickers) {
    const int i = StickerIndex(s);
    // The centre sticker has no frame window; it appears only in the cross.
    if (i < 0) continue;
    if (!m_stickerWnds[i]) m_stickerWnds[i] = new CXTPDockingPaneStickerWnd(FALSE);
    auto* w = static_cast<CXTPDockingPaneStickerWnd*>(m_stickerWnds[i]);
    // A frame sticker's window gets just its own bit as the mask, and is lit only if the drop is
    // on the frame and on this side.
    if (m_nShownFrameStickers & s)
      w->ShowAt(m_pSite, GetStickerRect(s, nullptr).TopLeft(), s, pDrop->bFrameSticker && pDrop->sticker == s ? s : xtpPaneStickerNone);
    else
      w->HideStickers();
  }
  if (!m_pCrossWnd) m_pCrossWnd = new CXTPDockingPaneStickerWnd(TRUE);
  auto* cross = static_cast<CXTPDockingPaneStickerWnd*>(m_pCrossWnd);
  CXTPDockingPaneTabbedContainer* target = pDrop->pStickerTarget;
  // Without a target the mask is 0, which hides the cross below, so target is not used when it is
  // null.
  m_nShownCrossStickers = target ? context->GetVisibleStickers(target) & (xtpPaneStickerSides | xtpPaneStickerCenter) : 0;
  if (m_nShownCrossStickers) {
    CRect rc;
    target->GetWindowRect(&rc);
    // While a frame sticker is hit, the cross stays visible under the mouse but none of its cells
    // is lit.
    cross->ShowAt(m_pSite, CPoint(rc.CenterPoint().x - kCross / 2, rc.CenterPoint().y - kCross / 2), m_nShownCrossStickers,
                  pDrop->bFrameSticker ? xtpPaneStickerNone : pDrop->sticker);
  } else {
    cross->HideStickers();
  }
}
