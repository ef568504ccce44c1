// The tick pane's browser window and its page windows over the simulated market: the page
// windows borrow the pane's one sink in turn, each with its page kind, and the sink addresses the
// page of the pane's symbol; the address, font-size and offer rules on their own.
#include "miratholm/tick/hk/CTickHtmlSink.h"

#include <gtest/gtest.h>

#include <map>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/hk/CTickHtmlSinkBaseWnd.h"
#include "miratholm/tick/hk/TickHtmlTestRig.h"

namespace {

using tickhtml_test::TestPane;

class TickHtmlTest : public tickhtml_test::Fixture {
 protected:
  TickHtmlTest() : Fixture("tickhtml", RegisterTickHtmlKinds) {}
};

}  // namespace

TEST_F(TickHtmlTest, PageWindowsBorrowThePanesOneSinkInTurn) {
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW", {22, 32, 20}));
  ASSERT_NE(nullptr, pane_->GetStockKey());
  auto* basic = dynamic_cast<CTickBasicInfoWnd*>(pane_->GetChild(22));
  ASSERT_NE(nullptr, basic);
  CTickHtmlSink* sink = CTickHtmlSink::FindForPane(pane_);
  ASSERT_NE(nullptr, sink);
  EXPECT_EQ(basic, sink->GetParent());
  EXPECT_EQ(11, sink->GetPageKind());
  EXPECT_TRUE(sink->IsHosted());
  EXPECT_EQ(PageUrl(11), sink->GetUrl());
  CRect inner, outer;
  sink->GetClientRect(&inner);
  basic->GetClientRect(&outer);
  EXPECT_EQ(outer.Size(), inner.Size());

  // The next page window takes the same sink and loads its own kind; the first lets it go.
  ASSERT_TRUE(pane_->SwitchSubchart(32));
  Pump();
  auto* value = dynamic_cast<CValueAnysisWnd*>(pane_->GetChild(32));
  ASSERT_NE(nullptr, value);
  EXPECT_EQ(sink, CTickHtmlSink::FindForPane(pane_));
  EXPECT_EQ(value, sink->GetParent());
  EXPECT_EQ(19, sink->GetPageKind());
  EXPECT_EQ(PageUrl(19), sink->GetUrl());
  EXPECT_EQ(1, CTickHtmlSink::SinkCount());

  // A page asking for the style sheet gets it with the font sizes filled in.
  CString css;
  sink->GetLoginValue("CSSTYPE", "", 0, css);
  EXPECT_EQ(sink->GetStyleSheet(), css);
  EXPECT_LT(css.Find("[FONTSIZE_"), 0);

  // A page's report of itself keeps the neighbour symbols it gave.
  sink->SetPrevNextSymbols("2303.TW", "2317.TW");
  sink->SetPageInfo("TW", "2330.TW", "1");
  EXPECT_EQ(CString("2330.TW"), sink->m_strSymbolID);
  EXPECT_EQ(CString("2303.TW"), sink->m_strPrevSymbol);
  EXPECT_EQ(CString("2317.TW"), sink->m_strNextSymbol);

  // The control leaves the focus to the pane; a new colour set gives its scroll bar the
  // scheme's style.
  CGoxHtmlCtrl* ctrl = sink->GetHtmlCtrl();
  ASSERT_NE(nullptr, ctrl);
  EXPECT_TRUE(ctrl->IsNoFocus());
  CStockMgr* stocks = CStockMgr::Get();
  ASSERT_NE(nullptr, stocks);
  CColorScheme* before = stocks->GetColorScheme();
  CColorScheme scheme;
  stocks->SetColorScheme(&scheme);
  ctrl->SetScrollBarColor(scheme.GetStyle() == 1 ? 2 : 1);
  sink->SendMessage(0x604, 0, 0);
  EXPECT_EQ(scheme.GetStyle(), ctrl->GetColorStyle());
  stocks->SetColorScheme(before);

  // The page's tick sub mode goes into the pane's settings and back.
  sink->SetNamedValue("TickSubMode", "3");
  EXPECT_EQ(3, pane_->settings.m_nUserSubMode);
  CString mode;
  sink->GetNamedValue("TickSubMode", mode);
  EXPECT_EQ(CString("3"), mode);

  // The sink goes with the pane's windows.
  pane_->DestroyWindow();
  pane_ = nullptr;
  EXPECT_EQ(0, CTickHtmlSink::SinkCount());
}

// A page window keeps the control's no-focus rule it found and gives it back when hidden; a key
// typed into the window lets the control take the focus meanwhile.
TEST_F(TickHtmlTest, APageWindowGivesBackTheControlsFocusRule) {
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW", {22, 32}));
  CTickHtmlSink* sink = CTickHtmlSink::FindForPane(pane_);
  ASSERT_NE(nullptr, sink);
  CGoxHtmlCtrl* ctrl = sink->GetHtmlCtrl();
  ASSERT_NE(nullptr, ctrl);
  auto* basic = dynamic_cast<CTickBasicInfoWnd*>(pane_->GetChild(22));
  ASSERT_NE(nullptr, basic);
  basic->OnShowChanged(FALSE);
  ctrl->SetNoFocus(TRUE);
  basic->OnShowChanged(TRUE);
  EXPECT_TRUE(basic->GetSavedNoFocus());
  basic->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_FALSE(ctrl->IsNoFocus()) << "a typed key lets the page take the focus";
  basic->OnShowChanged(FALSE);
  EXPECT_TRUE(ctrl->IsNoFocus()) << "given back as it was found";
}

