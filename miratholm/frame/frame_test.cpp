// The main frame: its number and window class, menus from the delivered configuration (markers,
// codes, the nine-menu limit) or the built-in ones with a note, the function menus, the common-page
// file, the bars' right-click menu, the colour sets, the auto-play, the title, full screen and the
// inspector.
#include "miratholm/frame/MainFrameFixture_test.h"
#include "miratholm/common/system/RunModeTestHost.h"

namespace {

// ---- Common pages -------------------------------------------------------------------------------

TEST(CommonPages, ReadSkipsBadEntriesAndKeepsUnmentionedSlots) {
  std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "/CommonPage.xml";
  WriteAll(file,
           "<?xml version='1.0' encoding='big5' ?>\n<COMMONUSEPAGE>\n"
           "\t<PAGE Index='0' Url='page://a' Name='A'/>\n"
           "\t<PAGE Index='1' Url='page://b'/>\n"         // no Name: skipped, reading goes on
           "\t<PAGE Index='x' Url='page://c' Name='C'/>\n"  // no integer Index
           "\t<PAGE Index='20' Url='page://d' Name='D'/>\n"
           "\t<PAGE Index='-1' Url='page://e' Name='E'/>\n"
           "\t<PAGE Index='3' Url='' Name='F'/>\n"          // empty: keeps the slot's text
           "\t<PAGE Index='4' Url='page://g' Name='G &amp; &apos;H&apos;'/>\n"
           "</COMMONUSEPAGE>\n");
  CCommonPages pages;
  pages.url[3] = "keep";
  pages.name[3] = "Keep";
  ASSERT_TRUE(pages.Read(file));
  EXPECT_EQ(pages.url[0], "page://a");
  EXPECT_EQ(pages.url[1], "");
  EXPECT_EQ(pages.url[3], "keep");
  EXPECT_EQ(pages.name[4], "G & 'H'");
  EXPECT_EQ(pages.url[4], "page://g");
  for (int i : {2, 5, 19}) EXPECT_EQ(pages.url[i], "") << i;

  CCommonPages untouched;
  untouched.url[0] = "u";
  EXPECT_FALSE(untouched.Read(dir + "/missing.xml"));
  WriteAll(dir + "/bad.xml", "<COMMONUSEPAGE><PAGE");
  EXPECT_FALSE(untouched.Read(dir + "/bad.xml"));
  EXPECT_EQ(untouched.url[0], "u");
}

TEST(CommonPages, WriteEscapesNamesDropsIncompleteSlotsAndReadsBack) {
  std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "/CommonPage.xml";
  CCommonPages pages;
  pages.url[0] = "quote/list";
  pages.name[0] = std::string(ACP("台積")) + " <'&\">";  // a page name a user typed
  pages.url[2] = "page://x";                             // no name: dropped and cleared
  pages.url[7] = "http://h/?a=1&b=2";
  pages.name[7] = "web";
  ASSERT_TRUE(pages.Write(file));
  EXPECT_EQ(pages.url[2], "");
  std::string text = ReadAll(file);
  EXPECT_EQ(text.rfind("<?xml version='1.0' encoding='big5' ?>\n<COMMONUSEPAGE>\n", 0), 0u);
  EXPECT_NE(text.find("\t<PAGE Index='0' Url='page://quote/list' Name='"), std::string::npos);
  EXPECT_NE(text.find("Url='http://h/?a=1&amp;b=2'"), std::string::npos);
  EXPECT_EQ(text.find("Index='2'"), std::string::npos);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(text.c_str()));

  CCommonPages back;
  ASSERT_TRUE(back.Read(file));
  EXPECT_EQ(back.name[0], pages.name[0]);
  EXPECT_EQ(back.url[0], "page://quote/list");
  EXPECT_EQ(back.url[7], "http://h/?a=1&b=2");
  EXPECT_FALSE(pages.Write(dir + "/no/such/folder/CommonPage.xml"));

  // A writer killed while it saves leaves the list whole.
  EXPECT_EQ(gox::test::KillsWhileWriting(file,
                                         [&](int n) {
                                           pages.name[7] = n ? "web" : "the web";
                                           return pages.Write(file);
                                         }),
            "");
  EXPECT_TRUE(back.Read(file));
}

// ---- Function menus ---------------------------------------------------------------------------

const char* kMenuConfig = R"(<Configuration><TopMenu>
  <Menu ID="0" name="Quotes &amp; more">
    <MenuItem Text="Seven" Url="page://7" Desc="d7" Code="7"/>
    <MenuItem Text="Hundred" Url="page://120" Code="120"/>
    <MenuItem Text="Six hundred" Url="page://600" Code="600"/>
    <MenuItem Text=""/>
    <MenuItem Url="page://no-text"/>
    <MenuItem Text="No url"/>
    <MenuItem Text="R&amp;D" Url="page://rd"/>
  </Menu>
  <Menu ID="1" name="Marks">
    <MenuItem Text="Chart" Url="page://chart;FUNC:Chart"/>
    <MenuItem Text="Hidden" Url="page://h;FUNC:Nope"/>
    <MenuItem Text="Tse" Url="http://q/tse?EXCHAUTH:TSE,OTC;x"/>
    <MenuItem Text="Fut" Url="http://q/fut?EXCHAUTH:FUT"/>
    <MenuItem Text="Wilm" Url="page://w?WILM"/>
    <PopupMenu Text="Empty"><MenuItem Text="Gone" Url="page://g;FUNC:Nope"/></PopupMenu>
    <PopupMenu Text="Kept"><MenuItem Text="In" Url="page://in"/></PopupMenu>
  </Menu>
  <Menu name="2"/><Menu name="3"/><Menu name="4"/><Menu name="5"/><Menu name="6"/><Menu name="7"/>
  <Menu name="8"/><Menu name="9"/><Menu name="10"/><Menu name="11"/>
</TopMenu></Configuration>)";

// The order-routing reports' codes are page codes only in the run modes that have the reports.
TEST(FunctionMenus, ReportCodesAreTypedCodesOutsideRunModeZero) {
  const char* const config = R"(<Configuration><TopMenu>
  <Menu ID="0" name="Reports">
    <MenuItem Text="Fills" Url="page://891" Code="891"/>
    <MenuItem Text="Orders" Url="page://985" Code="985"/>
    <MenuItem Text="Other" Url="page://892" Code="892"/>
  </Menu>
  <Menu name="1"/><Menu name="2"/><Menu name="3"/><Menu name="4"/><Menu name="5"/><Menu name="6"/>
  <Menu name="7"/><Menu name="8"/><Menu name="9"/><Menu name="10"/><Menu name="11"/>
</TopMenu></Configuration>)";
  for (const int runMode : {0, 1, 4}) {
    SCOPED_TRACE(runMode);
    CRunModeTestHost host(runMode);
    CFunctionMenus menus;
    ASSERT_TRUE(menus.LoadConfiguration(config));
    ASSERT_TRUE(menus.BuildTopMenus());
    HMENU reports = menus.GetTopMenu(0);
    ASSERT_EQ(GetMenuItemCount(reports), 3);
    const bool coded = runMode != 0;
    EXPECT_EQ(MenuText(reports, 0), coded ? "Fills [891]" : "Fills");
    EXPECT_EQ(MenuText(reports, 1), coded ? "Orders [985]" : "Orders");
    EXPECT_EQ(MenuText(reports, 2), "Other");
    EXPECT_EQ(menus.PageCodes().count(891), coded ? 1u : 0u);
    EXPECT_EQ(menus.PageCodes().count(985), coded ? 1u : 0u);
    EXPECT_EQ(menus.PageCodes().count(892), 0u);
  }
}

// The broker's group menus (an entry or a pop-up of that caption) are built only while the
// active trade service offers them.
TEST(FunctionMenus, GroupMenuEntryFollowsTheTradeServiceOffer) {
  const char* const config = R"(<Configuration><TopMenu>
  <Menu ID="0" name="Trade">
    <MenuItem Text="Orders" Url="page://orders"/>
    <MenuItem Text="Group Orders" Url="page://group"/>
    <PopupMenu Text="Group Orders"><MenuItem Text="In" Url="page://in"/></PopupMenu>
  </Menu>
</TopMenu></Configuration>)";
  const struct {
    const char* caption;
    bool offered;
    int items;
  } cases[] = {{"Group Orders", false, 1}, {"Group Orders", true, 3}, {"", false, 3}};
  for (const auto& c : cases) {
    CFunctionMenus menus;
    ASSERT_TRUE(menus.LoadConfiguration(config));
    menus.SetGroupMenuOffer(c.caption, c.offered);
    ASSERT_TRUE(menus.BuildTopMenus());
    HMENU trade = menus.GetTopMenu(0);
    ASSERT_EQ(GetMenuItemCount(trade), c.items) << c.caption << " " << c.offered;
    EXPECT_EQ(MenuText(trade, 0), "Orders");
  }
}

