/*
 * Keeps the settings of a quote pane and moves them between memory and the named attributes of its
 * element. One static table, built in Fields, drives saving, loading and copying, so a setting is
 * described once; run-time state outside the table is handled by hand in CopyFrom and Load. List,
 * title and symbol ids are checked against the stock manager when there is one, and Validate hands
 * the list over before resolving it. Alert conditions travel as one text, and SyncCheckedAlertIDs
 * turns the enabled market conditions into checked alert ids.
 */
#include "miratholm/quotepane/grid/CQuoteModeData.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "clientlibs/goxUtil/CStrUtil.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"
#include "miratholm/quote/CStockMgr.h"

// Lets the MFC run-time class create the object without arguments, so the class must keep its
// default constructor.
IMPLEMENT_DYNCREATE(CQuoteModeData, CModeData)

namespace {

// The alert ids of the market conditions: market, then the ids of kinds 0 and 1.
struct MarketAlertIds {
  // Compared with CAlertCondition::Market; the index into ids is the condition's Kind, so only
  // kinds 0 and 1 may be used to read it.
  int market;
  const char* ids[2];
};
// The order of the rows matters: SyncCheckedAlertIDs appends the ids market by market in this
// order. A market without a row gets no alert id at all.
constexpr MarketAlertIds kMarketAlertIds[] = {
    {1, {"AL000134.TW", "AL000135.TW"}},
    {7, {"AL000057.HK", "AL000058.HK"}},
    {8, {"AL000064.SH", "AL000065.SH"}},
};

// Splits at sep, keeping empty pieces between separators.
std::vector<CString> Split(const CString& text, char sep) {
  // The result has at least one piece: an empty text gives one empty piece, and a separator at the
  // end gives an empty last one. "8,0" gives "8" and "0".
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

// Most keys are optional (a missing or unreadable value takes its default); the title flag, the
// symbol lock, the column count, the cycling, the sort and the cycle time are required. The fonts,
// the lists and the active symbol are written only for an initialised object.
const ModeFieldTable& CQuoteModeData::Fields() {
  // Written while the pane is not fitting its widths to the texts; a missing list keeps the
  // widths the pane has (they are fitted then).
  static const ModeCustomRow widths = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        // The casts in both custom rows hold only because this table is applied to CQuoteModeData
        // objects.
        auto& q = static_cast<CQuoteModeData&>(d);
        if (!q.m_nAutoWidthPending) h.SetAttr(key, q.m_arColumnWidth);
      },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        // The key is probed first so that an element without it never reaches GetOptionalAttr,
        // which would work on the pane's own widths.
        CString text;
        if (h.GetAttrSet()->GetAttrText(key, text)) h.GetOptionalAttr(key, static_cast<CQuoteModeData&>(d).m_arColumnWidth);
      },
      nullptr,
      [](CModeData& to, const CModeData& from) {
        CopyModeList(static_cast<CQuoteModeData&>(to).m_arColumnWidth,
                     static_cast<const CQuoteModeData&>(from).m_arColumnWidth);
      },
      [](const CModeData& a, const CModeData& b) {
        const CUIntArray& x = static_cast<const CQuoteModeData&>(a).m_arColumnWidth;
        const CUIntArray& y = static_cast<const CQuoteModeData&>(b).m_arColumnWidth;
        // The sizes are compared first, as the loop below indexes both arrays with the length of
        // x.
        if (x.GetSize() != y.GetSize()) return false;
        for (INT_PTR i = 0; i < x.GetSize(); ++i)
          if (x[i] != y[i]) return false;
        return true;
      },
  };
  // The conditions are those of this element alone: parsing appends.
  static const ModeCustomRow conditions = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        // An empty list leaves text as it is, empty, so the key is still written, with no records
        // in it.
        CString text;
        static_cast<CQuoteModeData&>(d).FormatAlertConditions(text);
        h.SetAttr(key, text);
      },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        auto& q = static_cast<CQuoteModeData&>(d);
        CString text;
        h.GetOptionalAttr(key, text, "");
        // Cleared before parsing and not inside it, because ParseAlertConditions returns at once
        // on an empty text. An element without the key must still drop the conditions held before.
        q.m_alertConditions.clear();
        q.ParseAlertConditions(text);
      },
      nullptr,
      [](CModeData& to, const CModeData& from) {
        // Takes the records whole, including AlertIndex and records without parameters, neither of
        // which the saved text carries.
        static_cast<CQuoteModeData&>(to).m_alertConditions = static_cast<const CQuoteModeData&>(from).m_alertConditions;
      },
      [](const CModeData& a, const CModeData& b) {
        // Compares what would be saved, so two lists that differ only in AlertIndex or in records
        // without parameters count as equal.
        CString x, y;
        static_cast<const CQuoteModeData&>(a).FormatAlertConditions(x);
        static_cast<const CQuoteModeData&>(b).FormatAlertConditions(y);
        return x == y;
      },
  };
  constexpr unsigned kInit = ModeField::kInitOnly;
  constexpr unsigned kRequired = ModeField::kRequired;
  // A new persisted member needs a row here: Save, Load and CopyFrom go through this table alone.
  // Left out of it, a member is neither stored nor copied unless it gets its own line, as the two
  // run-time members in CopyFrom do.
  static const ModeFieldTable fields = {
      ModeFontField().With(kInit),
      ModeList("ListID", &CQuoteModeData::m_listID).With(kInit | ModeField::kWholeList),
      ModeText("TitleListID", &CQuoteModeData::m_strTitleListID).With(kInit),
      ModeText("ActiveSymbolID", &CQuoteModeData::m_strActiveSymbolID).With(kInit),
      ModeTitleField(&CQuoteModeData::m_nShowTitle).With(kRequired),
      ModeInt("ShowSubTitle", &CQuoteModeData::m_nShowSubTitle, 1),
      ModeInt("SubTitleCnt", &CQuoteModeData::m_nSubTitleCnt, 0),
      ModeInt("LockSymbol", &CQuoteModeData::m_nLockSymbol, 0).With(kRequired),
      ModeBool("LockGroup", &CQuoteModeData::m_bLockGroup, false),
      ModeInt("Row", &CQuoteModeData::m_nRow, 1),
      ModeInt("Column", &CQuoteModeData::m_nColumn, 1).With(kRequired),
      ModeInt("CycleMode", &CQuoteModeData::m_nCycleMode, 0).With(kRequired),
      ModeBool("PartialSort", &CQuoteModeData::m_bPartialSort, true),
      ModeCustom("ColumnWidth", &widths),
      ModeInt("SortColumn", &CQuoteModeData::m_nSortColumn, -1).With(kRequired),
      ModeInt("Ascending", &CQuoteModeData::m_nAscending, 0).With(kRequired),
      ModeInt("CycleTime", &CQuoteModeData::m_nCycleTime, 3).With(kRequired),
      ModeUInts("SortIdxInList", &CQuoteModeData::m_arSortIdxInList),
      ModeUInts("SortIdx", &CQuoteModeData::m_arSortIdx),
      ModeInt("FirstCol", &CQuoteModeData::m_nFirstCol, -1),
      ModeInt("ScreenStart", &CQuoteModeData::m_nScreenStart, 0),
      ModeInt("GridAlign", &CQuoteModeData::m_nGridAlign, 1),
      ModeInt("ShowHeader", &CQuoteModeData::m_nShowHeader, 1),
      ModeInt("ShowUpDownSymbol", &CQuoteModeData::m_nShowUpDownSymbol, 1),
      ModeInt("ShowSuttle", &CQuoteModeData::m_nShowSuttle, 1),
      ModeInt("ShowCursor", &CQuoteModeData::m_nShowCursor, 0),
      ModeInt("BkCue", &CQuoteModeData::m_nBkCue, 0),
      ModeInt("SignalCue", &CQuoteModeData::m_nSignalCue, 0),
      ModeUInts("GroupType", &CQuoteModeData::m_arGroupType),
      ModeTexts("GroupID", &CQuoteModeData::m_arGroupID),
      ModeUInts("SelectedGroup", &CQuoteModeData::m_arSelectedGroup),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeTexts("CheckedAlertID", &CQuoteModeData::m_arCheckedAlertID),
      ModeTexts("SelectAlertID", &CQuoteModeData::m_arSelectAlertID),
      ModeCustom("AlertCondition", &conditions),
      ModeInt("ShowMessageField", &CQuoteModeData::m_nShowMessageField, 0),
  };
  return fields;
}

