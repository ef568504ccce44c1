/*
 * Keeps the settings of a quote grid pane and moves them between objects, an attribute set and the
 * stock manager. Save and Load carry them to and from an IAttrSet by attribute name, while
 * CopyFrom and AssignSettings copy them in memory. A setting that is to survive both ways has to
 * appear in CopyFrom, Save and Load alike. Alert conditions are stored as one text, written by
 * FormatAlertConditions and read by ParseAlertConditions, and SyncCheckedAlertIDs derives checked
 * alert ids from them.
 */
#include "miratholm/quote/grid/CQuoteModeData.h"

#include <cstdlib>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "clientlibs/goxUtil/CStrUtil.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/quote/CStockMgr.h"

IMPLEMENT_DYNCREATE(CQuoteModeData, CModeData)

namespace {

// The alert ids of the market conditions: market, then the ids of kinds 0 and 1.
struct MarketAlertIds {
  int market;
  const char* ids[2];
};
// SyncCheckedAlertIDs uses this table twice: to recognise the ids it may remove and to look up the
// id to add, with the condition's Kind as index into ids. The order of the rows is the order in
// which the ids are added.
constexpr MarketAlertIds kMarketAlertIds[] = {
    {1, {"AL000134.TW", "AL000135.TW"}},
    {7, {"AL000057.HK", "AL000058.HK"}},
    {8, {"AL000064.SH", "AL000065.SH"}},
};

// MFC arrays cannot be assigned, so they are copied element by element. The target is emptied
// first, so to and from must be different arrays.
void CopyStrings(CStringArray& to, const CStringArray& from) {
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

void CopyUInts(CUIntArray& to, const CUIntArray& from) {
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

// Splits at sep, keeping empty pieces between separators.
std::vector<CString> Split(const CString& text, char sep) {
  // The result has at least one piece: an empty text gives one empty piece, and "a;" split at ';'
  // gives "a" and an empty one.
  std::vector<CString> out;
  int start = 0;
  for (;;) {
    const int at = text.Find(sep, start);
    if (at < 0) {
      out.push_back(text.Mid(start));
      return out;
    }
    out.push_back(text.Mid(start, at - start));
    start = at + 1;
  }
}

}  // namespace

CQuoteModeData::CQuoteModeData() : CModeData(4) {}

// The list is handed to the stock manager before its id is resolved there. Without a manager the
// list and title ids stay as they are.
void CQuoteModeData::Validate() {
  CModeData::Validate();
  SaveListToMgr();
  CStockMgr* mgr = CStockMgr::Get();
  if (!mgr) return;
  mgr->ResolveListID(mgr->GetSymbolListMgr(), &m_listID, 0);
  // A title id the stock manager does not know gives way to its default.
  if (!mgr->IsTitleValid(m_strTitleListID)) {
    CString id;
    // When there is no usable default either, the unknown id is kept rather than emptied.
    if (mgr->GetDefaultTitleID(&id) && !id.IsEmpty()) m_strTitleListID = id;
  }
}

void CQuoteModeData::CopyFrom(const CModeData* other) {
  CopyBaseFrom(other);
  const auto* o = dynamic_cast<const CQuoteModeData*>(other);
  // An object of another mode class gives only its base settings. The self check also matters for
  // the arrays, which CopyUInts and CopyStrings would empty before reading them.
  if (!o || o == this) return;
  m_nShowTitle = o->m_nShowTitle;
  m_nShowSubTitle = o->m_nShowSubTitle;
  m_nSubTitleCnt = o->m_nSubTitleCnt;
  m_nLockSymbol = o->m_nLockSymbol;
  m_bLockGroup = o->m_bLockGroup;
  m_nRow = o->m_nRow;
  m_nColumn = o->m_nColumn;
  m_strTitleListID = o->m_strTitleListID;
  m_nCycleMode = o->m_nCycleMode;
  m_bPartialSort = o->m_bPartialSort;
  CopyUInts(m_arColumnWidth, o->m_arColumnWidth);
  m_nSortColumn = o->m_nSortColumn;
  m_nAscending = o->m_nAscending;
  m_listID = o->m_listID;
  m_strActiveSymbolID = o->m_strActiveSymbolID;
  m_strLoadedSymbolID = o->m_strLoadedSymbolID;
  m_nCycleTime = o->m_nCycleTime;
  CopyUInts(m_arSortIdxInList, o->m_arSortIdxInList);
  CopyUInts(m_arSortIdx, o->m_arSortIdx);
  CopyStrings(m_arGroupID, o->m_arGroupID);
  CopyUInts(m_arGroupType, o->m_arGroupType);
  CopyUInts(m_arSelectedGroup, o->m_arSelectedGroup);
  m_nFirstCol = o->m_nFirstCol;
  m_nScreenStart = o->m_nScreenStart;
  m_nGridAlign = o->m_nGridAlign;
  m_nShowHeader = o->m_nShowHeader;
  m_nShowUpDownSymbol = o->m_nShowUpDownSymbol;
  m_nShowSuttle = o->m_nShowSuttle;
  m_nShowCursor = o->m_nShowCursor;
  m_nBkCue = o->m_nBkCue;
  m_nSignalCue = o->m_nSignalCue;
  m_nGridOrderAcross = o->m_nGridOrderAcross;
  CopyStrings(m_arSelectAlertID, o->m_arSelectAlertID);
  CopyStrings(m_arCheckedAlertID, o->m_arCheckedAlertID);
  m_alertConditions = o->m_alertConditions;
  m_nShowMessageField = o->m_nShowMessageField;
}

// Takes over the settings of other but keeps this object's own Init flag and its font, list,
// symbol and trade bar flags. They are read before CopyFrom and written back after it, so whatever
// the copy does to them is undone.
void CQuoteModeData::AssignSettings(const CQuoteModeData& other) {
  if (&other == this) return;
  const int init = IsInitialized(), systemFont = m_nUseSystemFont, userFont = m_nUseUserFont,
            userList = m_nUseUserList, userSymbol = m_nUseUserSymbol, tradeBar = m_nSyncTradeBar;
  CopyFrom(&other);
  SetInitialized(init);
  m_nUseSystemFont = systemFont;
  m_nUseUserFont = userFont;
  m_nUseUserList = userList;
  m_nUseUserSymbol = userSymbol;
  m_nSyncTradeBar = tradeBar;
}

// The list becomes an empty user list. The title id changes only if the title manager yields a
// default.
void CQuoteModeData::ResetToDefaults() {
  CModeData::ResetToDefaults();
  CListID fresh(LISTID_USER, "");
  SetListID(&fresh);
  CGoxTitleMgr* titles = CStockMgr::Get() ? CStockMgr::Get()->GetTitleMgr() : nullptr;
  CGoxTitle* title = nullptr;
  if (titles && titles->GetDefault(&title) && title) m_strTitleListID = title->GetID();
  // GetDefault hands over a title that the caller must delete; deleting the initial null is
  // harmless.
  delete title;
}

// Reads a list part and a title part separated by the first ';'. In "x|abc;T1" the title is "T1"
// and the list part "x|abc", of which the text after '|' is parsed as a list id. A missing title,
// or a list text that FromString refuses, leaves the present setting alone.
void CQuoteModeData::SetParamString(const CString& param, BOOL) {
  const int semi = param.Find(';');
  CString list = semi < 0 ? param : param.Left(semi);
  const CString title = semi < 0 ? CString() : param.Mid(semi + 1);
  list = CStrUtil::GetSubstringAfter(list, '|');
  CListID id;
  if (id.FromString(list)) SetListID(&id);
  if (!title.IsEmpty()) m_strTitleListID = title;
}

// Returns FALSE for a null set or when a CException is thrown on the way; attributes written
// before the exception are not taken back here.
BOOL CQuoteModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  try {
    CAttrSetHelper h(set);
    // Fonts, list, title and active symbol are written only once the pane is initialized. Load
    // reads their absence as font size 0, the system's default faces and empty ids.
    if (IsInitialized()) {
      h.SetAttr("FontSize", GetFontSize());
      h.SetAttr("TextFontFace", GetTextFontFace());
      h.SetAttr("DigitFontFace", GetDigitFontFace());
      h.SetAttr("ListID", m_listID.ToString());
      h.SetAttr("TitleListID", m_strTitleListID);
      h.SetAttr("ActiveSymbolID", m_strActiveSymbolID);
    }
    h.SetAttr("ShowTitle", m_nShowTitle);
    h.SetAttr("ShowSubTitle", m_nShowSubTitle);
    h.SetAttr("SubTitleCnt", m_nSubTitleCnt);
    h.SetAttr("LockSymbol", m_nLockSymbol);
    h.SetAttr("LockGroup", m_bLockGroup);
    h.SetAttr("Row", m_nRow);
    h.SetAttr("Column", m_nColumn);
    h.SetAttr("CycleMode", m_nCycleMode);
    h.SetAttr("PartialSort", m_bPartialSort);
    // While automatic widths are pending the attribute is left out, which makes Load keep the
    // widths the pane already has.
    if (!m_nAutoWidthPending) h.SetAttr("ColumnWidth", m_arColumnWidth);
    h.SetAttr("SortColumn", m_nSortColumn);
    h.SetAttr("Ascending", m_nAscending);
    h.SetAttr("CycleTime", m_nCycleTime);
    h.SetAttr("SortIdxInList", m_arSortIdxInList);
    h.SetAttr("SortIdx", m_arSortIdx);
    h.SetAttr("FirstCol", m_nFirstCol);
    h.SetAttr("ScreenStart", m_nScreenStart);
    h.SetAttr("GridAlign", m_nGridAlign);
    h.SetAttr("ShowHeader", m_nShowHeader);
    h.SetAttr("ShowUpDownSymbol", m_nShowUpDownSymbol);
    h.SetAttr("ShowSuttle", m_nShowSuttle);
    h.SetAttr("ShowCursor", m_nShowCursor);
    h.SetAttr("BkCue", m_nBkCue);
    h.SetAttr("SignalCue", m_nSignalCue);
    h.SetAttr("GroupType", m_arGroupType);
    h.SetAttr("GroupID", m_arGroupID);
    h.SetAttr("SelectedGroup", m_arSelectedGroup);
    h.SetAttr("UseUserFont", m_nUseUserFont);
    h.SetAttr("UseUserList", m_nUseUserList);
    h.SetAttr("UseUserSymbol", m_nUseUserSymbol);
    h.SetAttr("CheckedAlertID", m_arCheckedAlertID);
    h.SetAttr("SelectAlertID", m_arSelectAlertID);
    CString conditions;
    // With no conditions the text stays empty and is still written, so a later Load ends with an
    // empty condition list.
    FormatAlertConditions(conditions);
    h.SetAttr("AlertCondition", conditions);
    h.SetAttr("ShowMessageField", m_nShowMessageField);
  } catch (CException* e) {
    // MFC exceptions caught by pointer have to be released with Delete.
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

// Fields are filled one after the other, so after a FALSE from an exception those read earlier
// already hold new values and the rest their old ones. Where a third argument is given, it is the
// value used for a missing attribute.
BOOL CQuoteModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
  try {
    CAttrSetHelper h(set);
    int size = 0;
    h.GetOptionalAttr("FontSize", size, 0);
    SetFontSize(size);
    CString text, digit, value;
    GetSysParam().GetDefaultFontFaces(text, digit);
    h.GetOptionalAttr("TextFontFace", value, text);
    SetTextFontFace(value);
    h.GetOptionalAttr("DigitFontFace", value, digit);
    SetDigitFontFace(value);
    h.GetOptionalAttr("ListID", value, "");
    // Reset first, so that an absent or empty ListID does not leave the list of an earlier load in
    // place.
    m_listID = CListID();
    if (!value.IsEmpty()) m_listID.FromString(value);
    h.GetOptionalAttr("ActiveSymbolID", m_strActiveSymbolID, "");
    // Remembers the symbol as it was read; SetSymbolID later changes only the active one.
    m_strLoadedSymbolID = m_strActiveSymbolID;
    h.GetOptionalAttr("TitleListID", m_strTitleListID, "");

    h.GetAttr("ShowTitle", m_nShowTitle);
    h.GetOptionalAttr("ShowSubTitle", m_nShowSubTitle, 1);
    h.GetOptionalAttr("SubTitleCnt", m_nSubTitleCnt, 0);
    h.GetAttr("LockSymbol", m_nLockSymbol);
    h.GetOptionalAttr("LockGroup", m_bLockGroup, false);
    h.GetOptionalAttr("Row", m_nRow, 1);
    h.GetAttr("Column", m_nColumn);
    h.GetAttr("CycleMode", m_nCycleMode);
    h.GetOptionalAttr("PartialSort", m_bPartialSort, true);
    // A missing width list keeps the widths the pane has: they are fitted to the texts then.
    CString widths;
    // The text is fetched just to learn whether the attribute exists; the widths themselves are
    // read by the helper.
    if (set->GetAttrText("ColumnWidth", widths)) h.GetOptionalAttr("ColumnWidth", m_arColumnWidth);
    h.GetAttr("SortColumn", m_nSortColumn);
    h.GetAttr("Ascending", m_nAscending);
    h.GetAttr("CycleTime", m_nCycleTime);

    h.GetOptionalAttr("SortIdxInList", m_arSortIdxInList);
    h.GetOptionalAttr("SortIdx", m_arSortIdx);
    h.GetOptionalAttr("FirstCol", m_nFirstCol, -1);
    h.GetOptionalAttr("ScreenStart", m_nScreenStart, 0);
    h.GetOptionalAttr("GridAlign", m_nGridAlign, 1);
    h.GetOptionalAttr("ShowHeader", m_nShowHeader, 1);
    h.GetOptionalAttr("ShowUpDownSymbol", m_nShowUpDownSymbol, 1);
    h.GetOptionalAttr("ShowSuttle", m_nShowSuttle, 1);
    h.GetOptionalAttr("ShowCursor", m_nShowCursor, 0);
    h.GetOptionalAttr("BkCue", m_nBkCue, 0);
    h.GetOptionalAttr("SignalCue", m_nSignalCue, 0);
    const CStringArray noStrings;
    h.GetOptionalAttr("GroupType", m_arGroupType);
    h.GetOptionalAttr("GroupID", m_arGroupID, noStrings);
    h.GetOptionalAttr("SelectedGroup", m_arSelectedGroup);
    h.GetOptionalAttr("UseUserFont", m_nUseUserFont, 0);
    h.GetOptionalAttr("UseUserList", m_nUseUserList, 0);
    h.GetOptionalAttr("UseUserSymbol", m_nUseUserSymbol, 0);
    h.GetOptionalAttr("CheckedAlertID", m_arCheckedAlertID, noStrings);
    h.GetOptionalAttr("SelectAlertID", m_arSelectAlertID, noStrings);
    h.GetOptionalAttr("AlertCondition", value, "");
    // The conditions are those of this element alone: parsing appends.
    m_alertConditions.clear();
    ParseAlertConditions(value);
    h.GetOptionalAttr("ShowMessageField", m_nShowMessageField, 0);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

// Returns the member itself, so the caller must not delete it, and changes made through the
// pointer change the settings. A base attribute list first gets its data set again from a local
// copy of its id, which stays intact while SetData works on m_listID.
CListID* CQuoteModeData::GetListID(BOOL) {
  if (m_listID.GetType() == LISTID_BASEATTR) {
    const CString id = m_listID.GetID();
    m_listID.SetData(LISTID_BASEATTR, id, FALSE);
  }
  return &m_listID;
}

// The caller's object is changed too: its type and id are set again through SetData before it is
// copied. A null id is ignored.
void CQuoteModeData::SetListID(CListID* id) {
  if (!id) return;
  const CString text = id->GetID();
  const int type = id->GetType();
  id->SetData(type, text, FALSE);
  m_listID = *id;
}

// A caller that only wants to know whether a symbol is set may pass null.
BOOL CQuoteModeData::GetSymbolID(CString* out) {
  if (m_strActiveSymbolID.IsEmpty()) return FALSE;
  if (out) *out = m_strActiveSymbolID;
  return TRUE;
}

BOOL CQuoteModeData::SetSymbolID(const CString& symbol, BOOL acceptUnknown, BOOL checkOnly) {
  int type = 0;
  const BOOL found = g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type);
  if (found) {
    // Type 5 is refused even with acceptUnknown set, because that flag counts only for symbols the
    // lookup did not find. Without a stock manager no symbol is found.
    if (type == 5) return FALSE;
    if (!checkOnly) m_strActiveSymbolID = symbol;
    return TRUE;
  }
  if (!acceptUnknown) return FALSE;
  m_strActiveSymbolID = symbol;
  return TRUE;
}

BOOL CQuoteModeData::IsSymbolValid() {
  int type = 0;
  return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, m_strActiveSymbolID, CString(), &type);
}

BOOL CQuoteModeData::GetParam2(CString* out) {
  if (out) *out = m_strTitleListID;
  return TRUE;
}

// Clears what the pane does not hold as its own: each of the font, symbol and list groups is reset
// only while its user flag is 0. Column widths are dropped in any case.
void CQuoteModeData::ResetSharedSettings() {
  if (!m_nUseUserFont) {
    SetFontSize(0);
    SetTextFontFace("");
    SetDigitFontFace("");
  }
  // The empty symbol needs acceptUnknown, since otherwise a lookup that does not find it would
  // leave the old symbol in place.
  if (!m_nUseUserSymbol) SetSymbolID(CString(), TRUE, FALSE);
  if (!m_nUseUserList) {
    CListID fresh(LISTID_USER, "");
    SetListID(&fresh);
  }
  // Title ids that begin with an underscore survive: "_A1" is kept, "A1" is emptied.
  if (m_strTitleListID.Left(1) != "_") m_strTitleListID.Empty();
  m_arColumnWidth.RemoveAll();
  m_nFirstCol = 1;
}

void CQuoteModeData::SetGroupID(const CStringArray& v) { CopyStrings(m_arGroupID, v); }
void CQuoteModeData::SetGroupType(const CUIntArray& v) { CopyUInts(m_arGroupType, v); }
void CQuoteModeData::SetSelectedGroup(const CUIntArray& v) { CopyUInts(m_arSelectedGroup, v); }
void CQuoteModeData::SetSelectAlertID(const CStringArray& v) { CopyStrings(m_arSelectAlertID, v); }
void CQuoteModeData::SetCheckedAlertID(const CStringArray& v) { CopyStrings(m_arCheckedAlertID, v); }

// Leaves n widths of 0. With n = 0 the list is just emptied, which the settings sheet uses to drop
// the widths.
void CQuoteModeData::ResetColumnWidths(int n) {
  m_arColumnWidth.RemoveAll();
  for (int i = 0; i < n; ++i) m_arColumnWidth.Add(0);
}

// Changes an existing entry only; an index outside the list is ignored and the list never grows
// here. A width of 50 with addMargin is stored as 56.
void CQuoteModeData::SetColumnWidth(int index, int width, BOOL addMargin) {
  if (index < 0 || index >= GetColumnWidthCount()) return;
  m_arColumnWidth[index] = static_cast<UINT>(width + (addMargin ? 6 : 0));
}

BOOL CQuoteModeData::SaveListToMgr() {
  CStockMgr* mgr = CStockMgr::Get();
  return mgr && mgr->SaveSymbolList(&m_listID);
}

void CQuoteModeData::RefreshListName() {
  if (g_pStockMgr && g_pStockMgr->GetSymbolListMgr()) m_listID.SetNameAndList(g_pStockMgr->GetSymbolListMgr());
}

// Writes market, kind, enabled flag and parameters with commas, and joins the records with ';'.
// Market 1, kind 0, enabled, parameters 5 and 10 becomes "1,0,1,5,10". Without conditions it
// returns FALSE and leaves text untouched.
BOOL CQuoteModeData::FormatAlertConditions(CString& text) const {
  if (m_alertConditions.empty()) return FALSE;
  CString out;
  for (const CAlertCondition& c : m_alertConditions) {
    // A record without parameters is skipped: ParseAlertConditions would give it those of the
    // record before it.
    if (c.Params.empty()) continue;
    CString record;
    record.Format("%d,%d,%d", c.Market, c.Kind, c.Enabled ? 1 : 0);
    for (int p : c.Params) {
      CString item;
      item.Format(",%d", p);
      record += item;
    }
    // Testing out rather than the loop position avoids a leading ';' when the first condition was
    // skipped.
    if (!out.IsEmpty()) out += ";";
    out += record;
  }
  text = out;
  return TRUE;
}

// Appends to m_alertConditions, so a caller that wants only the conditions of this text clears the
// list first.
BOOL CQuoteModeData::ParseAlertConditions(const CString& text) {
  // Split returns one piece even for an empty text, so without this check a default record would
  // be appended.
  if (text.IsEmpty()) return FALSE;
  // Declared outside the loop on purpose of inheritance: fields missing in a piece keep the value
  // of the piece before. "1,0,1,5;,1" gives a second record with market 1, kind 1, enabled 1 and
  // parameter 5.
  CAlertCondition record;
  for (const CString& piece : Split(text, ';')) {
    const std::vector<CString> fields = Split(piece, ',');
    const size_t n = fields.size();
    if (n > 0 && !fields[0].IsEmpty()) record.Market = std::atoi(fields[0]);
    if (n > 1) record.Kind = std::atoi(fields[1]);
    if (n > 2) record.Enabled = std::atoi(fields[2]);
    if (n > 3) {
      record.Params.clear();
      for (size_t i = 3; i < n; ++i) record.Params.push_back(std::atoi(fields[i]));
    }
    m_alertConditions.push_back(record);
  }
  return TRUE;
}

// Rebuilds the market ids among the checked alerts from the enabled conditions. Other checked ids
// stay and keep their order. With "X" and "AL000057.HK" checked and market 7 enabled with kind 1,
// the second id goes, "AL000058.HK" is added behind "X" and AlertIndex becomes 1.
void CQuoteModeData::SyncCheckedAlertIDs() {
  // Runs backwards so that RemoveAt does not shift entries still to be visited.
  for (INT_PTR i = m_arCheckedAlertID.GetSize() - 1; i >= 0; --i) {
    bool market = false;
    for (const MarketAlertIds& m : kMarketAlertIds)
      market = market || m_arCheckedAlertID[i] == m.ids[0] || m_arCheckedAlertID[i] == m.ids[1];
    if (market) m_arCheckedAlertID.RemoveAt(i);
  }
  for (const MarketAlertIds& m : kMarketAlertIds) {
    for (CAlertCondition& c : m_alertConditions) {
      if (c.Market != m.market || !c.Enabled) continue;
      // The table has ids for kinds 0 and 1 only; another kind would index past ids, so it is
      // marked with -1.
      if (c.Kind != 0 && c.Kind != 1) {
        c.AlertIndex = -1;
        continue;
      }
      // Add returns the position of the new entry. The index holds only as long as no entry before
      // it is removed.
      c.AlertIndex = static_cast<int>(m_arCheckedAlertID.Add(m.ids[c.Kind]));
    }
  }
}