TEST(FunctionMenus, BuildsNineTopMenusWithCodesMarkersAndSeparators) {
  CFunctionMenus menus;
  ASSERT_TRUE(menus.LoadConfiguration(kMenuConfig));
  CMenuAuthority auth;
  auth.features = "Trade;Chart";
  auth.exchangeAuthorised = [](const std::string& ex) { return ex == "OTC"; };
  menus.SetAuthority(auth);
  ASSERT_TRUE(menus.BuildTopMenus());
  ASSERT_EQ(menus.GetTopMenuCount(), 9);

  HMENU quotes = menus.GetTopMenu(0);
  ASSERT_EQ(GetMenuItemCount(quotes), 5);
  EXPECT_EQ(MenuText(quotes, 0), "Seven [07]");
  EXPECT_EQ(MenuText(quotes, 1), "Hundred [120]");
  EXPECT_EQ(MenuText(quotes, 2), "Six hundred");
  EXPECT_TRUE(GetMenuState(quotes, 3, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(MenuText(quotes, 4), "R&&D");
  EXPECT_EQ(menus.PageCodes().count(7), 1u);
  EXPECT_EQ(menus.PageCodes().at(7).desc, "d7");
  EXPECT_EQ(menus.PageCodes().at(120).desc, "Hundred");
  EXPECT_EQ(menus.PageCodes().count(600), 0u);

  HMENU marks = menus.GetTopMenu(1);
  std::vector<std::string> shown;
  for (int i = 0; i < GetMenuItemCount(marks); ++i) shown.push_back(MenuText(marks, i));
  EXPECT_EQ(shown, (std::vector<std::string>{"Chart", "Tse", "Kept"}));
  const CCmdIdPool::Entry* chart = menus.FunctionPool().Find(GetMenuItemID(marks, 0));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->url, "page://chart");
  EXPECT_EQ(menus.FunctionPool().Find(GetMenuItemID(marks, 1))->url, "http://q/tse;x");
  // The ids are handed out from one above the pool's first.
  for (UINT id = 2002; id < 2002u + menus.FunctionPool().GetCount(); ++id)
    EXPECT_NE(menus.FunctionPool().Find(id), nullptr);

  HMENU bar = menus.CreateMenuBar();
  ASSERT_EQ(GetMenuItemCount(bar), 9);
  EXPECT_EQ(MenuText(bar, 0), "Quotes && more");
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 3);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetSubMenu(bar, 1), 2)), 1);
  DestroyMenu(bar);

  CFunctionMenus none;
  EXPECT_FALSE(none.LoadConfiguration("<Configuration/>"));
  EXPECT_FALSE(none.LoadConfiguration("not xml"));
  EXPECT_FALSE(none.BuildTopMenus());
}

// An entry of ExtType 2 stands for the news providers (one item alone, or a pop-up of the
// all-news item and each provider), its URL their pattern, which the news providers' map takes
// too; ExtType 1 lists nothing without the stock manager's symbol lists.
TEST(FunctionMenus, NewsProviderEntriesListTheProvidersByTheirPattern) {
  const char config[] = R"(<Configuration><TopMenu><Menu ID="0" name="News">
    <MenuItem Text="Providers" Url="page://news?p=%s" ExtType="2" Desc="n"/>
    <MenuItem Text="Group" Url="page://g?%s" ExtType="1" ExtParam="24"/>
    <MenuItem Text="After" Url="page://after"/>
  </Menu></TopMenu></Configuration>)";
  const auto text = [](UINT id) {
    CString t;
    t.LoadString(id);
    return std::string(t);
  };
  const std::string all = text(43692), allCode = text(43696), news = text(36012);
  ASSERT_FALSE(all.empty());
  ASSERT_FALSE(allCode.empty());
  std::vector<std::pair<std::string, std::string>> providers;
  CNewsSourceRecords::SetFiller([&providers](CNewsSourceRecords& list) {
    for (const auto& p : providers) list.AddProvider(p.first.c_str(), p.second.c_str());
  });
  const struct {
    std::vector<std::pair<std::string, std::string>> providers;
    std::vector<std::string> items;  // caption=url, "-" a separator, "[caption]" a pop-up and its items
  } cases[] = {
      {{{"A", "Wire A"}}, {all + "=page://news?p=" + allCode, "-", "After=page://after"}},
      {{{"A", "Wire A"}, {"B", "B&C"}},
       {"[" + news + "]", all + "=page://news?p=" + allCode, "Wire A=page://news?p=A", "B&&C=page://news?p=B", "-",
        "After=page://after"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.providers.size());
    providers = c.providers;
    GetUserMenuConfig().SetNewsProviderPattern("");
    CFunctionMenus menus;
    ASSERT_TRUE(menus.LoadConfiguration(config));
    ASSERT_TRUE(menus.BuildTopMenus());
    std::vector<std::string> items;
    std::function<void(HMENU)> walk = [&](HMENU m) {
      for (int i = 0; i < GetMenuItemCount(m); ++i) {
        if (HMENU sub = GetSubMenu(m, i)) {
          items.push_back("[" + MenuText(m, i) + "]");
          walk(sub);
        } else if (GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
          items.push_back("-");
        } else {
          const CCmdIdPool::Entry* e = menus.FunctionPool().Find(GetMenuItemID(m, i));
          items.push_back(MenuText(m, i) + "=" + (e ? std::string(e->url) : std::string("?")));
        }
      }
    };
    walk(menus.GetTopMenu(0));
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(std::string(GetUserMenuConfig().GetNewsProviderPattern()), "page://news?p=%s");
  }
  GetUserMenuConfig().SetNewsProviderPattern("");
  CNewsSourceRecords::SetFiller(nullptr);
}

// The stock manager's side the function menus read: its symbol lists.
class GroupStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& s) override {
    *out = s;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return &lists; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return &lists.m_symbolTable; }
  CGoxSymbolListMgr lists;
};

// An entry of ExtType 1 stands for the members of the symbol-list group ExtParam names (the
// industries, group 1): each member's item has the pattern with "2,<group>,<member>" and the
// group's and member's names as its description; an unknown group lists nothing.
TEST(FunctionMenus, GroupEntriesListTheGroupsMembers) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  src.SetGroups({{1, "24", "Semis", {0}}, {1, "28", "Parts & more", {0}}, {2, "AI", "AI", {0}}});
  ASSERT_TRUE(HalpSetDataSource(&src));
  std::string dir = GetDataRoot() + "/fm_groups.XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  GroupStockMgr stocks;
  ASSERT_TRUE(stocks.lists.Init(dir.c_str()));
  g_pStockMgr = &stocks;
  CString industries;
  stocks.lists.GetGroupName(1, "1", industries, 0);
  const char config[] = R"(<Configuration><TopMenu><Menu ID="0" name="Groups">
    <MenuItem Text="Industries" Url="page://sector?%s" ExtType="1" ExtParam="1"/>
    <MenuItem Text="Nothing" Url="page://sector?%s" ExtType="1" ExtParam="99"/>
    <MenuItem Text="After" Url="page://after"/>
  </Menu></TopMenu></Configuration>)";
  CFunctionMenus menus;
  ASSERT_TRUE(menus.LoadConfiguration(config));
  ASSERT_TRUE(menus.BuildTopMenus());
  HMENU top = menus.GetTopMenu(0);
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(top); ++i) {
    const CCmdIdPool::Entry* e = menus.FunctionPool().Find(GetMenuItemID(top, i));
    items.push_back(MenuText(top, i) + "=" + (e ? std::string(e->url) + " (" + std::string(e->title) + ")" : std::string("?")));
  }
  const std::string group(industries);
  EXPECT_EQ(items, (std::vector<std::string>{"Semis=page://sector?2,1,24 (" + group + " - Semis)",
                                             "Parts && more=page://sector?2,1,28 (" + group + " - Parts & more)",
                                             "After=page://after ()"}));
  g_pStockMgr = nullptr;
  HalpFini();
  std::filesystem::remove_all(dir);
}

