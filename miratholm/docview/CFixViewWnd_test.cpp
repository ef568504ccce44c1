// The fixed-information view over the simulated quote server: the page's template on the web
// engine with its cells read back from the engine's document, a template that arrives late,
// partial updates that touch only their cells, and the template's XML.
#include "miratholm/docview/CFixViewWnd.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>
#include <string>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DesktopFrame.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/tempdir_testutil.h"
#include "sim/quote/SimQuoteServer.h"

namespace {

constexpr int kInfo = 520;
constexpr int kCell = 10;  // 8 bytes of text, a 16-bit colour flag

std::string Cell(const std::string& text, int16_t flag) {
  std::string c = text.substr(0, kCell - 2);
  c.resize(kCell - 2, '\0');
  c.push_back(static_cast<char>(flag & 0xFF));
  c.push_back(static_cast<char>((flag >> 8) & 0xFF));
  return c;
}

// The top-level window as a main frame's desktop side: it records the link commands.
class CLinkTop : public CWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return -1; }
  void SetActiveDesktopID(int) override {}
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  BOOL PostLinkCommand(int kind, const CString& text) override {
    links.emplace_back(kind, std::string(text.GetString()));
    return TRUE;
  }
  std::vector<std::pair<int, std::string>> links;
};

class FixView : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    CGoxHtmlCtrl probe;
    CString why;
    if (!probe.EnableScript(&why)) GTEST_SKIP() << why.GetString();
    dir = gox::test::MakeTempDir("fixview");
    market.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 65000);
    market.AddSymbol("W31A.TW", "List A", QUOTE_EXCH_TSE, 31, 1, 0);
    market.AddSymbol("W31B.TW", "List B", QUOTE_EXCH_TSE, 31, 0, 0);
    market.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "fix", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
    mgr = new CStockMgr;
    mgr->SetUserFolder(dir.c_str());
    ASSERT_TRUE(mgr->CreateWnd(top.m_hWnd) && mgr->Init());
    g_pStockMgr = mgr;
    ASSERT_TRUE(HalpSInit(mgr->GetSafeHwnd(), 1, "", "", 0));
    ASSERT_TRUE(HalpSetAuth("key-1", "1", "1", "7"));
    ASSERT_TRUE(HalpSetQuoteServer(&server));
    ConnectionInfo info;
    std::memset(&info, 0, sizeof info);
    std::strcpy(info.szPushHost, "127.0.0.1");
    info.nPort = 9301;
    info.nDetectTime = 30;
    ASSERT_TRUE(HalpRTConnect(&info));
    usertest::Pump();
    // A template whose cells are spans and a table cell, one id (sp009) the page never fills.
    server.PutInfoData(kInfo, Utf8ToAcp("<Template><![CDATA[<html><body class=\"t01\"><span id=\"sp001\"></span>"
                                        "<span id=\"sp002\"></span><table><tr><td id=\"sp003\">old</td>"
                                        "<td id=\"sp009\">keep</td></tr></table></body></html>]]></Template>"));
    QuoteFixPage page;
    page.kind = 0;
    page.cellCount = 3;
    page.cellSize = kCell;
    page.infoId = kInfo;
    page.data = Cell("up 1.5", 1) + Cell(Utf8ToAcp("下跌<b>"), 2) + Cell("12345678", 0);
    server.PutFixPage("8050.HK", 0, page);
  }
  void TearDown() override {
    if (view && ::IsWindow(view->m_hWnd)) view->DestroyWindow();  // the view deletes itself
    view = nullptr;
    if (mgr) {
      HalpRTDisconnect();
      HalpFini();
      g_pStockMgr = nullptr;
      delete mgr;
    }
    if (::IsWindow(top.m_hWnd)) top.DestroyWindow();
    if (!dir.empty()) std::filesystem::remove_all(dir);
    UserTest::TearDown();
  }
  void Open() {
    view = new CFixViewExWnd;
    view->SetSymbol("8050.HK");
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 0xE900));
    view->OnInitialUpdate();
    usertest::Pump();
  }
  // The cells as the web engine's document holds them: "text|class" per id, ";" after each.
  std::string Dom() {
    CString out;
    view->GetHtmlCtrl()->RunScript(
        "['sp001','sp002','sp003','sp009'].map(function(i){var e=document.getElementById(i);"
        "return e?e.textContent+'|'+e.className:'-';}).join(';')",
        &out);
    return AcpToUtf8(static_cast<LPCSTR>(out));
  }
  // Waits (pumping) until the document shows the cells so.
  bool DomBecomes(const std::string& want) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Dom() != want && std::chrono::steady_clock::now() < end) usertest::Pump();
    return Dom() == want;
  }

  std::string dir;
  CHalpTestSource market;
  sim::SimQuoteServer server{&market};
  CLinkTop top;
  CStockMgr* mgr = nullptr;
  CFixViewWnd* view = nullptr;
};

