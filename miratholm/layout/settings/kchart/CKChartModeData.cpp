#include "miratholm/layout/settings/kchart/CKChartModeData.h"

#include <utility>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/text/FreqIterator.h"
#include "miratholm/quote/CStockMgr.h"

IMPLEMENT_DYNCREATE(CKChartModeData, CModeData)

namespace {

// Releases a child set when the scope ends, also when a helper throws.
class ChildSet {
 public:
  explicit ChildSet(IAttrSet* set) : m_set(set) {}
  ChildSet(const ChildSet&) = delete;
  ChildSet& operator=(const ChildSet&) = delete;
  ~ChildSet() {
    if (m_set) m_set->Release();
  }
  IAttrSet* get() const { return m_set; }

 private:
  IAttrSet* m_set;
};

CString NumberedName(const char* base, int code) {
  CString name;
  name.Format("%s%d", base, code - 1);
  return name;
}

CString SlotKey(int slot) {
  CString key;
  key.Format("%d", slot);
  return key;
}

// The short display range: the fifteen codes that hold records.
template <typename F>
void ForEachCode(F f) {
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) f(it.GetCode());
}

constexpr int kBarWidths[CKChartModeData::kMaxStatusIdx + 1] = {3,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22,
                                                                24, 27, 30, 33, 36, 39, 42, 46, 50, 54};

}  // namespace

CKChartModeData::CKChartModeData() : CModeData(10) {
  m_subTemplates[0].SetShown(TRUE);
  m_subTemplates[0].SetKind(0, 2000);
  m_subTemplates[0].SetKind(1, 2001);
  m_subTemplates[1].SetShown(TRUE);
  m_subTemplates[1].SetKind(1, 1004);
  m_subTemplates[2].SetShown(TRUE);
  m_subTemplates[2].SetKind(1, 1002);
  ForEachCode([this](int c) {
    m_mainByFreq[c] = m_mainTemplate;
    for (int i = 0; i < kSlotCount; ++i) m_subByFreq[static_cast<size_t>(i)][c] = m_subTemplates[static_cast<size_t>(i)];
  });
  ForEachCode([this](int c) {
    ApplyMADefaults(c, &m_mainByFreq[c]);
    for (int i = 0; i < kSlotCount; ++i) FillSubChartDefaults(c, &m_subByFreq[static_cast<size_t>(i)][c]);
  });
}

CKChartModeData::CKChartModeData(const CKChartModeData& o)
    : CModeData(o),
      m_showTitle(o.m_showTitle),
      m_lockSymbol(o.m_lockSymbol),
      m_symbolID(o.m_symbolID),
      m_loadedSymbolID(o.m_loadedSymbolID),
      m_freq(o.m_freq),
      m_mainTemplate(o.m_mainTemplate),
      m_subTemplates(o.m_subTemplates),
      m_mainByFreq(o.m_mainByFreq),
      m_subByFreq(o.m_subByFreq),
      m_statusIdx(o.m_statusIdx),
      m_watchListID(o.m_watchListID),
      m_registry(o.m_registry),
      m_showGrid(o.m_showGrid),
      m_lineWidth(o.m_lineWidth),
      m_symbolRotate(o.m_symbolRotate),
      m_symbolCycleTime(o.m_symbolCycleTime),
      m_showSymbolID(o.m_showSymbolID),
      m_showHighLowPrice(o.m_showHighLowPrice),
      m_activeArea(o.m_activeArea),
      m_inspWndWidth(o.m_inspWndWidth),
      m_loaded(o.m_loaded),
      m_showPan(o.m_showPan),
      m_showRightScale(o.m_showRightScale),
      m_showMAMarks(o.m_showMAMarks),
      m_showValueLabels(o.m_showValueLabels),
      m_showMALabels(o.m_showMALabels),
      m_fixedShowInspectWnd(o.m_fixedShowInspectWnd),
      m_userDualSymbol(o.m_userDualSymbol),
      m_nullSize(o.m_nullSize),
      m_tickNullSize(o.m_tickNullSize),
      m_showDR(o.m_showDR) {}

