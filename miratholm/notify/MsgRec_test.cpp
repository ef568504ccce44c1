// The message history: day files written and read back, their encodings and layout, files that
// do not parse, and the message list dialog's groups, order, live additions and web button.
#include "miratholm/notify/MsgRec.h"

#include <gtest/gtest.h>

#include "platform/xtp/CXTPReportPaintManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "miratholm/common/system/TempHomeTest.h"
#include "miratholm/notify/MsgRecDlg.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

MsgRecData* Msg(const char* title, COleDateTime t, const char* idType = "1") {
  auto* m = new MsgRecData;
  m->Title = title;
  m->Content = "  text of " + CString(title) + "\r\n";
  m->Link = "https://example.com/m";
  m->Source = "DOzovMSG";
  m->SeqNo = "7";
  m->Time = t;
  m->Identity.ID = "demo";
  m->Identity.IDType = idType;
  m->Identity.AppID = "Gox";
  return m;
}

void Free(CPtrArray& a) {
  for (INT_PTR i = 0; i < a.GetSize(); ++i) delete static_cast<MsgRecData*>(a.GetAt(i));
  a.RemoveAll();
}

class MsgRecTest : public mira::test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "msgrec_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    TempHomeTest::TearDown();
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string dir;
};

TEST_F(MsgRecTest, DayFilesRoundTrip) {
  CPtrArray loaded;
  ExchangeMsgRecFilesIn(dir + "/none", TRUE, &loaded, "");
  EXPECT_EQ(loaded.GetSize(), 0);

  CPtrArray store;
  COleDateTime invalid;
  invalid.SetStatus(COleDateTime::invalid);
  store.Add(Msg("first", COleDateTime(2026, 12, 17, 9, 30, 15)));
  store.Add(Msg("second", COleDateTime(2026, 12, 18, 23, 59, 59), "2"));
  store.Add(nullptr);
  store.Add(Msg("undated", invalid));
  ExchangeMsgRecFilesIn(dir, FALSE, &store, "");
  const COleDateTime now = COleDateTime::GetCurrentTime();
  auto* undated = static_cast<MsgRecData*>(store.GetAt(3));
  ASSERT_EQ(undated->Time.GetStatus(), COleDateTime::valid) << "the record takes the present time";
  const std::string today = "MSGREC" + std::string(static_cast<LPCSTR>(now.Format("%Y%m%d"))) + ".xml";
  std::vector<std::string> expect{"MSGREC20261217.xml", "MSGREC20261218.xml", today};
  std::sort(expect.begin(), expect.end());
  EXPECT_EQ(Files(), expect);
  // Layout: the attributes and then the elements in their order; the content untrimmed.
  const std::string text = ReadAll(fs::path(dir) / "MSGREC20261217.xml");
  EXPECT_NE(text.find("encoding=\"big5\""), std::string::npos) << text;
  const size_t idType = text.find("IDType="), id = text.find(" ID="), app = text.find("AppID=");
  EXPECT_TRUE(idType < id && id < app) << text;
  size_t last = 0;
  for (const char* e : {"<Source>", "<SeqNo>", "<Title>", "<Content>  text", "<Link>", "<Time>2026/12/17 09:30:15"}) {
    const size_t at = text.find(e);
    ASSERT_NE(at, std::string::npos) << e << "\n" << text;
    EXPECT_GT(at, last) << e;
    last = at;
  }
  // A second message of a day is appended to its file; another language declares gb2312.
  CPtrArray more;
  more.Add(Msg("third", COleDateTime(2026, 12, 17, 10, 0, 0)));
  ExchangeMsgRecFilesIn(dir, FALSE, &more, "CN");
  EXPECT_NE(ReadAll(fs::path(dir) / "MSGREC20261217.xml").find("encoding=\"gb2312\""), std::string::npos);

  // Read back: every file (another extension too, no folder), content trimmed, the rest kept.
  fs::copy_file(fs::path(dir) / "MSGREC20261218.xml", fs::path(dir) / "MSGREC20261218.bak");
  fs::create_directory(fs::path(dir) / "MSGREC-folder");
  loaded.Add(Msg("stale", now));
  ExchangeMsgRecFilesIn(dir, TRUE, &loaded, "");
  ASSERT_EQ(loaded.GetSize(), 5);
  std::vector<CString> titles;
  for (INT_PTR i = 0; i < loaded.GetSize(); ++i) titles.push_back(static_cast<MsgRecData*>(loaded.GetAt(i))->Title);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), CString("stale")), 0);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), CString("second")), 2);
  const auto* first = static_cast<MsgRecData*>(loaded.GetAt(0));
  EXPECT_EQ(first->Title, CString("first"));
  EXPECT_EQ(first->Content, CString("text of first"));
  EXPECT_EQ(first->Link, CString("https://example.com/m"));
  EXPECT_EQ(first->Source, CString("DOzovMSG"));
  EXPECT_EQ(first->SeqNo, CString("7"));
  EXPECT_EQ(first->Identity.ID, CString("demo"));
  EXPECT_EQ(first->Identity.IDType, CString("1"));
  EXPECT_EQ(first->Identity.AppID, CString("Gox"));
  EXPECT_EQ(first->Time, COleDateTime(2026, 12, 17, 9, 30, 15));
  Free(loaded);
  Free(store);
  Free(more);
}

