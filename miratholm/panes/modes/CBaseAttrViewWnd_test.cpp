// The fundamentals view of module 7: its address gives the symbol and the list, and its field
// line shows the symbol's quote fields as the quote service serves them, its page the service's
// fundamentals block, and it prints both.
#include "miratholm/panes/tools/CBaseAttrViewWnd.h"
#include "miratholm/common/style/PrintHeader.h"
#include "miratholm/common/text/SymbolNames.h"

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/gdi/cupsqueue_testutil.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"
#include "platform/win32/tempdir_testutil.h"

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

// The user's tick modes of the stocks (symbol type 1) hold the quick fundamentals window (27)
// or not; the test's own menu configuration, emptied again afterwards.
struct TickModesHost : IDocHost {
  std::string modes;
  BOOL LoadMenuConfigDoc(CXmlDoc& doc) override {
    const std::string xml = modes.empty() ? std::string("<Configuration/>")
                                          : "<Configuration><SymbolTickMode><TickMode SymbolType=\"1\" SubType=\"0\">" +
                                                modes + "</TickMode></SymbolTickMode></Configuration>";
    return doc.LoadStringA(xml.c_str());
  }
};

class FundamentalsViewTest : public modepane_test::Fixture {
 protected:
  void SetUp() override {
    modepane_test::Fixture::SetUp();
    previous_ = GetDocHost();
    UseTickModes("3,27,29");
  }
  void TearDown() override {
    UseTickModes("");
    SetDocHost(previous_);
    modepane_test::Fixture::TearDown();
  }
  void UseTickModes(const char* modes) {
    host_modes_.modes = modes;
    SetDocHost(&host_modes_);
    GetUserMenuConfig().Load();
  }
  TickModesHost host_modes_;
  IDocHost* previous_ = nullptr;
};

// The address's list ("type,id", as a page writes it) is the stock manager's list of that id,
// not a row of symbols; text that names no list gives none.
std::vector<WPARAM> g_scrolls;
WNDPROC g_pageProc = nullptr;

LRESULT CALLBACK ScrollSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_VSCROLL) g_scrolls.push_back(w);
  return ::CallWindowProcA(g_pageProc, h, m, w, l);
}

TEST_F(FundamentalsViewTest, TheAddressListIsTheStockManagersList) {
  CGoxSymbolListMgr* lists = CStockMgr::Get() ? CStockMgr::Get()->GetSymbolListMgr() : nullptr;
  ASSERT_NE(lists, nullptr);
  ASSERT_TRUE(lists->AddSymbolList("ID_77", LISTID_USER, "mine", "2330.TW,2317.TW", FALSE));
  EXPECT_EQ(CBaseAttrViewWnd::ListSymbolsOf("1,ID_77"), (std::vector<std::string>{"2330.TW", "2317.TW"}));
  EXPECT_TRUE(CBaseAttrViewWnd::ListSymbolsOf("2330.TW,2317.TW").empty());
  EXPECT_TRUE(CBaseAttrViewWnd::ListSymbolsOf("").empty());
}