void CKChartModeData::Swap(CKChartModeData& o) noexcept {
  std::swap(m_font, o.m_font);
  std::swap(m_nInit, o.m_nInit);
  std::swap(m_nPaneMode, o.m_nPaneMode);
  std::swap(m_nUseSystemFont, o.m_nUseSystemFont);
  std::swap(m_nUseUserFont, o.m_nUseUserFont);
  std::swap(m_nUseUserList, o.m_nUseUserList);
  std::swap(m_nUseUserSymbol, o.m_nUseUserSymbol);
  std::swap(m_nSyncTradeBar, o.m_nSyncTradeBar);
  std::swap(m_showTitle, o.m_showTitle);
  std::swap(m_lockSymbol, o.m_lockSymbol);
  std::swap(m_symbolID, o.m_symbolID);
  std::swap(m_loadedSymbolID, o.m_loadedSymbolID);
  std::swap(m_freq, o.m_freq);
  m_mainTemplate.Swap(o.m_mainTemplate);
  std::swap(m_subTemplates, o.m_subTemplates);
  m_mainByFreq.swap(o.m_mainByFreq);
  std::swap(m_subByFreq, o.m_subByFreq);
  std::swap(m_statusIdx, o.m_statusIdx);
  std::swap(m_watchListID, o.m_watchListID);
  m_registry.swap(o.m_registry);
  std::swap(m_showGrid, o.m_showGrid);
  std::swap(m_lineWidth, o.m_lineWidth);
  std::swap(m_symbolRotate, o.m_symbolRotate);
  std::swap(m_symbolCycleTime, o.m_symbolCycleTime);
  std::swap(m_showSymbolID, o.m_showSymbolID);
  std::swap(m_showHighLowPrice, o.m_showHighLowPrice);
  std::swap(m_activeArea, o.m_activeArea);
  std::swap(m_inspWndWidth, o.m_inspWndWidth);
  std::swap(m_loaded, o.m_loaded);
  std::swap(m_showPan, o.m_showPan);
  std::swap(m_showRightScale, o.m_showRightScale);
  std::swap(m_showMAMarks, o.m_showMAMarks);
  std::swap(m_showValueLabels, o.m_showValueLabels);
  std::swap(m_showMALabels, o.m_showMALabels);
  std::swap(m_fixedShowInspectWnd, o.m_fixedShowInspectWnd);
  std::swap(m_userDualSymbol, o.m_userDualSymbol);
  std::swap(m_nullSize, o.m_nullSize);
  std::swap(m_tickNullSize, o.m_tickNullSize);
  std::swap(m_showDR, o.m_showDR);
}

CKChartModeData& CKChartModeData::AssignFrom(const CKChartModeData& other) {
  CKChartModeData copy(other);
  Swap(copy);
  return *this;
}

// ---- CModeData ----

void CKChartModeData::Validate() {
  CModeData::Validate();
  SaveWatchList();
  if (CStockMgr* mgr = CStockMgr::Get()) {
    mgr->ResolveListID(mgr->GetSymbolListMgr(), GetListID(FALSE), FALSE);
    if (m_symbolID.IsEmpty()) mgr->GetFirstSymbol(&m_symbolID, GetListID(TRUE));
  }
  ForEachCode([this](int c) {
    for (int i = 0; i < kSlotCount; ++i) {
      CSubChartSetting* s = GetSubChartSetting(c, i);
      if (s->GetParam(0) == -1 || s->GetParam(1) == -1 || s->GetParam(2) == -1) FillSubChartDefaults(c, s);
    }
  });
}

void CKChartModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CKChartModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  AssignFrom(*o);
}

void CKChartModeData::ResetToDefaults() {
  CModeData::ResetToDefaults();
  CListID fresh;
  fresh.SetData(LISTID_USER, "", TRUE);
  SetListID(&fresh);
  SetSymbolID(CString(), TRUE, TRUE);
}

CListID* CKChartModeData::GetListID(BOOL resolve) {
  if (resolve) {
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->ResolveListID(mgr->GetSymbolListMgr(), &m_watchListID, FALSE);
  }
  return &m_watchListID;
}

void CKChartModeData::SetListID(CListID* id) {
  if (!id) return;
  const CString text = id->GetID();
  id->SetData(id->GetType(), text, FALSE);
  m_watchListID = *id;
}

BOOL CKChartModeData::GetSymbolID(CString* out) {
  if (m_symbolID.IsEmpty()) return FALSE;
  if (out) *out = m_symbolID;
  return TRUE;
}

BOOL CKChartModeData::SetSymbolID(const CString& symbol, BOOL noCheck, BOOL check) {
  if (!noCheck && check) {
    int type = 0;
    if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type)) return FALSE;
  }
  m_symbolID = symbol;
  return TRUE;
}

