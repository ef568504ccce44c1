// CTickIndicatorDlg: the intraday chart's indicator dialog (command 7512): whether the indicator
// area shows and which of the kinds the symbol offers it draws. A symbol without offered kinds
// gets the notice and a disabled choice. UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"


// Its own template: 351 is the symbol-type value picker's (session/SymbolTypeValueDlg).
constexpr UINT kTickIndicatorDialog = 7512;

class CTickIndicatorDlg : public CDialog {
 public:
  enum { kShow = 1301, kKinds = 1302, kNotice = 1303 };
  CTickIndicatorDlg(BOOL show, int symbolType, int subType, int kind, CWnd* parent);

  BOOL GetShow() const { return m_bShow; }
  int GetKind() const { return m_nKind; }
  const std::vector<int>& GetOfferedKinds() const { return m_kinds; }

  // Of the open dialog, for the program's own use and the tests.
  CComboBox* GetKindCombo() { return static_cast<CComboBox*>(GetDlgItem(kKinds)); }
  void OnShowClicked();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL m_bShow;
  int m_nKind;
  std::vector<int> m_kinds;
};
