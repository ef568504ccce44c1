// The toolkit page: a frame with command bars (a menu bar, a toolbar with buttons, a market combo
// and a symbol box), docking panes (watch list and news as tabs on the left, orders at the
// bottom), a status bar, a fill notice (a toast pop-up) and, in its client area, a report control of quote rows grouped by market, with sorting, a check
// column, coloured changes, a hyperlink and a selected row.
#include "platform/demo/toolkit_gallery.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPDockingPaneManager.h"
#include "platform/xtp/CXTPFrameWnd.h"
#include "platform/xtp/CXTPPopupControl.h"
#include "platform/xtp/CXTPStatusBar.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/user/passquit.h"

namespace {

// Builds one frame window out of toolkit parts filled with fixed sample data, then either runs it
// until it closes or takes its picture. CreateToolkitGallery creates the frame, then the command
// bars, status bar, quote report and panes, lays them out, and adds the pop-up last. The parts
// share file-level pointers: the builders fill them, and the frame's PostNcDestroy frees them and
// posts the quit message that ends the loop in RunToolkitGallery. Pane contents are not built up
// front but made when the docking manager reports that a pane is being shown.
enum { kCmdOpen = 100, kCmdExit = 101, kCmdRefresh = 110, kCmdBuy = 120, kCmdSell = 121, kMarket = 130, kSymbol = 131 };

// These pointers own the parts of a single page, so only one page can exist at a time.
// PostNcDestroy deletes them and sets them back to null.
CXTPReportControl* g_report = nullptr;
CXTPDockingPaneManager* g_panes = nullptr;
CXTPStatusBar* g_status = nullptr;
CXTPPopupControl* g_toast = nullptr;
// Owns the reports made for panes. Its size also numbers them: the first gets control id 2000, the
// next 2001.
std::vector<CWnd*> g_paneWindows;

// OnPaneNotify gives any id other than the watch list's and the news' the orders table, so a new
// pane needs its own branch there.
enum { kPaneWatch = 1, kPaneNews = 2, kPaneOrders = 3 };

// A small report of fixed rows for a pane.
CXTPReportControl* PaneReport(CWnd* parent, const std::vector<const char*>& columns, const std::vector<std::vector<const char*>>& rows) {
  auto* r = new CXTPReportControl;
  // Created tiny and without WS_VISIBLE, since the pane sizes and shows the window once it is
  // attached. On failure nothing has been recorded yet, so deleting the object here is the whole
  // clean-up.
  if (!r->Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 10, 10), parent, 2000 + static_cast<int>(g_paneWindows.size()))) {
    delete r;
    return nullptr;
  }
  // A column's index picks the item it shows in each record, so the cells of a row must come in
  // the same order as the columns.
  for (size_t i = 0; i < columns.size(); ++i) r->AddColumn(new CXTPReportColumn(static_cast<int>(i), ACP(columns[i]), 70));
  for (const auto& row : rows) {
    auto* rec = new CXTPReportRecord;
    for (const char* cell : row) rec->AddItem(new CXTPReportRecordItemText(ACP(cell)));
    r->AddRecord(rec);
  }
  // Rows are built from the records by Populate, so it comes after the last AddRecord.
  r->Populate();
  g_paneWindows.push_back(r);
  return r;
}

