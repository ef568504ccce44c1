// ISectorHost: what the sector pane offers the windows it shows (member list, member bar chart,
// scatter chart): its settings, its members in their shown order with their stock keys, its
// index keys, its colours and the member selection. The pane owns every key; the windows read
// them on the UI thread and never keep one past a call.
#pragma once
#include <string>
#include <vector>
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CSectorModeData;
class CStockKey;
class CColorScheme;

class ISectorHost {
 public:
  virtual ~ISectorHost() = default;
  virtual CSectorModeData* SectorSettings() = 0;
  // The members in the shown order: position i of every window is the same member.
  virtual int GetMemberCount() = 0;
  virtual CStockKey* GetMemberStockKey(int i) = 0;
  // The name shown for the member at position i: the key's name unless the host names it.
  virtual BOOL GetMemberName(int i, CString& name) {
    name.Empty();
    CStockKey* key = GetMemberStockKey(i);
    return key != nullptr && key->GetName(name);
  }
  // The group's index keys (slot 0, slot 1; NULL when the group has none there).
  virtual CStockKey* GetIndexStockKey(int n) = 0;
  // The index whose volume joins index key 0's in the market's volume: index key 1, else the
  // other market of the same country the scatter chart takes (NULL when none).
  virtual CStockKey* GetMarketSecondIndexKey() { return GetIndexStockKey(1); }
  virtual CColorScheme* SectorScheme() = 0;
  virtual COLORREF SectorColor(int id) = 0;
  // While the pane's divider is dragged its windows do not paint.
  virtual BOOL IsDraggingSplitter() = 0;
  // The shown position of the selected member (-1 none).
  virtual int SelectedMember() = 0;
  // A member clicked (twice: the page's linked panes follow it).
  virtual void OnMemberClicked(int i, BOOL twice) = 0;
  // A header cell of the member list clicked: its field column (0.. of the settings' fields).
  virtual void OnFieldHeaderClicked(int field) = 0;
  // The sorted field column and its direction (0 unsorted, 1 descending, 2 ascending).
  virtual int SortField() = 0;
  virtual int SortDirection() = 0;
  // The index windows: the key their list is related to (1 the selected member's, 2 the related
  // list's selection), a symbol made active there (from the related list, or the second list on
  // its set 0: the pane builds the second list again), a symbol handed to the page (twice: to the
  // linked panes as a double click), its symbol menu at a screen point, and the page marked
  // modified.
  virtual CStockKey* GetBaseStockKey(int kind) {
    (void)kind;
    return nullptr;
  }
  virtual void OnIndexSymbolActivated(bool restartSecond) { (void)restartSecond; }
  virtual void LinkIndexSymbol(const CString& symbol, BOOL twice) { (void)symbol, (void)twice; }
  virtual void ShowIndexSymbolMenu(const CString& symbol, POINT screen) { (void)symbol, (void)screen; }
  virtual void MarkSectorModified(int level) { (void)level; }
  // The pane's market: "T" the listed market, "O" the over-the-counter one ("" another).
  virtual CString MarketCode() { return CString(); }
  // A symbol picked in a chart: the related list shows it, when the index windows are shown and
  // it is not already the list's active symbol.
  virtual void ShowInIdxInfo(const CString& symbol) { (void)symbol; }
  // The symbols of a group of the quote service's group tree ("group,sub"); none when unknown.
  virtual std::vector<std::string> GroupSymbols(const char* key) {
    (void)key;
    return {};
  }
};
