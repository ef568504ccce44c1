// CMiniSymbolPopup: the always-on-top popup beside the mini-mode window that shows one symbol's
// mini chart window (chart above the quote table). Its caption band holds the symbol's name and
// code and a close button; it turns opaque under the mouse and fades step by step while the
// mouse is elsewhere, down to the fade limit. A double-clicked quote price becomes an order for
// the order dialog, which asks the user before anything is sent. UI thread only.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/mfc/CDialog.h"

class CColorScheme;
class IMiniWindow;
class CMiniKelvoChartWnd;
class COrder;
class CToolTipCtrl;

class CMiniSymbolPopup : public CDialog {
 public:
  static constexpr UINT kIdd = 25540;
  static constexpr UINT kIdChart = 1009;
  static constexpr UINT_PTR kFadeTimer = 12;
  static constexpr int kFrame = 3;     // the frame's width on every side
  static constexpr int kCaption = 22;  // the caption band's height

  CMiniSymbolPopup();
  ~CMiniSymbolPopup() override;
  CMiniSymbolPopup(const CMiniSymbolPopup&) = delete;
  CMiniSymbolPopup& operator=(const CMiniSymbolPopup&) = delete;

  // Made hidden under the owner; FALSE when it cannot be made.
  BOOL CreateUnder(CWnd* owner);
  void SetSymbol(const CString& symbol);
  const CString& GetSymbol() const { return m_strSymbol; }
  const CString& GetCaptionText() const { return m_strCaption; }
  void SetFadeLimit(int limit);
  void SetFadeStep(int step) { m_nFadeStep = step; }
  int GetFadeStep() const { return m_nFadeStep; }
  int GetFadeLimit() const { return m_nFadeLimit; }
  void SetAlpha(int alpha, BOOL quiet);
  int GetAlpha() const { return m_nAlpha; }
  BOOL WasMoved() const { return m_bMoved; }
  void ClearMoved() { m_bMoved = FALSE; }
  CMiniKelvoChartWnd* GetChart() const { return m_pChart; }
  // One fade step: toward opaque when the cursor is over the popup, none over the mini window,
  // else toward the fade limit.
  void FadeStep(BOOL overPopup, BOOL overMini);
  // The alpha of a fade step: 255 at step 0, 0 at step 10.
  static int AlphaOfStep(int step) { return (10 - step) * 2550 / 100; }
  // Where a double-clicked quote price goes (the order dialog); unset: nowhere.
  std::function<void(const COrder&)> onOrder;
  // The mini window (whose area stops the fading, where the focus goes back on closing and
  // which hears the popup's mouse-over, alpha and fade step) and the first main frame (which
  // leaves the mini view to open a symbol whose alert mark was clicked); unset: none.
  std::function<IMiniWindow*()> miniWindow;
  std::function<HWND()> mainFrame;
  CRect GetCloseRect() const;
  // The symbol-alert mark after the caption text (client coordinates; empty while none is
  // registered) and the symbol it is registered for.
  const CRect& GetAlertMarkRect() const { return m_rcAlertMark; }
  const CString& GetAlertSymbol() const { return m_strAlertSymbol; }
  // The caption's badge of a quote status (field 5) and trading sub-mark (field 12): the trading
  // mark's badge for a paused or trial-matched symbol or one under attention or disposition,
  // else the quote status's own; FALSE when neither has one.
  static BOOL CaptionBadge(int state, int subMark, CString* label, COLORREF* back, COLORREF* text,
                           CColorScheme* scheme);
  // F5 refreshes every window of the popup.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnOrderMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  // A quote notice of the shown symbol: the caption is drawn again when its status or limit
  // prices changed.
  afx_msg LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void LayoutChart();
  // The window's outline: inset 2 pixels with its corners cut.
  void UpdateRegion();
  // Registers the shown symbol's alert mark at the square (moving or replacing an earlier one)
  // and lets the alert manager draw it; nothing without the manager or the frame's alert bar.
  void DrawAlertMark(CDC* dc, const CRect& square);
  void WithdrawAlertMark();
  // The alert mark was clicked: the alert manager may send the shown symbol, with the mini
  // window's list, to the full program.
  void OnAlertMarkClick(CPoint pt);
  // The mini window's mouse-over notice: the cursor is over the popup.
  void TellMouseOver(BOOL over);
  HWND MiniHwnd() const;
  CString m_strAlertSymbol;
  CRect m_rcAlertMark{0, 0, 0, 0};
  CToolTipCtrl* m_pAlertTip = nullptr;  // the tip the manager lists the mark's alerts in
  CMiniKelvoChartWnd* m_pChart = nullptr;
  CString m_strCaption;
  CString m_strSymbol;
  BOOL m_bMoved = FALSE;
  BOOL m_bDragging = FALSE;
  CPoint m_dragFrom;
  int m_nFadeStep = 0;
  int m_nFadeLimit = 0;
  int m_nAlpha = 255;
  // The quote status and limit prices the caption was last drawn for.
  int m_nShownState = -1;
  long m_nShownUp = static_cast<long>(INT32_MIN), m_nShownDown = static_cast<long>(INT32_MIN);
};
