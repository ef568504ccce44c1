// The bid/ask pane's settings (pane mode 7): the market symbol it follows, the chart (shown, type,
// frequency, line width, tabs, rotation), the table (shown, its thirteen column flags, data
// mode), the data type with its six choices, the up/down limit, the title and the chart kinds it
// offers (ChartID, in order) and marks (SelectChartID), persisted as attributes of the mode's
// element. UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"

struct ModeField;

class CBidAskModeData : public CModeData {
  DECLARE_DYNCREATE(CBidAskModeData)

 public:
  static constexpr int kColumns = 13;
  static constexpr int kChoices = 6;

  CBidAskModeData();
  CBidAskModeData(const CBidAskModeData& other) : CModeData(other) { *this = other; }
  // Every bid/ask setting and the fonts; not the shared flag words.
  CBidAskModeData& operator=(const CBidAskModeData& other);

  void CopyFrom(const CModeData* other) override;
  void ResetToDefaults() override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;
  BOOL GetSymbolID(CString* out) override;
  // A page's or link's "symbol|list" parameter: the symbol becomes the pane's.
  void SetListParam(const CString& part) override;
  // Both children hidden shows the table; an unknown frequency below 105 is 105, a kind outside
  // 1..10 is 5; then the fonts.
  void Validate() override;
  // A symbol another pane offers is taken only when it is a market's own (IsMarketSymbol).
  BOOL IsSymbolValid(const CString* offered) override;

  // 0 outside 0..5; a set outside is ignored.
  int GetBidAskSet(int index) const { return index >= 0 && index < kChoices ? m_nBidAskSet[index] : 0; }
  void SetBidAskSet(int index, int value) {
    if (index >= 0 && index < kChoices) m_nBidAskSet[index] = value;
  }
  // 1 outside 0..12; a set outside is ignored.
  int GetShowCol(int index) const { return index >= 0 && index < kColumns ? m_nShowCol[index] : 1; }
  void SetShowCol(int index, int value) {
    if (index >= 0 && index < kColumns) m_nShowCol[index] = value;
  }
  CUIntArray& GetChartID() { return m_arChartID; }
  CUIntArray& GetSelectChartID() { return m_arSelectChartID; }
  void SetChartID(const CUIntArray& v);
  void SetSelectChartID(const CUIntArray& v);
  CString GetID() const { return m_strID; }
  // Called with a sub-group's place inside its top-level group, its name and its symbols in order;
  // answering true stops the walk.
  using MarketGroupVisit = std::function<bool(int place, const CString& name, const std::vector<CString>& symbols)>;
  // Walks the sub-groups of group kind 4 that hold symbols, in the symbol-list manager's order;
  // true when a visit stopped it.
  static bool WalkMarketGroups(const MarketGroupVisit& visit);
  // Whether the symbol closes one of the symbol-list manager's groups of group kind 4 (the last
  // symbol read of a sub-group): the market statistics symbols the pane can show.
  static BOOL IsMarketSymbol(const CString& symbol);
  // The place, inside its top-level group of group kind 4, of the sub-group whose symbols joined
  // by commas read the symbol; -1 for none.
  static int MarketGroupIndex(const CString& symbol);
  void SetID(const CString& v) { m_strID = v; }

  int GetShowTitle() const { return m_nShowTitle; }
  void SetShowTitle(int v) { m_nShowTitle = v; }
  int GetShowChart() const { return m_nShowChart; }
  void SetShowChart(int v) { m_nShowChart = v; }
  int GetShowTab() const { return m_nShowTab; }
  void SetShowTab(int v) { m_nShowTab = v; }
  int GetShowTable() const { return m_nShowTable; }
  void SetShowTable(int v) { m_nShowTable = v; }
  int GetFreq() const { return m_nFreq; }
  void SetFreq(int v) { m_nFreq = v; }
  int GetType() const { return m_nType; }
  void SetType(int v) { m_nType = v; }
  int GetRotate() const { return m_nRotate; }
  void SetRotate(int v) { m_nRotate = v; }
  int GetCycleTime() const { return m_nCycleTime; }
  void SetCycleTime(int v) { m_nCycleTime = v; }
  int GetLineWidth() const { return m_nLineWidth; }
  void SetLineWidth(int v) { m_nLineWidth = v; }
  int GetDataMode() const { return m_nDataMode; }
  void SetDataMode(int v) { m_nDataMode = v; }
  int GetDataType() const { return m_nDataType; }
  void SetDataType(int v) { m_nDataType = v; }
  int GetUpDownLimit() const { return m_nUpDownLimit; }
  // The heights the user gave the chart's and the table's cells (weights of the split).
  void GetSplitSizes(int* top, int* down) const {
    *top = m_nTopSize;
    *down = m_nDownSize;
  }
  void SetSplitSizes(int top, int down) {
    m_nTopSize = top;
    m_nDownSize = down;
  }
  // The chart kinds the chart's tabs offer: all ten without a chart list, else the user's
  // choice among the list when there is one, else the list.
  std::vector<unsigned> GetShownChartIDs() const;
  void SetUpDownLimit(int v) { m_nUpDownLimit = v; }

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  CString m_strID;
  int m_nShowTitle = 1, m_nShowChart = 1, m_nShowTab = 1, m_nShowTable = 1, m_nFreq = 105, m_nType = 5, m_nRotate = 0,
      m_nCycleTime = 5, m_nLineWidth = 2, m_nDataMode = 1, m_nDataType = 0, m_nUpDownLimit = 1,
      m_nTopSize = 1, m_nDownSize = 1;
  int m_nShowCol[kColumns] = {};
  int m_nBidAskSet[kChoices] = {};
  CUIntArray m_arChartID, m_arSelectChartID;
};

// An older name of the same settings, kept so that page files naming it still load.
class CBidAskModeData_Unused : public CBidAskModeData {
  DECLARE_DYNCREATE(CBidAskModeData_Unused)
};
