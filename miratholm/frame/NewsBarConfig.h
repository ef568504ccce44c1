// Where a main frame keeps its news bar's settings between runs: one value per settings attribute
// (Rows, FontSize, TextFontFace, FilterProvider, FilterCat, arProvider, arCat) in a section of
// the per-user profile, the id lists joined with ",". UI thread only.
#pragma once
#include "miratholm/layout/settings/news/CNewsBarModeData.h"
#include "platform/mfc/CString.h"

// A missing value keeps its default. FALSE when the profile cannot be read or written (what was
// read or written by then stays).
BOOL LoadNewsBarConfig(CNewsBarModeData& data, const CString& section);
BOOL SaveNewsBarConfig(const CNewsBarModeData& data, const CString& section);
