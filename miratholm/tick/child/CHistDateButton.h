// CHistDateButton: the calendar button of the history-day chart. A click opens a month calendar
// limited to the days that have history data, preselecting the chart's day (clamped into the
// range); picking a day closes it and sends the day to the owner as message 0xA40 (lParam a
// CTime*, valid during the call). Esc or clicking elsewhere closes it without a pick: the owner
// then hears the preselected day, which leaves a chart already on that day as it is. UI thread
// only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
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

class CHistDatePopup : public CWnd {
 public:
  // Opens the calendar under anchor (screen coordinates of the button); FALSE when it cannot.
  // The day the popup ends with goes into *result as well when given.
  BOOL Open(CWnd* owner, const RECT& anchor, const CTime& start, const CTime& min, const CTime& max,
            CTime* result = nullptr);
  void Close();
  // Closes without a pick and gives the focus back to the owner.
  void Cancel();
  CMonthCalCtrl& GetCalendar() { return m_cal; }
  // The calendar lost the focus to another window: the popup closes without a pick.
  void OnCalendarFocusLost(HWND to);
  CTime GetSelected() const { return m_selected; }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT OnCloseMsg(WPARAM, LPARAM);
  afx_msg void OnSetFocus(CWnd* old);
  DECLARE_MESSAGE_MAP()

 private:
  void Pick();
  // Closes and hands the selected day on (read from the calendar first when read), giving the
  // focus back to the owner when refocus.
  void Finish(bool read, bool refocus);
  CHistCalendar m_cal;
  CWnd* m_pOwner = nullptr;
  CTime* m_pResult = nullptr;
  CTime m_selected;
  BOOL m_bClosing = FALSE;
};

// The button window itself (the chart creates it with id 1101 and gives it the picture of its
// colour style); a click on it, released over it, opens the calendar below it.
class CHistDateButton : public CGoxIconButton {
 public:
  explicit CHistDateButton(CWnd* owner) : m_pOwner(owner) {}
  void SetCurrentDay(const CTime& t) { m_current = t; }
  void SetRange(const CTime& min, const CTime& max) {
    m_min = min;
    m_max = max;
  }
  CTime GetCurrentDay() const { return m_current; }
  CTime GetMin() const { return m_min; }
  CTime GetMax() const { return m_max; }
  // Opens the calendar below the button's window.
  BOOL OpenCalendar();
  CHistDatePopup& GetPopup() { return m_popup; }

 protected:
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pOwner;
  CHistDatePopup m_popup;
  CTime m_current;
  CTime m_min;
  CTime m_max;
};
