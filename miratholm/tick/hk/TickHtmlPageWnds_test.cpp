// The further information page windows over the simulated market: each kind is made as its
// class and lends the pane's one browser window its page kind; switching kinds moves the same
// window to the next page.
#include "miratholm/tick/hk/TickHtmlPageWnds.h"

#include <gtest/gtest.h>

#include "miratholm/tick/hk/CTickHtmlSink.h"
#include "miratholm/tick/hk/TickHtmlTestRig.h"

namespace {

using tickhtml_test::TestPane;

class TickPageTest : public tickhtml_test::Fixture {
 protected:
  TickPageTest() : Fixture("tickpages", RegisterTickPageKinds) {}
};

}  // namespace

TEST_F(TickPageTest, EachKindLendsTheSinkItsPageKind) {
  const struct {
    int kind, pageKind;
  } kinds[] = {{10, 3}, {11, 4}, {14, 41}, {15, 5}, {16, 7}, {17, 8}, {29, 39}, {33, 20}, {34, 18}, {35, 21}, {36, 40}, {41, 55}};
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW", {10, 11, 14, 15, 16, 17, 29, 33, 34, 35, 36, 41}));
  CTickHtmlSink* sink = CTickHtmlSink::FindForPane(pane_);
  ASSERT_NE(nullptr, sink);
  for (const auto& k : kinds) {
    ASSERT_TRUE(pane_->SwitchSubchart(k.kind)) << k.kind;
    Pump();
    auto* page = dynamic_cast<CTickHtmlSinkBaseWnd*>(pane_->GetChild(k.kind));
    ASSERT_NE(nullptr, page) << k.kind;
    EXPECT_EQ(page, sink->GetParent()) << k.kind;
    EXPECT_EQ(k.pageKind, sink->GetPageKind()) << k.kind;
    EXPECT_EQ(PageUrl(k.pageKind), sink->GetUrl()) << k.kind;
    EXPECT_EQ(sink, CTickHtmlSink::FindForPane(pane_));  // the one window moves on
  }
  EXPECT_EQ(1, CTickHtmlSink::SinkCount());
}