// The frame's menus take their ids from the four pools, each within its own range: the limit is
// never handed out, and a full pool answers 0.
TEST(FunctionMenus, EachPoolHandsOutItsOwnRangeOnly) {
  CFunctionMenus menus;
  CMainFrame frame;
  struct Case {
    CCmdIdPool* pool;
    WORD first, limit;
  } cases[] = {{&menus.FunctionPool(), 2001, 3500}, {&menus.FavoritePool(), 20001, 24000},
               {&frame.GetSymbolItemPool(), 3501, 4000}, {&menus.UserIdPool(), 24001, 25000}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.pool->First(), c.first);
    EXPECT_EQ(c.pool->Limit(), c.limit);
    std::set<WORD> ids;
    for (WORD id; (id = c.pool->Add("u", "c", "t")) != 0;) ids.insert(id);
    EXPECT_EQ(ids.size(), static_cast<size_t>(c.limit - c.first)) << c.first;
    EXPECT_EQ(*ids.begin(), c.first);
    EXPECT_EQ(*ids.rbegin(), c.limit - 1);
    c.pool->Clear();
    EXPECT_EQ(c.pool->Add("u", "c", "t"), c.first + 1) << "the first id after a clear is one above the first";
  }
}

TEST(FunctionMenus, CaptionsDoubleAmpersandsButNotDoubleByteTrails) {
  std::string big5 = ACP("台積");
  EXPECT_EQ(CFunctionMenus::MenuCaption("A&B&&"), "A&&B&&&&");
  EXPECT_EQ(CFunctionMenus::MenuCaption(big5 + "&"), big5 + "&&");
  std::string trailAmp = "\xA4\x26";  // a lead byte whose trail is the '&' byte stays whole
  EXPECT_EQ(CFunctionMenus::MenuCaption(trailAmp), trailAmp);
}

TEST_F(MainFrameTest, NumberedWindowOfItsOwnClassIsRecognisedAndGoesAway) {
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  HWND h = frame->GetSafeHwnd();
  char cls[64] = {};
  GetClassNameA(h, cls, sizeof cls);
  EXPECT_STREQ(cls, "MiratMainWnd");
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(h), 3);
  EXPECT_FALSE(GetWindowLongA(h, GWL_STYLE) & FWS_ADDTOTITLE);
  EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_CLIPCHILDREN);
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(Top()), 0);
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(nullptr), 0);
  CMainFrame* second = Make("", 4);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(second->GetSafeHwnd()), 4);
  frame->DestroyWindow();
  usertest::Pump();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(second->GetSafeHwnd()), 4);
}

TEST_F(MainFrameTest, DeliveredMenusTakeThePlacesAfterTheFileMenuAndNoneLeavesTheBuiltInOnesWithANote) {
  const auto captions = [](CXTPCommandBar* bar) {
    std::vector<std::string> v;
    for (int i = 0; i < bar->GetControlCount(); ++i) v.push_back(bar->GetControl(i)->GetCaption().GetString());
    return v;
  };
  const auto popupOf = [](CXTPCommandBar* bar, int i) {
    auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControl(i));
    return popup != nullptr ? popup->GetCommandBar() : nullptr;
  };
  std::string config = DemoConfig();
  ASSERT_FALSE(config.empty());
  CMainFrame* withConfig = Make(config);
  ASSERT_NE(withConfig, nullptr);
  EXPECT_TRUE(withConfig->HasUserMenus());
  CXTPMenuBar* bar = withConfig->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  // The demo user's nine menus in their places, one help menu, every name in the user's language.
  const std::vector<std::string> names = {"檔案(&F)", "報價", "圖表", "交易", "回報",   "新聞",   "警示",
                                          "工具",     "設定", "服務", "檢視(&V)", "我的最愛(&A)", "說明(&H)"};
  std::vector<std::string> want;
  for (const std::string& n : names) want.push_back(ACP(n.c_str()));
  EXPECT_EQ(captions(bar), want);
  for (int i = 1; i <= 9; ++i) {
    CXTPCommandBar* items = popupOf(bar, i);
    ASSERT_NE(items, nullptr) << i;
    EXPECT_EQ(bar->GetControl(i)->GetID(), static_cast<int>(kCmdFirstTopMenu) + i - 1);
    HMENU top = withConfig->GetFunctionMenus().GetTopMenu(i - 1);
    int entries = 0;  // separators begin a group of the bar's controls
    for (int k = 0; k < GetMenuItemCount(top); ++k)
      if (GetSubMenu(top, k) != nullptr || (!(GetMenuState(top, static_cast<UINT>(k), MF_BYPOSITION) & MF_SEPARATOR) &&
                                            withConfig->OffersFunctionItem(GetMenuItemID(top, k))))
        ++entries;
    EXPECT_EQ(items->GetControlCount(), entries) << i;
  }
  EXPECT_EQ(std::string(popupOf(bar, 1)->GetControl(0)->GetCaption()), ACP("大盤總覽 [01]"));
  // The news menu's provider entry gives the news providers' map (module 5000) its links.
  EXPECT_NE(std::string(GetUserMenuConfig().GetNewsProviderPattern()).find("TWNews?%s"), std::string::npos);
  EXPECT_EQ(std::string(withConfig->GetMainStatusBar()->GetNote()), "");

  // Fewer top menus leave the other places out; a name's '&' is shown as it stands.
  CMainFrame* two = Make(R"(<Configuration><TopMenu>
    <Menu ID="0" name="R&amp;D"><MenuItem Text="A" Url="page://a"/></Menu>
    <Menu ID="1" name="Two"><MenuItem Text="B" Url="page://b"/></Menu></TopMenu></Configuration>)");
  ASSERT_NE(two, nullptr);
  CXTPCommandBar* twoBar = two->GetCommandBars()->GetMenuBar();
  EXPECT_EQ(captions(twoBar),
            (std::vector<std::string>{ACP("檔案(&F)"), "R&&D", "Two", ACP("檢視(&V)"), ACP("我的最愛(&A)"), ACP("說明(&H)")}));
  ASSERT_NE(popupOf(twoBar, 2), nullptr);
  EXPECT_EQ(std::string(popupOf(twoBar, 2)->GetControl(0)->GetCaption()), "B");

  CMainFrame* builtIn = Make("<not xml");
  ASSERT_NE(builtIn, nullptr);
  EXPECT_FALSE(builtIn->HasUserMenus());
  EXPECT_EQ(captions(builtIn->GetCommandBars()->GetMenuBar()),
            (std::vector<std::string>{ACP("檔案(&F)"), ACP("檢視(&V)"), ACP("我的最愛(&A)"), ACP("說明(&H)")}));
  EXPECT_NE(std::string(builtIn->GetMainStatusBar()->GetNote()), "");
  ASSERT_NE(builtIn->GetSymbolCombo(), nullptr);
  EXPECT_TRUE(builtIn->GetSymbolToolBar()->IsVisible());
}

