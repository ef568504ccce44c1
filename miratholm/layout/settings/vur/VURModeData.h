// The time-and-sales pane's settings (pane mode 5): the symbol list it follows, the layout
// (columns, scrolling display, display type, user-interface type), the display flags, the sort
// and name fields, and the two pairs of field lists (shown and checked fields of the ordinary
// list and of the alert list), persisted as attributes of the mode's element. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

struct ModeField;

class VURModeData : public CModeData {
  DECLARE_DYNCREATE(VURModeData)

 public:
  VURModeData();
  VURModeData(const VURModeData& other) : CModeData(other) { CopyFrom(other); }

  // Every time-and-sales setting and the fonts; not the shared flag words.
  void CopyFrom(const VURModeData& other);
  // The base checks (font size and faces), then the list: a user list's symbols are stored
  // with the stock manager and the id is resolved against its symbol lists.
  void Validate() override;
  // Stores a user list's symbols as a symbol list of the stock manager; FALSE for other lists.
  BOOL SaveSymbolList();
  void CopyFrom(const CModeData* other) override;
  // The base's font, then the empty user list.
  void ResetToDefaults() override;
  // The base's font; the list, too, when the tab does not keep its own (UseUserList off).
  void ResetSharedSettings() override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;
  CListID* GetListID(BOOL) override { return &m_listID; }
  void SetListID(CListID* id) override;
  BOOL HasListID() override { return TRUE; }
  BOOL IsSymbolLocked() override { return m_nLockSymbol; }
  // The symbol of the tab lives only in memory; it is cleared on load unless a link holds it.
  BOOL GetSymbolID(CString* out) override;
  BOOL IsSymbolValid(const CString* offered) override;
  void ClearSymbol() override { m_strSymbolID.Empty(); }
  void ClearOrphanSymbol() override {
    if (m_strLinkText.IsEmpty()) m_strSymbolID.Empty();
  }
  // The pane asks no options of its settings.
  virtual BOOL QueryPaneOption() { return FALSE; }
  // As ResetSharedSettings for the font; a chosen list (any other than the empty user list)
  // stays with the tab, which then keeps its own list.
  virtual void ResetSharedSettingsKeepList();
  const CString& GetLinkText() const { return m_strLinkText; }
  void SetLinkText(const CString& v) { m_strLinkText = v; }
  const CString& GetExtraText() const { return m_strExtraText; }
  void SetExtraText(const CString& v) { m_strExtraText = v; }

  // The pane draws only the alert list (type 1).
  BOOL AcceptsUIType(int type) const { return type == 1; }
  BOOL IsAlertUIAvailable() const { return TRUE; }

