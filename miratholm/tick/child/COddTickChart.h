// COddTickChart: tick-window kind 44, the intraday chart of a stock's odd-lot trading. Under a
// title band (the symbol, the odd-lot price, change and percent, and an options button) the
// body holds a price area (two thirds) with the odd-lot deals' price line and, as an overlay,
// the board-lot minute line, and a volume area with the odd-lot volumes; value labels stand in
// a column at the left and the time axis under the body runs over the day's trading sections,
// the odd-lot sections merged in and the gaps left out. The value range comes from the data or
// from the limit prices (the options menu; four settings of the tick pane). A symbol without
// odd-lot trading shows the pane's notice. UI thread only.
#pragma once
#include <map>
#include <vector>

#include "miratholm/tick/CTickChildWnd.h"

class CFontRef;

constexpr int kTickKindOddChart = 44;

class COddTickChart : public CTickChildWnd {
  DECLARE_DYNCREATE(COddTickChart)

 public:
  // One trading section in seconds of the day.
  struct Section {
    int start;
    int end;
  };
  // The sections of a day: the board-lot sections (HHMMhhmm packed, up to four, ending at the
  // first empty one), each odd-lot section that starts after a listed end and is not listed yet;
  // only the last section keeps `extra` minutes beyond its end.
  static std::vector<Section> MergeSections(const int* board, int boardCount, const int* odd, int oddCount,
                                            int extra);
  // x of a time on [left, right) over the sections, the gaps left out; a time in a gap sits at
  // the next section's start. firstTime is the first deal's time (0 when none).
  static int TimeToX(const std::vector<Section>& sections, int left, int right, int t, BOOL clamp, int firstTime);
  // The price part of a body of height h: h - trunc(h * 33 / 100).
  static int PriceAreaHeight(int h) { return h - h * 33 / 100; }
  // The volume labels' step for a volume maximum.
  static int VolumeLabelStep(int maximum);

  COddTickChart();

  BOOL LayoutAllAreas(CDC* dc, const RECT& client);
  // The day's value range by the scale mode: 0 from the data (padded by half a percent, snapped
  // to the tick ladder and kept within the limits), 1 from the limit prices. FALSE without a
  // reference price (mode 0) or limits (mode 1 falls back to the data).
  BOOL CalcValueRange();
  int GetRefPrice();
  // An options command 26515..26519: flips the option, keeps it in the settings and reloads.
  BOOL RunOption(UINT id);
  BOOL IsOptionChecked(UINT id) const;

  const std::vector<Section>& GetSections() const { return m_sections; }
  int GetHigh() const { return m_high; }
  int GetLow() const { return m_low; }
  int GetVolumeMax() const { return m_volumeMax; }
  RECT GetBodyRect() const { return m_rcBody; }
  RECT GetPriceRect() const { return m_rcPrice; }
  RECT GetVolumeRect() const { return m_rcVolume; }
  RECT GetTitleRect() const { return m_rcTitle; }
  // Whether the last paint drew the odd-lot price line (a point per deal drawn) and the notice.
  int GetDrawnPoints() const { return m_nDrawnPoints; }
  BOOL DrewNotice() const { return m_bDrewNotice; }

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()
  // Opens the options menu (the tests see it here).
  virtual void TrackOptionsMenu(CMenu* menu, POINT screen);

 private:
  void Reload();
  void SetupTradeSessions();
  void CalcVolumeMax();
  int PriceToY(int price, const RECT& area) const;
  int X(int t, const RECT& area, BOOL clamp = FALSE);
  void DrawChart(CDC* dc, const RECT& client);
  void DrawTitle(CDC* dc);
  // One live item of the title band at x (47 time, 48 price, 78 change, 79 percent, 52 volume);
  // the width it takes, nothing drawn with measureOnly.
  int DrawTitleItem(CDC* dc, int item, int x, BOOL measureOnly);
  void DrawPriceScale(CDC* dc);
  void DrawVolumeScale(CDC* dc);
  void DrawTimeAxis(CDC* dc);
  void DrawBoardLotLine(CDC* dc, RECT area);
  void DrawPriceLine(CDC* dc, RECT area);
  void DrawVolumeBars(CDC* dc, RECT area);
  void DrawHighLowLabels(CDC* dc);
  BOOL DrawOddNotice(CDC* dc, const RECT& client);
  BOOL IsNotifyForChart(WPARAM kind, LPARAM data);
  void Repaint();
  CFontRef* LabelFont();
  void SyncOptions();
  void ShowOptionsMenu();

  std::vector<Section> m_sections;
  std::map<UINT, BOOL> m_options;
  int m_high;
  int m_low;
  int m_volumeMax = 0;
  int m_dayHigh, m_dayHighTime = 0, m_dayLow, m_dayLowTime = 0;
  RECT m_rcTitle = {}, m_rcButton = {}, m_rcBody = {}, m_rcPrice = {}, m_rcPriceLabels = {}, m_rcVolume = {},
       m_rcVolumeLabels = {}, m_rcTime = {};
  int m_nDrawnPoints = 0;
  BOOL m_bDrewNotice = FALSE;
};