TEST_F(FixView, TheTemplatesCellsTakeTheTextAndColourClassOfThePage) {
  Open();
  ASSERT_TRUE(view->HasTemplate());
  // Text as text (never markup), cut to its room; flag 1 "tr", 2 "tg", 0 none; an id the page
  // does not fill keeps the template's content.
  EXPECT_TRUE(DomBecomes("up 1.5|tr;下跌<b>|tg;12345678|;keep|")) << Dom();
  // A change of one cell rewrites that cell only: a mark put in another stays.
  ASSERT_TRUE(view->GetHtmlCtrl()->RunScript("document.getElementById('sp001').textContent='mark';'1'", nullptr));
  ASSERT_TRUE(server.WriteFixPage("8050.HK", 0, 1, Cell("flat", 0)));
  EXPECT_TRUE(DomBecomes("mark|tr;flat|;12345678|;keep|")) << Dom();
  // A new style loads the page again with the cells the view holds.
  ASSERT_TRUE(view->ApplyStyle());
  EXPECT_TRUE(DomBecomes("up 1.5|tr;flat|;12345678|;keep|")) << Dom();
  EXPECT_FALSE(view->SetCell("sp404", "x", 0));
  EXPECT_FALSE(view->SetCell("", "x", 0));
  EXPECT_TRUE(view->SetCell("sp009", "set", 2));
  EXPECT_TRUE(DomBecomes("up 1.5|tr;flat|;12345678|;set|tg")) << Dom();
}

// Opening a template page never waits for the web engine: the view is back while its document
// still loads, and the cells go in when the engine reports it complete; so does a restyle.
TEST_F(FixView, OpeningAndRestylingLeaveThePageLoadingAndFillItWhenComplete) {
  view = new CFixViewExWnd;
  view->SetSymbol("8050.HK");
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 0xE900));
  view->OnInitialUpdate();
  ASSERT_TRUE(view->HasTemplate());
  EXPECT_TRUE(view->GetHtmlCtrl()->IsLoading());
  EXPECT_TRUE(view->IsRestorePending());
  EXPECT_TRUE(DomBecomes("up 1.5|tr;下跌<b>|tg;12345678|;keep|")) << Dom();
  EXPECT_FALSE(view->IsRestorePending());
  // A cell set while the restyled page loads goes in with the others.
  ASSERT_TRUE(view->ApplyStyle());
  EXPECT_TRUE(view->GetHtmlCtrl()->IsLoading());
  EXPECT_TRUE(view->SetCell("sp009", "set", 1));
  EXPECT_TRUE(DomBecomes("up 1.5|tr;下跌<b>|tg;12345678|;set|tr")) << Dom();
}

// A view out of sight gives its key up and takes it again when shown; a symbol-list notice (0 and
// a zero value) makes a view without a key try again, any other notice leaves it.
TEST_F(FixView, TheKeyFollowsTheViewsActivationAndTheListNotice) {
  Open();
  ASSERT_NE(view->GetStockKey(), nullptr);
  view->OnActivateFrame(FALSE);
  EXPECT_EQ(view->GetStockKey(), nullptr);
  view->OnActivateFrame(TRUE);
  EXPECT_NE(view->GetStockKey(), nullptr);
  int32_t zero = 0, one = 1;
  const struct {
    WPARAM kind;
    int32_t* value;
    bool keyed;
  } notices[] = {{1, &zero, false}, {0, &one, false}, {0, &zero, true}};
  for (const auto& n : notices) {
    view->OnActivateFrame(FALSE);
    view->SendMessage(0x46E, n.kind, reinterpret_cast<LPARAM>(n.value));
    EXPECT_EQ(view->GetStockKey() != nullptr, n.keyed) << n.kind << " " << *n.value;
  }
}

