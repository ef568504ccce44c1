// Cross-market orders and cancels against the brokerage double: one request with a stock, a
// futures and a Hong Kong block reaches the three books, comes back as order blocks, and leaves
// one record per row in the caller's list and one status entry per block.
#include <gtest/gtest.h>

#include <memory>

#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSFutRecords.h"
#include "tsholm/pages/TSHKRecords.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/service/CTradeServiceObject.h"
#include "tsholm/xml/AnswerXml.h"

namespace {

using namespace pagetest;

// Index i ties everything together: accounts_[i], blocks_[i] and the i-th group of rows given to
// Run belong to one market. The pointer arrays hold addresses of these members, so the members
// must stay in place while a request runs.
class CrossMarket : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    for (const char* u0 : {"A123", "F123", "H123"}) server_->AddAccount({u0, "pw", "B01", "C01", "name"});
    // Only A123 gets an account and cash in a ledger here. No shares are put in the books for it,
    // and the test expects its sell to be refused.
    server_->Ledger().AddAccount("A123", "王小明", 1000000, "BANK-1");
    server_->Ledger().AddStock("2330", "台積電", 580.0);
    server_->FuturesLedger().AddContract("TXFC4", "台指期", "0", 18000, 200, 100000);
    server_->ForeignLedger().AddStock("00700", "騰訊", 300, 100);
    std::string init = "<TSInitData><StockServer>" + server_->ServerUrl("query") +
                       "</StockServer><StockServerForTrade>" + server_->ServerUrl("trade") +
                       "</StockServerForTrade><HKStockServer>" + server_->ServerUrl("hk") +
                       "</HKStockServer><HttpTimeout>5</HttpTimeout><KeyFile>" + KeyFile() + "</KeyFile></TSInitData>";
    ASSERT_EQ(object_.Init(init.c_str()), 1);
    const char* ids[] = {"A123", "F123", "H123"};
    for (int i = 0; i < 3; ++i) {
      accounts_[i].u0 = ids[i];
      accounts_[i].id = (std::string("blk-") + ids[i]).c_str();
      accounts_[i].password = "pw";
      // Gives 1 to the stock account, 2 to the futures account and 3 to the Hong Kong account.
      accounts_[i].kind = i + 1;
      all_.Add(&accounts_[i]);
      blocks_[i].accounts.Add(&accounts_[i]);
    }
  }
  // Runs even when an ASSERT in SetUp has failed and the test body is skipped; server_ is already
  // set before the first of those checks.
  void TearDown() override { server_->Stop(); }

  // One request over the three blocks, each with its rows.
  PageRun Run(int command, std::vector<std::vector<std::vector<std::string>>> rows, Status* status) {
    // Holds the rows that the blocks refer to, so it has to live until ExecutePage2 has returned.
    Rows owned[3];
    CMapStringToPtr map;
    for (int i = 0; i < 3; ++i) {
      // The blocks outlive each call. Without this the cancel request would still carry the order
      // rows, whose storage ended with the previous Run.
      blocks_[i].rows.RemoveAll();
      for (auto& row : rows[static_cast<size_t>(i)]) blocks_[i].rows.Add(owned[i].Add(row));
      char key[12];
      // The keys are the block indexes "0", "1" and "2". The map itself keeps no order, so the key
      // is what tells the blocks apart and places them.
      std::snprintf(key, sizeof key, "%d", i);
      map.SetAt(key, &blocks_[i]);
    }
    CString result;
    PageRun run;
    run.ok = object_.ExecutePage2(6, command, "", &all_, nullptr, &map, &result, &status->block);
    run.xml = TSString(result);
    return run;
  }
  // Field n of record r of the result's order block b.
  std::string Field(const PageRun& run, int b, int r, int n) {
    // Blocks and records count from 0 here but from 1 in XPath, while n is used as it is:
    // Field(run, 0, 1, 0) reads F0 of Record[2] in OrderBlock[1]. An answer that does not load
    // gives a marker text that no check expects.
    MSXML2::IXMLDOMDocument doc;
    if (!LoadAnswerDocument(run.xml.c_str(), &doc)) return "<no xml>";
    std::string out = "<absent>";
    SelectText(doc,
               ("/Result/Data/OrderBlocks/OrderBlock[" + std::to_string(b + 1) + "]/Record[" + std::to_string(r + 1) +
                "]/@F" + std::to_string(n))
                   .c_str(),
               &out);
    return out;
  }

  std::unique_ptr<sim::BrokerageServer> server_;
  CTradeServiceObject object_;
  TSAccount accounts_[3];
  TSOrderBlock blocks_[3];
  CPtrArray all_;
};

