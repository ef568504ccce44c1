/*
 * Answers questions about a pane layout and edits it by way of its lines, which are worked out
 * from the pane rectangles when needed and thrown away afterwards. BuildLines turns pane edges
 * into line runs and remembers which line each edge lies on; hit testing, dragging, scaling and
 * the minimum size work on those runs, and ApplyLines or the drag itself writes positions back
 * into m_rcPane. Split, merge and the validity check work on the rectangles directly. The
 * rectangles are thus the sole stored state, and bar, border and minimum size have to be set
 * before a call that measures with them.
 */
#include "clientlibs/goxUI/CArea.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// The second index of Lines::edge.
enum Side { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };

// One finished line; before and after hold pane indices, so a move of the line touches just those
// panes.
struct Seg {
  bool vert;
  int pos;
  int from, to;
  bool outer;
  std::vector<int> before, after;  // panes ending at the line, panes starting after it
};

// The lines of a layout and, for every pane edge, the line it lies on.
struct Lines {
  std::vector<Seg> segs;
  // Index into segs by pane and Side; slots without a pane stay -1.
  int edge[AREA_MAX_PANES][4];
};

// One side of one pane in line coordinates, the raw material BuildAxis joins into Seg runs.
struct Edge {
  int pos, from, to, pane;
  bool after;  // the pane starts after the line (its left or top edge)
};

// The extent the panes were laid out for: their far edges plus the border.
CSize PaneExtent(const CArea& a) {
  // Measured from the panes and not from m_size, because a caller may change m_size between
  // LayoutToLines and LinesToLayout and the outer edges must still be recognised then.
  int cx = 0, cy = 0;
  for (int i = 0; i < a.m_nPaneCount; i++) {
    cx = std::max(cx, (int)a.m_rcPane[i].right + a.m_nBorder);
    cy = std::max(cy, (int)a.m_rcPane[i].bottom + a.m_nBorder);
  }
  return CSize(cx, cy);
}

// Line coordinate of a pane edge (see the header).
int StartLine(int v, int border, int bar) { return v <= border ? 0 : v - bar; }
int EndLine(int v, int extent, int border) { return v >= extent - border ? extent : v; }

// Collects both edges of each pane along one axis, sorts them and joins those on one coordinate
// whose runs touch or overlap. The caller runs it once per axis, and the lines are appended to
// out.segs.
void BuildAxis(const CArea& a, bool vert, const CSize& ext, Lines& out) {
  std::vector<Edge> edges;
  const int extent = vert ? ext.cx : ext.cy;
  const int otherExtent = vert ? ext.cy : ext.cx;
  for (int i = 0; i < a.m_nPaneCount; i++) {
    const RECT& r = a.m_rcPane[i];
    int s0 = vert ? r.left : r.top, s1 = vert ? r.right : r.bottom;
    int o0 = vert ? r.top : r.left, o1 = vert ? r.bottom : r.right;
    int from = StartLine(o0, a.m_nBorder, a.m_nBar), to = EndLine(o1, otherExtent, a.m_nBorder);
    edges.push_back({StartLine(s0, a.m_nBorder, a.m_nBar), from, to, i, true});
    edges.push_back({EndLine(s1, extent, a.m_nBorder), from, to, i, false});
  }
  // The second key matters: a run grows only forwards, so edges on one coordinate have to arrive
  // by their start.
  std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) { return x.pos != y.pos ? x.pos < y.pos : x.from < y.from; });
  for (size_t k = 0; k < edges.size();) {
    Seg seg{vert, edges[k].pos, edges[k].from, edges[k].to, edges[k].pos == 0 || edges[k].pos == extent, {}, {}};
    size_t m = k;
    // Stacked panes with a bar at 48 give the runs 0 to 48 and 48 to the extent; they touch, so
    // they become one line. The test m == k takes the first edge unconditionally, so the outer
    // loop advances each time.
    while (m < edges.size() && edges[m].pos == seg.pos && (m == k || edges[m].from <= seg.to)) {
      const Edge& e = edges[m];
      seg.to = std::max(seg.to, e.to);
      (e.after ? seg.after : seg.before).push_back(e.pane);
      // The line is pushed after this loop, so the current size is the index it will get.
      out.edge[e.pane][vert ? (e.after ? LEFT : RIGHT) : (e.after ? TOP : BOTTOM)] = (int)out.segs.size();
      m++;
    }
    out.segs.push_back(seg);
    k = m;
  }
}