// 4 is the pane mode. The other members start from the initialisers in the header, which repeat
// the defaults given in Fields; change both together, or a new pane and one loaded from an element
// without the key will differ.
CQuoteModeData::CQuoteModeData() : CModeData(4) {}

// The shape is clamped before the manager is asked for, so it holds without a manager too. The
// list is handed over before it is resolved, so the lookup runs against a manager that has already
// been offered this list.
void CQuoteModeData::Validate() {
  CModeData::Validate();
  // A page file may hold any grid shape; the pane makes one grid per cell, so the shape keeps to
  // what the general page offers.
  m_nRow = std::clamp(m_nRow, 1, kMaxGridRows);
  m_nColumn = std::clamp(m_nColumn, 1, kMaxGridColumns);
  SaveListToMgr();
  CStockMgr* mgr = CStockMgr::Get();
  if (!mgr) return;
  mgr->ResolveListID(mgr->GetSymbolListMgr(), &m_listID, 0);
  // A title id the stock manager does not know gives way to its default.
  if (!mgr->IsTitleValid(m_strTitleListID)) {
    CString id;
    if (mgr->GetDefaultTitleID(&id) && !id.IsEmpty()) m_strTitleListID = id;
  }
}

// The base part is copied from any mode data; the quote part only when other really is a
// CQuoteModeData. The table does not cover the loaded symbol and the grid order, hence the two
// lines at the end. The pending width fitting and the link text stay this object's own.
void CQuoteModeData::CopyFrom(const CModeData* other) {
  CopyBaseFrom(other);
  const auto* o = dynamic_cast<const CQuoteModeData*>(other);
  if (!o || o == this) return;
  CopyModeFields(*this, *o, Fields());
  m_strLoadedSymbolID = o->m_strLoadedSymbolID;
  m_nGridOrderAcross = o->m_nGridOrderAcross;
}

