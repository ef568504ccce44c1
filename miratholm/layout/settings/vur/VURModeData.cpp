#include "miratholm/layout/settings/vur/VURModeData.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"

#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"
#include "miratholm/layout/settings/vur/TriggerSources.h"
#include "miratholm/quote/CStockMgr.h"

IMPLEMENT_DYNCREATE(VURModeData, CModeData)

namespace {
void Codes(CStringArray& to, std::initializer_list<int> codes) {
  to.RemoveAll();
  for (int c : codes) {
    CString s;
    s.Format("%d", c);
    to.Add(s);
  }
}
void DefaultFields(CStringArray& v) { Codes(v, {2, 3, 4, 5, 6, 7, 8, 9, 11}); }
void DefaultAlertFields(CStringArray& v) { Codes(v, {2, 3, 4, 6, -1, -8, -3}); }
// One slot a column the pane can show, none sized yet.
void DefaultWidths(CUIntArray& v) {
  v.SetSize(VURModeData::kFieldFlags);
  for (int i = 0; i < VURModeData::kFieldFlags; ++i) v.SetAt(i, 0u);
}

// The ticker's speed level (0 to 6) is written as it is; Load reads it last (a missing value
// gives level 4, one off the levels leaves the level as it was).
const ModeCustomRow kMarqueeRow{
    [](CAttrSetHelper& h, const char* key, CModeData& d) { h.SetAttr(key, static_cast<VURModeData&>(d).GetMarqueeData()); },
    nullptr,
    [](CModeData& d) { static_cast<VURModeData&>(d).SetMarqueeData(3); },
    [](CModeData& to, const CModeData& from) {
      static_cast<VURModeData&>(to).SetMarqueeData(static_cast<const VURModeData&>(from).GetMarqueeData());
    },
    [](const CModeData& a, const CModeData& b) {
      return static_cast<const VURModeData&>(a).GetMarqueeData() == static_cast<const VURModeData&>(b).GetMarqueeData();
    }};
}  // namespace

// Every key is optional: a missing or unreadable value takes its default.
const ModeFieldTable& VURModeData::Fields() {
  static const ModeFieldTable fields = {
      // The font and the list only of settings in use; the flags only when set.
      ModeFontField().With(ModeField::kInitOnly | ModeField::kSkipDefault),
      ModeList("ListID", &VURModeData::m_listID).With(ModeField::kInitOnly),
      ModeUseUserFont().With(ModeField::kSkipDefault),
      ModeUseUserList().With(ModeField::kSkipDefault),
      ModeUseUserSymbol().With(ModeField::kSkipDefault),
      ModeTitleField(&VURModeData::m_nShowTitle),
      ModeInt("LockSymbol", &VURModeData::m_nLockSymbol, 0),
      ModeInt("Column", &VURModeData::m_nColumn, 1),
      ModeInt("UIType", &VURModeData::m_nUIType, 1).With(ModeField::kSkipDefault),
      ModeInt("Type", &VURModeData::m_nType, 1),
      ModeCustom("MarqueeData", &kMarqueeRow),
      ModeInt("SortField", &VURModeData::m_nSortField, 0),
      ModeInt("StockList", &VURModeData::m_nStockList, 0).Range(0, INT_MAX),
      ModeInt("TitleList", &VURModeData::m_nTitleList, 0).Range(0, INT_MAX),
      ModeIntList("ShowMsg", [](CModeData& d) { return static_cast<VURModeData&>(d).m_nShowMsg; }, kMsgFlags, 1),
      ModeIntList("ShowField", [](CModeData& d) { return static_cast<VURModeData&>(d).m_nShowField; }, kFieldFlags, 1),
      ModeInt("NameField", &VURModeData::m_nNameField, 0),
      ModeInt("ShowHeader", &VURModeData::m_nShowHeader, 1),
      ModeInt("ShowUpDownSymbol", &VURModeData::m_nShowUpDownSymbol, 1),
      ModeInt("ShowSymbolIDField", &VURModeData::m_nShowSymbolIDField, 1),
      ModeInt("ShowSymbolnNameField", &VURModeData::m_nShowSymbolnNameField, 1),
      ModeInt("FilterProd", &VURModeData::m_nFilterProd, 0).With(ModeField::kSkipDefault),
      ModeCustom("TriggerSource", TriggerSourceRow()),
      ModeInt("SortColumn", &VURModeData::m_nSortColumn, -999),
      ModeInt("Ascending", &VURModeData::m_nAscending, 0),
      ModeInt("FirstCol", &VURModeData::m_nFirstCol, -1),
      ModeUInts("ColumnWidth", &VURModeData::m_arColumnWidth, DefaultWidths),
      ModeInt("AutoCol", &VURModeData::m_nAutoCol, 1),
      ModeTexts("SelectField", &VURModeData::m_arSelectField, DefaultFields),
      ModeTexts("CheckField", &VURModeData::m_arCheckField, DefaultFields),
      ModeTexts("AlertSelectField", &VURModeData::m_arAlertSelectField, DefaultAlertFields),
      ModeTexts("AlertCheckField", &VURModeData::m_arAlertCheckField, DefaultAlertFields),
  };
  return fields;
}

