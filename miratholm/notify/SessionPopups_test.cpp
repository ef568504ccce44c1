// The session's toast pop-ups: stacking, the gates of order and fill reports, their texts, the
// close, close-all and details items, and the message and warning notices with their links.
#include "miratholm/notify/SessionPopups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/system/TempHomeTest.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/resstrings.h"

namespace {

CString S(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// The session window: hands the toolkit's notification to the pop-ups.
class CSessionWnd : public CWnd {
 public:
  CSessionPopups* popups = nullptr;
  std::vector<UINT> commands;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_POPUPCONTROL_NOTIFY && popups) return popups->OnPopupNotify(wParam, lParam);
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A report's time as the converters make it from the brokerage's date and time fields.
time_t ReportClock(int hour, int minute, int second) {
  struct tm t = {};
  t.tm_year = 2027 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 4;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return mktime(&t);
}

ActReport Report(unsigned flags, int side = 'B') {
  ActReport r;
  r.flags = flags;
  r.marketKind = 0;
  r.side = side;
  r.price = 580.5;
  r.volume = 2000;
  r.tsid = "SIM";
  r.orderNo = "A0001";
  r.secondId = "77";
  r.symbolId = "2330";
  r.symbolName = "TSMC";
  r.time = ReportClock(10, 0, 42);
  r.milliseconds = 250;
  return r;
}

class PopupsTest : public mira::test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    char arg0[] = "notify_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    ASSERT_TRUE(session.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    session.popups = &popups;
    popups.SetParent(session.GetSafeHwnd());
    popups.m_showOrder = [this](const ActReport& r) { shown.push_back(r.orderNo); };
    popups.m_openUrl = [this](const CString& url) { opened.push_back(static_cast<LPCTSTR>(url)); };
    popups.m_firstTsid = [] { return CString("SIM"); };
  }
  void TearDown() override {
    popups.DestroyAll();
    session.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
    TempHomeTest::TearDown();
  }
  // A click on an item as the user gives it.
  static void Click(CXTPPopupControl* p, int id) {
    for (int i = 0; i < p->GetItemCount(); ++i)
      if (p->GetItem(i)->GetID() == id) {
        CPoint pt = p->GetItem(i)->GetRect().CenterPoint();
        p->ClientToScreen(&pt);
        HeadlessClick(pt.x, pt.y);
        HeadlessPump();
        return;
      }
    ADD_FAILURE() << "no item " << id;
  }
  static CRect RectOf(const CXTPPopupControl* p) {
    CRect r;
    p->GetWindowRect(&r);
    return r;
  }
  CSessionWnd session;
  CSessionPopups popups;
  std::vector<CString> shown;
  std::vector<std::string> opened;
};

TEST(ArrangePopup, StacksUpwardThenInColumnsToTheLeftElseTheCorner) {
  const int w = 282, h = 168;
  auto stack = [&](CPoint anchor, int count) {
    std::vector<CRect> placed;
    CPoint c;
    for (int i = 0; i < count; ++i) {
      c = ArrangePopupCorner(w, h, anchor, placed);
      placed.emplace_back(c.x - w, c.y - h, c.x, c.y);
    }
    return c;
  };
  const struct {
    CPoint anchor;
    int count;
    CPoint expect;
  } cases[] = {
      {{1000, 700}, 1, {1000, 700}},
      {{1000, 700}, 2, {1000, 532}},
      {{1000, 700}, 4, {1000, 196}},
      {{1000, 700}, 5, {718, 700}},   // the column reached the top: a new one to the left
      {{1000, 700}, 6, {718, 532}},
      {{300, 700}, 5, {300, 700}},    // no room to the left: on the corner
  };
  for (const auto& c : cases) EXPECT_EQ(stack(c.anchor, c.count), c.expect) << c.anchor.x << " " << c.count;
}

// The symbol-alert pop-up (another owner's, listed first) stands above the corner's report
// pop-up: the next report goes up past the report and then past the alert too, not onto it.
TEST(ArrangePopup, AMoveUpTheColumnKeepsClearOfAnotherOwnersPopupAboveIt) {
  const int w = 282, h = 168;
  const CRect alert(800, 420, 1000, 480), report(718, 532, 1000, 700);
  EXPECT_EQ(ArrangePopupCorner(w, h, {1000, 700}, {alert, report}), CPoint(1000, 420));
  // In the list's own order the one walk already settles it.
  EXPECT_EQ(ArrangePopupCorner(w, h, {1000, 700}, {report, alert}), CPoint(1000, 420));
}

