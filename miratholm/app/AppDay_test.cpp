// A trader's day through the whole program, headless, on the simulated peers: the session's
// login, a symbol added to the start page's list, a row linked by a click, the page printed to a
// PDF file and read back, the symbol charted
// with a new period and sub-chart, the page saved, the order grid's bar typed into (Tab to the
// reference, a price typed over it, a refusal answered by a key), a stock, a future and a Hong
// Kong share traded to fills and queried, the pointer resting on a quick-trade ladder while the
// market moves, an alert on a symbol no pane shows that fires, every desktop and back, a click on
// the menu bar right after typing in the toolbar box, then a quit and a start again on the same
// data root, with the brokerage's books in their file, that finds the list, the page (from the recent
// list) and the holdings as they were.
#include "miratholm/app/AppRun_test.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/app/AppQuickTrade.h"
#include "miratholm/app/AppTickOrders.h"
#include "miratholm/app/AppTrade.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CCmdIdPool.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/RecentList.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutFiles.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/quotepane/grid/CQuoteGridWnd.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/tick/TickOrderMarks.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/hk/HolmHKViews.h"
#include "miratholm/trade/view/CViewLuskHKHolding.h"
#include "miratholm/trade/view/CViewHolding.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"

namespace {

// Every cell caption of a view's grid, a row a line.
std::string GridText(CViewTitleReport* view) {
  std::string text;
  CLombReportCtrl* grid = view != nullptr ? view->GetGrid() : nullptr;
  if (grid == nullptr) return text;
  CXTPReportRecords* rows = grid->GetRecords();
  for (int r = 0; r < rows->GetCount(); ++r) {
    CXTPReportRecord* rec = rows->GetAt(r);
    for (int i = 0; i < rec->GetItemCount(); ++i) {
      CXTPReportRecordItem* cell = rec->GetItem(i);
      CXTPReportColumn* column = grid->GetColumns()->Find(i);
      if (cell != nullptr) text += std::string(cell->GetCaption(column).GetString()) + "|";
    }
    text += "\n";
  }
  return text;
}

// The line of the grid that holds `what`, "" when none does.
std::string RowWith(const std::string& grid, const std::string& what) {
  std::istringstream in(grid);
  for (std::string line; std::getline(in, line);)
    if (line.find(what) != std::string::npos) return line;
  return std::string();
}

// A window that watches the tick charts' order source while it lives: the first watcher has the
// source read the day's orders and fills, and the trade pushes keep them current.
struct Watching {
  explicit Watching(ITickOrderSource* s) : source(s) {
    EXPECT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 0, 0, nullptr, 0));
    source->AddWatcher(wnd.m_hWnd);
  }
  ~Watching() {
    if (ITickOrderSource* s = GetTickOrderSource(); s == source) s->RemoveWatcher(wnd.m_hWnd);
    wnd.DestroyWindow();
  }
  ITickOrderSource* source;
  CWnd wnd;
};

// The cells of a grid line.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
  return cells;
}