// A new market day reads the page afresh; a changed-symbols notice that lists the view's symbol
// makes a view without a key take one, and one that does not list it leaves the view alone.
TEST_F(FixView, ANewDayAndAListingOfTheSymbolLoadTheKey) {
  Open();
  auto listing = [](std::initializer_list<const char*> ids) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetInt32(HALP_SYMCHANGE_COUNT, static_cast<int32_t>(ids.size()));
    // The ids fill their fields with blanks.
    std::memset(rec.data + HALP_SYMCHANGE_SYMBOLS, ' ', 19 * ids.size());
    int i = 0;
    for (const char* id : ids) std::memcpy(rec.data + HALP_SYMCHANGE_SYMBOLS + 19 * i++, id, std::strlen(id));
    return rec;
  };
  view->OnActivateFrame(FALSE);
  HalpNotifyRecord other = listing({"2330.TW", "0050.TW"});
  EXPECT_EQ(view->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHSYMBOLCHANGE, reinterpret_cast<LPARAM>(other.data)), 0);
  EXPECT_EQ(view->GetStockKey(), nullptr);
  HalpNotifyRecord ours = listing({"2330.TW", "8050.hk"});
  EXPECT_EQ(view->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHSYMBOLCHANGE, reinterpret_cast<LPARAM>(ours.data)), 1);
  EXPECT_NE(view->GetStockKey(), nullptr);
  EXPECT_EQ(view->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHSYMBOLCHANGE, reinterpret_cast<LPARAM>(ours.data)), 0)
      << "a view with its key waits for nothing";
  view->OnActivateFrame(FALSE);
  HalpNotifyRecord day;
  day.Clear();
  day.SetInt16(0, QUOTE_EXCH_HK);
  EXPECT_EQ(view->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(day.data)), 1);
  EXPECT_NE(view->GetStockKey(), nullptr);
}

TEST_F(FixView, ATemplateThatArrivesLateBuildsThePageThen) {
  server.HoldInfoData(kInfo, true);
  Open();
  EXPECT_FALSE(view->HasTemplate());
  EXPECT_EQ(view->GetShownHtml().Find("up 1.5"), -1) << "no cell shown as plain text meanwhile";
  server.HoldInfoData(kInfo, false);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!view->HasTemplate() && std::chrono::steady_clock::now() < end) usertest::Pump();
  ASSERT_TRUE(view->HasTemplate());
  EXPECT_TRUE(DomBecomes("up 1.5|tr;下跌<b>|tg;12345678|;keep|")) << Dom();
}

// The Ex view's page opens a symbol of type 31 as the main frame's list link (31 for sub-type 1,
// 32 for 0) and nothing for other symbols; the page's document size is what the scroll check
// last saw, forgotten when the view goes; the module documents 2 and 22 take the two views.
TEST_F(FixView, TheExViewsLinksScrollAreaAndDocumentKinds) {
  Open();
  auto* ex = dynamic_cast<CFixViewExWnd*>(view);
  ASSERT_NE(ex, nullptr);
  struct {
    const char* text;
    std::vector<std::pair<int, std::string>> links;
  } kCases[] = {
      {"W31A.TW", {{31, "W31A.TW"}}},
      {" W31B.TW ", {{31, "W31A.TW"}, {32, "W31B.TW"}}},
      {"2330.TW", {{31, "W31A.TW"}, {32, "W31B.TW"}}},
      {"", {{31, "W31A.TW"}, {32, "W31B.TW"}}},
  };
  for (const auto& c : kCases) {
    ex->OpenLink(c.text, "");
    EXPECT_EQ(top.links, c.links) << c.text;
  }
  ASSERT_TRUE(view->HasTemplate());
  EXPECT_GT(CFixViewWnd::LastScrollArea().cy, 0);
  EXPECT_GT(CFixViewWnd::LastScrollArea().cx, 0);
  view->DestroyWindow();
  view = nullptr;
  EXPECT_EQ(CFixViewWnd::LastScrollArea(), CSize(0, 0));
  RegisterFixViews();
  EXPECT_EQ(GetModuleViewClass(2), RUNTIME_CLASS(CFixViewWnd));
  EXPECT_EQ(GetModuleViewClass(22), RUNTIME_CLASS(CFixViewExWnd));
}