TEST_F(PopupsTest, GatesOfOrderAndFillReports) {
  const struct {
    DWORD autoBits, warn;
    unsigned flags;
    int display;
    bool shows;
  } cases[] = {
      {0x02, 0x03, ACT_ORDER, 0, true},
      {0x00, 0x03, ACT_ORDER, 0, false},  // act pop-ups off
      {0x02, 0x02, ACT_ORDER, 0, false},  // order reports off
      {0x02, 0x01, ACT_FILL, 0, false},   // fill reports off
      {0x02, 0x02, ACT_FILL, 0, true},
      {0x02, 0x03, ACT_SEND, 0, false},   // a successful send result
      {0x02, 0x03, ACT_SEND | ACT_FAILED, 0, true},
      {0x02, 0x03, ACT_QUIET | ACT_CANCEL, 0, false},
      {0x02, 0x03, ACT_QUIET | ACT_CANCEL | ACT_FAILED, 0, true},
      {0x02, 0x03, ACT_ORDER, 1, false},  // mini window
      {0x02, 0x03, ACT_ORDER, 2, false},  // hidden
  };
  for (const auto& c : cases) {
    popups.m_actReportAuto = c.autoBits;
    popups.m_actReportWarn = c.warn;
    popups.SetDisplayState(c.display);
    EXPECT_EQ(popups.OnActReport(Report(c.flags)) != FALSE, c.shows) << std::hex << c.flags << " " << c.autoBits;
    popups.CloseAllAct();
    EXPECT_TRUE(popups.ActPopups().empty());
  }
  // The trade service's table hides a report type; a market kind outside 0-6 builds nothing.
  popups.SetDisplayState(0);
  popups.m_actTable = [](const CString&, int group, int type) { return group == 1 && type == 9 ? 0 : 1; };
  ActReport hidden = Report(ACT_ORDER);
  hidden.reportType = 9;
  EXPECT_FALSE(popups.OnActReport(hidden));
  ActReport odd = Report(ACT_ORDER);
  odd.marketKind = 7;
  EXPECT_FALSE(popups.OnActReport(odd));
  EXPECT_TRUE(popups.ActPopups().empty());
  // Message 0x536's orders: failed ones only.
  EXPECT_FALSE(popups.ShowOrderErrorWarning(Report(ACT_ORDER)));
  EXPECT_TRUE(popups.ShowOrderErrorWarning(Report(ACT_ORDER | ACT_FAILED)));
  EXPECT_EQ(popups.ActPopups()[0]->GetPopupSize(), CSize(282, 198));
}

TEST_F(PopupsTest, ReportTexts) {
  ReportContent c;
  ActReport fill = Report(ACT_FILL, 'S');
  fill.filledVolume = 1500;
  fill.cancelledVolume = 500;
  ASSERT_TRUE(GetReportContent(&fill, &c, FALSE));
  EXPECT_EQ(c.title, S(37256));
  fill.filledVolume = 1000;
  ASSERT_TRUE(GetReportContent(&fill, &c, FALSE));
  EXPECT_EQ(c.title, S(37257));
  EXPECT_EQ(c.line1, CString("\nA0001 77"));
  EXPECT_NE(c.line2.Find("2330 TSMC"), -1) << static_cast<LPCTSTR>(c.line2);
  EXPECT_NE(c.line2.Find(S(37144)), -1);

  ActReport limitDown = Report(ACT_ORDER);
  limitDown.price = 0;
  limitDown.priceType = 3;
  ASSERT_TRUE(GetReportContent(&limitDown, &c, FALSE));
  EXPECT_NE(c.line2.Find(S(37228)), -1) << static_cast<LPCTSTR>(c.line2);
  EXPECT_EQ(c.title, S(37255) + S(37168));

  ActReport failed = Report(ACT_ORDER | ACT_FAILED);
  failed.statusMessage = "insufficient balance";
  ASSERT_TRUE(GetReportContent(&failed, &c, FALSE));
  EXPECT_EQ(c.title, CString("insufficient balance"));
  EXPECT_EQ(c.line1, CString("\nA0001 "));  // a failed new order has no second identifier

  ActReport futures = Report(ACT_CANCEL);
  futures.marketKind = 1;
  futures.cancelledVolume = 2;
  futures.symbolId = "TXFA7";
  futures.symbolName = "";
  ASSERT_TRUE(GetReportContent(&futures, &c, FALSE));
  EXPECT_EQ(c.title, S(37250) + S(37168));
  CString two;
  two.Format(S(58108), 2);
  EXPECT_NE(c.line2.Find(two), -1) << static_cast<LPCTSTR>(c.line2);
  EXPECT_NE(c.line2.Find("TXFA7"), -1);
  EXPECT_FALSE(GetReportContent(nullptr, &c, FALSE));
}

