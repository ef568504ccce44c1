// CbtnWnd: the period bar above an accumulated rate chart: a title, the data-date label, a
// caption and five radio buttons, in the colours of the bar's colour scheme and the fonts of its
// parent's settings. The bar knows nothing of symbols: it tells its parent the index of the
// clicked button (IRadioBarOwner). UI thread only.
#pragma once

#include "platform/mfc/CButton.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/CWnd.h"

class CDC;
class CFontRef;

constexpr UINT IDC_RADIOBAR_FIRST = 11036;  // the five buttons: 11036-11040
constexpr UINT IDC_RADIOBAR_TITLE = 11041;
constexpr UINT IDC_RADIOBAR_DATE = 11042;
constexpr UINT IDC_RADIOBAR_CAPTION = 11043;
constexpr int kRadioBarButtons = 5;

// What the bar asks of its parent window.
class IRadioBarOwner {
 public:
  virtual ~IRadioBarOwner() = default;
  // The text font of the parent's settings (checked first, so that it has a size) and the same
  // font one size step larger; NULL while the parent has no settings.
  virtual CFontRef* GetRadioBarFont(BOOL larger) = 0;
  // The user chose button index (0-4).
  virtual void OnPeriodSelected(int index) = 0;
};

class CbtnWnd : public CWnd {
  DECLARE_DYNCREATE(CbtnWnd)

 public:
  CbtnWnd() = default;
  ~CbtnWnd() override = default;

  // Computes the children's places for the width right - left and, with move, places them;
  // *out is the rectangle the bar needs (empty while the parent has no settings).
  CRect* RecalcLayout(CRect* out, int left, int top, int right, int bottom, BOOL move);
  // The date label reads the date string followed by date (replaced only when it differs).
  void SetDateText(const CString& date);
  // The button checked at creation; any value outside 0-4 checks none.
  void SetSelection(int index) { m_nSel = index; }
  int GetSelection() const { return m_nSel; }
  // The colour set changed: the background brush follows colour 20.
  void OnColorSchemeChanged();
  // The bar with its children into a DC (printing); the scale is not used.
  void PrintTo(CDC* dc, int scale);
  CButton& GetButton(int i) { return m_btnChoice[i]; }
  CWnd& GetTitle() { return m_stcTitle; }
  CWnd& GetDateLabel() { return m_stcDate; }
  CWnd& GetCaption() { return m_stcCaption; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  virtual void DrawBackground(CDC* dc);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return FALSE; }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  IRadioBarOwner* Owner() const;
  void ApplyFonts(CFont* text, CFont* larger);
  // Tab: the button after the focused one is focused and checked; the parent is not told.
  void SelectNextButton();

  CButton m_btnChoice[kRadioBarButtons];
  CRect m_rcLayout;
  CStatic m_stcCaption;
  CStatic m_stcDate;
  CStatic m_stcTitle;
  CBrush m_brBack;
  int m_nSel = 0;
};