TEST_F(MsgRecTest, AnUnreadableDayFileIsSetAsideAndANewOneStarted) {
  const fs::path day = fs::path(dir) / "MSGREC20261217.xml";
  std::ofstream(day) << "<MsgRec><Msg><Title>cut";
  std::ofstream(fs::path(dir) / "MSGREC20261217.xml.damaged") << "an earlier one";
  CPtrArray store;
  store.Add(Msg("new", COleDateTime(2026, 12, 17, 9, 0, 0)));
  store.Add(Msg("newer", COleDateTime(2026, 12, 17, 9, 5, 0)));
  ExchangeMsgRecFilesIn(dir, FALSE, &store, "TW");
  // Nothing is overwritten: the damaged file keeps its bytes under the next free suffix, an
  // earlier set-aside file stays, and the day's messages go to a new day file.
  EXPECT_EQ(Files(), (std::vector<std::string>{"MSGREC20261217.xml", "MSGREC20261217.xml.damaged",
                                               "MSGREC20261217.xml.damaged-2"}));
  EXPECT_EQ(ReadAll(fs::path(dir) / "MSGREC20261217.xml.damaged-2"), "<MsgRec><Msg><Title>cut");
  EXPECT_EQ(ReadAll(fs::path(dir) / "MSGREC20261217.xml.damaged"), "an earlier one");
  CPtrArray loaded;
  ExchangeMsgRecFilesIn(dir, TRUE, &loaded, "");
  ASSERT_EQ(loaded.GetSize(), 2) << "the set-aside files do not parse and are skipped";
  EXPECT_EQ(static_cast<MsgRecData*>(loaded.GetAt(0))->Title, "new");
  Free(loaded);
  Free(store);
  EXPECT_EQ(Files().size(), 3u) << "no temporary is left behind";
}

TEST(MsgRecGroups, ByAgeAgainstNow) {
  const COleDateTime now(2026, 6, 15, 12, 0, 0);
  const struct {
    COleDateTime t;
    int id;
  } cases[] = {
      {COleDateTime(2026, 6, 15, 0, 0, 1), 38999}, {COleDateTime(2026, 6, 14, 23, 0, 0), 38998},
      {COleDateTime(2026, 5, 30, 0, 0, 0), 38997}, {COleDateTime(2025, 12, 31, 0, 0, 0), 38996},
      {COleDateTime(2027, 1, 20, 0, 0, 0), 38997},  // a later year with an earlier month
  };
  for (const auto& c : cases) EXPECT_EQ(MsgRecGroupCaptionID(c.t, now), c.id) << c.t.Format("%Y/%m/%d");
}

