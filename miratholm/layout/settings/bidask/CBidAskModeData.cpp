/*
 * Describes the pane's persisted settings as one table of rows, which construction, assignment,
 * reset, save and load all run over, so that a setting is named in one place. Load then translates
 * old frequencies, and Validate mends values outside their range. Market symbols are recognised by
 * walking the symbol-list manager's groups, reached through g_pStockMgr; while that pointer is
 * null the walk visits nothing and the lookups answer FALSE or -1.
 */
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"

#include <cstring>
#include <vector>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"

#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"

IMPLEMENT_DYNCREATE(CBidAskModeData, CModeData)

namespace {
// A file without a chart list offers every kind; a new object has none (which shows them all too).
void AllChartKinds(CUIntArray& ids) {
  // The list passed in may already hold ids; without this the kinds 0 to 9 would be added behind
  // them.
  ids.RemoveAll();
  for (UINT k = 0; k < 10; ++k) ids.Add(k);
}
}  // namespace

// The symbol and the frequency are required: a file without them does not load. Every other
// key is optional, and most are written only when they differ from their defaults; the font
// block only for an initialised object.
const ModeFieldTable& CBidAskModeData::Fields() {
  using F = ModeField;
  // Built on the first call and shared by all objects, as the rows name members rather than
  // addresses in one object. Row order matters: a load stops at a missing required key, so without
  // Freq the ID has already changed while ChartID has not. The two chart rows carry kNoReset
  // because their default, all ten kinds, is meant for a file without the key and not for a reset.
  static const ModeFieldTable fields = {
      ModeFontField().With(F::kInitOnly | F::kSkipDefault),
      ModeTitleField(&CBidAskModeData::m_nShowTitle).With(F::kSkipDefault),
      ModeInt("TopSize", &CBidAskModeData::m_nTopSize, 1).With(F::kSkipDefault),
      ModeInt("DownSize", &CBidAskModeData::m_nDownSize, 1).With(F::kSkipDefault),
      ModeText("ID", &CBidAskModeData::m_strID, "TSE.TW").With(F::kRequired),
      ModeInt("ShowChart", &CBidAskModeData::m_nShowChart, 1).With(F::kSkipDefault),
      ModeInt("ShowTab", &CBidAskModeData::m_nShowTab, 1).With(F::kSkipDefault),
      ModeInt("ShowTable", &CBidAskModeData::m_nShowTable, 1).With(F::kSkipDefault),
      ModeInt("Freq", &CBidAskModeData::m_nFreq, 105).With(F::kRequired),
      ModeInt("Type", &CBidAskModeData::m_nType, 5).With(F::kSkipDefault),
      ModeInt("Rotate", &CBidAskModeData::m_nRotate, 0).With(F::kSkipDefault),
      ModeInt("CycleTime", &CBidAskModeData::m_nCycleTime, 5),
      ModeInt("LineWidth", &CBidAskModeData::m_nLineWidth, 2).With(F::kSkipDefault),
      ModeInt("DataMode", &CBidAskModeData::m_nDataMode, 1),
      ModeInt("DataType", &CBidAskModeData::m_nDataType, 0),
      ModeInt("UpDownLimit", &CBidAskModeData::m_nUpDownLimit, 1),
      ModeUInts("ChartID", &CBidAskModeData::m_arChartID, AllChartKinds).With(F::kNoReset),
      ModeUInts("SelectChartID", &CBidAskModeData::m_arSelectChartID, AllChartKinds).With(F::kNoReset),
      ModeIntList("ShowCol", [](CModeData& d) { return static_cast<CBidAskModeData&>(d).m_nShowCol; }, kColumns, 1),
      ModeUseUserFont().With(F::kSkipDefault),
      ModeUseUserList().With(F::kSkipDefault),
      ModeUseUserSymbol().With(F::kSkipDefault),
      ModeIntList("BidAskSet", [](CModeData& d) { return static_cast<CBidAskModeData&>(d).m_nBidAskSet; }, kChoices, 0),
  };
  return fields;
}

// The reset gives the arrays their row defaults: the member initialisers leave the column flags at
// 0, while the ShowCol row makes each of them 1.
CBidAskModeData::CBidAskModeData() : CModeData(7) { ResetModeFields(*this, Fields()); }

CBidAskModeData& CBidAskModeData::operator=(const CBidAskModeData& o) {
  CopyModeFields(*this, o, Fields());
  return *this;
}

// A null, an object of another class or the object itself changes nothing; the cast answers null
// for the first two.
void CBidAskModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CBidAskModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

// The chart lists are emptied by hand because the table's reset passes over them. Empty lists make
// GetShownChartIDs offer all ten kinds.
void CBidAskModeData::ResetToDefaults() {
  ResetModeFields(*this, Fields());
  m_arChartID.RemoveAll();
  m_arSelectChartID.RemoveAll();
  CModeData::ResetToDefaults();
}

void CBidAskModeData::SetListParam(const CString& part) {
  // "symbol|list" or a symbol alone; a list alone ("5,2330.TW,...") names no one symbol.
  const int bar = part.Find('|');
  // "2603.TW|5,ID_1" gives 2603.TW and "2317.TW" is taken whole. "5,2330.TW,2454.TW" has a comma
  // but no bar, so it gives an empty text and m_strID stays as it was.
  CString symbol = bar >= 0 ? part.Left(bar) : (part.Find(',') < 0 ? part : CString());
  symbol.Trim();
  if (!symbol.IsEmpty()) m_strID = symbol;
}