class AppDay : public AppRun {
 protected:
  void SetUp() override {
    AppRun::SetUp();
    // This test's books live in their file under the data root, as a trader's do, so that they
    // outlive the quit; it starts from none.
    if (const char* was = std::getenv("GOX_SIM_BOOKS")) m_books = was;
    ::unsetenv("GOX_SIM_BOOKS");
    std::filesystem::remove_all(std::filesystem::path(GetDataRoot()) / "SimBroker");
  }
  void TearDown() override {
    if (!m_books.empty()) ::setenv("GOX_SIM_BOOKS", m_books.c_str(), 1);
    GetUserSettings() = CUserSettings();
    AppRun::TearDown();
  }
  // The program's start, headless, with the session logged in by its automatic user.
  bool Start(CgoxApp& app) {
    app.RuntimeFolder = m_run;
    if (!app.InitInstance(Parse({"--headless"}))) return false;
    MgrVorn* vorn = GetMgrVorn();
    return vorn != nullptr && (vorn->GetConnState() == 2 || vorn->GetConnState() == 3);
  }
  static void End(CgoxApp& app) {
    GetSessionPopups().DestroyAll();
    if (app.TradeModule() != nullptr) app.TradeModule()->Yorv().ConnectService(0, FALSE, TRUE);
    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
  }
  static CMainFrame* Frame(CgoxApp& app) {
    return app.GetFrameMgr()->MainFrames().empty()
               ? nullptr
               : dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front()));
  }
  // The start page's quote grid, opened when the frame shows another page.
  static CQuotePaneWnd* StartGrid(CMainFrame* frame) {
    auto grid = [frame]() -> CQuotePaneWnd* {
      auto* shown = dynamic_cast<CgoxView*>(frame->GetCurrentView());
      auto* host = shown != nullptr ? dynamic_cast<CPageHostWnd*>(shown->GetHostedWnd()) : nullptr;
      CPageViewWnd* view = host != nullptr ? host->GetPageView() : nullptr;
      CPaneFrame* cell = view != nullptr ? view->GetPaneFrame(0) : nullptr;
      return cell != nullptr ? dynamic_cast<CQuotePaneWnd*>(cell->GetActivePane()) : nullptr;
    };
    if (grid() == nullptr) {
      CString home = "page://[Mirat.RCFILE]\\TWQuote";
      frame->OpenUrl(home, 2);
      Pump([&] { return grid() != nullptr; }, std::chrono::seconds(10));
    }
    return grid();
  }
  // The K-line pane of the page the frame shows, NULL when it holds none.
  static CKChartPaneWnd* KPane(CMainFrame* frame) {
    auto* shown = dynamic_cast<CgoxView*>(frame->GetCurrentView());
    auto* host = shown != nullptr ? dynamic_cast<CPageHostWnd*>(shown->GetHostedWnd()) : nullptr;
    CPageViewWnd* view = host != nullptr ? host->GetPageView() : nullptr;
    for (int i = 0; view != nullptr && i < view->GetPaneCount(); ++i)
      if (CPaneFrame* cell = view->GetPaneFrame(i))
        if (auto* k = dynamic_cast<CKChartPaneWnd*>(cell->GetActivePane())) return k;
    return nullptr;
  }
  static std::string ChartSymbol(CKChartPaneWnd* pane) {
    CString symbol;
    return pane != nullptr && pane->GetActiveSymbol(&symbol) ? std::string(symbol.GetString()) : std::string();
  }
  // The period of one minute and the RSI in the first sub-chart, as the pane's menus set them.
  static bool ChartAsChanged(CKChartPaneWnd* pane) {
    CKChartModeData* s = pane != nullptr ? pane->GetKChartModeData() : nullptr;
    return s != nullptr && s->GetFreq() == 2 && s->GetSubChartSetting(2, 1) != nullptr &&
           s->GetSubChartSetting(2, 1)->GetKind(1) == 1003;
  }
  static int RecentIndex(CMainFrame* frame, const char* title) {
    CRecentList& list = frame->GetRecentList();
    for (int i = 0; i < list.GetSize(); ++i)
      if (CRecentList::DisplayTitle(list.GetAt(i)) == title) return i;
    return -1;
  }
  static std::string UserList() {
    CGoxSymbolListMgr* lists = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CString text;
    if (lists != nullptr) lists->GetSymbolListIDs(LISTID_USER, "ID_1", &text, nullptr);
    return std::string(text.GetString());
  }
  // The trade login of the demo account, its orders confirmed by the test.
  static bool TradeLogin(CgoxApp& app) {
    if (!LogInDemoTradeAccount(app)) return false;
    if (DealMgr() == nullptr) return false;
    DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
    return true;
  }
  // An account view of the trade desk's kind, shown in a window of the frame's and queried once.
  template <class V>
  V* QueryView(CWnd* host) {
    auto* view = new V;
    m_views.emplace_back(view);
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 460), host, 59648)) return nullptr;
    view->SendMessage(WM_INITIALUPDATE, 0, 0);
    Pump([] { return false; }, std::chrono::milliseconds(20));
    if (view->GetPendingCount() == 0 && !view->Query()) return nullptr;
    Pump([&] { return view->GetPendingCount() == 0; }, std::chrono::seconds(30));
    return view;
  }
  // Queries the view again until `until` holds for its grid's text.
  template <class V>
  bool QueryUntil(V* view, const std::function<bool(const std::string&)>& until) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!until(GridText(view)) && std::chrono::steady_clock::now() < end) {
      if (view->GetPendingCount() == 0) view->Query();
      Pump([&] { return view->GetPendingCount() == 0; }, std::chrono::seconds(10));
    }
    return until(GridText(view));
  }
  static CString Text(CWnd* w) {
    CString text;
    if (w != nullptr) w->GetWindowText(text);
    return text;
  }
  void DropViews() {
    for (auto& v : m_views)
      if (::IsWindow(v->GetSafeHwnd())) v->DestroyWindow();
    m_views.clear();
  }
  std::string m_books;
  std::vector<std::unique_ptr<CViewTitleReport>> m_views;
};