class MsgRecDlgTest : public MsgRecTest {
 protected:
  void SetUp() override {
    MsgRecTest::SetUp();
    char arg0[] = "notify_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
  }
  void TearDown() override {
    HeadlessPump();
    DisplayShutdown();
    MsgRecTest::TearDown();
  }
};

TEST_F(MsgRecDlgTest, ListsStoredMessagesNewestFirstAndAddsNewOnes) {
  const COleDateTime now = COleDateTime::GetCurrentTime();
  CPtrArray store;
  store.Add(Msg("last year", COleDateTime(now.GetYear() - 1, 3, 1, 8, 0, 0)));
  store.Add(Msg("today", now, "2"));
  ExchangeMsgRecFilesIn(dir, FALSE, &store, "");
  Free(store);

  std::vector<std::string> opened;
  {
    CMsgRecDlg dlg;
    dlg.m_folder = dir;
    dlg.m_firstTsid = [] { return CString("BRK"); };
    std::vector<std::string> headersFor;
    dlg.m_pageHeaders = [&](const CString& url) {
      headersFor.push_back(static_cast<LPCSTR>(url));
      return CString("X-Page: 1\r\n");
    };
    dlg.m_openUrl = [&](const CString& url, const CString& headers, const CString& title) {
      opened.push_back(static_cast<LPCSTR>(url) + std::string("|") + static_cast<LPCSTR>(headers));
    };
    CPtrArray early;
    early.Add(Msg("early", now));
    EXPECT_FALSE(dlg.AddMessages(early)) << "no window yet";
    EXPECT_EQ(early.GetSize(), 1);
    Free(early);

    ASSERT_TRUE(dlg.Open(nullptr));
    HeadlessPump();
    // The report's own texts come from the program's strings.
    ASSERT_NE(dlg.Report().GetPaintManager(), nullptr);
    struct Text { CString CXTPReportPaintManager::*member; UINT id; };
    for (const Text& t : {Text{&CXTPReportPaintManager::m_strNoItems, 37473}, Text{&CXTPReportPaintManager::m_strNoGroupBy, 37474}}) {
      CString want;
      want.LoadString(t.id);
      EXPECT_EQ(dlg.Report().GetPaintManager()->*t.member, want) << t.id;
    }
    auto captions = [&] {
      std::vector<std::string> out;
      CXTPReportRows* rows = dlg.Report().GetRows();
      for (int i = 0; i < rows->GetCount(); ++i) {
        CXTPReportRow* r = rows->GetAt(i);
        if (r->IsGroupRow()) out.push_back("[" + std::string(static_cast<CXTPReportGroupRow*>(r)->GetCaption()) + "]");
        else out.push_back(static_cast<LPCSTR>(static_cast<CMsgRecord*>(r->GetRecord())->Message()->Title));
      }
      return out;
    };
    CString todayGroup, yearGroup;
    todayGroup.LoadString(38999);
    yearGroup.LoadString(38996);
    const std::string tg = "[" + std::string(todayGroup) + "]", yg = "[" + std::string(yearGroup) + "]";
    EXPECT_EQ(captions(), (std::vector<std::string>{tg, "today", yg, "last year"}));

    // A live message, and the same rows after hiding and opening again.
    CPtrArray live;
    live.Add(Msg("newest", now + COleDateTimeSpan(0L, 0, 0, 1)));
    EXPECT_TRUE(dlg.AddMessages(live));
    EXPECT_EQ(live.GetSize(), 0) << "the rows own the messages";
    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(dlg.IsWindowVisible());
    ASSERT_TRUE(dlg.Open(nullptr));
    EXPECT_EQ(captions(), (std::vector<std::string>{tg, "newest", "today", yg, "last year"}));

    // The web button: nothing without an address; "@TSID" becomes the first service's id.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MSGREC_WEB, BN_CLICKED), 0);
    EXPECT_TRUE(opened.empty());
    dlg.SetWebUrl("https://example.com/notice?ts=@TSID");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MSGREC_WEB, BN_CLICKED), 0);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/notice?ts=BRK|X-Page: 1\r\n"});
    // The login server's headers are asked for the address opened, so its cookie follows only
    // an address on its own web host.
    EXPECT_EQ(headersFor, std::vector<std::string>{"https://example.com/notice?ts=BRK"});

    // Row colours by addressee type; the preview keeps its own.
    CXTPReportRows* rows = dlg.Report().GetRows();
    for (int i = 0; i < rows->GetCount(); ++i) {
      CXTPReportRow* r = rows->GetAt(i);
      if (r->IsGroupRow()) continue;
      auto* rec = static_cast<CMsgRecord*>(r->GetRecord());
      XTP_REPORTRECORDITEM_DRAWARGS args;
      XTP_REPORTRECORDITEM_METRICS metrics;
      args.pItem = rec->GetItem(0);
      rec->GetItemMetrics(&args, &metrics);
      EXPECT_EQ(metrics.clrBackground, rec->Message()->Identity.IDType == "1" ? RGB(225, 225, 225) : RGB(255, 192, 225));
      XTP_REPORTRECORDITEM_METRICS preview;
      args.pItem = rec->GetPreviewItem();
      rec->GetItemMetrics(&args, &preview);
      EXPECT_EQ(preview.clrBackground, static_cast<COLORREF>(XTP_REPORT_COLOR_DEFAULT));
    }
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
      HeadlessPump();
      EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/msgrec.png").c_str()));
    }
    dlg.DestroyWindow();
  }
}

