/*
 * Keeps the settings of pane mode 10: pane-wide options, and for each frequency code one
 * main-chart record and kSlotCount sub-chart records. A newly constructed object is the baseline
 * of the file format: saving leaves out records equal to it, and loading fills gaps from it or,
 * for older page versions, from the templates. Changing a constructor default therefore changes
 * how existing pages read. Methods ending in All write one value to every code, and their getters
 * read it back from code 1.
 */
#include "miratholm/layout/settings/kchart/CKChartModeData.h"

#include <utility>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/text/FreqIterator.h"
#include "miratholm/layout/settings/ModeFields.h"
#include "miratholm/quote/CStockMgr.h"

IMPLEMENT_DYNCREATE(CKChartModeData, CModeData)

namespace {

// Releases a child set when the scope ends, also when a helper throws.
class ChildSet {
 public:
  // Takes over the reference that GetChild or GetChildByAttr handed out, so callers must not
  // release it themselves. A null set is accepted; callers test get() before using it.
  explicit ChildSet(IAttrSet* set) : m_set(set) {}
  // Copying is ruled out because two holders would release the same set twice.
  ChildSet(const ChildSet&) = delete;
  ChildSet& operator=(const ChildSet&) = delete;
  ~ChildSet() {
    if (m_set) m_set->Release();
  }
  IAttrSet* get() const { return m_set; }

 private:
  IAttrSet* m_set;
};

// Codes count from 1 but the names in the file from 0: code 1 gives "Main0", code 2 gives "Main1".
// Saving and loading both come through here, which keeps them in step.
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
  // f cannot end the loop early. A caller that wants to stop has to keep a flag and return at once
  // for the remaining codes, as SaveRecords does.
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) f(it.GetCode());
}

// Bar width by m_statusIdx: index 0 gives 3, index 3 gives 8, index 20 gives 54. The array size
// follows kMaxStatusIdx, so raising that constant without adding widths would leave zeros at the
// end.
constexpr int kBarWidths[CKChartModeData::kMaxStatusIdx + 1] = {3,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22,
                                                                24, 27, 30, 33, 36, 39, 42, 46, 50, 54};

}  // namespace

// Works in three steps whose order matters: set up the templates, copy them to each code, then lay
// the frequency's own defaults over the copies. Copying later would wipe those defaults. The
// templates themselves never receive them here, which is why Load applies them again when it
// starts from a template.
CKChartModeData::CKChartModeData() : CModeData(10) {
  m_subTemplates[0].SetShown(TRUE);
  m_subTemplates[0].SetKind(0, 2000);
  m_subTemplates[0].SetKind(1, 2001);
  m_subTemplates[1].SetShown(TRUE);
  m_subTemplates[1].SetKind(1, 1004);
  m_subTemplates[2].SetShown(TRUE);
  m_subTemplates[2].SetKind(1, 1002);
  // Gives every code its records; Save and Load later read them from a fresh object with at(c).
  ForEachCode([this](int c) {
    m_mainByFreq[c] = m_mainTemplate;
    for (int i = 0; i < kSlotCount; ++i) m_subByFreq[static_cast<size_t>(i)][c] = m_subTemplates[static_cast<size_t>(i)];
  });
  ForEachCode([this](int c) {
    ApplyMADefaults(c, &m_mainByFreq[c]);
    for (int i = 0; i < kSlotCount; ++i) FillSubChartDefaults(c, &m_subByFreq[static_cast<size_t>(i)][c]);
  });
}

// Members are listed by hand, so a new member has to be added both here and in Swap. Left out
// here, it would silently take its default in every copy; left out of Swap, CopyFrom would not
// carry it over.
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

// Exchanges the base class's members as well as this class's own, one by one. Being noexcept, it
// is the step of AssignFrom that cannot fail halfway.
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

// Copies first and swaps afterwards: if the copy throws, this object is still unchanged. The
// former contents go away with the local copy, so pointers to records taken earlier must not be
// used after this.
CKChartModeData& CKChartModeData::AssignFrom(const CKChartModeData& other) {
  CKChartModeData copy(other);
  Swap(copy);
  return *this;
}

// ---- CModeData ----