// The pointer and the button as the desktop reports them, on a window's drop-downs: the drop-down
// menus the frame opens are seen through a window-procedure hook, and each time a menu loop
// waits for input the next step of the script runs.
class MenuScript {
 public:
  using Step = std::function<void(MenuScript&)>;
  explicit MenuScript(HWND frame) : frame_(frame) {
    t_script = this;
    hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, Watch, nullptr, ::GetCurrentThreadId());
  }
  ~MenuScript() {
    ::UnhookWindowsHookEx(hook_);
    t_script = nullptr;
  }
  void Click(POINT p) {
    Move(p);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, t_ += 50);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, t_ += 50);
  }
  void Move(POINT p) { UserInjectMouse(p.x, p.y, USER_MOUSE_MOVE, 0, 0, t_ += 50); }
  void Key(UINT vk) {
    UserInjectKey(vk, TRUE, nullptr, 0, t_ += 50);
    UserInjectKey(vk, FALSE, nullptr, 0, t_ += 50);
  }
  // The centre of item i of the drop-down opened last (level 0 the first of the loop).
  POINT Item(size_t level, int i) const {
    RECT r{};
    if (level < menus_.size()) ::GetMenuItemRect(nullptr, menus_[level], static_cast<UINT>(i), &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Runs the steps, one each time a menu loop waits; a loop still open when they are spent is
  // ended (and counted).
  void Run(POINT start, std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    leftOpen_ = 0;
    commands_.clear();
    Click(start);
    usertest::Pump();
    usertest::Pump();
  }
  const std::vector<UINT>& Commands() const { return commands_; }
  int LeftOpen() const { return leftOpen_; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wp, LPARAM lp) {
    MenuScript* s = t_script;
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (s != nullptr && code == HC_ACTION && cwp != nullptr && cwp->hwnd == s->frame_) {
      if (cwp->message == WM_ENTERMENULOOP) s->menus_.clear();
      if (cwp->message == WM_INITMENUPOPUP) s->menus_.push_back(reinterpret_cast<HMENU>(cwp->wParam));
      if (cwp->message == WM_COMMAND) s->commands_.push_back(LOWORD(cwp->wParam));
      if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) {
        if (s->next_ < s->steps_.size()) {
          s->steps_[s->next_++](*s);
        } else {
          ++s->leftOpen_;
          ::EndMenu();
        }
      }
    }
    return ::CallNextHookEx(s != nullptr ? s->hook_ : nullptr, code, wp, lp);
  }
  static inline MenuScript* t_script = nullptr;
  HWND frame_;
  HHOOK hook_ = nullptr;
  std::vector<HMENU> menus_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int leftOpen_ = 0;
  std::vector<UINT> commands_;
  // The injected times move on from script to script: a press that seemed to come before the last
  // one on the same title would be taken for a double click.
  static inline DWORD t_ = 700000;
};

TEST_F(MainFrameTest, ClicksInTheMenuBarsDropDownsRunTheDeliveredItems) {
  CMainFrame* frame = Make(DemoConfig());
  ASSERT_NE(frame, nullptr);
  frame->SetWindowPos(nullptr, 20, 20, 900, 600, SWP_NOZORDER);
  ::SetActiveWindow(frame->GetSafeHwnd());
  // The menu bar in the symbol toolbar's place, as the window menu's item shows it.
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);
  usertest::Pump();
  CXTPMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsVisible());
  auto title = [&](const std::string& caption) {
    for (int i = 0; i < bar->GetControlCount(); ++i) {
      CXTPControl* c = bar->GetControl(i);
      if (std::string(c->GetCaption()) != caption) continue;
      CRect r = c->GetRect();
      bar->ClientToScreen(&r);
      return POINT{r.CenterPoint().x, r.CenterPoint().y};
    }
    ADD_FAILURE() << "no top menu " << caption;
    return POINT{0, 0};
  };
  // The function item a command id stands for.
  auto texts = [&](const std::vector<UINT>& ids) {
    std::vector<std::string> v;
    for (UINT id : ids)
      if (const CCmdIdPool::Entry* e = frame->GetFunctionMenus().FunctionPool().Find(id)) v.push_back(std::string(e->caption));
    return v;
  };
  using S = MenuScript;
  const POINT grid{200, 400};
  struct Case {
    const char* what;
    std::string open;
    std::vector<S::Step> steps;
    std::vector<std::string> ran;
  } cases[] = {
      {"an item of a drop-down", ACP("圖表"), {[](S& s) { s.Click(s.Item(0, 1)); }}, {ACP("走勢圖")}},
      {"an item of a drop-down's own drop-down", ACP("設定"),
       {[](S& s) { s.Click(s.Item(0, 0)); }, [](S& s) { s.Click(s.Item(1, 1)); }}, {ACP("配色二")}},
      {"the pointer moved along the bar opens the next drop-down", ACP("報價"),
       {[&](S& s) { s.Move(title(ACP("交易"))); }, [&](S& s) { s.Move(title(ACP("圖表"))); },
        [](S& s) { s.Click(s.Item(0, 0)); }},
       {ACP("K線圖")}},
      {"Right goes to the next drop-down", ACP("報價"), {[](S& s) { s.Key(VK_RIGHT); }, [](S& s) { s.Click(s.Item(0, 1)); }},
       {ACP("走勢圖")}},
      {"the drop-down Right goes to has its first item chosen", ACP("報價"),
       {[](S& s) { s.Key(VK_RIGHT); }, [](S& s) { s.Key(VK_RETURN); }}, {ACP("K線圖")}},
      {"Left goes to the one before", ACP("交易"), {[](S& s) { s.Key(VK_LEFT); }, [](S& s) { s.Click(s.Item(0, 0)); }},
       {ACP("K線圖")}},
      {"Right on an item with its own drop-down opens that one", ACP("設定"),
       {[](S& s) { s.Key(VK_DOWN); }, [](S& s) { s.Key(VK_RIGHT); }, [](S& s) { s.Click(s.Item(1, 1)); }},
       {ACP("配色二")}},
      {"a press on the open drop-down's title closes it", ACP("報價"), {[&](S& s) { s.Click(title(ACP("報價"))); }}, {}},
      {"a press beside the drop-down closes it", ACP("工具"), {[&](S& s) { s.Click(grid); }}, {}},
      {"and Down and Up go on from it", ACP("交易"),
       {[](S& s) { s.Key(VK_LEFT); }, [](S& s) { s.Key(VK_DOWN); }, [](S& s) { s.Key(VK_UP); },
        [](S& s) { s.Key(VK_RETURN); }},
       {ACP("K線圖")}},
  };
  for (Case& c : cases) {
    MenuScript script(frame->GetSafeHwnd());
    script.Run(title(c.open), std::move(c.steps));
    EXPECT_EQ(texts(script.Commands()), c.ran) << c.what;
    EXPECT_EQ(script.LeftOpen(), 0) << c.what;
  }
  // The chosen items did their work: the colour set and the page chosen last.
  EXPECT_EQ(frame->GetColorSet(), 1);
  EXPECT_NE(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()).find("TWChart"), std::string::npos);
  frame->DestroyWindow();
  usertest::Pump();
}

