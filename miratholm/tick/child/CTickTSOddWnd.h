// CTickTSOddWnd: tick-window kind 45, the time-and-sales list of the symbol's odd-lot deals.
// A title line names the symbol and holds two radio buttons that choose the odd-lot deals or the
// simulated matching (the setting OddTSSimulate); below it one row per deal, oldest at the top,
// with time, bid, ask, price, its difference to the board lot's price, shares and (for the
// deals) the total shares, the share counts
// grouped by four digits. While the newest row is in view new deals keep the list at its end;
// a user who scrolled up keeps his rows. Column widths only grow between resets. While the newest
// odd-lot deal is a pending trial match it leaves the rows and stands alone in a band at the
// bottom, with the day's deal count. UI thread only.
#pragma once
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "platform/mfc/CButton.h"

constexpr int kTickKindOddTS = 45;

class CTickTSOddWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickTSOddWnd)

 public:
  CTickTSOddWnd() = default;

  // "12345678" -> "1234,5678": commas every four digits left of the decimal point.
  static CString GroupByFour(const CString& text);
  // 0 the odd-lot deals, 1 the simulated matching (the setting).
  int GetListChoice();
  // The quote library's series of the choice: the odd-lot deals or their trial matches.
  int GetSeries();
  int GetRowCount();
  int GetColumnCount() const { return m_set == 0 ? 7 : 6; }
  const int* GetColumns() const;
  CString GetColumnTitle(int field);
  CString CellText(int row, int field, int* color, int* back);
  int GetRowsPerPage() const;
  // Reasons: 1 symbol, 2 settings, 3 data, 4 size, 5 immediate redraw.
  void SetupScrollBar(int reason);
  BOOL UpdateColumnWidths();
  CFlatScrollbar& GetScrollBar() { return m_scroll; }
  // The rows the last paint drew (series indexes) and whether the notice stood instead.
  const std::vector<int>& GetDrawnRows() const { return m_drawn; }
  BOOL DrewNotice() const { return m_bNotice; }
  // Whether the bottom band holds the newest deal (a pending trial match), and where.
  BOOL IsBandShown() { return m_bBand && GetListChoice() == 0; }
  const RECT& GetBandRect() const { return m_band; }
  void OnChoice(UINT id);

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  DECLARE_MESSAGE_MAP()

  void MeasureHeights();
  void Layout();
  void PlaceButtons(CDC* dc);
  void Paint(CDC* dc, const RECT& clip);
  BOOL NoticeText(CString* text);
  void DrawTitle(CDC* dc);
  void DrawHeader(CDC* dc);
  void DrawRows(CDC* dc, const RECT& clip);
  void DrawBand(CDC* dc);
  void DrawCell(CDC* dc, RECT cell, int row, int field);
  RECT CellRect(const RECT& band, int column, int top, int height) const;
  int ColumnGap() const;
  void ResetWidths() { std::fill(std::begin(m_widths), std::end(m_widths), 0); }
  void Repaint();
  void Reload(int reason);
  void TicksAdded();

  CFlatScrollbar m_scroll;
  CButton m_choice[2];
  CBrush m_backBrush;
  int m_set = 0;
  int m_widths[7] = {};
  int m_lastRow = -1;
  RECT m_client = {}, m_title = {}, m_header = {}, m_rows = {}, m_band = {};
  BOOL m_bBand = FALSE;
  int m_titleHeight = 0, m_rowHeight = 0;
  long m_reference = 0;
  long m_limits[2] = {static_cast<long>(static_cast<int>(0x80000000u)), static_cast<long>(static_cast<int>(0x80000000u))};
  std::vector<int> m_drawn;
  BOOL m_bNotice = FALSE;
};