// The second line leads with the order's action words (order type, side, bracketed trade type,
// time in force, as far as the builder's mask reaches) and ends with the service's text for the
// order's source; foreign orders keep the plain side word and no source text.
TEST_F(PopupsTest, TheSecondLineTakesTheOrdersActionWordsAndTheSourcesText) {
  const CString margin = S(37204), sell = S(37202), buy = S(37201);
  const CString oddLot = "(" + S(37233) + ")", afterHours = "(" + S(37147) + ")";
  const struct {
    const char* what;
    int kind;
    unsigned flags;
    int side, side2, orderType, tradeType, tif;
    const char* extra;
    CString action;
  } cases[] = {
      {"stock, every part", 0, ACT_ORDER, 'S', 0, 5, 1, 'F', "Web", margin + sell + oddLot + S(37282)},
      {"converted unit, no time in force", 5, ACT_ORDER, 'S', 0, 5, 1, 'F', "Web", margin + sell + oddLot},
      {"futures order", 1, ACT_ORDER, 'B', 0, 0, 2, 'I', "", buy + afterHours},
      {"futures price change, no trade type", 2, ACT_ORDER | ACT_PRICECHANGE, 'B', 0, 0, 2, 'I', "App", buy},
      {"two legs take the second side", 3, ACT_ORDER, 'B', 'S', 0, 0, 'R', "", sell},
      {"foreign, the plain side word", 4, ACT_ORDER, 'S', 0, 5, 1, 'F', "Web", S(37144)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ActReport r = Report(c.flags, c.side);
    r.marketKind = c.kind;
    r.dealType = c.kind == 3 ? 8 : 0;
    r.side2 = c.side2;
    r.orderType = c.orderType;
    r.tradeType = c.tradeType;
    r.timeInForce = c.tif;
    r.extraText = c.extra;
    r.altLayout = true;
    ReportContent content;
    ASSERT_TRUE(GetReportContent(&r, &content, FALSE));
    const std::string line = static_cast<LPCTSTR>(content.line2);
    const std::string lead = "\n" + std::string(static_cast<LPCTSTR>(c.action)) + " ";
    EXPECT_EQ(line.rfind(lead, 0), 0u) << line;
    const bool foreign = c.kind == 4;
    if (*c.extra && !foreign) EXPECT_EQ(line.substr(line.size() - std::strlen(c.extra) - 1), " " + std::string(c.extra)) << line;
    if (foreign) EXPECT_EQ(line.find(c.extra), std::string::npos) << line;
  }
}

// A sell's texts take the trade colour table's sell colour (green without one); the picture is
// icon 4 and the close button icon 6545 without a caption.
TEST_F(PopupsTest, AnActPopupsSellColourAndIconsComeFromTheTradeTableAndTheResources) {
  auto titleColour = [&](CActWarningPopup* p) {
    for (int i = 0; i < p->GetItemCount(); ++i)
      if (p->GetItem(i)->GetRect().top == 70) return p->GetItem(i)->GetTextColor();
    return CLR_INVALID;
  };
  CDealMgr::oColor.Clear();
  ASSERT_TRUE(popups.OnActReport(Report(ACT_ORDER, 'S')));
  EXPECT_EQ(titleColour(popups.ActPopups().back()), RGB(0, 128, 0));
  ASSERT_EQ(CDealMgr::oColor.SetColor("1=#102030\n2=#FF0000"), 2);
  ASSERT_TRUE(popups.OnActReport(Report(ACT_ORDER, 'S')));
  CActWarningPopup* p = popups.ActPopups().back();
  EXPECT_EQ(titleColour(p), RGB(0x10, 0x20, 0x30));
  ASSERT_TRUE(popups.OnActReport(Report(ACT_ORDER, 'B')));
  EXPECT_EQ(titleColour(popups.ActPopups().back()), RGB(255, 50, 50));
  CDealMgr::oColor.Clear();

  const HICON picture = static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(4), IMAGE_ICON, 32, 32, LR_SHARED));
  const HICON closeMark = static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(6545), IMAGE_ICON, 16, 16, LR_SHARED));
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(closeMark, nullptr);
  CXTPPopupItem *icon = nullptr, *close = nullptr;
  for (int i = 0; i < p->GetItemCount(); ++i) {
    if (p->GetItem(i)->GetRect() == CRect(12, 30, 44, 62)) icon = p->GetItem(i);
    if (p->GetItem(i)->GetID() == ID_POPUP_ACT_CLOSE) close = p->GetItem(i);
  }
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(icon->GetIcon(), picture);
  EXPECT_EQ(close->GetIcon(), closeMark);
  EXPECT_TRUE(close->GetCaption().IsEmpty());
  EXPECT_TRUE(close->IsButton());
  EXPECT_EQ(close->GetRect(), CRect(261, 4, 277, 20));
  popups.CloseAllAct();
}