// CopyFrom overwrites the flags as well, so they are put aside first and written back afterwards.
// Besides those named in the header, the system font and trade bar flags are kept too.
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

// After the base reset, this puts back an empty user list and the default title. Without a stock
// manager, or when it offers no default, the title id stays as it was.
void CQuoteModeData::ResetToDefaults() {
  CModeData::ResetToDefaults();
  CListID fresh(LISTID_USER, "");
  SetListID(&fresh);
  CGoxTitleMgr* titles = CStockMgr::Get() ? CStockMgr::Get()->GetTitleMgr() : nullptr;
  CGoxTitle* title = nullptr;
  if (titles && titles->GetDefault(&title) && title) m_strTitleListID = title->GetID();
  // GetDefault hands over a title object that is released here once its id has been taken;
  // deleting a null pointer does nothing.
  delete title;
}

// Each half is applied on its own, so one that is unusable leaves its setting alone. "x|2,Elec;"
// is cut to "x|2,Elec", then to "2,Elec", which sets the list, while the empty title part keeps
// the title. Text without ';' is all list.
void CQuoteModeData::SetParamString(const CString& param, BOOL) {
  const int semi = param.Find(';');
  CString list = semi < 0 ? param : param.Left(semi);
  const CString title = semi < 0 ? CString() : param.Mid(semi + 1);
  list = CStrUtil::GetSubstringAfter(list, '|');
  CListID id;
  if (id.FromString(list)) SetListID(&id);
  if (!title.IsEmpty()) m_strTitleListID = title;
}

BOOL CQuoteModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL CQuoteModeData::Load(IAttrSet* set, int) {
  const BOOL read = LoadModeFields(set, *this, Fields());
  // Remembers the symbol as it came from the element, even when a required key was missing.
  // ClearOrphanSymbol relies on it: the active symbol is dropped only if none was loaded.
  if (set) m_strLoadedSymbolID = m_strActiveSymbolID;
  return read;
}

