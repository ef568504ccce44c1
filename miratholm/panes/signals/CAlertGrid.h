// The alert grid of the time-and-sales pane, a grid window of the program's grid class (its column
// table the alert columns, its header and rows painted through the grid): the alerts of the
// symbol-alert data service (the alert server's sensors and the user's own price alerts), one row
// an alert, newest first (list mode 0), or one row a symbol with its newest alert (list mode 1,
// sorted by a header click: descending, ascending, unsorted), under three tabs by side (all,
// side 1, side 2). The title strip holds the two list-mode buttons and the search (a symbol code
// or name, or an alert name); the columns are the symbol, its name and the pane settings' alert
// fields. Beside each name the symbol-alert manager draws its mark, which opens the main frame's
// alert inspection bar. Alerts come on the service's thread and wait in the rows; the window
// repaints on its 300 ms timer. UI thread apart from the listener calls.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/common/controls/CAlertNoteDlg.h"
#include "miratholm/common/controls/CAlertSearchBar.h"
#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/common/controls/CToolTipTabCtrl.h"
#include "miratholm/panes/signals/AlertGridRows.h"
#include "clientlibs/goxUI/CGoxTwoStateTextBtn.h"
#include "miratholm/panes/signals/ITSPaneContent.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CWnd.h"

class CFontRef;
class CGoxToolTip;

// Posted to the pane that should build its alert grid again from its settings.
inline constexpr UINT kMsgAlertGridRebuild = 1661;
// Posted to the pane when the grid's columns became wider or narrower (their buttons follow).
inline constexpr UINT kMsgAlertColumnsChanged = 0x67E;
// Posted to the pane that scrolls the grid's rows with a bar of its own (SetOuterRowScroll) when
// the rows, the top row or the rows in view changed.
inline constexpr UINT kMsgAlertRowsChanged = 0x67F;

// A pane that shows the symbol menu of a row itself (with its own items).
class IAlertGridMenuHost {
 public:
  virtual ~IAlertGridMenuHost() = default;
  // FALSE: no menu was shown.
  virtual BOOL ShowGridSymbolMenu(CPoint screen, const CString& symbol) = 0;
  // The symbol of the link under the mouse, clicked or under the context menu.
  virtual void SetHoverSymbol(const CString&) {}
  // A search asked for from the grid shows in the title band: a pane without it shows it.
  virtual void ShowTitleIfHidden() {}
};

class CAlertGrid : public CGridWnd, public ITSPaneContent, public IAlertCenterListener, public ISearchBarListener {
 public:
  static constexpr UINT kGridId = 9037, kTabsId = 8426, kAllButtonId = 9292, kBySymbolButtonId = 9293,
                        kSearchBarId = 336;
  static constexpr UINT kMsgResetAll = 1658;
  // Sent by a component that holds the grid's window: the rows sorted and shown again (1659); the
  // view reset, the pane told to rebuild its content (1660).
  static constexpr UINT kMsgRowsChanged = 1659, kMsgViewReset = 1660;
  static constexpr UINT_PTR kTimerRepaint = 1004;
  // The notice the grid asks the alert service for after new alerts: it merges them into the rows.
  static constexpr int kAlertRowsNotice = 2;

  CAlertGrid();
  ~CAlertGrid() override;

  // ---- ITSPaneContent ----
  BOOL Create(CWnd* pPane, const RECT* rect, const RECT* titleRect, int) override;
  void Close() override;
  BOOL ApplySettings(CListID* list, VURModeData* settings) override;
  void OnFontChanged() override;
  void OnColorSchemeChanged() override;
  void OnRefresh() override;
  void Print(CDC* pDC, int scale) override;
  void Layout(const RECT* client, const RECT* title, int) override;
  void DrawTitle(CDC* pDC, const RECT* rect, CFont* font) override;
  int GetSymbols(CString& out) override;
  void OnShown(BOOL shown) override;
  // The quote library's notices: new tick-size rules (kind 15) are read again and the prices
  // repainted; the symbol facts behind the cells are read at each paint, so other kinds leave
  // nothing to forget.
  int OnDataNotify(int kind, void* data) override;
  // The stock manager's list notices (kind 3): one of list type 18 whose text starts with the
  // number 2 (the alert server's alerts changed) makes the data service read them again.
  int OnListNotify(int kind, void* record) override;
  // Whether a list notice's record (type at byte 72, text from byte 76) asks for that.
  static BOOL IsAlertRefreshNotice(int kind, const void* record);

  // ---- IAlertCenterListener (the service's thread or the UI thread) ----
  void OnAlertItem(const AlertItemPtr& item) override;
  void OnNotify(int kind) override;
  void OnReset() override;
  void OnHistory(int id, const std::vector<AlertItemPtr>& items) override;

