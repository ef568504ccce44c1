/*
 * Runs the alert manager as one module of the session. Start-up hands the manager its folders and
 * owner window, and the module's notification, message and idle hooks forward straight to the
 * manager's own handlers. An alert that places an order comes in through PlaceAlertOrder, which
 * checks the owner and the main frame, lets BuildAlertOrder fill the order and hands it to the
 * session host. InitPos must have run before that, because it records the owner window the check
 * compares.
 */
#include "miratholm/session/MgrAlert.h"

#include <exception>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/StepTimeCost.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/pathmap.h"

namespace {
MgrAlert* g_module = nullptr;
}

MgrAlert* GetMgrAlert() { return g_module; }

MgrAlert::MgrAlert() : CGoxAlertMgr(TRUE) {
  m_strName = "MgrAlert";
  // The first live instance registers itself; a later one leaves the pointer alone, and the
  // destructor clears it only for the instance it names.
  if (!g_module) g_module = this;
}

MgrAlert::~MgrAlert() {
  if (g_module == this) g_module = nullptr;
}

BOOL MgrAlert::InitPos(CWnd* pOwner) {
  m_pOwner = pOwner;
  CStepTimeCostScope cost("MgrAlert InitPos");
  CString root = m_strProgramFolder;
  if (root.IsEmpty()) root = WinPathFromPosix(GetDataRoot()).c_str();
  // The sub-folder names are appended directly, so "C:\App" must become "C:\App\" first.
  if (root.Right(1) != "\\") root += "\\";
  try {
    // The program folder a caller set names its own user folders; else the user's, with the
    // account's part while settings are kept per account.
    if (!m_strProgramFolder.IsEmpty())
      return Init(root + "user\\data\\", GetSessionHost()->GetEditionIdentity(), pOwner, root + "User\\Sound\\");
    return Init(UserSubFolder("Data", FALSE) + "\\", GetSessionHost()->GetEditionIdentity(), pOwner,
                UserSubFolder("Sound", FALSE) + "\\");
  } catch (const std::exception& e) {
    GoxMainLog()(GOXLOG_ERROR).Write("MgrAlert InitPos: %s", e.what());
    return FALSE;
  }
}

BOOL MgrAlert::TermPre() {
  CStepTimeCostScope cost("MgrAlert TermPre");
  Fini();
  CMgrBase::TermPre();
  return TRUE;
}

BOOL MgrAlert::TermPos() {
  CStepTimeCostScope cost("MgrAlert TermPos");
  CMgrBase::TermPos();
  return TRUE;
}

LRESULT MgrAlert::OnDataNotify(WPARAM wParam, LPARAM lParam) { return OnHalpSDataNotify(wParam, lParam); }

int MgrAlert::FilterMsg(int) { return 0; }

BOOL MgrAlert::FilterMsg(MSG* pMsg) { return FilterAlertMsg(pMsg); }

void MgrAlert::IdleProc() { AlertIdleProc(); }

void* MgrAlert::GetSymbolListMgr() { return GetSessionHost()->GetSymbolListMgr(); }

void* MgrAlert::GetSymbolTableMgr() { return GetSessionHost()->GetSymbolTableMgr(); }

int MgrAlert::MarketKindOf(int symbolType, int subType) {
  switch (symbolType) {
    case 1: return 0;
    case 6: return subType == 1 ? 10 : 5;
    case 9: return 6;
    case 12: return 9;
    case 16: return 199;
    default: return 0;
  }
}

COrder* MgrAlert::BuildAlertOrder(const CStockAttr& attr, int nPriceFlag, double dPrice, int nSide,
                                  const CString& account) {
  if (!attr.IsValid()) return nullptr;
  int type = attr.GetSymbolType();
  int kind = MarketKindOf(type, attr.GetSubType());
  COrder* order = new COrder;
  // The trade type is the market kind; the deal type its family (stocks, futures, options,
  // foreign markets).
  order->TT = kind;
  // Symbol type 6 with sub type 1 is kind 10 and so deal type 2; type 9 is kind 6 and falls to 4.
  order->DealType = kind == 0 ? 0 : kind == 5 ? 1 : kind == 10 ? 2 : 4;
  order->BS = nSide == 1 ? 'S' : 'B';
  order->PT = 0;
  order->Cond = 'R';
  order->Price = 0;
  // Without a price, symbol types 6 and 9 switch to PT 4 with 'I', while other types keep PT 0 and
  // 'R' at price 0.
  if (dPrice != kNoPrice) {
    if (nPriceFlag == '0') order->Price = dPrice;
  } else if (type == 9 || type == 6) {
    order->PT = 4;
    order->Cond = 'I';
  }
  order->AccDeal = account;
  CString id;
  // GetID fills in when the read ID is missing or empty.
  if (!attr.GetReadID(id) || id.IsEmpty()) attr.GetID(id);
  order->ProdID = id;
  CString name;
  attr.GetName(name);
  order->ProdName = name;
  return order;
}

void MgrAlert::PlaceAlertOrder(CStockKey* pKey, int nPriceFlag, double dPrice, int nSide) {
  ISessionHost* host = GetSessionHost();
  if (pKey == nullptr || m_pOwner == nullptr || m_pOwner->GetSafeHwnd() != host->GetSessionWnd() ||
      host->GetFirstMainFrame() == nullptr)
    return;
  COrder* order = BuildAlertOrder(*pKey, nPriceFlag, dPrice, nSide, host->GetTradePaneAccount());
  // An order the host refuses still belongs to this method, so it is deleted here.
  if (order != nullptr && !host->PostOrderToFrame(order)) delete order;
}