BOOL CKChartModeData::IsSymbolValid() {
  int type = 0;
  return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, m_symbolID, CString(), &type);
}

void CKChartModeData::ResetSharedSettings() {
  if (!m_nUseUserFont) {
    SetFontSize(0);
    SetTextFontFace("");
    SetDigitFontFace("");
  }
  if (!m_nUseUserSymbol) SetSymbolID(CString(), TRUE, FALSE);
  if (!m_nUseUserList) m_watchListID = CListID(LISTID_USER, "");
  m_inspWndWidth = 165;
  if (!m_userDualSymbol) SetCompareSymbolAll(CString());
}

BOOL CKChartModeData::SaveWatchList() {
  CStockMgr* mgr = CStockMgr::Get();
  return mgr && m_watchListID.GetType() == LISTID_USER && mgr->SaveSymbolList(&m_watchListID);
}

// ---- Persistence ----

BOOL CKChartModeData::SaveRecords(IAttrSet* set, int version, const CKChartModeData& fresh) {
  BOOL ok = TRUE;
  ForEachCode([&](int c) {
    if (!ok) return;
    const CKChartMainSetting& main = m_mainByFreq[c];
    const CKChartMainSetting& freshMain = fresh.m_mainByFreq.at(c);
    if (main != freshMain) {
      ChildSet child(set->GetChild(NumberedName("Main", c)));
      // A set that cannot hold the child: this code's slots are left out too.
      if (!child.get()) return;
      if (!main.Save(child.get(), version, &freshMain)) ok = FALSE;
    }
    for (int i = 0; i < kSlotCount && ok; ++i) {
      const CSubChartSetting& sub = m_subByFreq[static_cast<size_t>(i)][c];
      const CSubChartSetting& freshSub = fresh.m_subByFreq[static_cast<size_t>(i)].at(c);
      if (sub == freshSub) continue;
      ChildSet child(set->GetChildByAttr(NumberedName("Sub", c), "Index", SlotKey(i)));
      if (!child.get() || !sub.Save(child.get(), i, version, &freshSub)) ok = FALSE;
    }
  });
  return ok;
}