void CKChartModeData::Validate() {
  // Repairs the settings in place: watch list, then symbol, then frequency, then sub-chart
  // parameters. The symbol step needs the list step before it, because an empty symbol is taken
  // from the list. Without a stock manager the first two are skipped and an empty symbol stays
  // empty.
  CModeData::Validate();
  // Comes before ResolveListID, which works on the stored id through a pointer, so the list is
  // saved under the id that was set.
  SaveWatchList();
  if (CStockMgr* mgr = CStockMgr::Get()) {
    mgr->ResolveListID(mgr->GetSymbolListMgr(), GetListID(FALSE), FALSE);
    if (m_symbolID.IsEmpty()) mgr->GetFirstSymbol(&m_symbolID, GetListID(TRUE));
  }
  // A frequency without records of its own (a damaged page) shows no chart: the daily one does.
  bool known = false;
  ForEachCode([&](int c) { known = known || c == m_freq; });
  if (!known) m_freq = kDefaultFreq;
  ForEachCode([this](int c) {
    for (int i = 0; i < kSlotCount; ++i) {
      CSubChartSetting* s = GetSubChartSetting(c, i);
      // A single -1 among the first three parameters has the slot filled with the defaults for
      // this frequency. The slot index is in range here, so s is not null.
      if (s->GetParam(0) == -1 || s->GetParam(1) == -1 || s->GetParam(2) == -1) FillSubChartDefaults(c, s);
    }
  });
}

// Does nothing for null, for settings of another pane mode, or for the object itself. CopyBaseFrom
// runs first; AssignFrom then also swaps in the base members that the copy constructor took.
void CKChartModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CKChartModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  AssignFrom(*o);
}

// Beyond the base's reset, only the watch list and the symbol are cleared here. The chart records,
// the templates and the frequency are not touched by this method. The symbol is stored with
// noCheck set, as an empty one is not meant to be looked up.
void CKChartModeData::ResetToDefaults() {
  CModeData::ResetToDefaults();
  CListID fresh;
  fresh.SetData(LISTID_USER, "", TRUE);
  SetListID(&fresh);
  SetSymbolID(CString(), TRUE, TRUE);
}

// The pointer leads to the member itself, not to a copy: what the caller changes through it
// changes the settings. With resolve set, the stored id is resolved in place first.
CListID* CKChartModeData::GetListID(BOOL resolve) {
  if (resolve) {
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->ResolveListID(mgr->GetSymbolListMgr(), &m_watchListID, FALSE);
  }
  return &m_watchListID;
}

void CKChartModeData::SetListID(CListID* id) {
  if (!id) return;
  // The id text is held in a local because SetData rewrites the same object it came from. The
  // caller's own id is changed by this call too, not just the stored copy.
  const CString text = id->GetID();
  id->SetData(id->GetType(), text, FALSE);
  m_watchListID = *id;
}

// For an empty symbol it returns FALSE and leaves out as it was. out may be null when the caller
// only wants to know whether there is a symbol.
BOOL CKChartModeData::GetSymbolID(CString* out) {
  if (m_symbolID.IsEmpty()) return FALSE;
  if (out) *out = m_symbolID;
  return TRUE;
}

BOOL CKChartModeData::SetSymbolID(const CString& symbol, BOOL noCheck, BOOL check) {
  // The look-up happens only with noCheck FALSE and check TRUE; every other combination stores the
  // text as given, even an empty one. When the look-up fails or there is no stock manager, the old
  // symbol is kept.
  if (!noCheck && check) {
    int type = 0;
    if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type)) return FALSE;
  }
  m_symbolID = symbol;
  return TRUE;
}

// Judges the symbol already stored; the argument is not used. Without a stock manager the answer
// is FALSE.
BOOL CKChartModeData::IsSymbolValid(const CString* /*offered*/) {
  int type = 0;
  return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, m_symbolID, CString(), &type);
}

// Clears what the pane shares with others, except what its flags mark as its own. The inspection
// window width has no such flag and goes back to 165, the same default as in the field table.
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

// FALSE does not have to mean an error: it is also the answer for a list that is not a user list
// and when there is no manager. Validate ignores the result.
BOOL CKChartModeData::SaveWatchList() {
  CStockMgr* mgr = CStockMgr::Get();
  return mgr && m_watchListID.GetType() == LISTID_USER && mgr->SaveSymbolList(&m_watchListID);
}

