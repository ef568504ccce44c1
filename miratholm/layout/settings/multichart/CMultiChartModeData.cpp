/*
 * Keeps the multi-chart pane's settings and moves them between objects, attribute sets and
 * parameter strings. One field table drives saving, loading and copying, so a setting listed there
 * takes part in all three. Parameter strings and setters store grid sizes and times unchecked, and
 * Validate has to run afterwards to bring them into range. Symbols are checked against the global
 * stock manager, which may be absent.
 */
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"

#include <cstdlib>

#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/layout/settings/ModeFields.h"
#include "miratholm/quote/CStockMgr.h"

IMPLEMENT_DYNCREATE(CMultiChartModeData, CModeData)

// Every key is optional: a missing or unreadable value takes its default. The fonts, the list and
// the symbols are written only for an initialised object.
const ModeFieldTable& CMultiChartModeData::Fields() {
  // Built once, on the first call, and shared by all objects. A new persisted member needs a row
  // here, or it is neither saved, loaded nor copied.
  static const ModeFieldTable fields = {
      ModeFontField().With(ModeField::kInitOnly),
      ModeList("ListID", &CMultiChartModeData::m_listID).With(ModeField::kInitOnly | ModeField::kWholeList),
      ModeText("MarkID", &CMultiChartModeData::m_markID).With(ModeField::kInitOnly),
      ModeText("SymbolID", &CMultiChartModeData::m_symbolID).With(ModeField::kInitOnly),
      ModeInt("LockSymbol", &CMultiChartModeData::m_lockSymbol, 0),
      ModeInt("Col", &CMultiChartModeData::m_col, 3),
      ModeInt("Row", &CMultiChartModeData::m_row, 3),
      ModeInt("Mark", &CMultiChartModeData::m_mark, 0),
      ModeInt("VolChart", &CMultiChartModeData::m_volChart, 0),
      ModeInt("CycleMode", &CMultiChartModeData::m_cycleMode, 0),
      ModeInt("CycleTime", &CMultiChartModeData::m_cycleTime, 3),
      ModeInt("ScreenStart", &CMultiChartModeData::m_screenStart, 0),
      ModeInt("LineWidth", &CMultiChartModeData::m_lineWidth, 2),
      ModeInt("ShowSymbolID", &CMultiChartModeData::m_showSymbolID, 0),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
  };
  return fields;
}

CMultiChartModeData::CMultiChartModeData() : CModeData(12) {}

CMultiChartModeData::CMultiChartModeData(const CMultiChartModeData& other) : CModeData(other) {
  CopyValues(other);
}

void CMultiChartModeData::CopyValues(const CMultiChartModeData& other) {
  // Copying onto itself is a no-op.
  if (&other == this) return;
  CopyModeFields(*this, other, Fields());
  // Not a persisted field, so the table does not cover it. ClearOrphanSymbol reads it to decide
  // whether the symbol may stay.
  m_loadedSymbolID = other.m_loadedSymbolID;
}

void CMultiChartModeData::Validate() {
  CModeData::Validate();
  // Validate also has a side effect: a user list is handed to the stock manager to be saved, when
  // there is a manager.
  if (CStockMgr* mgr = CStockMgr::Get(); mgr && m_listID.GetType() == LISTID_USER) mgr->SaveSymbolList(&m_listID);
  // An out-of-range size falls back to 3 rather than to the nearest limit, so 9 columns become 3,
  // not 5.
  if (m_col < 1 || m_col > 5) m_col = 3;
  if (m_row < 1 || m_row > 5) m_row = 3;
  if (m_cycleTime < 3 || m_cycleTime > 180) m_cycleTime = 3;
}

void CMultiChartModeData::CopyFrom(const CModeData* other) {
  // The cast gives null both for a null argument and for another mode's settings, and nothing is
  // copied then, not even the base part.
  const auto* o = dynamic_cast<const CMultiChartModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyValues(*o);
}

void CMultiChartModeData::SetListParam(const CString& part) {
  const int bar = part.Find('|');
  // With no bar, no text after it or text that does not parse, the current list stays: "x|1,L9"
  // selects "1,L9".
  if (bar < 0) return;
  const CString text = part.Mid(bar + 1);
  CListID id;
  if (!text.IsEmpty() && id.FromString(text)) SetListID(&id);
}

void CMultiChartModeData::SetExtraParam(const CString& part) {
  if (part.GetLength() <= 2 || part.Left(2) != "MC") return;
  int comma = part.Find(',');
  if (comma < 0 || comma + 1 >= part.GetLength()) return;
  // atoi stops at the next comma, so "MC,4,2" gives 4 here and 2 below. Text without digits gives
  // 0, which Validate turns into 3.
  m_col = std::atoi(part.Mid(comma + 1).GetString());
  comma = part.Find(',', comma + 1);
  // The columns are already stored at this point, so "MC,5" changes them and leaves the rows
  // alone.
  if (comma < 0 || comma + 1 >= part.GetLength()) return;
  m_row = std::atoi(part.Mid(comma + 1).GetString());
}

BOOL CMultiChartModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL CMultiChartModeData::Load(IAttrSet* set, int) {
  if (!LoadModeFields(set, *this, Fields())) return FALSE;
  // Remembers which symbol came from the file. ClearOrphanSymbol later clears the current symbol
  // only if this one is empty.
  m_loadedSymbolID = m_symbolID;
  return TRUE;
}

CListID* CMultiChartModeData::GetListID(BOOL resolve) {
  // Resolving works on the member itself, and the returned pointer refers to that member, so the
  // caller must not delete it.
  if (CStockMgr* mgr = CStockMgr::Get(); mgr && resolve) mgr->ResolveListID(mgr->GetSymbolListMgr(), &m_listID, FALSE);
  return &m_listID;
}

void CMultiChartModeData::SetListID(CListID* id) {
  if (!id) return;
  const CString text = id->GetID();
  // This runs on the caller's object before the copy is taken, so the argument may be changed too.
  id->SetData(id->GetType(), text, FALSE);
  m_listID = *id;
}

BOOL CMultiChartModeData::GetSymbolID(CString* out) {
  if (m_symbolID.IsEmpty()) return FALSE;
  // A null out only asks whether there is a symbol. On FALSE, out is left untouched.
  if (out) *out = m_symbolID;
  return TRUE;
}

BOOL CMultiChartModeData::SetSymbolID(const CString& symbol, BOOL acceptUnknown, BOOL checkOnly) {
  if (symbol.IsEmpty()) return FALSE;
  int type = 0;
  // A missing stock manager counts as an unknown symbol, so acceptUnknown decides in that case
  // too.
  if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type)) {
    if (!acceptUnknown) return FALSE;
    m_symbolID = symbol;
    return TRUE;
  }
  // A known symbol of type 5 is refused even with acceptUnknown.
  if (type == 5) return FALSE;
  if (!checkOnly) m_symbolID = symbol;
  return TRUE;
}

BOOL CMultiChartModeData::IsSymbolValid(const CString* /*offered*/) {
  if (m_symbolID.IsEmpty()) return FALSE;
  int type = 0;
  // Stricter than SetSymbolID: an unknown symbol or a missing manager makes the stored symbol
  // invalid, so one accepted as unknown can fail here.
  return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, m_symbolID, CString(), &type) && type != 5;
}
