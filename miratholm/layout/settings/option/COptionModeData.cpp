#include "miratholm/layout/settings/option/COptionModeData.h"

#include <cstdlib>

#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"

IMPLEMENT_DYNCREATE(COptionModeData, CModeData)

namespace {
void DefaultTitles(CUIntArray& v) {
  v.RemoveAll();
  for (UINT id : {49u, 50u, 48u, 78u, 51u, 52u}) v.Add(id);
}
}  // namespace

// Every key is optional: a missing or unreadable value takes its default.
const ModeFieldTable& COptionModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeFontField(),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
      ModeText("SymbolID", &COptionModeData::m_strSymbolID),
      ModeText("SymbolGroupInfo", &COptionModeData::m_strSymbolGroupInfo),
      ModeInt("Type", &COptionModeData::m_nType, 1),
      ModeInt("ShowType", &COptionModeData::m_nShowType, 1),
      ModeInt("PriceSortType", &COptionModeData::m_nPriceSortType, 1),
      ModeInt("FieldType", &COptionModeData::m_nFieldType, 1),
      ModeInt("SpreadQuoteType", &COptionModeData::m_nSpreadQuoteType, 1),
      ModeInt("ShowQuote", &COptionModeData::m_nShowQuote, 0),
      ModeInt("ShowArbitrage", &COptionModeData::m_nShowArbitrage, 0),
      ModeInt("CycleMode", &COptionModeData::m_nCycleMode, 1),
      ModeInt("CycleSec", &COptionModeData::m_nCycleSec, 5),
      ModeUInts("TitleID", &COptionModeData::m_arTitleID, DefaultTitles),
      ModeUInts("CallGridColWidth", &COptionModeData::m_arCallWidth),
      ModeUInts("PutGridColWidth", &COptionModeData::m_arPutWidth),
      ModeUInts("SpreadQuoteGridColWidth", &COptionModeData::m_arSpreadWidth),
      ModeInt("SortColumn", &COptionModeData::m_nSortColumn, -1),
      ModeInt("Call", &COptionModeData::m_nSortCall, 1),
      ModeInt("Ascending", &COptionModeData::m_nAscending, 0),
      ModeInt("FirstCol", &COptionModeData::m_nFirstCol, -1),
      ModeInt("GridAlign", &COptionModeData::m_nGridAlign, 1),
      ModeInt("FitColumnWidth", &COptionModeData::m_nFitColumnWidth, 1),
      ModeText("CallProdID", &COptionModeData::m_strCallProdID),
      ModeText("PutProdID", &COptionModeData::m_strPutProdID),
      ModeRect("Separator", &COptionModeData::m_rcSeparator),
      ModeText("ActiveItem", &COptionModeData::m_strActiveItem),
      ModeText("ScrollPosInfo", &COptionModeData::m_strScrollPosInfo),
      ModeText("PriceGapInfo", &COptionModeData::m_strPriceGapInfo),
  };
  return fields;
}

COptionModeData::COptionModeData() : CModeData(6) { ResetModeFields(*this, Fields()); }

void COptionModeData::CopyValues(const COptionModeData& o) {
  if (&o == this) return;
  CopyModeFields(*this, o, Fields());
  m_strLoadedSymbolID = o.m_strLoadedSymbolID;
}

void COptionModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const COptionModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyValues(*o);
}

void COptionModeData::Validate() {
  CModeData::Validate();
  if (m_nCycleSec < 3 || m_nCycleSec > 180) m_nCycleSec = 3;
}

void COptionModeData::SetTitleID(const CUIntArray& v) { CopyModeList(m_arTitleID, v); }
void COptionModeData::SetCallGridColWidth(const CUIntArray& v) { CopyModeList(m_arCallWidth, v); }
void COptionModeData::SetPutGridColWidth(const CUIntArray& v) { CopyModeList(m_arPutWidth, v); }
void COptionModeData::SetSpreadQuoteGridColWidth(const CUIntArray& v) { CopyModeList(m_arSpreadWidth, v); }

BOOL COptionModeData::GetSymbolID(CString* out) {
  if (!out) return FALSE;
  // Without an underlying of its own the pane takes the table's first and keeps it.
  if (m_strSymbolID.IsEmpty()) m_strSymbolID = COptionTable::Get().GetFirstSymbol();
  *out = m_strSymbolID;
  return !out->IsEmpty();
}