// ---- Persistence ----

BOOL CKChartModeData::SaveRecords(IAttrSet* set, int version, const CKChartModeData& fresh) {
  // Writes only records that differ from fresh, so a pane whose records are all at their defaults
  // adds no children. After the first failure, ok turns the remaining codes into no-ops.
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
      // A code's slots share one child name and are told apart by Index: slot 2 of code 2 is
      // "Sub1" with Index "2".
      ChildSet child(set->GetChildByAttr(NumberedName("Sub", c), "Index", SlotKey(i)));
      // Unlike a main record without a child set, a slot without one makes the whole save fail.
      if (!child.get() || !sub.Save(child.get(), i, version, &freshSub)) ok = FALSE;
    }
  });
  return ok;
}

// The font, the symbol, the watch list and the bar width are written only for an initialised
// pane, the font only where it is set; the flag words, the second-symbol flag and the empty-bar
// widths only when they are not their defaults. ShowTitle, LockSymbol and Freq are required on
// load: the rows read ahead of them stay read when one is missing.
const ModeFieldTable& CKChartModeData::Fields() {
  using D = CKChartModeData;
  // A custom row, because reading changes the value: a stored 1 becomes 2, and the next save
  // writes 2. It is static because the table below keeps its address.
  static const ModeCustomRow freq = {
      [](CAttrSetHelper& h, const char* key, CModeData& d) { h.SetAttr(key, static_cast<D&>(d).m_freq); },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        int& f = static_cast<D&>(d).m_freq;
        h.GetAttr(key, f);
        // Code 1 is no longer offered: it reads as code 2.
        if (f == 1) f = 2;
      }};
  // Built once on the first call and used by both Save and Load, so a key's name, default and
  // flags cannot differ between writing and reading.
  static const ModeFieldTable fields = {
      ModeBool("ShowTitle", &D::m_showTitle, true).With(ModeField::kRequired),
      ModeFontField().With(ModeField::kInitOnly | ModeField::kSkipDefault | ModeField::kLoadFirst),
      ModeText("SymbolID", &D::m_symbolID).With(ModeField::kInitOnly | ModeField::kLoadFirst),
      ModeList("WatchListID", &D::m_watchListID).With(ModeField::kInitOnly | ModeField::kLoadFirst),
      // The bar-width table has 21 entries: an index off it is brought to its nearest end.
      ModeInt("StatusIdx", &D::m_statusIdx, 3)
          .Range(0, kMaxStatusIdx)
          .With(ModeField::kInitOnly | ModeField::kLoadFirst | ModeField::kClamp),
      ModeBool("LockSymbol", &D::m_lockSymbol, false).With(ModeField::kRequired),
      ModeCustom("Freq", &freq).With(ModeField::kRequired),
      ModeBool("ShowGrid", &D::m_showGrid, true),
      ModeInt("LineWidth", &D::m_lineWidth, 1).Range(1, kMaxLineWidth),
      ModeBool("SymbolRotate", &D::m_symbolRotate, false),
      ModeInt("SymbolCycleTime", &D::m_symbolCycleTime, 5),
      ModeBool("ShowSymbolID", &D::m_showSymbolID, true),
      ModeBool("ShowHighLowPrice", &D::m_showHighLowPrice, false),
      ModeBool("FixedShowInspectWnd", &D::m_fixedShowInspectWnd, false),
      ModeInt("InspWndWidth", &D::m_inspWndWidth, 165),
      ModeIntList("ShowPan", [](CModeData& d) { return static_cast<D&>(d).m_showPan.data(); }, 4, 1)
          .With(ModeField::kPartialList),
      ModeInt("ShowDR", &D::m_showDR, 0),
      ModeInt("NullSize", &D::m_nullSize, 3).With(ModeField::kSkipDefault),
      ModeInt("TickNullSize", &D::m_tickNullSize, 3).With(ModeField::kSkipDefault),
      ModeUseUserFont().With(ModeField::kSkipDefault),
      ModeUseUserList().With(ModeField::kSkipDefault),
      ModeUseUserSymbol().With(ModeField::kSkipDefault),
      ModeBool("UserDualSymbol", &D::m_userDualSymbol, false).With(ModeField::kSkipDefault),
      ModeSyncTradeBar().With(ModeField::kSkipDefault),
  };
  return fields;
}

