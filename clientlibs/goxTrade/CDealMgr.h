// CDealMgr: the trade API's deal manager, one per process while the trade API runs. It holds
// the trade-simulation type and the unit tables the trade services fill in.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/mfc/afx.h"

class ITSObject;
class ITSRequest;
class ITSResult;
struct YorvP_ACCOUNT_INFO;

class CDealMgr {
 public:
  // The active trade service: its id ("" when none) and its counted object (NULL when none;
  // an empty id asks for the active service).
  CString GetActServiceTSID();
  void SetActServiceTSID(const CString& tsid);
  ITSObject* GetTSObject(LPCSTR tsid = nullptr);
  // Fills *pAccount with the service's account of that trade id (the second text, when not
  // empty, must be its UID; the kind character is kept with the request's account type).
  // Non-zero on success.
  int BuildRequestAccInfo(ITSObject* pObject, YorvP_ACCOUNT_INFO* pAccount, LPCSTR accountId, LPCSTR accountKey,
                          char kind);
  // Runs the request and waits for it (at most nTimeoutSeconds, serving messages); TRUE with a
  // counted result when it ended.
  BOOL HandleRequest(ITSRequest* pRequest, ITSResult** ppResult, int nTimeoutSeconds = 120);
  // TRUE with the user's text for a result code the trade API itself gives.
  BOOL XferErrorCode(int code, CString& text);
  // Whether the trade API runs in the given trade-simulation type (none until one is set).
  BOOL IsTradeSimType(int type);
  void SetTradeSimType(int type);
  // The trading unit (lot size) of a product; 0 when the unit service has none for it.
  int GetProdLotSize(const CString& prodId);
  void SetProdLotSize(const CString& prodId, int lotSize);
  // Shares per trading unit of a deal type and trade type; 0 when none is known.
  int GetVolUnit(int dealType, int tradeType);
  void SetVolUnit(int dealType, int tradeType, int unit);

 private:
  std::mutex mu_;
  CString activeTSID_;
  int simType_ = -1;
  std::map<std::string, int> lotSizes_;
  std::map<std::pair<int, int>, int> volUnits_;
};

// The process-wide deal manager; NULL before the trade API starts and after it stops.
CDealMgr* DealMgr();
// Starts the trade API's deal manager (a fresh one) and returns it; stops it.
CDealMgr* DealMgrStart();
void DealMgrStop();