TEST_F(CrossMarket, OrdersAndCancelsAcrossThreeMarkets) {
  Status placed;
  const std::string cid = "x'<&\">y";  // escaped in the request's blocks, never breaks them
  // The column layout differs by market: the side is at index 4 in all three, but the quantity is
  // at 6 for stock, 7 for futures and 5 for Hong Kong, where it counts shares and not lots.
  PageRun run = Run(1,
                    {{{"A123", "", "0", "0", "1", "2330", "2", "L", "580", "", cid, "", "", "0"},
                      {"A123", "", "0", "0", "2", "2330", "1", "L", "580"}},
                     {{"F123", "", "0", "TXFC4", "1", "L", "18000", "1", "0", "0", "", "", "", "W1"}},
                     {{"H123", "0", "00700", "0", "1", "200", "300", "L"}}},
                    &placed);
  // One refused row does not fail the request, so the result is 1 and each row's own fields have
  // to be checked.
  ASSERT_EQ(run.ok, 1) << run.xml;
  // Blocks in answer order with their ids and markets; the refused sell is an error row.
  EXPECT_NE(run.xml.find("<OrderBlock id='blk-A123' mk='S'>"), std::string::npos) << run.xml;
  EXPECT_EQ(Field(run, 0, 0, 0), "0");
  // In an error row F0 holds the general code and F1 the reason; an accepted row has "0" in F0.
  EXPECT_EQ(Field(run, 0, 1, 0), "8200");
  EXPECT_EQ(Field(run, 0, 1, 1), "E105");
  EXPECT_EQ(Field(run, 1, 0, 0), "0");
  EXPECT_EQ(Field(run, 1, 0, 8), "1");
  EXPECT_EQ(Field(run, 2, 0, 0), "0");
  EXPECT_EQ(Field(run, 2, 0, 7), "1");

  // One record per row, of its market's class, and one status entry per block.
  ASSERT_EQ(placed.Size(), 4);
  // Records are numbered across the blocks in row order, and the refused sell keeps its place: 0
  // and 1 are stock, 2 is futures, 3 is Hong Kong.
  auto* stock = placed.At<TSOrderRecord>(0);
  ASSERT_NE(stock, nullptr);
  EXPECT_STREQ(stock->Qoriginal, "2000");  // lots of 1000
  EXPECT_STREQ(stock->BS, "1");            // the caller's code
  EXPECT_STREQ(stock->CID, cid.c_str());
  EXPECT_FALSE(stock->OrderNo.IsEmpty());
  EXPECT_STREQ(placed.At<TSOrderRecord>(1)->ErrCode, "E105");
  auto* futures = placed.At<TSFutOrderRecord>(2);
  ASSERT_NE(futures, nullptr);
  EXPECT_STREQ(futures->At(FutOrderPos::kOrderNo), Field(run, 1, 0, 4).c_str());
  EXPECT_STREQ(futures->At(FutOrderPos::kState), "30");
  auto* foreign = placed.At<TSHKOrderRecord>(3);
  ASSERT_NE(foreign, nullptr);
  EXPECT_STREQ(foreign->At(6), "00700");
  ASSERT_EQ(placed.block.Entries.GetSize(), 3);
  // The array holds untyped pointers, so this cast is not checked at run time. Index 2 is the
  // third block's entry.
  EXPECT_STREQ(static_cast<TSStatusEntry*>(placed.block.Entries.GetAt(2))->text2, "HK");

  // The books agree, the CID arrived whole.
  sim::LedgerRows orders = server_->Ledger().Query("SELECT cid FROM orders", {});
  // Two stock rows were sent, but the refused sell leaves no row in the books.
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]["cid"], cid);
  EXPECT_EQ(server_->FuturesLedger().Query("SELECT oid FROM fut_orders", {}).size(), 1u);

  // Cancel the three orders in one request.
  Status cancelled;
  // The stock and futures cancels take their numbers from the caller's records, the Hong Kong one
  // from the answer's fields, so both sources must name the order the books know.
  std::string stockNo = TSString(stock->OrderNo), stockOid = TSString(stock->OID);
  std::string futNo = TSString(futures->At(FutOrderPos::kOrderNo)), futOid = TSString(futures->At(FutOrderPos::kOID));
  std::string hkNo = Field(run, 2, 0, 4), hkOid = Field(run, 2, 0, 5);
  PageRun cancel = Run(2,
                       {{{"A123", "", "", "0", "0", stockOid, stockNo, "2330", "1", "", "", "", "", "", "", "", "0"}},
                        {{"F123", "", "", futOid, futNo, "", "0", "", "", "", "", "", "", "", "0", "", "1", "", ""}},
                        {{"H123", "", "", "0", "", hkOid, hkNo, "", "1", "", "", ""}}},
                       &cancelled);
  ASSERT_EQ(cancel.ok, 1) << cancel.xml;
  for (int b = 0; b < 3; ++b) EXPECT_EQ(Field(cancel, b, 0, 0), "0") << b << cancel.xml;
  EXPECT_EQ(Field(cancel, 0, 0, 3), "0");
  // Row 0 is the cancelled order because each market accepted just one; "90" is the state its book
  // keeps after the cancel.
  EXPECT_EQ(server_->Ledger().Query("SELECT state FROM orders", {})[0]["state"], "90");
  EXPECT_EQ(server_->FuturesLedger().Query("SELECT state FROM fut_orders", {})[0]["state"], "90");
  EXPECT_EQ(server_->ForeignLedger().Query("SELECT state FROM hk_orders", {})[0]["state"], "90");
}

}  // namespace