// The time line shows the report's time as the brokerage stamped it, also while the market's
// clock runs apart from the machine's (a pinned or a distant server clock).
TEST_F(PopupsTest, AnActPopupShowsTheReportsOwnTime) {
  ASSERT_TRUE(HalpSetServerTime(static_cast<long long>(ReportClock(8, 30, 0)) - 86400 * 3, 0));
  ASSERT_TRUE(popups.OnActReport(Report(ACT_ORDER)));
  CActWarningPopup* p = popups.ActPopups().back();
  bool found = false;
  for (int i = 0; i < p->GetItemCount(); ++i)
    found = found || p->GetItem(i)->GetCaption() == S(37258) + "10:00:42.250";
  EXPECT_TRUE(found);
  popups.CloseAllAct();
  HalpSetServerTime(-1, -1);
}

TEST_F(PopupsTest, ActPopupsStackCloseCloseAllAndShowTheOrder) {
  for (const char* no : {"A1", "A2", "A3"}) {
    ActReport r = Report(ACT_ORDER);
    r.orderNo = no;
    ASSERT_TRUE(popups.OnActReport(r));
  }
  HeadlessPump();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/toasts.png").c_str()));
  }
  popups.m_message.link = "x,Broker,https://example.com/msg?ts=@TSID";
  popups.m_message.title = "Maintenance";
  popups.m_message.content = "The trade service restarts at 18:00.";
  popups.m_message.showDelay = 0;
  popups.m_message.linkItemId = ID_POPUP_MESSAGE_LINK;
  ASSERT_TRUE(popups.ShowMessagePopup());
  HeadlessPump();
  const auto& act = popups.ActPopups();
  ASSERT_EQ(act.size(), 3u);
  // Upward from the work area's corner, none over another.
  RECT work = {};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(RectOf(act[0]).BottomRight(), CPoint(work.right, work.bottom));
  EXPECT_EQ(RectOf(act[1]).bottom, RectOf(act[0]).top);
  EXPECT_EQ(RectOf(act[2]).bottom, RectOf(act[1]).top);

  Click(act[1], ID_POPUP_ACT_CLOSE);  // the close button: that one alone
  ASSERT_EQ(popups.ActPopups().size(), 2u);
  EXPECT_EQ(popups.ActPopups()[1]->m_report->orderNo, CString("A3"));
  Click(popups.ActPopups()[1], ID_POPUP_ACT_DETAILS);  // details: shows the order and closes
  EXPECT_EQ(shown, std::vector<CString>{"A3"});
  ASSERT_EQ(popups.ActPopups().size(), 1u);
  ASSERT_TRUE(popups.OnActReport(Report(ACT_ORDER)));
  Click(popups.ActPopups()[1], ID_POPUP_ACT_CLOSE_ALL);  // every act pop-up, no notice
  EXPECT_TRUE(popups.ActPopups().empty());
  ASSERT_EQ(popups.Notices().size(), 1u);

  // The message link: the address with the first trade service's id, then the pop-up closes.
  Click(popups.Notices()[0], ID_POPUP_MESSAGE_LINK);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/msg?ts=SIM"});
  EXPECT_TRUE(popups.Notices().empty());
}

// The message pop-up's link string in the three shapes its senders give: a text push (key
// "DOzovMSG", no source, no address), a push naming its source and address, an instance message
// (source, date, address); an address keeps its commas, and "@TSID" becomes the first service.
TEST_F(PopupsTest, MessageLinkShapes) {
  const struct {
    const char* link;
    const char* source;
    const char* opens;  // nullptr: no link item
  } cases[] = {
      {"DOzovMSG,,", "", nullptr},
      {"DOzovMSG,Broker,https://example.com/a", "Broker", "https://example.com/a"},
      {"News,2026/12/19 09:30:00,https://example.com/n?id=1,2&ts=@TSID", "2026/12/19 09:30:00",
       "https://example.com/n?id=1,2&ts=SIM"},
      {"", "", nullptr},
  };
  for (const auto& c : cases) {
    opened.clear();
    popups.m_message.link = c.link;
    popups.m_message.linkItemId = ID_POPUP_MESSAGE_LINK;
    ASSERT_TRUE(popups.ShowMessagePopup());
    HeadlessPump();
    CNoticePopup* p = popups.Notices().back();
    bool hasLink = false, caption = false;
    for (int i = 0; i < p->GetItemCount(); ++i) {
      hasLink = hasLink || p->GetItem(i)->GetID() == ID_POPUP_MESSAGE_LINK;
      caption = caption || p->GetItem(i)->GetCaption() == S(37029) + " [" + c.source + "]";
    }
    EXPECT_TRUE(caption) << c.link;
    EXPECT_EQ(hasLink, c.opens != nullptr) << c.link;
    Click(p, hasLink ? ID_POPUP_MESSAGE_LINK : ID_POPUP_NOTICE_CLOSE);
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.opens} : std::vector<std::string>{}) << c.link;
    EXPECT_TRUE(popups.Notices().empty()) << c.link;
  }
}