// The page's frame: its commands end the page or do nothing visible; Sell is off, so the toolbar
// shows a disabled button.
class CToolkitFrame : public CXTPFrameWnd {
 public:
  // The test gets here by sending WM_COMMAND with the literal 101, so it relies on the value of
  // kCmdExit.
  afx_msg void OnExit() { DestroyWindow(); }
  afx_msg void OnNothing() {}
  afx_msg void OnUpdateSell(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  // Fills a pane the first time it is shown. A pane hidden behind another tab, as the news is at
  // the start, gets its report only when its tab is chosen.
  afx_msg LRESULT OnPaneNotify(WPARAM code, LPARAM lParam) {
    auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
    // lParam is used as a pane only after the code has matched, because other notifications may
    // carry something else. The child test keeps a pane that is shown again from getting a second
    // report.
    if (code != XTP_DPN_SHOWWINDOW || pane->GetChild()) return 0;
    CXTPReportControl* r = nullptr;
    if (pane->GetID() == kPaneWatch)
      r = PaneReport(this, {"代號 Code", "成交 Price"}, {{"2330", "1085.00"}, {"2454", "1320.00"}, {"0050", "182.35"}});
    else if (pane->GetID() == kPaneNews)
      r = PaneReport(this, {"時間 Time", "標題 Headline"}, {{"13:25", "台股收盤 Close"}, {"13:02", "外資買超 Net buy"}});
    else
      r = PaneReport(this, {"委託 Order", "代號 Code", "價格 Price", "數量 Qty", "狀態 Status"},
                     {{"A0001", "2330", "1080.00", "2", "成交 Filled"}, {"A0002", "2317", "198.00", "5", "委託 Open"}});
    if (r) pane->Attach(r);
    return 1;
  }
  afx_msg LRESULT OnToastNotify(WPARAM code, LPARAM lParam) {
    // Which item was clicked is not looked at, so the close button and the details link both just
    // close the notice.
    if (code == XTP_PCN_ITEMCLICK && g_toast) g_toast->Close();
    (void)lParam;
    return 0;
  }
  // The last call the frame gets, after its window is gone. The C++ objects are freed here because
  // the frame is made with new and nobody else deletes them; "delete this" must stay last, as no
  // member may be touched after it.
  void PostNcDestroy() override {
    delete g_toast;
    g_toast = nullptr;
    delete g_status;
    g_status = nullptr;
    // The pane manager goes before the reports attached to its panes, which the loop below frees.
    delete g_panes;
    g_panes = nullptr;
    for (CWnd* w : g_paneWindows) delete w;  // their windows went with the frame's
    g_paneWindows.clear();
    delete g_report;
    g_report = nullptr;
    g_page = nullptr;
    PostQuitMessage(0);
    delete this;
  }
  // The page's handle while its window lives: set once Create has succeeded, cleared in
  // PostNcDestroy.
  static HWND g_page;
  DECLARE_MESSAGE_MAP()
};
HWND CToolkitFrame::g_page = nullptr;

BEGIN_MESSAGE_MAP(CToolkitFrame, CXTPFrameWnd)
  ON_COMMAND(kCmdExit, OnExit)
  ON_COMMAND(kCmdOpen, OnNothing)
  ON_COMMAND(kCmdRefresh, OnNothing)
  ON_COMMAND(kCmdBuy, OnNothing)
  ON_COMMAND(kMarket, OnNothing)
  ON_COMMAND(kSymbol, OnNothing)
  ON_UPDATE_COMMAND_UI(kCmdSell, OnUpdateSell)
  ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, OnPaneNotify)
  ON_MESSAGE(XTPWM_POPUPCONTROL_NOTIFY, OnToastNotify)
END_MESSAGE_MAP()

CToolkitFrame* g_frame = nullptr;

// One sample quote. The minute counts from 13:00, so 30 is shown as 13:30:00.
struct Quote {
  const char* code;
  const char* name;
  double price, change;
  int volume, minute;
};

// Makes the six items in the order of BuildReport's columns: code, name, price, change, volume,
// time. Reordering either side alone would put values under the wrong captions.
CXTPReportRecord* QuoteRecord(const Quote& q) {
  auto* r = new CXTPReportRecord;
  auto* code = r->AddItem(new CXTPReportRecordItemText(q.code));
  code->HasCheckbox(TRUE);
  r->AddItem(new CXTPReportRecordItemText(ACP(q.name)));
  r->AddItem(new CXTPReportRecordItemNumber(q.price, "%.2f"));
  // The sign is always printed: 15 gives +15.00 in red, -1.5 gives -1.50 in green, and 0 gives
  // +0.00 in black.
  auto* chg = r->AddItem(new CXTPReportRecordItemNumber(q.change, "%+.2f"));
  // Taiwan's colours: rises red, falls green.
  chg->SetTextColor(q.change > 0 ? RGB(0xD0, 0x10, 0x10) : q.change < 0 ? RGB(0x00, 0x90, 0x30) : RGB(0, 0, 0));
  r->AddItem(new CXTPReportRecordItemNumber(q.volume, "%.0f"));
  r->AddItem(new CXTPReportRecordItemDateTime(COleDateTime(2026, 12, 18, 13, q.minute, 0)))->SetFormatString("%H:%M:%S");
  return r;
}

