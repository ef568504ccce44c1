// CTickChartTSSelectWnd: a small option strip of two radio-button groups, each led by a label
// (six options, then three), laid out as a wrapping line of text in the fonts of its parent
// tick pane and the colours of the scheme. Each choice is posted to a notify window: 0x800 with
// the first group's index, 0x801 with the second's. Nothing in the program places it yet; a
// chart that wants the choice sets itself as the notify window. UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/CWnd.h"

constexpr UINT kTSSelectFirstMsg = 0x800, kTSSelectSecondMsg = 0x801;

class CTickChartTSSelectWnd : public CWnd {
  DECLARE_DYNCREATE(CTickChartTSSelectWnd)

 public:
  enum { kFirstCount = 6, kSecondCount = 3, kFirstId = 1101, kLabelFirstId = 1141, kLabelSecondId = 1142 };
  CTickChartTSSelectWnd();
  ~CTickChartTSSelectWnd() override;

  BOOL SetNotifyWnd(HWND wnd) {
    m_hNotify = wnd;
    return TRUE;
  }
  int GetFirstChoice() const { return m_nFirst; }
  int GetSecondChoice() const { return m_nSecond; }
  // Item i of the eleven in their order (label, six options, label, three options).
  CWnd* GetItem(int i);
  RECT GetItemRect(int i);
  // The items' places in an area: one line per item when the widest does not fit, else a line
  // that wraps; each item as wide as its width and as high as its text (at least 12 pixels),
  // centred in its line's band; the rectangles out.
  static std::vector<RECT> LayoutItems(const RECT& area, const std::vector<int>& widths, const std::vector<int>& heights);
  // The same with one text height for every item.
  static std::vector<RECT> LayoutItems(const RECT& area, const std::vector<int>& widths, int height) {
    return LayoutItems(area, widths, std::vector<int>(widths.size(), height));
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctl);
  afx_msg void OnOption(UINT id);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(int cx, int cy);
  void SyncChecks();

  CStatic m_labels[2];
  CButton m_buttons[kFirstCount + kSecondCount];
  CString m_texts[kFirstCount + kSecondCount + 2];  // label 1, options 1-6, label 2, options 1-3
  HWND m_hNotify = nullptr;
  int m_nFirst = 0, m_nSecond = 0;
};
