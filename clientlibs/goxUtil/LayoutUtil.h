// Places a few controls of a parent inside a rectangle, one after another along one direction
// with a gap between them, in the order given:
//   LAYOUT_ENTRY entries[] = {{1109, 1, 0, 1}, {11062, 1, 0, 1}};
//   LayoutUtil(rect, entries, 2, pPanel, LAYOUT_VERT, LAYOUT_SKIP_HIDDEN, 6);
// Each entry: the control id; bShow (0 hides the control); bFill (it takes the whole breadth of
// the rectangle across the direction, else keeps its own breadth at the rectangle's start);
// bShare (it takes an equal part of the length left over after the others' own lengths, else it
// keeps its own length). With LAYOUT_SKIP_HIDDEN hidden controls take no room. Controls that do
// not fit are cut at the rectangle's end. The layout is done by the constructor.
#pragma once
#include "platform/mfc/afxwin.h"

struct LAYOUT_ENTRY {
  UINT nID;
  int bShow;
  int bFill;
  int bShare;
};

enum : int { LAYOUT_VERT = 0, LAYOUT_HORZ = 1 };
enum : int { LAYOUT_SKIP_HIDDEN = 1 };

class LayoutUtil {
 public:
  LayoutUtil(const CRect& rect, const LAYOUT_ENTRY* pEntries, int nCount, CWnd* pParent, int nDirection, int nFlags, int nGap);
  // Where the last control ended along the direction (the next free coordinate).
  int GetEnd() const { return m_nEnd; }

 private:
  int m_nEnd = 0;
};