BOOL COptionModeData::SetSymbolID(const CString& symbol, BOOL, BOOL testOnly) {
  CStringArray row;
  if (!COptionTable::Get().FindOptionRow(symbol, row)) return FALSE;
  if (!testOnly) m_strSymbolID = symbol;
  return TRUE;
}

BOOL COptionModeData::IsSymbolValid(const CString* /*offered*/) {
  CStringArray row;
  return COptionTable::Get().FindOptionRow(m_strSymbolID, row);
}

BOOL COptionModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL COptionModeData::Load(IAttrSet* set, int) {
  const BOOL ok = LoadModeFields(set, *this, Fields());
  m_strLoadedSymbolID = m_strSymbolID;
  return ok;
}

void COptionModeData::SetParamString(const CString& param, BOOL) {
  const int semi = param.Find(';');
  const CString head = semi < 0 ? param : param.Left(semi);
  if (!head.IsEmpty()) SetListParam(head);
}

namespace {
// The list-id text of the sub-group a group reference "type,group,sub-group" names (names
// compared ignoring case); empty when the symbol lists have no such group.
CString GroupListIDs(const CString& text) {
  const int c1 = text.Find(',');
  const int c2 = c1 < 0 ? -1 : text.Find(',', c1 + 1);
  if (c2 < 0) return CString();
  const int kind = std::atoi(text.Left(c1).GetString());
  const CString group = text.Mid(c1 + 1, c2 - c1 - 1), sub = text.Mid(c2 + 1);
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (!lists) return CString();
  auto find = [&](int parent, const CString& name, HalpGroupInfo* out) {
    const int n = lists->GetGroupCount(kind, parent);
    for (int i = 0; i < n; ++i)
      if (lists->GetGroupInfo(kind, parent, i, out) && name.CompareNoCase(out->szName) == 0) return true;
    return false;
  };
  HalpGroupInfo top{}, child{};
  int hTop = 0, hSub = 0;
  if (!find(0, group, &top) || !lists->GetGroupHandle(kind, top.szID, &hTop, 0) || !find(hTop, sub, &child))
    return CString();
  CString path, ids;
  path.Format("%s,%s", top.szID, child.szID);
  if (!lists->GetGroupHandle(kind, path, &hSub, 0) || !lists->GetGroupListIDs(hSub, ids)) return CString();
  return ids;
}

// A group reference's candidate: its list-id text up to the first ',' (the whole text when it
// has no ',' after its first character).
CString GroupCandidate(const CString& text) {
  const CString ids = GroupListIDs(text);
  const int comma = ids.Find(',', 1);
  return comma < 0 ? ids : ids.Left(comma);
}
}  // namespace

void COptionModeData::SetListParam(const CString& part) {
  const int bar = part.Find('|');
  const CString text = bar < 0 ? part : part.Left(bar);
  if (text.IsEmpty()) return;
  const CString candidate = text.Find(',') > 0 ? GroupCandidate(text) : text;
  if (!candidate.IsEmpty()) m_strSymbolID = candidate;
}

BOOL COptionModeData::GetLinkSymbol(CString* out) {
  CStockMgr* mgr = CStockMgr::Get();
  if (!out || m_strSymbolID.IsEmpty() || !mgr) return FALSE;
  CStockKey* key = nullptr;
  if (!mgr->CreateStockKey(m_strSymbolID, &key, 1) || !key) return FALSE;
  CStockList* list = nullptr;
  BOOL found = FALSE;
  if (mgr->GetRelatedSymbolList(key, 3, &list) && list) {
    CString first;
    if (list->GetCount() > 0 && list->GetSymbolID(0, first, FALSE) && !first.IsEmpty()) {
      *out = first;
      found = TRUE;
    }
    list->Release();
  }
  delete key;
  return found;
}

void COptionModeData::ResetSharedSettings() {
  // The underlying stays: it is the pane's own choice, not a shared setting.
  if (m_nUseUserFont) return;
  SetFontSize(0);
  SetTextFontFace("");
  SetDigitFontFace("");
  m_arCallWidth.RemoveAll();
  m_arPutWidth.RemoveAll();
  m_arSpreadWidth.RemoveAll();
}
