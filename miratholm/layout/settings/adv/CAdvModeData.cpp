#include "miratholm/layout/settings/adv/CAdvModeData.h"

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/SysParam.h"

IMPLEMENT_DYNCREATE(CAdvModeData, CModeData)

CAdvModeData& CAdvModeData::operator=(const CAdvModeData& o) {
  if (&o == this) return *this;
  m_nShowTitle = o.m_nShowTitle;
  m_font = o.m_font;
  m_nAdvID = o.m_nAdvID;
  m_nType = o.m_nType;
  m_nOverlap = o.m_nOverlap;
  m_nLineWidth = o.m_nLineWidth;
  return *this;
}

void CAdvModeData::Validate() {
  CModeData::Validate();
  if (m_nAdvID == 0 || m_nAdvID > 12) {
    m_nAdvID = 1;
    m_nType = 1;
  }
}

void CAdvModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CAdvModeData*>(other);
  if (!o || o == this) return;
  CopyBaseFrom(other);
  *this = *o;
}

void CAdvModeData::ResetToDefaults() {
  m_nShowTitle = 1;
  m_nOverlap = 0;
  m_nAdvID = 0;
  m_nType = 2;
  m_nLineWidth = 2;
  CModeData::ResetToDefaults();
}

BOOL CAdvModeData::Save(IAttrSet* set, int) {
  if (!set) return FALSE;
  CAttrSetHelper h(set);
  h.SetAttr("FontSize", GetFontSize());
  h.SetAttr("TextFontFace", GetTextFontFace());
  h.SetAttr("DigitFontFace", GetDigitFontFace());
  h.SetAttr("UseUserFont", m_nUseUserFont);
  h.SetAttr("SyncTradeBar", m_nSyncTradeBar);
  h.SetAttr("ShowTitle", m_nShowTitle);
  h.SetAttr("Overlap", m_nOverlap);
  h.SetAttr("AdvID", m_nAdvID);
  h.SetAttr("Type", m_nType);
  h.SetAttr("LineWidth", m_nLineWidth);
  return TRUE;
}

// Every key is optional: a missing or unreadable value keeps its default.
BOOL CAdvModeData::Load(IAttrSet* set, int) {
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
  h.GetOptionalAttr("SyncTradeBar", m_nSyncTradeBar, 0);
  h.GetOptionalAttr("ShowTitle", m_nShowTitle, 1);
  h.GetOptionalAttr("Overlap", m_nOverlap, 0);
  h.GetOptionalAttr("AdvID", m_nAdvID, 0);
  h.GetOptionalAttr("Type", m_nType, 2);
  h.GetOptionalAttr("LineWidth", m_nLineWidth, 2);
  return TRUE;
}
