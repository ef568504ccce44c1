// CQuoteModeData: the persisted settings of a quote pane (pane mode 4). The pane, its grids, the
// settings sheet and the settings wizard read and change it through the accessors; it is kept as
// named attributes of the pane's "Mode" element. Loading reads every list member afresh, so
// reloading an element (a page opened again, a settings file re-read) never piles up entries.
// UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/quote/CSignalCallBackDataAdapter.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"


struct ModeField;

// The largest grid shape of a quote pane (the general page's spin ranges).
constexpr int kMaxGridRows = 5;
constexpr int kMaxGridColumns = 5;

class CQuoteModeData : public CModeData {
  DECLARE_DYNCREATE(CQuoteModeData)

 public:
  CQuoteModeData();
  CQuoteModeData(const CQuoteModeData&) = delete;
  CQuoteModeData& operator=(const CQuoteModeData&) = delete;
  ~CQuoteModeData() override = default;

  // ---- CModeData ----
  // Font repair, the grid shape kept to 1..kMaxGridRows by 1..kMaxGridColumns, then the list id
  // handed to and resolved by the stock manager, and a title id the stock manager does not know
  // replaced by its default.
  void Validate() override;
  void CopyFrom(const CModeData* other) override;
  // Every quote setting and the font of other; this object's own flags (Init, the keep-my-font,
  // list and symbol flags) stay.
  void AssignSettings(const CQuoteModeData& other);
  void ResetToDefaults() override;
  // "list;title": the list part after its first '|' as a list id text, a non-empty title part
  // as the title id. respectLock is not looked at: the pane applies its own lock.
  void SetParamString(const CString& param, BOOL respectLock) override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;
  CListID* GetListID(BOOL resolve) override;
  void SetListID(CListID* id) override;
  BOOL HasListID() override { return TRUE; }
  BOOL AcceptsListType(int) override { return TRUE; }
  BOOL GetSymbolID(CString* out) override;
  // Looked up in the symbol table (value 110): a symbol of type 5 is refused; an unknown one is
  // taken only with acceptUnknown. checkOnly stores nothing.
  BOOL SetSymbolID(const CString& symbol, BOOL acceptUnknown, BOOL checkOnly) override;
  BOOL IsSymbolValid(const CString* offered) override;
  void ClearSymbol() override { m_strActiveSymbolID.Empty(); }
  BOOL GetParam2(CString* out) override;
  void ResetSharedSettings() override;
  void ClearOrphanSymbol() override {
    if (m_strLoadedSymbolID.IsEmpty()) m_strActiveSymbolID.Empty();
  }
  BOOL IsSymbolLocked() override { return m_nLockSymbol; }
  // 5003, the group command, also stays off while the group is fixed.
  BOOL IsListCommandLocked(UINT id) override { return m_nLockSymbol || (id == 5003 && m_bLockGroup); }
  BOOL TakeSortOrder(const CString& symbol, const CUIntArray& order, int screenStart, int column, int ascending) override;

  // ---- Accessors ----
  int GetShowTitle() const { return m_nShowTitle; }
  void SetShowTitle(int v) { m_nShowTitle = v; }
  int GetShowSubTitle() const { return m_nShowSubTitle; }
  void SetShowSubTitle(int v) { m_nShowSubTitle = v; }
  int GetSubTitleCnt() const { return m_nSubTitleCnt; }
  void SetSubTitleCnt(int v) { m_nSubTitleCnt = v; }
  int GetLockSymbol() const { return m_nLockSymbol; }
  void SetLockSymbol(int v) { m_nLockSymbol = v; }
  BOOL IsGroupLocked() const { return m_bLockGroup; }
  void SetLockGroup(BOOL v) { m_bLockGroup = v != FALSE; }
  int GetRow() const { return m_nRow; }
  void SetRow(int v) { m_nRow = v; }
  int GetColumn() const { return m_nColumn; }
  void SetColumn(int v) { m_nColumn = v; }
  CString GetTitleListID() const { return m_strTitleListID; }
  void SetTitleListID(const CString& id) { m_strTitleListID = id; }
  int GetCycleMode() const { return m_nCycleMode; }
  void SetCycleMode(int v) { m_nCycleMode = v; }
  int GetCycleTime() const { return m_nCycleTime; }
  void SetCycleTime(int v) { m_nCycleTime = v; }
  BOOL GetPartialSort() const { return m_bPartialSort; }
  void SetPartialSort(BOOL v) { m_bPartialSort = v != FALSE; }
  int GetSortColumn() const { return m_nSortColumn; }
  int GetAscending() const { return m_nAscending; }
  void SetSort(int column, int ascending) {
    m_nSortColumn = column;
    m_nAscending = ascending;
  }
  int GetFirstCol() const { return m_nFirstCol; }
  void SetFirstCol(int v) { m_nFirstCol = v; }
  int GetScreenStart() const { return m_nScreenStart; }
  void SetScreenStart(int v) { m_nScreenStart = v; }
  int GetGridAlign() const { return m_nGridAlign; }
  void SetGridAlign(int v) { m_nGridAlign = v; }
  int GetShowHeader() const { return m_nShowHeader; }
  void SetShowHeader(int v) { m_nShowHeader = v; }
  int GetShowUpDownSymbol() const { return m_nShowUpDownSymbol; }
  void SetShowUpDownSymbol(int v) { m_nShowUpDownSymbol = v; }
  int GetShowSuttle() const { return m_nShowSuttle; }
  void SetShowSuttle(int v) { m_nShowSuttle = v; }
  int GetShowCursor() const { return m_nShowCursor; }
  void SetShowCursor(int v) { m_nShowCursor = v; }
  int GetBkCue() const { return m_nBkCue; }
  void SetBkCue(int v) { m_nBkCue = v; }
  int GetSignalCue() const { return m_nSignalCue; }
  void SetSignalCue(int v) { m_nSignalCue = v; }
  int GetShowMessageField() const { return m_nShowMessageField; }
  void SetShowMessageField(int v) { m_nShowMessageField = v; }
  int GetAutoWidthPending() const { return m_nAutoWidthPending; }
  void SetAutoWidthPending(int v) { m_nAutoWidthPending = v; }
  int GetGridOrderAcross() const { return m_nGridOrderAcross; }
  void SetGridOrderAcross(int v) { m_nGridOrderAcross = v; }
  CString GetLinkText() const { return m_strLinkText; }
  void SetLinkText(const CString& v) { m_strLinkText = v; }
  const CString& GetLoadedSymbolID() const { return m_strLoadedSymbolID; }

