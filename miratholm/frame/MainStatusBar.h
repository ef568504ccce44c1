// The main frame's status bar (CMainStatusBar): the desktop tabs, the message pane with its
// periodic tip (CStatusTipWnd), the note pane, the trade-pane switch, the login, quote and push
// connections and the clock; and the push connections it sums up (CPushConnInfo).
//
// UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "miratholm/frame/DesktopTabCtrl.h"
#include "miratholm/frame/TradePane.h"
#include "platform/xtp/CXTPStatusBar.h"

// A push connection as the push-message module lists it.
struct CPushConnInfo {
  CString name, host;
  int port = 0;
  BOOL connected = FALSE;
};

// The hidden child of the status bar that carries a periodic tip: shown while the tip shows.
class CStatusTipWnd : public CXTPStatusBarPaneWnd {
 public:
  CString m_strText;
  int m_nLeft = 0, m_nRight = 0;
  BOOL m_bRepaint = FALSE;
  BOOL m_bActive = FALSE;

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// The main status bar: the desktop tabs, the message pane (menu prompts, the idle text, a
// periodic tip), a note pane (shown only while it has a text), the trade-pane switch, the login,
// quote and push connections (a label and a light each, the state in the tool tip) and the clock.
class CMainStatusBar : public CXTPStatusBar {
 public:
  BOOL CreateBar(CWnd* pParent);
  // The tabs of the page desktops (0 .. nPageDesktops - 1) and the trade desktop (3).
  BOOL CreateDesktopTabs(int nPageDesktops);
  CDesktopTabCtrl& GetDesktopTabs() { return m_wndDesktopTabs; }
  int GetDesktopKind(int id) const { return m_wndDesktopTabs.FindDesktopKind(id); }
  int GetSelectedDesktopId() const { return m_wndDesktopTabs.GetTabDesktopId(-1); }
  int GetSelectedDesktopTab() const { return m_wndDesktopTabs.GetCurSel(); }
  // Nothing when the selected tab has the id already or no tab has it.
  void SelectDesktopTab(int id);
  BOOL SetDesktopTabCaption(int nIndex, const CString& strText);
  // The report desktop's tab (desktop 2, kind 2) after the page desktops' tabs; FALSE when it is
  // there already / was not there.
  BOOL AddOptionalDesktop();
  BOOL RemoveOptionalDesktop();
  // The tab of special desktop 4, 5 or 6 (kind = id) after the others; FALSE for another id or
  // when it is there already / was not there.
  BOOL AddSpecialDesktop(int id);
  BOOL RemoveSpecialDesktop(int id);
  // The tip's paint of the message pane alone is still to come.
  BOOL IsTipRepaintPending() const { return m_wndTip.m_bRepaint; }
  // A state of a connection module: the login server's 0 lost, 1 connecting, 2 connected; the
  // quote server's 3 connected, 4 connecting, 5 lost (any other: lost); it goes to the login or
  // the quote pane as its code (ConnectionCode).
  void SetConnectionState(int state);
  int GetConnectionState() const { return m_nConnection; }
  static int ConnectionCode(int state);
  // Codes 1 connected, 2 lost, 3 no change (connecting).
  void ShowLoginConnState(int code);
  // Codes 4 connected, 5 or 0 lost, 6 connecting (the light goes round); pTip gets the tool tip.
  void ShowQuoteConnState(int code, CString* pTip);
  // The push connections' pane after the quote pane; FALSE when it cannot be added.
  BOOL AddPushConnPane();
  // The push pane's light and tool tip from the module's connections (NULL: no module, nothing
  // changes); *pState 0 none, 1 all connected, 2 some or none of several.
  void UpdatePushConnPane(const std::vector<CPushConnInfo>* pConns, CString* pTip, int* pState);
  // The state the push pane last showed (as *pState above); -1 before any.
  int GetPushConnState() const { return m_nPushState; }
  // The icon a connection pane shows now (its disabled one while disabled); NULL for none.
  HICON GetPaneIcon(UINT nID) const;
  BOOL IsAnimating() const { return m_nAnimTimer != 0; }
  int GetAnimationFrame() const { return m_nAnimFrame; }
  // The clock pane shows the local time of t (0: the machine's) as HH:MM:SS.
  void SetClock(std::time_t t);
  void SetClockTime(std::time_t t) { SetClock(t != 0 ? t : std::time(nullptr)); }
  // Where the bar's once-a-second step reads the clock it shows (the frame's, the server's time
  // once a login gave it): the pane runs from the start, whatever else moves the frame.
  void SetClockSource(std::function<std::time_t()> source) { m_clockSource = std::move(source); }
  void SetNote(const CString& text);
  CString GetNote() const;
  CString GetClockText() const;
  // The clock pane is a tool whose text the frame gives (TTN_NEEDTEXT); the other panes show
  // their own tool tips.
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  // The text of a state for the communication status: lost, connecting, connected.
  static const char* ConnectionText(int state);

