// The signal pane (pane mode 8): the strategy and alert signals of the alert groups its settings
// name ("AlertID"), as a list (type 1, newest on top) or as the signal marquee filling the pane
// (type 2). The signals come through its data manager, which listens to the process's signal
// call-back adapter for those groups (the quote library's symbol-alert records) and to the
// symbol-alert data service (the alert server's sensors of those alert ids): what arrives on
// their threads waits in the manager and becomes signal records on the pane's thread (prices
// from the alert or the quote data, the alert's message or name). The list and the ticker read
// the same records (the ticker the first 50 in turn).
#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/common/style/CStripCellButton.h"
#include "miratholm/common/system/TaskQueue.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/common/controls/CToolTipTabCtrl.h"
#include "miratholm/marquee/SignalMarquee.h"
#include "miratholm/panes/signals/SignalUIList.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/settings/sheets/CAlertListBox.h"
#include "miratholm/quote/CSignalCallBackDataAdapter.h"

class CCmdUI;
class CMenu;
class CFontRef;
class CListID;
class CSignalModeData;

// The pane's messages, posted by its event adapter: the day began again or the lists were
// emptied (every signal gone); a group's stored signals were loaded again (its id waits in the
// pane's queue, one message per id).
inline constexpr UINT kMsgSignalsReset = 0x65A;
inline constexpr UINT kMsgListReloaded = 0x65D;
// New signals wait in the data manager (once for a burst): the adapter asks the quote service
// for its message-data notice (kind 49) of this value, which reaches the pane on the UI thread.
inline constexpr int kSignalsNotice = 7;

class CSignalPaneWnd;

// What the data manager tells its pane, from the manager's own threads and the quote library's:
// it touches the pane only by posting messages and through the pane's queue of reloaded groups.
// The pane and the manager share it; the pane detaches it before its window goes.
class CSigalUIEventAdapter {
 public:
  explicit CSigalUIEventAdapter(CSignalPaneWnd* pane);
  virtual ~CSigalUIEventAdapter() = default;
  // A trading day began and the day's lists were emptied: logged, then the pane repaints.
  virtual void DoSunrise();
  // The stored signals of a group (empty: of every group) were loaded again.
  virtual void OnListReloaded(const CString& alertID);
  // New signals wait: one wake-up of the pane for a burst.
  virtual void OnNewSignals();
  // The subscriptions were renewed and the lists emptied.
  virtual void OnReset();
  void Detach();

 private:
  void Post(UINT message);
  std::mutex m_mutex;
  CSignalPaneWnd* m_pPane;
  HWND m_hWnd;
};

// What the signal pane's settings let through: with the exchange filter, only the symbols of the
// exchanges ticked for a market the list names (a symbol the symbol table does not know fails);
// with the watch-list filter, only the list's symbols (upper case does not matter). The price
// and average-volume floors hold per share class (Shanghai A and B, Shenzhen A and B, Hong Kong,
// Taiwan): a signal of a class whose floor is on passes only at a price (in hundredths of the
// currency unit) or an average daily volume of at least the floor; a symbol of no class (an
// unknown one, a mainland symbol of neither share class) skips these floors.
struct SignalFilter {
  static constexpr int kClasses = 6;
  bool byExchange = false;
  bool tse = false, otc = false, hkStock = false, hkFutOpt = false, shanghai = false, shenzhen = false;
  std::vector<unsigned> markets;  // the settings' "ExchID" list, in its order
  bool byWatchList = false;
  std::set<CString> watch;  // upper case
  struct Floor {
    bool on = false;
    int value = 0;
  };
  Floor price[kClasses], avgVolume[kClasses];
  BOOL Passes(const CString& symbol) const;
  // The share class (0..5 as above) of a signal of the market (1 Taiwan, 7 Hong Kong, 8 mainland,
  // 0 for a record that names none: then the symbol's suffix tells), -1 for none.
  static int ClassOf(const CString& symbol, int market = 0);
  // The floors, for a signal at priceValue (the symbol's quote-field integer, 0 unknown); the
  // average volume comes from averageVolume (a value of 0 or less: unknown, which fails a floor
  // that is on).
  BOOL PassesFloors(const CString& symbol, int priceValue, const std::function<double(const CString&)>& averageVolume,
                    int market = 0) const;
  bool HasFloors() const;
  // The built-in strategy groups take the settings' conditions: a big deal (AL000134.TW,
  // AL000057.HK, AL000064.SH) passes with more shares than the first value of its market's
  // enabled condition of kind 0 (ten thousand times it for Hong Kong); a volume surge
  // (AL000135.TW, AL000058.HK, AL000065.SH) with a volume above its further value times a
  // hundredth of the kind-1 value. Without such a condition the threshold is 0. A big deal of a
  // symbol whose lot size is unknown fails; other groups always pass.
  std::vector<CAlertCondition> conditions;
  BOOL PassesCondition(const CSignalItem& item) const;
  // The same with the manager's groups, whose lot sizes stay known between batches.
  BOOL PassesCondition(const CSignalItem& item, CBuiltInAlertGroups& groups) const;
  // The threshold of a group's enabled condition in a market (0 without one).
  double Threshold(int group, int market) const;
  // The group of a built-in id (0 big deal, 1 volume surge), -1 for another id.
  static int BuiltInGroup(const CString& alertID);
};