// Vertical lines come first, then horizontal ones. LayoutToLines and LinesToLayout depend on the
// same layout giving the same order.
Lines BuildLines(const CArea& a) {
  Lines l;
  memset(l.edge, -1, sizeof l.edge);
  CSize ext = PaneExtent(a);
  BuildAxis(a, true, ext, l);
  BuildAxis(a, false, ext, l);
  return l;
}

// A pane's extent along the axis of a line: where it starts and ends in pixels.
int PaneStart(const RECT& r, bool vert) { return vert ? r.left : r.top; }
int PaneEnd(const RECT& r, bool vert) { return vert ? r.right : r.bottom; }

// Puts the panes of a layout onto line positions (pos[i] for line i), the outer lines at the
// border of the extent ext.
void ApplyLines(CArea& a, const Lines& l, const std::vector<int>& pos, const CSize& ext) {
  // Reverses StartLine and EndLine. Outer edges come from ext and the border, so the entries of
  // pos for outer lines are not read here.
  for (int i = 0; i < a.m_nPaneCount; i++) {
    RECT& r = a.m_rcPane[i];
    const Seg& sl = l.segs[l.edge[i][LEFT]];
    const Seg& st = l.segs[l.edge[i][TOP]];
    const Seg& sr = l.segs[l.edge[i][RIGHT]];
    const Seg& sb = l.segs[l.edge[i][BOTTOM]];
    r.left = sl.outer ? a.m_nBorder : pos[l.edge[i][LEFT]] + a.m_nBar;
    r.top = st.outer ? a.m_nBorder : pos[l.edge[i][TOP]] + a.m_nBar;
    r.right = sr.outer ? ext.cx - a.m_nBorder : pos[l.edge[i][RIGHT]];
    r.bottom = sb.outer ? ext.cy - a.m_nBorder : pos[l.edge[i][BOTTOM]];
  }
}

// Where the panes before line s start, given positions pos: the border or one bar after their
// own first line.
int StartOf(const CArea& a, const Lines& l, int pane, bool vert, const std::vector<int>& pos) {
  // Reads pos as it stands at the moment of the call, so a divider moved earlier in a pass already
  // counts for the next one.
  int e = l.edge[pane][vert ? LEFT : TOP];
  return l.segs[e].outer ? a.m_nBorder : pos[e] + a.m_nBar;
}
int EndOf(const CArea& a, const Lines& l, int pane, bool vert, const std::vector<int>& pos, const CSize& ext) {
  int e = l.edge[pane][vert ? RIGHT : BOTTOM];
  return l.segs[e].outer ? (vert ? ext.cx : ext.cy) - a.m_nBorder : pos[e];
}

// Line indices of one axis in order of position.
std::vector<int> AxisOrder(const Lines& l, bool vert) {
  // The passes over the dividers need this order, since a pane's first line must be settled before
  // the line that ends it.
  std::vector<int> idx;
  for (int i = 0; i < (int)l.segs.size(); i++)
    if (l.segs[i].vert == vert) idx.push_back(i);
  std::stable_sort(idx.begin(), idx.end(), [&](int x, int y) { return l.segs[x].pos < l.segs[y].pos; });
  return idx;
}

}  // namespace

CArea::CArea() : m_nPaneCount(0), m_rcPane(), m_nBar(0), m_nBorder(0), m_nMinSize(0) {}

CArea::CArea(const CArea& other) : CObject() { *this = other; }

CArea& CArea::operator=(const CArea& other) {
  if (this != &other) {
    m_size = other.m_size;
    m_nPaneCount = other.m_nPaneCount;
    memcpy(m_rcPane, other.m_rcPane, sizeof m_rcPane);
    m_nBar = other.m_nBar;
    m_nBorder = other.m_nBorder;
    m_nMinSize = other.m_nMinSize;
  }
  return *this;
}

CArea::~CArea() = default;

