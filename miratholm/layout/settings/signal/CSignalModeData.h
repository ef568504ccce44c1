// The signal pane's settings (pane mode 8): the display (list or ticker, speed, tabs, rotation,
// the columns in order and the chosen ones), the alerts it shows and the active ones, the alert
// conditions, and the filters (exchanges, per-market price and average-volume floors, watch
// list), persisted as attributes of the mode's element. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/global/CAlertCondition.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

struct ModeField;
class CAttrSetHelper;

// The alert id a new signal pane follows when the program's alert catalogue names one (the
// program installs the search); without it, or when it finds none, "AL000001.TW".
using SignalDefaultAlertSource = CString (*)();
void SetSignalDefaultAlertSource(SignalDefaultAlertSource source);
CString GetSignalDefaultAlertID();

class CSignalModeData : public CModeData {
  DECLARE_DYNCREATE(CSignalModeData)

 public:
  // Market rows of the price and average-volume filters: Shanghai A, Shanghai B, Shenzhen A,
  // Shenzhen B, Hong Kong, Taiwan.
  static constexpr int kRows = 6;

  CSignalModeData();
  CSignalModeData(const CSignalModeData& other) : CModeData(other) { *this = other; }
  // Every signal setting, the conditions and the fonts; not the shared flag words.
  CSignalModeData& operator=(const CSignalModeData& other);

  void Validate() override;
  void CopyFrom(const CModeData* other) override;
  void ResetToDefaults() override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;
  // The watch list, resolved by the stock manager first (its name and symbols as they are now).
  CListID* GetListID(BOOL resolve) override;
  void SetListID(CListID* id) override;
  BOOL HasListID() override { return TRUE; }
  // The list commands wait for the signal list to be turned on.
  BOOL IsListCommandLocked(UINT) override { return m_nSymbolList == 0; }
  BOOL AcceptsListType(int) override { return TRUE; }
  // The pane follows its alerts, not a symbol another pane sends: it takes none.
  BOOL GetSymbolID(CString* out) override;
  BOOL SetSymbolID(const CString&, BOOL, BOOL) override { return FALSE; }
  BOOL IsSymbolValid(const CString* offered) override;
  void ClearSymbol() override { m_strSymbolID.Empty(); }
  void ClearOrphanSymbol() override {
    if (m_strSymbolAux.IsEmpty()) m_strSymbolID.Empty();
  }

  // The conditions as text, "market,number,on[,value...]" records joined by ';' (a condition
  // without values is left out); Parse replaces the list and skips a record without a readable
  // market and number.
  CString FormatConditions() const;
  void ParseConditions(const CString& text);

  CUIntArray& GetAllFieldSort() { return m_arAllFieldSort; }
  void SetAllFieldSort(const CUIntArray& v);
  CUIntArray& GetSelectField() { return m_arSelectField; }
  void SetSelectField(const CUIntArray& v);
  CStringArray& GetAlertIDs() { return m_arAlertID; }
  void SetAlertIDs(const CStringArray& v);
  CStringArray& GetAlertSelectIDs() { return m_arAlertSelectID; }
  void SetAlertSelectIDs(const CStringArray& v);
  CUIntArray& GetExchIDs() { return m_arExchID; }
  void SetExchIDs(const CUIntArray& v);
  const std::vector<CAlertCondition>& GetConditions() const { return m_conditions; }
  // The alert ids lose the built-in groups (AL000134.TW and the others); then each enabled
  // condition of markets 1, 7 and 8, in that order, adds its group and keeps its position.
  void UpdateBuiltInAlerts();
  // The condition whose group stands at alertIndex puts its values in text's "%1", "%2", ...
  // FALSE when no condition has that group.
  BOOL FormatConditionText(int alertIndex, CString& text) const;
  // TRUE when the column at position pos of the order is switched on.
  BOOL IsFieldSelected(int pos) const;
  // Tab 0 every alert, then one per alert when there are several.
  int GetTabCount() const;
  void SetConditions(const std::vector<CAlertCondition>& v) { m_conditions = v; }