// The average daily volume of a symbol over its last five whole trading days before today, from
// the quote library's day bars; 0 when it has none.
double SignalAverageVolume(const CString& symbol);
// The symbols of a watch list as the stock manager resolves it now; FALSE when it cannot.
BOOL SignalWatchListSymbols(CListID* id, std::set<CString>* out);

class CSignalUIDataManager : public ISignalTickerSource, public ISignalCallBackListener, public IAlertCenterListener {
 public:
  // The newest signals of each group kept for the list and the ticker; older ones of that group
  // leave, so a busy group pushes no other group's signals out. The group of the tab shown, and
  // a pane's only group, keep all of theirs. A burst larger than that keeps
  // its newest records only.
  static constexpr int kKeptSignals = 10000;

  explicit CSignalUIDataManager(CSignalCallBackDataAdapter* adapter = CSignalCallBackDataAdapter::Get());
  ~CSignalUIDataManager() override;
  CSignalUIDataManager(const CSignalUIDataManager&) = delete;
  CSignalUIDataManager& operator=(const CSignalUIDataManager&) = delete;

  // What is told of new signals, reloaded groups and a new day (none: nothing).
  void SetEventAdapter(std::shared_ptr<CSigalUIEventAdapter> adapter);
  // Set when signals arrived since the pane last took them (under the manager's lock).
  BOOL HasNewData();
  void ClearNewData();
  // The alert groups of the settings, each with its name, the direction of its definition in
  // the alert catalogue and the values of its market's condition; while active, new groups are
  // subscribed in place of the old ones and the list starts again. TRUE when the groups changed.
  BOOL SetModeData(CSignalModeData* settings);
  // Listening (1: to the signal call-back adapter for the groups, and to the symbol-alert data
  // service when there is one, whose day's alerts of the groups then load) or not (0).
  void Activate(BOOL bOn);
  BOOL IsActive() const { return m_bActive; }
  // Ends the work: no more calls from the adapter or the service once it returns.
  void OnDestroy();
  // The waiting signals become records at the head of the list (the pane's thread); their number.
  int TakeArrived();
  // Every signal gone (a new day).
  void Clear();
  // What the adapter holds of the groups is taken again, as at activation (no record doubles).
  void ReloadHeldSignals();
  // The signal records as they are now, newest first, and their number.
  std::vector<CSignalRecordPtr> GetSignals() const;
  int GetSignalCount() const;
  // The list window's tab (0: every group). With one group the tab stays 0 and nothing changes;
  // a tab beyond the groups changes nothing either. Another tab's group becomes the selected
  // one (its list keeps everything, the adapter keeps its whole day and its held items load);
  // the group left goes back to its newest items.
  void SelectTab(int index);
  int GetSelectedTab() const { return m_nTab; }
  // While the ticker shows, signals of every group wake the pane; else only those of the
  // group the tab shows (every group on tab 0), the others wait until the pane takes them.
  void SetTickerShown(BOOL shown);
  // The items of the list the tab shows: its group's list; on tab 0 "ALL" once there are two
  // groups, else the only group's list. Row 0 is the newest; 0 and null out of range.
  int GetCount() const;
  std::shared_ptr<CSignalItem> GetItem(int row) const;
  // The record id a signal record of a listed item carries (classes 24 and 25 only; empty for
  // another item).
  static CString ListedRecordId(const CSignalItem& item);
  // Whether a record was made of such an item (the alert service's records are not).
  static bool IsListedRecord(const CSignalRecord& record);
  // The name of an alert id's market by its suffix (empty for an id of no market).
  static CString MarketName(const CString& alertID);
  const std::vector<CString>& GetAlertIDs() const { return m_ids; }
  // The name of a group (the quote data's, the alert catalogue's, or its id).
  CString GetAlertName(const CString& id) const { return AlertName(id); }
  // The group of the pane's tab (empty for the tab of every group): while it is shown and the
  // manager listens, the adapter keeps every signal of its day.
  void SelectAlert(const CString& id);
  const CString& GetSelectedAlert() const { return m_selected; }
  // A group's tab text: its name with its market condition's values in the placeholders, then
  // its market's name in parentheses (none for an id of no market). A text is kept until the
  // settings change or a day begins once the quote data named the group; before that the text is
  // empty and is asked for again on every call, so the name shows as soon as the quote data has
  // it.
  CString GetTabName(const CString& id) const;
  // The longest name the list has painted since the groups last changed (a text replaces it only
  // when longer), which widens the name column; the sample the list measures long texts by.
  CString GetLongestText() const;
  BOOL SetLongestText(const CString& text);
  static CString GetSampleText();
  // The item list of an alert id, or of every id ("ALL"); null for an id the settings do not
  // name. The worker merges each batch that passes the filter into its id's list, and what that
  // list takes into "ALL": only those items become new signals.
  std::shared_ptr<CSignalUIList> GetItemList(const CString& id) const;

