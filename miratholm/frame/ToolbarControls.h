// Small controls of the main frame's command bars: the symbol edit box, a combo whose drop-down
// is limited to a number of rows, a combo whose drop-down shows a clipped row's whole text in a
// tip, and the helpers for combos on bars (drop-down width, the pane-mode titles).
#pragma once

#include "platform/windows.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTPControlComboBoxList.h"

// Keys the bar controls' hooks answer: 0 not handled, 1 handled (eaten), 2 passed on to the window
// that has the focus afterwards.
constexpr int kHookNotHandled = 0;
constexpr int kHookHandled = 1;
constexpr int kHookPassOn = 2;

class CSymbolEditBox;

// The symbol edit box's window: it keeps whether an input method is composing, and hands the box
// its keys before the edit sees them.
class CSymbolEditCtrl : public CXTPControlEditCtrl {
 public:
  BOOL IsComposing() const { return m_bComposing; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL m_bComposing = FALSE;
};

// An edit box on a bar for symbol codes: Escape gives the keys back to the frame; Insert and
// F7-F9 do so too and the key then goes on to the frame's focused window. Leaving it hides the
// floating symbol-entry bar.
class CSymbolEditBox : public CXTPControlEdit {
  DECLARE_DYNCREATE(CSymbolEditBox)
 public:
  static constexpr UINT kFloatingSymbolBar = 7000;
  // A key while the edit has the focus: kHookHandled, kHookPassOn or kHookNotHandled.
  virtual int OnHookKeyDown(UINT nChar, LPARAM lParam);
  // The edit lost the focus.
  virtual void OnKillFocus();

 protected:
  CXTPControlEditCtrl* CreateEditControl() override { return new CSymbolEditCtrl; }
};

// Gives the keyboard back to the bar's frame: the bar is repainted and its command states
// refreshed. Shared by the symbol controls' Escape, Insert and F7-F9.
void ReturnFocusToFrame(CXTPControl* pControl);
// The bar that holds the control is the floating symbol-entry bar: hide it.
void HideFloatingSymbolBar(CXTPControl* pControl);

// The drop-down of a bar combo whose window is one of the common library's pop-ups (a modal
// dialog or message box of the library closes it first). With a row limit it is as many rows high
// as it has, at least one and at most the limit; without one (0) as the toolkit makes it.
class CToolbarComboList : public CXTPControlComboBoxList {
  DECLARE_DYNCREATE(CToolbarComboList)
 public:
  explicit CToolbarComboList(int nRowLimit = 16) : m_nRowLimit(nRowLimit) {}
  ~CToolbarComboList() override;
  int GetRowLimit() const { return m_nRowLimit; }
  BOOL CreateListBox() override;
  UINT Popup(int x, int y, UINT nFlags = 0, CWnd* pOwner = nullptr) override;
  // Rows the drop-down shows for a count of rows.
  static int RowsFor(int nRows, int nRowLimit);

 protected:
  afx_msg void OnCancelMode();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int m_nRowLimit;
};

// A combo of a bar whose drop-down closes when the common library runs a modal dialog or a
// message box; SetRowLimit gives it a drop-down of limited height.
class CToolbarComboBox : public CXTPControlComboBox {
  DECLARE_DYNCREATE(CToolbarComboBox)
 public:
  CToolbarComboBox();
  static constexpr int kMinRowLimit = 13;
  static constexpr int kMaxRowLimit = 16;
  // Takes a new drop-down of that many rows at most; a limit outside 13-16 changes nothing.
  BOOL SetRowLimit(int nRows);
  int GetRowLimit() const;
};

// The drop-down of a tip combo: a row too wide for the list shows its whole text in a tip laid
// over the row while the pointer is on it.
class CGoxControlTipComboBoxList : public CXTPControlComboBoxList {
  DECLARE_DYNCREATE(CGoxControlTipComboBoxList)
 public:
  static constexpr UINT_PTR kTipTimer = 10;
  BOOL CreateListBox() override;
  HWND GetTipWindow() const { return m_hTip; }
  // The row the tip shows (-1: none).
  int GetTipRow() const { return m_nTipRow; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  void HideTip();

  HWND m_hTip = nullptr;
  TOOLINFOA m_info = {};
  CString m_strTip;
  int m_nTipRow = -1;
};

class CTipComboBox : public CXTPControlComboBox {
  DECLARE_DYNCREATE(CTipComboBox)
 public:
  CTipComboBox();
};

class CXTPImageManagerIcon;

// A pop-up button of a bar that shows a picture of its own (a bitmap resource) in place of its
// caption: as big as the picture and 2 pixels around it.
class CIconPopupControl : public CXTPControlPopup {
  DECLARE_DYNCREATE(CIconPopupControl)
 public:
  CIconPopupControl();
  ~CIconPopupControl() override;
  // The picture: a bitmap with an alpha channel of its own at its own size, any other bitmap at
  // nWidth x nHeight with its top-left pixel's colour transparent. FALSE, the control keeping
  // no picture, when the bitmap cannot be loaded.
  BOOL SetImageResource(int nWidth, int nHeight, UINT nID);
  CXTPImageManagerIcon* GetIcon() const { return m_pIcon; }
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  // A copy shows the same picture.
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

 private:
  void ClearIcon();
  CXTPImageManagerIcon* m_pIcon = nullptr;
  int m_nImageWidth = 0;
  int m_nImageHeight = 0;
  UINT m_nImageId = 0;
};

// Widens a bar combo's drop-down to its widest row (at least nMinWidth), the caption's width
// added when the control shows its caption; with bResizeControl the control takes the width too.
// A drop-down widened before goes back to the setting when its rows need less.
void AutoSizeComboDropDown(CXTPControlComboBox* pCombo, CDC* pDC, BOOL bResizeControl, int nMinWidth);
// The titles of the pane modes 1-16 that are not hidden, the mode as each row's data. FALSE
// without a combo.
BOOL FillPaneModeCombo(CWnd* pBar, CXTPControlComboBox* pCombo);
// The combo's drop-down is dropped.
BOOL IsComboListTracking(CXTPControlComboBox* pCombo);
