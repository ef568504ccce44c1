#include "miratholm/docview/CNavHistory.h"

#include <gtest/gtest.h>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CTempFileStore.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocTestHost.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/layout/CPageData.h"

namespace {

CUrlInfo Url(const char* text) {
  CUrlInfo url;
  EXPECT_TRUE(url.Parse(text)) << text;
  return url;
}

CString NameOf(int i) {
  CString s;
  s.Format("page://P%d", i);
  return s;
}

TEST(CNavHistory, FullHistoryDropsTheOldestAndListsAreLimited) {
  CNavHistory history;
  EXPECT_EQ(history.AddRecord(Url("page://x"), "x"), nullptr);  // never initialised
  EXPECT_FALSE(history.Init(nullptr, 0, 10));
  ASSERT_TRUE(history.Init(nullptr, 100, 10));
  for (int i = 0; i < 101; ++i) ASSERT_NE(history.AddRecord(Url(NameOf(i)), "t"), nullptr);
  EXPECT_EQ(history.GetCurrentIndex(), 99);
  EXPECT_STREQ(history.GetAt(0)->GetUrlInfo().GetUrl(), "page://P1");
  EXPECT_STREQ(history.GetCurrentRecord()->GetUrlInfo().GetUrl(), "page://P100");
  CPtrArray list;
  ASSERT_EQ(history.GetBackList(list), 10);
  EXPECT_STREQ(static_cast<CNavRecord*>(list[9])->GetUrlInfo().GetUrl(), "page://P99");  // nearest last
  EXPECT_STREQ(static_cast<CNavRecord*>(list[0])->GetUrlInfo().GetUrl(), "page://P90");
  EXPECT_EQ(history.GetForwardList(list), 0);

  // Removing the last used slot of a full history empties it; current moves to the record before.
  ASSERT_TRUE(history.RemoveAt(99));
  EXPECT_EQ(history.GetAt(99), nullptr);
  EXPECT_EQ(history.GetCurrentIndex(), 98);
  EXPECT_FALSE(history.RemoveAt(100));
}

TEST(CNavHistory, BackListIsOldestFirstAndAddingDropsTheForwardPart) {
  CNavHistory history;
  ASSERT_TRUE(history.Init(nullptr, 100, 10));
  for (int i = 0; i < 4; ++i) history.AddRecord(Url(NameOf(i)), "t");
  CPtrArray list;
  ASSERT_EQ(history.GetBackList(list), 3);
  EXPECT_STREQ(static_cast<CNavRecord*>(list[0])->GetUrlInfo().GetUrl(), "page://P0");
  EXPECT_STREQ(static_cast<CNavRecord*>(list[2])->GetUrlInfo().GetUrl(), "page://P2");
  EXPECT_TRUE(history.CanGoBack());
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_FALSE(history.CanGo(-4));
}

class Navigation : public ::testing::Test {
 protected:
  // Pages are kept in the history, not saved on leaving them.
  void SetUp() override { GetSysParam().m_nAutoSavePage = 0; }
  void TearDown() override { GetSysParam().m_nAutoSavePage = 1; }
  DocTestHost host;
};

TEST_F(Navigation, BackAndForwardKeepEditedPagesAcrossAStoreRestart) {
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  doc.GetActivePage()->SetName("Edited tick");
  doc.SetModifiedLevel(2, FALSE, FALSE);
  // The template leaves the record before the document shows another URL.
  ASSERT_TRUE(doc.LeaveCurrentRecord());
  ASSERT_TRUE(doc.OnOpenDocument(kChartPageUrl));
  CNavHistory& history = doc.GetNavHistory();
  ASSERT_EQ(history.GetCurrentIndex(), 1);
  const CString key = history.GetAt(0)->GetSavedStateKey();
  ASSERT_FALSE(key.IsEmpty());
  EXPECT_EQ(CTempFileStore::Get().CountKey(key), 1);
  EXPECT_EQ(history.GetAt(0)->GetModifiedLevel(), 2);

  // The store's file is closed and opened again: the kept state is read back from the disk.
  CTempFileStore::Get().Close();
  ASSERT_TRUE(history.GoBack());
  EXPECT_EQ(host.opens, 1);
  EXPECT_EQ(history.GetCurrentIndex(), 0);
  EXPECT_STREQ(doc.GetActivePage()->GetName(), "Edited tick");
  EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), kTickPageUrl);  // the record's URL, not the key
  EXPECT_EQ(doc.GetModifiedLevel(), 2);
  EXPECT_EQ(history.GetAt(2), nullptr);  // restoring added no record

  CTempFileStore::Get().Close();
  ASSERT_TRUE(history.GoForward());
  EXPECT_EQ(history.GetCurrentIndex(), 1);
  EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), kChartPageUrl);

  // Going back and opening something new drops the forward records with their kept states.
  ASSERT_TRUE(history.GoBack());
  const CString chartKey = history.GetAt(1)->GetSavedStateKey();
  ASSERT_FALSE(chartKey.IsEmpty());
  ASSERT_TRUE(doc.OnOpenDocument(kTradePageUrl));
  EXPECT_EQ(CTempFileStore::Get().CountKey(chartKey), 0);
  history.Clear();
  EXPECT_EQ(CTempFileStore::Get().CountKey(key), 0);
}

