// The alert module "MgrAlert": hosts the alert manager (GoxAlert), starts it with the user's data
// and sound folders, hands it the quote data notifications, message filtering and idle time, and
// answers its host questions (symbol-list and symbol-table managers, an order from an alert).
// It creates no window of its own.
#pragma once
#include "clientlibs/GoxAlert/GoxAlert.h"
#include "miratholm/session/CMgrBase.h"

class COrder;
class CStockAttr;

class MgrAlert : public CGoxAlertMgr, public CMgrBase {
 public:
  MgrAlert();
  ~MgrAlert() override;
  BOOL InitPos(CWnd* pOwner) override;
  BOOL TermPre() override;
  BOOL TermPos() override;
  LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam) override;
  int FilterMsg(int nMsg) override;
  BOOL FilterMsg(MSG* pMsg);
  void IdleProc() override;

  void* GetSymbolListMgr() override;
  void* GetSymbolTableMgr() override;
  void PlaceAlertOrder(CStockKey* pKey, int nPriceFlag, double dPrice, int nSide) override;

  // The program folder the user folders are below (a Windows path; the data root by default).
  void SetProgramFolder(const CString& folder) { m_strProgramFolder = folder; }
  CWnd* GetOwner() const { return m_pOwner; }

  // The order an alert places for a symbol: market kind from the symbol type, side 'S' for side
  // 1 (else 'B'), the price when one is given (999999999: none) and the flag is '0', the trade
  // account; NULL without a symbol. The caller owns the order.
  static constexpr double kNoPrice = 999999999;
  static COrder* BuildAlertOrder(const CStockAttr& attr, int nPriceFlag, double dPrice, int nSide,
                                 const CString& account);
  static int MarketKindOf(int symbolType, int subType);

 private:
  CWnd* m_pOwner = nullptr;
  CString m_strProgramFolder;
};

// The program's alert module (NULL before it exists).
MgrAlert* GetMgrAlert();
