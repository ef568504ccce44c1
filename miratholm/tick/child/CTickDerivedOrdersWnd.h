// CTickDerivedOrdersWnd: tick-window kind 28, the derived orders of a futures symbol: one title
// row and one value row with the best bid of the derived orders beside its volume and the best
// ask beside its volume (fields 194, 193, 195, 196), the prices coloured against the reference
// and the limits, the columns centred. Other symbol types show only the background. UI thread.
#pragma once
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/CTickChildWnd.h"

constexpr int kTickKindDerivedOrders = 28;

class CTickDerivedOrdersWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickDerivedOrdersWnd)

 public:
  int GetColumnCount() const { return m_count; }
  static const int* GetColumns(int layout, int* count);
  static CString GetColumnTitle(int field);
  // The value's text ("--" for none) and its text and background colour ids (0: none).
  CString GetValueText(int field, int* color, int* back);
  const int* GetWidths() const { return m_widths; }

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  // Whether the last picture held the scroll bar (more deals than rows).
  BOOL PrintedScrollBar() const { return m_bPrintedScroll; }
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT, UINT, CScrollBar*) {}
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadSymbolInfo();
  RECT GetAreaRect(CDC* dc, BOOL title);
  BOOL UpdateColumnWidths(BOOL titles, BOOL values);
  void ResetColumnWidths();
  void ResetScrollBar();
  void DrawTable(CDC* dc, const RECT& clip);

  CFlatScrollbar m_scroll;
  int m_layout = 0;
  int m_count = 0;
  int m_widths[7] = {};
  BOOL m_bPrintedScroll = FALSE;
};
