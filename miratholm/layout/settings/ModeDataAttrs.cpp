#include "miratholm/layout/settings/ModeDataAttrs.h"

#include "miratholm/common/global/SysParam.h"

void CopyModeList(CUIntArray& to, const CUIntArray& from) {
  if (&to == &from) return;
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

void CopyModeList(CStringArray& to, const CStringArray& from) {
  if (&to == &from) return;
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

void SaveModeFontFaces(CAttrSetHelper& h, CModeData& d) {
  h.SetAttr("FontSize", d.GetFontSize());
  h.SetAttr("TextFontFace", d.GetTextFontFace());
  h.SetAttr("DigitFontFace", d.GetDigitFontFace());
}

void SaveModeFontAttrs(CAttrSetHelper& h, CModeData& d) {
  SaveModeFontFaces(h, d);
  h.SetAttr("UseUserFont", d.m_nUseUserFont);
}

void LoadModeFontAttrs(CAttrSetHelper& h, CModeData& d) {
  LoadModeFontFaces(h, d);
  h.GetOptionalAttr("UseUserFont", d.m_nUseUserFont, 0);
}

void LoadModeFontFaces(CAttrSetHelper& h, CModeData& d) {
  int size = 0;
  h.GetOptionalAttr("FontSize", size, 0);
  d.SetFontSize(size);
  CString text, digit, value;
  GetSysParam().GetDefaultFontFaces(text, digit);
  h.GetOptionalAttr("TextFontFace", value, text);
  d.SetTextFontFace(value);
  h.GetOptionalAttr("DigitFontFace", value, digit);
  d.SetDigitFontFace(value);
}