// A pane being hidden leaves its browser control taking no focus, whatever rule the page window
// found when it took the control.
TEST_F(TickHtmlTest, AHiddenPanesControlTakesNoFocus) {
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW", {22, 32}));
  CTickHtmlSink* sink = CTickHtmlSink::FindForPane(pane_);
  ASSERT_NE(nullptr, sink);
  CGoxHtmlCtrl* ctrl = sink->GetHtmlCtrl();
  ASSERT_NE(nullptr, ctrl);
  auto* basic = dynamic_cast<CTickBasicInfoWnd*>(pane_->GetChild(22));
  ASSERT_TRUE(basic && basic->IsWindowVisible());
  basic->OnShowChanged(FALSE);
  ctrl->SetNoFocus(FALSE);
  basic->OnShowChanged(TRUE);
  ASSERT_FALSE(basic->GetSavedNoFocus());
  pane_->OnShowPane(FALSE);
  EXPECT_TRUE(ctrl->IsNoFocus());
  // Shown again and the window switched away, the rule it found comes back.
  pane_->OnShowPane(TRUE);
  Pump();
  ctrl->SetNoFocus(FALSE);
  basic->OnShowChanged(TRUE);
  basic->OnShowChanged(FALSE);
  EXPECT_FALSE(ctrl->IsNoFocus());
  // Hidden while no shown page window holds the control: the pane itself makes it take no focus.
  basic->ShowWindow(SW_HIDE);
  ASSERT_FALSE(ctrl->IsNoFocus());
  pane_->OnShowPane(FALSE);
  EXPECT_TRUE(ctrl->IsNoFocus());
}

// A pane that lends no browser window: its page windows show nothing and make none of their own,
// and the pane's notices to them go nowhere.
TEST_F(TickHtmlTest, APaneWithoutASinkLeavesItsPageWindowsEmpty) {
  SetTickHtmlSinkMaker(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW", {22, 32}));
  RegisterTickHtmlSink();
  EXPECT_EQ(nullptr, pane_->GetHtmlSinkWnd());
  auto* basic = dynamic_cast<CTickBasicInfoWnd*>(pane_->GetChild(22));
  ASSERT_NE(nullptr, basic);
  ASSERT_NE(nullptr, basic->GetSafeHwnd());
  basic->OnShowChanged(TRUE);
  basic->OnHalpDataNotify(3, 0, TRUE);
  basic->OnSymbolChanged();
  Pump();
  EXPECT_EQ(nullptr, basic->GetHtmlSink());
  EXPECT_EQ(0, CTickHtmlSink::SinkCount());
  EXPECT_EQ(nullptr, basic->GetWindow(GW_CHILD)) << "no browser window inside";
}

// A symbol the quote service also names by a read id (a near-month future) gives the page that id.
TEST_F(TickHtmlTest, ThePageAddressNamesTheSymbolsReadId) {
  ASSERT_NO_FATAL_FAILURE(Open("FITX*1.TF", {32}));
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  CString readId;
  key->GetReadID(readId);
  ASSERT_NE(CString("FITX*1.TF"), readId);
  CTickHtmlSink* sink = CTickHtmlSink::FindForPane(pane_);
  ASSERT_NE(nullptr, sink);
  EXPECT_EQ(sink->GetUrl().Right(readId.GetLength() + 1), "=" + readId);
}

TEST(TickHtmlRules, PageAddressFontSizesAndBasicInfoOffer) {
  const CString pattern = "http://h/info?page=%d&type=%d&sub=%d&x=%%";
  EXPECT_EQ(CString("http://h/info?page=11&type=16&sub=202&x=%"), CTickHtmlSink::BuildPageUrl(pattern, 11, FALSE, 16, 202));
  // The market's own symbol has no type of its own.
  EXPECT_EQ(CString("http://h/info?page=19&type=-1&sub=-1&x=%"), CTickHtmlSink::BuildPageUrl(pattern, 19, TRUE, 3, 1));
  // A pattern with fewer places takes what it has; a text place gets the number as text.
  EXPECT_EQ(CString("a%sb12"), CTickHtmlSink::BuildPageUrl("a%%sb%s", 12, FALSE, 1, 0));

  const struct {
    int base;
    const char* want;
  } sizes[] = {{12, "11 12 13"}, {10, "10 10 11"}, {32, "30 32 32"}, {17, "0 17 0"}};
  for (const auto& c : sizes)
    EXPECT_EQ(CString(c.want), CTickHtmlSink::FillFontSizes("[FONTSIZE_SMALL] [FONTSIZE_NORMAL] [FONTSIZE_LARGE]", c.base))
        << c.base;

  const struct {
    int type, sub;
    BOOL offered;
  } offers[] = {{16, 202, TRUE}, {16, 102, FALSE}, {16, 201, FALSE}, {16, 203, FALSE},
                {16, 204, FALSE}, {16, 0, TRUE},    {1, 102, TRUE}};
  for (const auto& o : offers) EXPECT_EQ(o.offered, CTickBasicInfoWnd::IsOfferedFor(o.type, o.sub)) << o.type << " " << o.sub;
}
