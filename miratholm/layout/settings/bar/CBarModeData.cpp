#include "miratholm/layout/settings/bar/CBarModeData.h"

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/SysParam.h"

IMPLEMENT_DYNCREATE(CBarModeData, CModeData)

namespace {
void CopyUInts(CUIntArray& to, const CUIntArray& from) {
  if (&to == &from) return;
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}
}  // namespace

CBarModeData& CBarModeData::operator=(const CBarModeData& o) {
  if (&o == this) return *this;
  m_nShowTitle = o.m_nShowTitle;
  m_font = o.m_font;
  CopyUInts(m_arBarID, o.m_arBarID);
  CopyUInts(m_arSelect, o.m_arSelect);
  return *this;
}

void CBarModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CBarModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CBarModeData::ResetToDefaults() {
  m_nShowTitle = 1;
  m_arBarID.RemoveAll();
  m_arSelect.RemoveAll();
  CModeData::ResetToDefaults();
}

void CBarModeData::SetBarIDs(const CUIntArray& ids) { CopyUInts(m_arBarID, ids); }
void CBarModeData::SetSelectIDs(const CUIntArray& ids) { CopyUInts(m_arSelect, ids); }

BOOL CBarModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  h.SetAttr("FontSize", GetFontSize());
  h.SetAttr("TextFontFace", GetTextFontFace());
  h.SetAttr("DigitFontFace", GetDigitFontFace());
  h.SetAttr("UseUserFont", m_nUseUserFont);
  h.SetAttr("ShowTitle", m_nShowTitle);
  h.SetAttr("BarID", m_arBarID);
  h.SetAttr("Select", m_arSelect);
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default.
BOOL CBarModeData::Load(IAttrSet* set, int) {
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
  h.GetOptionalAttr("ShowTitle", m_nShowTitle, 1);
  h.GetOptionalAttr("BarID", m_arBarID);
  h.GetOptionalAttr("Select", m_arSelect);
  return TRUE;
}