  int GetColumn() const { return m_nColumn; }
  void SetColumn(int v) { m_nColumn = v; }
  int GetUIType() const { return m_nUIType; }
  void SetUIType(int v) { m_nUIType = v; }
  int GetType() const { return m_nType; }
  void SetType(int v) { m_nType = v; }
  int GetShowTitle() const { return m_nShowTitle; }
  void SetShowTitle(int v) { m_nShowTitle = v; }
  int GetLockSymbol() { return IsSymbolLocked(); }
  void SetLockSymbol(int v) { m_nLockSymbol = v; }
  int GetSortField() const { return m_nSortField; }
  void SetSortField(int v) { m_nSortField = v; }
  int GetNameField() const { return m_nNameField; }
  void SetNameField(int v) { m_nNameField = v; }
  int GetShowHeader() const { return m_nShowHeader; }
  void SetShowHeader(int v) { m_nShowHeader = v; }
  int GetShowUpDownSymbol() const { return m_nShowUpDownSymbol; }
  void SetShowUpDownSymbol(int v) { m_nShowUpDownSymbol = v; }
  int GetShowSymbolIDField() const { return m_nShowSymbolIDField; }
  void SetShowSymbolIDField(int v) { m_nShowSymbolIDField = v; }
  int GetShowSymbolnNameField() const { return m_nShowSymbolnNameField; }
  void SetShowSymbolnNameField(int v) { m_nShowSymbolnNameField = v; }
  // The stock and title list numbers; negative numbers are ignored.
  int GetStockList() const { return m_nStockList; }
  void SetStockList(int v) { if (v >= 0) m_nStockList = v; }
  int GetTitleList() const { return m_nTitleList; }
  void SetTitleList(int v) { if (v >= 0) m_nTitleList = v; }
  // The message flags (0..2) and the field flags (0..20): 0 outside, setting outside ignored.
  static constexpr int kMsgFlags = 3, kFieldFlags = 21;
  int GetShowMsg(int i) const { return i >= 0 && i < kMsgFlags ? m_nShowMsg[i] : 0; }
  void SetShowMsg(int i, int v) { if (i >= 0 && i < kMsgFlags) m_nShowMsg[i] = v; }
  int GetShowField(int i) const { return i >= 0 && i < kFieldFlags ? m_nShowField[i] : 0; }
  void SetShowField(int i, int v) { if (i >= 0 && i < kFieldFlags) m_nShowField[i] = v; }
  int GetFilterProd() const { return m_nFilterProd; }
  void SetFilterProd(int v) { m_nFilterProd = v; }
  // The alert grid's sort of its rows by symbol: the field and the state (0 none, 1 descending,
  // 2 ascending).
  int GetSortColumn() const { return m_nSortColumn; }
  void SetSortColumn(int v) { m_nSortColumn = v; }
  int GetAscending() const { return m_nAscending; }
  void SetAscending(int v) { m_nAscending = v; }
  // The alert grid's first scrolled column (behind the symbol columns); -1 none chosen.
  int GetFirstCol() const { return m_nFirstCol; }
  void SetFirstCol(int v) { m_nFirstCol = v; }
  // The alert grid's width of each settings column (one entry a column of AlertCheckField): the
  // column's default width, written when the grid builds its columns, then its fitted or dragged
  // width; 0 (or no entry) only before the grid has built them.
  CUIntArray* GetColumnWidths() { return &m_arColumnWidth; }
  // Stores width (plus the 6-pixel cell padding when padded) for a column inside the array;
  // nothing while the array is empty.
  void SetColumnWidth(int index, int width, BOOL padded);
  // A new column count starts every width over at 0; the same count keeps them.
  void ResizeColumnWidths(int count);
  // The alert grid's columns follow their contents: they widen for each new alert, and a tab
  // change, a search or a re-sort fits them again, the user's widths too.
  int GetAutoCol() const { return m_nAutoCol; }
  void SetAutoCol(int v) { m_nAutoCol = v; }
  int GetMarqueeData() const { return m_nMarqueeData; }
  // Returns the previous value.
  int SetMarqueeData(int v) {
    const int old = m_nMarqueeData;
    m_nMarqueeData = v;
    return old;
  }

  // The trigger sources the alert grid shows: the ones chosen since the settings were made or
  // read, else the configured ones available now (a login's rights come after the settings are
  // made, so until a choice they are asked at each use).
  void GetActiveTriggerSources(std::vector<int>& out) const;
  // The user's choice among the available sources becomes the active list; a configured source
  // that is unavailable now (and so could not be chosen) stays configured for a later login.
  // The configured list is stored as "TriggerSource", the numbers joined by commas.
  void SetTriggerSources(const std::vector<int>& chosen);
  // The configured sources without the ones unavailable now, until the next choice.
  void RecomputeActiveTriggerSources();

  CStringArray* GetSelectField() { return &m_arSelectField; }
  CStringArray* GetCheckField() { return &m_arCheckField; }
  CStringArray* GetAlertSelectField() { return &m_arAlertSelectField; }
  CStringArray* GetAlertCheckField() { return &m_arAlertCheckField; }
  void SetSelectField(const CStringArray& v);
  void SetCheckField(const CStringArray& v);
  void SetAlertSelectField(const CStringArray& v);
  void SetAlertCheckField(const CStringArray& v);

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();
  // "TriggerSource": saved, read, reset and copied with both source lists.
  static const struct ModeCustomRow* TriggerSourceRow();

  int m_nShowTitle = 1, m_nLockSymbol = 0, m_nColumn = 1, m_nUIType = 1, m_nType = 1, m_nMarqueeData = 3,
      m_nSortField = 0, m_nNameField = 0, m_nShowHeader = 1, m_nShowUpDownSymbol = 1, m_nShowSymbolIDField = 1,
      m_nShowSymbolnNameField = 1, m_nFilterProd = 0, m_nSortColumn = -999, m_nAscending = 0, m_nFirstCol = -1,
      m_nAutoCol = 1, m_nStockList = 0, m_nTitleList = 0;
  int m_nShowMsg[kMsgFlags] = {1, 1, 1};
  int m_nShowField[kFieldFlags] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::vector<int> m_triggerSources{0, 1}, m_activeTriggerSources;
  bool m_bActiveChosen = false;
  CUIntArray m_arColumnWidth;
  CListID m_listID;
  CString m_strSymbolID, m_strLinkText, m_strExtraText;
  CStringArray m_arSelectField, m_arCheckField, m_arAlertSelectField, m_arAlertCheckField;
};