TEST_F(Navigation, ARecordThatNoLongerOpensIsDropped) {
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  ASSERT_TRUE(doc.OnOpenDocument(kChartPageUrl));
  ASSERT_TRUE(doc.OnOpenDocument(kTradePageUrl));
  CNavHistory& history = doc.GetNavHistory();
  host.failOpens = true;
  EXPECT_FALSE(history.GoBack());
  EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), kTradePageUrl);
  EXPECT_EQ(history.GetCurrentIndex(), 1);
  EXPECT_STREQ(history.GetCurrentRecord()->GetUrlInfo().GetUrl(), kTradePageUrl);
  EXPECT_STREQ(history.GetAt(0)->GetUrlInfo().GetUrl(), kTickPageUrl);
}

TEST_F(Navigation, CommandsAreRefusedInPrintPreviewAndOnDesktopTwo) {
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  ASSERT_TRUE(doc.OnOpenDocument(kChartPageUrl));
  CNavHistory& history = doc.GetNavHistory();
  host.desktop = 2;
  doc.OnCmdMsg(6201, CN_COMMAND, nullptr, nullptr);
  host.desktop = 0;
  host.preview = TRUE;
  doc.OnCmdMsg(6201, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(history.GetCurrentIndex(), 1);
  host.preview = FALSE;
  doc.OnCmdMsg(6301, CN_COMMAND, nullptr, nullptr);  // one back, from the drop-down list
  EXPECT_EQ(history.GetCurrentIndex(), 0);
  EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), kTickPageUrl);
  doc.OnCmdMsg(6202, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(history.GetCurrentIndex(), 1);
  // A help-pane document is recorded with the tag; the same page without it is not new.
  doc.SetHelpMode(TRUE);
  ASSERT_TRUE(history.UpdateCurrent(&doc));
  EXPECT_STREQ(history.GetCurrentRecord()->GetUrlInfo().GetUrl(), CString(kChartPageUrl) + kHelpTag);
}

// A module view as the history sees it: the state it keeps, the tenor it links to, the symbol
// it shows.
class StatefulView : public CChildViewWnd {
 public:
  CString state, linkQuery, symbol;
  CString GetViewState() override { return state; }
  BOOL GetLinkQuery(CString& query) override {
    query = linkQuery;
    return !linkQuery.IsEmpty();
  }
  BOOL GetActiveSymbol(CString& s) override {
    s = symbol;
    return !symbol.IsEmpty();
  }
};

TEST_F(Navigation, AModuleViewKeepsItsStateInTheTagOfItsLocation) {
  StatefulView view;
  host.childView = &view;
  struct Case {
    const char* url;
    const char* state;
    const char* linkQuery;
    const char* wantUrl;
    const char* wantTag;
    int wantRecent;
  } cases[] = {
      {"module://7?2330", "3&2", "", "module://7?2330", "3&2", 0},
      {"module://7?2330", "", "", "module://7?2330", "old", 0},  // nothing to keep: the tag stays
      {"module://40?1M", "", "3M", "module://40?3M", "old", 1},  // a rate view's tenor
      {"http://x/y", "3&2", "", "http://x/y", "old", 0},        // not a module location
  };
  for (const Case& c : cases) {
    CgoxDoc doc;
    CUrlInfo url = Url(c.url);
    url.SetTag("old");
    doc.SetUrlInfo(url);
    CNavHistory& history = doc.GetNavHistory();
    ASSERT_TRUE(history.RecordDocument(&doc));
    view.state = c.state;
    view.linkQuery = c.linkQuery;
    host.recent = 0;
    ASSERT_TRUE(history.SaveCurrentState(&doc)) << c.url;
    EXPECT_STREQ(history.GetCurrentRecord()->GetUrlInfo().GetUrl(), c.wantUrl) << c.url;
    EXPECT_STREQ(history.GetCurrentRecord()->GetUrlInfo().GetTag(), c.wantTag) << c.url;
    EXPECT_STREQ(doc.GetUrlInfo().GetTag(), c.wantTag) << c.url;
    EXPECT_EQ(host.recent, c.wantRecent) << c.url;
  }
  host.childView = nullptr;
}

TEST_F(Navigation, AKeptPageReopensWithTheSymbolAFollowingProfileShows) {
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  ASSERT_TRUE(doc.LeaveCurrentRecord());
  ASSERT_TRUE(doc.OnOpenDocument(kChartPageUrl));
  CNavHistory& history = doc.GetNavHistory();
  const CString key = history.GetAt(0)->GetSavedStateKey();
  ASSERT_FALSE(key.IsEmpty());

  StatefulView view;
  view.symbol = "2330";
  CgoxDoc profile;
  host.childView = &view;
  host.currentDoc = &profile;
  host.failOpens = true;  // only what is asked for counts here
  struct Case {
    const char* front;
    const char* want;
  } cases[] = {
      {"http-F10://profile?2317;SetSymbolToDoc", "Page://%s?2330"},
      {"http-F10://profile?2317", "page://%s"},                 // not following the symbol
      {"http://profile?2317;SetSymbolToDoc", "page://%s"},      // not a profile
  };
  for (const Case& c : cases) {
    profile.SetUrlInfo(Url(c.front));
    history.AddRecord(Url(kChartPageUrl), "t")->SetSavedStateKey(key);
    ASSERT_TRUE(history.AddRecord(Url(kTradePageUrl), "t"));
    host.opened.clear();
    EXPECT_FALSE(history.GoBack());
    CString want;
    want.Format(c.want, (LPCSTR)key);
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_STREQ(host.opened[0].c_str(), want) << c.front;
  }
  host.childView = nullptr;
  host.currentDoc = nullptr;
}

}  // namespace