  // -1 outside 0..5; a set outside is ignored.
  int GetPrice(int row) const { return In(row) ? m_nPrice[row] : -1; }
  void SetPrice(int value, int row) {
    if (In(row)) m_nPrice[row] = value;
  }
  int GetFilterByPrice(int row) const { return In(row) ? m_nFilterByPrice[row] : -1; }
  void SetFilterByPrice(int flag, int row) {
    if (In(row)) m_nFilterByPrice[row] = flag;
  }
  int GetAvgVol(int row) const { return In(row) ? m_nAvgVol[row] : -1; }
  void SetAvgVol(int value, int row) {
    if (In(row)) m_nAvgVol[row] = value;
  }
  int GetFilterByAvgVol(int row) const { return In(row) ? m_nFilterByAvgVol[row] : -1; }
  void SetFilterByAvgVol(int flag, int row) {
    if (In(row)) m_nFilterByAvgVol[row] = flag;
  }
  // The list's column widths per tab (tab 0 every group, then the groups), each a width per
  // column kind (0: the list fits it); a tab without its own list fits every column. Kept as
  // "ColumnWidth" for tab 0 and "<alert id>ColumnWidth" for the others; Format and Parse give
  // all tabs as one text, the lists joined by ';' (the form "ColumnWidth" once held).
  std::vector<int> GetColumnWidths(int tab) const;
  void SetColumnWidths(int tab, const std::vector<int>& widths);
  void SetAllColumnWidths(const std::vector<std::vector<int>>& all) { m_columnWidths = all; }
  const std::vector<std::vector<int>>& GetAllColumnWidths() const { return m_columnWidths; }
  // sets fresh width sets (each tab fitting its columns) with the start column of each taken
  // afresh from the shown columns.
  void ResetColumnWidths(size_t sets);
  CString FormatColumnWidths() const;
  void ParseColumnWidths(const CString& text);
  // The first scrolled column of each tab ("StartColumn"); -1 for a tab it does not hold.
  int GetStartColumn(int tab) const;
  CUIntArray& GetStartColumns() { return m_arStartColumn; }
  void SetStartColumns(const CUIntArray& v) { m_arStartColumn.Copy(v); }
  void SetStartColumn(int tab, int column);
  // For each width set the first shown optional position (2 when none is), as the columns now stand.
  void GetDefaultStartColumns(CUIntArray& out) const { DefaultStartColumns(out); }
  int GetShowDB() const { return m_nShowDB; }
  void SetShowDB(int v) { m_nShowDB = v; }

  // The settings the pages write directly, by their attribute names.
  int m_nType = 1, m_nSpeed = 2, m_nShowTab = 1, m_nRotate = 0, m_nCycleTime = 3, m_nFilterByExch = 0, m_nTSE = 1,
      m_nOTC = 1, m_nHKStock = 1, m_nHKFutOpt = 1, m_nShanghai = 1, m_nShenzhen = 1, m_nSymbolList = 0;

 private:
  static bool In(int row) { return row >= 0 && row < kRows; }
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();
  static int& RowValue(CModeData& d, int slot);
  // The settings row of a key the row's old name may still hold in a stored file.
  template <int Slot>
  static const struct ModeCustomRow* RenamedRowOps();

  // For each width set the first optional position that is switched on (2 when none is).
  void DefaultStartColumns(CUIntArray& out) const;
  void MakeStartColumnsConsistent();
  // The built-in groups brought up to date, one width set per tab and a start column per set.
  void MakeWidthSetsConsistent();
  void SaveColumnWidths(CAttrSetHelper& h);
  void LoadColumnWidths(CAttrSetHelper& h);

  int m_nShowDB = 1;
  int m_nPrice[kRows] = {}, m_nFilterByPrice[kRows] = {}, m_nAvgVol[kRows] = {}, m_nFilterByAvgVol[kRows] = {};
  CListID m_listID;
  // The pane's current symbol and a second symbol text; neither is stored.
  CString m_strSymbolID, m_strSymbolAux;
  CUIntArray m_arAllFieldSort, m_arSelectField, m_arExchID;
  CStringArray m_arAlertID, m_arAlertSelectID;
  std::vector<CAlertCondition> m_conditions;
  std::vector<std::vector<int>> m_columnWidths;
  CUIntArray m_arStartColumn;
};
