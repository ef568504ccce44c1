#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/docview/DocTestHost.h"
#include "miratholm/web/CF10ProfileView.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"

namespace {

// The profile is offered for a symbol kind whose tick modes hold mode 27: the entry of the type
// and sub-type, else the type's first entry; a kind without an entry has no profile.
TEST(ProfileRight, TheKindsTickModesOfferTheProfile) {
  DocTestHost host;
  host.configXml = R"(<?xml version="1.0" encoding="utf-8"?>
<Configuration>
<SymbolTickMode>
  <TickMode SymbolType="1">1,2,27</TickMode>
  <TickMode SymbolType="1" SubType="4">1,2</TickMode>
  <TickMode SymbolType="2">5,7</TickMode>
</SymbolTickMode>
</Configuration>)";
  ASSERT_TRUE(GetUserMenuConfig().Load());
  const struct {
    int type, subType;
    BOOL offered;
  } kinds[] = {{1, 0, TRUE}, {1, 4, FALSE}, {1, 9, TRUE}, {2, 0, FALSE}, {3, 0, FALSE}};
  for (const auto& k : kinds)
    EXPECT_EQ(CF10ProfileView::IsProfileOffered(k.type, k.subType), k.offered) << k.type << "/" << k.subType;
  host.configXml.clear();
  GetUserMenuConfig().Load();
}

// The font commands step the page's size along the size table and back to the default.
TEST(ProfileView, TheFontCommandsStepThePageSize) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Profile", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
  auto* view = new CF10ProfileView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 580, 380), frame, 59648));
  const int normal = view->GetFontSize();
  view->SendMessage(WM_COMMAND, 6105, 0);
  EXPECT_GT(view->GetFontSize(), normal);
  view->SendMessage(WM_COMMAND, 6106, 0);
  view->SendMessage(WM_COMMAND, 6106, 0);
  EXPECT_LT(view->GetFontSize(), normal);
  view->SendMessage(WM_COMMAND, 6107, 0);
  EXPECT_EQ(view->GetFontSize(), CHtmlViewWnd::kDefaultFontSize);
  frame->DestroyWindow();
  usertest::Pump();
}

// The pane's faces reach the strip: its text in the text face, its values in the digit face;
// empty faces go back to the default text font and no font of its own for the values.
TEST(ProfileView, ThePanesFacesDrawTheStrip) {
  ASSERT_NE(GetFontMgr(), nullptr);
  GetFontMgr()->Init();
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Profile", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
  auto* view = new CF10ProfileView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 580, 380), frame, 59648));
  CFontRef* plain = view->GetStrip().GetTextFont();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(view->GetStrip().GetDigitFont(), nullptr);
  view->SetPaneFaces("DejaVu Serif", "DejaVu Sans Mono");
  CFontRef *serif = nullptr, *mono = nullptr;
  ASSERT_TRUE(GetFontMgr()->GetFontRefByFace("DejaVu Serif", 15, FALSE, &serif));
  ASSERT_TRUE(GetFontMgr()->GetFontRefByFace("DejaVu Sans Mono", 15, FALSE, &mono));
  EXPECT_EQ(view->GetStrip().GetTextFont(), serif);
  EXPECT_EQ(view->GetStrip().GetDigitFont(), mono);
  EXPECT_EQ(std::string(view->GetDigitFace()), "DejaVu Sans Mono");
  view->SetPaneFaces("", "");
  EXPECT_EQ(view->GetStrip().GetTextFont(), plain);
  EXPECT_EQ(view->GetStrip().GetDigitFont(), nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

struct EnabledProbe : CCmdUI {
  BOOL enabled = -1;
  void Enable(BOOL on) override { enabled = on; }
};

// A symbol-list notice loads the page anew only for list changes 2 and 3 (answering 1 for any
// change number, 0 for a text without one); other notices answer their kind. Adding the strip's
// symbol to a list is always offered; copy stays off.
TEST(ProfileView, SymbolListNoticesAndTheListCommand) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Profile", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
  auto* view = new CF10ProfileView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 580, 380), frame, 59648));
  struct Notice {
    char head[72] = {};
    int32_t kind = 0;
    char text[256] = {};
  };
  const struct {
    WPARAM w;
    int kind;
    const char* text;
    LRESULT answer;
  } cases[] = {{3, 18, "2 L1", 1}, {3, 18, "7", 1}, {3, 18, "x", 0}, {3, 18, "", 3}, {3, 4, "2", 3}, {5, 18, "2", 5}};
  for (const auto& c : cases) {
    Notice n;
    n.kind = c.kind;
    std::strncpy(n.text, c.text, sizeof n.text - 1);
    EXPECT_EQ(view->SendMessage(0x46e, c.w, reinterpret_cast<LPARAM>(&n)), c.answer) << c.kind << " " << c.text;
  }
  for (UINT id : {6118u, 6113u}) {
    EnabledProbe ui;
    ui.m_nID = id;
    ui.DoUpdate(view, FALSE);
    EXPECT_EQ(ui.enabled, id == 6118 ? TRUE : FALSE) << id;
  }
  frame->DestroyWindow();
  usertest::Pump();
}

