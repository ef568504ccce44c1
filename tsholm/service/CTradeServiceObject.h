// The trade-service object: the one object of the library that the trade API holds. It keeps
// the settings of the init document, the transport, the logs, the keep-alive stamps and the
// daily reset times, and runs every request through the command table, the page handlers and
// the transport into the result XML.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/TSBoundary/ITSObject.h"
#include "tsholm/net/CTradeServiceTransport.h"
#include "tsholm/service/CommandTable.h"

class CTradeResultWriter;

class CTradeServiceObject : public ITSObject {
 public:
  CTradeServiceObject();
  ~CTradeServiceObject();
  // The process's object, as GetTSObject hands it out.
  static CTradeServiceObject& Instance();

  int Release() override;
  int GetBrokerName(char* buffer, int bufferLength) override;
  int GetBrokerCode(char* buffer, int bufferLength) override;
  int Init(const char* initXml) override;
  int SetClientStrings(const char* proxyServer, const char* proxyBypass, const char* text3,
                       const char* text4) override;
  int ExecutePage(int market, int command, CPtrArray* accounts, TSCASign* caSign, CPtrArray* rows,
                  CPtrArray* rowList, CString* result, TSStatusBlock* status) override;
  int ExecuteApi(int market, int command, CPtrArray* accounts, TSCASign* caSign, CPtrArray* rows,
                 CPtrArray* rowList, TSApiBlock* block, CString* result, TSStatusBlock* status) override;
  int ExecutePage2(int market, int command, const char* pageName, CPtrArray* accounts, CPtrArray* rows,
                   CMapStringToPtr* blockMap, CString* result, TSStatusBlock* status) override;
  int ExecuteApi2(int market, int command, const char* pageName, CPtrArray* accounts, CPtrArray* rows,
                  CMapStringToPtr* blockMap, TSApiBlock* block, CString* result, TSStatusBlock* status) override;
  int ExecuteApi3(int market, int command, TSApiBlock* block, CString* result, TSStatusBlock* status) override;
  int GetSocketOrder() override { return SocketOrder; }
  void CheckTradeConnection(int market) override;
  int IsResetTimeDue(int market) override;
  HBITMAP LoadBannerBitmap() override;
  const char* GetConfigText(int kind) override;
  void SetMarketFlags(int flags) override { marketFlags_ = flags; }
  void GetMarketFlags(int* flags) override {
    if (flags) *flags = marketFlags_;
  }
  void SetClockOffset(int seconds) override;
  void SetAuxText(const char* text) override { auxText_ = text ? text : ""; }
  void SetContextText(const char* text) override { contextText_ = text ? text : ""; }
  void SetCAInfo(const CStringArray* caList1, const CStringArray* caList2, const char* caText) override;
  int LoadConfigTexts() override;
  int GetVornEncrypt() override { return VornEncrypt; }
  CString GetVornEncryptMethod() override;
  int GetStockOrderExpireTime() override { return StockOrderExpireTime; }
  int GetFutureOrderExpireTime() override { return FutureOrderExpireTime; }
  CString GetResourceTextA() override;
  void SetLotSizeProvider(ITSLotSizeProvider* provider) override { lotSizeProvider_ = provider; }
  CString GetResourceTextB() override;
  void SetSimulationMode(int on) override { simulation_ = on; }

  // For tests: the clock of the reset times and keep-alive stamps (seconds since 1970).
  void SetClockForTest(std::function<time_t()> now) { now_ = now ? std::move(now) : [] { return std::time(nullptr); }; }
  time_t GetNextResetTime(int market) const { return market == 4 ? nextFutureReset_ : nextStockReset_; }
  CTradeServiceTransport* GetTransport() const { return transport_.get(); }
  // The HTTP time-out (seconds) of a handler of that market and command.
  int HttpTimeoutFor(int market, int command, bool trade) const;
  int SocketTimeoutFor(int market, int command, bool trade) const;
  // The query and trade servers of a market (foreign: true for the foreign servers).
  void ServersFor(int market, bool foreign, std::string* query, std::string* trade) const;
  int PasswordLevelFor(int market) const;

  // Settings from the init document (names as its keys).
  std::string StockServer, HKStockServer, StockServerForTrade, HKStockServerForTrade;
  int StockTradeCheckPeriod = 0, HKStockTradeCheckPeriod = 0;
  int StockPwdLevel = 0, FuturePwdLevel = 0, HKPwdLevel = 0;
  int Encrypt = 1, SocketEncrypt = 0, LogLevel = 7;
  int StockResetTime = 200, FutureResetTime = 130;
  int HttpTimeout = 120, SocketTimeout = 120;
  int TradeHttpTimeout = 120, TradeSocketTimeout = 120;
  int MultiTradeHttpTimeout = 120, MultiTradeSocketTimeout = 120;
  std::string EncryptMethod;
  int SocketOrder = 0, StockOrderExpireTime = 30, FutureOrderExpireTime = 30, VornEncrypt = 1;
  std::string VornEncryptMethod;
  std::string StockServerSim, StockServerSimForTrade;
  std::string KeyFile;

 private:
  struct Request;
  // prove: every account's password goes with the request, whatever the password level (the
  // brokerage asked for the holder's proof).
  int RunPage(int market, int command, const char* pageName, bool block, CPtrArray* accounts, TSCASign* caSign,
              CPtrArray* rows, CPtrArray* rowList, CMapStringToPtr* blockMap, CString* result, TSStatusBlock* status,
              bool prove = false);
  int RunApi(int market, int command, const char* pageName, bool block, CPtrArray* accounts, TSCASign* caSign,
             CPtrArray* rows, CPtrArray* rowList, CMapStringToPtr* blockMap, TSApiBlock* apiBlock, CString* result,
             TSStatusBlock* status);
  void PrepareHandler(CXMLParser& handler) const;
  // Proves to the server, each with its own password on the keep-alive page, the accounts of a
  // list it has not seen proven but the last (whose password the list itself carries).
  void ProveListAccounts(const std::string& server, CPtrArray* accounts, int timeout, bool encrypt);
  void StampTradeTime(int market);
  static int GroupOf(int market);
  void ComputeResetTimes();
  static void Serialise(const CTradeResultWriter& writer, CString* result);

  std::string resourceText2001_, resourceText2002_, resourceText2003_;
  time_t nextStockReset_ = 0, nextFutureReset_ = 0;
  std::unique_ptr<CTradeServiceTransport> transport_;
  std::vector<char> configTexts_[3];
  bool configLoaded_[3] = {false, false, false};
  int marketFlags_ = 0;
  std::string auxText_, contextText_;
  time_t lastTrade_[2] = {0, 0};
  mutable std::mutex stampLock_;
  ITSLotSizeProvider* lotSizeProvider_ = nullptr;
  std::vector<std::string> caList1_, caList2_;
  std::string caText_;
  int simulation_ = 0;
  std::function<time_t()> now_;
};
