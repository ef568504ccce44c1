// CSectorBarChartWnd: the sector pane's member bar chart. One bar per member in the pane's
// shown order against a balanced, labelled scale, the measure's name written down the left
// side and the members' names under the bars (in two rows, or cut short, when one row would
// not hold them). The settings' "Type" chooses the measure: 1 the change ratio, 2 the share of
// the members' day volume (0..100). The name under the mouse is underlined; a click on a bar
// or a name selects its member, a double click on a name has the main frame show it; the right button asks the pane for its menus; the member whose
// bar is under the mouse shows its name and value in a tip. UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CWnd.h"

class ISectorHost;

class CSectorBarChartWnd : public CWnd {
 public:
  static constexpr int kMaxMembers = 100;

  CSectorBarChartWnd() = default;
  ~CSectorBarChartWnd() override = default;

  BOOL Create(ISectorHost* host, CWnd* parent, UINT id);
  // Recomputes the values and the range for the settings' type: TRUE when the range widened.
  BOOL Recalc();
  void Reset();
  double Value(int i) const { return i >= 0 && i < kMaxMembers ? m_values[i] : 0; }
  double Low() const { return m_min; }
  double High() const { return m_max; }
  // The member (shown position) whose name, or the middle half of whose bar column, holds a
  // client point, with that name's or column's rectangle; -1 elsewhere.
  int MemberAt(CPoint p, CRect* cell) const;
  // The member whose name holds a client point; -1 elsewhere.
  int NameAt(CPoint p) const;
  // The column of member i as the last paint laid it out; empty outside the members.
  void GetSlotRect(int i, RECT* rect) const;
  // The chart laid out in the rectangle of the DC (printing uses it too).
  void Paint(CDC* dc, const CRect& rect);
  // The tip of member i (its name and value for the settings' type; "" for another type).
  CString TipText(int i) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int Count() const;
  int ValueToY(double v, double low, double high, const RECT& plot) const;

  ISectorHost* m_host = nullptr;
  double m_max = 0, m_min = 0;
  double m_values[kMaxMembers] = {};
  RECT m_labels[kMaxMembers] = {};
  RECT m_slots[kMaxMembers] = {};
  int m_hover = -1, m_tip = -1;
  CPoint m_tipAt;
  bool m_tracking = false;  // the window asked to hear when the mouse leaves
};