// Returns a pointer to the member itself, so the caller must not delete it and sees later changes
// through it. A LISTID_BASEATTR id is never looked up in the manager, whatever resolve says.
CListID* CQuoteModeData::GetListID(BOOL resolve) {
  if (m_listID.GetType() == LISTID_BASEATTR) {
    const CString id = m_listID.GetID();
    m_listID.SetData(LISTID_BASEATTR, id, FALSE);
  } else if (CStockMgr* mgr = CStockMgr::Get(); mgr && resolve) {
    // A list the symbol-list manager no longer holds gives way to the default list.
    mgr->ResolveListID(mgr->GetSymbolListMgr(), &m_listID, TRUE);
  }
  return &m_listID;
}

// Takes a copy, so the caller keeps its object; that object goes through SetData first and is
// therefore written to as well. Null is ignored.
void CQuoteModeData::SetListID(CListID* id) {
  if (!id) return;
  const CString text = id->GetID();
  const int type = id->GetType();
  id->SetData(type, text, FALSE);
  m_listID = *id;
}

// With no active symbol, out is left untouched. A null out is allowed and makes this a plain test
// for a symbol.
BOOL CQuoteModeData::GetSymbolID(CString* out) {
  if (m_strActiveSymbolID.IsEmpty()) return FALSE;
  if (out) *out = m_strActiveSymbolID;
  return TRUE;
}

BOOL CQuoteModeData::SetSymbolID(const CString& symbol, BOOL acceptUnknown, BOOL checkOnly) {
  int type = 0;
  const BOOL found = g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type);
  if (found) {
    if (type == 5) return FALSE;
    if (!checkOnly) m_strActiveSymbolID = symbol;
    return TRUE;
  }
  if (!acceptUnknown) return FALSE;
  m_strActiveSymbolID = symbol;
  return TRUE;
}

// Looks up the stored symbol and ignores the one offered. Without a stock manager the answer is
// FALSE.
BOOL CQuoteModeData::IsSymbolValid(const CString* /*offered*/) {
  int type = 0;
  return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, m_strActiveSymbolID, CString(), &type);
}

BOOL CQuoteModeData::GetParam2(CString* out) {
  if (out) *out = m_strTitleListID;
  return TRUE;
}

// Resets only what the user has not claimed: font, symbol and list each stay when their own flag
// is set. The title and the column widths have no such flag here.
void CQuoteModeData::ResetSharedSettings() {
  if (!m_nUseUserFont) {
    SetFontSize(0);
    SetTextFontFace("");
    SetDigitFontFace("");
  }
  // An empty symbol is passed with acceptUnknown set, since a lookup that does not find it would
  // otherwise refuse to store it.
  if (!m_nUseUserSymbol) SetSymbolID(CString(), TRUE, FALSE);
  if (!m_nUseUserList) {
    CListID fresh(LISTID_USER, "");
    SetListID(&fresh);
  }
  // Title ids that begin with an underscore survive: "_Sys" stays, "User1" is emptied.
  if (m_strTitleListID.Left(1) != "_") m_strTitleListID.Empty();
  m_arColumnWidth.RemoveAll();
  m_nFirstCol = 1;
}

void CQuoteModeData::SetGroupID(const CStringArray& v) { CopyModeList(m_arGroupID, v); }
void CQuoteModeData::SetGroupType(const CUIntArray& v) { CopyModeList(m_arGroupType, v); }
void CQuoteModeData::SetSelectedGroup(const CUIntArray& v) { CopyModeList(m_arSelectedGroup, v); }
void CQuoteModeData::SetSelectAlertID(const CStringArray& v) { CopyModeList(m_arSelectAlertID, v); }
void CQuoteModeData::SetCheckedAlertID(const CStringArray& v) { CopyModeList(m_arCheckedAlertID, v); }

