// CViewErrMsgBox: the small modal box that tells why the trade service refused a request: the
// error code and the error message, each on its own line after its label. The box widens itself
// to its longest line and centres its OK button under it.
//
// UI thread only.
#pragma once
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CStatic.h"

constexpr UINT kErrMsgBoxDialog = 25160;

class CViewErrMsgBox : public CDialog {
 public:
  enum { kText = 1121 };
  // The trade service's id (kept with the box), the error message and the error code.
  CViewErrMsgBox(const CString& strTSID, const CString& strMessage, const CString& strCode, CWnd* pParent);

  // "code label:code\r\nmessage label:message".
  static CString FormatText(const CString& strCode, const CString& strMessage);
  // Shows the box modally over pParent; with a view message sink set (tests), hands it the text.
  static INT_PTR Show(CWnd* pParent, const CString& strTSID, const CString& strMessage, const CString& strCode);
  CString GetText() const { return m_strText; }

 protected:
  BOOL OnInitDialog() override;

 private:
  void FitToText();

  CString m_strTSID;
  CString m_strText;
  CStatic m_text;
};
