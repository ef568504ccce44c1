// CHistDateButton: the calendar button of the history-day chart. A click opens a month calendar
// limited to the days that have history data, preselecting the chart's day (clamped into the
// range); picking a day closes it and sends the day to the owner as message 0xA40 (lParam a
// CTime*, valid during the call). Esc or the focus going elsewhere closes it without a pick: the
// owner then hears the preselected day, which leaves a chart already on that day as it is. UI
// thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CMonthCalCtrl.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/CWnd.h"

constexpr UINT kHistDatePickedMsg = 0xA40;

// The day the calendar opens on: start when positive (else today), kept when the range was never
// set (max not positive) or lies within [min, max], else the nearer end.
CTime ClampHistPickDay(const CTime& start, const CTime& today, const CTime& min, const CTime& max);

class CHistDatePopup;

// The calendar of the popup: when it loses the focus it tells the popup, which then closes.
class CHistCalendar : public CMonthCalCtrl {
 public:
  CHistDatePopup* m_pPopup = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The calendar dialog (template 26070), run modally under the button and made a child of the
// chart while it runs, so it sits in the chart's corner and goes with it.
class CHistDatePopup : public CDialog {
 public:
  enum { IDD = 26070 };
  explicit CHistDatePopup(CWnd* owner, const RECT& anchor = RECT{}, const RECT& other = RECT{});
  // What the next run starts from: the owner, the anchor (the button's rectangle in the owner's
  // client coordinates), the day to preselect and the range.
  void Prepare(CWnd* owner, const RECT& anchor, const CTime& start, const CTime& min, const CTime& max);
  // (anchor left, anchor bottom) and 280 x 160 from there, in the owner's client coordinates.
  RECT GetPopupRect() const;
  CMonthCalCtrl& GetCalendar() { return m_cal; }
  CTime GetSelected() const { return m_tmSelected; }
  BOOL IsRunning() const { return m_hWnd != nullptr; }
  // Ends a running calendar without a pick (its chart is hidden or going).
  void Close();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange*) override {}
  void OnOK() override;
  void OnCancel() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CHistDateButton;
  CHistCalendar m_cal;
  CTime m_tmStart;
  CTime m_tmSelected;
  CTime m_tmMin;
  CTime m_tmMax;
  RECT m_rcAnchor;
  [[maybe_unused]] RECT m_rcOther;  // always empty
  CWnd* m_pOwner;
  // The top-level window the modal run disables; enabled again once the dialog is the chart's
  // child (see OnInitDialog).
  HWND m_hWndDisabled = nullptr;
  // A pick or Esc ended the run: the focus goes back to the owner once the dialog is gone.
  bool m_bRefocus = false;
};

// The button window itself (the chart creates it with id 1101 and gives it the picture of its
// colour style); a click on it, released over it, runs the calendar below it.
class CHistDateButton : public CGoxIconButton {
 public:
  explicit CHistDateButton(CWnd* owner) : m_popup(owner), m_pOwner(owner) {}
  void SetCurrentDay(const CTime& t) { m_tmCurrent = t; }
  void SetRange(const CTime& min, const CTime& max) {
    m_tmMin = min;
    m_tmMax = max;
  }
  CTime GetCurrentDay() const { return m_tmCurrent; }
  CTime GetMin() const { return m_tmMin; }
  CTime GetMax() const { return m_tmMax; }
  // Runs the calendar below the button's window until it closes, then hands its day to the
  // owner; FALSE when it could not run.
  BOOL OpenCalendar();
  CHistDatePopup& GetPopup() { return m_popup; }
  // Deletes the button now, or once its calendar's run is over when it is running one.
  void Dispose();

 protected:
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  CHistDatePopup m_popup;
  CTime m_tmCurrent;
  CTime m_tmMin;
  CTime m_tmMax;
  CWnd* m_pOwner;
  bool m_bRunning = false;
  bool m_bDisposed = false;
};
