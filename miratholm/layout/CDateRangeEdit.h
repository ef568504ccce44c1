// The date-range title bar a pane puts above its content: a drop-down button that opens the menu
// of periods (the pane handles its commands), a caption, and the read-only text box that shows
// the period as its start and end dates ("yyyy/mm/dd - yyyy/mm/dd") and keeps them for printing.
// Typing into the box and clicking it are ignored.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CTime.h"

class CDC;

// Divisible by 4 and not by 100, or by 400 and not by 3200.
BOOL IsLeapYear(int year);
// "%04d/%02d/%02d - %04d/%02d/%02d" into out (at least 24 bytes).
void FormatDateRange(int y1, int m1, int d1, int y2, int m2, int d2, char* out);

class CDateRangeEdit : public CEdit {
 public:
  // The period of type 1..10 ending on the reference date: 1, 2, 3 or 6 months back, the start
  // of the year, or 1..5 years back; a start day the start month lacks becomes its last day.
  // Nothing changes for a month outside 1..12, a day outside 1..31 or another type.
  void SetRange(int type, int year, int month, int day);
  // The local dates of two times.
  void SetRangeFromTimes(const CTime& start, const CTime& end);
  // start year, month, day, end year, month, day; all 0 until set.
  const int* GetRange() const { return m_range; }
  // The box drawn for printing: a 3-D frame and the period centred, black on white.
  void PrintTo(CDC* dc);

 protected:
  afx_msg void OnChar(UINT, UINT, UINT) {}
  afx_msg void OnLButtonDown(UINT, CPoint) {}
  afx_msg void OnLButtonDblClk(UINT, CPoint) {}
  afx_msg void OnRButtonDown(UINT, CPoint) {}
  DECLARE_MESSAGE_MAP()

 private:
  void Show();

  int m_range[6] = {};
};

class CDateRangeBar : public CWnd {
 public:
  static constexpr UINT kButtonId = 60036;
  static constexpr UINT kEditId = 60065;
  static constexpr UINT kMenuId = 60025;
  static constexpr UINT kCaptionId = 60037;

  CDateRangeBar();
  ~CDateRangeBar() override;

  void SetRange(int type, int year, int month, int day) { m_edit.SetRange(type, year, month, day); }
  void SetRangeFromTimes(const CTime& start, const CTime& end) { m_edit.SetRangeFromTimes(start, end); }
  // Draws the bar for printing, its children placed by scale.
  void Print(CDC* dc, int scale);
  virtual void OnRangeChanged() {}

  CDateRangeEdit& GetEdit() { return m_edit; }
  const RECT& GetLabelRect() const { return m_rcLabel; }
  const RECT& GetEditRect() const { return m_rcEdit; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnDropDown();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void DrawFace(CDC* dc);

  CGoxIconButton m_button;
  RECT m_rcLabel{};
  RECT m_rcEdit{};
  CDateRangeEdit m_edit;
  CFont m_editFont;
  CFont m_labelFont;
};
