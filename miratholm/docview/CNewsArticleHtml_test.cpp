// The news article window: a simulated headline's text shown as a page, the page's parts, and
// saving the article as an .htm file, and its mail.
#include "miratholm/docview/CNewsArticleHtml.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sstream>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/display/display.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace {

// Both functions under test are static and take all they need as arguments, so no window or quote
// library is set up. The style is passed as the bare letter S, which makes it plain in each row
// whether the head received it. The second row also shows that the blank and newline ending the
// extra line are trimmed before the two breaks, while an empty extra adds no breaks at all.
TEST(NewsArticlePage, StyleExtraAndServerMacroGoWhereTheyBelong) {
  const struct {
    const char* extra;
    const char* content;
    const char* page;
  } cases[] = {
      {"", "<p>text</p>", "<html><head>S</head><p>text</p></html>"},
      {"<a>2330</a> \n", "<p>text</p>", "<html><head>S</head><a>2330</a><br><br><p>text</p></html>"},
      {"", "<DIV id=z-sjn>styled</DIV>", "<html><head></head><DIV id=z-sjn>styled</DIV></html>"},
      {"x", "<DIV id=z-sjn>s</DIV>", "<html><head></head>x<br><br><DIV id=z-sjn>s</DIV></html>"},
      {"", "<img src=\"[Mirat.HTMLSERVER]/a.png\">[Mirat.HTMLSERVER]",
       "<html><head>S</head><img src=\"http://h/a.png\">http://h</html>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CNewsArticleHtml::BuildArticlePage("S", c.extra, c.content, "http://h"), c.page) << c.content;
  // A COLORREF keeps red in its lowest byte, so RGB(0x11, 0x22, 0x33) is the number 0x332211 and
  // RGB(255, 0, 0) is 0x0000ff. The second colour also checks that leading zeros are kept, giving
  // six digits.
  const CString style = CNewsArticleHtml::FormatStyleBlock(RGB(0x11, 0x22, 0x33), RGB(255, 0, 0), "Face", 15);
  EXPECT_NE(style.Find("BACKGROUND: #332211;"), -1) << "the colour value's own digits";
  EXPECT_NE(style.Find("COLOR: #0000ff;"), -1);
  EXPECT_NE(style.Find("<!--TABLE{\nBACKGROUND"), -1);
  EXPECT_NE(style.Find("FONT-SIZE: 15px;"), -1);
}

// The fixture has one stock and one article in a simulated source, a visible main frame and the
// article window created on it. The window is a plain member, so its C++ object outlives the
// window handle, which goes when TearDown destroys the frame.
class NewsArticleTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    QuoteNews n;
    n.id = 1;
    n.date = 20240603;
    n.time = 90000;
    n.provider = "CNA";
    n.category = "01";
    n.title = "台積電法說會";
    n.symbols = "2330.TW";
    src_.AddNews(n, "<p>法說會全文</p>");
    // The library is given the address of a member, so TearDown calls HalpFini before the fixture
    // and its source are destroyed.
    ASSERT_TRUE(HalpSetDataSource(&src_));
    // Allocated with new and not deleted in TearDown, because a frame window deletes itself when
    // its window is destroyed.
    owner_ = new CFrameWnd;
    ASSERT_TRUE(owner_->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 760)));
    ASSERT_TRUE(window_.Create(owner_));
    std::string tmpl = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/news-XXXXXX";
    // mkdtemp overwrites the X's of the template in place, so it needs the string's writable
    // buffer, and dir_ takes the name only afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (::IsWindow(owner_->m_hWnd)) owner_->DestroyWindow();
    usertest::Pump();
    HalpFini();
    std::system(("rm -rf '" + dir_ + "'").c_str());
    UserTest::TearDown();
  }
  // Reads in binary so that contents compare byte for byte. A file that cannot be opened gives an
  // empty string, which then fails the caller's comparison.
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  CHalpTestSource src_;
  CFrameWnd* owner_ = nullptr;
  CNewsArticleHtml window_;
  std::string dir_;
};