// The hot keys of the two mini-window commands show as their key texts in the view menu; the
// path of captions finds the pop-up the command lies in, and a path that leads nowhere changes
// nothing.
TEST_F(MainFrameTest, TheViewMenuShowsTheHotKeysOfTheMiniWindowCommands) {
  CMainFrame* frame = Make(std::string());
  ASSERT_NE(frame, nullptr);
  CXTPMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  CXTPPopupBar* view = nullptr;
  for (int i = 0; i < bar->GetControlCount() && view == nullptr; ++i)
    if (std::string(bar->GetControl(i)->GetCaption()) == ACP("檢視(&V)"))
      view = dynamic_cast<CXTPPopupBar*>(dynamic_cast<CXTPControlPopup*>(bar->GetControl(i))->GetCommandBar());
  ASSERT_NE(view, nullptr);
  // The view menu's own mini-window and hide-all items.
  CXTPControl* mini = view->GetControls()->FindControl(6266);
  CXTPControl* hidden = view->GetControls()->FindControl(6267);
  ASSERT_NE(mini, nullptr);
  ASSERT_NE(hidden, nullptr);
  mini->SetCaption("mini");
  frame->SetMenuShortcutText(6266, VK_F1);
  frame->SetMenuShortcutText(6267, VK_F12);
  EXPECT_EQ(std::string(mini->GetShortcutText()), "F1");
  EXPECT_EQ(std::string(hidden->GetShortcutText()), "F12");
  frame->SetMenuShortcutText(6266, 0);  // no key: the text stays
  EXPECT_EQ(std::string(mini->GetShortcutText()), "F1");
  HMENU built = view->BuildMenu();
  char text[64] = {};
  ::GetMenuStringA(built, 6266, text, sizeof text, MF_BYCOMMAND);
  EXPECT_EQ(std::string(text), "mini\tF1");
  ::DestroyMenu(built);

  const CString viewCaption = ACP("檢視");
  const struct {
    const char* what;
    std::vector<CString> path;
    CXTPCommandBar* bar;
    int type;
    BOOL result;
    const char* caption;
    const char* key;
  } cases[] = {
      {"a caption", {viewCaption}, bar, 0, TRUE, "small", "F1"},
      {"a key text", {viewCaption}, bar, 1, TRUE, "small", "F3"},
      {"a path that leads nowhere", {CString("nowhere")}, bar, 1, TRUE, "small", "F3"},
      {"a path past the view menu", {viewCaption, CString("more")}, bar, 1, TRUE, "small", "F3"},
      {"no path", {}, bar, 1, FALSE, "small", "F3"},
      {"no bar", {viewCaption}, nullptr, 1, FALSE, "small", "F3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CMainFrame::SetMenuItemTextByPath(c.path, c.bar, 6266, c.type == 0 ? "small" : "F3", c.type), c.result)
        << c.what;
    EXPECT_EQ(std::string(mini->GetCaption()), c.caption) << c.what;
    EXPECT_EQ(std::string(mini->GetShortcutText()), c.key) << c.what;
  }
  // A menu bar built again shows the keys the frame was given.
  ASSERT_TRUE(frame->RebuildMenus());
  CXTPMenuBar* rebuilt = frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(rebuilt, nullptr);
  CXTPCommandBar* again = CMainFrame::FindPopupByPath({viewCaption}, rebuilt);
  ASSERT_NE(again, nullptr);
  CXTPControl* mini2 = again->GetControls()->FindControl(6266);
  CXTPControl* hidden2 = again->GetControls()->FindControl(6267);
  ASSERT_NE(mini2, nullptr);
  ASSERT_NE(hidden2, nullptr);
  EXPECT_EQ(std::string(mini2->GetShortcutText()), "F1");
  EXPECT_EQ(std::string(hidden2->GetShortcutText()), "F12");
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, DeliveredItemsWhoseCommandNothingRunsSaySoInTheStatusBar) {
  CMainFrame* frame = Make(DemoConfig());
  ASSERT_NE(frame, nullptr);
  usertest::Pump();  // the frame's first idle text
  CCmdIdPool& pool = frame->GetFunctionMenus().FunctionPool();
  const auto idOf = [&pool](const char* text) {
    for (UINT id = pool.First(); id < pool.Limit(); ++id)
      if (const CCmdIdPool::Entry* e = pool.Find(id); e != nullptr && e->caption == ACP(text)) return id;
    ADD_FAILURE() << "no item " << text;
    return 0u;
  };
  CMainStatusBar* status = frame->GetMainStatusBar();
  const int message = status->CommandToIndex(0);
  const struct {
    const char* item;
    bool said;
  } cases[] = {
      {"商品管理", true},   // the symbol-list editor: nothing here runs it
      {"配色二", false},    // a colour set: the frame runs it
      {"使用者資訊", false},  // the session window runs it
  };
  for (const auto& c : cases) {
    status->SetPaneText(message, "");
    frame->SendMessage(WM_COMMAND, idOf(c.item), 0);
    usertest::Pump();
    const std::string text = status->GetPaneText(message).GetString();
    EXPECT_EQ(text.find(ACP(c.item)) != std::string::npos, c.said) << c.item << ": " << text;
  }
  EXPECT_EQ(frame->GetColorSet(), 1);
  frame->DestroyWindow();
  usertest::Pump();
}

// The bars' right-click menu is the program's: menu 10 without a running program or in another
// display mode, 21 in a running program's display mode 1; the match-report bar's items only where
// feature 14 is allowed (run modes 0 and 4 refuse it); no menu on the trade desktop.
TEST_F(MainFrameTest, TheBarsRightClickMenuIsTheProgramsOwn) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  auto* bars = dynamic_cast<CGoxBarsMgr*>(frame->GetCommandBars());
  ASSERT_NE(bars, nullptr);
  struct Host : ICommonHost {
    BOOL HasApp() override { return TRUE; }
    int GetRunMode() override { return runMode; }
    int GetDisplayMode(CFrameMgr*) override { return displayMode; }
    int runMode = 1, displayMode = 1;
  };
  static Host host;  // outlives the test, whatever stops it
  struct Restore {
    ICommonHost* previous = GetCommonHost();
    ~Restore() { SetCommonHost(previous); }
  } restore;
  const struct {
    bool app;
    int runMode, displayMode;
    bool customise, matchReport;  // 6220 (menu 21 only), 6262/6263
  } cases[] = {{false, 0, 1, false, true}, {true, 1, 1, true, true}, {true, 0, 1, true, false},
               {true, 4, 2, false, false}, {true, 2, 2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.app << " " << c.runMode << " " << c.displayMode);
    host.runMode = c.runMode;
    host.displayMode = c.displayMode;
    SetCommonHost(c.app ? &host : restore.previous);
    CMenu menu;
    ASSERT_TRUE(bars->LoadContextMenu(menu));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    auto has = [&](UINT id) { return popup->GetMenuState(id, MF_BYCOMMAND) != static_cast<UINT>(-1); };
    EXPECT_TRUE(has(kCmdToggleFavoritesBar));
    EXPECT_TRUE(has(kCmdToggleStatusBar));
    EXPECT_EQ(has(6220), c.customise);
    EXPECT_EQ(has(6262), c.matchReport);
    EXPECT_EQ(has(6263), c.matchReport);
    menu.DestroyMenu();
  }
  SetCommonHost(restore.previous);
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + 3, 0);
  ASSERT_EQ(frame->GetActiveDesktopID(), 3);
  CMenu none;
  EXPECT_FALSE(bars->LoadContextMenu(none));
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, ColourSetCommandsRecolourEveryWindowOfTheFrame) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  const COLORREF before = frame->GetFrameColorScheme()->GetColor(20);
  frame->SendMessage(WM_COMMAND, kCmdFirstColorSet + 1, 0);
  EXPECT_EQ(frame->GetColorSet(), 1);
  EXPECT_EQ(frame->GetFrameColorScheme()->GetStyle(), 1);
  EXPECT_NE(frame->GetFrameColorScheme()->GetColor(20), before);
  frame->SendMessage(WM_COMMAND, kCmdFirstColorSet, 0);
  EXPECT_EQ(frame->GetFrameColorScheme()->GetColor(20), before);
  frame->DestroyWindow();
  usertest::Pump();
}

// How the user leaves the auto-play list editor once it is up: the entry picked (-1: none) and
// the button; run from a thread timer inside the dialog's modal loop.
int g_autoPlayPick = -1;
UINT g_autoPlayButton = IDCANCEL;
int g_autoPlaySeen = 0;
void CALLBACK AnswerAutoPlayEditor(HWND, UINT, UINT_PTR timer, DWORD) {
  auto* dlg = dynamic_cast<CAutoPlayListDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
  if (!dlg) return;
  ::KillTimer(nullptr, timer);
  ++g_autoPlaySeen;
  if (g_autoPlayPick >= 0) dlg->SelectEntry(g_autoPlayPick);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(g_autoPlayButton, BN_CLICKED), 0);
  // OK without a picked entry keeps the editor open: the user then closes it.
  if (g_autoPlayPick < 0 && g_autoPlayButton == IDOK) dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}
void RunAutoPlayCommand(CMainFrame* frame, int pick, UINT button) {
  g_autoPlayPick = pick;
  g_autoPlayButton = button;
  ::SetTimer(nullptr, 0, 20, AnswerAutoPlayEditor);
  frame->SendMessage(WM_COMMAND, kCmdAutoPlay, 0);
}

TEST_F(MainFrameTest, AutoPlayCommandStepsThroughTheFramesListOnItsTimerAndStopsWhenMinimised) {
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  CAutoPlayListSet& lists = GetAutoPlayListSet();
  lists.RemoveAll();
  g_autoPlaySeen = 0;
  RunAutoPlayCommand(frame, -1, IDOK);  // no list to pick for the frame: nothing plays
  EXPECT_FALSE(frame->IsAutoPlaying());
  auto* list = new CAutoPlayList;
  list->AddItem("tick", kTickPageUrl, 1);
  list->AddItem("chart", kChartPageUrl, 0);  // no time: the next page follows on the next tick
  ASSERT_TRUE(lists.Add(list));
  // Cancelling the editor plays nothing; OK plays the list picked in it.
  RunAutoPlayCommand(frame, 0, IDCANCEL);
  EXPECT_FALSE(frame->IsAutoPlaying());
  EXPECT_LT(lists.GetSelected(3), 0);
  RunAutoPlayCommand(frame, 0, IDOK);
  EXPECT_EQ(lists.GetSelected(3), 0);
  EXPECT_EQ(g_autoPlaySeen, 3);
  ASSERT_TRUE(frame->IsAutoPlaying());
  auto shown = [&] { return std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()); };
  // The first tick opens the first page; a page of one second stays for two more ticks.
  const char* expected[] = {kTickPageUrl, kTickPageUrl, kTickPageUrl, kChartPageUrl, kTickPageUrl, kTickPageUrl};
  for (const char* url : expected) {
    frame->SendMessage(WM_TIMER, kIdAutoPlayTimer, 0);  // 500 ms each
    EXPECT_EQ(shown(), url);
  }
  // A modal dialog stops it; so does a minimised frame.
  IncModalDialogDepth();
  frame->SendMessage(WM_TIMER, kIdAutoPlayTimer, 0);
  DecModalDialogDepth();
  EXPECT_FALSE(frame->IsAutoPlaying());
  RunAutoPlayCommand(frame, 0, IDOK);
  ASSERT_TRUE(frame->IsAutoPlaying());
  frame->ShowWindow(SW_MINIMIZE);
  frame->SendMessage(WM_TIMER, kIdAutoPlayTimer, 0);
  EXPECT_FALSE(frame->IsAutoPlaying());
  EXPECT_EQ(shown(), kTickPageUrl);
  lists.RemoveAll();
}

