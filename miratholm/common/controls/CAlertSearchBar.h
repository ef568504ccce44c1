// CAlertSearchBar: the search strip of the alert grid: two mode buttons (a symbol's code, an
// alert's name), exactly one of them pressed, the search box and a clear button. Typing searches
// once the typing rests (its 700 ms timer); emptying the box, a mode click with text in the box
// and a text set by the program search at once. The search goes to the listener.
//
// UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CWnd.h"

class CToolTipCtrl;

class ISearchBarListener {
 public:
  virtual ~ISearchBarListener() = default;
  // mode 0: a symbol's code or name; 1: an alert's name.
  virtual void OnSearch(int mode, const CString& text) = 0;
};

class CAlertSearchBar : public CWnd {
 public:
  static constexpr UINT kIdCode = 1101, kIdName = 1102, kIdClear = 26083, kIdEdit = 8470;
  static constexpr UINT kStrCode = 64135, kStrName = 64136, kTipCode = 64127, kTipName = 64128;
  static constexpr UINT kMsgSearchNow = 0x658;
  static constexpr UINT_PTR kTimerSearch = 1;
  static constexpr UINT kWaitMs = 700;

  CAlertSearchBar();
  ~CAlertSearchBar() override;

  // A child of the parent.
  BOOL Create(CWnd* pParent, UINT nID);
  void SetListener(ISearchBarListener* listener) { m_pListener = listener; }
  void ClearListener() { m_pListener = nullptr; }
  void SetToolTip(CToolTipCtrl* pToolTip);
  // 0 presses the code button, 1 the name button; other values change nothing.
  void SetMode(int mode);
  int GetMode() const;
  // The mode, then the box's text, searched at once.
  void SetModeAndText(int mode, const CString& text);
  void SetButtonFont(CFont* pFont, BOOL bRedraw);
  // The buttons' border takes the new scheme's colour; the bar is redrawn.
  void OnColorChange();
  void GetPreferredSize(RECT& rect) const;
  // Below this width only the background shows.
  int GetMinWidth();
  CEdit& GetEdit() { return m_edit; }
  CButton& GetModeButton(int mode) { return mode == 0 ? m_code : m_name; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnSearchNow(WPARAM, LPARAM);
  afx_msg void OnClear();
  afx_msg void OnEditChange();
  afx_msg void OnModeButton(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  // A pressed or released text button in the scheme's colours.
  class CModeButton : public CButton {
   public:
    BOOL m_bPressed = FALSE;
    COLORREF m_border = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  };
  void SearchNow();
  void Layout(int cx, int cy);

  CModeButton m_code, m_name;
  CGoxTwoStateBtn m_clear;
  CEdit m_edit;
  CFont m_font;
  ISearchBarListener* m_pListener = nullptr;
  CToolTipCtrl* m_pToolTip = nullptr;
  BOOL m_bProgramText = FALSE;
  BOOL m_bPending = FALSE;
};
