// The symbols a tick pane's symbol is compared with on its intraday chart: its benchmark
// symbols (kind 0) or its related symbols (kind 1), in the quote service's order, each with the
// user's shown flag. The pane keeps one list of each kind for its symbol; the chart draws the
// shown symbols of the active list. CCompareSymbolDlg is the dialog in which the user switches
// the comparison on or off, picks the active list and ticks the symbols to show.
//
// UI thread only.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

class CStockKey;

class CCompareSymbolList {
 public:
  explicit CCompareSymbolList(int kind = 0) : m_nKind(kind) {}

  int GetKind() const { return m_nKind; }
  const std::vector<std::pair<CString, BYTE>>& GetItems() const { return m_items; }
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CString GetSymbolAt(int i) const { return m_items[static_cast<size_t>(i)].first; }
  BYTE IsShown(int i) const { return m_items[static_cast<size_t>(i)].second; }
  void SetShown(int i, BYTE shown) { m_items[static_cast<size_t>(i)].second = shown; }
  int CountShown() const;
  void Add(const CString& symbol, BYTE shown) { m_items.emplace_back(symbol, shown); }
  void Clear() { m_items.clear(); }
  // Another list of the same kind takes this list's flags for the symbols both hold (exact ids,
  // the first match); FALSE for a null list or one of another kind.
  BOOL CopyShownTo(CCompareSymbolList* other) const;
  // The stock manager's benchmark list (kind 0: a row is shown when its tag is 1) or the
  // symbols of relation 7 (kind 1: all shown) of a key's symbol; the items stay as they were
  // when no list comes back.
  void LoadFromServer(CStockKey* key);
  // The list as the symbol keeps it in its stock data (under message string 39115 for kind 0,
  // 39116 for kind 1): the kind, the ids in order and their flags. Saving writes the symbol's
  // stock file; loading replaces the items. Nothing without a key or for another kind.
  void SaveToStockKey(CStockKey* key) const;
  void LoadFromStockKey(CStockKey* key);
  // Whether the symbol's stock data holds a list of this kind.
  BOOL IsStoredIn(CStockKey* key) const;
  // The name a list of a kind is kept under; empty for another kind.
  static CString StoreName(int kind);

 private:
  int m_nKind;
  std::vector<std::pair<CString, BYTE>> m_items;
};

constexpr UINT kCompareSymbolDialog = 352;

class CCompareSymbolDlg : public CDialog {
 public:
  enum { kShow = 1181, kSymbols = 1202, kLists = 1242 };
  CCompareSymbolDlg(BOOL show, int active, const CCompareSymbolList* benchmark, const CCompareSymbolList* related,
                    CWnd* parent);

  BOOL GetShow() const { return m_bShow; }
  int GetActive() const { return m_nActive; }
  const CCompareSymbolList& GetList(int i) const { return *m_result[static_cast<size_t>(i)]; }

  // Of the open dialog, for the program's own use and the tests.
  CCheckListBox& GetSymbolList() { return m_symbols; }
  CComboBox* GetListCombo() { return static_cast<CComboBox*>(GetDlgItem(kLists)); }
  void OnShowClicked();
  void OnListChanged();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Tells the user that a symbol must be ticked (message string 43516).
  virtual void SayTickOne();

 private:
  void FillListCombo();
  void FillSymbols(int list);
  void StoreChecks(int list);
  int ChosenList();

  BOOL m_bShow;
  int m_nActive;
  int m_nShownList;
  std::vector<std::shared_ptr<CCompareSymbolList>> m_result, m_edit;
  CCheckListBox m_symbols;
};