TEST_F(PopupsTest, MessageLinksAndWarningNotices) {
  // No third part: no link, and only web addresses are ever opened.
  popups.m_message.link = "x,Broker";
  popups.m_message.linkItemId = ID_POPUP_MESSAGE_LINK;
  ASSERT_TRUE(popups.ShowMessagePopup());
  CNoticePopup* plain = popups.Notices()[0];
  EXPECT_TRUE(plain->m_address.IsEmpty());
  for (int i = 0; i < plain->GetItemCount(); ++i) EXPECT_NE(plain->GetItem(i)->GetID(), ID_POPUP_MESSAGE_LINK);
  popups.m_message.link = "x,Broker,file:///etc/passwd";
  ASSERT_TRUE(popups.ShowMessagePopup());
  ASSERT_TRUE(popups.OnPopupNotify(XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>([&] {
    CNoticePopup* p = popups.Notices()[1];
    for (int i = 0; i < p->GetItemCount(); ++i)
      if (p->GetItem(i)->GetID() == ID_POPUP_MESSAGE_LINK) return p->GetItem(i);
    return static_cast<CXTPPopupItem*>(nullptr);
  }())));
  EXPECT_TRUE(opened.empty());

  auto warn = [&](const char* type, const char* param, const char* show) {
    popups.m_warnType = type;
    popups.m_warnParam = param;
    popups.m_warnShow = show;
    return popups.ShowWarningPopup();
  };
  auto textOf = [](CNoticePopup* p) {
    CString t;
    p->m_text->GetWindowText(t);
    return t;
  };
  ASSERT_TRUE(warn("2", "0", "1"));
  EXPECT_NE(textOf(popups.WarningPopup(2)).Find(S(64964)), -1);
  ASSERT_TRUE(warn("2", "5", "1"));  // replaces the type's pop-up
  CString five;
  five.Format(S(64962), "5");
  EXPECT_NE(textOf(popups.WarningPopup(2)).Find(five), -1);
  ASSERT_TRUE(warn("4", "1.2", "1"));
  EXPECT_EQ(popups.Notices().size(), 3u);  // the plain message and warnings 2 and 4
  ASSERT_TRUE(warn("4", "1.2", "0"));      // show flag 0: the warning goes, nothing new
  EXPECT_EQ(popups.WarningPopup(4), nullptr);
  EXPECT_EQ(popups.Notices().size(), 2u);
  EXPECT_FALSE(warn("5", "1", "1"));
  EXPECT_EQ(popups.Notices().size(), 2u);

  // The warnings' close-all link closes every notice and no act pop-up.
  ASSERT_TRUE(popups.OnActReport(Report(ACT_ORDER)));
  HeadlessPump();
  Click(popups.WarningPopup(2), ID_POPUP_NOTICE_CLOSE_ALL);
  EXPECT_TRUE(popups.Notices().empty());
  EXPECT_EQ(popups.ActPopups().size(), 1u);
}

