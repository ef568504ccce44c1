/*
 * Opens bookmark pop-ups on a toolbar whose host is a plain test window and checks the controls,
 * their ids and the links those ids lead to. PlaceFolder writes a file and registers its folder
 * under the id the popup control has on the bar; OnSetPopup then fills the pop-up from that node.
 * Calling it with FALSE ends an opening and restarts the ids, which the tests rely on between
 * rounds.
 */
#include "miratholm/bookmark/BookmarkPopups.h"

#include <gtest/gtest.h>

#include "miratholm/bookmark/BookmarkTestHost.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

// Must be both a CWnd and an IBookmarkBarHost, since the host search walks windows and tests each
// with a dynamic_cast.
class HostWnd : public CWnd, public IBookmarkBarHost {
 public:
  CBookmarkControlMaps& GetBookmarkMaps() override { return maps; }
  void DelayBookmarkLayout() override { ++layouts; }
  CBookmarkControlMaps maps;
  int layouts = 0;
};

class Popups : public BookmarkFixture {
 protected:
  void SetUp() override {
    BookmarkFixture::SetUp();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    // Gives the bar a site, from which the host search starts when a bar has no window.
    bars.SetSite(&host);
    bar.SetCommandBars(&bars);
    popup = static_cast<CBMCtrlPopup*>(RUNTIME_CLASS(CBMCtrlPopup)->CreateObject());
    // The id must equal the key PlaceFolder uses in m_bar, as the popup looks up its node by its
    // own id.
    bar.GetControls()->Add(popup, kFirstBookmarkBarId);
  }
  void TearDown() override {
    // The controls go while the frame still exists, and the base class removes the file last.
    bar.GetControls()->RemoveAll();
    host.DestroyWindow();
    BookmarkFixture::TearDown();
  }
  // Puts the first FOLDER of the first category on the bar under its first id.
  void PlaceFolder(const std::string& folderXml) {
    WriteBookmarkFile("<BOOKMARK><CATEGORY Name='C'>" + folderXml + "</CATEGORY></BOOKMARK>");
    ASSERT_TRUE(OpenBookmarkDocument(doc, root));
    CBMControlInfo info;
    info.m_nId = kFirstBookmarkBarId;
    info.m_bFolder = TRUE;
    info.m_node = root.selectSingleNode("CATEGORY/FOLDER");
    host.maps.m_bar[kFirstBookmarkBarId] = info;
  }
  CXTPControls* Shown() { return popup->GetCommandBar()->GetControls(); }

  // Hides the fixture's member of the same name: in these tests host is the frame window, not the
  // message and configuration host.
  HostWnd host;
  CXTPCommandBars bars;
  CXTPToolBar bar;
  CBMCtrlPopup* popup = nullptr;
  MSXML2::IXMLDOMDocument doc;
  MSXML2::IXMLDOMNode root;
};

TEST_F(Popups, OpeningAFolderFillsItFromTheFileAndItsLinksOpenByCommandId) {
  PlaceFolder(
      "<FOLDER Name='F'><ITEM Text='A very long caption indeed' Url='http://h/?a=1&amp;amp;b=2'/>"
      "<FOLDER Name='S&amp;1'><ITEM Text='b' Url='page://b'/></FOLDER><NOTE Text='x' Url='y'/>"
      "<FOLDER Name='S2'><ITEM Text='c' Url='page://c'/></FOLDER></FOLDER>");
  ASSERT_TRUE(popup->OnSetPopup(TRUE));
  // One request for the whole opening; filling the two sub-folders adds none.
  EXPECT_EQ(host.layouts, 1);
  ASSERT_EQ(Shown()->GetCount(), 3) << "an element that is neither FOLDER nor ITEM is skipped";
  CXTPControl* link = Shown()->GetAt(0);
  EXPECT_EQ(link->GetID(), kFirstBookmarkPopupId);
  EXPECT_EQ(link->GetCaption(), "A very long capt...");
  EXPECT_EQ(link->GetTooltip(), "A very long caption indeed");
  EXPECT_EQ(link->GetIconId(), kBookmarkLinkIcon);
  auto* s1 = dynamic_cast<CBMSubFolderPopup*>(Shown()->GetAt(1));
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(s1->GetIconId(), kBookmarkFolderIcon);
  EXPECT_EQ(s1->GetCommandBar()->GetTitle(), "S1") << "the title loses its mnemonic marker";
  ASSERT_EQ(s1->GetCommandBar()->GetControls()->GetCount(), 1);
  const int bId = s1->GetCommandBar()->GetControls()->GetAt(0)->GetID();
  auto* s2 = dynamic_cast<CBMSubFolderPopup*>(Shown()->GetAt(2));
  ASSERT_NE(s2, nullptr);
  const int cId = s2->GetCommandBar()->GetControls()->GetAt(0)->GetID();

  CString url;
  EXPECT_TRUE(host.maps.GetPopupLink(kFirstBookmarkPopupId, url));
  // The file text has the ampersand escaped twice: parsing turns it into a single escape and
  // GetPopupLink decodes the rest.
  EXPECT_EQ(url, "http://h/?a=1&b=2");
  EXPECT_TRUE(host.maps.GetPopupLink(bId, url));
  EXPECT_EQ(url, "page://b");
  EXPECT_TRUE(host.maps.GetPopupLink(cId, url));
  EXPECT_EQ(url, "page://c");
  EXPECT_FALSE(host.maps.GetPopupLink(s1->GetID(), url)) << "a folder opens no link";
  // Ids run depth first: the link 25360, the first sub-folder 25361, its item 25362, the second
  // sub-folder 25363 and its item 25364. The skipped NOTE uses none.
  EXPECT_EQ(host.maps.m_popup.size(), 5u);

  popup->OnSetPopup(FALSE);
  EXPECT_EQ(NextBookmarkPopupId(), kFirstBookmarkPopupId);
  // The file changed: the next opening shows it.
  PlaceFolder("<FOLDER Name='F'><ITEM Text='only' Url='page://o'/></FOLDER>");
  ASSERT_TRUE(popup->OnSetPopup(TRUE));
  EXPECT_EQ(Shown()->GetCount(), 1);
  // The five old entries are gone, because opening clears the map before filling it.
  EXPECT_EQ(host.maps.m_popup.size(), 1u);
  EXPECT_EQ(Shown()->GetAt(0)->GetID(), kFirstBookmarkPopupId);
  popup->OnSetPopup(FALSE);
}

TEST_F(Popups, AnUnknownBarEntryDoesNotOpenAndIdsStopAtTheirLastValue) {
  PlaceFolder("<FOLDER Name='F'/>");
  // Without an entry for its id the popup has no node to read, so opening must be refused.
  host.maps.m_bar.clear();
  EXPECT_FALSE(popup->OnSetPopup(TRUE));

  std::string items;
  for (int i = 0; i < 160; ++i) items += "<ITEM Text='i" + std::to_string(i) + "' Url='u'/>";
  PlaceFolder("<FOLDER Name='F'>" + items + "</FOLDER>");
  ASSERT_TRUE(popup->OnSetPopup(TRUE));
  // 25510 - 25360 + 1 gives 151 controls, so the last nine of the 160 items are left out while the
  // opening itself still succeeds.
  EXPECT_EQ(Shown()->GetCount(), kLastBookmarkPopupId - kFirstBookmarkPopupId + 1);
  EXPECT_EQ(Shown()->GetAt(Shown()->GetCount() - 1)->GetID(), kLastBookmarkPopupId);
  popup->OnSetPopup(FALSE);
}

}  // namespace