BOOL CArea::IsValid() const {
  // The count is checked before the loop, which uses it to index the fixed array.
  if (m_size.cx <= 0 || m_size.cy <= 0 || m_nPaneCount < 1 || m_nPaneCount > AREA_MAX_PANES) return FALSE;
  for (int i = 0; i < m_nPaneCount; i++) {
    const RECT& r = m_rcPane[i];
    // The tests against zero size still matter when the minimum size is 0.
    if (r.right - r.left < m_nMinSize || r.bottom - r.top < m_nMinSize || r.right <= r.left || r.bottom <= r.top) return FALSE;
    if (r.left < 0 || r.top < 0 || r.right > m_size.cx || r.bottom > m_size.cy) return FALSE;
    for (int j = 0; j < i; j++) {
      const RECT& o = m_rcPane[j];
      // Right and bottom are exclusive, so panes that merely touch do not overlap.
      if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom) return FALSE;
    }
  }
  return TRUE;
}

int CArea::PaneFromPoint(POINT pt) const {
  // PtInRect leaves out the right and bottom edges, so the first pixel of a bar belongs to no
  // pane.
  for (int i = 0; i < m_nPaneCount; i++)
    if (CRect(m_rcPane[i]).PtInRect(pt)) return i;
  return -1;
}

BOOL CArea::HitTestBar(POINT pt, int* pnMode, POINT* ptAnchor) const {
  if (m_nPaneCount <= 0) return FALSE;
  Lines l = BuildLines(*this);
  for (const Seg& s : l.segs) {
    if (s.outer || s.before.empty() || s.after.empty()) continue;
    int along = s.vert ? pt.x : pt.y, across = s.vert ? pt.y : pt.x;
    // A divider at 48 with a bar of 4 is hit from 48 to 51; 52 is the first pixel of the next
    // pane.
    if (along >= s.pos && along < s.pos + m_nBar && across >= s.from && across < s.to + m_nBar) {
      if (pnMode) *pnMode = s.vert ? AREA_TRACK_VERT : AREA_TRACK_HORZ;
      // The anchor takes the line's own position, not the mouse's, because AdjustTrackingPanes
      // looks for an exact match.
      if (ptAnchor) *ptAnchor = s.vert ? POINT{s.pos, std::max(across, s.from)} : POINT{std::max(across, s.from), s.pos};
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CArea::AdjustTrackingPanes(POINT ptFrom, POINT ptTo, int nMode, BOOL bKeepMin, CUIntArray& arFirst, CUIntArray& arSecond) {
  arFirst.RemoveAll();
  arSecond.RemoveAll();
  if (m_nPaneCount <= 0 || (nMode != AREA_TRACK_VERT && nMode != AREA_TRACK_HORZ)) return FALSE;
  const bool vert = nMode == AREA_TRACK_VERT;
  Lines l = BuildLines(*this);
  const int at = vert ? ptFrom.x : ptFrom.y, across = vert ? ptFrom.y : ptFrom.x;
  int found = -1;
  for (int i = 0; i < (int)l.segs.size(); i++) {
    const Seg& s = l.segs[i];
    if (s.vert == vert && !s.outer && s.pos == at && across >= s.from && across <= s.to) {
      found = i;
      break;
    }
  }
  if (found < 0) return FALSE;
  const Seg& s = l.segs[found];
  const int least = bKeepMin ? m_nMinSize : 0;
  // The tightest pane on each side sets the limit. With panes 0 to 48 and 52 to 100, bar 4 and
  // minimum 20, the line may go from 20 to 76; a drag to 90 stops at 76 and the second pane starts
  // at 80.
  int lower = INT_MIN, upper = INT_MAX;
  for (int p : s.before) lower = std::max(lower, PaneStart(m_rcPane[p], vert) + least);
  for (int p : s.after) upper = std::min(upper, PaneEnd(m_rcPane[p], vert) - m_nBar - least);
  int q = vert ? ptTo.x : ptTo.y;
  // With no room between the limits the panes stay as they are, and std::clamp must not be called
  // with crossed limits. The result is still TRUE and the lists are filled, as the divider exists.
  if (lower <= upper) {
    q = std::clamp(q, lower, upper);
    for (int p : s.before) (vert ? m_rcPane[p].right : m_rcPane[p].bottom) = q;
    for (int p : s.after) (vert ? m_rcPane[p].left : m_rcPane[p].top) = q + m_nBar;
  }
  for (int p : s.before) arFirst.Add((UINT)p);
  for (int p : s.after) arSecond.Add((UINT)p);
  return TRUE;
}

BOOL CArea::CanSplit(int nPane, int nType) const {
  if (nPane < 0 || nPane >= m_nPaneCount) return FALSE;
  // An unknown kind gives 0 parts and is refused below.
  const int parts = (nType == SPLIT_VERT3 || nType == SPLIT_HORZ3) ? 3 : (nType == SPLIT_VERT || nType == SPLIT_HORZ) ? 2 : 0;
  if (parts == 0 || m_nPaneCount + parts - 1 > AREA_MAX_PANES) return FALSE;
  const bool vert = nType == SPLIT_VERT || nType == SPLIT_VERT3;
  const RECT& r = m_rcPane[nPane];
  const int length = vert ? r.right - r.left : r.bottom - r.top;
  // The bars come out of the pane's own length: 100 pixels in three parts with a bar of 4 leave 92
  // / 3 = 30 each, so a minimum of 31 refuses. At least one pixel is asked for even when the
  // minimum is 0.
  return (length - (parts - 1) * m_nBar) / parts >= std::max(m_nMinSize, 1);
}

BOOL CArea::Split(int nPane, int nType) {
  if (!CanSplit(nPane, nType)) return FALSE;
  const int parts = (nType == SPLIT_VERT3 || nType == SPLIT_HORZ3) ? 3 : 2;
  const bool vert = nType == SPLIT_VERT || nType == SPLIT_VERT3;
  // A copy, because the first round of the loop overwrites this pane.
  const RECT whole = m_rcPane[nPane];
  const int start = vert ? whole.left : whole.top, end = vert ? whole.right : whole.bottom;
  const int part = (end - start - (parts - 1) * m_nBar) / parts;
  for (int k = 0; k < parts; k++) {
    RECT r = whole;
    // For 0 to 100 in three parts with a bar of 4 the parts are 0 to 30, 34 to 64 and 68 to 100.
    int s = start + k * (part + m_nBar);
    int e = k == parts - 1 ? end : s + part;  // the last part takes what the division leaves
    (vert ? r.left : r.top) = s;
    (vert ? r.right : r.bottom) = e;
    m_rcPane[k == 0 ? nPane : m_nPaneCount++] = r;
  }
  return TRUE;
}

namespace {

// The one neighbour of r on side t sharing r's whole edge, or -1.
int Neighbour(const CArea& a, int nPane, int t) {
  const RECT& r = a.m_rcPane[nPane];
  for (int j = 0; j < a.m_nPaneCount; j++) {
    if (j == nPane) continue;
    const RECT& o = a.m_rcPane[j];
    // Exact equality on the shared edge, plus a gap of exactly one bar, makes the union a
    // rectangle with no other pane's area in it.
    bool sameRows = o.top == r.top && o.bottom == r.bottom;
    bool sameCols = o.left == r.left && o.right == r.right;
    if ((t == MERGE_LEFT && sameRows && o.right + a.m_nBar == r.left) || (t == MERGE_RIGHT && sameRows && r.right + a.m_nBar == o.left) ||
        (t == MERGE_TOP && sameCols && o.bottom + a.m_nBar == r.top) || (t == MERGE_BOTTOM && sameCols && r.bottom + a.m_nBar == o.top))
      return j;
  }
  return -1;
}

}  // namespace

BOOL CArea::CanMerge(int nPane, int nType) const {
  return nPane >= 0 && nPane < m_nPaneCount && nType >= MERGE_LEFT && nType <= MERGE_BOTTOM && Neighbour(*this, nPane, nType) >= 0;
}

BOOL CArea::Merge(int nPane, int nType, int* pnRemoved) {
  if (!CanMerge(nPane, nType)) return FALSE;
  const int j = Neighbour(*this, nPane, nType);
  RECT& r = m_rcPane[nPane];
  const RECT& o = m_rcPane[j];
  // The union also covers the bar between the two. It has to be stored before the list closes up,
  // as r and o refer into the array being shifted.
  CRect u;
  u.UnionRect(&r, &o);
  r = u;
  for (int k = j; k + 1 < m_nPaneCount; k++) m_rcPane[k] = m_rcPane[k + 1];
  m_nPaneCount--;
  // Panes behind this index have moved down by one, the merged pane included: if pane 2 absorbs
  // pane 0, the result is pane 1. Callers holding pane indices need this value to renumber them.
  if (pnRemoved) *pnRemoved = j;
  return TRUE;
}

int CArea::LayoutToLines(AREA_LINE* pLines, int nMax) const {
  if (m_nPaneCount <= 0 || m_nPaneCount > AREA_MAX_PANES) return -1;
  Lines l = BuildLines(*this);
  // Checked before the first write, so a refused call leaves the array untouched.
  if ((int)l.segs.size() > nMax || pLines == nullptr) return -1;
  for (size_t i = 0; i < l.segs.size(); i++) {
    const Seg& s = l.segs[i];
    pLines[i] = AREA_LINE{s.vert, s.pos, s.from, s.to, s.outer};
  }
  return (int)l.segs.size();
}

BOOL CArea::LinesToLayout(const AREA_LINE* pLines, int nCount) {
  if (m_nPaneCount <= 0 || pLines == nullptr) return FALSE;
  Lines l = BuildLines(*this);
  // The lines are matched by index, so count and direction must agree. Both are checked before a
  // pane is changed.
  if ((int)l.segs.size() != nCount) return FALSE;
  std::vector<int> pos(nCount);
  for (int i = 0; i < nCount; i++) {
    if (pLines[i].bVert != (BOOL)l.segs[i].vert) return FALSE;
    pos[i] = pLines[i].nPos;
  }
  // Outer edges follow m_size, so a new extent takes effect here whatever positions the outer
  // lines carry.
  ApplyLines(*this, l, pos, m_size);
  return TRUE;
}

BOOL CArea::ScaleTo(int cx, int cy) {
  if (m_nPaneCount <= 0 || cx <= 0 || cy <= 0) return FALSE;
  Lines l = BuildLines(*this);
  const CSize old = PaneExtent(*this);
  if (old.cx <= 0 || old.cy <= 0) return FALSE;
  const CSize ext(cx, cy);
  std::vector<int> pos(l.segs.size());
  for (size_t i = 0; i < l.segs.size(); i++) {
    const Seg& s = l.segs[i];
    const int o = s.vert ? old.cx : old.cy, n = s.vert ? cx : cy;
    // Outer lines are pinned to the ends, dividers are rounded to the nearest pixel: 33 of 100
    // scaled to 150 gives (4950 + 50) / 100 = 50. The wide type keeps the product from
    // overflowing.
    pos[i] = s.outer ? (s.pos == 0 ? 0 : n) : (int)(((long long)s.pos * n + o / 2) / o);
  }
  for (bool vert : {true, false}) {
    // Example with minimum 20, bar 4, no border and extent 60: dividers at 10 and 30 go forward to
    // 20 and 44, then backward to 36 and 12. The last two panes keep 20 pixels and the first is
    // left with 12.
    std::vector<int> order = AxisOrder(l, vert);
    // Forward: each divider far enough from the start of the panes before it ...
    for (int i : order) {
      if (l.segs[i].outer) continue;
      for (int p : l.segs[i].before) pos[i] = std::max(pos[i], StartOf(*this, l, p, vert, pos) + m_nMinSize);
    }
    // ... backward: and from the end of the panes after it, which wins where both cannot hold.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      int i = *it;
      if (l.segs[i].outer) continue;
      for (int p : l.segs[i].after) pos[i] = std::min(pos[i], EndOf(*this, l, p, vert, pos, ext) - m_nBar - m_nMinSize);
    }
  }
  m_size = ext;
  ApplyLines(*this, l, pos, ext);
  return TRUE;
}

// Starts with all lines at 0 and pushes each one just as far as the panes before it need, in order
// of position, so the outer end line lands on the smallest extent.
CSize CArea::CalcMinSize() const {
  if (m_nPaneCount <= 0) return CSize(2 * m_nBorder, 2 * m_nBorder);
  Lines l = BuildLines(*this);
  std::vector<int> pos(l.segs.size(), 0);
  int result[2] = {0, 0};
  for (bool vert : {true, false}) {
    for (int i : AxisOrder(l, vert)) {
      const Seg& s = l.segs[i];
      if (s.before.empty()) continue;  // the outer start line stays at 0
      int need = 0;
      for (int p : s.before) need = std::max(need, StartOf(*this, l, p, vert, pos) + m_nMinSize);
      // Two panes side by side with minimum 20, bar 4 and border 2: the divider lands on 22, the
      // last pane ends at 46, and the border makes the width 48.
      pos[i] = s.outer ? need + m_nBorder : need;
      if (s.outer) result[vert ? 0 : 1] = pos[i];
    }
  }
  return CSize(result[0], result[1]);
}
