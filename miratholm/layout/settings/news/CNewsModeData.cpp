#include "miratholm/layout/settings/news/CNewsModeData.h"

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/SysParam.h"

IMPLEMENT_DYNCREATE(CNewsModeData, CModeData)

namespace {
void CopyStrings(CStringArray& to, const CStringArray& from) {
  if (&to == &from) return;
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

// Keeps v when it is one of 1..3, else the default.
int InRange(int v, int def) { return v >= 1 && v <= 3 ? v : def; }

template <size_t N>
void Put(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  for (size_t i = 0; text && i + 1 < N && text[i]; ++i) field[i] = text[i];
}

CNewsSourceList::Filler& TheFiller() {
  static CNewsSourceList::Filler filler;
  return filler;
}
}  // namespace

CNewsModeData::CNewsModeData() : CModeData(11) {}

CNewsModeData::CNewsModeData(const CNewsModeData& other) : CModeData(other) { CopyValues(other); }

void CNewsModeData::SetDefaults() {
  m_nType = 1;
  m_nSpeed = 2;
  m_nShowTitle = 1;
  m_nShowDetailWnd = m_nFilterSymbol = m_nFilterProvider = m_nFilterCat = m_nTopSize = m_nDownSize = 0;
  m_arProvider.RemoveAll();
  m_arCat.RemoveAll();
  m_listID = CListID();
}

void CNewsModeData::CopyValues(const CNewsModeData& o) {
  if (&o == this) return;
  m_font = o.m_font;
  m_listID.SetData(o.m_listID.GetType(), o.m_listID.GetID(), FALSE);
  m_nType = o.m_nType;
  m_nSpeed = o.m_nSpeed;
  m_nTopSize = o.m_nTopSize;
  m_nDownSize = o.m_nDownSize;
  m_nFilterSymbol = o.m_nFilterSymbol;
  m_nFilterProvider = o.m_nFilterProvider;
  m_nFilterCat = o.m_nFilterCat;
  CopyStrings(m_arProvider, o.m_arProvider);
  CopyStrings(m_arCat, o.m_arCat);
  m_nShowTitle = o.m_nShowTitle;
  m_nShowDetailWnd = o.m_nShowDetailWnd;
}

void CNewsModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CNewsModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyValues(*o);
}

void CNewsModeData::ResetToDefaults() {
  SetDefaults();
  CModeData::ResetToDefaults();
}

void CNewsModeData::SetListID(CListID* id) {
  if (id) m_listID.SetData(id->GetType(), id->GetID(), FALSE);
}

void CNewsModeData::SetCategories(const CStringArray& ids) { CopyStrings(m_arCat, ids); }
void CNewsModeData::SetProviders(const CStringArray& ids) { CopyStrings(m_arProvider, ids); }

BOOL CNewsModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  h.SetAttr("FontSize", GetFontSize());
  h.SetAttr("TextFontFace", GetTextFontFace());
  h.SetAttr("DigitFontFace", GetDigitFontFace());
  h.SetAttr("UseUserFont", m_nUseUserFont);
  h.SetAttr("UseUserList", m_nUseUserList);
  h.SetAttr("UseUserSymbol", m_nUseUserSymbol);
  h.SetAttr("SyncTradeBar", m_nSyncTradeBar);
  h.SetAttr("Type", m_nType);
  h.SetAttr("Speed", m_nSpeed);
  h.SetAttr("ShowTitle", m_nShowTitle);
  h.SetAttr("ShowDetailWnd", m_nShowDetailWnd);
  h.SetAttr("TopSize", m_nTopSize);
  h.SetAttr("DownSize", m_nDownSize);
  h.SetAttr("FilterSymbol", m_nFilterSymbol);
  h.SetAttr("FilterProvider", m_nFilterProvider);
  h.SetAttr("FilterCat", m_nFilterCat);
  h.SetAttr("arProvider", m_arProvider);
  h.SetAttr("arCat", m_arCat);
  h.SetAttr("WatchListID", m_listID.ToString());
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default.
BOOL CNewsModeData::Load(IAttrSet* set, int) {
  if (!set) return FALSE;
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
  h.GetOptionalAttr("UseUserFont", m_nUseUserFont, 0);
  h.GetOptionalAttr("UseUserList", m_nUseUserList, 0);
  h.GetOptionalAttr("UseUserSymbol", m_nUseUserSymbol, 0);
  h.GetOptionalAttr("SyncTradeBar", m_nSyncTradeBar, 0);
  h.GetOptionalAttr("Type", m_nType, 1);
  m_nType = InRange(m_nType, 1);
  h.GetOptionalAttr("Speed", m_nSpeed, 2);
  m_nSpeed = InRange(m_nSpeed, 2);
  h.GetOptionalAttr("ShowTitle", m_nShowTitle, 1);
  h.GetOptionalAttr("ShowDetailWnd", m_nShowDetailWnd, 0);
  h.GetOptionalAttr("TopSize", m_nTopSize, 0);
  h.GetOptionalAttr("DownSize", m_nDownSize, 0);
  h.GetOptionalAttr("FilterSymbol", m_nFilterSymbol, 0);
  h.GetOptionalAttr("FilterProvider", m_nFilterProvider, 0);
  h.GetOptionalAttr("FilterCat", m_nFilterCat, 0);
  const CStringArray none;
  h.GetOptionalAttr("arProvider", m_arProvider, none);
  h.GetOptionalAttr("arCat", m_arCat, none);
  h.GetOptionalAttr("WatchListID", value, "");
  m_listID = CListID();
  if (!value.IsEmpty()) m_listID.FromString(value);
  return TRUE;
}

void CNewsSourceList::SetFiller(Filler filler) { TheFiller() = std::move(filler); }

void CNewsSourceList::Refresh() {
  m_providers.clear();
  m_categories.clear();
  if (TheFiller()) TheFiller()(*this);
}

void CNewsSourceList::AddProvider(const char* id, const char* name) {
  NewsProviderRecord r;
  Put(r.id, id);
  Put(r.name, name);
  m_providers.push_back(r);
}

void CNewsSourceList::AddCategory(const char* parent, const char* id, const char* name) {
  NewsCategoryRecord r;
  Put(r.parent, parent);
  Put(r.id, id);
  Put(r.name, name);
  m_categories.push_back(r);
}

BOOL CNewsSourceList::GetProvider(int index, void* out) const {
  if (!out || index < 0 || index >= GetProviderCount()) return FALSE;
  std::memcpy(out, &m_providers[static_cast<size_t>(index)], sizeof(NewsProviderRecord));
  return TRUE;
}

BOOL CNewsSourceList::GetCategory(int index, void* out) const {
  if (!out || index < 0 || index >= GetCategoryCount()) return FALSE;
  std::memcpy(out, &m_categories[static_cast<size_t>(index)], sizeof(NewsCategoryRecord));
  return TRUE;
}