  CUIntArray* GetSortIdxInList() { return &m_arSortIdxInList; }
  void SetSortIdxInList(const CUIntArray& v) { m_arSortIdxInList.Copy(v); }
  CUIntArray* GetSortIdx() { return &m_arSortIdx; }
  void SetSortIdx(const CUIntArray& v) { m_arSortIdx.Copy(v); }
  CStringArray* GetGroupID() { return &m_arGroupID; }
  void SetGroupID(const CStringArray& v);
  CUIntArray* GetGroupType() { return &m_arGroupType; }
  void SetGroupType(const CUIntArray& v);
  CUIntArray* GetSelectedGroup() { return &m_arSelectedGroup; }
  void SetSelectedGroup(const CUIntArray& v);
  CStringArray* GetSelectAlertID() { return &m_arSelectAlertID; }
  void SetSelectAlertID(const CStringArray& v);
  CStringArray* GetCheckedAlertID() { return &m_arCheckedAlertID; }
  void SetCheckedAlertID(const CStringArray& v);
  std::vector<CAlertCondition>* GetAlertConditions() { return &m_alertConditions; }
  void SetAlertConditions(const std::vector<CAlertCondition>& v) { m_alertConditions = v; }

  // ---- Column widths, by column position ----
  CUIntArray* GetColumnWidths() { return &m_arColumnWidth; }
  int GetColumnWidthCount() const { return static_cast<int>(m_arColumnWidth.GetSize()); }
  // n widths of 0.
  void ResetColumnWidths(int n);
  // width (plus a margin of 6) at index; nothing for an empty list or an index past its end.
  void SetColumnWidth(int index, int width, BOOL addMargin);

  // ---- List id ----
  // Hands the list id to the stock manager for saving; FALSE without one.
  BOOL SaveListToMgr();
  // The list id's name and symbols from the symbol-list manager.
  void RefreshListName();

  // ---- Alert conditions ----
  // "market,kind,enabled,param..." records joined by ";", only the records with parameters;
  // FALSE (text untouched) for an empty list.
  BOOL FormatAlertConditions(CString& text) const;
  // Appends the records of the text; a record lacking a field keeps the value of the record
  // before it. FALSE for an empty text.
  BOOL ParseAlertConditions(const CString& text);
  // The enabled market conditions' alert ids replace the market alert ids in CheckedAlertID.
  void SyncCheckedAlertIDs();

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  int m_nShowTitle = 1;
  int m_nShowSubTitle = 1;
  int m_nSubTitleCnt = 0;
  int m_nLockSymbol = 0;
  bool m_bLockGroup = false;
  int m_nRow = 1;
  int m_nColumn = 1;
  CString m_strTitleListID;
  int m_nCycleMode = 0;
  bool m_bPartialSort = true;
  CUIntArray m_arColumnWidth;
  int m_nSortColumn = -1;
  int m_nAscending = 0;
  CListID m_listID;
  CString m_strActiveSymbolID;
  CString m_strLoadedSymbolID;  // run-time
  int m_nCycleTime = 3;
  CUIntArray m_arSortIdxInList;
  CUIntArray m_arSortIdx;
  CStringArray m_arGroupID;
  CUIntArray m_arGroupType;
  CUIntArray m_arSelectedGroup;
  int m_nFirstCol = -1;
  int m_nScreenStart = 0;
  int m_nGridAlign = 1;
  int m_nShowHeader = 1;
  int m_nShowUpDownSymbol = 1;
  int m_nShowSuttle = 1;
  int m_nAutoWidthPending = 0;  // run-time
  int m_nShowCursor = 0;
  int m_nBkCue = 0;
  int m_nSignalCue = 0;
  int m_nGridOrderAcross = 0;  // run-time, copied
  CStringArray m_arSelectAlertID;
  CStringArray m_arCheckedAlertID;
  std::vector<CAlertCondition> m_alertConditions;
  int m_nShowMessageField = 0;
  CString m_strLinkText;  // run-time
};