TEST_F(AppDay, ATradersDayOutlivesAQuitAndAStartAgain) {
  const std::string added = "2603.TW";
  std::string futuresId;  // the near month's contract as the brokerage names it ("TXFA7")
  std::string heldStock, heldHk;  // the holdings' rows after the day's trades
  {
    CgoxApp app;
    ASSERT_TRUE(Start(app)) << "the session's automatic user logs in on the simulated login server";
    auto day = [&] {
      CMainFrame* frame = Frame(app);
      ASSERT_NE(frame, nullptr);

      // A symbol added to the list the start page's grid shows, from the grid.
      CQuotePaneWnd* grid = StartGrid(frame);
      ASSERT_NE(grid, nullptr);
      ASSERT_NE(grid->GetQuoteModeData(), nullptr);
      EXPECT_EQ(std::string(grid->GetQuoteModeData()->GetListID(FALSE)->GetID().GetString()), "ID_1");
      ASSERT_EQ(UserList().find(added), std::string::npos) << UserList();
      const int rows = grid->GetRowCount();
      frame->StartSymbolEntryText(added.c_str(), FALSE, 0, 0, 0);
      grid->SendMessage(WM_COMMAND, 6123, 0);
      Pump([&] { return grid->GetRowCount() > rows; }, std::chrono::seconds(5));
      EXPECT_EQ(grid->GetRowCount(), rows + 1);
      EXPECT_NE(UserList().find(added), std::string::npos) << UserList();

      // A click on a row's price links the row as the arrow keys do: it is the pane's symbol.
      {
        const int line = std::min(2, grid->GetRowCount() - 1);
        ASSERT_GT(line, 0);
        RECT cell{};
        ASSERT_TRUE(grid->GetGrid(0)->GetCellRect(line, 3, &cell));
        POINT at{cell.left + 4, (cell.top + cell.bottom) / 2};
        ::ClientToScreen(grid->GetGrid(0)->GetSafeHwnd(), &at);
        HeadlessMouseMove(at.x, at.y);
        HeadlessClick(at.x, at.y);
        const int want = grid->GetScreenStart() + line;
        Pump([&] { return grid->GetCurRow() == want; }, std::chrono::seconds(5));
        EXPECT_EQ(grid->GetCurRow(), want) << "the clicked row is the pane's";
        CString active;
        grid->GetQuoteModeData()->GetSymbolID(&active);
        EXPECT_EQ(std::string(active.GetString()), std::string(grid->GetRows()[static_cast<size_t>(want)].strSymbol.GetString()));
      }

      // The start page printed as Ctrl+P prints it, into a PDF file: a reader finds the grid's
      // rows in it as text.
      if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const std::string pdf = GetDataRoot() + "/Print/day.pdf";
        std::filesystem::create_directories(GetDataRoot() + "/Print");
        CPrintDialog::SetChooser([&](CPrintDialog& dlg) {
          dlg.m_strPrinter.Empty();
          dlg.m_strOutput = pdf.c_str();
          return IDOK;
        });
        frame->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
        CPrintDialog::SetChooser({});
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const std::string txt = pdf + ".txt";
        ASSERT_EQ(std::system(("pdftotext -enc UTF-8 '" + pdf + "' '" + txt + "'").c_str()), 0);
        std::ifstream in(txt);
        const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(printed.find("加權指數"), std::string::npos) << printed;
      }

      // The added symbol charted: its chart page, the period of one minute and the RSI in a
      // sub-chart through the pane's menus, then the page kept as the user's own.
      ASSERT_TRUE(frame->OpenSymbolPage(added.c_str(), 1, FALSE));
      Pump([] { return false; }, std::chrono::milliseconds(50));
      frame->SendMessage(WM_COMMAND, kCmdStockPageFirst + 1, 0);
      Pump([&] { return KPane(frame) != nullptr; }, std::chrono::seconds(10));
      CKChartPaneWnd* chart = KPane(frame);
      ASSERT_NE(chart, nullptr) << "the symbol's chart page";
      EXPECT_EQ(ChartSymbol(chart), added);
      frame->SendMessage(WM_COMMAND, kCmdCopyAsUserPage, 0);
      Pump([] { return false; }, std::chrono::milliseconds(50));
      chart = KPane(frame);
      ASSERT_NE(chart, nullptr);
      chart->SendMessage(WM_COMMAND, 8603, 0);  // 週期 > 1分
      static_cast<CTAChartWnd*>(chart->GetChartWnd())->SelectArea(2);
      chart->SendMessage(WM_COMMAND, 8803, 0);  // RSI in the sub-chart
      Pump([] { return false; }, std::chrono::milliseconds(50));
      ASSERT_TRUE(ChartAsChanged(chart));
      CgoxDoc* doc = frame->GetCurrentDoc();
      ASSERT_NE(doc, nullptr);
      ASSERT_TRUE(doc->DoSave(GetUserPageFolder() + "\\MyDay.goxp", TRUE));

      // The line tool taken up over the chart: Escape puts it down and the page stays.
      frame->SendMessage(WM_COMMAND, CMainFrame::kCmdFirstDrawTool + 1, 0);
      ASSERT_NE(frame->GetDrawToolType(), 0);
      chart->GetChartWnd()->SetFocus();
      HeadlessKeyPress(VK_ESCAPE);
      PumpAsTheProgram(app, [&] { return frame->GetDrawToolType() == 0; }, std::chrono::seconds(5));
      Pump([] { return false; }, std::chrono::milliseconds(50));
      EXPECT_EQ(frame->GetDrawToolType(), 0) << "Escape ends the drawing";
      EXPECT_EQ(KPane(frame), chart) << "and goes back no page";

      // The chart menu's commands open on the symbol the user is on, the intraday chart as the
      // K-line chart: every chart of the page shows it.
      for (const char* page : {"\\TWTick", "\\TWChart"}) {
        CCmdIdPool& items = frame->GetFunctionMenus().FunctionPool();
        UINT command = 0;
        for (WORD id = items.First(); id < items.Limit() && command == 0; ++id) {
          CString url, caption, title;
          if (items.Lookup(id, url, caption, title) && url.Right(static_cast<int>(std::strlen(page))) == page) command = id;
        }
        ASSERT_NE(command, 0u) << page << " is on the menu";
        const CgoxDoc* before = frame->GetCurrentDoc();
        frame->SendMessage(WM_COMMAND, command, 0);
        auto shown = [&] {
          std::vector<std::string> symbols;
          auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
          auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
          CPageViewWnd* pages = host != nullptr ? host->GetPageView() : nullptr;
          for (int i = 0; pages != nullptr && i < pages->GetPaneCount(); ++i) {
            CPaneFrame* cell = pages->GetPaneFrame(i);
            CString symbol;
            // (A quote list keeps its own row.)
            if (cell != nullptr && cell->GetActivePane() != nullptr &&
                dynamic_cast<CQuotePaneWnd*>(cell->GetActivePane()) == nullptr &&
                cell->GetActivePane()->GetActiveSymbol(&symbol) && !symbol.IsEmpty())
              symbols.emplace_back(std::string(symbol.GetString()));
          }
          return symbols;
        };
        Pump([&] { return frame->GetCurrentDoc() != before && !shown().empty(); }, std::chrono::seconds(10));
        const std::vector<std::string> symbols = shown();
        ASSERT_FALSE(symbols.empty()) << page;
        for (size_t i = 0; i < symbols.size(); ++i) EXPECT_EQ(symbols[i], added) << page << " chart " << i;
      }
      EXPECT_GE(RecentIndex(frame, "MyDay"), 0) << "the saved page is listed";

      // A stock at the market, a future at the market, a Hong Kong share out of the seeded
      // holding at a price below any bid: each fills against the simulated market.
      ASSERT_TRUE(TradeLogin(app)) << app.TradeModule()->Yorv().GetErrorText();
      CHalpCore& core = CHalpCore::Get();
      Pump([&] { return core.Find("FITX*1.TF") != nullptr; }, std::chrono::seconds(30));
      HalpSymbolPtr near = core.Find("FITX*1.TF");
      ASSERT_NE(near, nullptr);
      futuresId = std::string(TickOrderTradeId(near->readId.c_str()).GetString());
      ASSERT_FALSE(futuresId.empty()) << near->readId;

      COrder stock;
      stock.AccDeal = "B01-D0001";
      stock.ProdID = "2330";
      stock.BS = 'B';
      stock.Vol = 1000;
      stock.PT = 4;
      ASSERT_TRUE(DealMgr()->SendOrder(&stock, AUTH_NEW, nullptr, nullptr)) << stock.StatusText;
      COrder future;
      future.AccDeal = "F01-D0001";
      future.DealType = 1;
      future.ProdID = futuresId.c_str();
      future.BS = 'B';
      future.Vol = 1;
      future.PT = 4;
      ASSERT_TRUE(DealMgr()->SendOrder(&future, AUTH_NEW, nullptr, nullptr)) << future.StatusText;
      COrder hk;
      hk.AccDeal = "B01-D0001";
      hk.DealType = 4;
      hk.ProdID = "0005";
      hk.BS = 'S';
      hk.Vol = 400;
      hk.Price = 1.0;
      ASSERT_TRUE(DealMgr()->SendOrder(&hk, AUTH_NEW, nullptr, nullptr)) << hk.StatusText;

      // The multi-row order grid's bar, typed into as a trader does: a symbol, Tab to its
      // reference price, a price typed at once replacing it; another symbol's reference; a price
      // above the limit refused in a box with the program's name, which a key answers.
      {
        // The view in the frame below its bars, where the clicks reach it.
        auto owned = std::make_unique<CViewTradeM>();
        CViewTradeM* orders = owned.get();
        struct Close {
          ~Close() {
            if (::IsWindow(view->GetSafeHwnd())) view->DestroyWindow();
          }
          CViewTradeM* view;
        } close{orders};
        ASSERT_TRUE(orders->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 200, 980, 560), frame, 59649));
        orders->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        orders->SendMessage(WM_INITIALUPDATE, 0, 0);
        orders->SetTradeService(DealMgr()->GetActServiceTSID(), TRUE);
        CTradeBarStock* bar = orders->GetTradeBar().GetActiveTradeDlg();
        ASSERT_NE(bar, nullptr);
        CWnd* symbolBox = bar->GetDlgItem(CTradeBarStock::kIdSymbol);
        CWnd* priceBox = bar->GetDlgItem(CTradeBarStock::kIdPrice);
        ASSERT_TRUE(symbolBox != nullptr && priceBox != nullptr);
        auto retype = [&](const char* code) {
          // Into the symbol box (the frame's panes lie over this corner of it).
          symbolBox->SetFocus();
          PumpAsTheProgram(app, [&] { return ::GetFocus() == symbolBox->GetSafeHwnd(); });
          HeadlessKeyPress(VK_END);
          for (int i = 0; i < 8; ++i) HeadlessKeyPress(VK_BACK);
          HeadlessType(code);
          HeadlessKeyPress(VK_TAB);
          HeadlessKeyPress(VK_TAB);  // past the price kind to the price
          PumpAsTheProgram(app, [&] { return ::GetFocus() == priceBox->GetSafeHwnd() && !Text(priceBox).IsEmpty(); });
        };
        retype("2330");
        char focusClass[64] = "";
        ::GetClassNameA(::GetFocus(), focusClass, sizeof focusClass);
        EXPECT_EQ(::GetFocus(), priceBox->GetSafeHwnd()) << focusClass << " " << std::string(Text(symbolBox));
        const CString reference = Text(priceBox);
        EXPECT_GT(std::atof(reference), 0.0) << "2330's reference";
        HeadlessType("9999");
        PumpAsTheProgram(app, [&] { return Text(priceBox) == "9999"; });
        EXPECT_EQ(std::string(Text(priceBox)), "9999") << "typed right after Tab, over the reference";
        retype("2317");
        EXPECT_NE(std::string(Text(priceBox)), "9999") << "another stock takes its own reference";
        EXPECT_NE(Text(priceBox), reference);
        // A price far above the day's limit: the box that refuses it bears the program's name,
        // and Return typed while it is up answers it.
        priceBox->SetWindowText("9999");
        static std::string s_title;
        s_title.clear();
        ModalAnswers answers([](HWND, UINT, UINT_PTR, DWORD) {
          EnumThreadWindows(
              GetCurrentThreadId(),
              [](HWND h, LPARAM) {
                char cls[64] = "", title[128] = "";
                GetClassNameA(h, cls, sizeof cls);
                if (std::string_view(cls) != "#MessageBox" || !IsWindowVisible(h)) return TRUE;
                GetWindowTextA(h, title, sizeof title);
                s_title = title;
                HeadlessKeyPress(VK_RETURN);
                return FALSE;
              },
              0);
        });
        bar->GetDlgItem(CTradeBarStock::kIdSend)->PostMessage(BM_CLICK);
        PumpAsTheProgram(app, [&] { return !s_title.empty(); });
        EXPECT_EQ(s_title, std::string(AfxGetAppName() != nullptr ? AfxGetAppName() : "?")) << "the refusal's title";
        EXPECT_FALSE(s_title.empty());
        EXPECT_EQ(orders->GetRowCount(), 0) << "the refused order is no row";
      }

      // Queried: the stock's and the future's fills of the day, the stock holding, the Hong Kong
      // holding less the lot sold and the sale among the realised gains.
      ITickOrderSource* source = GetTickOrderSource();
      ASSERT_NE(source, nullptr);
      Watching watching(source);
      auto filled = [&](const char* quoteId, const CString& orderNo) {
        std::vector<COrder> fills;
        source->GetSymbolOrders(quoteId, 1, &fills);
        return std::any_of(fills.begin(), fills.end(),
                           [&](const COrder& f) { return f.OrderNo == orderNo && f.MatchVol > 0; });
      };
      Pump([&] { return filled("2330.TW", stock.OrderNo) && filled(near->readId.c_str(), future.OrderNo); },
           std::chrono::seconds(20));
      EXPECT_TRUE(filled("2330.TW", stock.OrderNo)) << "the stock's fill reaches the program by itself";
      EXPECT_TRUE(filled(near->readId.c_str(), future.OrderNo)) << "the future's fill reaches the program by itself";

      auto* holdings = QueryView<CViewHolding>(frame);
      ASSERT_NE(holdings, nullptr);
      ASSERT_TRUE(QueryUntil(holdings, [](const std::string& g) { return !RowWith(g, "2330").empty(); }))
          << GridText(holdings);
      heldStock = RowWith(GridText(holdings), "2330");
      EXPECT_NE(heldStock.find("|1,000|"), std::string::npos) << "the lot bought: " << heldStock;
      auto* hkHeld = QueryView<CViewLuskHKHolding>(frame);
      ASSERT_NE(hkHeld, nullptr);
      ASSERT_TRUE(QueryUntil(hkHeld, [](const std::string& g) { return RowWith(g, "0005").find("|800|") != std::string::npos; }))
          << "1,200 held, 400 sold: " << GridText(hkHeld);
      heldHk = RowWith(GridText(hkHeld), "0005");
      // Every holding has its quote's price, the tracker fund 2800 too (the market trades it).
      for (const char* code : {"0005", "0700", "2800"}) {
        const std::vector<std::string> cells = Cells(RowWith(GridText(hkHeld), code));
        ASSERT_GT(cells.size(), 3u) << code << ": " << GridText(hkHeld);
        EXPECT_NE(cells[3], "") << code;
        EXPECT_GT(std::atof(cells[3].c_str()), 0.0) << code << " " << cells[3];
      }
      {
        // The realised gains are asked for as their view opens, as the holdings are.
        CViewHolmHKRealizeGain opened;
        ASSERT_TRUE(opened.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 460), frame, 59650));
        opened.SendMessage(WM_INITIALUPDATE, 0, 0);
        Pump([&] { return opened.GetPendingCount() > 0 || !RowWith(GridText(&opened), "0005").empty(); },
             std::chrono::seconds(10));
        EXPECT_TRUE(opened.GetPendingCount() > 0 || !RowWith(GridText(&opened), "0005").empty())
            << "opened without a query";
        Pump([&] { return opened.GetPendingCount() == 0; }, std::chrono::seconds(30));
        opened.DestroyWindow();
      }
      auto* gains = QueryView<CViewHolmHKRealizeGain>(frame);
      ASSERT_NE(gains, nullptr);
      EXPECT_TRUE(QueryUntil(gains, [](const std::string& g) { return !RowWith(g, "0005").empty(); }))
          << "the sale's realised gain: " << GridText(gains);

      // The quick-trade ladder of the near future, with the pointer resting on a row while the
      // market trades: no row changes its price or place until the pointer leaves.
      {
        CQuickTradeDlg3::SetNoticeAnswer(IDYES);
        ASSERT_TRUE(app.GetFrameMgr()->ShowQuickTradeDialog(frame->GetSafeHwnd()));
        CQuickTradeDlg3* quick = app.GetFrameMgr()->QuickTradeDialog(0);
        ASSERT_NE(quick, nullptr);
        ASSERT_TRUE(quick->ApplySymbolText(futuresId.c_str())) << futuresId;
        CQTLadderWnd* ladder = quick->Ladder();
        ASSERT_NE(ladder, nullptr);
        Pump([&] { return ladder->GetLastPriceRow() >= 0 && ladder->GetRowPrice(ladder->GetLastPriceRow()) > 0; },
             std::chrono::seconds(10));
        ASSERT_GE(ladder->GetLastPriceRow(), 0) << "the ladder has the market's last price";
        const int row = ladder->GetLastPriceRow();
        CPoint at = ladder->GetCellRect(row, CQTLadderWnd::kColBid).CenterPoint();
        ladder->ClientToScreen(&at);
        HeadlessMouseMove(at.x, at.y);
        Pump([&] { return ladder->IsHeld() != FALSE; }, std::chrono::seconds(5));
        ASSERT_TRUE(ladder->IsHeld()) << "the pointer rests on the ladder";
        auto rows = [&] {
          std::vector<double> prices;
          for (int r = 0; r < ladder->GetRowCount(); ++r) prices.push_back(ladder->GetRowPrice(r));
          return prices;
        };
        const int top = ladder->GetTopRow();
        const std::vector<double> before = rows();
        const double last = ladder->GetRowPrice(ladder->GetLastPriceRow());
        Pump([&] { return ladder->GetRowPrice(ladder->GetLastPriceRow()) != last; }, std::chrono::seconds(30));
        EXPECT_NE(ladder->GetRowPrice(ladder->GetLastPriceRow()), last) << "the market traded meanwhile";
        EXPECT_NE(ladder->GetCellText(-1, CQTLadderWnd::kColPrice).Find(':'), -1) << "the totals row tells the last deal's time";
        EXPECT_EQ(ladder->GetTopRow(), top);
        EXPECT_EQ(rows(), before) << "the rows held still under the pointer";
        HeadlessMouseMove(0, 0);
        Pump([&] { return ladder->IsHeld() == FALSE; }, std::chrono::seconds(5));
        EXPECT_FALSE(ladder->IsHeld());
      }

      // An alert on a symbol no pane shows fires on its own quotes.
      MgrAlert* alerts = GetMgrAlert();
      ASSERT_NE(alerts, nullptr);
      std::string symbol;
      for (const char* id : {"1301.TW", "2882.TW", "1216.TW", "2002.TW", "2412.TW", "1101.TW", "2105.TW", "2207.TW",
                             "2801.TW", "2884.TW", "2886.TW", "2891.TW", "3045.TW", "4904.TW", "5880.TW", "9904.TW"})
        if (HalpSymbolPtr s = core.Find(id); s && !core.IsSubscribed(s->index)) {
          symbol = id;
          break;
        }
      ASSERT_FALSE(symbol.empty()) << "every candidate is on a pane";
      GoxAlertItem a;
      a.strSymbol = symbol.c_str();
      a.nFieldID = GOXALERT_FIELD_PRICE;
      a.nType = GOXALERT_TYPE_PRICE;
      a.nCompare = GOXALERT_AT_OR_ABOVE;
      a.strPrice = "0.01";
      const size_t before = alerts->GetHistory().size();
      const int id = alerts->AddAlert(a);
      ASSERT_GT(id, 0);
      Pump([&] { return alerts->GetHistory().size() > before; }, std::chrono::seconds(30));
      ASSERT_GT(alerts->GetHistory().size(), before) << symbol << " at 10:00 of a trading day";
      EXPECT_EQ(alerts->GetHistory().front().nID, id);
      Pump([&] { return GetSessionPopups().m_notice.body.Find(symbol.c_str()) >= 0; }, std::chrono::seconds(10));
      EXPECT_GE(GetSessionPopups().m_notice.body.Find(symbol.c_str()), 0);
      alerts->RemoveAlert(id);
      alerts->ClearHistory();

      // Every desktop the frame offers, and back to the first.
      const int first = frame->GetActiveDesktopID();
      for (int desk = 0; desk < 4; ++desk) {
        if (!frame->IsDesktopAvailable(desk)) continue;
        EXPECT_EQ(frame->SwitchDesktop(desk, TRUE, FALSE), desk);
        Pump([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(frame->GetActiveDesktopID(), desk);
      }
      EXPECT_EQ(frame->SwitchDesktop(first, TRUE, FALSE), first);
      Pump([] { return false; }, std::chrono::milliseconds(50));
      EXPECT_EQ(frame->GetActiveDesktopID(), first);

      // Typed into the toolbar's symbol box, its search list down: the first click on a top menu
      // of the symbol toolbar (the simple display mode's bar in the menu bar's place) opens it.
      CXTPToolBar* bar = frame->GetSymbolToolBar();
      ASSERT_NE(bar, nullptr);
      ASSERT_TRUE(bar->IsVisible());
      EXPECT_FALSE(frame->GetCommandBars()->GetMenuBar()->IsVisible());
      MenuWatch menus;
      {
        CXTPControlComboBox* box = frame->GetSymbolCombo();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->GetEditWindow(), nullptr);
        ::SetFocus(box->GetEditWindow());
        HeadlessType("23");
        PumpAsTheProgram(app, [&] { return box->GetDroppedState() != FALSE; }, std::chrono::seconds(5));
        ASSERT_TRUE(box->GetDroppedState()) << "the search list is down";
        CXTPControl* first = nullptr;
        for (int i = 0; i < bar->GetControls()->GetCount() && first == nullptr; ++i)
          if (CXTPControl* c = bar->GetControls()->GetAt(i);
              c->GetID() >= 5031 && c->GetID() <= 5039 && c->IsVisible() && c->GetEnabled())
            first = c;
        ASSERT_NE(first, nullptr);
        menus.Arm();
        CPoint at = first->GetRect().CenterPoint();
        bar->ClientToScreen(&at);
        HeadlessClick(at.x, at.y);
        PumpAsTheProgram(app, [&] { return menus.Opened(); }, std::chrono::seconds(5));
        EXPECT_TRUE(menus.Opened()) << "the first click opens " << first->GetCaption().GetString();
        EXPECT_FALSE(menus.Items().empty());
        EXPECT_FALSE(box->GetDroppedState()) << "and closed the search list";
      }
    };
    day();
    DropViews();
    End(app);
  }
  ASSERT_FALSE(heldStock.empty());
  ASSERT_FALSE(heldHk.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(GetDataRoot()) / "SimBroker" / "Ledger.db"));

  // Started again on the same data root: the list and the holdings are as they were.
  DisplayShutdown();
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  GetUserSettings() = CUserSettings();
  {
    CgoxApp app;
    ASSERT_TRUE(Start(app));
    auto again = [&] {
      CMainFrame* frame = Frame(app);
      ASSERT_NE(frame, nullptr);
      CQuotePaneWnd* grid = StartGrid(frame);
      ASSERT_NE(grid, nullptr);
      EXPECT_NE(UserList().find(added), std::string::npos) << UserList();
      // The page saved before the quit, from the recent list: its symbol, period and sub-chart.
      const int item = RecentIndex(frame, "MyDay");
      ASSERT_GE(item, 0) << "the recent list kept the page";
      frame->SendMessage(WM_COMMAND, kRecentFirstCommand + static_cast<UINT>(item), 0);
      Pump([&] { return KPane(frame) != nullptr; }, std::chrono::seconds(10));
      ASSERT_NE(KPane(frame), nullptr) << "the recent item opens the page";
      EXPECT_EQ(ChartSymbol(KPane(frame)), added);
      EXPECT_TRUE(ChartAsChanged(KPane(frame))) << "the period and the sub-chart as saved";
      ASSERT_TRUE(TradeLogin(app)) << app.TradeModule()->Yorv().GetErrorText();
      auto* holdings = QueryView<CViewHolding>(frame);
      ASSERT_NE(holdings, nullptr);
      EXPECT_TRUE(QueryUntil(holdings, [](const std::string& g) { return !RowWith(g, "2330").empty(); }));
      // The lot bought before the quit (the price columns follow the quotes).
      EXPECT_NE(RowWith(GridText(holdings), "2330").find("|1,000|"), std::string::npos) << GridText(holdings);
      auto* hkHeld = QueryView<CViewLuskHKHolding>(frame);
      ASSERT_NE(hkHeld, nullptr);
      EXPECT_TRUE(QueryUntil(hkHeld, [](const std::string& g) { return RowWith(g, "0005").find("|800|") != std::string::npos; }))
          << GridText(hkHeld);
      ITickOrderSource* source = GetTickOrderSource();
      ASSERT_NE(source, nullptr);
      Watching watching(source);
      auto futureFilled = [&] {
        std::vector<COrder> fills;
        source->GetSymbolOrders(("FITX" + futuresId.substr(3) + ".TF").c_str(), 1, &fills);
        return !fills.empty();
      };
      Pump(futureFilled, std::chrono::seconds(20));
      EXPECT_TRUE(futureFilled()) << "the day's futures fill is on the kept books";
    };
    again();
    DropViews();
    End(app);
  }
}

}  // namespace
