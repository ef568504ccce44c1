// CTickPVHWnd: the base of the tick pane's price-volume windows (the two tables and the chart).
// It folds the symbol's deals of the day into price sessions, keeps the history sessions beside
// them and builds the display sessions the subclasses draw: today only (frequency 1) or the
// history with today's deals when the history does not hold the quote day (frequency 2), merged
// down to the zoom level's number of sessions. Its right-hand column holds five buttons (zoom
// coarser, finer, reset; the two frequencies) drawn by the window itself; the frequency and the
// zoom level are the pane's settings PVHFreq and PVHZoom. It is never made by itself. UI thread.
#pragma once
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/child/PVHSessions.h"
#include "platform/mfc/CToolTipCtrl.h"

class CGoxToolTip;

constexpr int kTickKindPVHTable = 4;
constexpr int kTickKindPVHChart = 5;
constexpr int kTickKindPVHTableByVolume = 21;

// The buttons of the right-hand column, by command id.
constexpr UINT kPVHCmdCoarser = 7601, kPVHCmdFiner = 7602, kPVHCmdReset = 7603, kPVHCmdFreq1 = 7604,
               kPVHCmdFreq2 = 7605;

class CTickPVHWnd : public CTickChildWnd {
  DECLARE_DYNAMIC(CTickPVHWnd)

 public:
  CTickPVHWnd();
  ~CTickPVHWnd() override;

  // ---- Settings ----
  void LoadFreqSetting();
  void SaveFreqSetting();
  void LoadZoomSetting();
  void SaveZoomSetting();
  int GetFreq() const { return m_nFreq; }
  int GetZoom() const { return m_nZoom; }

  // ---- Sessions ----
  void ClearSessions();
  void ClearDisplay();
  // Folds the day's deals not yet folded (all of them again when restarting); TRUE when one was.
  BOOL FoldTicks(BOOL restart);
  // The history sessions of the quote library's database records: those of kind 9 when the
  // records of kind 9 are dated the quote day, else those of kind 1. Each record holds price,
  // volume in shares and, optionally, the upper and lower price of its range.
  void LoadHistory();
  // FALSE when the quote time or the history's date is not known; else TRUE, and the flag
  // tells whether the history is of another day than the quote's.
  BOOL CheckHistoryDate(CStockKey* key, BOOL* missingToday);
  static constexpr int kPVHHistoryOlder = 1;
  static constexpr int kPVHHistoryOfDay = 9;
  const CSessionArray& GetHistory() const { return m_history; }
  BOOL IncludesToday(CStockKey* key);
  void BuildDisplay(CStockKey* key);
  int ApplyZoom(BOOL reset);
  static int GetZoomLimit(int level);
  int GetMaxUsefulZoom() const;
  const CSessionArray& GetToday() const { return m_today; }
  const CSessionArray& GetDisplay() const { return m_display; }
  CSessionArray& Display() { return m_display; }
  BOOL IsPriceOrder() const { return m_bPriceOrder; }
  int OrderArg() const { return m_bPriceOrder ? 1 : 0; }

  // ---- Reading ----
  BOOL GetSessionTexts(int index, CString* price, CString* volume);
  CString VolumeText(double volume);
  CString PriceText(long price);
  long GetLastPrice();
  RECT GetContentRect(CDC* dc, BOOL buttonColumn);
  BOOL ConcernsSymbol(int kind, const void* payload);
  // The frequency buttons mirror the frequency.
  void SyncFreqButtons();
  BOOL IsFreqChecked(UINT id) const { return id == (m_nFreq == 2 ? kPVHCmdFreq2 : kPVHCmdFreq1); }

  // ---- Commands of the button column ----
  void OnZoomCommand(UINT id);
  void OnFreqCommand(UINT id);
  // The place of a button (empty when it has none) as the last layout gave it.
  RECT GetButtonRect(UINT id) const;

  // ---- Notices ----
  void DrawNotSupportedNotice(CDC* dc, RECT clip);
  BOOL DrawQuoteStatusNotice(CDC* dc, RECT rc);

  // ---- Slots of the subclasses ----
  virtual void LayoutControls() {}
  virtual void GetControlRects(RECT* p7605, RECT* p7604, RECT* p7603, RECT* p7602, RECT* p7601, RECT* pScroll);
  virtual BOOL IsSupported();
  virtual void UpdateLayout(BOOL toCurrent) { m_bLaidOut = TRUE; }
  virtual void UpdateRange() {}

  // The window's own drawing below its notices: the chart or the table.
  virtual void DrawBody(CDC* dc, RECT clip) {}
  CFlatScrollbar& GetScrollBar() { return m_scroll; }

  // ---- CTickChildWnd ----
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  // Painted through a memory DC: the background, the notices or the body, the buttons.
  void OnDraw(CDC* dc) override;
  // Printing: the same picture with the scroll bar's face at its place.
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  static long HistoryDate(CStockKey* key, int kind);
  static void RequestHistory(CStockKey* key);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnButtonCommand(UINT id);
  afx_msg LRESULT OnListChange(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The button column [content right - 16, content right] stacked from the bottom: 7605, 7604,
  // 7603, 7602, 7601 while more than 15 pixels are left; the rest (at least 20) for the scroll
  // bar, else it has no place.
  void StackButtonColumn(RECT content, RECT* scroll);
  void DrawButtons(CDC* dc);
  // The button tips (strings 43650..43654) at the buttons' places.
  void UpdateButtonTips();
  // Clears the row tips (ids from 100 up) of tip.
  static void ClearRowTips(CWnd* owner, CToolTipCtrl& tip, int& count);
  void Redraw();
  // Requests the series and rebuilds everything from it.
  void Reload(BOOL resetZoom, BOOL wantTicks);
  void MarkDocModified(int level);
  void FocusPane();
  void PaintContent(CDC* dc, const RECT& clip);
  CFlatScrollbar m_scroll;
  RECT m_scrollRect = {};

  BOOL m_bLaidOut = FALSE;
  CSessionArray m_today;
  int m_nLastFolded = -1;
  CSessionArray m_history;
  CSessionArray m_display;
  int m_nZoom = 0;
  int m_nFreq = 1;
  RECT m_btn[5] = {};  // 7601..7605
  CGoxToolTip* m_pTips = nullptr;
  BOOL m_bPriceOrder = TRUE;
  BOOL m_bChart = FALSE;  // the chart's content starts one pixel further left
  long m_nLastUp;
  long m_nLastDown;
};
