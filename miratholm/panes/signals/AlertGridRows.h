// The rows behind the alert grid of the time-and-sales pane: every alert of the symbol-alert data
// service that the grid took, in two list modes (0: every alert, newest first; 1: one row per
// symbol, the symbol's newest alert, ordered by symbol or by a column the user chose) and three
// tabs by the alert's side (0 every side, 1 side 1, 2 side 2), filtered by the search (mode 0 a
// symbol code or name, mode 1 an alert name). Alerts come in on the service's thread (Add); the
// shown rows are read on the UI thread. Every member takes the one lock.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertItem.h"
#include "platform/mfc/CString.h"

// The columns' field ids: a column code of the pane's settings ("AlertCheckField", the symbol
// code 0 and the name 1 before them) gives the field the cells show.
constexpr int kAlertFieldSymbol = 1, kAlertFieldName = 2, kAlertFieldTriggerTime = 47, kAlertFieldPrice = 48,
              kAlertFieldBid = 49, kAlertFieldAsk = 50, kAlertFieldVolume = 51, kAlertFieldTotalVolume = 52,
              kAlertFieldChange = 78, kAlertFieldChangeRatio = 79, kAlertFieldExchange = 112;
// Fields no column shows, which the cells answer too: the previous close, the volume unit and
// the price decimals.
constexpr int kAlertFieldPreviousClose = 6, kAlertFieldVolumeUnit = 186, kAlertFieldDecimals = 1005;
constexpr int kAlertFieldNone = INT_MIN;
// Column code -> field id (0x80000000 for a code that gives no column; codes -1 to -9 are their
// own field ids: alert name, alert count, buy/sell text, bar volume, ratio, ratio change,
// message, WS caption, time).
int AlertColumnField(int code, int nameField = 0);
// The width a column of a field (its field id) starts with, before any row is fitted:
// measure(text, font) is the width of a text in the text font (0) or the digit font (1); marks:
// the name cells keep room for their alert mark; wideCaptions: the frame shows full screen
// without its toolbar, where a two-ideograph symbol or name caption is measured with a
// full-width space between them. 0 when either font measures nothing.
int AlertFieldDefaultWidth(int fieldId, const CString& caption, const std::function<int(const CString&, int)>& measure,
                           bool marks, bool wideCaptions = false);

// Cell text and value of a record in a field. The value is the field scaled to an integer
// (prices times 10^decimals) for colours and arrows, or 0x80000000. Texts of numbers come from
// the record as data, never read as anything else.
struct AlertCellFacts {
  int decimals = 0;   // the symbol's price decimals
  int symbolType = 0; // 0: no tick rule applies
  int ruleId = 0;     // the tick-size rule
  CString name;       // the symbol's name
  CString exchange;   // its exchange's name
  int exchangeIndex = 0;  // its place in the exchange table (its id when the table lacks it; 0 unknown)
  int volumeUnit = 1; // shares a volume counts in (a lot); never below 1
  int priceMode = 0;  // the symbol's sub type: type 6 sub type 1 prices may be 0 or negative
};
using AlertFactsFn = AlertCellFacts (*)(const CString& symbol);
int AlertCellText(const KelvoSymbolAlertCenterDataItem& r, int field, CString* text, const AlertCellFacts& facts,
                  BOOL showUpDown = TRUE, int alertCount = -1);
// The colour (a colour-scheme entry) of a price cell whose value is v, scaled to the symbol's
// decimals: the limit-up price on back 31 in 347, the limit-down price on back 33 in 348 (back
// -1 otherwise: the row's own), else up 28, down 29 or flat 27 against the previous close.
int AlertPriceColor(const KelvoSymbolAlertCenterDataItem& r, int v, int decimals, int* back);
// The text a cell shows in its width: "..." alone when the text is wider than the ellipsis
// sample ("8..." in the digit font, "國8..." in the text font) and the cell is not wider than
// the sample; a change cell (field 78) narrower than the sample always shows "...".
CString AlertFitText(const CString& text, int field, int textWidth, int cellWidth, int sampleWidth);
// The code a symbol cell shows: the symbol without its exchange (the text before its last ".",
// trailing blanks off; a "." in front leaves nothing).
CString AlertSymbolCode(const CString& symbol);
// The text of a cell without a value ("--" of the string table).
CString AlertEmptyCellText();
// The short volume text: 0 "0", below 10000 as it is, below a million in K (one decimal unless
// whole), else in M; the empty-cell text for a negative or absent volume.
CString AlertVolumeText(double volume);

// The sort of list mode 1: less(a, b) of the cells of one field, complete cells before partial
// ones before empty ones in either direction.
struct AlertSortKey {
  int field = kAlertFieldSymbol;
  BOOL descending = FALSE;
};
bool AlertCellLess(const KelvoSymbolAlertCenterDataItem& a, const KelvoSymbolAlertCenterDataItem& b,
                   const AlertSortKey& key, AlertFactsFn facts);

// The watch-list check of the grid: every symbol while the settings do not filter by a watch
// list; with the filter, none without a list, every symbol for a list without rows, else the
// symbols of the list (compared byte for byte).
struct AlertWatchList {
  bool filter = false;
  bool hasList = false;
  std::set<CString> symbols;
  bool Takes(const CString& symbol) const {
    if (!filter) return true;
    if (!hasList) return false;
    return symbols.empty() || symbols.count(symbol) != 0;
  }
};

class CAlertGridRows {
 public:
  explicit CAlertGridRows(AlertFactsFn facts = nullptr) : m_facts(facts) {}

  // Any thread. FALSE for a NULL record or one without a symbol.
  BOOL Add(const AlertItemPtr& item);
  // Every alert gone; with keepNames the alert names each symbol had stay for the search.
  void Clear(bool keepNames = false);
  // Every alert in the order the service numbered them, the highest number first (alerts of one
  // number keep their order): the order of list mode 0 once a batch came in out of turn.
  void SortBySequence();
  int GetAllCount() const;

  // UI thread: what is shown.
  void SetListMode(int mode);
  int GetListMode() const;
  void SetTab(int tab);
  int GetTab() const;
  // The search: mode 0 a symbol code (a text with "." the whole symbol) or a name, 1 an alert name;
  // upper case does not matter.
  void SetSearch(int mode, const CString& text);
  // A header click on a column of list mode 1: the same field steps descending, ascending,
  // unsorted; another field starts descending. Nothing in list mode 0.
  void ClickSort(int field);
  void SetSort(int field, int state);
  int GetSortField() const;
  int GetSortState() const;  // 0 none, 1 descending, 2 ascending

  // The rows of the list mode and tab, search applied, in their order.
  std::vector<AlertItemPtr> GetRows() const;
  // The same for another list mode (the tab, search and sort as they are).
  std::vector<AlertItemPtr> GetRowsOf(int listMode) const;
  int GetRowCount() const { return static_cast<int>(GetRows().size()); }

 private:
  bool TakesSide(int tab, int side) const { return tab == 0 || side == tab; }
  bool Matches(const KelvoSymbolAlertCenterDataItem& r, int tab) const;

  AlertFactsFn m_facts;
  mutable std::mutex m_mu;
  std::vector<AlertItemPtr> m_all;         // newest first
  std::vector<AlertItemPtr> m_bySymbol[3]; // per tab: the newest of each symbol, in symbol order
  std::map<CString, std::set<CString>> m_sensors[3];  // per tab: symbol -> alert names seen
  int m_listMode = 0, m_tab = 0;
  int m_searchMode = 0;
  CString m_searchText;  // upper case
  int m_sortField = -999, m_sortState = 0;
};