  // ---- What the marquee asks ----
  CSignalRecordPtr GetNextTickerSignal() override;
  void ExpandMessage(const CSignalRecord& record, CString* pMessage) override;
  int GetAlertDirection(const CString& strAlertId) override;
  // Where the directions come from instead of the groups' own definitions (the pane's alert
  // definition tables); the pane's thread only.
  void SetDirectionSource(std::function<int(const CString&)> source) { m_direction = std::move(source); }

  // ---- The adapter's and the service's threads ----
  // A batch is only queued here: the manager's own worker filters it (exchanges, watch list,
  // the built-in groups' conditions) and tells the pane.
  void OnSignalCallBack(const CString& alertID, int count, std::shared_ptr<CSignalItemList> items) override;
  // Waits until the worker has taken every batch queued so far (tests, and a caller that must
  // read settled signals).
  void WaitIdle();
  void DoSunrise() override;
  // One id's day began: its list and "ALL" empty in the worker's order (batches queued before
  // still land first), the other ids' lists stay; the pane shows the lists anew.
  void OnSunrise(const CString& alertID) override;
  void OnAlertItem(const AlertItemPtr& item) override;
  void OnNotify(int) override {}
  void OnReset() override;
  // The day's alerts (the UI thread).
  void OnHistory(int id, const std::vector<AlertItemPtr>& items) override;

  // A record of the quote library: the time of day, the symbol with the quote's price,
  // reference and limits, the alert's name as the message.
  CSignalRecordPtr RecordOfItem(const CSignalItem& item) const;
  // An alert of the service: its trigger time, prices (the quote's where it has none) and
  // message (the alert's name when it has none), its record id.
  CSignalRecordPtr RecordOfAlert(const KelvoSymbolAlertCenterDataItem& item) const;
  // Where the floors' average volumes come from (the quote library's day bars unless a test
  // sets its own); each symbol is asked once while the settings last.
  void SetAverageVolumeReader(std::function<double(const CString&)> reader);
  // Where the watch list's symbols come from (SignalWatchListSymbols unless a test sets its own).
  void SetWatchListReader(std::function<BOOL(CListID*, std::set<CString>*)> reader) { m_watchReader = std::move(reader); }