// The strip's key answers the notices of its symbol: quote changes of the key's symbol update
// it (1), a tick-list change and a data-base notice answer 1, a new exchange day makes a shown
// strip read its symbol again, and notices of other symbols are not taken (0).
TEST(ProfileView, TheStripsKeyAnswersTheNoticesOfItsSymbol) {
  CHalpTestSource source;
  source.AddSymbol("2330.TW", "a", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  source.AddSymbol("0050.TW", "b", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_ETF, 9000);
  ASSERT_TRUE(HalpSetDataSource(&source));
  CStockMgr stocks;
  IStockMgr* before = g_pStockMgr;
  g_pStockMgr = &stocks;
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Profile", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
  auto* view = new CF10ProfileView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 580, 380), frame, 59648));
  EXPECT_EQ(view->SendMessage(WM_HALP_DATANOTIFY, HALPS_SUNRISE, 0), 0) << "no key yet";
  ASSERT_TRUE(view->LoadStockKey("2330.TW"));
  view->SetPageInfo("", "2330.TW", "");
  HalpNotifyRecord rec;
  const struct {
    int kind;
    const char* symbol;
    LRESULT answer;
  } cases[] = {{HALPS_SUNRISE, "2330.TW", 1}, {HALPS_SYMBOLTICK, "2330.tw", 1}, {HALPS_SYMBOLTICKLISTCHANGE, "2330.TW", 1},
               {HALPS_SUNRISE, "0050.TW", 0}, {HALPS_SYMBOLTICKLISTCHANGE, "0050.TW", 0}};
  for (const auto& c : cases) {
    rec.Clear();
    rec.SetSymbol(c.symbol);
    EXPECT_EQ(view->SendMessage(WM_HALP_DATANOTIFY, c.kind, reinterpret_cast<LPARAM>(rec.data)), c.answer)
        << c.kind << " " << c.symbol;
  }
  // The view's symbol moved on meanwhile: the reading takes it.
  view->SetPageInfo("", "0050.TW", "");
  rec.Clear();
  rec.SetInt16(0, QUOTE_EXCH_TSE);
  EXPECT_EQ(view->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(rec.data)), 1);
  ASSERT_NE(view->GetStockKey(), nullptr);
  CString id;
  view->GetStockKey()->GetFieldString(1, id, 0);
  EXPECT_EQ(id, "0050.TW") << "the shown strip read its symbol again";
  // Hidden, the view only notes the change; being shown again reads the symbol and clears the note.
  EXPECT_EQ(view->m_byFlag, 0);
  view->ShowWindow(SW_HIDE);
  EXPECT_EQ(view->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(rec.data)), 1);
  EXPECT_EQ(view->m_byFlag, 1);
  view->ShowWindow(SW_SHOW);
  view->OnActivateFrame(TRUE);
  EXPECT_EQ(view->m_byFlag, 0);
  frame->DestroyWindow();
  usertest::Pump();
  g_pStockMgr = before;
  HalpFini();
}

}  // namespace
