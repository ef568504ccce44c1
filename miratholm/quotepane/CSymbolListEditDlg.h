// The symbol-list editing dialog of a quote pane on a user list (command 8008): the cursor
// symbol shown as code and name, an edit for a new symbol and nine picture buttons that step the
// pane's cursor, delete, move, look up, insert before or after and replace. Every button works
// on the pane at once; the pane saves the lists once the dialog is closed. Enter in the new
// symbol's edit inserts it after the cursor.
#pragma once

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "platform/mfc/CDialog.h"

class CQuotePaneWnd;

constexpr UINT IDD_SYMBOL_LIST_EDIT = 350;
constexpr UINT IDC_SLE_CURRENT = 1121;
constexpr UINT IDC_SLE_NEW = 1122;
constexpr UINT IDC_SLE_PREV = 1101;
constexpr UINT IDC_SLE_NEXT = 1102;
constexpr UINT IDC_SLE_DELETE = 1103;
constexpr UINT IDC_SLE_UP = 1104;
constexpr UINT IDC_SLE_DOWN = 1105;
constexpr UINT IDC_SLE_SEARCH = 1106;
constexpr UINT IDC_SLE_BEFORE = 1107;
constexpr UINT IDC_SLE_AFTER = 1108;
constexpr UINT IDC_SLE_REPLACE = 1109;

class CSymbolListEditDlg : public CDialog {
 public:
  CSymbolListEditDlg(const CString& currentSymbol, BOOL atFirst, BOOL atLast, CQuotePaneWnd* pane);

  const CString& GetCurrentSymbol() const { return m_strCurrent; }
  BOOL IsAtFirst() const { return m_bFirst; }
  BOOL IsAtLast() const { return m_bLast; }
  // What a button does (its id), as a click would.
  void DoButton(UINT id);
  // The cell of the shared button strip (bitmap 55) a button (its id) shows; -1 for none.
  static int ButtonCell(UINT id);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  // The typed symbol resolved to an id; FALSE (and a beep) when it is unknown.
  BOOL ResolveTyped(CString* symbol);
  // The current symbol and the edge flags taken from the pane; display and buttons follow.
  void Refresh();
  // The current symbol as code and name; buttons enabled by the flags.
  void ShowState();

  CString m_strCurrent;
  BOOL m_bFirst;
  BOOL m_bLast;
  CQuotePaneWnd* m_pPane;
  CGoxIconButton m_buttons[9];
  CGoxToolTip m_tips;
};