// Escape in a desktop first ends what runs (the auto-play), and else takes the current document
// a page back; outside the desktops the key stays the window's own.
TEST_F(MainFrameTest, EscapeInADesktopStopsTheAutoPlayAndElseGoesBackAPage) {
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  const auto shown = [&] { return std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()); };
  const auto escape = [&](HWND target) {
    MSG m = {};
    m.hwnd = target;
    m.message = WM_KEYDOWN;
    m.wParam = VK_ESCAPE;
    const BOOL taken = frame->PreTranslateMessage(&m);
    usertest::Pump();
    return taken;
  };
  CAutoPlayList list;
  list.AddItem("tick", kTickPageUrl, 5);
  ASSERT_TRUE(frame->StartAutoPlay(list));
  ASSERT_TRUE(frame->IsAutoPlaying());
  frame->SendMessage(WM_TIMER, kIdAutoPlayTimer, 0);
  ASSERT_EQ(shown(), kTickPageUrl);
  EXPECT_TRUE(escape(frame->GetCurrentView()->m_hWnd));
  EXPECT_FALSE(frame->IsAutoPlaying());
  EXPECT_EQ(shown(), kTickPageUrl);
  CString chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(chart, 0));
  ASSERT_EQ(shown(), kChartPageUrl);
  // The status bar is no desktop: nothing happens.
  EXPECT_FALSE(escape(frame->GetMainStatusBar()->m_hWnd));
  EXPECT_EQ(shown(), kChartPageUrl);
  // A pane's combo with its list dropped keeps the key: the list closes, the page stays.
  HWND combo = ::CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 80, 120,
                                 frame->GetCurrentView()->m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("202701"));
  ::SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_NE(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
  EXPECT_FALSE(escape(combo));
  EXPECT_EQ(shown(), kChartPageUrl);
  ::SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_TRUE(escape(combo)) << "a closed combo leaves Escape to the frame";
  EXPECT_EQ(shown(), kTickPageUrl);
  ::DestroyWindow(combo);
  ASSERT_TRUE(frame->OpenUrl(chart, 0));
  ASSERT_EQ(shown(), kChartPageUrl);
  EXPECT_TRUE(escape(frame->GetCurrentView()->m_hWnd));
  EXPECT_EQ(shown(), kTickPageUrl);
  // The history of the page goes both ways through the frame (the toolbar's and the keys' commands).
  frame->SendMessage(WM_COMMAND, 6202, 0);
  EXPECT_EQ(shown(), kChartPageUrl);
  frame->SendMessage(WM_COMMAND, 6201, 0);
  EXPECT_EQ(shown(), kTickPageUrl);
  EXPECT_TRUE(frame->GetCurrentDoc()->GetNavHistory().CanGoForward());
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, LinkViewChoicesAreStoredAndPostedAsTheirTypesCommand) {
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();  // the panes' own start-up commands
  const struct {
    int type;
    UINT posted;  // 0: none
    bool symbol;  // stored as the link symbol (else the link list)
  } cases[] = {{0, kCmdLinkList, false},        {6, kCmdLinkList, false},      {15, kCmdLinkList, false},
               {31, kCmdLinkMenuUrl1, true},    {32, kCmdLinkMenuUrl2, true},  {50, kCmdLinkSymbolUrl, true},
               {51, kCmdLinkSymbolPage1, true}, {52, kCmdLinkSymbolPage0, true}, {3, 0, false},
               {4, 0, false},                   {10, 0, false},                {-1, 0, false},
               {53, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const CString text = ("L" + std::to_string(c.type)).c_str();
    const CString symbol = frame->GetLinkSymbol(), listText = frame->GetLinkList();
    EXPECT_EQ(frame->PostLinkCommand(c.type, text), c.posted != 0);
    MSG m;
    BOOL posted = ::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE);
    EXPECT_EQ(posted ? (UINT)m.wParam : 0u, c.posted);
    EXPECT_EQ(frame->GetLinkType(), c.type);
    EXPECT_EQ(std::string(frame->GetLinkSymbol()), std::string(c.posted && c.symbol ? text : symbol));
    EXPECT_EQ(std::string(frame->GetLinkList()), std::string(c.posted && !c.symbol ? text : listText));
  }
  // A link of a symbol group's member hands the page the group list's id; a plain text stays.
  for (const auto& [type, param, stored] : {std::tuple{15, "TSE,01", "2,TSE,01"}, std::tuple{40, "TSE,01", "2,TSE,01"},
                                            std::tuple{1, "TSE,01", "TSE,01"}}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(frame->PostLinkCommand(type, param));
    MSG m;
    EXPECT_TRUE(::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(std::string(frame->GetLinkList()), stored);
  }
  // A link view's page link (type 50) opens in the active desktop once its command runs.
  ASSERT_TRUE(frame->PostLinkCommand(50, kChartPageUrl));
  usertest::Pump();
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kChartPageUrl);
}

// The real frame's title: the base and the desktop part; with a trade manager the quote and the
// push connections' states follow, set again as each changes; the trade desktop names itself.
TEST_F(MainFrameTest, TitleShowsTheDesktopAndWithATradeManagerTheConnections) {
  const auto text = [](UINT id) {
    CString s;
    s.LoadString(id);
    return std::string(s.GetString());
  };
  const CAboutIdentity id = GetAboutIdentity();
  std::string version = id.version.GetString();
  if (!id.build.IsEmpty()) version += std::string(".") + id.build.GetString();
  const std::string base = text(57344) + " [" + text(59401) + " " + version + "][" + text(60110) + "]";
  const auto title = [](CMainFrame* f) {
    CString s;
    f->GetWindowText(s);
    return std::string(s.GetString());
  };
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(DealMgr(), nullptr);
  EXPECT_EQ(title(frame), base + "[1]");
  ASSERT_EQ(frame->SwitchDesktop(1, FALSE, FALSE), 1);
  EXPECT_EQ(title(frame), base + "[2]");
  CDealMgr* deal = DealMgrStart();
  CMainStatusBar* bar = frame->GetMainStatusBar();
  const std::string quote = " [" + text(38249) + " : ", push = "] [" + text(37173) + " : ";
  const struct {
    int quote, push;
    std::string quoteText, pushText;
  } cases[] = {
      {3, 1, text(38993), text(38993)}, {2, 2, text(38993), text(38992)}, {4, 0, text(38992), text(38991)},
      {5, -1, text(38991), text(38992)}, {1, 1, text(38992), text(38993)}, {0, 0, text(38991), text(38991)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quote);
    deal->SetMsgConnState(c.push);
    bar->SetConnectionState(c.quote);
    EXPECT_EQ(title(frame), base + "[2]" + quote + c.quoteText + push + c.pushText + "]");
  }
  // From the push module itself: before a trade login names a channel, nothing was lost, so the
  // title says "not connected"; a named channel that is down or up says so.
  const MainFrameServiceHooks saved = GetMainFrameServiceHooks();
  MainFrameServiceHooks hooks = saved;
  std::vector<CPushConnInfo> channels;
  hooks.pushConnections = [&](std::vector<CPushConnInfo>* out) {
    *out = channels;
    return TRUE;
  };
  SetMainFrameServiceHooks(hooks);
  const auto pushState = [&](BOOL named, BOOL up) {
    channels.clear();
    if (named) channels.push_back({"RT", "127.0.0.1", 7000, up});
    frame->SendMessage(kMsgPushMessage, kPushConnectionState, up ? 101 : 200);
    return title(frame).substr(title(frame).rfind(push) + push.size());
  };
  EXPECT_EQ(pushState(FALSE, FALSE), text(38992) + "]");
  EXPECT_EQ(pushState(TRUE, FALSE), text(38992) + "]");
  EXPECT_EQ(pushState(TRUE, TRUE), text(38993) + "]");
  SetMainFrameServiceHooks(saved);
  EXPECT_EQ(frame->SwitchDesktop(kTradeDesktopId, FALSE, FALSE), kTradeDesktopId);
  EXPECT_EQ(title(frame).rfind(base + "[" + text(38230) + "]" + quote, 0), 0u) << title(frame);
  DealMgrStop();
  frame->DestroyWindow();
  usertest::Pump();
}