  // ---- What the pane and the tests reach ----
  CAlertGridRows& GetRows() { return m_rows; }
  // The rows of the shown list mode and tab, as last taken for painting.
  const std::vector<AlertItemPtr>& GetShownRows() const { return m_shown; }
  // Takes the waiting alerts into the shown rows (the timer does it; tests call it at once).
  void Refresh();
  void SetListMode(int mode);
  void SelectTab(int tab);
  void Search(int mode, const CString& text);
  // ---- ISearchBarListener ----
  void OnSearch(int mode, const CString& text) override { Search(mode, text); }
  // A click on the header cell of a column (list mode 1 sorts).
  void ClickHeader(int column);
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetColumnField(int column) const;
  CString GetColumnTitle(int column) const;
  int GetColumnWidth(int column) const;
  // The pane's answers to the grid's column notices (WM_NOTIFY to the pane, wParam the kind of
  // CGridWnd.h): a width the user dragged goes to the settings' width of its column; a double
  // click on an edge fits that column to its caption and the rows in view, and the settings keep
  // that width; StoreColumnWidths tells the page the widths changed. FALSE for a column out of
  // range.
  BOOL SetColumnWidth(int column, int width);
  BOOL AutoFitColumn(int column);
  void StoreColumnWidths();
  // Whether a column edge is being dragged (the pane hears it from the grid's own notice).
  void SetFocusState(BOOL tracking) { m_bTracking = tracking; }
  BOOL GetFocusState() const { return m_bTracking; }
  // Columns wider than the grid scroll by column behind the leading symbol columns, which stay.
  int GetLeadColumnCount() const;
  int GetFirstColumn() const { return m_nFirstCol; }
  // The columns (leading ones, then those from the first scrolled one) in their drawing order.
  std::vector<int> ShownColumns() const;
  // Whether all columns together are wider than width (0: the grid's own width).
  BOOL ColumnsWiderThan(int width) const;
  // Whether a step right (+1) or left (-1) would show other columns.
  BOOL CanScrollColumns(int dir) const;
  void ScrollColumn(int dir);
  void ScrollToColumn(int column);
  // The pane scrolls the rows with its own bar: the grid has none and tells the pane instead.
  void SetOuterRowScroll(BOOL outer);
  int GetRowCount() const { return static_cast<int>(m_shown.size()); }
  BOOL HasHiddenRows() const { return GetRowCount() > GetVisibleRowCount(); }
  int GetTopRow() const { return m_nTop; }
  void SetTopRow(int row);
  int GetVisibleRowCount() const;
  int GetRowHeight() const { return m_nRowHeight; }
  int GetHeaderHeight() const { return m_nHeaderHeight; }
  int GetHoverRow() const { return m_hoverRow; }
  int GetHoverColumn() const { return m_hoverCol; }
  // The header cell under the mouse (-1 none), drawn lit.
  int GetHotHeaderColumn() const { return m_hotHeaderCol; }
  CGoxTwoStateTextBtn& GetModeButton(int mode) { return mode == 1 ? m_btnBySymbol : m_btnAll; }
  // The text face one size step smaller: the list-mode buttons' and the search's font.
  CFontRef* GetSmallFont() const { return m_pSmallFont; }
  CFontRef* GetTextFont() const { return m_pFonts[0]; }
  CFontRef* GetDigitFont() const { return m_pFonts[1]; }

