// The dialog of a system message that announces a page: a short text with the program's icon and
// one hyperlink; a click opens the announced page (every "@TSID" in its address replaced by the
// first trade service's id) in a new browser window and closes the dialog with IDOK.
//
// The login-server module sets the address and answers the two questions the dialog asks of it
// (the request headers of embedded pages, the trade-service id) through ISysMsgLinkHost.
#pragma once
#include "platform/mfc/CDialog.h"
#include "platform/xtp/CXTHyperLink.h"

constexpr UINT kSysMsgLinkDialog = 373;

class ISysMsgLinkHost {
 public:
  virtual ~ISysMsgLinkHost() = default;
  virtual CString BuildPageRequestHeaders() { return CString(); }
  // The trade-service id of the first trade service; empty when there is none.
  virtual CString GetServiceTSID() { return CString(); }
};
void SetSysMsgLinkHost(ISysMsgLinkHost* host);

class CSysMsgLinkDlg : public CDialog {
 public:
  enum { kLink = 6539, kIcon = 1144 };
  explicit CSysMsgLinkDlg(CWnd* parent);
  void SetLinkAddress(const CString& address) { m_strLink = address; }
  CString GetLinkAddress() const { return m_strLink; }
  // The address opened: the link address with every "@TSID" replaced.
  CString BuildAddress() const;
  int GetEndCode() const { return m_nEnd; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CString m_strLink;
  CXTHyperLink m_link;
  int m_nEnd = 0;
};