TEST(MainFrameTitle, DesktopPartOnlyWithTwoDesktops) {
  EXPECT_EQ(CMainFrame::BuildTitle("T", "V", "1.0", "L", 1, 0), "T [V 1.0][L]");
  EXPECT_EQ(CMainFrame::BuildTitle("T", "V", "1.0", "L", 7, 2), "T [V 1.0][L][3]");
}

}  // namespace

// Full screen hides every bar and the caption and maximises; the two variants switch into each
// other; leaving gives back the bars the user had and the exact earlier placement.
// The edge of the desktops' views: one desktop's alone, every desktop's for -1 or for an id no
// desktop carries.
TEST_F(MainFrameTest, TheViewEdgeGoesToOneDesktopOrToAll) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  auto edged = [frame](int id) {
    CChildFrame* child = frame->FindDesktopFrame(id);
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    return view != nullptr && (view->GetExStyle() & WS_EX_CLIENTEDGE) != 0;
  };
  ASSERT_NE(frame->FindDesktopFrame(0), nullptr);
  ASSERT_NE(frame->FindDesktopFrame(1), nullptr);
  frame->SetDesktopViewEdge(-1, FALSE);
  frame->SetDesktopViewEdge(0, TRUE);
  EXPECT_TRUE(edged(0));
  EXPECT_FALSE(edged(1));
  frame->SetDesktopViewEdge(99, TRUE);
  EXPECT_TRUE(edged(1)) << "no desktop 99: every desktop";
  frame->SetDesktopViewEdge(-1, FALSE);
  EXPECT_FALSE(edged(0));
  EXPECT_FALSE(edged(1));
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, FullScreenAndBackRestoresBarsAndPlacement) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CXTPMenuBar* menu = frame->GetCommandBars()->GetMenuBar();
  CXTPToolBar* symbols = frame->GetSymbolToolBar();
  CXTPToolBar* fullBar = frame->GetFullScreenToolBar();
  ASSERT_TRUE(menu && symbols && fullBar);
  EXPECT_FALSE(fullBar->IsVisible());
  {
    // The hidden menu bar's top menus (5031-5039), then the caption glyphs minimise, restore and
    // close, each 16 x 15 on the bar's face, each drawing a glyph of its own.
    ASSERT_EQ(fullBar->GetControlCount(), 12);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(fullBar->GetControl(i)->GetID(), 5031 + i);
      EXPECT_NE(dynamic_cast<CXTPControlPopup*>(fullBar->GetControl(i)), nullptr) << i;
    }
    std::vector<std::string> drawn;
    for (int i = 0; i < 3; ++i) {
      CXTPControl* button = fullBar->GetControl(9 + i);
      EXPECT_EQ(button->GetID(), kCmdFullScreenMinimize + i);
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      CBitmap bmp;
      bmp.CreateBitmap(16, 15, 1, 32, nullptr);
      CBitmap* old = dc.SelectObject(&bmp);
      dc.FillSolidRect(0, 0, 16, 15, RGB(255, 255, 255));  // the bar's face under the button
      EXPECT_EQ(button->GetSize(&dc), CSize(16, 15));
      const CRect kept = button->GetRect();
      button->SetRect(CRect(0, 0, 16, 15));
      button->Draw(&dc);
      button->SetRect(kept);
      const COLORREF face = dc.GetPixel(0, 0);
      std::string pixels;
      for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) pixels += dc.GetPixel(x, y) == face ? '.' : '#';
      dc.SelectObject(old);
      EXPECT_NE(pixels.find('#'), std::string::npos) << i;
      drawn.push_back(pixels);
    }
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_NE(drawn[1], drawn[2]);
    EXPECT_NE(drawn[0], drawn[2]);
  }
  auto placement = [&] {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    frame->GetWindowPlacement(&wp);
    return wp;
  };
  const struct {
    bool maximised;
    bool statusBar;
  } starts[] = {{false, true}, {true, true}, {false, false}};
  for (const auto& start : starts) {
    SCOPED_TRACE(testing::Message() << start.maximised << start.statusBar);
    frame->ShowWindow(start.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    if (!start.statusBar) frame->SendMessage(WM_COMMAND, kCmdToggleStatusBar, 0);
    // The bars the user chose stay as they were afterwards: here the menu bar in the symbol
    // toolbar's place.
    if (!start.statusBar) frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);
    const WINDOWPLACEMENT before = placement();
    const LONG style = GetWindowLongA(frame->m_hWnd, GWL_STYLE);
    CRect beforeRect;
    frame->GetWindowRect(&beforeRect);

    frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
    EXPECT_EQ(frame->GetFullScreenMode(), 1);
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_FALSE(symbols->IsVisible());
    EXPECT_TRUE(fullBar->IsVisible());
    EXPECT_FALSE(frame->GetMainStatusBar()->IsWindowVisible());
    EXPECT_FALSE(GetWindowLongA(frame->m_hWnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongA(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
    EXPECT_TRUE(frame->IsZoomed());

    frame->SendMessage(WM_COMMAND, kCmdFullScreenNoToolBar, 0);  // straight to the other variant
    EXPECT_EQ(frame->GetFullScreenMode(), 2);
    EXPECT_FALSE(fullBar->IsVisible());
    frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
    EXPECT_EQ(frame->GetFullScreenMode(), 1);
    EXPECT_TRUE(fullBar->IsVisible());

    frame->SendMessage(WM_COMMAND, kCmdFullScreenLeave, 0);  // the full-screen toolbar's button
    EXPECT_EQ(frame->GetFullScreenMode(), 0);
    EXPECT_EQ(menu->IsVisible() != FALSE, !start.statusBar);
    EXPECT_EQ(symbols->IsVisible() != FALSE, start.statusBar);
    EXPECT_FALSE(fullBar->IsVisible());
    EXPECT_EQ(frame->GetMainStatusBar()->IsWindowVisible(), start.statusBar);
    EXPECT_EQ(GetWindowLongA(frame->m_hWnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_FALSE(GetWindowLongA(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
    const WINDOWPLACEMENT after = placement();
    EXPECT_EQ(after.showCmd, before.showCmd);
    EXPECT_EQ(CRect(after.rcNormalPosition), CRect(before.rcNormalPosition));
    // The window stands where it stood: a maximised one has its borders off the screen again.
    CRect afterRect;
    frame->GetWindowRect(&afterRect);
    EXPECT_TRUE(afterRect == beforeRect) << afterRect.left << "," << afterRect.top << " " << afterRect.Width() << "x"
                                         << afterRect.Height() << " was " << beforeRect.left << "," << beforeRect.top
                                         << " " << beforeRect.Width() << "x" << beforeRect.Height();
    if (!start.statusBar) frame->SendMessage(WM_COMMAND, kCmdToggleStatusBar, 0);
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowSymbolBar, 0);
  }
  // The toolbar's buttons act only in full screen with the toolbar; a trade desktop never
  // goes full screen.
  frame->SendMessage(WM_COMMAND, kCmdFullScreenMinimize, 0);
  EXPECT_FALSE(frame->IsIconic());
  frame->SetActiveDesktopID(3);
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  frame->SendMessage(WM_COMMAND, kCmdFullScreenNoToolBar, 0);
  EXPECT_EQ(frame->GetFullScreenMode(), 0);
  frame->SetActiveDesktopID(0);
  // Switching to a desktop of another kind leaves full screen; closing does too.
  frame->SendMessage(WM_COMMAND, kCmdFullScreenNoToolBar, 0);
  EXPECT_EQ(frame->GetFullScreenMode(), 2);
  frame->SwitchDesktopBars(3, TRUE);
  EXPECT_EQ(frame->GetFullScreenMode(), 0);
  EXPECT_TRUE(symbols->IsVisible());
  EXPECT_FALSE(menu->IsVisible());
  frame->DestroyWindow();
  usertest::Pump();
}

// A pane's news strip keeps scrolling the quote library's headlines while the frame shows full
// screen (GOX_SHOT_DIR keeps a picture of it).
TEST_F(MainFrameTest, FullScreenFrameShowsAPanesNewsStripScrolling) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  QuoteNews n;
  n.date = 20240603;
  n.provider = "CNA";
  n.symbols = "2330.TW";
  const char* titles[] = {"TSMC raises its full-year outlook", "Foundry orders climb for the third month",
                          "Board approves a quarterly dividend"};
  for (int i = 0; i < 3; ++i) {
    n.id = i + 1;
    n.time = 90000 + 1500 * i;
    n.title = titles[i];
    src.AddNews(n, "body");
  }
  ASSERT_TRUE(HalpSetDataSource(&src));
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  ASSERT_TRUE(frame->IsFullScreenWithToolBar());
  CView* view = frame->GetCurrentView();
  ASSERT_NE(view, nullptr);
  CRect rc;
  view->GetClientRect(&rc);

  CNewsHeaderList list;
  ASSERT_TRUE(list.LoadSymbolNews("2330.TW", "20240603", 1));
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 14, FALSE));
  CNewsMarqueeWnd strip;
  strip.SetFonts(font.get(), font.get());
  strip.SetCurrentList(&list);
  // The strip takes the bottom of the view, as a pane lays out its marquee beside its page.
  for (HWND child = ::GetWindow(view->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ::MoveWindow(child, 0, 0, rc.Width(), rc.Height() - 28, TRUE);
  ASSERT_TRUE(strip.Create(view, 9082));
  strip.MoveWindow(0, rc.bottom - 28, rc.Width(), 28);
  strip.SetNews(list);
  strip.SetRunning(1);
  // Scrolling shows as the position moving after the strip has its headlines; how far it got by
  // then depends on the machine's load, so only the movement is asked for.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  auto pumpWhile = [&](const auto& busy) {
    while (busy() && std::chrono::steady_clock::now() < deadline) {
      usertest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  pumpWhile([&] { return !strip.IsLoaded(); });
  ASSERT_TRUE(strip.IsLoaded());
  const int loadedAt = strip.GetScrollPos();
  // The headlines come in from the right edge; the picture below wants a third of the view filled,
  // which a loaded machine may not reach in time (then the picture shows less, the test holds).
  pumpWhile([&] { return strip.GetScrollPos() < -rc.Width() / 3; });
  EXPECT_NE(strip.GetScrollPos(), loadedAt) << "the strip scrolls at its timer";
  EXPECT_TRUE(frame->IsFullScreenWithToolBar());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(frame->m_hWnd, (std::string(keep) + "/frame_fullscreen_marquee.png").c_str()));
  }
  strip.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
  HalpFini();
}

TEST(InspectLayouts, ColumnCountsWithNewRowCountsThatFitTheScreen) {
  std::vector<CInspectLine> lines(10);
  for (auto& l : lines) {
    l.label = "Open";
    l.value = "585.00";
  }
  auto measure = [](const CString& s) { return 6 * s.GetLength(); };
  // Ten lines: 6 to 9 columns give the rows of 5 and are skipped.
  auto all = CalcInspectLayouts(lines, measure, 12, 2, 12, 5000, 5000);
  std::vector<int> columns;
  for (const auto& l : all) columns.push_back(l.columns);
  EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 4, 5, 10}));
  // One column: (10 + 4) * 2 + 12 * 10 high, (2 + 3) * 2 + 24 + 12 + 38 wide.
  EXPECT_EQ(all[0].height, 148);
  EXPECT_EQ(all[0].width, 84);
  // Exactly as wide as the screen is taken; a height leaving less than 50 pixels free is not.
  EXPECT_EQ(CalcInspectLayouts(lines, measure, 12, 2, 12, 84, 198).size(), 1u);
  EXPECT_TRUE(CalcInspectLayouts(lines, measure, 12, 2, 12, 84, 197).empty());
  EXPECT_TRUE(CalcInspectLayouts({}, measure, 12, 2, 12, 84, 500).empty());
}

