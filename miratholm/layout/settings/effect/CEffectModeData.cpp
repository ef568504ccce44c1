/*
 * Holds the settings of pane mode 16 and moves them between XML attributes, page parameters and
 * other objects. One field table drives saving, loading and copying, with custom rows for the
 * dates. The shown symbol comes from a load, a setter or a page parameter; if it is still empty,
 * Validate takes the watch list's first symbol and then the index. Load also remembers the symbol
 * it read, and ClearOrphanSymbol later goes by that memory.
 */
#include "miratholm/layout/settings/effect/CEffectModeData.h"

#include <cstdlib>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/settings/ModeFields.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"

IMPLEMENT_DYNCREATE(CEffectModeData, CModeData)

namespace {
// Midnight of the current local day, so two calls on one day give equal times; the date rows
// compare whole time values.
CTime Today() {
  const CTime now = CTime::GetCurrentTime();
  return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

void SixEmpty(CStringArray& a) {
  a.RemoveAll();
  for (int i = 0; i < CEffectModeData::kOthers; ++i) a.Add("");
}

// A date as "yyyymmdd"; one that cannot be read takes its default like a missing one: today, or
// a year (365 days) before now.
template <CTime CEffectModeData::*Date, bool YearAgo>
const ModeCustomRow* DateRow() {
  // There is one such row for each pair of template arguments, and it lives as long as the
  // program, so the field table can keep the pointer.
  static const ModeCustomRow row = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        h.SetAttr(key, CEffectModeData::FormatDate(static_cast<CEffectModeData&>(d).*Date));
      },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        // A missing key arrives as an empty text, for which ParseDate answers time 0 just as for
        // an unreadable one, so a single test below serves both cases.
        CString text;
        h.GetOptionalAttr(key, text, "");
        const CTime read = CEffectModeData::ParseDate(text);
        const CTime def = YearAgo ? CTime(CTime::GetCurrentTime().GetTime() - 31536000) : Today();
        static_cast<CEffectModeData&>(d).*Date = read.GetTime() != 0 ? read : def;
      },
      nullptr,
      [](CModeData& to, const CModeData& from) {
        static_cast<CEffectModeData&>(to).*Date = static_cast<const CEffectModeData&>(from).*Date;
      },
      [](const CModeData& a, const CModeData& b) {
        return (static_cast<const CEffectModeData&>(a).*Date).GetTime() ==
               (static_cast<const CEffectModeData&>(b).*Date).GetTime();
      },
  };
  return &row;
}
}  // namespace

// Every key is optional: a missing or unreadable value takes the default named here (a reset
// leaves these settings as they are). The fonts, the drawing flags and the symbol are written only
// for an initialised object.
const ModeFieldTable& CEffectModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeFontField("FontSize", "WordFont", "DigitalFont").With(ModeField::kInitOnly),
      ModeInt("LineWidth", &CEffectModeData::m_nLineWidth, 1).With(ModeField::kInitOnly),
      ModeInt("DrawGrid", &CEffectModeData::m_nDrawGrid, 1).With(ModeField::kInitOnly),
      ModeText("SymbolID", &CEffectModeData::m_strSymbolID).With(ModeField::kInitOnly),
      ModeInt("ShowSymbolID", &CEffectModeData::m_nShowSymbolID, 1).With(ModeField::kInitOnly),
      ModeInt("LockSymbol", &CEffectModeData::m_nLockSymbol, 0).With(ModeField::kInitOnly),
      ModeInt("DrawTitle", &CEffectModeData::m_nDrawTitle, 1).With(ModeField::kInitOnly),
      ModeInt("HidePrice", &CEffectModeData::m_nHidePrice, 0).With(ModeField::kInitOnly),
      ModeList("WatchListID", &CEffectModeData::m_listID),
      ModeTexts("OthersID", &CEffectModeData::m_arOthersID, SixEmpty),
      ModeInt("Rotate", &CEffectModeData::m_nRotate, 0),
      ModeInt("CycleTime", &CEffectModeData::m_nCycleTime, 3),
      ModeInt("FreqType", &CEffectModeData::m_nFreqType, 0),
      ModeInt("RangeMode", &CEffectModeData::m_nRangeMode, 0),
      ModeInt("RangeType", &CEffectModeData::m_nRangeType, 0),
      ModeCustom("HistDate", DateRow<&CEffectModeData::m_tmHistDate, false>()),
      ModeCustom("StartDate", DateRow<&CEffectModeData::m_tmStartDate, true>()),
      ModeCustom("EndDate", DateRow<&CEffectModeData::m_tmEndDate, false>()),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
  };
  return fields;
}

// A new object's start date is today; the default of a year back applies only when a load finds no
// usable StartDate.
CEffectModeData::CEffectModeData()
    : CModeData(16), m_tmHistDate(Today()), m_tmStartDate(Today()), m_tmEndDate(CTime::GetCurrentTime()),
      m_listID(LISTID_USER, "") {
  SixEmpty(m_arOthersID);
}

// Goes through CopyFrom so that m_strLoadedSymbolID, which has no row in the table, is copied as
// well. Called from a constructor, the virtual method is this class's own.
CEffectModeData::CEffectModeData(const CEffectModeData& other) : CModeData(other) { CopyFrom(&other); }

CString CEffectModeData::FormatDate(const CTime& t) {
  CString s;
  s.Format("%04d%02d%02d", t.GetYear(), t.GetMonth(), t.GetDay());
  return s;
}

