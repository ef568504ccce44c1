// The order-routing module: starts and stops the order-routing and report-query client
// (DrixProxy), connects it after a login to the report service the login server names (its
// server address "host\path" or "host/path", path "TDS" by default) and passes the client's
// notifications (0x482) on to the stock manager's window.
#pragma once
#include "miratholm/session/CMgrBase.h"

class MgrDrix : public CMgrBase {
 public:
  MgrDrix();
  ~MgrDrix() override;
  BOOL InitPre(BOOL* pbContinue) override;
  BOOL InitPos(CWnd* pParent) override;
  BOOL TermPre() override;
  BOOL TermPos() override;
  // bConnect FALSE disconnects; TRUE reads the login's order-routing address, the fee and tax
  // specifications (user information 24 "FeeRate" / "TaxRate") and connects. TRUE.
  BOOL Connect(int bConnect, int nParam) override;
  LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam) override;

  // The host and path of a server address: split at the first backslash, or else the first
  // slash, when it stands after the first character; otherwise the whole text and "TDS".
  static void SplitServerAddress(const CString& address, CString& host, CString& path);
  const CString& GetFeeSpec() const { return m_strFeeSpec; }
  const CString& GetTaxSpec() const { return m_strTaxSpec; }

 protected:
  afx_msg LRESULT OnDrixNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bLibraryUp = FALSE;
  CString m_strFeeSpec, m_strTaxSpec;
};

// The program's order-routing module (NULL before it exists).
MgrDrix* GetMgrDrix();
// TRUE when the login names an order-routing service with a non-empty address.
BOOL IsDrixConfigured();