BOOL CKChartModeData::Save(IAttrSet* set, int version) {
  if (!set) return FALSE;
  // The baseline for SaveRecords, built anew for each save so that it carries the constructor's
  // defaults and nothing of this pane.
  const CKChartModeData fresh;
  try {
    // The records are written only if the fields succeeded. On failure the set may already hold
    // part of the settings, so the caller should not keep it.
    return SaveModeFields(set, *this, Fields()) && SaveRecords(set, version, fresh);
  } catch (CException* e) {
    // MFC exceptions arrive as pointers and have to be deleted by whoever catches them. Child sets
    // still open were released by ChildSet while the stack unwound.
    e->Delete();
    return FALSE;
  }
}

BOOL CKChartModeData::Load(IAttrSet* set, int version) {
  if (!set) return FALSE;
  auto* xml = dynamic_cast<CXmlAttrSet*>(set);
  if (xml) xml->SetKeepChildMode(true);
  // Stays false until everything has been read, so a load that stops early leaves the object
  // marked as not loaded, even though some members already have new values.
  m_loaded = false;
  const CKChartModeData fresh;
  try {
    const BOOL read = LoadModeFields(set, *this, Fields());
    // Noted before the result is checked: the symbol row is read ahead of the required keys, so
    // the symbol from the file is remembered even if one of those is missing. A later Validate may
    // fill m_symbolID but leaves this one alone.
    m_loadedSymbolID = m_symbolID;
    if (!read) return FALSE;

    {
      // The templates have to be read before the loop over the codes, since pages older than
      // version 109 take their missing records from them. A template without a child of its own
      // keeps its present values.
      ChildSet child(set->GetChild("Main"));
      if (child.get()) m_mainTemplate.Load(child.get(), version, &fresh.m_mainTemplate);
    }
    for (int i = 0; i < kSlotCount; ++i) {
      ChildSet child(set->GetChildByAttr("Sub", "Index", SlotKey(i)));
      if (child.get())
        m_subTemplates[static_cast<size_t>(i)].Load(child.get(), i, version, &fresh.m_subTemplates[static_cast<size_t>(i)]);
    }
    // What a missing record means depends on the page version. From 109 on it means "equal to the
    // defaults", matching SaveRecords, which leaves such records out. Before that it means "same
    // as the template". So a page of version 109 without "Main1" gives code 2 the constructor's
    // settings, while one of version 108 gives it the page's "Main" record.
    ForEachCode([&](int c) {
      CKChartMainSetting& main = m_mainByFreq[c];
      ChildSet child(set->GetChild(NumberedName("Main", c)));
      if (child.get()) {
        // Receives the same fresh record that SaveRecords passes when writing, so both sides
        // measure against one set of defaults.
        main.Load(child.get(), version, &fresh.m_mainByFreq.at(c));
      } else if (version >= 109) {
        main = fresh.m_mainTemplate;
        // The fresh template lacks the frequency's own moving-average defaults, so they are added
        // here as the constructor does.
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

// Writes the key, the check value, the frequency, the main template and the changed records, but
// not the field table. The symbol, watch list and pane options thus stay out of a template. A set
// that cannot give the "Main" child makes the call fail.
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
    // key and check are optional and are filled before "Main" is looked for, so they can hold
    // values even when the call returns FALSE. The frequency has been replaced by then too.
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

// Null for a slot outside 0 to kSlotCount - 1; the code is not checked. The pointer leads into
// this object and should not be kept across CopyFrom, which swaps the containers.
CSubChartSetting* CKChartModeData::GetSubChartSetting(int code, int slot) {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  return &m_subByFreq[static_cast<size_t>(slot)][code];
}

// Type 5 stands only while at least one of slots 0 to 4 is shown; with all five hidden the answer
// is 1. The stored type is not changed, so showing a slot again brings 5 back.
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

// Counts for the current frequency only: with a main chart and two shown slots the result is 3.
int CKChartModeData::CountVisibleAreas() {
  int n = HasMainChart(m_freq) ? 1 : 0;
  for (int i = 0; i < kSlotCount; ++i)
    if (IsSubChartShown(m_freq, i)) ++n;
  return n;
}

// For a slot out of range, the getters here give 0 and the setters do nothing.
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

// Hands back the slot so the caller can go on with it, or null when there is none.
CSubChartSetting* CKChartModeData::SetSubYRatio(int code, int slot, double r) {
  CSubChartSetting* s = GetSubChartSetting(code, slot);
  if (s) s->SetYRatio(r);
  return s;
}

// A type outside 0 to 6 is dropped without any report, and every code keeps the type it had.
void CKChartModeData::SetChartTypeAll(int type) {
  if (type < 0 || type > 6) return;
  ForEachCode([&](int c) { GetMainSetting(c)->SetType(type); });
}

void CKChartModeData::SetCoordTypeAll(int coord) {
  ForEachCode([&](int c) { GetMainSetting(c)->SetCoord(coord); });
}

// Only the index is checked, 0 to 2; the value goes to the records as it is.
BOOL CKChartModeData::SetOXAll(int i, int value) {
  if (i < 0 || i > 2) return FALSE;
  ForEachCode([&](int c) { GetMainSetting(c)->SetOX(i, value); });
  return TRUE;
}

BOOL CKChartModeData::GetOX(int i, int* out) {
  if (i < 0 || i > 2) return FALSE;
  // Code 1 stands for all codes, which holds after SetOXAll. Records loaded one by one may differ,
  // and then this tells only what code 1 has.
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

// Reads the current frequency's record, where GetCompareSymbol reads code 1. out is written even
// when the symbol is empty; the result tells the two cases apart.
BOOL CKChartModeData::GetCurrentCompareSymbol(CString* out) {
  const CString symbol = GetMainSetting(m_freq)->GetCompareSymbol();
  if (out) *out = symbol;
  return !symbol.IsEmpty();
}

BOOL CKChartModeData::FillCompareSymbol() {
  // A comparison symbol already in place is kept, so changing the main symbol does not replace it.
  if (!GetMainSetting(1)->GetCompareSymbol().IsEmpty()) return TRUE;
  CString symbol;
  // The main symbol's benchmark (its market's index, a derivative's underlying); for a symbol
  // without one, the watch list's first symbol.
  if (CStockMgr* mgr = CStockMgr::Get())
    if (m_symbolID.IsEmpty() || !mgr->GetBenchmarkSymbol(m_symbolID, &symbol) || symbol.IsEmpty())
      mgr->GetFirstSymbol(&symbol, GetListID(TRUE));
  // With no manager, or when neither source gives a symbol, this stores an empty text for every
  // code. The result is TRUE all the same.
  SetCompareSymbolAll(symbol);
  return TRUE;
}

// Exactly one of mainFlag and slot has to be -1; with both or neither, nothing changes. The chosen
// area gets state 2 and the others 3: (-1, 1) puts slot 1 at 2 and the main chart and other slots
// at 3, while (0, -1) picks the main chart. A slot given here must be in range, or no area would
// be the chosen one.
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

// State 1 is the ordinary one; HasSoloArea takes any other state, in any area, as a sign that one
// area stands alone.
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

// Tick frequencies have an empty-bar width of their own, so setting it for one tick code changes
// it for all of them, and likewise for the rest.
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
  // The symbol is looked up first; if that fails, the symbol, comparison symbol and frequency all
  // stay as they were. FillCompareSymbol has to follow, since it works out the benchmark from the
  // symbol just stored. The code is not checked here; Validate replaces one without records by
  // kDefaultFreq.
  const BOOL ok = SetSymbolID(symbol, FALSE, TRUE);
  if (ok) {
    FillCompareSymbol();
    m_freq = code;
  }
  return ok;
}

// Returns FALSE at the widest step and leaves the index alone, so a caller can tell that nothing
// changed. DecStatusIdx does the same at 0.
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
  // Brings the index into the table without changing the member: 25 reads as 20 and gives 54, -1
  // reads as 0 and gives 3.
  const int i = m_statusIdx < 0 ? 0 : m_statusIdx > kMaxStatusIdx ? kMaxStatusIdx : m_statusIdx;
  return kBarWidths[i];
}