VURModeData::VURModeData() : CModeData(5) { ResetModeFields(*this, Fields()); }

void VURModeData::CopyFrom(const VURModeData& o) {
  CopyModeFields(*this, o, Fields());
  m_strSymbolID = o.m_strSymbolID;  // the link and extra texts belong to the tab they were made for
}

BOOL VURModeData::GetSymbolID(CString* out) {
  if (out) *out = m_strSymbolID;
  return m_strSymbolID.IsEmpty() ? FALSE : TRUE;
}

BOOL VURModeData::IsSymbolValid(const CString* /*offered*/) {
  int type = 0;
  return g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, m_strSymbolID, CString(), &type) ? TRUE : FALSE;
}

void VURModeData::ResetSharedSettingsKeepList() {
  if (!m_nUseUserFont) {
    m_font.SetFontSize(0);
    m_font.SetTextFontFace("");
    m_font.SetDigitFontFace("");
  }
  if (m_listID.GetType() != LISTID_USER)
    m_nUseUserList = 1;
  else
    m_listID.SetData(LISTID_USER, "", TRUE);
}

void VURModeData::SetColumnWidth(int index, int width, BOOL padded) {
  if (index < 0 || index >= m_arColumnWidth.GetSize()) return;
  m_arColumnWidth.SetAt(index, static_cast<UINT>(padded ? width + 6 : width));
}

void VURModeData::ResizeColumnWidths(int count) {
  if (count < 0 || count == m_arColumnWidth.GetSize()) return;
  m_arColumnWidth.RemoveAll();
  m_arColumnWidth.SetSize(count);
  for (int i = 0; i < count; ++i) m_arColumnWidth.SetAt(i, 0u);
}

void VURModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const VURModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyFrom(*o);
}

void VURModeData::ResetToDefaults() {
  CModeData::ResetToDefaults();
  m_listID.SetData(LISTID_USER, "", TRUE);
}

void VURModeData::ResetSharedSettings() {
  CModeData::ResetSharedSettings();
  if (!m_nUseUserList) m_listID.SetData(LISTID_USER, "", TRUE);
}

void VURModeData::SetListID(CListID* id) {
  if (id) m_listID.SetData(id->GetType(), id->GetID(), FALSE);
}

void VURModeData::RecomputeActiveTriggerSources() {
  m_bActiveChosen = false;
  m_activeTriggerSources.clear();
}

void VURModeData::GetActiveTriggerSources(std::vector<int>& out) const {
  if (m_bActiveChosen) {
    out = m_activeTriggerSources;
    return;
  }
  out.clear();
  for (int n : m_triggerSources)
    if (GetMonitorSourceKinds(0)->IsAvailable(n)) out.push_back(n);
}

void VURModeData::SetTriggerSources(const std::vector<int>& chosen) {
  auto has = [](const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); };
  std::vector<int> active, added, removed;
  GetActiveTriggerSources(active);
  for (int n : chosen)
    if (!has(active, n)) added.push_back(n);
  for (int n : active)
    if (!has(chosen, n)) removed.push_back(n);
  m_activeTriggerSources = chosen;
  m_bActiveChosen = true;
  std::vector<int> configured;
  for (int n = 0; n < kTriggerSourceCount; ++n)
    if (has(added, n) || (!has(removed, n) && has(m_triggerSources, n))) configured.push_back(n);
  m_triggerSources = configured;
}