// The inspector bar follows a chart's cursor: data show it floating near the chart, the same
// chart's cursor moving within its span moves it along, another tool hides and resets it.
TEST_F(MainFrameTest, InspectorBarShowsAChartsValuesAndFollowsItsCursor) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  frame->ShowWindow(SW_SHOWNORMAL);
  usertest::Pump();
  CView* view = frame->GetCurrentView();
  ASSERT_NE(view, nullptr);
  CRect rc;
  view->GetClientRect(&rc);
  HWND chartWnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, rc.Width(), rc.Height(), view->m_hWnd,
                                    nullptr, nullptr, nullptr);
  ASSERT_NE(chartWnd, nullptr);
  CWnd* chart = CWnd::FromHandle(chartWnd);
  CInspectBar* bar = frame->GetInspectBar();
  const CInspectLine lines[3] = {{"Date", "2024/12/19", RGB(0, 0, 0), ""},
                                 {"Close", "585.00", RGB(255, 0, 0), "U"},
                                 {"Volume", "12000", RGB(0, 0, 0), "N"}};
  bar->ShowData(chart, CPoint(rc.Width() / 2, 40), 1, 0, 3, lines, TRUE, TRUE);
  CMiniDockFrameWnd* floating = bar->GetFloatingFrame();
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->IsWindowVisible());
  EXPECT_EQ(bar->GetLineCount(), 3);
  ASSERT_FALSE(bar->GetLayouts().empty());
  EXPECT_EQ(bar->GetCurrentLayout(), 0);
  EXPECT_EQ(bar->GetLayouts().front().columns, 1);
  CRect placed;
  floating->GetWindowRect(&placed);
  EXPECT_LT(placed.left, 3000);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/inspector_bar.png").c_str()));
  }

  // The user dragged the bar; the cursor moving within its span moves it to a place near the
  // chart away from the cursor; far from it the bar stays where it is.
  floating->SetWindowPos(nullptr, placed.left + 30, placed.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CPoint inside(placed.left + 40, placed.top + 40);
  chart->ScreenToClient(&inside);
  bar->ShowData(chart, inside, 1, 0, 0, nullptr, TRUE, TRUE);
  CRect moved;
  floating->GetWindowRect(&moved);
  CPoint cursor(placed.left + 40, placed.top + 40);
  EXPECT_NE(moved.TopLeft(), CPoint(placed.left + 30, placed.top + 30));
  EXPECT_FALSE(cursor.x >= moved.left && cursor.x <= moved.right);  // a corner away from the cursor
  floating->SetWindowPos(nullptr, placed.left + 30, placed.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  floating->GetWindowRect(&moved);
  CPoint far(-5000, 40);
  bar->ShowData(chart, far, 1, 0, 0, nullptr, TRUE, TRUE);
  CRect stayed;
  floating->GetWindowRect(&stayed);
  EXPECT_EQ(stayed, moved);
  // Another tool on another window hides it, and the next data start afresh.
  bar->SendMessage(CInspectBar::kMsgToolChanged, 0, 0);
  EXPECT_FALSE(floating->IsWindowVisible());
  EXPECT_EQ(bar->GetLineCount(), 0);
  EXPECT_EQ(bar->GetChart(), nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

namespace {

// The explorer's indicator-help page lists the chart's indicator families and their indicators
// once a main frame exists.
TEST_F(MainFrameTest, IndicatorHelpListsTheChartsFamiliesAndTheirIndicators) {
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  IExplorerHelpHost* host = GetExplorerHelpHost();
  for (int family : CIndicatorHelpPage::kFamilies) {
    CString name;
    const int count = host->GetIndicatorFamily(family, name);
    EXPECT_GT(count, 0) << family;
    EXPECT_FALSE(name.IsEmpty()) << family;
    CString item;
    UINT help = 0;
    EXPECT_TRUE(host->GetIndicatorItem(family, 0, item, help)) << family;
    EXPECT_NE(help, 0u) << family;
    EXPECT_FALSE(host->GetIndicatorItem(family, count, item, help)) << family;
  }
  CString none;
  EXPECT_EQ(host->GetIndicatorFamily(7, none), 0);
  EXPECT_EQ(std::string(host->GetRegionTitle()).rfind("<?xml", 0), 0u);
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