TEST_F(NewsArticleTest, AHeadlinesTextShowsInTheFloatingWindowAndSavesAsHtm) {
  EXPECT_FALSE(window_.m_pDockFrame->IsWindowVisible()) << "hidden until the first article";
  window_.ShowStockNews(nullptr);
  EXPECT_TRUE(window_.GetPage().IsEmpty());

  HSTOCKNEWS h = HalpGetStockNewsSymbol("2330.TW", "20240603", 1);
  ASSERT_NE(h, nullptr);
  StockNewsHeadline* recs = nullptr;
  int count = 0;
  ASSERT_TRUE(HalpGetStockNewsHeadline(h, &recs, &count, ""));
  ASSERT_EQ(count, 1);
  window_.ShowStockNews(&recs[0]);
  // The caller frees the headline array and the symbol handle. Both are released before the window
  // is checked, so what it shows must not depend on them.
  delete[] recs;
  HalpReleaseStockNewsSymbol(h);

  EXPECT_EQ(window_.GetContent(), ACP("<p>法說會全文</p>"));
  EXPECT_NE(window_.GetPage().Find(ACP("法說會全文")), -1);
  EXPECT_NE(window_.GetPage().Find("<STYLE"), -1);
  EXPECT_TRUE(window_.m_pDockFrame->IsWindowVisible());
  CString caption;
  window_.m_pDockFrame->GetWindowText(caption);
  EXPECT_EQ(caption, ACP("台積電法說會"));
  usertest::Pump();
  // With GOX_SHOT_DIR set and not empty the screenshot survives the test; otherwise it lands in
  // the temporary folder that TearDown removes.
  const char* keep = std::getenv("GOX_SHOT_DIR");
  const std::string shot = (keep != nullptr && *keep != '\0' ? std::string(keep) : dir_) + "/news_article.png";
  EXPECT_TRUE(DisplayScreenshot(nullptr, shot.c_str()));

  // ".htm" is added to a name without it and kept on one that has it in any case.
  const struct {
    const char* name;
    const char* written;
  } cases[] = {{"/a.txt", "/a.txt.htm"}, {"/b.HTM", "/b.HTM"}, {"/c", "/c.htm"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(window_.SaveArticle(WinPathFromPosix(dir_ + c.name).c_str())) << c.name;
    // The saved file holds the article's text alone, without the head and style block that GetPage
    // returns around it.
    EXPECT_EQ(ReadAll(dir_ + c.written), std::string(ACP("<p>法說會全文</p>"))) << c.name;
  }
  EXPECT_FALSE(window_.SaveArticle(WinPathFromPosix(dir_ + "/no/such/d.htm").c_str()));

  // The mail: the title, the article as the body and as an attached page in a folder of its own.
  const std::vector<std::string> mail = window_.PrepareMail();
  // The size is asserted first because the lines below index the argument list: the subject is at
  // 3, the body at 5 and the attached file's path at 7.
  ASSERT_EQ(mail.size(), 8u);
  EXPECT_EQ(mail[0], "xdg-email");
  EXPECT_EQ(mail[3], std::string(ACP("台積電法說會")));
  EXPECT_EQ(mail[5], std::string(ACP("<html><body><p>法說會全文</p></body></html>")));
  EXPECT_EQ(mail[6], "--attach");
  // PrepareMail has already written the attachment when it returns, so it can be read back here
  // without starting a mail program.
  EXPECT_EQ(ReadAll(mail[7]), mail[5]);
  struct stat folder {};
  ASSERT_EQ(stat(std::filesystem::path(mail[7]).parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << "only the user may read the page being mailed";
  EXPECT_TRUE(window_.GetDlgItem(CNewsArticleHtml::kMail) != nullptr) << "the window offers the mail";

  // The print button prints the article on the default printer, without asking: a PDF page in
  // the data root's Print folder.
  CWnd* print = window_.GetDlgItem(CNewsArticleHtml::kPrint);
  ASSERT_NE(print, nullptr);
  EXPECT_TRUE(print->IsWindowVisible());
  const std::string printed = GetDataRoot() + "/Print";
  // The error_code form of the iterator turns a folder that does not exist yet into an empty list
  // instead of an exception, so the count taken before the first print can be 0.
  const auto pdfs = [&] {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(printed, ec))
      if (e.path().extension() == ".pdf") out.push_back(ReadAll(e.path().string()));
    return out;
  };
  const size_t before = pdfs().size();
  window_.SendMessage(WM_COMMAND, CNewsArticleHtml::kPrint, 0);
  const std::vector<std::string> after = pdfs();
  ASSERT_EQ(after.size(), before + 1) << printed;
  bool page = false;
  // Directory order does not tell which file is the new one, so every PDF is looked at and one
  // with the PDF signature at its very start and a page object is enough. The count above is what
  // proves that this print added a file.
  for (const std::string& pdf : after) page = page || (pdf.rfind("%PDF-", 0) == 0 && pdf.find("/Type /Page") != std::string::npos);
  EXPECT_TRUE(page);

  window_.SendMessage(WM_COMMAND, CNewsArticleHtml::kClose, 0);
  usertest::Pump();
  EXPECT_FALSE(window_.m_pDockFrame->IsWindowVisible()) << "closing hides the window";
  EXPECT_TRUE(::IsWindow(window_.m_hWnd));

  // Each showing places it on its main frame (a tenth across, a quarter down), not on itself.
  CRect frameRect;
  owner_->GetWindowRect(&frameRect);
  // For a frame at (0, 0) sized 1000 by 760 the expected corner is (100, 190). Two rounds are
  // needed because a place reckoned from the window's own rectangle would shift from one showing
  // to the next; closing at the end of each round makes the next one start hidden.
  for (int round = 0; round < 2; ++round) {
    window_.ShowArticle("t", "<p>x</p>", nullptr);
    CRect rc;
    window_.m_pDockFrame->GetWindowRect(&rc);
    EXPECT_EQ(rc.TopLeft(), CPoint(frameRect.left + frameRect.Width() / 10, frameRect.top + frameRect.Height() / 4))
        << round;
    window_.SendMessage(WM_COMMAND, CNewsArticleHtml::kClose, 0);
    usertest::Pump();
  }
}

}  // namespace

namespace {

// A market whose article texts can change after they were first fetched.
class ChangingNewsSource : public CHalpTestSource {
 public:
  // While a replacement is set it is returned for every id, so any fetch the window makes, even of
  // the wrong article, becomes visible in its content. An empty replacement means the stored text
  // is used.
  bool GetNewsDetail(int32_t id, std::string& out) const override {
    if (replaced.empty()) return CHalpTestSource::GetNewsDetail(id, out);
    out = replaced;
    return true;
  }
  std::string replaced;
};

// A notice record of the quote library: texts and ints at their offsets.
HalpNotifyRecord Notice(std::initializer_list<std::pair<int, const char*>> texts, int intAt, int value) {
  HalpNotifyRecord r;
  r.Clear();
  // Copies each text with its terminating zero and does not check the offset against the record's
  // size. For a news notice "CNA" fills bytes 0 to 3 and "20240603" bytes 5 to 13, which leaves
  // the serial at 16 untouched.
  for (const auto& [at, text] : texts) std::memcpy(r.data + at, text, std::strlen(text) + 1);
  r.SetInt32(intAt, value);
  return r;
}

// The window hears the stock manager's notices from creation on: a notice that the text of the
// article shown arrived or changed fetches it again; a notice of another article, or of another
// kind, changes nothing.
class NewsArticleNoticeTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    QuoteNews n;
    n.id = 1;
    n.date = 20240603;
    n.time = 90000;
    n.provider = "CNA";
    n.category = "01";
    n.title = "法說會";
    n.symbols = "2330.TW";
    src_.AddNews(n, "<p>first</p>");
    ASSERT_TRUE(HalpSetDataSource(&src_));
    dir_ = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/newsnotice-XXXXXX";
    ASSERT_NE(::mkdtemp(dir_.data()), nullptr);
    ASSERT_TRUE(top_.CreateEx(0, nullptr, "mgr", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    mgr_ = new CStockMgr;
    mgr_->SetUserFolder(dir_.c_str());
    ASSERT_TRUE(mgr_->CreateWnd(top_.m_hWnd) && mgr_->Init());
    // The global must be set before the article window is created below, since the window
    // registers for notices at creation.
    g_pStockMgr = mgr_;
    owner_ = new CFrameWnd;
    ASSERT_TRUE(owner_->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 760)));
    window_ = std::make_unique<CNewsArticleHtml>();
    ASSERT_TRUE(window_->Create(owner_));
  }
  // The order matters: the frame goes first, while the manager still exists for the window to
  // leave its list. The global is cleared before the manager is deleted so that it does not point
  // at freed memory, and the library is shut down after all its users.
  void TearDown() override {
    // The null check is needed because the test destroys the frame itself and then clears the
    // pointer.
    if (owner_ != nullptr && ::IsWindow(owner_->m_hWnd)) owner_->DestroyWindow();
    usertest::Pump();
    window_.reset();
    g_pStockMgr = nullptr;
    delete mgr_;
    if (::IsWindow(top_.m_hWnd)) top_.DestroyWindow();
    HalpFini();
    std::system(("rm -rf '" + dir_ + "'").c_str());
    UserTest::TearDown();
  }
  // The stock manager hands a notice to its windows.
  void Deliver(int kind, HalpNotifyRecord record) {
    mgr_->SendNotifyWndMsg(0x464, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(record.data));
  }
  ChangingNewsSource src_;
  CWnd top_;
  CStockMgr* mgr_ = nullptr;
  CFrameWnd* owner_ = nullptr;
  std::unique_ptr<CNewsArticleHtml> window_;
  std::string dir_;
};

