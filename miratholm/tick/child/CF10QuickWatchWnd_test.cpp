// The quick-watch window over a real stock manager and the quote library's test market: made
// from its kind, its profile view loads the profile address of the pane's symbol without a
// document, and follows the pane to the next symbol.
#include "miratholm/tick/child/CF10QuickWatchWnd.h"

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/DocTestHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

struct UrlHost : ICommonHost {
  BOOL GetUrlByType(int type, CString& url) override {
    if (type != CF10ProfileView::kProfileUrlType) return FALSE;
    url = "http-F10://h.example/f10/profile?@symbolid=%s&x=%d&y=%d&@funcid=0001";
    return TRUE;
  }
  CString ExpandMacros(const CString& text, LPCSTR) override { return text; }
};

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class QuickWatchTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("quickwatch", 900, 1000));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    SetCommonHost(&urls_);
    // The user's tick modes for stocks offer the profile (mode 27), as the shipped menu file does.
    docs_.configXml = R"(<?xml version="1.0" encoding="utf-8"?>
<Configuration><SymbolTickMode><TickMode SymbolType="1">3,4,27</TickMode></SymbolTickMode></Configuration>)";
    ASSERT_TRUE(GetUserMenuConfig().Load());
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
    SetCommonHost(nullptr);
    docs_.configXml.clear();
    GetUserMenuConfig().Load();
  }

  // The pane on 2330.TW showing the quick-watch window in a font of size font.
  CF10QuickWatchWnd* Open(int font) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(font);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindQuickWatch);
    CUIntArray kinds;
    kinds.Add(kTickKindQuickWatch);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    auto* w = dynamic_cast<CF10QuickWatchWnd*>(pane_->GetChild(kTickKindQuickWatch));
    return w && w->m_hWnd && w->GetView() && w->GetView()->GetHtmlCtrl() ? w : nullptr;
  }

  CHalpTestSource src_;
  UrlHost urls_;
  DocTestHost docs_;
  TestPane* pane_ = nullptr;
};

}  // namespace

TEST_F(QuickWatchTest, LoadsTheProfileOfThePanesSymbol) {
  pane_ = new TestPane;
  pane_->settings.SetFontSize(12);
  pane_->settings.SetLayout(1);
  pane_->settings.SetSubchart(kTickKindQuickWatch);
  CUIntArray kinds;
  kinds.Add(kTickKindQuickWatch);
  pane_->settings.SetRotatePaneIDs(kinds);
  pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &parent_, 101));
  pane_->OnInitialUpdate();
  Pump();
  auto* w = dynamic_cast<CF10QuickWatchWnd*>(pane_->GetChild(kTickKindQuickWatch));
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(w->m_hWnd);
  ASSERT_NE(nullptr, w->GetView());
  CTickF10ProfileView& view = *w->GetView();
  ASSERT_TRUE(view.m_hWnd);
  EXPECT_EQ(w, view.GetParent());
  EXPECT_EQ(CString("2330.TW"), view.GetSymbolText());
  EXPECT_GE(view.GetLoadedUrl().Find("http://h.example/f10/profile?@symbolid=2330"), 0) << view.GetLoadedUrl();
  CRect inner, outer;
  view.GetClientRect(&inner);
  w->GetClientRect(&outer);
  EXPECT_EQ(outer.Size(), inner.Size());

  // A larger font in the pane reaches the page's style at the next settings change, the pane's
  // faces the strip's text and values; empty faces give the strip back its default fonts.
  pane_->settings.SetFontSize(16);
  pane_->settings.SetTextFontFace("DejaVu Serif");
  pane_->settings.SetDigitFontFace("DejaVu Sans Mono");
  w->OnSettingsChanged();
  EXPECT_EQ(16, view.GetFontSize());
  EXPECT_EQ(CString("DejaVu Serif"), view.GetTextFace());
  EXPECT_EQ(CString("DejaVu Sans Mono"), view.GetDigitFace());
  EXPECT_NE(nullptr, view.GetStrip().GetDigitFont());
  pane_->settings.SetTextFontFace("");
  pane_->settings.SetDigitFontFace("");
  w->OnSettingsChanged();
  EXPECT_TRUE(view.GetTextFace().IsEmpty());
  EXPECT_EQ(nullptr, view.GetStrip().GetDigitFont());

  // A symbol the market data does not know gets the notice page, nothing is loaded for it.
  const CString before = view.GetLoadedUrl();
  EXPECT_FALSE(view.RefreshSymbol("9999.TW"));
  EXPECT_EQ(before, view.GetLoadedUrl());
  EXPECT_TRUE(view.RefreshSymbol("2317.TW"));
  EXPECT_GE(view.GetLoadedUrl().Find("symbolid=2317"), 0) << view.GetLoadedUrl();
}

