// The session window's floating symbol-alert pop-up (template 25540): an alert's text shown
// beside the point a main frame names, kept on that point's monitor and clear of the mini window,
// in the first main frame's colours. Made on its first show, then kept; hidden with the mini
// window.
#pragma once
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

// Posted to the session window when alerts wait to be shown in the pop-up.
constexpr UINT kMsgSymbolAlertNotice = WM_APP + 102;

// What a main frame asks of the pop-up.
struct SymbolAlertPopupRequest {
  int command = 0;  // 0 update, 1 query, 2 show, 3 hide, 4 set option
  int opacity = 255;
  CString text;
  int x = 0, y = 0;  // the anchor, in screen coordinates
  void* alert = nullptr;
  int placement = 0;  // 0 automatic, 1 right of the mini window, 2 left of it
  int option1 = 0, option2 = 0;
};

// Where the pop-up's top-left corner goes: at the anchor, moved to stay on the monitor (above
// the anchor when its bottom would be cut off, left of it when its right side would be), then
// beside the mini window (mini NULL: none) when it would cover it. With keepLeftEdge (the mini
// symbol pop-up) a left side cut off moves it right onto the monitor's left edge.
POINT PlaceSymbolAlertPopup(SIZE size, POINT anchor, const RECT& monitor, const RECT* mini, int placement,
                            BOOL keepLeftEdge = FALSE);
// A placed pop-up's top-left corner moved clear of the session's shown pop-ups: stacked above
// those it would cover, as they stack among themselves; unchanged when it covers none.
POINT StackSymbolAlertPopup(SIZE size, POINT topLeft, const std::vector<CRect>& shown);
// The top left moved up over each rectangle the pop-up would cover (the frames' report panes),
// as far as the monitor has room.
POINT ClearOfSymbolAlertPopup(SIZE size, POINT topLeft, const std::vector<CRect>& keepClear, const RECT& monitor);

class CSymbolAlertPopup : public CDialog {
 public:
  CSymbolAlertPopup();
  ~CSymbolAlertPopup() override;
  CSymbolAlertPopup(const CSymbolAlertPopup&) = delete;
  CSymbolAlertPopup& operator=(const CSymbolAlertPopup&) = delete;

  // Made hidden under the owner; FALSE when it cannot be made.
  BOOL CreateUnder(CWnd* owner);
  void SetText(const CString& text);
  const CString& GetText() const { return m_text; }
  void SetAlert(void* alert) { m_alert = alert; }
  void* GetAlert() const { return m_alert; }
  void SetOptions(int option1, int option2) {
    m_option1 = option1;
    m_option2 = option2;
  }
  void SetOption2(int option2) { m_option2 = option2; }
  int Option1() const { return m_option1; }
  int Option2() const { return m_option2; }
  // 0 (clear) to 255 (opaque).
  void SetOpacity(int opacity);
  int Opacity() const { return m_opacity; }
  void SetBackColor(COLORREF color);
  COLORREF BackColor() const { return m_back; }
  BOOL WasPlaced() const { return m_placed; }
  void SetPlaced() { m_placed = TRUE; }

 protected:
  void OnCancel() override;
  void OnOK() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_text;
  void* m_alert = nullptr;
  int m_option1 = 0, m_option2 = 0, m_opacity = 255;
  COLORREF m_back = RGB(255, 255, 225);
  BOOL m_placed = FALSE;
};

// The pop-up's text for an alert: when the sensor fired (hh:mm:ss), the symbol and what the
// alert says (AlertSaying: the sensor's name once, and the message); what the alert does not
// carry is left out.
CString SymbolAlertPopupText(const KelvoSymbolAlertCenterDataItem& item);

// Hears the symbol-alert data service (on any thread) and tells the session window of each new
// alert. What is not news is not told: a record already told, and an alert older than the newest
// one told (a refresh gives the whole day again).
class CSymbolAlertNotices final : public IAlertCenterListener {
 public:
  // The window the notices go to (NULL: none; the alerts are dropped).
  void SetTarget(HWND target);
  // The alerts not yet shown, oldest first.
  std::vector<AlertItemPtr> Take();

  void OnAlertItem(const AlertItemPtr& item) override;
  void OnNotify(int) override {}
  void OnReset() override {}
  void OnHistory(int, const std::vector<AlertItemPtr>&) override {}

 private:
  std::mutex m_mu;
  HWND m_target = nullptr;
  std::vector<AlertItemPtr> m_pending;
  std::set<std::string> m_told;
  long long m_newest = 0;
  bool m_posted = false;
};