  // ---- The periodic tip in the message pane ----
  void SetTipInterval(int nSeconds);
  void SetTipStringId(UINT nID) { m_nTipId = nID; }
  // Timer 1's step at now: shows the tip when due (or puts a showing one's next off).
  void CheckTip(std::time_t now);
  BOOL IsTipShowing() const { return m_wndTip.GetSafeHwnd() && m_wndTip.IsWindowVisible(); }
  std::time_t GetNextTipTime() const { return m_tNextTip; }
  // Ends a showing tip; the next comes after a fifth of the period (at least 10 s).
  void HideTip();

  // ---- The trade-pane switch (pane 5068, TradePaneSwitch.cpp) ----
  // Made after the frame's trade panes, before the connection pane; FALSE when it cannot be.
  BOOL CreateTradePaneSwitch(CTradePaneMgr* pMgr);
  void DestroyTradePaneSwitch();
  // nWhich 1 the report button, 2 the chooser and trade-pane button, 3 the whole switch; hiding
  // hides the panes too (the report pane stays shown at the bottom with bKeepReport when the
  // manager says it was), showing gives them back as they were.
  int ShowTradePaneSwitch(BOOL bShow, int nWhich, BOOL bKeepReport);
  BOOL IsTradePaneSwitchShown() const;
  void RefreshTradePaneSwitch();
  void ToggleTradePane();
  void ToggleReportPane();
  void UpdateTradePaneCmdUI(CCmdUI* pCmdUI);
  CTradePaneSwitchWnd* GetTradePaneSwitch() const { return m_pTradeSwitch.get(); }
  // The active trade pane's connection as the bar keeps it: 1 logged in, 2 logged out, 3
  // logging in (shown as they are), 0, 4, 5 and 6 the other states (shown with a text, empty
  // for the frame's trade-state notice). TradeStateOf maps a trade service's state (0 out, 1
  // logging in, 2 in, 3-5 the others) to the bar's.
  void ShowTradeState(int nState, const CString& strText);
  void ShowTradeState(int nState) { ShowTradeState(nState, CString()); }
  int GetTradeState() const { return m_nTradeState; }
  const CString& GetTradeStateText() const { return m_strTradeState; }
  static int TradeStateOf(int nServiceState);

 protected:
  // A tab chosen by the user becomes the owner's command 6460 + its desktop id.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTipMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // A connection pane's icons: the one it shows when enabled (normal), and its other states.
  struct PaneIcons {
    HICON normal = nullptr, disabled = nullptr, hot = nullptr, pressed = nullptr;
  };
  void FitDesktopTabs();
  void FinishDesktopTabChange();
  BOOL SetUpConnPane(UINT nID, UINT nLabel, UINT nTip, const PaneIcons& icons);
  void SetPaneEnabled(UINT nID, BOOL bEnabled);
  void SetPaneTip(UINT nID, const CString& tip);
  void StartAnimation();
  void StopAnimation();
  void ShowAnimationFrame(int i);
  void ShowTip(const CString& text);
  void EndTip();
  int m_nConnection = -1;
  CDesktopTabCtrl m_wndDesktopTabs;
  int m_nAnimFrame = 0;
  UINT_PTR m_nAnimTimer = 0;
  CStatusTipWnd m_wndTip;
  UINT m_nTipId = 0;
  int m_nTipPeriod = 600;
  std::time_t m_tNextTip = 0;
  std::function<std::time_t()> m_clockSource;
  std::map<UINT, PaneIcons> m_icons;
  std::unique_ptr<CTradePaneSwitchWnd> m_pTradeSwitch;
  int m_nPushState = -1;
  int m_nTradeState = 0;
  CString m_strTradeState;
};