// Each message's text shows on a line of its own under its title and time; a message without
// text keeps a single line.
TEST_F(MsgRecDlgTest, EachMessagesTextShowsOnAPreviewLineUnderItsRow) {
  CPtrArray store;
  store.Add(Msg("with text", COleDateTime(2020, 5, 1, 9, 0, 0)));
  MsgRecData* bare = Msg("without text", COleDateTime(2020, 5, 1, 8, 0, 0));
  bare->Content.Empty();
  store.Add(bare);
  ExchangeMsgRecFilesIn(dir, FALSE, &store, "");
  Free(store);
  CMsgRecDlg dlg;
  dlg.m_folder = dir;
  ASSERT_TRUE(dlg.Open(nullptr));
  HeadlessPump();
  CXTPReportControl& report = dlg.Report();
  EXPECT_TRUE(report.IsPreviewModeEnabled());
  CRect rc;
  report.GetClientRect(&rc);
  CClientDC screen(&report);
  CDC mem;
  CBitmap bmp;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height()));
  CBitmap* old = mem.SelectObject(&bmp);
  report.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), PRF_CLIENT);
  const int line = report.GetPaintManager()->GetRowHeight(&mem, nullptr);
  int messages = 0;
  CXTPReportRows* rows = report.GetRows();
  for (int i = 0; i < rows->GetCount(); ++i) {
    CXTPReportRow* r = rows->GetAt(i);
    if (r->IsGroupRow()) continue;
    ++messages;
    const bool text = !static_cast<CMsgRecord*>(r->GetRecord())->Message()->Content.IsEmpty();
    SCOPED_TRACE(text ? "with text" : "without text");
    EXPECT_EQ(r->GetHeight(&mem, rc.Width()), text ? 2 * line : line);
    if (!text) continue;
    // The lower line carries ink: the message's text.
    const CRect row = r->GetRect();
    ASSERT_EQ(row.Height(), 2 * line);
    const COLORREF back = mem.GetPixel(row.right - 2, row.top + line + line / 2);
    int inked = 0;
    for (int y = row.top + line; y < row.bottom - 1; ++y)
      for (int x = row.left; x < std::min<int>(row.right, row.left + 200); ++x) inked += mem.GetPixel(x, y) != back;
    EXPECT_GT(inked, 0);
  }
  EXPECT_EQ(messages, 2);
  mem.SelectObject(old);
  dlg.DestroyWindow();
}

}  // namespace
