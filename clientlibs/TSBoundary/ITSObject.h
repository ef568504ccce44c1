// The interface of the trade-service object, as the trade API holds it. The order of the
// operations is fixed: the trade API was built against it.
//
// Every operation runs on the caller's thread. Texts are NUL-terminated bytes of the active code
// page. Request operations return 1 (result code 0), 2 (result code 100) or 0 (any other code,
// or no Init yet) and report every detail in the result XML.
#pragma once

#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"
#include "clientlibs/TSBoundary/TSRequest.h"

// Implemented by the caller: the lot size of a symbol, for pages that turn lots into shares.
class ITSLotSizeProvider {
 public:
  virtual int GetLotSize(const char* symbol, void* context) = 0;

 protected:
  ~ITSLotSizeProvider() = default;
};

class ITSObject {
 public:
  virtual int Release() = 0;
  // Copies the broker name into buffer (bufferLength bytes including the NUL); 0 for a null
  // buffer or one too small for the text.
  virtual int GetBrokerName(char* buffer, int bufferLength) = 0;
  virtual int GetBrokerCode(char* buffer, int bufferLength) = 0;
  virtual int Init(const char* initXml) = 0;
  virtual int SetClientStrings(const char* proxyServer, const char* proxyBypass, const char* text3,
                               const char* text4) = 0;
  // accounts: TSAccount*; rows and rowList: CStringArray*.
  virtual int ExecutePage(int market, int command, CPtrArray* accounts, TSCASign* caSign, CPtrArray* rows,
                          CPtrArray* rowList, CString* result, TSStatusBlock* status) = 0;
  virtual int ExecuteApi(int market, int command, CPtrArray* accounts, TSCASign* caSign, CPtrArray* rows,
                         CPtrArray* rowList, TSApiBlock* block, CString* result, TSStatusBlock* status) = 0;
  // blockMap: "0", "1", ... -> TSOrderBlock*.
  virtual int ExecutePage2(int market, int command, const char* pageName, CPtrArray* accounts, CPtrArray* rows,
                           CMapStringToPtr* blockMap, CString* result, TSStatusBlock* status) = 0;
  virtual int ExecuteApi2(int market, int command, const char* pageName, CPtrArray* accounts, CPtrArray* rows,
                          CMapStringToPtr* blockMap, TSApiBlock* block, CString* result,
                          TSStatusBlock* status) = 0;
  virtual int ExecuteApi3(int market, int command, TSApiBlock* block, CString* result, TSStatusBlock* status) = 0;
  virtual int GetSocketOrder() = 0;
  virtual void CheckTradeConnection(int market) = 0;
  virtual int IsResetTimeDue(int market) = 0;
  virtual HBITMAP LoadBannerBitmap() = 0;
  virtual const char* GetConfigText(int kind) = 0;
  virtual void SetMarketFlags(int flags) = 0;
  virtual void GetMarketFlags(int* flags) = 0;
  virtual void SetClockOffset(int seconds) = 0;
  virtual void SetAuxText(const char* text) = 0;
  virtual void SetContextText(const char* text) = 0;
  virtual void SetCAInfo(const CStringArray* caList1, const CStringArray* caList2, const char* caText) = 0;
  virtual int LoadConfigTexts() = 0;
  virtual int GetVornEncrypt() = 0;
  virtual CString GetVornEncryptMethod() = 0;
  virtual int GetStockOrderExpireTime() = 0;
  virtual int GetFutureOrderExpireTime() = 0;
  virtual CString GetResourceTextA() = 0;
  virtual void SetLotSizeProvider(ITSLotSizeProvider* provider) = 0;
  virtual CString GetResourceTextB() = 0;
  virtual void SetSimulationMode(int on) = 0;

 protected:
  ~ITSObject() = default;
};

// The one export of libtsholm.so: stores the process's trade-service object in *object.
extern "C" int GetTSObject(ITSObject** object);
typedef int (*PFN_GetTSObject)(ITSObject** object);
