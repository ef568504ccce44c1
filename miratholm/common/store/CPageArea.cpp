/*
 * Holds a page's pane rectangles, moves them to and from an attribute set and draws them as a
 * scaled outline. The pane count governs how many entries of the fixed array are in use, so Load,
 * Save and DrawPreview all loop up to it. Load checks that count before using it as an array
 * bound, and SetPaneCount clamps it for the same reason. Child sets obtained on the way are held
 * by a small owner that releases them on early returns and exceptions.
 */
#include "miratholm/common/store/CPageArea.h"

#include <algorithm>

#include "platform/mfc/CDC.h"

namespace {

// A child set that is released on every way out.
class ChildSet {
 public:
  explicit ChildSet(IAttrSet* p) : m_p(p) {}
  ~ChildSet() {
    if (m_p) m_p->Release();
  }
  // A copy would release the same set twice.
  ChildSet(const ChildSet&) = delete;
  ChildSet& operator=(const ChildSet&) = delete;
  IAttrSet* get() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  IAttrSet* m_p;
};

CString IndexText(int i) {
  CString s;
  s.Format("%d", i);
  return s;
}

}  // namespace

CPageArea::CPageArea() {
  SetBar(2);
  SetBorder(1);
  SetMinSize(1);
  Clear();
}

CPageArea::~CPageArea() = default;

void CPageArea::Clear() {
  m_size = CSize(0, 0);
  m_nPaneCount = 0;
}

void CPageArea::SetExtent(int cx, int cy) {
  m_size = CSize(cx, cy);
  m_nPaneCount = 1;
  m_rcPane[0] = CRect(m_nBorder, m_nBorder, cx - m_nBorder, cy - m_nBorder);
}

// Raising the count gives the added panes whatever their array entries last held, so SetPaneRect
// has to follow for them.
void CPageArea::SetPaneCount(int nCount) { m_nPaneCount = std::clamp(nCount, 0, AREA_MAX_PANES); }

void CPageArea::SetPaneRect(int nIndex, const RECT& rect) {
  if (nIndex >= 0 && nIndex < AREA_MAX_PANES) m_rcPane[nIndex] = rect;
}

BOOL CPageArea::Load(IAttrSet* pSet) {
  if (!pSet) return FALSE;
  try {
    CAttrSetHelper root(pSet);
    // Starts at a value the test below refuses, so a Version that cannot be read counts as a wrong
    // one.
    int version = 0;
    root.GetAttr("Version", version);
    if (version != 100) return FALSE;
    // Comes after the version test, so a layout of another version leaves the present one in
    // place.
    Clear();
    {
      ChildSet param(pSet->GetChild("Param"));
      if (!param) return FALSE;
      CAttrSetHelper helper(param.get());
      CSize size;
      int count = 0;
      helper.GetAttr("Size", size);
      m_size = size;
      helper.GetAttr("PaneNo", count);
      if (m_size.cx <= 0 || m_size.cy <= 0 || count < 1 || count > AREA_MAX_PANES) return FALSE;
      m_nPaneCount = count;
    }
    for (int i = 0; i < m_nPaneCount; i++) {
      // Panes are found by their Index attribute, so their order in the element does not matter,
      // but 0 to count - 1 must all be there.
      ChildSet pane(pSet->GetKeyedChild("Pane", "Index", IndexText(i)));
      if (!pane) return FALSE;
      CRect rc;
      CAttrSetHelper(pane.get()).GetAttr("Rect", rc);
      m_rcPane[i] = rc;
      // Overlaps and panes outside the extent pass here; IsValid is the test for those.
      if (rc.IsRectEmpty()) return FALSE;
    }
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

BOOL CPageArea::Save(IAttrSet* pSet) {
  if (!pSet) return FALSE;
  try {
    CAttrSetHelper(pSet).SetAttr("Version", 100);
    {
      ChildSet param(pSet->GetChild("Param"));
      if (!param) return FALSE;
      CAttrSetHelper helper(param.get());
      helper.SetAttr("Size", CSize(m_size));
      helper.SetAttr("PaneNo", m_nPaneCount);
    }
    for (int i = 0; i < m_nPaneCount; i++) {
      ChildSet pane(pSet->GetKeyedChild("Pane", "Index", IndexText(i)));
      if (!pane) return FALSE;
      CAttrSetHelper(pane.get()).SetAttr("Rect", CRect(m_rcPane[i]));
    }
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

BOOL CPageArea::DrawPreview(CDC* pDC, const RECT& rcTarget) { return pDC ? DrawPreview(pDC->m_hDC, rcTarget) : TRUE; }

BOOL CPageArea::DrawPreview(HDC hDC, const RECT& rcTarget) {
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(hDC, &rcTarget, white);
  DeleteObject(white);
  // The scale follows the farthest pane edges, not the extent, so the panes fill the target even
  // when they end short of it.
  double right = 0, bottom = 0;
  for (int i = 0; i < m_nPaneCount; i++) {
    right = std::max(right, (double)m_rcPane[i].right);
    bottom = std::max(bottom, (double)m_rcPane[i].bottom);
  }
  const int w = rcTarget.right - rcTarget.left, h = rcTarget.bottom - rcTarget.top;
  // Nothing to scale (no panes, or an empty target): the white background is the preview.
  if (m_nPaneCount <= 0 || right <= 0 || bottom <= 0 || w <= 0 || h <= 0) return TRUE;
  // Layout units per pixel: panes reaching 1000 on a target 100 wide give 10, so x = 500 lands 50
  // pixels from the left.
  const double sx = right / w, sy = bottom / h;
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(hDC, pen);
  auto X = [&](double x) { return (int)(x / sx + rcTarget.left); };
  auto Y = [&](double y) { return (int)(y / sy + rcTarget.top); };
  for (int i = 0; i < m_nPaneCount; i++) {
    const RECT& r = m_rcPane[i];
    // The exact comparison holds because right is a converted copy of one of these integers.
    // Without the border taken off, an edge at 1000 would land on the target's right side, which
    // is already outside it.
    int dh = r.right != right ? m_nBar : -m_nBorder;
    int dv = r.bottom != bottom ? m_nBar : -m_nBorder;
    // The first corner is repeated because Polyline does not close the figure.
    POINT pts[5] = {{X(r.right + dh), Y(r.top)},
                    {X(r.left), Y(r.top)},
                    {X(r.left), Y(r.bottom + dv)},
                    {X(r.right + dh), Y(r.bottom + dv)},
                    {X(r.right + dh), Y(r.top)}};
    Polyline(hDC, pts, 5);
  }
  // The pen must be out of the device context before it is deleted.
  SelectObject(hDC, old);
  DeleteObject(pen);
  return TRUE;
}