// Inside the pane the page fills the whole window: the pane's title shows the quote, so the
// view's quote strip is not laid out. A finished page leaves the focus where it is, and the page
// is told no view size.
TEST_F(QuickWatchTest, ThePageFillsThePanesWindow) {
  pane_ = new TestPane;
  pane_->settings.SetFontSize(12);
  pane_->settings.SetLayout(1);
  pane_->settings.SetSubchart(kTickKindQuickWatch);
  CUIntArray kinds;
  kinds.Add(kTickKindQuickWatch);
  pane_->settings.SetRotatePaneIDs(kinds);
  pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &parent_, 101));
  pane_->OnInitialUpdate();
  Pump();
  auto* w = dynamic_cast<CF10QuickWatchWnd*>(pane_->GetChild(kTickKindQuickWatch));
  ASSERT_TRUE(w && w->GetView() && w->GetView()->GetHtmlCtrl());
  CTickF10ProfileView& view = *w->GetView();
  CRect client, page, strip;
  view.GetClientRect(&client);
  ASSERT_FALSE(client.IsRectEmpty());
  view.GetHtmlCtrl()->GetWindowRect(&page);
  view.ScreenToClient(&page);
  EXPECT_EQ(client, page);
  view.GetStrip().GetWindowRect(&strip);
  EXPECT_TRUE(strip.IsRectEmpty());
  // A new size keeps the page over the whole view.
  w->MoveWindow(0, 0, 500, 300);
  Pump();
  view.GetClientRect(&client);
  view.GetHtmlCtrl()->GetWindowRect(&page);
  view.ScreenToClient(&page);
  EXPECT_EQ(client, page);
  parent_.SetFocus();
  view.OnDocumentComplete(view.GetLoadedUrl());
  EXPECT_EQ(parent_.m_hWnd, ::GetFocus());
  CString size = "x";
  view.GetViewSize(size);
  EXPECT_TRUE(size.IsEmpty());
  // The pane's picture still holds the page as the view prints it.
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 500, 300);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  w->DrawBackground(CDC::FromHandle(mem), 1);
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
}

// Hidden, the page takes no focus (the tick pane gets it); shown again, it does.
TEST_F(QuickWatchTest, AHiddenPageTakesNoFocus) {
  pane_ = new TestPane;
  pane_->settings.SetFontSize(12);
  pane_->settings.SetLayout(1);
  pane_->settings.SetSubchart(kTickKindQuickWatch);
  CUIntArray kinds;
  kinds.Add(kTickKindQuickWatch);
  pane_->settings.SetRotatePaneIDs(kinds);
  pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &parent_, 101));
  pane_->OnInitialUpdate();
  Pump();
  auto* w = dynamic_cast<CF10QuickWatchWnd*>(pane_->GetChild(kTickKindQuickWatch));
  ASSERT_TRUE(w && w->GetView() && w->GetView()->GetHtmlCtrl());
  CGoxHtmlCtrl* ctrl = w->GetView()->GetHtmlCtrl();
  struct Case {
    BOOL shown;
    HWND focus;
  };
  const Case cases[] = {{FALSE, pane_->m_hWnd}, {TRUE, ctrl->m_hWnd}};
  for (const Case& c : cases) {
    w->OnShowChanged(c.shown);
    Pump();
    parent_.SetFocus();
    w->GetView()->SetFocus();
    EXPECT_EQ(c.focus, ::GetFocus()) << c.shown;
  }
}

// The first page already takes the pane's font size, and the page filters the keys as the
// system parameter KeyBoardType says, for the profile and for the notice page alike.
TEST_F(QuickWatchTest, TheFirstPageTakesThePanesFontAndTheKeyboardFilter) {
  const int kept = GetSysParam().GetKeyBoardType();
  const struct {
    int keyboardType, font;
    BOOL filter;
  } cases[] = {{0, 16, FALSE}, {1, 10, TRUE}};
  for (const auto& c : cases) {
    GetSysParam().SetKeyBoardType(c.keyboardType);
    CF10QuickWatchWnd* w = Open(c.font);
    ASSERT_NE(nullptr, w) << c.keyboardType;
    CTickF10ProfileView& view = *w->GetView();
    EXPECT_EQ(c.font, view.GetFontSize()) << c.keyboardType;
    EXPECT_EQ(c.filter, view.GetHtmlCtrl()->IsFilterKeyboard()) << c.keyboardType;
    view.GetHtmlCtrl()->SetbFilterKeyboard(!c.filter);
    EXPECT_FALSE(view.RefreshSymbol("9999.TW"));
    EXPECT_EQ(c.filter, view.GetHtmlCtrl()->IsFilterKeyboard()) << "notice page " << c.keyboardType;
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
  GetSysParam().SetKeyBoardType(kept);
}

// A symbol change to the symbol already shown leaves its page alone (shown again after a hide,
// the page is not loaded anew); another symbol loads its page.
TEST_F(QuickWatchTest, OnlyANewSymbolLoadsAPage) {
  CF10QuickWatchWnd* w = Open(12);
  ASSERT_NE(nullptr, w);
  CTickF10ProfileView& view = *w->GetView();
  ASSERT_EQ(CString("2330.TW"), view.GetSymbolText());
  // A load takes the pane's font size: a size set without a settings change shows whether the
  // page was loaded again.
  pane_->settings.SetFontSize(20);
  w->OnSymbolChanged();
  w->OnShowChanged(FALSE);
  w->OnShowChanged(TRUE);
  EXPECT_EQ(12, view.GetFontSize()) << "the same symbol: no new page";
  ASSERT_TRUE(pane_->SetSymbol("2317.TW", TRUE, TRUE));
  Pump();
  w->OnSymbolChanged();
  EXPECT_EQ(CString("2317.TW"), view.GetSymbolText());
  EXPECT_EQ(20, view.GetFontSize());
  EXPECT_GE(view.GetLoadedUrl().Find("symbolid=2317"), 0) << view.GetLoadedUrl();
}