// The message and warning pop-ups and the banner close on icon 6545 (no text on the button), and
// show their pictures: the program's icon 2 on a message and the banner, the warning's 7050 (the
// stock warning icon when the resources have none) on a warning.
TEST_F(PopupsTest, NoticesCloseOnTheirIconAndShowTheirPictures) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 100, 50, 600, 400, nullptr, nullptr));
  popups.m_mainFrames = [&] { return std::vector<HWND>{frame.GetSafeHwnd()}; };
  popups.m_miniWarning = [] { return FALSE; };
  popups.m_fullScreenNoToolBar = [] { return FALSE; };
  popups.m_message.link = "x,Broker";
  ASSERT_TRUE(popups.ShowMessagePopup());
  popups.m_warnType = "3";
  popups.m_warnParam = "0";
  popups.m_warnShow = "1";
  ASSERT_TRUE(popups.ShowWarningPopup());
  popups.m_warnType = "1";
  ASSERT_TRUE(popups.ShowWarningBanner());
  auto icon = [](UINT id, int size) {
    return static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(id), IMAGE_ICON, size, size, LR_SHARED));
  };
  HICON warning = icon(7050, 32);
  const struct {
    const char* what;
    CXTPPopupControl* popup;
    CRect picture;
    HICON shown;
  } cases[] = {
      {"message", popups.Notices().empty() ? nullptr : popups.Notices()[0], CRect(12, 30, 44, 62), icon(2, 32)},
      {"warning", popups.WarningPopup(3), CRect(13, 33, 48, 68), warning ? warning : ::LoadIcon(nullptr, IDI_WARNING)},
      {"banner", popups.Banner(), CRect(), nullptr},
  };
  ASSERT_NE(icon(6545, 16), nullptr);
  ASSERT_NE(icon(2, 32), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.popup, nullptr);
    CXTPPopupItem *close = nullptr, *picture = nullptr;
    for (int i = 0; i < c.popup->GetItemCount(); ++i) {
      CXTPPopupItem* item = c.popup->GetItem(i);
      if (item->GetID() == ID_POPUP_NOTICE_CLOSE) close = item;
      else if (item->GetIcon() && (c.picture.IsRectEmpty() || item->GetRect() == c.picture)) picture = item;
    }
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetIcon(), icon(6545, 16));
    EXPECT_TRUE(close->GetCaption().IsEmpty());
    EXPECT_TRUE(close->IsButton());
    // The banner's close mark leaves out its light grey.
    EXPECT_EQ(close->GetIconTransparentColor(), c.popup == popups.Banner() ? RGB(192, 192, 192) : (COLORREF)-1);
    ASSERT_NE(picture, nullptr);
    if (c.shown) EXPECT_EQ(picture->GetIcon(), c.shown);
  }
  frame.DestroyWindow();
}

TEST_F(PopupsTest, WarningBannerOverTheFirstUsableMainFrame) {
  CWnd hidden, frame;
  ASSERT_TRUE(hidden.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 10, 10, 300, 200, nullptr, nullptr));
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 100, 50, 600, 400, nullptr, nullptr));
  bool mini = false, fullScreen = false;
  popups.m_mainFrames = [&] { return std::vector<HWND>{hidden.GetSafeHwnd(), frame.GetSafeHwnd()}; };
  popups.m_miniWarning = [&] { return mini ? TRUE : FALSE; };
  popups.m_fullScreenNoToolBar = [&] { return fullScreen ? TRUE : FALSE; };
  popups.m_warnType = "1";
  popups.m_warnParam = "30";
  popups.m_warnShow = "1";
  ASSERT_TRUE(popups.ShowWarningBanner());
  CWarningBannerPopup* banner = popups.Banner();
  ASSERT_NE(banner, nullptr);
  HeadlessPump();
  EXPECT_EQ(RectOf(banner).right, 700);  // over the visible frame's top-right corner
  EXPECT_EQ(RectOf(banner).top, 50);
  fullScreen = true;  // a full-screen frame without bars: nothing changes
  popups.m_warnShow = "0";
  EXPECT_FALSE(popups.ShowWarningBanner());
  EXPECT_EQ(popups.Banner(), banner);
  fullScreen = false;
  ASSERT_TRUE(popups.ShowWarningBanner());  // show flag 0 removes it
  EXPECT_EQ(popups.Banner(), nullptr);
  popups.m_warnShow = "1";
  mini = true;
  ASSERT_TRUE(popups.ShowWarningBanner());
  EXPECT_EQ(popups.Banner(), nullptr);
  mini = false;
  ASSERT_TRUE(popups.ShowWarningBanner());
  HeadlessPump();
  Click(popups.Banner(), ID_POPUP_NOTICE_CLOSE);
  EXPECT_EQ(popups.Banner(), nullptr);
  frame.DestroyWindow();
  hidden.DestroyWindow();
}

