// The futures query pages over scripted answers: their row order, the fields their hooks derive,
// the records they leave, and the snapshot's sections.
#include <gtest/gtest.h>

#include "tsholm/pages/CXMLParser_FutAccountPages.h"
#include "tsholm/pages/CXMLParser_FutQueryPages.h"
#include "tsholm/pages/PageTestKit.h"
#include "tsholm/pages/TSFutRecords.h"
#include "tsholm/pages/TSFutPageFactory.h"

namespace {

using namespace pagetest;

// The handler of a futures command, by the class the command table names for it.
std::unique_ptr<CXMLParser> Make(int command) {
  struct { int command; const char* name; int flag; } table[] = {
      {3, "CXMLParser_FutQueryAll", 0},   {4, "CXMLParser_FutMatch", 0},       {6, "CXMLParser_FutHisMatch", 0},
      {7, "CXMLParser_FutPosition", 1},   {8, "CXMLParser_FutEquity", 0},      {9, "CXMLParser_FutQueryWithdraw", 0},
      {20, "CXMLParser_FutClosedPosition", 0}, {22, "CXMLParser_FutHisEquity", 0}, {26, "CXMLParser_FutPosition", 0},
      {30, "CXMLParser_FutQueryTrade", 0}, {33, "CXMLParser_FutIQuery", 0},    {43, "CXMLParser_FutPositionEx", 0},
  };
  for (const auto& t : table)
    if (t.command == command) return CreateFuturesPage(t.name, t.flag);
  return nullptr;
}

std::vector<std::string> Column(const PageRun& run, int field) {
  std::vector<std::string> out;
  for (const Record& r : run.records) out.push_back(r[field]);
  return out;
}

TEST(FutQueryPages, RowOrderOfTheListPages) {
  // Fills: newest first by (TDate, MatchTime).
  auto match = Make(4);
  PageRun fills = RunAnswer(*match, Answer("<Row TDate='20240305' MatchTime='93000' OrderNo='a'/>"
                                           "<Row TDate='20240306' MatchTime='80000' OrderNo='b'/>"
                                           "<Row TDate='20240305' MatchTime='100000' OrderNo='c'/>"));
  EXPECT_EQ(Column(fills, 15), (std::vector<std::string>{"b", "c", "a"}));
  // Positions: product types 0 and 3 first, then 1 and 2, each by contract.
  for (int command : {7, 43}) {
    auto position = Make(command);
    PageRun held = RunAnswer(*position, Answer("<Row ProductType='1' CommID='B'/><Row ProductType='0' CommID='Z'/>"
                                               "<Row ProductType='2' CommID='A'/><Row ProductType='0' CommID='M'/>"));
    EXPECT_EQ(Column(held, 1), (std::vector<std::string>{"M", "Z", "A", "B"})) << command;
  }
  // Orders: newest creation first; a time that does not split is the oldest.
  auto all = Make(3);
  PageRun orders = RunAnswer(*all, Answer("<Row OrderNo='a' CreateTime='20240305 093015'/>"
                                          "<Row OrderNo='b' CreateTime='2024-03-05 10:15'/>"
                                          "<Row OrderNo='c' CreateTime='20240305 101500123'/>"
                                          "<Row OrderNo='d' CreateTime='20240306 080000'/>"));
  EXPECT_EQ(Column(orders, 3), (std::vector<std::string>{"d", "c", "a", "b"}));
}

TEST(FutQueryPages, OrderListHooksAndRecords) {
  Rows rows;
  rows.Add({"caller", "x", "y"});
  Request request;
  auto all = Make(3);
  Status status;
  std::string body = request.Body(*all, rows, &status.block);
  EXPECT_EQ(Param(body, "p0"), "x");  // the caller's first value stays home
  EXPECT_EQ(Param(body, "p2"), "<absent>");

  struct Case {
    const char* attrs;
    int field;
    const char* value;
  } cases[] = {
      {"CreateTime='20240305 093015'", 13, "20240305"}, {"CreateTime='20240305 093015123'", 14, "093015"},
      {"IsPreOrder='y'", 25, "1"},                      {"BS='MB'", 7, "3"},
      {"BS='b'", 7, ""},                                {"CanCancel='Y' CanModify='n'", 28, "1"},
      {"CanCancel='Y' CanModify='Y'", 28, "3"},         {"State='95'", 21, "1"},
      {"CanCancel='n' CanModify='y' CanHigh='Y'", 28, "6"},
      {"State='97'", 21, "0"},                          {"State='120'", 21, "1"},
      {"State='A5'", 21, "0"},                          {"Qoriginal='5' Qcurrent='3' State='98'", 20, "2"},
      {"Qoriginal='5' Qcurrent='3' State='90'", 20, "0"}, {"Cond='ROD'", 15, "0"},
      {"Cond='X'", 15, "99"},                           {"ConfirmTime='bad'", 34, ""},
      {"OrderNo='N1'", 29, "N1"},                       {"Qoriginal='99999999999999' Qcurrent='1'", 20, "-1"},
  };
  for (const Case& c : cases) {
    auto page = Make(3);
    PageRun run = RunAnswer(*page, Answer(std::string("<Row ") + c.attrs + "/>"));
    ASSERT_EQ(run.records.size(), 1u) << c.attrs;
    EXPECT_EQ(run.records[0][c.field], c.value) << c.attrs;
  }
  auto page = Make(3);
  EXPECT_FALSE(RunAnswer(*page, Answer("<Row CreateTime='2024-03-05'/>")).records[0].Has(13));

  // The records: one per row, keys for the number and the id, and each row's changes on its own
  // record even when the caller's list held a record before.
  Status cache;
  cache.list.Add(new TSFutOrderRecord);
  auto list = Make(3);
  PageRun run = RunAnswer(*list,
                          Answer("<Row AID='F1' OrderNo='N1' OID='O1' ProductType='0' CommID='TX' TDate='20240305' "
                                 "Session='0' UpdateTime='20240305 100000' CreateTime='20240305 090000'>"
                                 "<Detail><Subrow Action='0'/><Subrow Action='7' QtyMatch='1' BS='S'/></Detail></Row>"
                                 "<Row AID='F1' OrderNo='N2' CreateTime='20240305 080000'/>"),
                          &cache.block);
  ASSERT_TRUE(run.ok) << run.xml;
  ASSERT_EQ(cache.Size(), 3);
  auto* first = cache.At<TSFutOrderRecord>(1);
  ASSERT_NE(first->Details, nullptr);
  ASSERT_EQ(first->Details->GetSize(), 2);
  auto* change = static_cast<TSFutOrderDetailRecord*>(first->Details->GetAt(1));
  EXPECT_STREQ(change->At(FutDetailPos::kAction), "99");
  EXPECT_STREQ(change->At(FutDetailPos::kBS), "2");
  EXPECT_EQ(cache.At<TSFutOrderRecord>(0)->Details, nullptr);
  EXPECT_EQ(cache.Key("F1_0_TX__N1_20240305_0"), first);
  EXPECT_EQ(cache.Key("F1_0_TX__O1_20240305_0"), first);
  EXPECT_EQ(cache.block.UpdateClock, 100000);
  // Kept values are not cleared between rows: the second row keeps the first one's update time.
  EXPECT_STREQ(cache.At<TSFutOrderRecord>(2)->At(FutOrderPos::kUpdateTime), "100000");
}

TEST(FutQueryPages, PagesOfTheirOwnShape) {
  // Past fills carry the Global element as Info, and fail without it.
  auto his = Make(6);
  PageRun global = RunAnswer(*his, Answer("<Row TDate='1' BS='OS'/><Global Sum='5'/>"));
  ASSERT_TRUE(global.ok) << global.xml;
  EXPECT_EQ(global.records[0][4], "6");
  EXPECT_NE(global.xml.find("<Info><Global Sum=\"5\"/></Info>"), std::string::npos) << global.xml;
  auto bare = Make(6);
  EXPECT_FALSE(RunAnswer(*bare, Answer("<Row TDate='1'/>")).ok);
  // Equity passes the text on in a CDATA section.
  auto equity = Make(8);
  PageRun text = RunAnswer(*equity, "<Result>a &lt; b</Result>");
  EXPECT_NE(text.xml.find("<![CDATA[a < b]]>"), std::string::npos) << text.xml;
  // Closed positions split the match time; past equity writes "F1" at F2; the brief position
  // form writes five fields and keeps the rest in its record.
  auto closed = Make(20);
  PageRun c = RunAnswer(*closed, Answer("<Row MatchTime='20240305 093000' BS='S'><Detail><Subrow OrgBS='B'/></Detail>"
                                        "</Row><Row MatchTime='093000'/>"));
  EXPECT_EQ(c.records[0][1], "20240305");
  EXPECT_EQ(c.records[0][2], "093000");
  EXPECT_EQ(c.records[0][4], "2");
  EXPECT_EQ(c.records[0].details.at(0).at(7), "1");
  EXPECT_EQ(c.records[1][1], "");
  auto hisEquity = Make(22);
  EXPECT_EQ(RunAnswer(*hisEquity, Answer("<Row F1='x'/>")).records[0][2], "x");
  Status status;
  auto brief = Make(26);
  PageRun b = RunAnswer(*brief, Answer("<Row ProductType='0' CommID='TX' BS='S' Qty='4' AvgPrice='10'/>"), &status.block);
  EXPECT_FALSE(b.records[0].Has(5));
  auto* position = status.At<TSFutPositionRecord>(0);
  ASSERT_NE(position, nullptr);
  EXPECT_STREQ(position->At(FutPositionPos::kBS), "2");
  EXPECT_STREQ(position->At(FutPositionPos::kQty), "4");
  EXPECT_STREQ(position->At(FutPositionPos::kPrice), "10");
  // Conditional orders: the flags and the reach type.
  auto cond = Make(33);
  PageRun i = RunAnswer(*cond, Answer("<Row CanCancel='Y' CanExecute='y' CanSuspend='Y' ReachType='10' State='10'/>"
                                      "<Row ReachType='010' State='60'/>"));
  EXPECT_EQ(i.records[0][28], "7");
  EXPECT_EQ(i.records[0][34], "1");
  EXPECT_EQ(i.records[0][21], "0");
  EXPECT_EQ(i.records[1][34], "0");
  EXPECT_EQ(i.records[1][21], "1");
  // Withdrawals.
  auto withdraw = Make(9);
  PageRun w = RunAnswer(*withdraw, Answer("<Row CreateTime='20240305 093000' CanModify='y'/>"));
  EXPECT_EQ(w.records[0][2], "20240305");
  EXPECT_EQ(w.records[0][18], "20240305 093000");
  EXPECT_EQ(w.records[0][13], "1");
}

TEST(FutQueryPages, SnapshotSections) {
  Status status;
  auto snapshot = Make(30);
  PageRun run = RunAnswer(*snapshot,
                          "<Result><Data Type='1'><Row AID='F1' OrderNo='N1' TDate='1' MatchTime='1' Cond='ROD'/>"
                          "<Row AID='F1' OrderNo='N2' TDate='1' MatchTime='2' BS='B'/></Data>"
                          "<Data Type='4'><Row AID='x'/></Data><Data><Row AID='y'/></Data>"
                          "<Data Type='0'><Row AID='F1' OrderNo='O1' BS='S' Cond='I' State='40' Qoriginal='3' "
                          "Qcurrent='2'><Detail><Subrow Action='1' QtyMatch='1'/></Detail></Row></Data>"
                          "<Data Type='2'><Row ProductType='1' CommID='A'/><Row ProductType='0' CommID='B'/></Data>"
                          "<Data Type='3'><Row CommID='S1' BS='MS'/></Data></Result>",
                          &status.block);
  ASSERT_TRUE(run.ok) << run.xml;
  EXPECT_TRUE(run.records.empty());
  ASSERT_EQ(status.Size(), 6);
  EXPECT_STREQ(status.At<TSFutMatchRecord>(0)->At(FutMatchPos::kOrderNo), "N2");  // newest fill first
  EXPECT_STREQ(status.At<TSFutMatchRecord>(1)->At(FutMatchPos::kCond), "ROD");   // as received
  auto* order = status.At<TSFutOrderRecord>(2);
  ASSERT_NE(order, nullptr);
  EXPECT_STREQ(order->At(FutOrderPos::kCond), "2");
  EXPECT_STREQ(order->At(FutOrderPos::kBS), "2");
  EXPECT_STREQ(order->At(FutOrderPos::kQreduced), "1");
  ASSERT_NE(order->Details, nullptr);  // the changes reach their own order, not the first record
  EXPECT_EQ(order->Details->GetSize(), 1);
  EXPECT_STREQ(status.At<TSFutPositionRecord>(3)->At(FutPositionPos::kCommID), "B");
  EXPECT_STREQ(status.At<TSFutPositionSumRecord>(5)->At(7), "4");
  EXPECT_STREQ(status.At<TSFutPositionSumRecord>(5)->Kind, "3");
}

}  // namespace