 private:
  // Tells the adapter that signals wait (the first of a burst only); under m_mutex.
  void NoteNewDataLocked();
  // The worker's part of a batch.
  void TakeBatch(const CString& alertID, const std::shared_ptr<CSignalItemList>& items);
  // The adapter's day so far of the groups (of one group when named), as if it had just come.
  void LoadHeldSignals(const CString& only = CString());
  // The group whose signals all stay: the shown tab's, or a pane's only group (empty: none).
  CString KeptWhole() const;
  // The record at the head of the list unless the list holds its record id already.
  void AddRecord(CSignalRecordPtr record);
  // The price and volume floors for a record made on the pane's thread.
  BOOL PassesFloors(const CSignalRecord& record);
  double AverageVolume(const CString& symbol);
  CString AlertName(const CString& id) const;
  // One list per alert id and "ALL", each empty; the only id's list, and the shown tab's,
  // keep every item. Under m_mutex.
  void RebuildListsLocked();
  std::shared_ptr<CSignalUIList> FindListLocked(const CString& id) const;
  std::shared_ptr<CSignalUIList> ShownList() const;
  // The shown tab's list keeps everything; a list no longer shown goes back to the cap (the
  // worker trims it).
  void SetListKeepAll(const CString& id, BOOL keep);

  // The tab text of an id as it can be made now; known: the quote data named the group.
  CString BuildTabName(const CString& id, bool* known) const;

  CSignalCallBackDataAdapter* m_pAdapter;
  // Its own lock guards it; expanding a tab's placeholders through it changes nothing.
  mutable CSignalTickerList m_list;
  std::vector<CString> m_ids;
  std::map<CString, CString> m_names;     // by alert id
  mutable std::mutex m_tabMutex;                   // the tab texts are dropped on the worker
  mutable std::map<CString, CString> m_tabNames;  // by alert id, under m_tabMutex
  CString m_selected;                     // the group of the pane's tab
  int m_nTab = 0;                         // the pane's tab, 0 for every group
  BOOL m_bActive = FALSE;
  BOOL m_bListening = FALSE;
  IKelvoSymbolAlertData* m_pAlerts = nullptr;  // the service listened to
  int m_nHistory = 0;                          // the day's alerts asked for
  mutable std::mutex m_mutex;  // guards what the other threads touch below
  std::set<CString> m_wanted;
  CString m_shownId;            // the group of the tab shown, empty on tab 0
  BOOL m_bTickerShown = FALSE;
  SignalFilter m_filter;
  std::mutex m_averageMutex;
  std::function<double(const CString&)> m_averageVolume;  // under m_averageMutex
  std::map<CString, double> m_averageVolumes;  // by symbol, under m_averageMutex
  std::vector<std::shared_ptr<CSignalItem>> m_arrived;
  std::vector<AlertItemPtr> m_arrivedAlerts;
  std::map<CString, std::shared_ptr<CSignalUIList>> m_lists;  // by alert id and "ALL", under m_mutex
  CBuiltInAlertGroups m_groups;                                // the worker only
  std::shared_ptr<CSigalUIEventAdapter> m_events;
  BOOL m_bNewData = FALSE;
  // A live batch came in time order: the ticker starts its turn again at the newest signal.
  BOOL m_bTurnAgain = FALSE;
  std::function<int(const CString&)> m_direction;
  std::function<BOOL(CListID*, std::set<CString>*)> m_watchReader;
  mutable std::mutex m_longestMutex;
  CString m_strLongest;  // under m_longestMutex
  CTaskQueue m_worker;  // last: it stops before the members its tasks touch go
};

// The list of the signal pane, a grid of the program's grid window: a header and one row a signal
// of the current tab (every group on tab 0, one group on each further tab), newest on top. It
// always holds eight columns, column i showing kind AllFieldSort[i] of the settings (time, name,
// price, change, change ratio, volume, total volume, message); the time and the name always show,
// kinds 2-6 when the settings select them, the message only on tab 0 and only when the settings
// hold several alerts. Widths are the tab's stored set of eight or else measured on fixed sample
// texts (and the longest name seen). The time and name columns stay; the others scroll by column.
// The price and change are coloured by the price's direction, the message by its alert's; a
// stock name is a link (a click hands the stock to the linked panes, a double click opens it).
// It scrolls by row, page and wheel; Backspace and Space step the tabs.
class CSignalListWnd : public CGridWnd {
 public:
  static constexpr UINT kId = 9180;
  static constexpr UINT_PTR kHoverTimer = 3;
  // Column kinds of the settings' "AllFieldSort".
  enum Kind { kTime, kName, kPrice, kChange, kChangeRatio, kVolume, kTotalVolume, kMessage, kKinds };
  // The colour (scheme entry) of a row's trade volume: by the deal's side, '1' 29, '2' 28, else 27.
  static int VolumeColor(const CSignalRecord& r) { return r.side == '1' ? 29 : r.side == '2' ? 28 : 27; }
  // ScrollRows actions.
  enum Scroll { kLineUp = 1, kLineDown, kPageUpKey, kPageDownKey, kPageUp, kPageDown, kBarLineUp, kBarLineDown, kThumb,
                kHome = 11, kEnd };

