// The exchange rights dialog shown after a login: the exchanges of the quote service the user
// holds an entitlement for, each with the entitlement's text; it closes itself when there is
// none.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/xtp/CXTListCtrl.h"
#include "platform/xtp/CXTResizeDialog.h"

struct HalpExchInfo;

inline constexpr int kAuthRecordSize = 412;

// The rows: for each exchange in order, the first entitlement whose code (decimal text at offset
// 0, taken to 16 bits) is the exchange's id and whose text (offset 153) is not empty.
std::vector<std::pair<CString, CString>> BuildExchangeRightsRows(const HalpExchInfo* pExchanges, int nExchanges,
                                                                 const unsigned char* pAuth, int nAuth);

class CExchangeRightsDlg : public CXTResizeDialog {
 public:
  enum { IDD = 25194, kIdList = 1203, kIdNote = 651 };
  explicit CExchangeRightsDlg(CWnd* pParent);
  BOOL OnInitDialog() override;
  CXTListCtrl& GetList() { return m_list; }
  // Fills the list with rows (exchange, entitlement), each column as wide as its widest text
  // or its title, never narrower than the starting width.
  void ShowRows(const std::vector<std::pair<CString, CString>>& rows);
  // No one is there to read it (a headless run): the dialog closes itself once filled.
  BOOL m_bCloseWhenFilled = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  CXTListCtrl m_list;
};

// Shows the dialog modally over owner after a login; unattended, it closes itself once filled.
INT_PTR RunExchangeRightsDlg(CWnd* owner, BOOL unattended);
