// The trade layout document: built once per support value and service, its menu built for the
// layout's own support value, and the orders its views keep surviving a restart.
#include "miratholm/docview/CTradeLayoutDoc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "platform/win32/pathmap.h"

namespace {

// View-0 carries a filled trade-bar form, so that a later blanking shows, and View-1 keeps no
// orders. "%ORDERS%" is where the host puts the kept orders or nothing. Group 508 together with
// View-0 gives the store's section name "View-0-508".
const char kBase[] =
    "<GroupDocs>"
    "<GroupDoc><ID>508</ID><ViewCount>2</ViewCount>"
    "<View-0><Class>COrderView</Class>"
    "<TradeBar><TradeStock><Order BS='B' Price='88.5' Vol='3' PT='2' ProdID='2330.TW' ProdName='x'/></TradeStock></TradeBar>"
    "%ORDERS%</View-0>"
    "<View-1><Class>CQueryView</Class></View-1>"
    "</GroupDoc></GroupDocs>";

// Each order tests one rule: the first has a Password and a SignData child that must not reach the
// store, the second is foreign and writes its service as "brk1" although the user's list has
// "BRK1", and the third belongs to a service missing from that list.
const char kOrders[] =
    "<Orders>"
    "<Order BS='S' Price='101' Vol='5' PT='1' DealType='0' ProdID='2330.TW' TSID='BRK1' Password='hunter2'>"
    "<SignData>abc</SignData></Order>"
    "<Order BS='B' Price='9.5' Vol='2' PT='3' DealType='4' ProdID='AAPL.US' TSID='brk1'/>"
    "<Order BS='B' Price='50' Vol='1' PT='1' DealType='0' ProdID='2317.TW' TSID='GONE'/>"
    "</Orders>";

// Registers itself as the global host for as long as it lives, so a document created in a test
// asks it instead of the running program.
class Host : public ITradeLayoutHost {
 public:
  Host() { SetTradeLayoutHost(this); }
  ~Host() override { SetTradeLayoutHost(nullptr); }
  CString GetLayoutXML(DWORD support, const CString&) override {
    ++layouts;
    CString xml = kBase;
    xml.Replace("%ORDERS%", withOrders ? kOrders : "");
    // A supportTrade below 0 leaves the element out, which is how a layout without a support value
    // of its own is tested.
    if (supportTrade >= 0) xml.Replace("<GroupDocs>", CString("<GroupDocs><SupportTrade>") + std::to_string(supportTrade).c_str() +
                                                          "</SupportTrade>");
    return xml;
  }
  CString GetMenuXML(DWORD support, const CString&) override {
    menuFor = (int)support;
    return "<TradeMenu><Item/></TradeMenu>";
  }
  std::vector<CString> GetTradeServiceIds() override { return services; }
  // With ownSide false the call goes to the base class, which asks the trade manager.
  char GetDefaultSide() override { return ownSide ? 'S' : ITradeLayoutHost::GetDefaultSide(); }
  CString ReadFrameOrders(void*) override { return frameValue; }
  BOOL WriteFrameOrders(void*, const CString& xml) override {
    frameValue = xml;
    return TRUE;
  }
  // layouts counts the builds, and menuFor keeps the support value the menu was last asked for, -1
  // until then.
  int layouts = 0, menuFor = -1, supportTrade = -1;
  bool withOrders = true, ownSide = true;
  std::vector<CString> services{"BRK1"};
  CString frameValue;
};

// The kept orders' file outlives a document, so it is removed before and after each test;
// otherwise one test's orders would be loaded by the next. Its path is a Windows path and must be
// mapped before unlink can use it.
class TradeLayout : public ::testing::Test {
 protected:
  void SetUp() override { ::unlink(PosixPathFromWin(GetKeptOrdersFilePath()).c_str()); }
  void TearDown() override { ::unlink(PosixPathFromWin(GetKeptOrdersFilePath()).c_str()); }
  Host host;
};

TEST_F(TradeLayout, ALayoutIsBuiltOnceAndItsMenuForItsOwnSupportValue) {
  CTradeLayoutDoc doc;
  ASSERT_TRUE(doc.Load(7, "BRK1"));
  // The same values again must be answered without the host, so the count below stays at 1.
  ASSERT_TRUE(doc.Load(7, "BRK1"));
  EXPECT_EQ(host.layouts, 1);
  EXPECT_EQ(doc.GetServiceType(), 7);
  EXPECT_EQ(doc.GetSupportTrade(), -1);
  host.supportTrade = 3;
  // A new document is needed here, because the first one is already built for 7 and "BRK1" and
  // would not ask the host again.
  CTradeLayoutDoc other;
  ASSERT_TRUE(other.Load(7, "BRK1"));
  // The layout states 3 while 7 was requested, and the layout's own value wins for both the menu
  // and the service type.
  EXPECT_EQ(host.menuFor, 3);
  EXPECT_EQ(other.GetServiceType(), 3);
  EXPECT_EQ(other.GetSupportTrade(), 3);
  EXPECT_NE(other.GetMenuDoc()->GetXML().Find("<Item"), -1);
}

// Two documents play the program before and after a restart; the file is all that passes from one
// to the other.
TEST_F(TradeLayout, KeptOrdersOfCurrentServicesComeBackClearedAfterARestart) {
  {
    CTradeLayoutDoc before;
    ASSERT_TRUE(before.Load(7, "BRK1"));
    ASSERT_TRUE(SaveLayoutOrders(&before, nullptr));
    // The layout's own trade-bar form is blank from then on.
    MSXML2::IXMLDOMDocument saved;
    ASSERT_TRUE(CXMLHelper::ParseXML(before.GetXML(), saved));
    MSXML2::IXMLDOMNode form = saved.selectSingleNode("/GroupDocs/GroupDoc/View-0/TradeBar/TradeStock/Order");
    ASSERT_TRUE(form);
    for (const char* field : {"BS", "Price", "Vol", "PT", "ProdID"}) {
      // A field may be a child element or an attribute of the form. The attribute is preferred,
      // then the child's text, and "?" shows that neither exists.
      MSXML2::IXMLDOMNode value = form.selectSingleNode(field);
      const std::string text = value ? value.Gettext() : std::string("?");
      MSXML2::IXMLDOMElement e(form);
      const auto attr = e.getAttribute(field);
      const std::string shown = attr ? *attr : text;
      // Blank means side "N", an empty symbol and "0" for the numbers.
      EXPECT_EQ(shown, std::string(field) == "BS" ? "N" : std::string(field) == "ProdID" ? "" : "0") << field;
    }
    EXPECT_NE(before.GetXML().Find("<Orders"), -1) << "the view keeps its orders in the layout";
  }
  // The next start builds the layout afresh, without the orders.
  host.withOrders = false;
  CTradeLayoutDoc after;
  ASSERT_TRUE(after.Load(7, "BRK1"));
  // Shows that the orders found later come from the file and not from the fresh layout.
  ASSERT_EQ(after.GetXML().Find("<Orders"), -1);
  ASSERT_TRUE(LoadLayoutOrders(&after, nullptr));

  MSXML2::IXMLDOMDocument doc;
  ASSERT_TRUE(CXMLHelper::ParseXML(after.GetXML(), doc));
  MSXML2::IXMLDOMNodeList orders = doc.selectNodes("/GroupDocs/GroupDoc/View-0/Orders/Order");
  ASSERT_EQ(orders.Getlength(), 2) << "the order of a service the user no longer has is dropped";
  const struct {
    const char *side, *symbol, *pt;
  } expected[] = {{"S", "2330.TW", "0"}, {"B", "AAPL.US", "3"}};  // a foreign order keeps its price type
  for (long i = 0; i < 2; ++i) {
    MSXML2::IXMLDOMElement o(orders.Getitem(i));
    EXPECT_EQ(*o.getAttribute("BS"), expected[i].side);
    EXPECT_EQ(*o.getAttribute("ProdID"), expected[i].symbol);
    EXPECT_EQ(*o.getAttribute("Price"), "0");
    EXPECT_EQ(*o.getAttribute("Vol"), "0");
    // The domestic order's price type 1 is reset to 0, while the foreign order's 3 stays.
    EXPECT_EQ(*o.getAttribute("PT"), expected[i].pt);
    EXPECT_FALSE(o.getAttribute("Password").has_value()) << "no password is kept";
    EXPECT_FALSE(o.selectSingleNode("SignData")) << "no signature is kept";
  }
  MSXML2::IXMLDOMElement bar(doc.selectSingleNode("/GroupDocs/GroupDoc/View-0/TradeBar/TradeStock/Order"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar.selectSingleNode("BS").Gettext(), "S") << "the trade bar's form starts on the user's side";
  EXPECT_EQ(bar.selectSingleNode("Vol").Gettext(), "0");
  EXPECT_FALSE(doc.selectSingleNode("/GroupDocs/GroupDoc/View-1/Orders")) << "a view that kept none gets none";
}

TEST_F(TradeLayout, NothingIsKeptOrLoadedWithoutServicesOrAStore) {
  CTradeLayoutDoc doc;
  ASSERT_TRUE(doc.Load(7, "BRK1"));
  const CString before = doc.GetXML();
  // Only the address matters: a pointer that is not null selects the frame's store, and the host
  // ignores its value.
  int frame = 0;
  EXPECT_FALSE(LoadLayoutOrders(&doc, &frame)) << "an empty frame value loads nothing";
  EXPECT_FALSE(LoadLayoutOrders(&doc, nullptr)) << "no file yet";
  EXPECT_EQ(doc.GetXML(), before);
  ASSERT_TRUE(ExchangeLayoutOrders(&doc, FALSE, &frame));
  // The section is named by view and group id, which lets the orders find their view again in a
  // rebuilt layout.
  EXPECT_NE(host.frameValue.Find("<View-0-508>"), -1);
  EXPECT_EQ(host.frameValue.Find("View-1"), -1);
  EXPECT_EQ(host.frameValue.Find("hunter2"), -1);
  // The frame value now holds orders, so the load below fails for want of services and not for
  // want of a store.
  host.services.clear();
  EXPECT_FALSE(SaveLayoutOrders(&doc, &frame));
  EXPECT_FALSE(LoadLayoutOrders(&doc, &frame));
}

// Left to itself, the host asks the trade manager: the trade bar's forms start on the side of the
// user's trade defaults for the active service.
TEST_F(TradeLayout, TheFormsStartOnTheSideOfTheTradeManagersDefaults) {
  host.ownSide = false;
  // The values are character codes and the first one counts: "66,0" gives 66, which is 'B', and 83
  // is 'S'. 78 is 'N' itself, and 65 ('A') is no side, so it gives "N" too.
  const struct {
    const char* values;
    const char* side;
  } cases[] = {{"66,0", "B"}, {"83", "S"}, {"78", "N"}, {"65", "N"}};
  for (const auto& c : cases) {
    // The service file must be written before YorvPInit reads it, and the active service set
    // before the layout asks for its defaults.
    std::ofstream(GetDataRoot() + "/TradeSvc.xml") << "<TradeServices><Service TSID='BRK1' Name='Broker'><ServiceInfo><TradeDefault Values='"
                                                   << c.values << "'/></ServiceInfo></Service></TradeServices>";
    ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
    DealMgrStart()->SetActServiceTSID("BRK1");
    CTradeLayoutDoc doc;
    ASSERT_TRUE(doc.Load(7, "BRK1"));
    // Saving blanks the form's side to "N", so a "B" or "S" found afterwards was put there by the
    // load.
    ASSERT_TRUE(SaveLayoutOrders(&doc, nullptr));
    ASSERT_TRUE(LoadLayoutOrders(&doc, nullptr));
    DealMgrStop();
    YorvPFini();
    MSXML2::IXMLDOMDocument xml;
    ASSERT_TRUE(CXMLHelper::ParseXML(doc.GetXML(), xml));
    MSXML2::IXMLDOMNode side = xml.selectSingleNode("/GroupDocs/GroupDoc/View-0/TradeBar/TradeStock/Order/BS");
    ASSERT_TRUE(side);
    EXPECT_EQ(side.Gettext(), c.side) << c.values;
  }
}

}  // namespace