  CSignalListWnd();
  BOOL Create(CWnd* pParent, UINT nID);
  void SetSource(CSignalUIDataManager* pData) { m_pData = pData; }
  void SetFonts(CFontRef* pText, CFontRef* pDigits) {
    m_pFonts[0] = pText;
    m_pFonts[1] = pDigits;
  }
  // The eight columns of the settings' order, their captions and measured widths.
  void SetColumns(const CSignalModeData* settings);
  void ShowMessageColumn(bool shown);
  // The kinds of the visible columns in their order.
  std::vector<int> GetColumns() const;
  // The kind of each of the eight columns.
  const std::vector<int>& GetColumnKinds() const { return m_order; }
  static CString KindTitle(int kind);
  // The alert id the list shows (empty: every group).
  void SetFilter(const CString& strAlertId);
  const CString& GetFilter() const { return m_strFilter; }
  // The row height from the text font (the height of a double-byte character).
  void Relayout();
  int GetTextHeight() const { return m_nFixedRowHeight; }
  // The signals shown, newest first.
  std::vector<CSignalRecordPtr> GetRows() const;
  int GetRowCount() const { return static_cast<int>(GetRows().size()); }
  BOOL NeedsVScroll() { return GetRowCount() > GetVisibleRowCount(); }
  int GetTopRow() const { return m_nTop; }
  // Scrolls to a first row (kept inside the rows); the pane's scroll bar follows.
  void ScrollTo(int nTop);
  // The row at the top of the view (none at the top of the list), and the view moved back onto
  // it after new rows came in at the top.
  CSignalRecordPtr GetTopItem() const;
  void OnRowsAdded(const CSignalRecordPtr& top);
  // One of the Scroll actions; pos is the thumb's position for kThumb.
  void ScrollRows(int action, int pos = 0);
  // The list drawn whole into another DC at its origin.
  void Print(CDC* pDC);
  // ---- Column widths and column scrolling ----
  // The tab's stored widths of the eight columns (empty: measured).
  void SetColumnWidths(const std::vector<int>& widths);
  // The widths of the eight columns as laid out now (0 for a hidden one).
  std::vector<int> GetColumnWidths() const;
  // The tab's stored set as the list holds it (eight widths or none).
  const std::vector<int>& GetStoredWidths() const { return m_stored; }
  // The stored width of column 0-7, without layout.
  void SetColumnWidthDirect(int col, int width);
  // A column's width measured on its sample texts (0 when hidden or without a font).
  int MeasureColumn(int col);
  // The column (0-7) fitted to its sample: the tab's stored set takes the measured width of that
  // column alone when it holds eight widths, else the whole measured set; the settings keep it.
  void AutoFitColumn(int col, CSignalModeData* settings, int tab);
  // The laid-out width of the column of a kind.
  int GetColumnWidth(int kind);
  // The first scrolled column (a position), kept between the fixed columns and the last.
  void ScrollToColumn(int column);
  // The next visible scrolled column left (-1) or right (+1) of the first one; -1 for none.
  int NextScrolledColumn(int dir) const;
  // Whether the visible columns together are wider than the list; whether a step left (-1) or
  // right (+1) would show other columns.
  BOOL ColumnsOverflow();
  BOOL CanScrollColumns(int dir);
  // Whether a column edge is being dragged (the pane hears it from the grid's notice).
  void SetFocusState(BOOL tracking) { SetTracking(tracking); }
  BOOL GetFocusState() const { return IsTracking(); }
  // The right edge of the column of a kind as laid out (-1 when not shown), for hit tests.
  int GetColumnEdge(int kind) const;
  // The texts of a row's cell, as painted.
  CString CellText(const CSignalRecord& r, int kind) const;
  // The visible row whose stock name is under the mouse, -1 for none.
  int GetHoverRow() const { return m_nHoverRow; }
  // The row (in view) whose name link lies under a client point, -1 for none.
  int LinkRowAt(CPoint point);
  // The longest name seen (the manager keeps it), measured for the name column; TRUE when text
  // is longer (in bytes).
  BOOL UpdateNameSample(const CString& text);

