/*
 * Copies id and text lists element by element, and moves the font keys between a settings object
 * and an attribute set.
 */
#include "miratholm/layout/settings/ModeDataAttrs.h"

#include "miratholm/common/global/SysParam.h"

void CopyModeList(CUIntArray& to, const CUIntArray& from) {
  // RemoveAll on the same list would empty the source before the loop could read it.
  if (&to == &from) return;
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

void CopyModeList(CStringArray& to, const CStringArray& from) {
  if (&to == &from) return;
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

void SaveModeFontFaces(CAttrSetHelper& h, CModeData& d, const char* size, const char* text, const char* digit) {
  h.SetAttr(size, d.GetFontSize());
  h.SetAttr(text, d.GetTextFontFace());
  h.SetAttr(digit, d.GetDigitFontFace());
}

void SaveModeFontAttrs(CAttrSetHelper& h, CModeData& d) {
  SaveModeFontFaces(h, d);
  h.SetAttr("UseUserFont", d.m_nUseUserFont);
}

void LoadModeFontAttrs(CAttrSetHelper& h, CModeData& d) {
  LoadModeFontFaces(h, d);
  h.GetOptionalAttr("UseUserFont", d.m_nUseUserFont, 0);
}

void LoadModeFontFaces(CAttrSetHelper& h, CModeData& d, const char* size, const char* text, const char* digit) {
  int points = 0;
  h.GetOptionalAttr(size, points, 0);
  d.SetFontSize(points);
  // One value serves both faces in turn. Each read passes its own default, so a missing digit face
  // does not inherit the text face just read.
  CString textFace, digitFace, value;
  GetSysParam().GetDefaultFontFaces(textFace, digitFace);
  h.GetOptionalAttr(text, value, textFace);
  d.SetTextFontFace(value);
  h.GetOptionalAttr(digit, value, digitFace);
  d.SetDigitFontFace(value);
}