// "20240229" gives year 2024, month 2 and day 29; anything after the eighth character is ignored.
// Time 0 stands for no date, and the lower bound of 1971 also keeps an accepted date from coming
// out as that value.
CTime CEffectModeData::ParseDate(const CString& text) {
  if (text.GetLength() < 8) return CTime();
  const int year = std::atoi(text.Left(4));
  const int month = std::atoi(text.Mid(4, 2));
  const int day = std::atoi(text.Mid(6, 2));
  // A text that names no day is no date.
  if (year < 1971 || month < 1 || month > 12 || day < 1 || day > 31) return CTime();
  return CTime(year, month, day, 0, 0, 0);
}

void CEffectModeData::Validate() {
  CModeData::Validate();
  ResolveListID(&m_listID, FALSE);
  // A symbol that is already set is kept; the watch list is asked only when there is none.
  if (!m_strSymbolID.IsEmpty()) return;
  // The watch list's first symbol, else (or without a stock manager) the market's index.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->GetFirstSymbol(&m_strSymbolID, GetListID(TRUE));
  if (m_strSymbolID.IsEmpty()) m_strSymbolID = "TSE.TW";
}

// Resolves the list in place first, so this getter may change the setting. The pointer leads into
// this object and must not outlive it.
CListID* CEffectModeData::GetListID(BOOL flag) {
  ResolveListID(&m_listID, flag);
  return &m_listID;
}

void CEffectModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CEffectModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyModeFields(*this, *o, Fields());
  // This member is not persisted and so has no row. Without this line ClearOrphanSymbol could
  // empty the symbol of a copy although the source had loaded it.
  m_strLoadedSymbolID = o->m_strLoadedSymbolID;
}

// Works by hand instead of through the field table: besides the base's part, only the watch list,
// the symbol and the font size are reset, while the dates, the line width and the other rows keep
// their values.
void CEffectModeData::ResetToDefaults() {
  CModeData::ResetToDefaults();
  CListID fresh(LISTID_USER, "");
  SetListID(&fresh);
  SetSymbolID(CString(), TRUE, TRUE);
  SetFontSize(GetSysParam().GetDefaultFont());
}

// Passes on the type and the id without keeping the caller's object, which may therefore be a
// local one; null changes nothing.
void CEffectModeData::SetListID(CListID* id) {
  if (id) m_listID.SetData(id->GetType(), id->GetID(), FALSE);
}

BOOL CEffectModeData::GetSymbolID(CString* out) {
  if (out) *out = m_strSymbolID;
  return !m_strSymbolID.IsEmpty();
}

// Takes the symbol unchecked and ignores both flags. An empty one is accepted too, which is how
// ResetToDefaults clears it.
BOOL CEffectModeData::SetSymbolID(const CString& symbol, BOOL, BOOL) {
  m_strSymbolID = symbol;
  return TRUE;
}

// Asks about the pane's own symbol, not the offered one, and answers FALSE while there is no stock
// manager.
BOOL CEffectModeData::IsSymbolValid(const CString* /*offered*/) {
  int type = 0;
  return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, m_strSymbolID, CString(), &type);
}

// Unlike GetSymbolID, this answers TRUE even when the symbol is empty.
BOOL CEffectModeData::GetParam2(CString* out) {
  if (out) *out = m_strSymbolID;
  return TRUE;
}

// Drops a symbol that no load brought. If a file has no SymbolID and Validate then fills in
// TSE.TW, the remembered symbol is still empty and this clears the pane's again.
void CEffectModeData::ClearOrphanSymbol() {
  if (m_strLoadedSymbolID.IsEmpty()) m_strSymbolID.Empty();
}

// Only the text before the first semicolon counts. "2330.TW" sets the symbol; a text with a comma
// is tried as a list, whose first symbol is then shown; "symbol|list" sets the list but shows the
// named symbol.
void CEffectModeData::SetParamString(const CString& param, BOOL respectLock) {
  const int semi = param.Find(';');
  CString head = semi < 0 ? param : param.Left(semi);
  if (head.IsEmpty()) return;
  CString symbol;
  // The search starts at the second character, so a bar in first place does not split off an empty
  // symbol.
  const int bar = head.Find('|', 1);
  if (bar > 0) {
    symbol = head.Left(bar);
    head = head.Mid(bar + 1);
  }
  // A rest without a comma, as in "2330.TW|5", is not read as a list; only the symbol before the
  // bar counts.
  if (head.Find(',', 1) > 0) {
    CListID list;
    if (list.FromString(head)) {
      SetListID(&list);
      // Without a symbol of its own the pane shows the list's first one.
      CStockMgr* mgr = CStockMgr::Get();
      CStockList* stocks = nullptr;
      // The stock list is made just to read its first symbol and is released at once. If it cannot
      // be made or is empty, the symbol stays empty and the pane keeps the one it has.
      if (symbol.IsEmpty() && mgr && mgr->CreateStockListFor(&list, &stocks, TRUE) && stocks) {
        if (stocks->GetCount() > 0) stocks->GetSymbolID(0, symbol, FALSE);
        stocks->Release();
      }
    }
  } else if (symbol.IsEmpty()) {
    symbol = head;
  }
  if (symbol.IsEmpty()) return;
  // The lock holds back the symbol alone; a list in the same parameter has already been set by
  // now.
  if (respectLock && IsSymbolLocked()) return;
  if (symbol.CompareNoCase(m_strSymbolID) != 0) SetSymbolID(symbol, FALSE, FALSE);
}

BOOL CEffectModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

// The symbol is remembered only after a successful load. A file may name fewer others than
// kOthers, so the list is filled up with empty entries to that length; a longer one is left as it
// is.
BOOL CEffectModeData::Load(IAttrSet* set, int) {
  if (!LoadModeFields(set, *this, Fields())) return FALSE;
  m_strLoadedSymbolID = m_strSymbolID;
  while (m_arOthersID.GetSize() < kOthers) m_arOthersID.Add("");
  return TRUE;
}
