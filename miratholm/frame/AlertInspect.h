// The alert inspection bar: a small floating window of the main frame that lists the fired
// alerts of one symbol (number, time, the alert's name and its message), newest on top, a page
// at a time. The symbol-alert manager drives it through IAlertInspectSink: a click on an alert
// mark sets the symbol, places the bar beside the point and shows it; new alerts reload it. The
// bar asks the manager for the symbol's count and for the records of the page it shows. It
// never docks: it lives in a floating frame of its own (CAlertInspectFrame), which the user can
// move, size and close; closing only hides it. Nothing in the list can be selected.
//
// UI thread only: all work is done in window messages and sink calls.
#pragma once
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/frame/InspectBar.h"
#include "platform/mfc/CListBox.h"

class CColorScheme;

// The floating frame of the alert bar.
class CAlertInspectFrame : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CAlertInspectFrame)
 public:
  ~CAlertInspectFrame() override = default;

 protected:
  afx_msg LRESULT OnNcHitTest(CPoint point);
  // Hides the bar through its main frame; nothing is destroyed.
  afx_msg void OnClose();
  // A size the user gives the frame goes to the bar as its new floating size.
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

// What a row of the list shows, formatted once when it is added.
struct AlertInspectRow {
  COLORREF textColor = 0;
  COLORREF backColor = RGB(255, 255, 255);
  CString number;
  CString time;
  CString firstText;
  CString secondText;
};

// The owner-drawn list of the bar: rows are added at the top, removed all at once.
class CAlertInspectList : public CListBox {
 public:
  CAlertInspectList() = default;
  ~CAlertInspectList() override;

  // A row at insertAt (the bar always inserts at 0); hhmmss is shown " hh:mm:ss".
  void AddRow(int number, int hhmmss, LPCSTR firstText, LPCSTR secondText, COLORREF textColor, COLORREF backColor,
              int insertAt);
  // Frees every row and empties the list.
  void ClearList();
  // New colours for the rows already in the list.
  void SetRowColors(COLORREF textColor, COLORREF backColor);
  // The row at a position, NULL outside the list.
  const AlertInspectRow* GetRow(int index) const;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

  // Left and right edges of the columns number, time, first text and second text; the bar sets
  // them on every paint of its header.
  RECT m_rcColumns[4]{};
  // The longest first text since the list was last emptied (it sizes the third column).
  CString m_strLongest;

 protected:
  afx_msg void OnDestroy();
  // Swallowed: a click never selects a row.
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class CAlertInspectBar : public CInspectBar, public IAlertInspectSink {
 public:
  enum : UINT {
    kIdCaption = 44304,
    kIdBar = 59441,
    kIdList = 1202,
    kIdFlatScroll = 9491,
    kIdsTitle = 64121,
    kIdsNumber = 64122,
    kIdsTime = 64123,
    kIdsName = 64124,
    kIdsMessage = 63863,
  };
  static constexpr UINT kMsgGroupChanged = 0x601;
  static constexpr int kTitleHeight = 24;
  static constexpr int kHeaderHeight = 24;
  static constexpr int kDefaultWidth = 300;
  static constexpr int kDefaultHeight = 200;

  CAlertInspectBar();
  ~CAlertInspectBar() override;

  // Floating in its own frame, hidden, at (0, 0). 1 made; -1 made without list and flat scroll
  // bar (the bar then shows nothing of its own, which the frame accepts); 0 failed.
  int Create(CFrameWnd* pFrame, UINT nCaptionId, UINT nBarId, const CFontSetting& font);

  // ---- IAlertInspectSink ----
  void ReloadList() override;
  void ReloadListAndRedraw() override;
  void MoveTo(const POINT* ptScreen) override;
  void Show(BOOL bShow) override;
  void ClearList() override;
  void SetSymbol(const CString& symbol) override;
  CString GetSymbol() override { return m_strSymbol; }
  void SetTag(int nTag) override { m_nTag = nTag; }
  int GetTag() override { return m_nTag; }

  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  // The title band, the column header band, and the list's font.
  virtual void PaintBar(CDC* pDC);

  // Whether the bar was last asked to show (the frame clears it when it hides the bar).
  BOOL GetShownFlag() const { return m_bShown; }
  void SetShownFlag(BOOL bShown) { m_bShown = bShown; }

  // Rows that fit in the list at a floating height.
  int RowsThatFit(int height);
  CAlertInspectList& GetList() { return m_list; }
  CFlatScrollbar& GetFlatScroll() { return m_wndScroll; }
  int GetVisibleRows() const { return m_nVisibleRows; }
  int GetTotal() const { return m_nTotal; }
  CSize GetFloatingSize() const { return m_size; }
  const CString& GetTitle() const { return m_strTitle; }
  CColorScheme* GetScheme() const { return m_pColorScheme; }

 protected:
  afx_msg LRESULT OnGroupChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorSetChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAlertToolChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAlertDisplayChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnUpdateFlatScroll(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // Records first .. first + visible rows - 1 of the last count, newest on top.
  void LoadPage(int first);
  void SetUpScroll();
  void Reload(BOOL bRedraw);
  void DrawTitleBand(CDC* pDC);
  void DrawHeaderBand(CDC* pDC);
  CFont* TextFont();
  BOOL HasListAndScroll() const { return m_list.m_hWnd != nullptr && m_wndScroll.m_hWnd != nullptr; }

  CAlertInspectList m_list;
  CBrush m_brBack;
  CFlatScrollbar m_wndScroll;
  RECT m_rcTitle{0, 0, 0, 0};
  RECT m_rcHeader{0, 0, 0, 0};
  CString m_strTitle;
  CString m_strSymbol;
  int m_nVisibleRows = 0;
  int m_nTotal = 0;
  CColorScheme* m_pColorScheme = nullptr;
  BOOL m_bPlaced = FALSE;
  BOOL m_bShown = FALSE;
  int m_nTag = 0;
  CFontSetting m_barFont;
  CSize m_sizeMRU;
  int m_nScrollWidth = 0;
};