  // The tip of a row in view: one line a visible column, its caption and its text (the name
  // without its code, the change ratio as a percent); empty past the rows.
  CString TipText(int row);
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;

  // ---- The grid's parts ----
  void RecalcColumns() override;
  void DrawHeaderCell(int col, const RECT* cell, CDC* dc) override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  int GetFontHeight() override { return m_nFixedRowHeight; }
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;
  int GetRowHeight() override { return CGridWnd::GetRowHeight() + 2; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  bool IsKindShown(int kind) const;
  void SetHover(int row);
  CFont* Font(int style) const;
  CSignalRecordPtr RowItem(int row) const;

  CSignalUIDataManager* m_pData = nullptr;
  CFontRef* m_pFonts[2] = {};
  std::vector<int> m_order{kTime, kName, kPrice, kChange, kChangeRatio, kVolume, kTotalVolume, kMessage};
  std::vector<int> m_selected{kPrice, kChange, kChangeRatio, kVolume, kTotalVolume};
  bool m_bMessage = true;
  CString m_strFilter;
  BOOL m_bLongerName = FALSE;  // a paint met a name longer than the manager's longest
  std::vector<int> m_stored;  // the tab's set: eight widths or none
  int m_nTop = 0;
  int m_nPageAnchor = 0;
  int m_nHoverRow = -1;
  BOOL m_bLeaveTracked = FALSE;
  std::vector<CSignalRecordPtr> m_view;  // the rows in view while a paint runs
  std::string m_tipA;  // the last tip's text, narrow and wide, handed to the tip by pointer
  std::wstring m_tipW;
};

// The go-to-top button of the signal list: a bar over an arrow pointing up, drawn by the button
// itself (it prints into any DC too).
class CSignalTopButton : public CButton {
 public:
  // What the arrow points to: the top (a bar over an arrow up), the previous or the next column.
  enum Direction { kTop, kLeft, kRight };
  explicit CSignalTopButton(Direction direction = kTop) : m_direction(direction) {}
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void Draw(CDC* pDC, const CRect& rc, BOOL pressed);

 private:
  Direction m_direction;
};

// A column button of the signal list (1101 the previous column, 1102 the next): a cell of the
// strip bitmap 90 (16 x 9 cells; column c + 2 x the colour style, c 0 for 1101 and 1 for 1102;
// row 0 enabled, row 1 disabled) stretched over the button, framed raised while enabled and
// pressed while the button is held. Without a colour scheme nothing is drawn.
class CSignalImageButton : public CStripCellButton {
 public:
  // The strip's cell column of a button id under a scheme style.
  static int CellColumn(UINT id, int style) { return (id == 1102 ? 1 : 0) + 2 * (((style % 3) + 3) % 3); }
  // The button as it looks now into any DC (printing too); nothing without its window.
  void Draw(CDC* pDC, const CRect& rc);
  void Redraw() {
    if (m_hWnd) Invalidate(TRUE);
  }

 protected:
  int StripColumn(UINT id, int style) const override { return CellColumn(id, style); }
};

// The signal pane's tab strip: its tab tips and the entries of its menu are the pane's tab texts
// (the all-alerts caption for tab 0, an alert's name for each further tab).
class CSignalTabCtrl : public CToolTipTabCtrl {
 public:
  BOOL GetToolTipText(int nTab, CString& text) override;
  BOOL GetMenuText(int nTab, CString& text) override;
};

class CSignalPaneWnd : public CPaneWnd {
  DECLARE_DYNCREATE(CSignalPaneWnd)

 public:
  static constexpr UINT kTickerId = 9181;
  static constexpr UINT kTabsId = 9182;
  static constexpr UINT kScrollId = 9183;
  // Above the scroll bar while the rows overflow: back to the newest row.
  static constexpr UINT kTopId = 9184;
  // Beside the header while the columns overflow: one column left, one column right.
  static constexpr UINT kPrevColumnId = 1101, kNextColumnId = 1102;
  static constexpr UINT kMenuId = 9165;
  static constexpr UINT_PTR kRotateTimer = 4;