// The page prints as it shows to the printer the print dialog chose: one page of a PDF file; a
// cancelled dialog prints nothing.
TEST_F(FixView, ThePagePrintsToThePrinterTheDialogChose) {
  Open();
  ASSERT_TRUE(DomBecomes("up 1.5|tr;下跌<b>|tg;12345678|;keep|")) << Dom();
  const char* keep = std::getenv("GOX_SHOT_DIR");
  const std::string pdf = (keep != nullptr && *keep != '\0' ? std::string(keep) : dir) + "/fixview-print.pdf";
  CPrintDialog::SetChooser([](CPrintDialog&) { return static_cast<INT_PTR>(IDCANCEL); });
  EXPECT_FALSE(view->Print());
  CPrintDialog::SetChooser([&](CPrintDialog& dlg) {
    dlg.m_strPrinter.Empty();
    dlg.m_strOutput = pdf.c_str();
    return static_cast<INT_PTR>(IDOK);
  });
  EXPECT_TRUE(view->Print());
  CPrintDialog::SetChooser({});
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
  size_t pages = 0;
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  EXPECT_EQ(pages, 1u);
  // The view's print job and preview draw the page under their own scaling: twice the size
  // gives about four times the ink.
  auto ink = [&](int scale) {
    CClientDC screen(view);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 600 * scale, 400 * scale);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.SetMapMode(MM_ISOTROPIC);
    mem.SetWindowExt(600, 400);
    mem.SetViewportExt(600 * scale, 400 * scale);
    view->OnPrint(&mem, 1, DMORIENT_PORTRAIT, nullptr);
    mem.SetMapMode(MM_TEXT);
    int n = 0;
    for (int y = 0; y < 400 * scale; ++y)
      for (int x = 0; x < 600 * scale; ++x)
        if (mem.GetPixel(x, y) != RGB(255, 255, 255)) ++n;
    mem.SelectObject(old);
    return n;
  };
  // The web engine paints the page it was given a moment after the page changes: wait for ink.
  int one = ink(1);
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       one <= 20 && std::chrono::steady_clock::now() < end; one = ink(1))
    usertest::Pump();
  const int two = ink(2);
  ASSERT_GT(one, 20);
  EXPECT_GT(two, 3 * one);
  EXPECT_LT(two, 5 * one);
}

// The document is titled by the symbol's name, else by the page's address and the symbol.
TEST(FixViewTitle, TheSymbolsNameElseTheAddressAndTheSymbol) {
  SymbolInfo info{};
  std::strcpy(info.szName, "HSBC");
  EXPECT_EQ(CFixViewWnd::DocTitleFor("fix", "0005.HK", &info), "HSBC");
  info.szName[0] = 0;
  EXPECT_EQ(CFixViewWnd::DocTitleFor("fix", "0005.HK", &info), "fix-0005.HK");
  EXPECT_EQ(CFixViewWnd::DocTitleFor("fix", "0005.HK", nullptr), "fix-0005.HK");
}

TEST(FixViewTemplate, TheHtmlIsTheRootsFirstChildsText) {
  const struct {
    const char* xml;
    bool ok;
    const char* html;
  } kCases[] = {
      {"<T><![CDATA[<html><body id=\"a\">x</body></html>]]></T>", true, "<html><body id=\"a\">x</body></html>"},
      {"<T>&lt;b&gt;y&lt;/b&gt;</T>", true, "<b>y</b>"},
      {"<T><P><![CDATA[<i>z</i>]]></P><Q>no</Q></T>", true, "<i>z</i>"},
      {"<T/>", false, ""},
      {"<T><![CDATA[<b>", false, ""},
      {"not xml", false, ""},
      {"", false, ""},
  };
  for (const auto& k : kCases) {
    CString html = "stale";
    EXPECT_EQ(CFixViewWnd::ParseTemplateXml(k.xml, html) != FALSE, k.ok) << k.xml;
    EXPECT_EQ(html, k.html) << k.xml;
  }
}

}  // namespace