TEST_F(NewsArticleNoticeTest, ANoticeOfTheShownArticlesTextFetchesItAgain) {
  NewsHeader header{};
  std::strcpy(header.szID, "CNA");
  std::strcpy(header.szDate, "20240603");
  header.nSerial = 1;
  std::strcpy(header.szTitle, "t");
  window_->ShowNews(&header, nullptr);
  ASSERT_EQ(window_->GetContent(), "<p>first</p>");

  const struct {
    int kind;
    HalpNotifyRecord record;
    // Each row that expects no fetch differs from the last row in a single respect: serial, day,
    // provider or kind. The matching row must stay last, because after it the content is no longer
    // the first text that the other rows expect.
    bool fetched;
  } news[] = {
      {20, Notice({{0, "CNA"}, {5, "20240603"}}, 16, 2), false},   // another serial
      {20, Notice({{0, "CNA"}, {5, "20240604"}}, 16, 1), false},   // another day
      {20, Notice({{0, "MOPS"}, {5, "20240603"}}, 16, 1), false},  // another provider
      {21, Notice({{0, "CNA"}, {5, "20240603"}}, 16, 1), false},   // another kind
      {22, Notice({{0, "CNA"}, {5, "20240603"}}, 16, 1), false},   // a stock-news notice
      {20, Notice({{0, "CNA"}, {5, "20240603"}}, 16, 1), true},
  };
  int round = 0;
  for (const auto& c : news) {
    // The text is new in each round, so a fetch cannot be mistaken for an earlier one: the
    // matching sixth row must show "<p>news 6</p>". The counter runs on into the stock-news rows,
    // whose last text is "<p>stock 11</p>".
    src_.replaced = "<p>news " + std::to_string(++round) + "</p>";
    Deliver(c.kind, c.record);
    EXPECT_EQ(std::string(window_->GetContent()), c.fetched ? src_.replaced : std::string("<p>first</p>")) << round;
  }

  // A stock-news headline: its symbol, day and serial name it.
  src_.replaced.clear();
  HSTOCKNEWS h = HalpGetStockNewsSymbol("2330.TW", "20240603", 1);
  ASSERT_NE(h, nullptr);
  StockNewsHeadline* recs = nullptr;
  int count = 0;
  ASSERT_TRUE(HalpGetStockNewsHeadline(h, &recs, &count, ""));
  ASSERT_EQ(count, 1);
  // Copied out before the array is freed, as the headline is shown and its serial read afterwards.
  const StockNewsHeadline headline = recs[0];
  delete[] recs;
  HalpReleaseStockNewsSymbol(h);
  window_->ShowStockNews(&headline);
  ASSERT_EQ(window_->GetContent(), "<p>first</p>");
  const int serial = headline.serial;
  const struct {
    int kind;
    HalpNotifyRecord record;
    bool fetched;
  } stock[] = {
      {22, Notice({{0, "2317.TW"}, {36, "20240603"}}, 48, serial), false},
      {22, Notice({{0, "2330.TW"}, {36, "20240602"}}, 48, serial), false},
      {22, Notice({{0, "2330.TW"}, {36, "20240603"}}, 48, serial + 1), false},
      {20, Notice({{0, "2330.TW"}, {36, "20240603"}}, 48, serial), false},
      {22, Notice({{0, "2330.TW"}, {36, "20240603"}}, 48, serial), true},
  };
  for (const auto& c : stock) {
    src_.replaced = "<p>stock " + std::to_string(++round) + "</p>";
    Deliver(c.kind, c.record);
    EXPECT_EQ(std::string(window_->GetContent()), c.fetched ? src_.replaced : std::string("<p>first</p>")) << round;
  }

  // Gone with its main frame, the window is no longer one of the manager's.
  const HWND gone = window_->m_hWnd;
  owner_->DestroyWindow();
  owner_ = nullptr;  // a frame window deletes itself once destroyed
  usertest::Pump();
  ASSERT_FALSE(::IsWindow(gone));
  // FALSE means the manager had no such window left to remove: the window took itself off the list
  // while being destroyed, so no later notice is sent to a dead handle.
  EXPECT_FALSE(mgr_->RemoveNotifyWnd(gone));
}

}  // namespace