  CSignalPaneWnd();
  ~CSignalPaneWnd() override;
  // The pane's own painting leaves its children's places alone; its class redraws nothing by
  // itself on a resize.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Backspace and Space step the pane's tabs: their characters are not a typed symbol. A drawing
  // tool takes every key, as in any pane.
  BOOL WantsKey(const MSG* msg) override {
    return (msg && msg->message == WM_CHAR && (msg->wParam == '\b' || msg->wParam == ' ')) || CPaneWnd::WantsKey(msg);
  }

  CSignalMarqueeWnd& GetTicker() { return m_ticker; }
  CSignalListWnd& GetList() { return m_listWnd; }
  CSignalUIDataManager& GetDataManager() { return m_data; }
  CSignalModeData* GetSettings();
  // The list or the ticker by the settings' type, over the whole pane.
  void Layout(int cx, int cy);
  // Type 2: the ticker shown, running and resumed, the list hidden; type 1 the other way round,
  // the ticker paused.
  void ShowDisplay();
  // The pane's settings take the new ones: new groups are listened to and the list and the
  // strip start again, new fonts measured again, the type and the speed shown; TRUE.
  BOOL ApplySettings(const CSignalModeData* pNew);
  // Scheme colour 28, 29 or 27 for an item whose id the pane's alert definitions hold with
  // display class 0, 1 or another (or hold not); 0 without a colour scheme. The first matching
  // record of the first table holding the id counts.
  COLORREF GetItemColor(const CString& strAlertId);
  // The display class of the first definition of an id in those tables; -1 for none.
  int GetItemDisplayClass(const CString& strAlertId) const;
  // The stock list of the settings' alert ids (the keys the quote table knows of them); null
  // while none is known, and then a reload or a new signals' notice does nothing.
  CStockList* GetAlertList() const { return m_pAlertList; }
  // The alert definitions the colours come from: one table per alert group of the signal pane
  // (the catalogue's groups of type 12, counted when the pane is made and again when the groups
  // change), at most three, of the markets 1, 7 and 8 in that order.
  int GetBaseTableCount() const { return m_nBaseTables; }
  const std::vector<CAlertDefRecord>& GetBaseTable(int i) const { return m_baseTables[static_cast<size_t>(i)]; }
  void LoadBaseTables();
  // The marquee menu (9165, its first popup: the speed commands, the font size, the settings
  // sheet) at a screen point, the ticker held meanwhile; the chosen command comes to the pane.
  void ShowMarqueeMenu(CWnd* pParent, int x, int y);
  // The pane's menu as the marquee menu shows it: restoring the page only on a system page, the
  // user-settings item, the speed commands enabled and checked only for the ticker.
  BOOL BuildPaneMenu(CMenu& menu);
  // The main frame's symbol menu of a symbol at a screen point, the ticker held meanwhile; the
  // chosen command goes to the main frame. The symbol is the last menu symbol either way.
  void ShowSymbolMenu(CWnd* pParent, int x, int y, const CString& strSymbol);
  const CString& GetMenuSymbol() const { return m_strMenuSymbol; }
  // The main frame's menu of a symbol with the pane's own item after it: the symbol added to
  // one of the user's lists (command 6120, on the last menu symbol); FALSE without the frame's.
  static constexpr UINT kCmdAddMenuSymbol = 6120;
  // The companion's tick and K-line windows of the menu's symbol (the pane base opens them).
  static constexpr UINT kCmdCompanionTick = 8041, kCmdCompanionK = 8042;
  BOOL BuildSymbolMenu(const CString& strSymbol, CMenu& menu);
  // Any thread: a group whose stored signals were loaded again (empty: every group) waits for
  // the pane, which is told by message kMsgListReloaded.
  void QueueReloadedList(const CString& alertID);
  int QueuedReloads();

