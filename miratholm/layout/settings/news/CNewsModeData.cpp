#include "miratholm/layout/settings/news/CNewsModeData.h"

#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/ModeFields.h"
#include "miratholm/quote/CStockMgr.h"

IMPLEMENT_DYNCREATE(CNewsModeData, CModeData)

namespace {
// The keyword of a link that asks for all news.
constexpr UINT kStrAllNews = 43696;

template <size_t N>
void Put(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  for (size_t i = 0; text && i + 1 < N && text[i]; ++i) field[i] = text[i];
}

CNewsSourceRecords::Filler& TheFiller() {
  static CNewsSourceRecords::Filler filler;
  return filler;
}
}  // namespace

// The element's keys in their order. The fonts and the watch list are written only for
// initialised settings and read whenever present; the display keys and the filter switches are
// required (an element without one, or with an unreadable one, is refused and what was read
// before it kept); the filters' lists, the title, the article and the shared flags are optional
// (the delivered news page has no lists). Reset never runs over this table (the settings keep
// their display and filters), so its defaults are those of a missing key: an element written
// before the article could be hidden shows it.
const ModeFieldTable& CNewsModeData::Fields() {
  static const ModeFieldTable fields = {
      ModeFontField().With(ModeField::kInitOnly),
      ModeList("WatchListID", &CNewsModeData::m_listID).With(ModeField::kInitOnly),
      ModeInt("Type", &CNewsModeData::m_nType, 1).With(ModeField::kRequired),
      ModeInt("Speed", &CNewsModeData::m_nSpeed, 2).With(ModeField::kRequired),
      ModeInt("TopSize", &CNewsModeData::m_nTopSize, 1).With(ModeField::kRequired),
      ModeInt("DownSize", &CNewsModeData::m_nDownSize, 1).With(ModeField::kRequired),
      ModeInt("FilterSymbol", &CNewsModeData::m_nFilterSymbol, 0).With(ModeField::kRequired),
      ModeInt("FilterProvider", &CNewsModeData::m_nFilterProvider, 0).With(ModeField::kRequired),
      ModeInt("FilterCat", &CNewsModeData::m_nFilterCat, 0).With(ModeField::kRequired),
      ModeTexts("arProvider", &CNewsModeData::m_arProvider),
      ModeTexts("arCat", &CNewsModeData::m_arCat),
      ModeTitleField(&CNewsModeData::m_nShowTitle),
      ModeInt("ShowDetailWnd", &CNewsModeData::m_nShowDetailWnd, 1),
      ModeUseUserFont(),
      ModeUseUserList(),
      ModeUseUserSymbol(),
  };
  return fields;
}

CNewsModeData::CNewsModeData() : CModeData(11) {}

CNewsModeData::CNewsModeData(const CNewsModeData& other) : CModeData(other) { CopyValues(other); }

void CNewsModeData::CopyValues(const CNewsModeData& o) { CopyModeFields(*this, o, Fields()); }

void CNewsModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CNewsModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  CopyValues(*o);
}

void CNewsModeData::ResetToDefaults() {
  CModeData::ResetToDefaults();
  CListID none;
  none.SetData(LISTID_USER, "", TRUE);
  SetListID(&none);
}

void CNewsModeData::SetParamString(const CString& param, BOOL) {
  CString head = param;
  if (const int semi = head.Find(';'); semi >= 0) head = head.Left(semi);
  if (const int bar = head.Find('|'); bar >= 0) head = head.Left(bar);
  CString all;
  if (all.LoadString(kStrAllNews) && head == all) {
    m_nFilterProvider = m_nFilterCat = m_nFilterSymbol = 0;
    m_arProvider.RemoveAll();
    m_arCat.RemoveAll();
    return;
  }
  if (head.IsEmpty()) return;
  CNewsSourceRecords sources;
  sources.Refresh();
  CStringArray found;
  NewsProviderRecord r;
  for (int i = 0; i < sources.GetProviderCount(); ++i)
    if (sources.GetProvider(i, &r) && head == r.id) found.Add(head);
  if (found.GetSize() == 0) return;
  m_nFilterProvider = 1;
  CopyModeList(m_arProvider, found);
}

void CNewsModeData::GetSplitSizes(int* top, int* down) {
  if (m_nDownSize == -m_nTopSize) m_nTopSize = m_nDownSize = 1;
  if (top) *top = m_nTopSize;
  if (down) *down = m_nDownSize;
}

void CNewsModeData::SetSplitSizes(const int* top, const int* down) {
  if (top) m_nTopSize = *top;
  if (down) m_nDownSize = *down;
}

void CNewsModeData::RefreshWatchListName() {
  if (g_pStockMgr && g_pStockMgr->GetSymbolListMgr()) m_listID.SetNameAndList(g_pStockMgr->GetSymbolListMgr());
}

CListID* CNewsModeData::GetListID(BOOL resolve) {
  ResolveListID(&m_listID, resolve);
  return &m_listID;
}

void CNewsModeData::SetListID(CListID* id) {
  if (id) m_listID.SetData(id->GetType(), id->GetID(), FALSE);
}

void CNewsModeData::SetCategories(const CStringArray& ids) { CopyModeList(m_arCat, ids); }
void CNewsModeData::SetProviders(const CStringArray& ids) { CopyModeList(m_arProvider, ids); }

BOOL CNewsModeData::Save(IAttrSet* set, int) { return SaveModeFields(set, *this, Fields()); }

BOOL CNewsModeData::Load(IAttrSet* set, int) {
  const BOOL loaded = LoadModeFields(set, *this, Fields());
  // The pane draws only its four types and three speeds: another stored value shows the first
  // type at the middle speed.
  if (m_nType < 1 || m_nType > 4) m_nType = 1;
  if (m_nSpeed < 1 || m_nSpeed > 3) m_nSpeed = 2;
  return loaded;
}

void CNewsSourceRecords::SetFiller(Filler filler) { TheFiller() = std::move(filler); }

void CNewsSourceRecords::Refresh() {
  m_providers.clear();
  m_categories.clear();
  if (TheFiller()) TheFiller()(*this);
}

void CNewsSourceRecords::AddProvider(const char* id, const char* name) {
  NewsProviderRecord r;
  Put(r.id, id);
  Put(r.name, name);
  m_providers.push_back(r);
}

void CNewsSourceRecords::AddCategory(const char* parent, const char* id, const char* name) {
  NewsCategoryRecord r;
  Put(r.parent, parent);
  Put(r.id, id);
  Put(r.name, name);
  m_categories.push_back(r);
}

BOOL CNewsSourceRecords::GetProvider(int index, void* out) const {
  if (!out || index < 0 || index >= GetProviderCount()) return FALSE;
  std::memcpy(out, &m_providers[static_cast<size_t>(index)], sizeof(NewsProviderRecord));
  return TRUE;
}

BOOL CNewsSourceRecords::GetCategory(int index, void* out) const {
  if (!out || index < 0 || index >= GetCategoryCount()) return FALSE;
  std::memcpy(out, &m_categories[static_cast<size_t>(index)], sizeof(NewsCategoryRecord));
  return TRUE;
}

void CNewsModeData::Validate() {
  CModeData::Validate();
  SaveWatchList();
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->ResolveListID(mgr->GetSymbolListMgr(), GetListID(FALSE), FALSE);
}

BOOL CNewsModeData::SaveWatchList() {
  CStockMgr* mgr = CStockMgr::Get();
  return mgr && m_listID.GetType() == LISTID_USER && mgr->SaveSymbolList(&m_listID);
}
