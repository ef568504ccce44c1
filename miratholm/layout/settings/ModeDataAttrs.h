// What the pane settings classes share beyond CModeData: copying their id lists and text lists,
// and the font keys every one of them persists the same way. UI thread only.
#pragma once
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

// to := a copy of from (nothing when they are the same list).
void CopyModeList(CUIntArray& to, const CUIntArray& from);
void CopyModeList(CStringArray& to, const CStringArray& from);

// The font size and the two faces, under FontSize, TextFontFace and DigitFontFace unless named.
void SaveModeFontFaces(CAttrSetHelper& h, CModeData& d, const char* size = "FontSize",
                       const char* text = "TextFontFace", const char* digit = "DigitFontFace");
// The same keys, each optional: a missing size reads as 0 (Validate fills it) and a missing face
// as the system parameters' default face.
void LoadModeFontFaces(CAttrSetHelper& h, CModeData& d, const char* size = "FontSize",
                       const char* text = "TextFontFace", const char* digit = "DigitFontFace");
// The font keys and UseUserFont.
void SaveModeFontAttrs(CAttrSetHelper& h, CModeData& d);
void LoadModeFontAttrs(CAttrSetHelper& h, CModeData& d);