  // Tabs: 0 every group, 1 to n the groups of the settings when there are two or more.
  CSignalTabCtrl& GetTabs() { return m_tabs; }
  // The title line's font: the settings' text font one size larger (the pane's own of the
  // settings' face when the font manager has none).
  CFontRef* TitleFont();
  // A tab's text for its tip and its menu entry: the all-alerts caption for tab 0, the alert's
  // name for the others; TRUE.
  BOOL GetTabText(int nTab, CString& text) const;
  int GetTabCount() const { return m_tabs.GetSafeHwnd() ? m_tabs.GetTabCount() : 0; }
  int GetCurTab() const { return m_tabs.GetSafeHwnd() ? std::max(0, m_tabs.GetCurSel()) : 0; }
  void SelectTab(int nTab);
  // The next tab of the rotation (the tab of every group is skipped), as the timer does it.
  void RotateTab();
  // The previous or next tab, as Backspace and Space step them.
  void StepTab(int nStep);
  CString GetTabTitle(int nTab) const;
  // The text of the title line: the current tab's title (tab 0 with one group names the group).
  CString GetTitleLineText() const { return GetTabTitle(GetCurTab()); }
  CFlatScrollbar& GetScrollBar() { return m_scroll; }
  CSignalTopButton& GetTopButton() { return m_top; }
  CSignalImageButton& GetColumnButton(int dir) { return dir < 0 ? m_prevColumn : m_nextColumn; }
  // The column buttons' states; a step of the columns, kept as the tab's first column.
  void UpdateColumnButtons();
  void StepColumns(int dir);
  void UpdateScroll();
  void OnListScrolled() { UpdateScroll(); }

  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  // The settings command is offered while the settings allow their sheet ("ShowDB").
  BOOL CanOpenSettings(BOOL hasSettings) override;
  // The ticker runs only while its frame is the active one.
  void OnActivateFrame(BOOL active) override;
  // The ticker stands still while the page's borders are dragged.
  void OnSplitterTracking(BOOL tracking) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The tips of the go-to-top and the column buttons.
  CToolTipCtrl& GetButtonTips() { return m_tips; }
  void Paint(CDC* pDC, int scale) override;
  void Draw(CDC* pDC) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg LRESULT OnSignalsReset(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListReloaded(WPARAM wParam, LPARAM lParam);
  // A list chosen for the page's linked panes (a CListID*): with "SymbolList" on, the watch list
  // becomes it (a list of kind 3 does not count).
  afx_msg LRESULT OnShowList(WPARAM wParam, LPARAM lParam);
  // The quote library's notices: an exchange's new day (kind 1) shows the groups anew, at once
  // while the pane shows, else when it is shown again.
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSpeed(UINT nID);
  afx_msg void OnUpdateSpeed(CCmdUI* pCmdUI);
  afx_msg void OnFontSize(UINT nID);
  afx_msg void OnSettingsSheet();
  afx_msg void OnDefaultWidths();
  afx_msg void OnAddMenuSymbol();
  // Restoring the system page is the main frame's work.
  afx_msg void OnRestorePage();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  void RebuildTabs();
  void RebuildAlertList();
  // The signals that arrived since the last look, into the list.
  void TakeNewSignals();
  // The tab's widths to the list, and its first column: its own while the columns overflow,
  // else the default one, which it keeps.
  void ApplyTabColumns();
  // The list's widths kept as the current tab's, the page marked, the layout done again.
  void KeepColumnWidths();
  void UpdateRotation();
  int TitleHeight();
  void DrawTitleLine(CDC* pDC);

  void ResolveFonts();
  // A new font size or face: fresh fonts everywhere, every tab back to fitted widths.
  void ApplyFontChange();
  void RelayoutClient();
  void RepaintAll();
  void MarkModified();
  // The list and the strip start again from the data manager's current signals.
  void RestartDisplays();

  CSignalListWnd m_listWnd;
  CSignalMarqueeWnd m_ticker;
  CSignalTabCtrl m_tabs;
  CFlatScrollbar m_scroll;
  CSignalTopButton m_top;
  CSignalImageButton m_prevColumn, m_nextColumn;
  CToolTipCtrl m_tips;
  BOOL m_bMenuOpen = FALSE;
  CFontRef* m_pTabFont = nullptr;
  CSignalUIDataManager m_data;
  std::shared_ptr<CSigalUIEventAdapter> m_events;
  std::mutex m_queueMutex;
  std::deque<CString> m_reloaded;  // under m_queueMutex
  std::unique_ptr<CFontRef> m_ownFonts[2];
  std::unique_ptr<CFontRef> m_ownTitleFont;
  CString m_strMenuSymbol;
  int m_nBaseTables = 0;
  std::vector<std::vector<CAlertDefRecord>> m_baseTables;  // m_nBaseTables of them
  CStockList* m_pAlertList = nullptr;
};

// Pane mode 8 becomes the signal pane.
void RegisterSignalPaneMode();