BOOL CKChartModeData::Save(IAttrSet* set, int version) {
  if (!set) return FALSE;
  const CKChartModeData fresh;
  try {
    CAttrSetHelper h(set);
    h.SetAttr("ShowTitle", m_showTitle);
    if (IsInitialized()) {
      if (GetFontSize() != 0) h.SetAttr("FontSize", GetFontSize());
      if (!GetTextFontFace().IsEmpty()) h.SetAttr("TextFontFace", GetTextFontFace());
      if (!GetDigitFontFace().IsEmpty()) h.SetAttr("DigitFontFace", GetDigitFontFace());
      h.SetAttr("SymbolID", m_symbolID);
      h.SetAttr("WatchListID", m_watchListID.ToString());
      h.SetAttr("StatusIdx", m_statusIdx);
    }
    h.SetAttr("LockSymbol", m_lockSymbol);
    h.SetAttr("Freq", m_freq);
    h.SetAttr("ShowGrid", m_showGrid);
    h.SetAttr("LineWidth", m_lineWidth);
    h.SetAttr("SymbolRotate", m_symbolRotate);
    h.SetAttr("SymbolCycleTime", m_symbolCycleTime);
    h.SetAttr("ShowSymbolID", m_showSymbolID);
    h.SetAttr("ShowHighLowPrice", m_showHighLowPrice);
    h.SetAttr("FixedShowInspectWnd", m_fixedShowInspectWnd != 0);
    h.SetAttr("InspWndWidth", m_inspWndWidth);
    h.SetAttr("ShowPan", m_showPan.data(), static_cast<int>(m_showPan.size()));
    h.SetAttr("ShowDR", m_showDR);
    if (m_nullSize != fresh.m_nullSize) h.SetAttr("NullSize", m_nullSize);
    if (m_tickNullSize != fresh.m_tickNullSize) h.SetAttr("TickNullSize", m_tickNullSize);
    if (m_nUseUserFont) h.SetAttr("UseUserFont", m_nUseUserFont);
    if (m_nUseUserList) h.SetAttr("UseUserList", m_nUseUserList);
    if (m_nUseUserSymbol) h.SetAttr("UseUserSymbol", m_nUseUserSymbol);
    if (m_userDualSymbol) h.SetAttr("UserDualSymbol", true);
    if (m_nSyncTradeBar) h.SetAttr("SyncTradeBar", m_nSyncTradeBar);
    return SaveRecords(set, version, fresh);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CKChartModeData::Load(IAttrSet* set, int version) {
  if (!set) return FALSE;
  auto* xml = dynamic_cast<CXmlAttrSet*>(set);
  if (xml) xml->SetKeepChildMode(true);
  m_loaded = false;
  const CKChartModeData fresh;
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
    h.GetOptionalAttr("SymbolID", m_symbolID, "");
    m_loadedSymbolID = m_symbolID;
    h.GetOptionalAttr("WatchListID", value, "");
    m_watchListID = CListID();
    if (!value.IsEmpty()) m_watchListID.FromString(value);
    h.GetOptionalAttr("StatusIdx", m_statusIdx, 3);
    // The bar-width table has 21 entries: an index off it is brought to its nearest end.
    if (m_statusIdx < 0) m_statusIdx = 0;
    if (m_statusIdx > kMaxStatusIdx) m_statusIdx = kMaxStatusIdx;
    h.GetAttr("ShowTitle", m_showTitle);
    h.GetAttr("LockSymbol", m_lockSymbol);
    h.GetAttr("Freq", m_freq);
    if (m_freq == 1) m_freq = 2;
    h.GetOptionalAttr("LineWidth", m_lineWidth, 1);
    h.GetOptionalAttr("ShowGrid", m_showGrid, true);
    h.GetOptionalAttr("SymbolRotate", m_symbolRotate, false);
    h.GetOptionalAttr("SymbolCycleTime", m_symbolCycleTime, 5);
    h.GetOptionalAttr("ShowSymbolID", m_showSymbolID, true);
    h.GetOptionalAttr("ShowHighLowPrice", m_showHighLowPrice, false);
    bool fixed = false;
    h.GetOptionalAttr("FixedShowInspectWnd", fixed, false);
    m_fixedShowInspectWnd = fixed;
    h.GetOptionalAttr("InspWndWidth", m_inspWndWidth, 165);
    h.GetOptionalAttr("UseUserFont", m_nUseUserFont, 0);
    h.GetOptionalAttr("UseUserList", m_nUseUserList, 0);
    h.GetOptionalAttr("UseUserSymbol", m_nUseUserSymbol, 0);
    h.GetOptionalAttr("SyncTradeBar", m_nSyncTradeBar, 0);
    h.GetOptionalAttr("UserDualSymbol", m_userDualSymbol, false);
    h.GetOptionalAttr("NullSize", m_nullSize, fresh.m_nullSize);
    h.GetOptionalAttr("TickNullSize", m_tickNullSize, fresh.m_tickNullSize);
    static constexpr int kPanDefaults[4] = {1, 1, 1, 1};
    h.GetOptionalAttr("ShowPan", m_showPan.data(), 4, kPanDefaults);
    h.GetOptionalAttr("ShowDR", m_showDR, 0);

    {
      ChildSet child(set->GetChild("Main"));
      if (child.get()) m_mainTemplate.Load(child.get(), version, &fresh.m_mainTemplate);
    }
    for (int i = 0; i < kSlotCount; ++i) {
      ChildSet child(set->GetChildByAttr("Sub", "Index", SlotKey(i)));
      if (child.get())
        m_subTemplates[static_cast<size_t>(i)].Load(child.get(), i, version, &fresh.m_subTemplates[static_cast<size_t>(i)]);
    }
    ForEachCode([&](int c) {
      CKChartMainSetting& main = m_mainByFreq[c];
      ChildSet child(set->GetChild(NumberedName("Main", c)));
      if (child.get()) {
        main.Load(child.get(), version, &fresh.m_mainByFreq.at(c));
      } else if (version >= 109) {
        main = fresh.m_mainTemplate;
        ApplyMADefaults(c, &main);
      } else {
        main = m_mainTemplate;
      }
      for (int i = 0; i < kSlotCount; ++i) {
        CSubChartSetting& sub = m_subByFreq[static_cast<size_t>(i)][c];
        const CSubChartSetting& freshSub = fresh.m_subByFreq[static_cast<size_t>(i)].at(c);
        ChildSet subChild(set->GetChildByAttr(NumberedName("Sub", c), "Index", SlotKey(i)));
        if (subChild.get()) {
          sub.Load(subChild.get(), i, version, &freshSub);
        } else if (version >= 109) {
          sub = freshSub;
          FillSubChartDefaults(c, &sub);
        } else {
          sub = m_subTemplates[static_cast<size_t>(i)];
        }
      }
    });
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  m_loaded = true;
  if (xml) xml->SetKeepChildMode(false);
  return TRUE;
}

BOOL CKChartModeData::SaveTemplate(IAttrSet* set, int version, const CString& key, int check) {
  if (!set) return FALSE;
  const CKChartModeData fresh;
  try {
    CAttrSetHelper h(set);
    h.SetAttr("StrKey", key);
    h.SetAttr("BCheck", check);
    h.SetAttr("Freq", m_freq);
    {
      ChildSet child(set->GetChild("Main"));
      if (!child.get() || !m_mainTemplate.Save(child.get(), version, &fresh.m_mainTemplate)) return FALSE;
    }
    return SaveRecords(set, version, fresh);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CKChartModeData::LoadTemplate(IAttrSet* set, int version, CString* key, int* check) {
  if (!set) return FALSE;
  m_loaded = false;
  const CKChartModeData fresh;
  try {
    CAttrSetHelper h(set);
    CString keyText;
    h.GetOptionalAttr("StrKey", keyText, "");
    if (key) *key = keyText;
    h.GetAttr("Freq", m_freq);
    int checkValue = 0;
    h.GetAttr("BCheck", checkValue);
    if (check) *check = checkValue;
    {
      ChildSet child(set->GetChild("Main"));
      if (!child.get()) return FALSE;
      m_mainTemplate.Load(child.get(), version, &fresh.m_mainTemplate);
    }
    ForEachCode([&](int c) {
      ChildSet child(set->GetChild(NumberedName("Main", c)));
      if (!child.get()) {
        m_mainByFreq[c] = m_mainTemplate;
        return;
      }
      m_mainByFreq[c].Load(child.get(), version, &fresh.m_mainByFreq.at(c));
      for (int i = 0; i < kSlotCount; ++i) {
        CSubChartSetting& sub = m_subByFreq[static_cast<size_t>(i)][c];
        ChildSet subChild(set->GetChildByAttr(NumberedName("Sub", c), "Index", SlotKey(i)));
        if (subChild.get())
          sub.Load(subChild.get(), i, version, &fresh.m_subByFreq[static_cast<size_t>(i)].at(c));
        else
          sub = m_subTemplates[static_cast<size_t>(i)];
      }
    });
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  m_loaded = true;
  return m_loaded;
}

// ---- Per frequency ----

CKChartMainSetting* CKChartModeData::GetMainSetting(int code) { return &m_mainByFreq[code]; }

CSubChartSetting* CKChartModeData::GetSubChartSetting(int code, int slot) {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  return &m_subByFreq[static_cast<size_t>(slot)][code];
}

int CKChartModeData::GetChartType(int code) {
  const int t = GetMainSetting(code)->GetType();
  if (t != 5) return t;
  for (int i = 0; i < 5; ++i)
    if (IsSubChartShown(code, i)) return t;
  return 1;
}

BOOL CKChartModeData::IsSubChartShown(int code, int slot) {
  CSubChartSetting* s = GetSubChartSetting(code, slot);
  return s && s->IsShown();
}

int CKChartModeData::CountVisibleAreas() {
  int n = HasMainChart(m_freq) ? 1 : 0;
  for (int i = 0; i < kSlotCount; ++i)
    if (IsSubChartShown(m_freq, i)) ++n;
  return n;
}

int CKChartModeData::GetSubY(int code, int slot) {
  CSubChartSetting* s = GetSubChartSetting(code, slot);
  return s ? s->GetY() : 0;
}

void CKChartModeData::SetSubY(int code, int slot, int y) {
  if (CSubChartSetting* s = GetSubChartSetting(code, slot)) s->SetY(y);
}

double CKChartModeData::GetSubYRatio(int code, int slot) {
  CSubChartSetting* s = GetSubChartSetting(code, slot);
  return s ? s->GetYRatio() : 0.0;
}

CSubChartSetting* CKChartModeData::SetSubYRatio(int code, int slot, double r) {
  CSubChartSetting* s = GetSubChartSetting(code, slot);
  if (s) s->SetYRatio(r);
  return s;
}

void CKChartModeData::SetChartTypeAll(int type) {
  if (type < 0 || type > 6) return;
  ForEachCode([&](int c) { GetMainSetting(c)->SetType(type); });
}

void CKChartModeData::SetCoordTypeAll(int coord) {
  ForEachCode([&](int c) { GetMainSetting(c)->SetCoord(coord); });
}

BOOL CKChartModeData::SetOXAll(int i, int value) {
  if (i < 0 || i > 2) return FALSE;
  ForEachCode([&](int c) { GetMainSetting(c)->SetOX(i, value); });
  return TRUE;
}

BOOL CKChartModeData::GetOX(int i, int* out) {
  if (i < 0 || i > 2) return FALSE;
  if (out) *out = GetMainSetting(1)->GetOX(i);
  return TRUE;
}

BOOL CKChartModeData::SetTLBAll(int value) {
  ForEachCode([&](int c) { GetMainSetting(c)->SetTLB(value); });
  return TRUE;
}

BOOL CKChartModeData::GetTLB(int* out) {
  if (out) *out = GetMainSetting(1)->GetTLB();
  return TRUE;
}

BOOL CKChartModeData::SetCompareSymbolAll(const CString& text) {
  ForEachCode([&](int c) { GetMainSetting(c)->SetCompareSymbol(text); });
  return TRUE;
}

BOOL CKChartModeData::GetCompareSymbol(CString* out) {
  if (out) *out = GetMainSetting(1)->GetCompareSymbol();
  return TRUE;
}

BOOL CKChartModeData::GetCurrentCompareSymbol(CString* out) {
  const CString symbol = GetMainSetting(m_freq)->GetCompareSymbol();
  if (out) *out = symbol;
  return !symbol.IsEmpty();
}

BOOL CKChartModeData::FillCompareSymbol() {
  if (!GetMainSetting(1)->GetCompareSymbol().IsEmpty()) return TRUE;
  CString symbol;
  // The quote library names no benchmark per symbol: the watch list's first symbol stands in.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->GetFirstSymbol(&symbol, GetListID(TRUE));
  SetCompareSymbolAll(symbol);
  return TRUE;
}

void CKChartModeData::SetSoloArea(int code, int mainFlag, int slot) {
  CKChartMainSetting* main = GetMainSetting(code);
  if (mainFlag == -1) {
    if (slot == -1) return;
    main->SetAreaState(3);
    for (int i = 0; i < kSlotCount; ++i) GetSubChartSetting(code, i)->SetAreaState(i == slot ? 2 : 3);
    return;
  }
  if (slot != -1) return;
  main->SetAreaState(2);
  for (int i = 0; i < kSlotCount; ++i) GetSubChartSetting(code, i)->SetAreaState(3);
}

void CKChartModeData::RestoreAreas(int code) {
  GetMainSetting(code)->SetAreaState(1);
  for (int i = 0; i < kSlotCount; ++i) GetSubChartSetting(code, i)->SetAreaState(1);
}

BOOL CKChartModeData::HasSoloArea(int code) {
  if (GetMainSetting(code)->GetAreaState() != 1) return TRUE;
  for (int i = 0; i < kSlotCount; ++i)
    if (GetSubChartSetting(code, i)->GetAreaState() != 1) return TRUE;
  return FALSE;
}

int CKChartModeData::GetNullSizeFor(int code) {
  return CFrequencyUtility::IsTick(code) ? m_tickNullSize : m_nullSize;
}

void CKChartModeData::SetNullSizeFor(int code, int size) {
  (CFrequencyUtility::IsTick(code) ? m_tickNullSize : m_nullSize) = size;
}

// ---- Pane-wide ----

void CKChartModeData::GetSymbolAndFreq(CString* symbol, int* code) const {
  if (symbol) *symbol = m_symbolID;
  if (code) *code = m_freq;
}

BOOL CKChartModeData::SetSymbolAndFreq(const CString& symbol, int code) {
  const BOOL ok = SetSymbolID(symbol, FALSE, TRUE);
  if (ok) {
    FillCompareSymbol();
    m_freq = code;
  }
  return ok;
}

BOOL CKChartModeData::IncStatusIdx() {
  if (m_statusIdx >= kMaxStatusIdx) return FALSE;
  ++m_statusIdx;
  return TRUE;
}

BOOL CKChartModeData::DecStatusIdx() {
  if (m_statusIdx <= 0) return FALSE;
  --m_statusIdx;
  return TRUE;
}

int CKChartModeData::GetBarWidth() const {
  const int i = m_statusIdx < 0 ? 0 : m_statusIdx > kMaxStatusIdx ? kMaxStatusIdx : m_statusIdx;
  return kBarWidths[i];
}
