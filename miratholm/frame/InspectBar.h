// The data inspector bar: a small floating window next to a chart that lists the values of the
// bar under the inspector's cursor (label, value, colour, an up/down mark), laid out in as many
// columns as it needs to fit the screen, placed beside the chart or in a corner away from the
// cursor, and reset whenever it is hidden so each inspection starts afresh.
#pragma once
#include <functional>
#include <vector>

#include "miratholm/chart/taobj/CTAObj.h"
#include "platform/mfc/CControlBar.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CScrollBar.h"

// One layout of the lines: k columns of r rows, each column's widest label and value.
struct CInspectLayout {
  int width = 0;
  int height = 0;
  int rows = 0;
  int columns = 0;
  std::vector<int> labelWidths;
  std::vector<int> valueWidths;
};

// The layouts that fit a screen of W x H pixels (the height keeps 50 pixels free), in increasing
// columns, skipping column counts that give the rows of the layout accepted last. measure gives
// a text's width; h is the text height, m the margin and g the gap between label and value.
std::vector<CInspectLayout> CalcInspectLayouts(const std::vector<CInspectLine>& lines,
                                               const std::function<int(const CString&)>& measure, int h, int m,
                                               int g, int W, int H);

class CInspectFrame : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CInspectFrame)
 protected:
  // The borders move the frame; only the corners size it.
  afx_msg LRESULT OnNcHitTest(CPoint point);
  // Closing ends the inspection instead of destroying the frame.
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()
};

class CInspectBar : public CDialogBar {
 public:
  enum : UINT { kIdTemplate = 9484, kIdCaption = 44300, kIdBar = 59425, kIdScroll = 9490 };
  static constexpr UINT kMsgToolChanged = 0x606;
  static constexpr UINT kMsgDisplayChanged = 0x609;

  CInspectBar();
  // Floating and hidden until the first data.
  BOOL Create(CFrameWnd* pFrame, UINT nCaptionId, UINT nBarId, int nLayoutMode, int nFontSize);
  // The lines of the bar at client point anchor of the chart; a new chart, count or key lays the
  // bar out afresh and places it near the cursor.
  void ShowData(CWnd* pChart, CPoint anchor, int nKey, int nArea, int nCount, const CInspectLine* pLines,
                BOOL bFollow, BOOL bShow);
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  // Hides the bar with its floating frame and forgets the lines, so the next data start afresh.
  void Hide();
  // Hides the bar as the user asked (Escape) and remembers what it showed: the same lines of the
  // same chart again (the chart repainting under the bar, the tool drawing its feedback anew) do
  // not bring it back; other lines, or a new start of the tool, do.
  void HideByUser();
  BOOL IsHiddenWith(const CWnd* pChart, const std::vector<CInspectLine>& lines) const;
  void ForgetHidden() {
    m_hiddenChart = nullptr;
    m_hiddenLines.clear();
  }

  int GetLineCount() const { return static_cast<int>(m_lines.size()); }
  const std::vector<CInspectLine>& GetLines() const { return m_lines; }
  const std::vector<CInspectLayout>& GetLayouts() const { return m_layouts; }
  int GetCurrentLayout() const { return m_nLayout; }
  CWnd* GetChart() const { return m_pChart; }
  // The screen size the layouts must fit (the device's; tests may set another).
  void SetScreenSize(CSize size) { m_screen = size; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg LRESULT OnToolChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDisplayChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  BOOL Relayout();
  BOOL ComputeLayouts(int nFontSize);
  CPoint PlaceNearCursor(CPoint cursor) const;
  void MoveFrame(CPoint topLeft, UINT nFlags);
  void Reset();
  CSize FrameSize() const;

  std::vector<CInspectLine> m_lines;
  CWnd* m_pChart = nullptr;
  const CWnd* m_hiddenChart = nullptr;
  std::vector<CInspectLine> m_hiddenLines;
  CPoint m_anchor;
  int m_nKey = 8;
  int m_nFontSize = 15;
  int m_nFittedSize = 15;
  BOOL m_bReduceFont = TRUE;
  CFont m_font;
  int m_m = 2, m_h = 0, m_g = 0;
  std::vector<CInspectLayout> m_layouts;
  int m_nLayout = 0;
  BOOL m_bRepaintPending = FALSE;
  BOOL m_bDirty = FALSE;
  CSize m_size;
  CSize m_screen;
  CScrollBar m_scroll;
};
