// The splitter geometry: an extent and up to 32 pane rectangles that tile it, with a border of
// m_nBorder pixels around the whole and a bar of m_nBar pixels between neighbouring panes.
//
// Lines. The layout is also seen as lines: the four outer edges and every divider, each a
// maximal run of pane edges on one coordinate. A line's position is in line coordinates: 0 and
// the extent for the outer edges; for a divider the first pixel of its bar, which is the right
// (bottom) edge of the panes before it, while the panes after it start one bar further. So a
// pane between the lines a and b spans a + bar (or the border when a is outer) to b (or the
// extent less the border when b is outer). Every divider may be dragged; the panes on both
// sides keep at least m_nMinSize pixels. Dividers that line up across a crossing form one line
// and move together.
//
// Split and merge change the pane list: a split pane keeps the first part and the new parts are
// appended; a merge removes the absorbed neighbour and closes the gap in the list.
#pragma once
#include "platform/mfc/CObject.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CRect.h"

#define AREA_MAX_PANES 32
#define AREA_MAX_LINES 128

// Split kinds: divided by vertical bars (side by side) or horizontal bars (stacked), in two or
// three equal parts.
enum SplitType { SPLIT_VERT = 0, SPLIT_HORZ = 1, SPLIT_VERT3 = 2, SPLIT_HORZ3 = 3 };
// The side of the neighbour a pane absorbs.
enum MergeType { MERGE_LEFT = 0, MERGE_TOP = 1, MERGE_RIGHT = 2, MERGE_BOTTOM = 3 };
// AdjustTrackingPanes: which kind of line moves.
enum { AREA_TRACK_VERT = 1, AREA_TRACK_HORZ = 2 };

struct AREA_LINE {
  BOOL bVert;  // a vertical line (x = nPos), else horizontal (y = nPos)
  int nPos;
  int nFrom, nTo;  // its run along the other axis, in line coordinates
  BOOL bOuter;     // one of the four outer edges
};

class CArea : public CObject {
 public:
  CArea();
  CArea(const CArea& other);
  CArea& operator=(const CArea& other);
  ~CArea() override;

  void SetBar(int nBar) { m_nBar = nBar; }
  void SetBorder(int nBorder) { m_nBorder = nBorder; }
  void SetMinSize(int nMinSize) { m_nMinSize = nMinSize; }
  int GetBar() const { return m_nBar; }
  int GetBorder() const { return m_nBorder; }
  int GetMinSize() const { return m_nMinSize; }

  // An extent, 1..32 panes, each inside the extent, at least the minimum size wide and high,
  // and no two overlapping.
  BOOL IsValid() const;

  // The pane containing the point, or -1.
  int PaneFromPoint(POINT pt) const;
  // The divider whose bar holds the point, as for AdjustTrackingPanes: *pnMode gets
  // AREA_TRACK_VERT or AREA_TRACK_HORZ and *ptAnchor a point naming it. FALSE off every bar.
  BOOL HitTestBar(POINT pt, int* pnMode, POINT* ptAnchor) const;

  // Moves one divider: with AREA_TRACK_VERT the vertical line at x = ptFrom.x whose run holds
  // ptFrom.y goes to x = ptTo.x (AREA_TRACK_HORZ: the same with y). With bKeepMin the move
  // stops where a pane would become narrower than the minimum size, without it where a pane
  // would vanish. arFirst and arSecond get the panes before and after the line (all of whose
  // rectangles may have changed). FALSE when there is no such divider.
  BOOL AdjustTrackingPanes(POINT ptFrom, POINT ptTo, int nMode, BOOL bKeepMin, CUIntArray& arFirst, CUIntArray& arSecond);

  BOOL CanSplit(int nPane, int nType) const;
  BOOL Split(int nPane, int nType);
  // Whether pane nPane can absorb its neighbour on side nType: one neighbour sharing the whole
  // edge, so that the union is a rectangle. Merge gives the index the neighbour had.
  BOOL CanMerge(int nPane, int nType) const;
  BOOL Merge(int nPane, int nType, int* pnRemoved = nullptr);

  // The lines of the layout (at most nMax, AREA_MAX_LINES is always enough): their count, or -1
  // for an invalid layout or too small an array.
  int LayoutToLines(AREA_LINE* pLines, int nMax) const;
  // Moves the pane edges onto new positions of the lines LayoutToLines gave for this same
  // layout (positions may change, nothing else); the extent may have been changed in between.
  BOOL LinesToLayout(const AREA_LINE* pLines, int nCount);

  // The layout stretched to a new extent: every line keeps its proportion, then dividers move
  // as far as needed (and possible) for every pane to keep the minimum size.
  BOOL ScaleTo(int cx, int cy);
  // The smallest extent in which every pane keeps the minimum size.
  CSize CalcMinSize() const;

  CSize m_size;
  int m_nPaneCount;
  RECT m_rcPane[AREA_MAX_PANES];
  int m_nBar;
  int m_nBorder;
  int m_nMinSize;
};