// Makes a market's heading record with its quotes as child records, which the report shows as a
// tree beneath it.
CXTPReportRecord* Group(const char* name, const Quote* quotes, int n) {
  auto* r = new CXTPReportRecord;
  r->AddItem(new CXTPReportRecordItemText(ACP(name)));
  // The name and these five make six items, one for each column, so the heading has an item in the
  // sort column too.
  for (int i = 0; i < 5; ++i) r->AddItem(new CXTPReportRecordItemText(""));
  r->GetItem(0)->SetBold();
  for (int i = 0; i < n; ++i) r->GetChilds()->Add(QuoteRecord(quotes[i]));
  r->SetExpanded(TRUE);
  return r;
}

void BuildCommandBars() {
  if (!g_frame->InitCommandBars()) return;
  CXTPCommandBars* bars = g_frame->GetCommandBars();
  std::string def = std::string("POPUP \"") + ACP("檔案(&F)") + "\" BEGIN MENUITEM \"" + ACP("開啟(&O)...") + "\", " +
                    std::to_string(kCmdOpen) + " MENUITEM SEPARATOR MENUITEM \"" + ACP("結束(&X)") + "\", " +
                    std::to_string(kCmdExit) + " END POPUP \"" + ACP("交易(&T)") + "\" BEGIN MENUITEM \"" +
                    ACP("買進(&B)") + "\", " + std::to_string(kCmdBuy) + " MENUITEM \"" + ACP("賣出(&S)") + "\", " +
                    std::to_string(kCmdSell) + " END";
  CMenu menu;
  // Attach returns FALSE for a null handle; the page then has no menu, but the toolbar below is
  // still built.
  if (menu.Attach(UserMenuFromDefinition(def.c_str()))) {
    bars->SetMenu("Menu", 0)->LoadMenu(&menu);
    menu.DestroyMenu();
  }
  CXTPToolBar* tools = bars->Add(ACP("標準 Standard"), xtpBarTop);
  tools->SetDefaultButtonStyle(xtpButtonCaption);
  // The 0 is a separator and makes no control of its own, so the four entries give three controls
  // and GetControl(0) to GetControl(2) are Refresh, Buy and Sell, matching the captions.
  const UINT buttons[] = {kCmdRefresh, 0, kCmdBuy, kCmdSell};
  tools->SetButtons(buttons, 4);
  const char* captions[] = {"重新整理 Refresh", "買進 Buy", "賣出 Sell"};
  for (int i = 0; i < 3; ++i) tools->GetControl(i)->SetCaption(ACP(captions[i]));
  // The cast relies on the control type passed to Add; the two must be changed together.
  auto* market = static_cast<CXTPControlComboBox*>(tools->GetControls()->Add(xtpControlComboBox, kMarket));
  market->SetBeginGroup(TRUE);
  for (const char* m : {"上市 Listed", "上櫃 OTC", "港股 Hong Kong"}) market->AddString(ACP(m));
  market->SetCurSel(0);
  auto* symbol = static_cast<CXTPControlEdit*>(tools->GetControls()->Add(xtpControlEdit, kSymbol));
  symbol->SetWidth(80);
  symbol->SetEditText("2330");
}

void BuildStatusBar() {
  g_status = new CXTPStatusBar;
  if (!g_status->Create(g_frame)) return;
  const UINT panes[] = {0, 0, 0};
  // Creates the three panes, so it has to come before any call that names a pane by index. Pane 0
  // is left for the frame's message text.
  g_status->SetIndicators(panes, 3);
  g_status->SetPaneText(1, ACP("已連線 Connected"));
  g_status->GetPane(1)->SetTextColor(RGB(0x00, 0x80, 0x30));
  g_status->SetPaneWidth(1, 120);
  g_status->SetPaneText(2, "13:30:00");
  g_status->SetPaneWidth(2, 70);
}

