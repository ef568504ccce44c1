// The sector pane's settings (pane mode 9): the sector group and sub-group shown (and whether the
// group is the national index, without sub-groups), the table part (its eight fields, header,
// up/down marks, cycling through the sub-groups), the chart part (type, layout, tabs, rotation),
// the title, index information and scatter plot, persisted as attributes of the mode's element.
// UI thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CPtrArray.h"

struct ModeField;

class CSectorModeData : public CModeData {
  DECLARE_DYNCREATE(CSectorModeData)

 public:
  static constexpr int kFields = 8;

  CSectorModeData();
  CSectorModeData(const CSectorModeData& other) : CModeData(other) { *this = other; }
  // Every sector setting and the fonts; not the shared flag words.
  CSectorModeData& operator=(const CSectorModeData& other);

  void CopyFrom(const CModeData* other) override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;

  // Whether any field is shown, and the first shown one (8 when none).
  BOOL FindShownField(int* index) const;
  int GetShowField(int i) const { return i >= 0 && i < kFields ? m_nShowField[i] : 0; }
  void SetShowField(int i, int value) {
    if (i >= 0 && i < kFields) m_nShowField[i] = value;
  }
  // A group id of an older form; TakeOldGroupID turns a known one (in any case) into GroupIdx
  // and GroupSubIdx (TRUE) and empties the id whatever it held.
  CString GetGroupID() const { return m_strGroupID; }
  void SetGroupID(const CString& v) { m_strGroupID = v; }
  BOOL TakeOldGroupID();
  CString GetGroupIdx() const { return m_strGroupIdx; }
  void SetGroupIdx(const CString& v) { m_strGroupIdx = v; }
  CString GetGroupSubIdx() const { return m_strGroupSubIdx; }
  void SetGroupSubIdx(const CString& v) { m_strGroupSubIdx = v; }
  int GetNationalIndex() const { return m_nNationalIndex; }
  void SetNationalIndex(int v) { m_nNationalIndex = v; }
  int GetChartCycleTime() const { return m_nChartCycleTime; }
  void SetChartCycleTime(int v) { m_nChartCycleTime = v; }
  int GetChartRotate() const { return m_nChartRotate; }
  void SetChartRotate(int v) { m_nChartRotate = v; }
  int GetCycleMode() const { return m_nCycleMode; }
  void SetCycleMode(int v) { m_nCycleMode = v; }
  int GetCycleSec() const { return m_nCycleSec; }
  void SetCycleSec(int v) { m_nCycleSec = v; }
  int GetSortType() const { return m_nSortType; }
  void SetSortType(int v) { m_nSortType = v; }
  int GetSortColumn() const { return m_nSortColumn; }
  // An unsorted list has no sort column (-1).
  void SetSortColumn(int column) { m_nSortColumn = m_nSortType != 0 ? column : -1; }
  int GetShowScrollbar() const { return m_nShowScrollbar; }
  void SetShowScrollbar(int v) { m_nShowScrollbar = v; }
  int GetLayout() const { return m_nLayout; }
  void SetLayout(int v) { m_nLayout = v; }
  int GetShowChart() const { return m_nShowChart; }
  void SetShowChart(int v) { m_nShowChart = v; }
  int GetShowHeader() const { return m_nShowHeader; }
  void SetShowHeader(int v) { m_nShowHeader = v; }
  int GetShowIdxInfo() const { return m_nShowIdxInfo; }
  void SetShowIdxInfo(int v) { m_nShowIdxInfo = v; }
  int GetShowScatter() const { return m_nShowScatter; }
  void SetShowScatter(int v) { m_nShowScatter = v; }
  int GetShowTab() const { return m_nShowTab; }
  void SetShowTab(int v) { m_nShowTab = v; }
  int GetShowTable() const { return m_nShowTable; }
  void SetShowTable(int v) { m_nShowTable = v; }
  int GetShowTitle() const { return m_nShowTitle; }
  void SetShowTitle(int v) { m_nShowTitle = v; }
  // The price cells' status marks (halted, delayed, closed and the like).
  int GetShowSuttle() const { return m_nShowSuttle; }
  void SetShowSuttle(int v) { m_nShowSuttle = v; }
  int GetShowUpDownSymbol() const { return m_nShowUpDownSymbol; }
  void SetShowUpDownSymbol(int v) { m_nShowUpDownSymbol = v; }
  int GetType() const { return m_nType; }
  void SetType(int v) { m_nType = v; }
  // The dividers' places: the left part's width + 1 and the pane's width, as unsigned integers
  // joined by commas ("" for the defaults).
  CString GetSeparateRate() const { return m_strSeparateRate; }
  void SetSeparateRate(const CString& v) { m_strSeparateRate = v; }
  // The scatter chart's view (0..3) and the index windows' column sets: the related list's
  // (FITabType, its tab) and the second list's (CSTabType, its tab + 1).
  int GetDynamic() const { return m_nDynamic; }
  void SetDynamic(int v) { m_nDynamic = v; }
  int GetFITabType() const { return m_nFITabType; }
  void SetFITabType(int v) { m_nFITabType = v; }
  int GetCSTabType() const { return m_nCSTabType; }
  void SetCSTabType(int v) { m_nCSTabType = v; }
  // What each sector window remembers, by slot: 0 the member list, 1 the related list (and the
  // second list on its own set 0), 2 the second list. A read outside the slots gives 0 or "";
  // a write sizes the array to the three slots first.
  static constexpr int kSlots = 3;
  CString GetActiveSymbolID(int slot) const;
  void SetActiveSymbolID(int slot, const CString& symbol);
  int GetScreenStart(int slot) const { return SlotValue(m_screenStart, slot); }
  void SetScreenStart(int slot, int v) { SetSlotValue(m_screenStart, slot, v); }
  int GetSortFieldId(int slot) const { return SlotValue(m_sortFieldId, slot); }
  void SetSortFieldId(int slot, int v) { SetSlotValue(m_sortFieldId, slot, v); }
  int GetSortState(int slot) const { return SlotValue(m_sortState, slot); }
  void SetSortState(int slot, int v) { SetSlotValue(m_sortState, slot, v); }

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();
  static int SlotValue(const CUIntArray& a, int slot) {
    return slot >= 0 && slot < a.GetSize() ? static_cast<int>(a[slot]) : 0;
  }
  static void SetSlotValue(CUIntArray& a, int slot, int v);

