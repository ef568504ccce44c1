// What the wizard's own settings pages share: the hidden frame controls every page template
// carries (the step-list place and the divider whose centre the page draws a line through), and
// the face lists' selection rules, the rotation-interval boxes and the pages that carry tool tips.
// UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"
#include "platform/user/dialogtemplate.h"

class CGoxIconButton;

namespace wizpage {

constexpr int kStepPlace = 8499, kDivider = 8500;
constexpr UINT kDigitFaceDefault = 36022;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL;

// The sheet's Finish and Cancel buttons answer Alt+K and Alt+C: "(&K)" and "(&C)" added to
// their texts once.
void AddFinishCancelKeys(CWnd* sheet);
// The two hidden frame controls, added to a page template.
void AddFrame(DialogTemplate& t);
// Hides the frame controls (and any further ids given) once the page is made.
void HideFrame(CWnd* page);
// A list-pair page made: the frame hidden and the move buttons' tips made afresh. The lists are
// built by the page even without the tip window: a page shown empty would lose its entries.
void ReadyListPairPage(CWnd* page, CGoxToolTip*& tip, CGoxIconButton& up, CGoxIconButton& down, UINT upTip,
                       UINT downTip);
// The line through the centre of the page's hidden divider.
void PaintDivider(CDC& dc, CWnd* page);
// Selects the entry starting with face; when none does, face becomes fallback and is looked for
// again, then the family the machine draws that face with (no selection when that fails too).
// An empty face is the fallback at once.
void SelectFace(CComboBox& box, CString& face, const CString& fallback);
// The size list filled with fontSize selected; the text face (the system face as fallback) and the
// digit face (the default digit face as fallback) selected as SelectFace does.
void ShowFonts(CFontSizeComboBox& size, int fontSize, CComboBox& text, CString& textFace, CComboBox& digit,
               CString& digitFace);
// The widths 1-5 in a line-width list (once), entry sel selected, the entries as high as a digit.
void ShowLineWidths(CComboBox& box, int sel);
// The selected entry's text; empty without a selection.
CString SelectedText(CComboBox& box);

// Rotation and cycle intervals, in seconds, wherever a page offers them.
constexpr int kMinCycle = 3, kMaxCycle = 180;

// How a page exchanges its interval box with its working value.
enum class CycleForm {
  // Loading fills the box; saving, only while rotation is on, checks what the box holds (the
  // working value is left as it is, and with rotation off any text is accepted).
  kCheckedWhileOn,
  // The box and the value are exchanged both ways; the range is checked only while rotation is on.
  kBothWays,
  // Loading fills the box; saving, only while rotation is on, reads the box into the value and
  // checks it (with rotation off the value stays and any text is accepted).
  kReadWhileOn,
};
// The interval box's exchange in a page's DoDataExchange: a value outside lo..hi while on fails
// the exchange with the spin box's own message.
void ExchangeCycle(CDataExchange* pDX, int id, CGoxSpinBox& box, int& value, bool on, CycleForm form,
                   int lo = kMinCycle, int hi = kMaxCycle);

}  // namespace wizpage

// The controls and messages of a wizard page that pairs a list on offer with a chosen list.
struct WizListPairIds {
  static constexpr int kAdd = 1101, kRemove = 1102, kUp = 1103, kDown = 1104, kAvailable = 1202, kChosen = 1203;
  static constexpr UINT kNothingSelected = 43500, kUpTip = 43615, kDownTip = 43616;
};

// A wizard page with a tool tip of its own, made with the page's window and gone with it.
class CWizTipPage : public CModePropertyPage {
 public:
  using CModePropertyPage::CModePropertyPage;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CGoxToolTip m_tip;
};