// A fill notice at the bottom right of the frame, as the session shows order reports.
void ShowToast() {
  g_toast = new CXTPPopupControl;
  const int w = 250, h = 118;
  // The two background panels are added first so that the text and buttons added later lie over
  // them. The inner one runs from (5, 25) to (245, 113) in the 250 by 118 notice.
  g_toast->AddItem(new CXTPPopupItem(CRect(0, 0, w, h), nullptr, RGB(236, 233, 217), RGB(172, 168, 153)));
  g_toast->AddItem(new CXTPPopupItem(CRect(5, 25, w - 5, h - 5), nullptr, RGB(254, 244, 244), RGB(172, 168, 153)));
  CXTPPopupItem* caption = g_toast->AddItem(new CXTPPopupItem(CRect(8, 0, w - 30, 25), ACP("成交回報 Fill report")));
  caption->SetBold(TRUE);
  CXTPPopupItem* close = g_toast->AddItem(new CXTPPopupItem(CRect(w - 21, 4, w - 5, 20), "x"));
  close->SetButton();
  close->SetTextAlignment(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  close->SetID(6702);
  CXTPPopupItem* body = g_toast->AddItem(new CXTPPopupItem(CRect(12, 32, w - 12, 60), ACP("買進 2330 台積電 2 張 @ 1080.00 全部成交")));
  body->SetTextColor(RGB(255, 50, 50));
  body->SetTextAlignment(DT_LEFT | DT_WORDBREAK);
  // Fits the item's height to its wrapped text, so the text and the word-break alignment must be
  // set first.
  body->CalculateHeight();
  CXTPPopupItem* details = g_toast->AddItem(new CXTPPopupItem(CRect(w - 70, h - 28, w - 10, h - 10), ACP("明細 Details")));
  details->SetHyperLink();
  details->SetID(6701);
  g_toast->SetPopupSize(CSize(w, h));
  CRect client;
  g_frame->GetClientRect(&client);
  // The pop-up is a top-level window placed in screen coordinates, hence the conversion of the
  // client rectangle.
  g_frame->ClientToScreen(&client);
  g_toast->SetPopupPos(CPoint(client.right - 12, client.bottom - 150));
  g_toast->SetShowDelay(0);
  g_toast->Show(g_frame);
}

void BuildPanes() {
  g_panes = new CXTPDockingPaneManager;
  if (!g_panes->InstallDockingPanes(g_frame)) return;
  CXTPDockingPane* watch = g_panes->CreatePane(kPaneWatch, CRect(0, 0, 170, 100), xtpPaneDockLeft);
  CXTPDockingPane* news = g_panes->CreatePane(kPaneNews, CRect(0, 0, 170, 100), xtpPaneDockLeft);
  CXTPDockingPane* orders = g_panes->CreatePane(kPaneOrders, CRect(0, 0, 100, 110), xtpPaneDockBottom);
  watch->SetTitle(ACP("自選股 Watch list"));
  news->SetTitle(ACP("新聞 News"));
  orders->SetTitle(ACP("委託回報 Orders"));
  // Puts the news into the watch list's container as a second tab; the watch list is then selected
  // so that it is the one in front.
  g_panes->AttachPane(news, watch);
  watch->Select();
  // The watch list and news keep their tabs in a column at the left, reading downwards; drags
  // show the docking stickers.
  if (watch->GetContainer()) watch->GetContainer()->SetPosition(xtpTabPositionLeft);
  g_panes->SetShowDockingContextStickers(TRUE);
}

void BuildReport() {
  g_report = new CXTPReportControl;
  // The id AFX_IDW_PANE_FIRST marks the report as the frame's main view, so RecalcLayout stretches
  // it over the space the bars and panes leave. The starting size does not matter.
  if (!g_report->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL, CRect(0, 0, 10, 10), g_frame, AFX_IDW_PANE_FIRST)) {
    delete g_report;
    g_report = nullptr;
    return;
  }
  const char* captions[] = {"代號 Code", "名稱 Name", "成交 Price", "漲跌 Change", "總量 Volume", "時間 Time"};
  int widths[] = {110, 150, 90, 90, 100, 90};
  for (int i = 0; i < 6; ++i) {
    auto* col = g_report->AddColumn(new CXTPReportColumn(i, ACP(captions[i]), widths[i]));
    if (i >= 2 && i <= 4) col->SetAlignment(DT_RIGHT);
  }
  const Quote listed[] = {{"2330", "台積電 TSMC", 1085.00, 15.00, 35210, 30}, {"2317", "鴻海 Hon Hai", 198.50, -1.50, 42180, 29},
                          {"2454", "聯發科 MediaTek", 1320.00, 20.00, 6120, 30}, {"2603", "長榮 Evergreen", 212.00, 0, 18800, 28},
                          {"0050", "元大台灣50", 182.35, 0.85, 9920, 30}};
  const Quote otc[] = {{"6488", "環球晶 GlobalWafers", 398.50, -6.50, 1530, 27}, {"8299", "群聯 Phison", 512.00, 9.00, 2210, 30}};
  g_report->AddRecord(Group("上市 Listed", listed, 5));
  g_report->AddRecord(Group("上櫃 OTC", otc, 2));
  // Built by hand rather than with Group because its second item carries a link. One name, one
  // link and four more items again make six.
  CXTPReportRecord* hk = g_report->AddRecord(new CXTPReportRecord);
  hk->AddItem(new CXTPReportRecordItemText(ACP("港股 Hong Kong")))->SetBold();
  auto* more = hk->AddItem(new CXTPReportRecordItemText(ACP("更多報價 More quotes")));
  more->AddHyperlink(new CXTPReportHyperlink(0, more->GetCaption(nullptr).GetLength()));
  for (int i = 0; i < 4; ++i) hk->AddItem(new CXTPReportRecordItemText(""));
  hk->GetChilds()->Add(QuoteRecord({"0700", "騰訊 Tencent", 418.20, 3.40, 15230, 30}));

  // Sorts by Change, largest first: among the listed quotes 2454 (+20.00) comes before 2330
  // (+15.00), and 2317 (-1.50) comes last.
  g_report->GetColumns()->SetSortColumn(g_report->GetColumns()->GetAt(3), FALSE);
  // Records keep the order they were added in here, before Populate, so children 0 and 2 of the
  // first group are 2330 and 2454.
  g_report->GetRecords()->GetAt(0)->GetChilds()->GetAt(0)->GetItem(0)->SetChecked(TRUE);
  g_report->GetRecords()->GetAt(0)->GetChilds()->GetAt(2)->GetItem(0)->SetChecked(TRUE);
  g_report->Populate();
  // Rows exist only after Populate, and the index counts displayed rows, group headings included.
  g_report->SetFocusedRow(g_report->GetRows()->GetAt(2));
}

