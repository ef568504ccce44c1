// DialogTemplate: builds a dialog template in memory (the layout described in dialog.h), and
// the table of named templates that stands in for the dialog resources of a module.
//
// The program's dialogs are defined in code: their texts, control ids, styles and rectangles in
// dialog units of the dialog's font. Each is registered once under its resource number (or
// name); CreateDialogParam, DialogBoxParam and the framework's dialogs find it there.
//
//   DialogTemplate t(0, 0, 186, 95, ACP("登入"));
//   t.Font(9, "MS Shell Dlg")
//       .LText(-1, ACP("帳號:"), 7, 9, 40, 8)
//       .EditText(1001, 50, 7, 129, 14, ES_AUTOHSCROLL)
//       .DefPushButton(IDOK, ACP("確定"), 75, 74, 50, 14)
//       .PushButton(IDCANCEL, ACP("取消"), 129, 74, 50, 14);
//   DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(100), t);
//
// The shortcuts add WS_CHILD | WS_VISIBLE and the usual keyboard styles: WS_TABSTOP for push
// buttons, check boxes, edits, combo and list boxes, WS_GROUP for labels, none for radio
// buttons and group boxes (the first radio button of a group takes WS_GROUP | WS_TABSTOP);
// `style` is OR-ed to them.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/user/dialog.h"

class DialogTemplate {
 public:
  // A dialog of cx x cy dialog units at (x, y); the default style is a modal frame with a
  // caption and a system menu. The caption is copied.
  DialogTemplate(int x, int y, int cx, int cy, LPCSTR caption = "",
                 DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, DWORD exStyle = 0);

  // The dialog's font (sets DS_SETFONT). "MS Shell Dlg" and "MS Shell Dlg 2" stand for the
  // system's dialog face.
  DialogTemplate& Font(WORD pointSize, LPCSTR face);
  // A window class of the program's own in place of WC_DIALOG (it must keep DLGWINDOWEXTRA
  // window bytes and pass its messages to DefDlgProc).
  DialogTemplate& ClassName(LPCSTR className);
  DialogTemplate& Style(DWORD style);
  DialogTemplate& ExStyle(DWORD exStyle);

  // A control of a window class given by name (or by ordinal, 0x0080..0x0085) with its id,
  // text, style (WS_CHILD is always added) and rectangle.
  DialogTemplate& Control(LPCSTR className, int id, LPCSTR text, DWORD style, int x, int y, int cx, int cy,
                          DWORD exStyle = 0);
  DialogTemplate& Control(WORD classOrdinal, int id, LPCSTR text, DWORD style, int x, int y, int cx, int cy,
                          DWORD exStyle = 0);

  // ---- Resource-script shortcuts ----
  DialogTemplate& PushButton(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style = 0);
  DialogTemplate& DefPushButton(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style = 0);
  DialogTemplate& CheckBox(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style = 0);  // auto
  DialogTemplate& RadioButton(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style = 0);  // auto
  DialogTemplate& GroupBox(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style = 0);
  DialogTemplate& LText(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style = 0);
  DialogTemplate& CText(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style = 0);
  DialogTemplate& RText(int id, LPCSTR text, int x, int y, int cx, int cy, DWORD style = 0);
  DialogTemplate& EditText(int id, int x, int y, int cx, int cy, DWORD style = 0);
  DialogTemplate& ComboBox(int id, int x, int y, int cx, int cy, DWORD style = 0);  // style gives the kind
  DialogTemplate& ListBox(int id, int x, int y, int cx, int cy, DWORD style = 0);

  // The finished template: valid until the builder changes or dies.
  LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(bytes_.data()); }
  size_t Size() const { return bytes_.size(); }
  int ControlCount() const;

 private:
  void Rebuild();
  DLGTEMPLATE head_;
  std::vector<BYTE> className_;  // encoded (see dialog.h)
  std::vector<BYTE> caption_;
  WORD pointSize_ = 0;
  std::vector<BYTE> face_;
  std::vector<std::vector<BYTE>> items_;  // each encoded whole, without its alignment
  std::vector<BYTE> bytes_;
};

// Registers a copy of the template under lpName (MAKEINTRESOURCE(id) or a string, compared
// without case) for module hInstance; NULL registers it for every module that has no template
// of that name of its own. A second registration of a name replaces the first (a dialog open
// on the old one keeps it). FALSE for a NULL name or an empty template.
BOOL DialogRegisterTemplate(HINSTANCE hInstance, LPCSTR lpName, const DialogTemplate& dlgTemplate);
// The registered template, or NULL (ERROR_RESOURCE_NAME_NOT_FOUND). It stays valid for the
// life of the process.
LPCDLGTEMPLATE DialogFindTemplate(HINSTANCE hInstance, LPCSTR lpName);

// What a template says of the dialog itself (property sheets lay their pages out by it).
struct DialogTemplateSummary {
  size_t size;   // bytes of the whole template
  DWORD style;
  DWORD exStyle;
  int x, y, cx, cy;  // dialog units
  LPCSTR caption;    // points into the template; "" for none
  WORD pointSize;    // 0 without DS_SETFONT
  LPCSTR face;       // points into the template; "" for none
};
// FALSE (ERROR_INVALID_PARAMETER) for a malformed template.
BOOL DialogReadTemplate(LPCDLGTEMPLATE lpTemplate, DialogTemplateSummary* out);