// The old widths go first, so an n of 0 or less leaves an empty list, which SetColumnWidth then
// ignores.
void CQuoteModeData::ResetColumnWidths(int n) {
  m_arColumnWidth.RemoveAll();
  for (int i = 0; i < n; ++i) m_arColumnWidth.Add(0);
}

// Never grows the list: ResetColumnWidths must have sized it before. A width of 44 with the margin
// is stored as 50.
void CQuoteModeData::SetColumnWidth(int index, int width, BOOL addMargin) {
  if (index < 0 || index >= GetColumnWidthCount()) return;
  m_arColumnWidth[index] = static_cast<UINT>(width + (addMargin ? 6 : 0));
}

BOOL CQuoteModeData::SaveListToMgr() {
  CStockMgr* mgr = CStockMgr::Get();
  return mgr && mgr->SaveSymbolList(&m_listID);
}

void CQuoteModeData::RefreshListName() { CModeData::RefreshListName(&m_listID); }

// Market 1, kind 0, enabled, with parameters 5 and 9 becomes "1,0,1,5,9". If every record lacks
// parameters the result is TRUE with an empty text, unlike the empty list.
BOOL CQuoteModeData::FormatAlertConditions(CString& text) const {
  if (m_alertConditions.empty()) return FALSE;
  CString out;
  for (const CAlertCondition& c : m_alertConditions) {
    if (c.Params.empty()) continue;
    CString record;
    record.Format("%d,%d,%d", c.Market, c.Kind, c.Enabled ? 1 : 0);
    for (int p : c.Params) {
      CString item;
      item.Format(",%d", p);
      record += item;
    }
    // Tests the text built so far and not the position, so a skipped first record leaves no
    // leading separator.
    if (!out.IsEmpty()) out += ";";
    out += record;
  }
  text = out;
  return TRUE;
}

BOOL CQuoteModeData::ParseAlertConditions(const CString& text) {
  if (text.IsEmpty()) return FALSE;
  // Declared outside the loop on purpose: it carries the fields from one record to the next. In
  // "1,1,1,3;8,0" the second record sets market 8 and kind 0 and inherits enabled 1 and parameter
  // 3.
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

// Works in two passes, so calling it again does not pile up ids: all ids of the table are removed,
// then those of the enabled conditions are appended. Ids outside the table keep their order in
// front.
void CQuoteModeData::SyncCheckedAlertIDs() {
  // Runs backwards because RemoveAt moves the later entries down; going forwards would skip the
  // one after each removal.
  for (INT_PTR i = m_arCheckedAlertID.GetSize() - 1; i >= 0; --i) {
    bool market = false;
    for (const MarketAlertIds& m : kMarketAlertIds)
      market = market || m_arCheckedAlertID[i] == m.ids[0] || m_arCheckedAlertID[i] == m.ids[1];
    if (market) m_arCheckedAlertID.RemoveAt(i);
  }
  for (const MarketAlertIds& m : kMarketAlertIds) {
    for (CAlertCondition& c : m_alertConditions) {
      if (c.Market != m.market || !c.Enabled) continue;
      // Guards the index into ids, which holds two entries. Other kinds get -1, meaning no entry
      // in the checked list.
      if (c.Kind != 0 && c.Kind != 1) {
        c.AlertIndex = -1;
        continue;
      }
      // Add returns the position of the new entry, which links the condition to its id. It stays
      // right only until the checked list is changed again.
      c.AlertIndex = static_cast<int>(m_arCheckedAlertID.Add(m.ids[c.Kind]));
    }
  }
}

// The same order goes into both index lists. A value of -1 for the start, the column or the
// direction means keep the present one, so -1 itself cannot be set this way. The result is TRUE
// even if the symbol was refused.
BOOL CQuoteModeData::TakeSortOrder(const CString& symbol, const CUIntArray& order, int screenStart, int column,
                                   int ascending) {
  SetSymbolID(symbol, TRUE, FALSE);
  SetSortIdxInList(order);
  SetSortIdx(order);
  if (screenStart != -1) m_nScreenStart = screenStart;
  if (column != -1) m_nSortColumn = column;
  if (ascending != -1) m_nAscending = ascending;
  return TRUE;
}
