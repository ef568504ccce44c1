/*
 * Moves the news bar's rows, font and news filter between objects, an attribute set and a frame's
 * store. Both loads fill in the system's text face where none is stored. The store load ends in
 * Validate, but the attribute load hands back the values as read, so its caller must run Validate
 * before relying on the row range. In the store each id list is one text, built by JoinIds and cut
 * again by SplitIds.
 */
#include "miratholm/layout/settings/news/CNewsBarModeData.h"

#include <algorithm>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "platform/mfc/CException.h"

namespace {

// The counts are compared first, so a's indexes are valid for b too. Ids are compared place by
// place: CNA, MIR against MIR, CNA is a difference.
bool SameIds(const CStringArray& a, const CStringArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

IMPLEMENT_DYNCREATE(CNewsBarModeData, CModeData)

// A new bar draws in the system's size and faces until settings are read.
CNewsBarModeData::CNewsBarModeData() { CModeData::Validate(); }

void CNewsBarModeData::Validate() {
  CModeData::Validate();
  // A count out of range falls to the minimum, not to the nearest limit: 11 becomes 3, not 10.
  if (m_nRows < kMinRows || m_nRows > kMaxRows) m_nRows = kMinRows;
}

void CNewsBarModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CNewsBarModeData*>(other);
  // The cast gives NULL for a NULL pointer and for another mode's settings, so such a copy changes
  // nothing, the base's part included.
  if (!o || o == this) return;
  CopyBaseFrom(other);
  Assign(*o);
}

// The reference overload of CopyFrom, the copy constructor and operator= end here without
// CopyBaseFrom, so they carry these six members and none of the base's flags.
void CNewsBarModeData::Assign(const CNewsBarModeData& o) {
  if (&o == this) return;
  m_nRows = o.m_nRows;
  m_font = o.m_font;
  m_nFilterProvider = o.m_nFilterProvider;
  m_nFilterCat = o.m_nFilterCat;
  m_arProvider.Copy(o.m_arProvider);
  m_arCat.Copy(o.m_arCat);
}

void CNewsBarModeData::SetRows(int rows) { m_nRows = rows; }

BOOL CNewsBarModeData::Load(IAttrSet* set) {
  if (!set) return FALSE;
  try {
    CAttrSetHelper h(set);
    int size = 0;
    h.GetOptionalAttr("FontSize", size, 0);
    m_font.SetFontSize(size);
    CString text, digit;
    GetSysParam().GetDefaultFontFaces(text, digit);
    CString face;
    h.GetOptionalAttr("TextFontFace", face, text);
    SetTextFontFace(face);
    h.GetOptionalAttr("DigitFontFace", face, digit);
    SetDigitFontFace(face);
    h.GetOptionalAttr("FilterProvider", m_nFilterProvider, 0);
    h.GetOptionalAttr("FilterCat", m_nFilterCat, 0);
    const CStringArray none;
    h.GetOptionalAttr("arProvider", m_arProvider, none);
    h.GetOptionalAttr("arCat", m_arCat, none);
    h.GetOptionalAttr("Rows", m_nRows, kMinRows);
    return TRUE;
  } catch (CException* e) {
    // The exception arrives as a pointer and belongs to the catcher, who must delete it. Values
    // read before the throw stay in the object.
    e->Delete();
    return FALSE;
  }
}

BOOL CNewsBarModeData::Save(IAttrSet* set) const {
  if (!set) return FALSE;
  try {
    CAttrSetHelper h(set);
    if (IsInitialized()) {
      h.SetAttr("FontSize", GetFontSize());
      h.SetAttr("TextFontFace", static_cast<LPCSTR>(GetTextFontFace()));
      h.SetAttr("DigitFontFace", static_cast<LPCSTR>(const_cast<CFontSetting&>(m_font).DigitFontFace()));
    }
    h.SetAttr("FilterProvider", m_nFilterProvider);
    h.SetAttr("FilterCat", m_nFilterCat);
    h.SetAttr("arProvider", m_arProvider);
    h.SetAttr("arCat", m_arCat);
    h.SetAttr("Rows", m_nRows);
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CNewsBarModeData::SaveToConfig(IConfigStore* store) const {
  if (!store) return FALSE;
  store->SaveInt(kConfigSection, "FilterProvider", m_nFilterProvider);
  store->SaveInt(kConfigSection, "FilterCat", m_nFilterCat);
  store->SaveString(kConfigSection, "arProvider", JoinIds(m_arProvider));
  store->SaveString(kConfigSection, "arCat", JoinIds(m_arCat));
  store->SaveInt(kConfigSection, "Rows", m_nRows);
  store->SaveInt(kConfigSection, "FontSize", GetFontSize());
  store->SaveString(kConfigSection, "TextFontFace", GetTextFontFace());
  return TRUE;
}

BOOL CNewsBarModeData::LoadFromConfig(IConfigStore* store) {
  if (!store) return FALSE;
  m_nFilterProvider = store->LoadInt(kConfigSection, "FilterProvider", 0);
  m_nFilterCat = store->LoadInt(kConfigSection, "FilterCat", 0);
  SplitIds(store->LoadString(kConfigSection, "arProvider", ""), m_arProvider);
  SplitIds(store->LoadString(kConfigSection, "arCat", ""), m_arCat);
  m_nRows = store->LoadInt(kConfigSection, "Rows", kMinRows);
  // With nothing stored the size goes in as 0, which the Validate below replaces with the default,
  // so the check has to come after this.
  m_font.SetFontSize(store->LoadInt(kConfigSection, "FontSize", 0));
  CString text, digit;
  GetSysParam().GetDefaultFontFaces(text, digit);
  SetTextFontFace(store->LoadString(kConfigSection, "TextFontFace", text));
  Validate();
  return TRUE;
}

BOOL CNewsBarModeData::Differs(const CNewsBarModeData& o) const {
  return m_nRows != o.m_nRows || IsFilterDifferent(&o) ? TRUE : FALSE;
}

BOOL CNewsBarModeData::IsFilterDifferent(const CNewsBarModeData* o) const {
  if (o == nullptr) return TRUE;
  return m_nFilterProvider != o->m_nFilterProvider || m_nFilterCat != o->m_nFilterCat ||
                 !SameIds(m_arProvider, o->m_arProvider) || !SameIds(m_arCat, o->m_arCat)
             ? TRUE
             : FALSE;
}

CString CNewsBarModeData::JoinIds(const CStringArray& ids) {
  CString out;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    if (i > 0) out += ",";
    out += ids[i];
  }
  return out;
}

void CNewsBarModeData::SplitIds(const CString& text, CStringArray& ids) {
  ids.RemoveAll();
  int start = 0;
  // The bound includes the length so that the last piece, which has no comma after it, goes
  // through the same steps. For "CNA,MIR" the cuts fall at 3 and 7 and start ends at 8; an empty
  // text makes one pass and adds nothing.
  while (start <= text.GetLength()) {
    int comma = text.Find(',', start);
    if (comma < 0) comma = text.GetLength();
    if (comma > start) ids.Add(text.Mid(start, comma - start));
    start = comma + 1;
  }
}
