// The fundamentals view of module 7: its address gives the symbol and the list, and its field
// line shows the symbol's quote fields as the quote service serves them.
#include "miratholm/panes/tools/CBaseAttrViewWnd.h"

#include <gtest/gtest.h>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "platform/mfc/CDC.h"

namespace {

TEST(FundamentalsAddress, SymbolAndListComeFromTheAddress) {
  const struct {
    const char *query, *url, *symbol, *list;
  } kCases[] = {
      {"2330.TW", "module://7?2330.TW", "2330.TW", ""},
      {"2330.TW|2330.TW,2317.TW", "module://7?2330.TW|2330.TW,2317.TW", "2330.TW", "2330.TW,2317.TW"},
      {"x;PG,2317.TW|L1", "module://7?x|y;PG,2317.TW|L1", "2317.TW", "L1"},
      {"", "module://7", "", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(std::string(CBaseAttrViewWnd::UrlSymbol(c.query).GetString()), c.symbol) << c.query;
    EXPECT_EQ(std::string(CBaseAttrViewWnd::UrlList(c.url).GetString()), c.list) << c.url;
  }
}

// The page wraps the profile's body on the scheme's colours; without a body it says there is none.
TEST(FundamentalsPage, TheBodyStandsOnTheSchemesColours) {
  const std::string page = CBaseAttrViewWnd::FundamentalsPage("<table><tr><th>A</th></tr></table>", RGB(1, 2, 3),
                                                              RGB(250, 251, 252), 11);
  EXPECT_NE(page.find("background:#010203"), std::string::npos) << page;
  EXPECT_NE(page.find("color:#fafbfc"), std::string::npos) << page;
  EXPECT_NE(page.find("font-size:11pt"), std::string::npos) << page;
  EXPECT_NE(page.find("<body><table><tr><th>A</th></tr></table></body>"), std::string::npos) << page;
  const std::string none = CBaseAttrViewWnd::FundamentalsPage("", RGB(0, 0, 0), RGB(255, 255, 255), 2);
  EXPECT_NE(none.find("font-size:6pt"), std::string::npos) << "a size too small is raised";
  EXPECT_NE(none.find("<body><p>"), std::string::npos);
}

class FundamentalsViewTest : public modepane_test::Fixture {};

TEST_F(FundamentalsViewTest, TheFieldLineShowsTheSymbolsQuote) {
  EXPECT_EQ(GetModuleViewClass(7), RUNTIME_CLASS(CBaseAttrViewWnd));
  auto* view = new CBaseAttrViewWnd;  // deletes itself with its window
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 300), &parent_, 7));
  ASSERT_TRUE(view->ShowSymbol("2330.TW"));
  Play(10);
  CStockKey* key = view->GetStockKey();
  ASSERT_NE(key, nullptr);
  const auto texts = view->GetFieldWnd().ItemTexts();
  EXPECT_NE(std::string(texts[0].GetString()).find("2330.TW"), std::string::npos);
  const int fields[] = {48, 78, 79};
  for (int i = 0; i < 3; ++i) {
    CString expected;
    key->GetFieldString(fields[i], expected);
    EXPECT_EQ(texts[static_cast<size_t>(3 + 2 * i)], expected) << fields[i];
    EXPECT_NE(texts[static_cast<size_t>(3 + 2 * i)], "--") << fields[i];
    EXPECT_FALSE(texts[static_cast<size_t>(2 + 2 * i)].IsEmpty());  // the label
  }
  // The items run left to right on one line.
  CClientDC dc(&view->GetFieldWnd());
  const auto rects = view->GetFieldWnd().CalcItemRects(&dc);
  for (size_t i = 1; i < rects.size(); ++i) EXPECT_GT(rects[i].left, rects[i - 1].right) << i;
  // Stepping walks the list; an unknown symbol leaves an empty line.
  view->SetList({"2330.TW", "2317.TW"});
  view->SendMessage(WM_COMMAND, CBaseAttrViewWnd::kCmdNext, 0);
  CString active;
  EXPECT_TRUE(view->GetActiveSymbol(active));
  EXPECT_EQ(active, "2317.TW");
  // The page below the line: the service's profile, here none (the market serves no HTML data).
  CRect field, page;
  view->GetFieldWnd().GetWindowRect(&field);
  view->GetPageWnd().GetWindowRect(&page);
  EXPECT_EQ(page.top, field.bottom);
  EXPECT_GT(page.Height(), 100);
  EXPECT_TRUE(view->ProfileBody().empty());
  EXPECT_GT(view->GetPageWnd().GetPageHeight(), 0);
  KeepShot("fundamentals-view");
  EXPECT_FALSE(view->ShowSymbol("NOSUCH.TW"));
  EXPECT_EQ(view->GetStockKey(), nullptr);
  EXPECT_TRUE(view->GetFieldWnd().ItemTexts()[0].IsEmpty());
  view->DestroyWindow();
}

}  // namespace
