// Test support for the mode panes: a page view over a page model of its own, in a window of the
// pane test fixture (headless display, colour scheme, fonts and a stock manager over the
// simulated market), the sheet runner that edits a sheet's working copy and accepts it, and the
// page model's round trip through its file form. Tests only.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <memory>
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/panes/modes/CModePaneBase.h"
#include "miratholm/panes/modes/ModePanes.h"
#include "miratholm/panes/modes/VURPaneWnd.h"
#include "miratholm/quote/PaneTestRig.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "sim/quote/SimQuoteServer.h"

namespace modepane_test {

struct PageHost : IPageViewHost {
  CPageDocData* model = nullptr;
  CWnd* mainFrame = nullptr;
  int modified = -1;
  CString systemPage;  // the page's system page name, empty for a user's page
  CPageDocData* GetPageDocData() override { return model; }
  CString GetSystemPageName() override { return systemPage; }
  void SetModifiedLevel(int level, BOOL, BOOL) override { modified = std::max(modified, level); }
  CString GetDocumentTitle() override { return "Doc"; }
  CWnd* GetMainFrame() override { return mainFrame; }
  // What the panes handed to the main frame's list choosers: the mode and the list's text.
  std::vector<std::pair<int, CString>> listBars;
  void UpdateListBars(int mode, CListID* list) override { listBars.emplace_back(mode, list ? list->ToString() : CString()); }
};

// One page whose cells show the given modes (up to four, in a 2 x 2 grid; one mode fills the page).
inline CPageData* MakePage(const std::vector<int>& modes) {
  CPageArea area;
  area.SetExtent(1000, 1000);
  if (modes.size() > 1) {
    area.Split(0, SPLIT_VERT);
    area.Split(0, SPLIT_HORZ);
    area.Split(1, SPLIT_HORZ);
  }
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->SetName("P");
  for (int i = 0; i < page->PaneNo && i < static_cast<int>(modes.size()); ++i)
    page->GetActiveTabSet(i)->SetMode(modes[static_cast<size_t>(i)]);
  return page;
}

// The page model written to its file form and read back into a new model.
inline std::unique_ptr<CPageDocData> RoundTrip(CPageDocData& model) {
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadString("<Page/>"));
  CXmlAttrSet* out = CXmlAttrSet::Create(doc.GetRoot(), true);
  EXPECT_TRUE(model.Save(out));
  out->Release();
  CXmlDoc back;
  EXPECT_TRUE(back.LoadString(doc.GetXml()));
  CXmlAttrSet* in = CXmlAttrSet::Create(back.GetRoot(), false);
  auto copy = std::make_unique<CPageDocData>();
  EXPECT_TRUE(copy->Load(in, FALSE));
  in->Release();
  return copy;
}

class Fixture : public pane_test::Fixture<> {
 protected:
  Fixture() : clock_(SimMsFromDate(20260601, 10 * 3600)) {}
  void SetUp() override {
    SimMarketOptions o;
    o.clock = &clock_;
    o.minuteDays = 1;
    o.universe.activityScale = 0.2;
    market_ = std::make_unique<SimMarket>(o);
    // The market behind its quote server, as the program has it: the time-and-sales alerts are
    // the server's. Every deal counts as one, so the deal lists fill as the market trades.
    server_ = std::make_unique<sim::SimQuoteServer>(market_.get());
    server_->SetTSAlertRule(1, 0);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("modepanes", 1000, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(server_.get()));
    ASSERT_EQ(QUOTE_LINK_ALIVE, server_->OpenChannel(QUOTE_CHANNEL_RT, "rt.sim", 9000, 0, "key"));
    RegisterModePanes();
    // The rig has no deal manager; its time-and-sales panes show the content their settings ask.
    VURPaneWnd::SetListViewRule([] { return TRUE; });
    host_page_.model = &model_;
    host_page_.mainFrame = &parent_;
  }
  void TearDown() override {
    SetModeSheetRunner({});
    VURPaneWnd::SetListViewRule({});
    if (view_.m_hWnd) view_.DestroyWindow();
    StopAll(nullptr);
  }
  // Opens a page view over one page of the modes.
  void OpenPage(const std::vector<int>& modes) { OpenPages({modes}); }
  // Opens a page view over pages of the modes; the first is shown.
  void OpenPages(const std::vector<std::vector<int>>& pages) {
    for (const std::vector<int>& modes : pages) model_.pages.push_back(MakePage(modes));
    model_.PageNo = static_cast<int>(model_.pages.size());
    view_.SetHost(&host_page_);
    ASSERT_TRUE(view_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &parent_, 1));
    view_.OnInitialUpdate();
    Pump();
  }
  CPaneWnd* Pane(int cell) {
    CPaneFrame* frame = view_.GetPaneFrame(cell);
    return frame ? frame->GetActivePane() : nullptr;
  }
  // The market moves on by seconds of its clock, and the notifications are dispatched.
  void Play(int seconds) {
    for (int i = 0; i < seconds; i += 5) {
      clock_.Advance(5000);
      market_->Pump();
      Pump();
    }
  }
  // The number of pixels of the pane's painting that differ from its background colour (whole:
  // with its child windows, as it prints).
  int PaintedPixels(CPaneWnd* pane, COLORREF background, bool whole = false) {
    CRect rc;
    pane->GetClientRect(&rc);
    CClientDC screen(pane);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    if (whole) pane->Paint(&mem, 1);
    else pane->Draw(&mem);
    int n = 0;
    for (int y = 0; y < rc.Height(); y += 2)
      for (int x = 0; x < rc.Width(); x += 2)
        if (mem.GetPixel(x, y) != background) ++n;
    mem.SelectObject(old);
    return n;
  }
  // With GOX_SHOT_DIR set, the page as the screen shows it goes to <dir>/<name>.png.
  void KeepShot(const char* name) {
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep == nullptr || *keep == '\0') return;
    parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    DisplayScreenshot(parent_.GetSafeHwnd(), (std::string(keep) + "/" + name + ".png").c_str());
    // The page model too, as a page file the program can open.
    CXmlDoc doc;
    if (!doc.LoadString("<Page/>")) return;
    CXmlAttrSet* out = CXmlAttrSet::Create(doc.GetRoot(), true);
    const BOOL saved = model_.Save(out);
    out->Release();
    if (saved) doc.SaveFile((std::string(keep) + "/" + name + ".goxp").c_str());
  }
  // The runner edits the sheet's working copy of type T and accepts it.
  template <class T>
  static void AcceptWith(std::function<void(T&)> edit) {
    SetModeSheetRunner([edit](CModePropertySheet* sheet) -> INT_PTR {
      T* copy = dynamic_cast<T*>(sheet->GetWorkingCopy());
      if (copy == nullptr) return IDCANCEL;
      edit(*copy);
      return IDOK;
    });
  }

  SimManualClock clock_;
  std::unique_ptr<SimMarket> market_;
  std::unique_ptr<sim::SimQuoteServer> server_;
  CPageDocData model_;
  PageHost host_page_;
  CPageViewWnd view_;
};

}  // namespace modepane_test