const ModeCustomRow* VURModeData::TriggerSourceRow() {
  static const ModeCustomRow row{
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        CString text;
        for (int n : static_cast<VURModeData&>(d).m_triggerSources) {
          CString part;
          part.Format(text.IsEmpty() ? "%d" : ",%d", n);
          text += part;
        }
        h.SetAttr(key, text);
      },
      [](CAttrSetHelper& h, const char* key, CModeData& d) {
        auto& v = static_cast<VURModeData&>(d);
        CString text;
        h.GetOptionalAttr(key, text, CString());
        // An empty text keeps the sources as they are; one without any number gives both.
        if (!text.IsEmpty()) {
          v.m_triggerSources.clear();
          const char* p = text.GetString();
          while (*p) {
            const char* end = std::strchr(p, ',');
            const std::string part(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
            if (!part.empty()) v.m_triggerSources.push_back(std::atoi(part.c_str()));
            if (!end) break;
            p = end + 1;
          }
          if (v.m_triggerSources.empty()) v.m_triggerSources = {0, 1};
        }
        v.RecomputeActiveTriggerSources();
      },
      [](CModeData& d) {
        auto& v = static_cast<VURModeData&>(d);
        v.m_triggerSources = {0, 1};
        v.RecomputeActiveTriggerSources();
      },
      [](CModeData& to, const CModeData& from) {
        auto& t = static_cast<VURModeData&>(to);
        const auto& f = static_cast<const VURModeData&>(from);
        t.m_triggerSources = f.m_triggerSources;
        t.m_activeTriggerSources = f.m_activeTriggerSources;
        t.m_bActiveChosen = f.m_bActiveChosen;
      },
      [](const CModeData& a, const CModeData& b) {
        return static_cast<const VURModeData&>(a).m_triggerSources ==
               static_cast<const VURModeData&>(b).m_triggerSources;
      }};
  return &row;
}

void VURModeData::SetSelectField(const CStringArray& v) { CopyModeList(m_arSelectField, v); }
void VURModeData::SetCheckField(const CStringArray& v) { CopyModeList(m_arCheckField, v); }
void VURModeData::SetAlertSelectField(const CStringArray& v) { CopyModeList(m_arAlertSelectField, v); }
void VURModeData::SetAlertCheckField(const CStringArray& v) { CopyModeList(m_arAlertCheckField, v); }

BOOL VURModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

namespace {
// The alert columns the pane and its alert grid know: the special columns -9 .. -1 and the field
// codes 0 .. 11. Anything else in a stored list is dropped (and logged) rather than read as a
// column: "abc" would otherwise become code 0.
bool IsAlertCode(const CString& text) {
  const char* p = text.GetString();
  const char* digits = *p == '-' ? p + 1 : p;
  if (!*digits || std::strlen(digits) > 2) return false;
  for (const char* q = digits; *q; ++q)
    if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
  const int v = std::atoi(p);
  return v >= -9 && v <= 11;
}
void DropBadAlertCodes(CStringArray& list, const char* key) {
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
    if (IsAlertCode(list[i])) continue;
    GoxMainLog()(GOXLOG_INFO).Write("VURModeData: %s entry \"%s\" is no alert column, dropped", key, list[i].GetString());
    list.RemoveAt(i);
  }
}
}  // namespace

BOOL VURModeData::Load(IAttrSet* set, int) {
  if (!LoadModeFields(set, *this, Fields())) return FALSE;
  CAttrSetHelper h(set);
  // Only the list view (1) is a view of its own; anything else stored is the grid (0).
  if (m_nUIType != 1) m_nUIType = 0;
  // A missing list takes the list read before it: the checked fields the selectable ones, the
  // alert's selectable fields the selectable ones as stored, the alert's checked fields the
  // alert's selectable ones.
  CStringArray every;
  Codes(every, {2, 3, 4, 5, 6, 7, 8, 9, 11, -1, -2, -3, -4, -5, -6, -7, -8, -9});
  h.GetOptionalAttr("SelectField", m_arSelectField, every);
  CStringArray before;
  CopyModeList(before, m_arSelectField);
  h.GetOptionalAttr("CheckField", m_arCheckField, before);
  h.GetOptionalAttr("AlertSelectField", m_arAlertSelectField, before);
  CopyModeList(before, m_arAlertSelectField);
  h.GetOptionalAttr("AlertCheckField", m_arAlertCheckField, before);
  // The special columns (negative codes) are the alert view's alone.
  for (CStringArray* list : {&m_arSelectField, &m_arCheckField})
    for (INT_PTR i = list->GetSize() - 1; i >= 0; --i)
      if (std::atoi((*list)[i]) < 0) list->RemoveAt(i);
  DropBadAlertCodes(m_arAlertSelectField, "AlertSelectField");
  DropBadAlertCodes(m_arAlertCheckField, "AlertCheckField");
  int speed = 4;
  h.GetOptionalAttr("MarqueeData", speed, 4);
  if (speed >= 0 && speed <= 6) m_nMarqueeData = speed;
  return TRUE;
}

void VURModeData::Validate() {
  CModeData::Validate();
  SaveSymbolList();
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->ResolveListID(mgr->GetSymbolListMgr(), GetListID(FALSE), FALSE);
}

BOOL VURModeData::SaveSymbolList() { return m_listID.GetType() == LISTID_USER && SaveSymbolListToMgr(&m_listID); }
