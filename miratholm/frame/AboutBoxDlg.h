// The About box (dialog 356): the program's title, its maker, version and language, and a longer
// text. Its template's caption and control texts are formats from the UI strings, filled with
// what the start-up tells of the program (SetAboutIdentity). The main frame opens it for its
// About command, 57664.
#pragma once
#include <initializer_list>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

// What the program says of itself.
struct CAboutIdentity {
  CString maker;     // the first name of the per-user registry key
  CString title;     // the application title
  CString version;   // the version's first part ("1.0" of "1.0.0")
  CString build;     // its second part ("0")
  CString language;  // the running edition's language code
  CString edition;   // the edition, named with the maker in the copyright line
};
void SetAboutIdentity(const CAboutIdentity& identity);
// What was set; a maker or title left empty comes from the application object (its registry key
// and its name).
CAboutIdentity GetAboutIdentity();
// "1.0.0" as "1.0" and "0": the parts before and after the last '.' (all of it first without one).
void SplitAboutVersion(const CString& strVersion, CString& strFirst, CString& strSecond);

// Each "%s" of the format takes the next value (none left: nothing), "%%" is a percent sign and
// every other character stays: a translated format can never make it read past its values.
CString FillAboutText(const CString& strFormat, std::initializer_list<const char*> values);

class CAboutBoxDlg : public CDialog {
 public:
  enum {
    IDD = 356,
    kIdLongText = 1121,
    kIdTitleLine = 1141,
    kIdVersionLine = 1142,
    kIdCopyrightLine = 1143,
    kIdPicture = 1144,
    kMsgClearSelection = WM_APP + 356,
  };
  explicit CAboutBoxDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT ClearTextSelection(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
