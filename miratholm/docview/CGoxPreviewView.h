// CGoxPreviewView: the print preview of a document view. It shows the pages the PDF printer
// would write for the view's print job (each page drawn by the view's own printing into a
// printer page, exactly as a print does), one at a time, at ten zoom levels: 25 %, 50 % (the
// whole-page state it opens in: the page centred, the vertical scroll bar moving between pages),
// 75 %, 100 %, 125 %, 150 %, 200 %, 300 %, 400 % and 500 % of the page's size on the screen.
// A left click on the page zooms in one step, a right click out one step; the combo box on the
// tool strip chooses a level; the page buttons and the scroll bar go to the previous and next
// page. Print closes the preview and prints the view; the settings choose the range and the
// paper's orientation (the program's default from then on) and rebuild the preview; close ends it.
//
// The preview is a window over its owner frame's client area and counts as one modal dialog
// while it lives (dialogs behind a modal-dialog guard are refused).
//
// UI thread only.
#pragma once
#include <memory>
#include <string>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/CWnd.h"

class CgoxView;
class GdiSurface;

class CGoxPreviewView : public CWnd {
 public:
  enum {
    kZoomCombo = 8434,
    kPrint = 58116,
    kClose = 58112,
    kSettings = 8435,
    kPrevPage = 8438,
    kNextPage = 8439,
  };
  static constexpr int kStates = 10;
  static constexpr int kToolHeight = 30;

  explicit CGoxPreviewView(CgoxView* pView);
  ~CGoxPreviewView() override;

  // Prepares the view's print job and shows the first page over pParent's client area; FALSE
  // when the job cannot be prepared or the window made.
  BOOL Open(CWnd* pParent);
  // Ends the job and destroys the window; the object deletes itself.
  void Close();

  // ---- Zoom: state 0 (one half) is the whole-page state ----
  int GetZoomState() const { return m_nZoomState; }
  void SetZoomState(int nState);
  // The click steps: in stops at 500 %, out at 25 %.
  void ZoomIn();
  void ZoomOut();
  static int ComboIndexOfState(int nState) { return (nState + 1) % kStates; }
  static int StateOfComboIndex(int nIndex) { return (nIndex + kStates - 1) % kStates; }
  // Over the page the magnifier shows in the states below 8; states 8 and 9 show the arrow.
  static BOOL ShowsMagnifier(int nState) { return nState >= 0 && nState < 8; }
  // The page's width in screen pixels at a state, for a page of nPrinterWidth printer pixels.
  int ScaledWidth(int nState) const;

  // ---- Pages ----
  int GetPageCount() const { return m_nLastPage - m_nFirstPage + 1; }
  int GetCurrentPage() const { return m_nCurPage; }
  void GoToPage(int nPage);
  // The current page as the printer drew it (printer pixels); NULL when it could not be drawn.
  const GdiSurface* GetPageSurface() const;
  // Where the page shows in the client area.
  CRect GetPageRect() const;
  // Whether a client point lies on the page.
  BOOL HitsPage(CPoint pt) const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  BOOL RenderPage(int nPage);
  void UpdateScrollBars();
  void UpdatePageButtons();
  CSize ScaledPageSize() const;
  void Print();
  // The print settings: range and orientation; the preview is rebuilt for them.
  void Settings();

  CgoxView* m_pView;
  CPrintInfo m_info;
  CDC m_printer;
  BOOL m_bPrinting = FALSE;  // OnBeginPrinting ran
  std::string m_strTempDir;
  CBitmap m_page;
  int m_nPageWidth = 0, m_nPageHeight = 0;
  int m_nFirstPage = 1, m_nLastPage = 1, m_nCurPage = 1;
  int m_nZoomState = 0;
  CPoint m_scroll{0, 0};
  CComboBox m_zoom;
  CGoxIconButton m_print, m_close, m_settings, m_prev, m_next;
  HCURSOR m_hMagnifier = nullptr;
};