// Handles waiting messages and then any paints still due. The limit of 10000 ends the loop even if
// handling messages keeps posting new ones.
void PumpPending() {
  MSG m;
  for (int i = 0; i < 10000 && PeekMessagePassQuit(&m, nullptr, 0, 0); ++i) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  UserPaintAllPending();
}

}  // namespace

HWND CreateToolkitGallery() {
  g_frame = new CToolkitFrame;
  CRect frame(40, 40, 40 + 860, 40 + 520);
  if (!g_frame->Create(nullptr, ACP("介面工具展示 Toolkit gallery"), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, frame)) {
    std::fprintf(stderr, "platform-demo: cannot create the toolkit page\n");
    g_frame = nullptr;
    return nullptr;
  }
  CToolkitFrame::g_page = g_frame->GetSafeHwnd();
  BuildCommandBars();
  BuildStatusBar();
  BuildReport();
  BuildPanes();
  g_frame->RecalcLayout();
  g_frame->ShowWindow(SW_SHOW);
  // The loops here are plain message loops without MFC's idle pass, so the update handlers are run
  // by hand; this is what greys Sell before the first paint.
  g_frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  g_frame->UpdateWindow();
  if (g_report) g_report->SetFocus();
  // The status bar's first pane is the frame's message: set once the frame's own idle text (posted
  // at its creation) has been shown.
  MSG m;
  while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessageA(&m);
  g_frame->SetMessageText(ACP("就緒 Ready"));
  // Shown last, because its place is worked out from the frame's final client area.
  ShowToast();
  return CToolkitFrame::g_page;
}

int RunToolkitGallery(const char* shot) {
  HWND page = CreateToolkitGallery();
  if (!page) return 1;
  if (shot) {
    // Lets the page finish painting first. The notice is a window of its own, and
    // DisplayScreenshot draws visible top-level windows above the page over it, so it appears in
    // the picture where it overlaps the frame.
    PumpPending();

    bool ok = DisplayScreenshot(page, shot) != FALSE;
    if (!ok) std::fprintf(stderr, "platform-demo: cannot write %s\n", shot);
    ::DestroyWindow(page);
    // Handles what destroying the window left in the queue before returning to the caller.
    PumpPending();
    return ok ? 0 : 1;
  }
  MSG msg;
  // GetMessageA returns 0 for the quit message posted by PostNcDestroy and -1 on an error; both
  // end the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
