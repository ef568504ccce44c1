/*
 * Reads and fills the check boxes and combo boxes of the chart pages. The frequency combo is
 * matched by the code in its item data, not by position, so filling, selecting and reading agree
 * without a table of positions.
 */
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"

#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/text/FreqIterator.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/afxwin.h"

namespace kchart_pages {

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

void Check(CButton& b, int on) {
  // A button without a window is left alone here and counts as unchecked in Checked, so both can
  // be called before the controls exist.
  if (b.GetSafeHwnd()) b.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

int Checked(CButton& b) { return b.GetSafeHwnd() && b.GetCheck() == BST_CHECKED ? 1 : 0; }

void FillFreqCombo(CComboBox& box, int freq) {
  box.ResetContent();
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    const int at = box.AddString(CFrequencyUtility::GetDlgString(it.GetCode()));
    box.SetItemData(at, static_cast<DWORD_PTR>(it.GetCode()));
  }
  // The tick chart has settings of its own: its entry goes.
  box.DeleteString(0);
  SelectFreq(box, freq);
}

int SelectFreq(CComboBox& box, int freq) {
  // The combo has no entry for code 1, so a chart on 1 selects the entry of 2, and 2 is what the
  // caller gets back.
  const int want = ShownFreq(freq);
  for (int i = 0; i < box.GetCount(); ++i) {
    if (static_cast<int>(box.GetItemData(i)) == want) {
      box.SetCurSel(i);
      return want;
    }
  }
  // Without a match the box keeps its former selection.
  return 0;
}

int SelectedFreq(CComboBox& box) {
  const int at = box.GetCurSel();
  return at == CB_ERR ? 0 : static_cast<int>(box.GetItemData(at));
}

void FillFaces(CComboBox& text, CComboBox& digit) { FillFontFaceCombos({&text, &digit}); }

void SelectFace(CComboBox& box, const CString& face, const CString& fallback) { SelectFaceOr(box, face, fallback); }

CString SelectedText(CComboBox& box) {
  CString text;
  const int at = box.GetCurSel();
  if (at != CB_ERR) box.GetLBText(at, text);
  return text;
}

}  // namespace kchart_pages