TEST_F(FundamentalsViewTest, TheFieldLineShowsTheSymbolsQuote) {
  EXPECT_EQ(GetModuleViewClass(7), RUNTIME_CLASS(CBaseAttrViewWnd));
  auto* view = new CBaseAttrViewWnd;  // deletes itself with its window
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 300), &parent_, 7));
  ASSERT_TRUE(view->ShowSymbol("2330.TW"));
  Play(10);
  CStockKey* key = view->GetStockKey();
  ASSERT_NE(key, nullptr);
  const auto texts = view->GetFieldWnd().ItemTexts();
  CString name;
  FormatSymbolName(&name, "2330.TW", "", TRUE);
  EXPECT_EQ(texts[0], name);
  EXPECT_FALSE(name.IsEmpty());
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
  // Over the name it is underlined; moving off it, or leaving the window, takes the line away.
  const CPoint onName(rects[0].left + 1, (rects[0].top + rects[0].bottom) / 2);
  view->GetFieldWnd().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onName.x, onName.y));
  EXPECT_TRUE(view->GetFieldWnd().IsHovered());
  view->GetFieldWnd().SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(view->GetFieldWnd().IsHovered());
  view->GetFieldWnd().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onName.x, onName.y));
  view->GetFieldWnd().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rects[0].right + 5, onName.y));
  EXPECT_FALSE(view->GetFieldWnd().IsHovered());
  // Stepping walks the list; an unknown symbol leaves an empty line.
  view->SetList({"2330.TW", "2317.TW"});
  view->SendMessage(WM_COMMAND, CBaseAttrViewWnd::kCmdNext, 0);
  CString active;
  EXPECT_TRUE(view->GetActiveSymbol(active));
  EXPECT_EQ(active, "2317.TW");
  // Previous and next stop at the ends of the list: one symbol disables both.
  struct Recording : CCmdUI {
    explicit Recording(UINT id) { m_nID = id; }
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    int enabled = -1;
  };
  const auto state = [&](UINT id) {
    Recording ui(id);
    view->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
    return ui.enabled;
  };
  EXPECT_EQ(state(CBaseAttrViewWnd::kCmdNext), 0) << "on the last";
  EXPECT_EQ(state(CBaseAttrViewWnd::kCmdPrev), 1);
  view->SendMessage(WM_COMMAND, CBaseAttrViewWnd::kCmdNext, 0);
  EXPECT_TRUE(view->GetActiveSymbol(active));
  EXPECT_EQ(active, "2317.TW") << "no wrap past the last";
  view->SendMessage(WM_COMMAND, CBaseAttrViewWnd::kCmdPrev, 0);
  EXPECT_TRUE(view->GetActiveSymbol(active));
  EXPECT_EQ(active, "2330.TW");
  EXPECT_EQ(state(CBaseAttrViewWnd::kCmdPrev), 0) << "on the first";
  EXPECT_EQ(state(CBaseAttrViewWnd::kCmdNext), 1);
  view->SetList({"2330.TW"});
  EXPECT_EQ(state(CBaseAttrViewWnd::kCmdPrev), 0);
  EXPECT_EQ(state(CBaseAttrViewWnd::kCmdNext), 0);
  view->SetList({"2330.TW", "2317.TW"});
  view->SendMessage(WM_COMMAND, CBaseAttrViewWnd::kCmdNext, 0);
  // The page below the line: the symbol's fundamentals as the service's block 15 gives them, on
  // the scheme's style sheet with the view's font sizes filled in.
  CRect field, page;
  view->GetFieldWnd().GetWindowRect(&field);
  view->GetPageWnd().GetWindowRect(&page);
  EXPECT_EQ(page.top, field.bottom);
  EXPECT_GT(page.Height(), 100);
  const std::string html = view->GetPageWnd().GetPage().GetString();
  EXPECT_NE(html.find("2317.TW"), std::string::npos) << html;
  EXPECT_NE(html.find(ACP("每股盈餘")), std::string::npos) << html;
  EXPECT_EQ(html.find("[FONTSIZE_"), std::string::npos) << "every size mark is filled";
  CString size;
  size.Format("font-size:%dpx", view->GetBaseAttrFontSize());
  EXPECT_NE(html.find(size.GetString()), std::string::npos) << html;
  // A larger font: the line grows and the page's style sheet takes the next size.
  {
    const int before = view->GetBaseAttrFontSize();
    ASSERT_GT(before, 0);
    CRect line;
    view->GetFieldWnd().GetWindowRect(&line);
    view->SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_GT(view->GetBaseAttrFontSize(), before);
    CRect grown;
    view->GetFieldWnd().GetWindowRect(&grown);
    EXPECT_GT(grown.Height(), line.Height());
    CString larger;
    larger.Format("font-size:%dpx", view->GetBaseAttrFontSize());
    EXPECT_NE(std::string(view->GetPageWnd().GetPage().GetString()).find(larger.GetString()), std::string::npos);
    view->SendMessage(WM_COMMAND, 6107, 0);
    EXPECT_EQ(view->GetBaseAttrFontSize(), before);
  }
  KeepShot("fundamentals-view");
  // Where the tick modes lack the quick fundamentals window the page says there is no right to
  // them and asks for no block ("127" is a plain text match and offers it).
  const struct {
    const char* modes;
    bool offered;
  } kModes[] = {{"3,4,5", false}, {"3,127", true}, {"", false}};
  CString denied;
  ASSERT_TRUE(denied.LoadString(CBaseAttrHtmlWnd::kStrNoRight));
  for (const auto& m : kModes) {
    UseTickModes(m.modes);
    view->GetPageWnd().Render();
    const std::string page = view->GetPageWnd().GetPage().GetString();
    EXPECT_EQ(page.find(denied.GetString()) != std::string::npos, !m.offered) << m.modes << " " << page;
  }
  UseTickModes("3,27,29");
  view->GetPageWnd().Render();
  {
    // The scroll keys reach the window as its page and line steps; other keys send nothing.
    HWND page = view->GetPageWnd().m_hWnd;
    g_scrolls.clear();
    g_pageProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ScrollSpy)));
    for (UINT vk : std::vector<UINT>{VK_NEXT, VK_PRIOR, VK_DOWN, VK_UP, 'A', VK_HOME}) view->GetPageWnd().ScrollByKey(vk);
    ::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProc));
    EXPECT_EQ(g_scrolls, (std::vector<WPARAM>{SB_PAGEDOWN, SB_PAGEUP, SB_LINEDOWN, SB_LINEUP}));
  }
  {
    // A reset lets go of the block: the page stays empty until the block is read again.
    CString block;
    ASSERT_TRUE(view->GetStockKey()->GetDBBlockData(CBaseAttrHtmlWnd::kBlock, block, ""));
    view->GetPageWnd().ResetPage();
    EXPECT_FALSE(view->GetStockKey()->GetDBBlockData(CBaseAttrHtmlWnd::kBlock, block, ""));
    EXPECT_EQ(std::string(view->GetPageWnd().GetPage().GetString()).find(ACP("每股盈餘")), std::string::npos);
    view->GetPageWnd().Render();
  }
  {
    // A right click on the name: the frame's menu of the symbol and "add to list".
    struct Source : IQuoteSymbolMenuSource {
      HMENU CreateSymbolMenu(CStockKey*, const CString&) override {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, 8041, "tick");
        return menu;
      }
    } source;
    CMenu menu;
    CClientDC fdc(&view->GetFieldWnd());
    const RECT name = view->GetFieldWnd().CalcItemRects(&fdc)[0];
    const CPoint onName(name.left + 2, (name.top + name.bottom) / 2);
    EXPECT_FALSE(view->GetFieldWnd().BuildNameMenu(onName, menu)) << "no frame menu";
    SetQuoteSymbolMenuSource(&source);
    EXPECT_FALSE(view->GetFieldWnd().BuildNameMenu(CPoint(name.right + 200, onName.y), menu)) << "off the name";
    ASSERT_TRUE(view->GetFieldWnd().BuildNameMenu(onName, menu));
    EXPECT_EQ(menu.GetMenuItemID(0), 8041u);
    EXPECT_EQ(menu.GetMenuItemID(1), CBaseAttrWnd::kCmdAddToList);
    menu.DestroyMenu();
    SetQuoteSymbolMenuSource(nullptr);
  }
  {
    // Printed: the header's page number, the field line's texts, the page below it.
    const std::string dir = gox::test::MakeTempDir("fundamentals_print_");
    const std::string pdf = dir + "/f.pdf";
    DEVMODEA dm{};
    dm.dmSize = sizeof(dm);
    dm.dmFields = DM_PRINTQUALITY | DM_PAPERSIZE;
    dm.dmPaperSize = DMPAPER_A4;
    dm.dmPrintQuality = 150;
    CDC printer;
    ASSERT_TRUE(printer.CreateDC(nullptr, "Printer", nullptr, &dm));
    DOCINFOA di{sizeof(di), "F", pdf.c_str(), nullptr, 0};
    ASSERT_GT(printer.StartDoc(&di), 0);
    ASSERT_GT(printer.StartPage(), 0);
    view->PrintPage(&printer, 1, 1, 1);
    ASSERT_GT(printer.EndPage(), 0);
    ASSERT_GT(printer.EndDoc(), 0);
    std::string why;
    const std::string text = gox::test::PrivateCups::PdfText(pdf, &why);
    if (why.empty()) {
      EXPECT_NE(text.find("2317"), std::string::npos) << text;
      // The page number as every printed page's header gives it.
      EXPECT_NE(text.find(AcpToUtf8(PrintPageNumberText(1, 1).GetString())), std::string::npos) << text;
      EXPECT_NE(text.find(AcpToUtf8(view->GetFieldWnd().ItemTexts()[2].GetString())), std::string::npos) << text;
    }
  }
  // A chosen symbol is shown; a new day of its exchange while hidden waits for the frame to activate.
  view->SendMessage(0x601, reinterpret_cast<WPARAM>("2330.TW"), 0);
  EXPECT_TRUE(view->GetActiveSymbol(active));
  EXPECT_EQ(active, "2330.TW");
  view->ShowWindow(SW_HIDE);
  const int16_t exch = static_cast<int16_t>(view->GetStockKey()->GetExchID());
  view->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(&exch));
  EXPECT_TRUE(view->NeedsRefresh());
  view->OnActivateFrame(TRUE);
  EXPECT_FALSE(view->NeedsRefresh());
  ASSERT_NE(view->GetStockKey(), nullptr);
  view->ShowWindow(SW_SHOW);
  EXPECT_FALSE(view->ShowSymbol("NOSUCH.TW"));
  EXPECT_EQ(view->GetStockKey(), nullptr);
  EXPECT_TRUE(view->GetFieldWnd().ItemTexts()[0].IsEmpty());
  view->DestroyWindow();
}

}  // namespace
