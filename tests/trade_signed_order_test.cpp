// Orders of an account type that needs a certificate, sent through the trade API: the trade API
// loads the certificate plug-in (libcaholm.so) by name, the plug-in signs each order with the
// customer's certificate from scripts/sim-ca, and the brokerage double books an order only when
// its signature verifies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/user/window.h"
#include "platform/win32/pathmap.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

std::string Source() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return source ? source : "..";
}

class SignedOrders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string command = Source() + "/scripts/sim-ca --home '" + GetDataRoot() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // signer and key: the certificate the account type's settings name.
  void Start(const char* signer, const char* key, const char* clsid = "{BE728D04-7C9B-4863-92DF-434104020000}") {
    sim::BrokerageConfig config;
    config.keysFile = Source() + "/resources/tsholm/TSKeys.ini";
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
    server_->Ledger().AddAccount("A123", "Wang", 1000000, "BANK-1");
    server_->Ledger().AddStock("2330", "TSMC", 580.0);
    std::ofstream(GetDataRoot() + "/TradeSvc.xml")
        << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='0'>"
        << "<CA Type='1' Require='1' CLSID='" << clsid << "' Signer='" << signer
        << "' SignerKey='" << key << "'/><TSInitData><StockServer>" << server_->ServerUrl("query")
        << "</StockServer><StockServerForTrade>" << server_->ServerUrl("trade")
        << "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" << config.keysFile
        << "</KeyFile></TSInitData></Service></TradeServices>";
    ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
    mgr_ = DealMgrStart();
    mgr_->SetActServiceTSID("BRK");
    mgr_->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
    ITSObject* ts = YorvPGetTSObject("BRK");
    ASSERT_NE(ts, nullptr);
    YorvP_ACCOUNT_INFO a{};
    a.Type = 1;
    YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A123");
    YorvCopyField(a.UID, sizeof a.UID, "C01");
    YorvCopyField(a.Password, sizeof a.Password, "pw1");
    ts->AddAccount(&a);
    ts->Release();
  }
  void TearDown() override {
    DealMgrStop();
    YorvPFini();
    if (server_) server_->Stop();
  }
  COrder Buy() {
    COrder o;
    o.AccDeal = "B01-A123";
    o.ProdID = "2330";
    o.BS = 'B';
    o.Vol = 1000;
    o.Price = 580;
    return o;
  }
  std::unique_ptr<sim::BrokerageServer> server_;
  CDealMgr* mgr_ = nullptr;
};

TEST_F(SignedOrders, TheBrokerageBooksOnlyOrdersWhoseCertificateSignatureVerifies) {
  struct Case {
    const char* signer;
    const char* key;
    bool booked;
    const char* reason;  // part of the refusal
  } cases[] = {
      {"A123456789", "sim-holm-pin", true, ""},
      {"R123456789", "sim-holm-pin-revoked", false, "(5072)"},  // revoked: the plug-in refuses
      {"A123456789", "wrong-pin", false, "(5071)"},
      {"E123456789", "sim-holm-pin-expired", false, "(5013)"},
  };
  for (const Case& c : cases) {
    Start(c.signer, c.key);
    COrder o = Buy();
    EXPECT_EQ(mgr_->SendOrder(&o, AUTH_NEW, nullptr, nullptr), c.booked ? TRUE : FALSE) << c.signer << o.StatusText;
    sim::LedgerRows rows = server_->Ledger().Query("SELECT * FROM orders", {});
    EXPECT_EQ(rows.size(), c.booked ? 1u : 0u) << c.signer;
    if (c.booked) {
      EXPECT_FALSE(o.OrderNo.IsEmpty());
    } else {
      EXPECT_NE(std::string(o.StatusText).find(c.reason), std::string::npos) << o.StatusText;
    }
    TearDown();
  }
  // A signature that is no certificate signature (the trade API's test plug-in) is refused by
  // the brokerage.
  Start("A123456789", "sim-holm-pin", "TestCA");
  COrder o = Buy();
  EXPECT_FALSE(mgr_->SendOrder(&o, AUTH_NEW, nullptr, nullptr));
  EXPECT_NE(std::string(o.StatusText).find("5011"), std::string::npos) << o.StatusText;
  EXPECT_TRUE(server_->Ledger().Query("SELECT * FROM orders", {}).empty());
  TearDown();

  // Neither the signature nor a signer key reached a log.
  GoxLogFlushAll();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GetDataRoot() + "/LOG")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("sim-holm-pin"), std::string::npos) << entry.path();
    EXPECT_EQ(text.find("MII"), std::string::npos) << "no signature (base64 PKCS#7) in " << entry.path();
  }
}

}  // namespace
