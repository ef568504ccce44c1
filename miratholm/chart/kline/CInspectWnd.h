// CInspectWnd: the fixed data-inspector column beside a K-line chart. It is divided like the
// chart: a title strip above the first chart area, one section per chart area, and a bottom
// strip below the last one. The chart hands it the areas' rectangles (only top and bottom count)
// and the inspector line groups of the bar it shows: group 0 the bar's summary (line 0 the
// title, lines 1-4 at the bottom of the price section, lines 5 on in the bottom strip), group 1
// the price chart's lines, groups 2 on one per further area (line 0 the heading). UI thread only.
#pragma once
#include <vector>

#include "miratholm/chart/taobj/CTAObj.h"
#include "platform/mfc/CWnd.h"

class CDC;

class CInspectWnd : public CWnd {
  DECLARE_DYNCREATE(CInspectWnd)

 public:
  CInspectWnd() = default;
  ~CInspectWnd() override = default;

  // Empty: nothing changes.
  void SetAreas(const std::vector<RECT>& areas);
  void SetData(const std::vector<CInspectGroup>& groups);
  void SetShowMainLines(BOOL show) { m_bShowMainLines = show ? 1 : 0; }
  BOOL GetShowMainLines() const { return m_bShowMainLines; }
  const std::vector<CInspectGroup>& GetData() const { return m_groups; }
  RECT GetTitleRect() const { return m_rcTitle; }
  const std::vector<RECT>& GetSections() const { return m_sections; }
  RECT GetBottomRect() const { return m_rcBottom; }
  virtual void Draw(CDC* dc);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnColorChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  afx_msg LRESULT OnDisplayChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyAreas();
  // The owner main frame shows nothing but its views (full screen without toolbar): the bottom
  // strip then has no frame and no margin, and its lines are drawn even where they do not fit.
  bool InBareFullScreen();

  RECT m_rcTitle = {};
  std::vector<RECT> m_sections;
  RECT m_rcBottom = {};
  std::vector<RECT> m_areas;
  std::vector<CInspectGroup> m_groups;
  BYTE m_bShowMainLines = 1;
};
