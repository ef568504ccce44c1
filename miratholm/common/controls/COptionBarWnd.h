// CCtrlWnd: the option bar above a per-symbol rate chart: a title, the data-date label, a
// caption and five radio buttons laid out in rows that wrap to the bar's width. The bar knows
// nothing of symbols: a chosen button reaches the parent as WM_COMMAND with the button's id.
// Its owner gives it fonts and colours. UI thread only.
#pragma once

#include "platform/mfc/CButton.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/CWnd.h"

class CDC;

constexpr UINT IDC_OPTBAR_TITLE = 3200;
constexpr UINT IDC_OPTBAR_DATE = 3201;
constexpr UINT IDC_OPTBAR_CAPTION = 3202;
constexpr UINT IDC_OPTBAR_FIRST = 3203;  // the five buttons: 3203-3207
constexpr int kOptionBarButtons = 5;

class CCtrlWnd : public CWnd {
  DECLARE_DYNCREATE(CCtrlWnd)

 public:
  CCtrlWnd() = default;
  ~CCtrlWnd() override = default;

  // A copy of the font goes to the title, respectively to the label, caption and buttons;
  // nothing for a missing font.
  void SetTitleFont(CFont* font);
  void SetTextFont(CFont* font);
  void SetBackgroundColor(COLORREF color);
  void SetTextColor(COLORREF color);
  // The date label reads the date string followed by date.
  void SetDateText(const CString& date);
  // The bar with its children into a DC (printing); the scale is not used.
  void PrintTo(CDC* dc, int scale);
  // Places the children for the client width; the rows end at GetUsedRect().bottom - 10.
  void RecalcLayout();

  int GetSelection() const { return m_nSel; }
  const CRect& GetUsedRect() const { return m_rcUsed; }
  COLORREF GetBackgroundColor() const { return m_crBack; }
  COLORREF GetTextColor() const { return m_crText; }
  CButton& GetButton(int i) { return m_buttons[i]; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawBackground(CDC* dc);
  // The text's extent in the font, measured in a window DC of the child.
  CSize Measure(CWnd* child, CFont* font, const CString& text);
  // Checks button i only.
  void Choose(int i);

  CStatic m_stcTitle;
  CStatic m_stcDate;
  CStatic m_stcCaption;
  CButton m_buttons[kOptionBarButtons];
  CFont m_fontTitle;
  CFont m_fontText;
  COLORREF m_crBack = RGB(255, 255, 255);
  COLORREF m_crText = RGB(0, 0, 0);
  CBrush m_brBack;
  CRect m_rcUsed;
  int m_nSel = 0;
};
