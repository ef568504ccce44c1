// Small helpers the pages of the K-line chart settings sheet share: string texts, check boxes,
// the frequency combo box and the face combo boxes.
#pragma once
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CString.h"

namespace kchart_pages {

CString Str(UINT id);
void Check(CButton& b, int on);
int Checked(CButton& b);
// One entry per frequency of the chart's short range but the tick (code 1), text of the
// frequency utility, item data the code; selects freq (1 counting as 2).
void FillFreqCombo(CComboBox& box, int freq);
// Selects the entry whose data is freq (1 counting as 2); the code selected, or 0.
int SelectFreq(CComboBox& box, int freq);
// The code of the selected entry, 0 when none.
int SelectedFreq(CComboBox& box);
// The frequency a page shows for the chart's frequency: 1 shows 2.
inline int ShownFreq(int freq) { return freq == 1 ? 2 : freq; }
// Every installed face, in both boxes.
void FillFaces(CComboBox& text, CComboBox& digit);
// Selects face, else the fallback (CB_FINDSTRING).
void SelectFace(CComboBox& box, const CString& face, const CString& fallback);
CString SelectedText(CComboBox& box);

}  // namespace kchart_pages
