// CTANewsPanelWnd: the window in which a K-line chart shows its symbol's headlines, in the area of
// the news slot. It holds the headline list and, at its right, a 16-pixel flat scroll bar that is
// shown while the rows do not all fit; it lays the two out, hands the chart's query, news
// notifications and keys to the list, and prints both. The chart creates it with itself and
// moves it into the news area (to an empty rectangle while the slot is hidden).
// UI thread only.
#pragma once
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/chart/kline/CTANewsListWnd.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CKChartModeData;

class CTANewsPanelWnd : public CWnd {
 public:
  enum { kBarId = 9091, kListId = 9093, kBarWidth = 16 };
  CTANewsPanelWnd();
  ~CTANewsPanelWnd() override;

  CTANewsListWnd& GetList() { return m_list; }
  CFlatScrollbar& GetScrollBar() { return m_bar; }
  void SetModeData(CKChartModeData* settings) { m_list.SetModeData(settings); }

  // The headlines of symbol over days days from date (yyyymmdd); the panel is laid out again.
  // TRUE when the list read them anew.
  BOOL SetQuery(const CString& symbol, const CString& date, int days, int mode = 2);
  const CString& GetQueryDate() const { return m_strDate; }
  int GetQueryDays() const { return m_nDays; }
  // The quote library's news notifications (kind, record); TRUE when the list changed.
  BOOL OnDataNotify(int kind, const void* data);
  // Enter opens the selected headline, Up and Down move the selection; FALSE for other keys.
  BOOL OnKey(UINT key);
  void ClearData();
  void OnFontChanged();
  void OnColorSchemeChanged(int colorStyle);
  // The list and, while shown, its scroll bar into dc at the panel's origin, at scale.
  void Print(CDC* dc, int scale);
  // Lays the list and the bar out for the panel's client size.
  void RecalcLayout();

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(int cx, int cy);
  void UpdateScrollInfo();

  CFlatScrollbar m_bar;
  CTANewsListWnd m_list;
  CString m_strDate;
  CString m_strSymbol;
  int m_nDays = 0;
};
