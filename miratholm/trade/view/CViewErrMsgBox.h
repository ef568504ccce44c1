// CViewErrMsgBox: the small modal box that tells why the trade service refused a request: the
// error code and the error message, each on its own line after its label. The box widens itself
// to its longest line and centres its OK button under it. Given an order instead of the texts,
// the box asks the trade service for that order's code and message itself (the day's stock or
// futures orders, that order alone); the question runs through the trade API's request cycle,
// so the program goes on while it is asked, and a step that fails shows its number instead.
//
// UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CStatic.h"

class COrder;
class ITSRequest;
struct YorvP_TFX_QUERY_INFO;
class ITSResult;

constexpr UINT kErrMsgBoxDialog = 25160;

class CViewErrMsgBox : public CDialog {
 public:
  enum { kText = 1121 };
  // The trade service's id (kept with the box), the error message and the error code.
  CViewErrMsgBox(const CString& strTSID, const CString& strMessage, const CString& strCode, CWnd* pParent);
  // The order's own error, asked for while the box opens; the order must outlive the box.
  CViewErrMsgBox(const CString& strTSID, const COrder* pOrder, CWnd* pParent);
  ~CViewErrMsgBox() override;

  // "code label:code\r\nmessage label:message".
  static CString FormatText(const CString& strCode, const CString& strMessage);
  // Shows the box modally over pParent; with a view message sink set (tests), hands it the text.
  static INT_PTR Show(CWnd* pParent, const CString& strTSID, const CString& strMessage, const CString& strCode);
  // The box of an order's own error, modal over pParent.
  static INT_PTR ShowForOrder(CWnd* pParent, const CString& strTSID, const COrder* pOrder);
  CString GetText() const { return m_strText; }
  // The text of a failed step (1 no trade service, 2 no request, 3 account refused, 4 no
  // answer, 5 the service's error, 6 no order number or unreadable answer).
  static CString FailureText(int nStep);
  // The text of an answer: the first row's Code and CodeMsg; empty for an empty answer or one
  // without rows.
  static CString AnswerText(const CString& strXml);
  BOOL IsQuerying() const { return m_pPending != nullptr; }
  // The stock question's five values: 1 for an order of kind 5 (else 0), 1 with the order's flag
  // bit 0x2 (else 0), 0, "1,<order number>-<yyyymmdd of the order's local time>", 0. Empty
  // without an order number.
  static std::vector<CString> StockQueryValues(const COrder& order);
  // The futures and options question: the order's flag bit 0x2, its trade type as the service
  // codes it, 1, its id and its number.
  static void FutOptQueryInfo(const COrder& order, YorvP_TFX_QUERY_INFO* pInfo);
  // Futures and options orders (one leg or two) are asked of the futures books.
  static BOOL IsFutOptOrder(const COrder& order);

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnRequestDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void FitToText();
  // Sends the order's question; the failure text and FALSE when a step fails.
  BOOL StartQuery();
  void Fail(LPCSTR szPlace, LPCSTR szOutcome, int nStep);
  void ShowText();
  void StopQuery();

  CString m_strTSID;
  const COrder* m_pOrder = nullptr;
  BOOL m_bFutOpt = FALSE;  // the question in flight is the futures books'
  ITSRequest* m_pPending = nullptr;
  CString m_strText;
  CStatic m_text;
};