TEST_F(PopupsTest, ConnectionNoticeAndTheSessionNoticePopup) {
  CStringArray six;
  for (const char* l : {"one", "two", "three", "four", "five", "six"}) six.Add(l);
  ASSERT_TRUE(popups.OnActReport(Report(ACT_ORDER)));
  ASSERT_TRUE(popups.ShowMsgConnPopup(six));
  ASSERT_EQ(popups.ActPopups().size(), 2u);
  CActWarningPopup* conn = popups.ActPopups()[1];
  int lines = 0;
  for (int i = 0; i < conn->GetItemCount(); ++i)
    for (const char* l : {"one", "two", "three", "four", "five", "six"}) lines += conn->GetItem(i)->GetCaption() == l;
  EXPECT_EQ(lines, 4);
  // The heading is in the plain 18-pixel face; the icon and the close button show their icons.
  CXTPPopupItem* heading = conn->GetItem(2);
  ASSERT_NE(heading->GetTextFont(), nullptr);
  LOGFONT lf = {};
  heading->GetTextFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, 18);
  EXPECT_LT(lf.lfWeight, FW_BOLD);
  for (int i = 0; i < conn->GetItemCount(); ++i) {
    CXTPPopupItem* item = conn->GetItem(i);
    if (item->GetID() == ID_POPUP_ACT_CLOSE) {
      EXPECT_NE(item->GetIcon(), nullptr) << "the close button";
      EXPECT_TRUE(item->GetCaption().IsEmpty());
    }
  }
  EXPECT_NE(conn->GetItem(3 + 4)->GetIcon(), nullptr) << "the picture after the four lines";
  EXPECT_EQ(conn->GetShowDelay(), 0);
  EXPECT_EQ(RectOf(conn).bottom, RectOf(popups.ActPopups()[0]).top);  // stacked with the reports
  popups.CloseAllAct();
  EXPECT_TRUE(popups.ActPopups().empty());

  // An upgrade notice, then a logout notice: the first closes, the second's link moves left.
  popups.m_notice.kind = 1;
  popups.m_notice.showDelay = 0;
  popups.m_notice.linkCommand = ID_POPUP_UPGRADE_FIRST;
  ASSERT_TRUE(popups.ShowPopupNotice());
  EXPECT_FALSE(popups.ShowPopupNotice());  // one at a time
  {
    // The notice's pictures: the program's icon, the close icon 6545 without text; its message
    // box black on pale yellow in Arial one pixel above the notice's 16.
    CNoticePopup* upgrade = popups.NoticePopup();
    ASSERT_NE(upgrade, nullptr);
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
      HeadlessPump();
      EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/session-notice.png").c_str()));
    }
    auto icon = [](UINT id, int size) {
      return static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(id), IMAGE_ICON, size, size, LR_SHARED));
    };
    CXTPPopupItem *close = nullptr, *picture = nullptr, *title = nullptr;
    for (int i = 0; i < upgrade->GetItemCount(); ++i) {
      CXTPPopupItem* item = upgrade->GetItem(i);
      if (item->GetID() == ID_POPUP_NOTICE_CLOSE) close = item;
      else if (item->GetRect() == CRect(12, 20, 44, 52)) picture = item;
      else if (item->GetRect() == CRect(50, 20, 200, 45)) title = item;
    }
    ASSERT_TRUE(close && picture && title);
    EXPECT_EQ(close->GetIcon(), icon(6545, 16));
    EXPECT_TRUE(close->GetCaption().IsEmpty());
    EXPECT_EQ(picture->GetIcon(), icon(2, 32));
    ASSERT_NE(title->GetTextFont(), nullptr);
    LOGFONT lf = {};
    title->GetTextFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 16);
    auto* box = dynamic_cast<CPopupEdit*>(upgrade->m_text.get());
    ASSERT_TRUE(box && box->GetSafeHwnd());
    box->GetFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 17);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    const LRESULT brush = ::SendMessage(upgrade->GetSafeHwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(mem),
                                        reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(::GetBkColor(mem), RGB(250, 250, 190));
    EXPECT_EQ(::GetTextColor(mem), RGB(0, 0, 0));
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    // The link line's icon is a small one, before the text (the stock icon while the resources
    // lack the state's own).
    CXTPPopupItem* mark = nullptr;
    for (int i = 0; i < upgrade->GetItemCount(); ++i)
      if (upgrade->GetItem(i)->GetID() == ID_POPUP_LINK_ICON) mark = upgrade->GetItem(i);
    ASSERT_TRUE(mark && mark->GetIcon());
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(mark->GetIcon(), &info));
    BITMAP bm = {};
    ASSERT_NE(::GetObject(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 16);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    // The link line's icon: by download state for an upgrade, 6546 for the other kinds.
    const struct {
      int kind;
      UINT command, icon;
    } kLinkIcons[] = {{1, 6623, 6546}, {1, 6625, 6548}, {2, 6541, 6546}, {3, 6540, 6546}};
    for (const auto& c : kLinkIcons) EXPECT_EQ(NoticeLinkIcon(c.kind, c.command), c.icon) << c.kind << " " << c.command;
  }
  ASSERT_TRUE(popups.ShowPopupLogout("The server logged the session out."));
  CNoticePopup* logout = popups.NoticePopup();
  ASSERT_NE(logout, nullptr);
  CXTPPopupItem* relogin = nullptr;
  for (int i = 0; i < logout->GetItemCount(); ++i)
    if (logout->GetItem(i)->GetID() == ID_POPUP_RELOGIN) relogin = logout->GetItem(i);
  ASSERT_NE(relogin, nullptr);
  EXPECT_EQ(relogin->GetRect().left, 112 - 38);
  HeadlessPump();
  Click(logout, ID_POPUP_RELOGIN);
  EXPECT_TRUE(popups.IsPopupClosed());
  EXPECT_EQ(session.commands, std::vector<UINT>{ID_SESSION_RELOGIN});

  // A system message: its sequence is stored on any click; its link opens the page.
  std::vector<UINT> seqs;
  popups.m_storeSysMsgSeq = [&](UINT n) { seqs.push_back(n); };
  const struct {
    const char* linkText;
    std::vector<UINT> stored;
    size_t opened;
  } cases[] = {{"News,17", {17}, 1}, {"News,0", {}, 0}, {"News", {}, 0}};
  for (const auto& c : cases) {
    seqs.clear();
    opened.clear();
    popups.m_notice = CSessionPopups::PopupNotice();
    popups.m_notice.kind = 2;
    popups.m_notice.linkText = c.linkText;
    popups.m_notice.linkData = "https://example.com/sys?ts=@TSID";
    popups.m_notice.linkCommand = ID_POPUP_MESSAGE_LINK;
    ASSERT_TRUE(popups.ShowPopupNotice());
    HeadlessPump();
    Click(popups.NoticePopup(), ID_POPUP_MESSAGE_LINK);
    EXPECT_EQ(seqs, c.stored) << c.linkText;
    EXPECT_EQ(opened.size(), c.opened) << c.linkText;
  }
  EXPECT_TRUE(popups.IsPopupClosed());
  // With the login server's page road the details page goes there, the trade service named.
  std::vector<std::string> pages;
  popups.m_openMessagePage = [&](const CString& url) { pages.push_back(static_cast<LPCTSTR>(url)); };
  opened.clear();
  popups.m_notice.linkText = "News,18";
  ASSERT_TRUE(popups.ShowPopupNotice());
  HeadlessPump();
  Click(popups.NoticePopup(), ID_POPUP_MESSAGE_LINK);
  EXPECT_EQ(pages, std::vector<std::string>{"https://example.com/sys?ts=SIM"});
  EXPECT_TRUE(opened.empty());
}

}  // namespace