  CString m_strGroupID, m_strGroupIdx, m_strGroupSubIdx, m_strSeparateRate;
  int m_nNationalIndex = 0, m_nShowTitle = 1, m_nShowTable = 1, m_nShowChart = 1, m_nType = 1, m_nLayout = 2,
      m_nShowTab = 1, m_nCycleMode = 0, m_nCycleSec = 5, m_nChartRotate = 0, m_nChartCycleTime = 5,
      m_nShowHeader = 1, m_nShowUpDownSymbol = 1, m_nShowSuttle = 1, m_nShowIdxInfo = 0, m_nShowScatter = 0, m_nDynamic = 0,
      m_nFITabType = 0, m_nCSTabType = 1, m_nSortType = 0, m_nSortColumn = -1, m_nShowScrollbar = 1;
  CStringArray m_activeSymbolID;
  CUIntArray m_screenStart, m_sortFieldId, m_sortState;
  int m_nShowField[kFields] = {};
};

// A sector settings object under another class name, so that an element naming it is created and
// read as the sector pane's settings.
class CSectorModeData_Unused : public CSectorModeData {
  DECLARE_DYNCREATE(CSectorModeData_Unused)
};

// The process-wide sector-group table (the quote service's information table 26): rows of at
// least five texts, 0 the group's name, 1 its key, 2 "0" for a group without sub-groups, 3 the
// sub-group's name and 4 its key. The holder of the market data fills it (SetRows) and may give
// a source that reads the groups on demand (SetSource): an empty table asks it at Rows(), so a
// settings sheet opened before any sector pane still lists the groups. UI thread only.
class CSectorGroupTable {
 public:
  using Row = std::vector<std::string>;
  using Source = std::function<std::vector<Row>()>;
  static CSectorGroupTable& Get();
  void SetRows(std::vector<Row> rows) { m_rows = std::move(rows); }
  void SetSource(Source source) { m_source = std::move(source); }
  const std::vector<Row>& Rows() {
    if (m_rows.empty() && m_source) m_rows = m_source();
    return m_rows;
  }

 private:
  std::vector<Row> m_rows;
  Source m_source;
};