BOOL CBidAskModeData::GetSymbolID(CString* out) {
  if (!out) return FALSE;
  *out = m_strID;
  return !m_strID.IsEmpty();
}

void CBidAskModeData::SetChartID(const CUIntArray& v) { CopyModeList(m_arChartID, v); }
void CBidAskModeData::SetSelectChartID(const CUIntArray& v) { CopyModeList(m_arSelectChartID, v); }

BOOL CBidAskModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

// The old values must be translated before Validate runs: it would turn a stored 1 into 105,
// whereas here it becomes 101. The result of the load is kept aside and returned unchanged.
BOOL CBidAskModeData::Load(IAttrSet* set, int) {
  const BOOL ok = LoadModeFields(set, *this, Fields());
  // Older files wrote the minute frequencies as 1 and 5.
  if (m_nFreq == 1) m_nFreq = 101;
  else if (m_nFreq == 5) m_nFreq = 105;
  return ok;
}

void CBidAskModeData::Validate() {
  if (!m_nShowChart && !m_nShowTable) m_nShowTable = 1;
  // 101 is the one value below 105 that passes: 100 becomes 105, while 101 and 200 stay, as there
  // is no upper limit.
  if (m_nFreq < 105 && m_nFreq != 101) m_nFreq = 105;
  if (m_nType < 1 || m_nType > 10) m_nType = 5;
  CModeData::Validate();
}

IMPLEMENT_DYNCREATE(CBidAskModeData_Unused, CBidAskModeData)

std::vector<unsigned> CBidAskModeData::GetShownChartIDs() const {
  std::vector<unsigned> ids;
  // An empty ChartID decides first, so marked kinds count only beside a list: with ChartID empty
  // and 7 marked, all ten kinds come back.
  if (m_arChartID.GetSize() == 0) {
    for (unsigned k = 0; k < 10; ++k) ids.push_back(k);
    return ids;
  }
  const CUIntArray& list = m_arSelectChartID.GetSize() > 0 ? m_arSelectChartID : m_arChartID;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) ids.push_back(list[i]);
  return ids;
}

// Top-level groups are read under handle 0 and sub-groups under their parent's handle. A group
// that cannot be read, or a sub-group without symbols, is skipped but still uses up its index, so
// if sub-group 0 is empty the next one is visited as place 1.
bool CBidAskModeData::WalkMarketGroups(const MarketGroupVisit& visit) {
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (lists == nullptr) return false;
  const int tops = lists->GetGroupCount(4, 0);
  for (int t = 0; t < tops; ++t) {
    HalpGroupInfo top{};
    int hTop = 0;
    if (!lists->GetGroupInfo(4, 0, t, &top) || !lists->GetGroupHandle(4, top.szID, &hTop, 0)) continue;
    const int subs = lists->GetGroupCount(4, hTop);
    for (int i = 0; i < subs; ++i) {
      HalpGroupInfo sub{};
      int hSub = 0;
      if (!lists->GetGroupInfo(4, hTop, i, &sub)) continue;
      CString path;
      path.Format("%s,%s", top.szID, sub.szID);
      if (!lists->GetGroupHandle(4, path, &hSub, 0)) continue;
      const int count = lists->GetGroupSymbolCount(hSub);
      if (count <= 0) continue;
      // A symbol whose details cannot be read is left out, so the list may be shorter than count
      // or even empty, and a visitor has to cope with that.
      std::vector<CString> symbols;
      for (int k = 0; k < count; ++k) {
        SymbolInfo info{};
        if (lists->GetGroupSymbolInfo(hSub, k, &info)) symbols.emplace_back(info.szSymbol);
      }
      // The place restarts at 0 in each top-level group, so it does not identify a sub-group
      // across different tops.
      if (visit(i, CString(sub.szName), symbols)) return true;
    }
  }
  return false;
}

// With the sub-groups "TSE.TW" and "OTC.TW,FITX*1.TF", the symbols TSE.TW and FITX*1.TF match and
// OTC.TW does not. The comparison is case-sensitive, and the emptiness check must come before
// back().
BOOL CBidAskModeData::IsMarketSymbol(const CString& symbol) {
  if (symbol.IsEmpty()) return FALSE;
  return WalkMarketGroups([&](int, const CString&, const std::vector<CString>& symbols) {
    return !symbols.empty() && std::strcmp(symbols.back().GetString(), symbol.GetString()) == 0;
  });
}

BOOL CBidAskModeData::IsSymbolValid(const CString* offered) { return offered != nullptr && IsMarketSymbol(*offered); }

// The argument is a whole joined list: a sub-group of OTC.TW and FITX*1.TF is found by
// "OTC.TW,FITX*1.TF" and by neither symbol alone. Answering true ends the walk, so the first match
// in the manager's order wins.
int CBidAskModeData::MarketGroupIndex(const CString& symbol) {
  int found = -1;
  if (symbol.IsEmpty()) return found;
  WalkMarketGroups([&](int place, const CString&, const std::vector<CString>& symbols) {
    CString joined;
    for (const CString& s : symbols) joined += (joined.IsEmpty() ? "" : ",") + s;
    if (joined != symbol) return false;
    found = place;
    return true;
  });
  return found;
}