namespace {

// What an item of a pop-up draws, on white.
COLORREF ItemPixel(CXTPPopupItem* item, CPoint at) {
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 400, 300);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  RECT all = {0, 0, 400, 300};
  ::FillRect(mem, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  item->Draw(CDC::FromHandle(mem), FALSE, FALSE);
  const COLORREF c = ::GetPixel(mem, at.x, at.y);
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  return c;
}

}  // namespace

// The standard icons the pop-ups show are there to draw.
TEST_F(PopupsTest, TheStandardIconsOfThePopupsLoad) {
  for (LPCSTR id : {IDI_INFORMATION, IDI_WARNING, IDI_APPLICATION})
    EXPECT_NE(::LoadIcon(nullptr, id), nullptr) << reinterpret_cast<uintptr_t>(id);
}

// The push-connection pop-up stacks above a pop-up of another owner at the corner (the
// symbol-alert pop-up) instead of covering it, and its information icon draws (a blue disc).
TEST_F(PopupsTest, ConnectionPopupStacksAboveOtherPopupsAndDrawsItsIcon) {
  RECT work = {};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const CRect alert(work.right - 140, work.bottom - 60, work.right, work.bottom);
  popups.m_otherPopups = [alert] { return std::vector<CRect>{alert}; };
  CStringArray lines;
  lines.Add("The message server went away.");
  ASSERT_TRUE(popups.ShowMsgConnPopup(lines));
  ASSERT_EQ(popups.ActPopups().size(), 1u);
  CActWarningPopup* conn = popups.ActPopups()[0];
  EXPECT_EQ(RectOf(conn).bottom, alert.top);
  EXPECT_EQ(RectOf(conn).right, alert.right);
  EXPECT_EQ(popups.GetShownRects(), std::vector<CRect>{RectOf(conn)});

  CXTPPopupItem* icon = nullptr;
  for (int i = 0; i < conn->GetItemCount(); ++i)
    if (conn->GetItem(i)->GetRect() == CRect(12, 30, 44, 62)) icon = conn->GetItem(i);
  ASSERT_NE(icon, nullptr);
  const COLORREF disc = ItemPixel(icon, CPoint(12 + 16, 30 + 4));
  EXPECT_GT(GetBValue(disc), GetRValue(disc) + 60) << std::hex << disc;
}
