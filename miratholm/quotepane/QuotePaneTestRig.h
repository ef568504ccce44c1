// Test support for the quote pane: a pane whose settings are its own, over a real stock manager
// and the quote library's test market of a hundred symbols on a user list. Tests only.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "platform/display/headlessinput.h"

namespace quotepane_test {

// A pane whose settings are its own, as a pane frame's tab would give them.
class TestPane : public CQuotePaneWnd {
 public:
  CQuoteModeData settings;
  CQuoteModeData* GetQuoteModeData() override { return &settings; }
};

constexpr int kSymbols = 100;

inline std::string Id(int i) { return std::to_string(1101 + i) + ".TW"; }
inline const char* const kNames[] = {"台泥", "亞泥", "統一", "台塑", "南亞", "中鋼", "鴻海", "台積電", "聯發科", "國泰金"};

class QuotePaneTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    for (int i = 0; i < kSymbols; ++i)
      src_.AddSymbol(Id(i), kNames[i % 10], QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000 + 10 * i);
    src_.AddSymbol("AL000001.TW", "Breakout", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("quotepane", 900, 400));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(nullptr));  // the market is already set
    ASSERT_TRUE(mgr_->GetTitleMgr()->AddNewTitle("P1", "pane", 0, "1,2,48,78,51"));
    CString all;
    for (int i = 0; i < kSymbols; ++i) all += (Id(i) + ",").c_str();
    ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_1", LISTID_USER, "mine", all, FALSE));
  }
  void TearDown() override { StopAll(pane_); }

  // A pane on the user list (or the given list id) sized w x h.
  TestPane* Open(int listType = LISTID_USER, const char* listText = "ID_1", int w = 600, int h = 300) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(14);
    CListID id(listType, listText);
    pane_->settings.SetListID(&id);
    pane_->settings.SetTitleListID("P1");
    pane_->settings.ResetColumnWidths(5);
    for (int c = 0; c < 5; ++c) pane_->settings.SetColumnWidth(c, 80, FALSE);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), &parent_, 104));
    pane_->OnInitialUpdate();
    pane_->OnShowPane(TRUE);
    HeadlessPump();
    return pane_;
  }
  void Deal(int i, int price) {
    src_.Deal(i, 32400 + ++time_, price, 1);
    Pump();
  }
  // The row indexes of the subscribed window, as the pane's map and pool hold them.
  std::vector<int> WindowRows() {
    std::vector<int> out;
    for (int r = 0; r < pane_->GetRowCount(); ++r) {
      int index = -1;
      if (pane_->GetWindowRows().Lookup(pane_->GetRows()[static_cast<size_t>(r)].strSymbol, &index)) out.push_back(r);
    }
    return out;
  }
  std::vector<std::string> Order(int n) {
    std::vector<std::string> out;
    for (int r = 0; r < n && r < pane_->GetRowCount(); ++r)
      out.push_back(pane_->GetRows()[static_cast<size_t>(r)].strSymbol.GetString());
    return out;
  }
  void ClickHeader(int column) {
    NMHDR hdr{pane_->GetGrid(0)->GetSafeHwnd(), IDC_QUOTE_GRID_FIRST, static_cast<UINT>(column)};
    pane_->SendMessage(WM_NOTIFY, GRIDN_HEADERCLICK, reinterpret_cast<LPARAM>(&hdr));
    // The bulk fill runs in steps on this thread; the sort follows its last step.
    for (int i = 0; i < 50; ++i) Pump();
  }

  CHalpTestSource src_;
  TestPane* pane_ = nullptr;
  int time_ = 0;
};

// The frame's symbol menu as the tests stand it in: it records the symbols it was asked for and
// gives a one-item menu for a symbol with a key.
struct MenuSource : IQuoteSymbolMenuSource {
  std::vector<std::string> asked;
  HMENU CreateSymbolMenu(CStockKey* key, const CString& symbol) override {
    asked.push_back(symbol.GetString());
    if (!key) return nullptr;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 6300, "K");
    return menu;
  }
};

}  // namespace quotepane_test