  // ---- The grid's parts: its columns are the alert columns (the leading symbol columns fixed,
  // the others from the first scrolled one), its rows the shown alerts from the top row ----
  void RecalcColumns() override;
  int GetHeaderHeight() override { return m_nHeaderHeight; }
  int GetRowHeight() override { return m_nRowHeight; }
  int GetFontHeight() override { return m_nRowHeight; }
  void DrawBackground(CDC* pDC, const RECT* area) override;
  void DrawHeaderCell(int col, const RECT* cell, CDC* pDC) override;
  // Where a header cell's sort arrow goes: at the right of the cell's text rectangle, less 2 at
  // the top, 3 at the right and 7 at the bottom, arrowWidth wide.
  static CRect SortArrowBox(const CRect& text, int arrowWidth);
  // The arrow's width: the widest digit of the text font.
  int GetArrowWidth() const;
  void DrawRow(int row, const RECT* rowRect, CDC* pDC) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* pDC) override;
  CToolTipTabCtrl& GetTabs() { return m_tabs; }
  CAlertSearchBar& GetSearchBar() { return m_searchBar; }
  // The grid's note box, made hidden with the grid and centred on its pane (NULL before).
  CAlertNoteDlg* GetNoteDlg() { return m_note.get(); }
  // Whether a record comes from a trigger source the settings select (its source caption equals
  // the name of a selected, available source); FALSE without settings. Any thread.
  BOOL MatchesTriggerSource(const KelvoSymbolAlertCenterDataItem& r) const;
  // Whether the watch-list check of the settings takes the symbol. Any thread.
  BOOL IsSymbolInWatchList(const CString& symbol) const;
  // The trigger-source dialog: 1 when the user chose a new selection (the settings hold it and
  // the pane rebuilds the grid), 2 otherwise.
  int ChooseTriggerSources();
  // Where the title shows the trigger sources (the pane's client coordinates; empty when hidden).
  const CRect& GetTriggerSourceArea() const { return m_sourceArea; }
  // The header cell's tip: its title, and for the sorted column last clicked the order too.
  // Empty for a column at or past the column count.
  CString HeaderTipText(int column) const;
  // Tools: a header cell is tool column (below 100); a visible row of a symbol or name cell is
  // tool 100 + the row (it has no text); -1 elsewhere.
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;
  // Whether the marks are drawn: list mode 1 with a name column (elsewhere they are registered
  // with empty rectangles).
  BOOL ShowsAlertMarks() const;
  // The text and value of a row's cell, as painted.
  int CellText(const KelvoSymbolAlertCenterDataItem& r, int field, CString* text) const;

  // ---- Columns and widths. Settings columns (the pane's numbering: symbol, name, then the
  // "AlertCheckField" numbers) carry their widths in the settings' "ColumnWidth" (below 1: none
  // set); every settings column but number 10 has a grid column. ----
  // Rebuilds the grid columns; a width of 0 becomes its field's default, which the settings keep.
  void BuildColumns(CUIntArray& columnWidths);
  // The width of "國" in the text font, of "8" in the digit font and of the 25 captions
  // (numbers 0 to 15, then -1 to -9); FALSE without pane, settings or a font.
  BOOL MeasureFonts();
  int GetCharWidth() const { return m_nCharWidth; }
  int GetDigitWidth() const { return m_nDigitWidth; }
  int GetCaptionMeasure(int index) const { return index >= 0 && index < kCaptionCount ? m_captionWidths[index] : 0; }
  // The width a column of the field starts with (0 without settings or fonts).
  int GetFieldWidth(int fieldId, const CString& caption) const;
  // The room a grid column's caption, and its cells in view, need.
  void GetCaptionWidth(int column, int* width) const;
  void GetContentWidth(CDC* pDC, int column, int* width) const;
  // A settings column takes its need when it has no width or force is set (the settings keep
  // it); its grid column then takes the settings' width.
  void FitColumn(int setting, BOOL force);
  void FitAllColumns(BOOL force);
  // A display row's need in every grid column (empty for no row or no symbol).
  void GetRowCellWidths(CDC* pDC, int row, CUIntArray& widths) const;
  // Widens every grid column narrower than the row needs (the settings keep their widths).
  BOOL GrowColumnsForRow(int row);
  // Widens every grid column to the widest of its cells in view (the settings keep their widths);
  // TRUE when one grew.
  BOOL FitColumnsToRows();
  // The widths of the grid columns as they were built.
  const std::vector<int>& GetInitWidths() const { return m_initWidths; }
  BOOL GetShowHeader() const { return m_bShowHeader; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg LRESULT OnResetAll(WPARAM, LPARAM);
  afx_msg LRESULT OnRowsChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnViewReset(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 public:
  // The pane forwards the title controls' commands and the tab strip's notices here.
  BOOL OnPaneCommand(UINT id, UINT code);
  BOOL OnPaneNotify(const NMHDR* nm);

 private:
  struct Column {
    int code = 0;
    int field = kAlertFieldNone;
    CString title;
    int width = 60;
    int setting = -1;  // its settings column
  };
  int EdgeAt(CPoint point) const;  // the header column whose right edge is under the point
  // Whether the point lies on the drawn text of a link cell (symbol code or name; with
  // alertName also the alert name): its visible row, column, field and the link's text (the
  // symbol code, or the alert name).
  BOOL HitTestLink(CPoint point, bool alertName, int* row, int* col, int* field, CString* text) const;
  BOOL ShowRowSymbolMenu(CPoint screen);
  // The settings columns: the symbol and name when shown, then the alert field numbers.
  std::vector<int> SettingsColumnCodes() const;
  // The column model of the pane the grid lives in; null for a grid in another window.
  ITSPaneColumns* PaneColumns() const;
  // The grid column of a settings column (-1 none: number 10 has no grid column).
  int GridColumnOf(int setting) const;
  // Where a column's caption width lies among the measured captions (-1 none).
  int CaptionIndexOf(const Column& c) const;
  // The margin a cell or caption of the field keeps beside its text.
  static int FieldMargin(int field, int digitWidth) { return field == kAlertFieldChange ? 2 * digitWidth : digitWidth / 2; }
  // One record's need in one grid column, its caption's included.
  int CellWidth(CDC* pDC, const KelvoSymbolAlertCenterDataItem& r, int column) const;
  // The alerts that came since the last refresh widen their columns ("AutoCol").
  BOOL GrowColumnsForNewRows();
  // The row heights follow the fonts (and the header the settings' "ShowHeader").
  void MeasureRows();
  // The pane lays the grid out again (its scroll room and column buttons follow the widths).
  void LayoutPane();
  void ResolveFonts();
  void LayoutTitle();
  // The list-mode buttons in the scheme's colours: faces 480 and 481, texts 482 and 483, border 480.
  void ApplyButtonColors();
  void UpdateScroll();
  BOOL m_bOuterScroll = FALSE;
  // What the pane was last told of the rows: their count, the top row and the rows in view.
  struct RowsNoted {
    int rows = -1, top = -1, visible = -1;
    bool operator==(const RowsNoted&) const = default;
  };
  RowsNoted m_noted;
  void DrawGrid(CDC* pDC, const CRect& rc);
  void DrawMarks(CDC* pDC);
  void DropMarks();
  CRect MarkRect(int visibleRow) const;
  int MarkColumn() const;
  int ColumnAt(int x) const;
  CRect ColumnRect(int column) const;  // its header-to-bottom strip in client coordinates
  COLORREF Color(int id) const;
  CFontRef* FontFor(int field) const;

  CWnd* m_pPane = nullptr;
  VURModeData* m_pSettings = nullptr;  // the pane's, not owned
  CAlertGridRows m_rows;
  std::vector<AlertItemPtr> m_shown;
  std::vector<Column> m_columns;
  std::vector<int> m_initWidths;  // the widths the columns were built with
  static constexpr int kCaptionCount = 25;
  int m_nCharWidth = 0, m_nDigitWidth = 0;
  int m_captionWidths[kCaptionCount] = {};
  BOOL m_bShowHeader = TRUE;
  std::atomic<bool> m_pending{true};
  std::atomic<bool> m_shownFlag{true};
  int m_nTop = 0;
  int m_nFirstCol = -1;  // the first scrolled column; -1 until the columns are known
  int m_nRowHeight = 18, m_nHeaderHeight = 20;
  int m_nHistory = 0;
  // The symbol cell whose link text the mouse is over (visible row, column), -1 none.
  int m_hoverRow = -1, m_hoverCol = -1, m_hotHeaderCol = -1;
  void SetHover(int row, int col);
  void SetHotHeader(int col);
  int m_nLastHeader = -1;  // the header column clicked last
  // Tells the pane a column notice (CGridWnd.h's kinds and NMHDR fields).
  void NotifyPane(UINT kind, UINT_PTR idFrom, UINT code);
  BOOL m_bTracking = FALSE;
  int m_dragColumn = -1, m_dragStartX = 0, m_dragStartWidth = 0;  // a column edge being dragged
  int m_pressedHeader = -1;  // the header cell the button went down on
  CString m_tipText;       // the last tip's text, alive while the tip control reads it
  std::wstring m_tipWide;
  BOOL m_bListening = FALSE;
  CFontRef* m_pFonts[2] = {};
  std::unique_ptr<CFontRef> m_ownFonts[2];
  CFontRef* m_pSmallFont = nullptr;  // the buttons' and the search's
  std::unique_ptr<CFontRef> m_ownSmallFont;
  CGoxTwoStateTextBtn m_btnAll, m_btnBySymbol;
  CAlertSearchBar m_searchBar;
  std::unique_ptr<CAlertNoteDlg> m_note;
  int m_nSearchMode = 0;
  CToolTipTabCtrl m_tabs;
  CRect m_title, m_sourceArea;
  mutable std::mutex m_sourceMu;         // the names below: read on the service's thread
  std::vector<CString> m_sourceNames;    // of the selected sources, as the settings were applied
  bool m_bSourcesKnown = false;
  AlertWatchList m_watch;                // under m_sourceMu too
  std::vector<CString> m_markSymbols;
  std::mutex m_freshMu;
  std::vector<AlertItemPtr> m_fresh;  // alerts added since the last refresh, under m_freshMu
  CGoxToolTip* m_pToolTip = nullptr;
};

// The content of a time-and-sales pane of UI type 1: a new alert grid.
ITSPaneContent* CreateAlertGridContent();
