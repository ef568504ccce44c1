// What the dialog manager's files share. Private to platform/user.
#pragma once

#include <memory>
#include <vector>

#include "platform/user/dialog.h"

namespace user {

// A template read into its parts; the strings point into the template's own bytes.
struct DlgItemParts {
  DWORD style;
  DWORD exStyle;
  int x, y, cx, cy;
  WORD id;
  LPCSTR className;       // a name (ordinals are turned into their class names)
  LPCSTR text;            // a string, or the ordinal's bytes (0xFFFF, id) as Win32 passes them
  const void* createData;  // the WORD count followed by its bytes; NULL when there are none
};

struct DlgParts {
  DWORD style;
  DWORD exStyle;
  int x, y, cx, cy;
  LPCSTR menu;       // NULL, a name, or MAKEINTRESOURCE(ordinal)
  LPCSTR className;  // NULL for the dialog class
  LPCSTR caption;
  bool hasFont;
  WORD pointSize;
  LPCSTR face;
  std::vector<DlgItemParts> items;
  size_t size;  // bytes of the whole template
};

// Reads a template; false when it is malformed (strings or counts beyond a sane size).
bool ParseDialogTemplate(LPCDLGTEMPLATE t, DlgParts* out);

// The per-dialog state of the dialog manager, made when the dialog is created and dropped at
// WM_NCDESTROY.
struct DlgInfo {
  HFONT font = nullptr;    // the dialog's font (NULL: the system font)
  bool ownFont = false;    // made from the template, deleted with the dialog
  int baseX = 0, baseY = 0;  // pixels per 4 horizontal / 8 vertical dialog units
  UINT defId = 0;          // 0: no default push button
  HWND focus = nullptr;    // the control that had the focus when the dialog was deactivated
  bool focusSelect = false;  // `focus` is the initial one: its text is selected when it gets it
  bool ended = false;
  INT_PTR result = 0;
  HWND disabledOwner = nullptr;  // the owner a modal run disabled, until EndDialog enables it
};

// The state of a dialog, or NULL for a window that is not one.
std::shared_ptr<DlgInfo> FindDlgInfo(HWND hDlg);

// Gives hCtl the focus as keyboard navigation does: an edit control's text is selected and
// the default push button follows the focus.
void DlgSetFocus(HWND hDlg, HWND hCtl);
// The push button that looks like the default one follows a change of focus from `from` to
// `to`: a push button with the focus is the default; otherwise the dialog's default id is.
void DlgCheckDefButton(HWND hDlg, HWND from, HWND to);
// The controls of a dialog in tab order: its children, with the children of every visible and
// enabled WS_EX_CONTROLPARENT child in that child's place (the child itself left out).
void DlgCollectControls(HWND hDlg, std::vector<HWND>* out);
// WM_NEXTDLGCTL's work: the focus to the control wParam names (lParam nonzero) or to the next
// (wParam 0) or previous tab stop, as keyboard navigation gives it. For a plain window, which
// has no dialog procedure to answer WM_NEXTDLGCTL, the dialog manager calls it directly.
void DlgNextControl(HWND hDlg, WPARAM wParam, LPARAM lParam);
// DM_GETDEFID of a dialog; for a plain window the id of the push button that looks like the
// default one. 0 when there is none.
LRESULT DlgDefId(HWND root);
// The dialog that keyboard navigation of hDlg works in: hDlg, or the outermost dialog that
// hDlg is nested in as a control parent.
HWND DlgNavigationRoot(HWND hDlg);

// Control messages the dialog manager sends (the controls library defines them for its users).
constexpr UINT kEmSetSel = 0x00B1;
constexpr UINT kBmGetCheck = 0x00F0;
constexpr UINT kBmSetStyle = 0x00F4;
constexpr UINT kBmClick = 0x00F5;
constexpr DWORD kBsTypeMask = 0x0F;
constexpr DWORD kBsPushButton = 0x00;
constexpr DWORD kBsDefPushButton = 0x01;
constexpr DWORD kBsAutoRadioButton = 0x09;
constexpr DWORD kBsGroupBox = 0x07;
constexpr DWORD kSsNoPrefix = 0x80;
constexpr DWORD kSsTypeMask = 0x1F;

}  // namespace user
