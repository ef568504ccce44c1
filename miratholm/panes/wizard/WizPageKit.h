// What the wizard's own settings pages share: the hidden frame controls every page template
// carries (the step-list place and the divider whose centre the page draws a line through), and
// the face lists' selection rules. UI thread only.
#pragma once
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"
#include "platform/user/dialogtemplate.h"

namespace wizpage {

constexpr int kStepPlace = 8499, kDivider = 8500;
constexpr UINT kDigitFaceDefault = 36022;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL;

// The two hidden frame controls, added to a page template.
void AddFrame(DialogTemplate& t);
// Hides the frame controls (and any further ids given) once the page is made.
void HideFrame(CWnd* page);
// The line through the centre of the page's hidden divider.
void PaintDivider(CDC& dc, CWnd* page);
// Selects the entry starting with face; when none does, face becomes fallback and is looked for
// again (no selection when that fails too). An empty face is the fallback at once.
void SelectFace(CComboBox& box, CString& face, const CString& fallback);
// The selected entry's text; empty without a selection.
CString SelectedText(CComboBox& box);

}  // namespace wizpage
