/*
 * Runs the bookmark file functions against a real file on disk and checks both the loaded model
 * and the exact bytes written. The fixture deletes the file before and after each of its tests, so
 * a test first creates, saves or writes the content it needs. Message boxes land in host.messages
 * as ids, which is how refusals are told apart. Two further tests check caption shortening and the
 * name check, which need no bookmark content.
 */
#include "miratholm/bookmark/BookmarkFile.h"

#include <gtest/gtest.h>

#include "miratholm/bookmark/BookmarkTestHost.h"
#include "miratholm/bookmark/CBMNameDlg.h"
#include "platform/win32/codepage.h"

namespace {

using Bookmarks = BookmarkFixture;

// Builds the expected default part of a new file from string resources 62990 to 62994, one empty
// CATEGORY element per line, so the check follows the resource texts instead of repeating them.
CString Defaults() {
  CString lines;
  for (UINT id = 62990; id <= 62994; ++id) {
    CString name;
    name.LoadString(id);
    lines += "<CATEGORY Name='" + name + "'></CATEGORY>\n";
  }
  return lines;
}

// Reads the names back through LoadBookmarkCategories, so a test using this checks the file as the
// loader sees it, not only its text.
std::vector<CString> CategoryNames() {
  CBMCategoryArray categories;
  LoadBookmarkCategories(categories);
  std::vector<CString> names;
  for (const auto& c : categories) names.push_back(c.m_strName);
  return names;
}

TEST_F(Bookmarks, ANewFileHoldsTheAuthorisedCategoriesThenTheFiveDefaults) {
  CString path;
  EXPECT_FALSE(BookmarkFileExists(path));
  EXPECT_TRUE(path.IsEmpty());
  ASSERT_TRUE(CreateDefaultBookmarkFile());
  // host.configXml is still empty here, so the host supplies no menu definition and nothing may
  // stand between the root tag and the defaults.
  EXPECT_EQ(ReadBookmarkFile(), std::string("<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK>") +
                                    (LPCSTR)Defaults() + "</BOOKMARK>");
  EXPECT_TRUE(BookmarkFileExists(path));
  EXPECT_EQ(CategoryNames().size(), 5u);

  // A FullMenuKey without its own element falls back to the common one.
  host.configXml =
      "<Configuration><BOOKMARK><CATEGORY Name='Desk'><ITEM Text='Home' Url='page://x'/></CATEGORY></BOOKMARK>"
      "<VIP><BOOKMARK><CATEGORY Name='Vip'/></BOOKMARK></VIP></Configuration>";
  // The empty key and NOSUCH have no element of their own and must give Desk; VIP has one and must
  // give Vip. Either way one authorised category comes before the five defaults, six in all.
  for (const char* key : {"", "NOSUCH", "VIP"}) {
    host.fullMenuKey = key;
    ASSERT_TRUE(CreateDefaultBookmarkFile()) << key;
    const auto names = CategoryNames();
    ASSERT_EQ(names.size(), 6u) << key;
    EXPECT_EQ(names[0], std::string(key) == "VIP" ? "Vip" : "Desk") << key;
  }
}

// Covers nesting, double-byte text, markup characters and an empty category in one model, because
// each can be lost separately between saving and loading.
TEST_F(Bookmarks, TheModelRoundTripsThroughTheFileWithItsSpecialCharacters) {
  CBMCategoryArray model;
  model.emplace_back("Tom's & Jerry's <list>");
  auto folder = std::make_unique<CBMFolder>("A&B");
  auto inner = std::make_unique<CBMFolder>(ACP("自選"));
  inner->m_children.push_back(std::make_unique<CBMItem>("Deep", "module://3"));
  folder->m_children.push_back(std::move(inner));
  folder->m_children.push_back(std::make_unique<CBMItem>("Q&A <1>", "http://h/q?a=1&b=2"));
  model[0].m_children.push_back(std::make_unique<CBMItem>(ACP("台積電"), "page://[Mirat.RCFILE]\\TWQuote"));
  model[0].m_children.push_back(std::move(folder));
  model[0].m_children.push_back(std::make_unique<CBMItem>("Quoted", "http://h/?q=\"x\"&y='z'"));
  model.emplace_back("Empty");
  ASSERT_TRUE(SaveBookmarkCategories(model, nullptr));
  EXPECT_NE(ReadBookmarkFile().find("&amp;quot;x&amp;quot;"), std::string::npos) << "a double quote is escaped twice";

  CBMCategoryArray back;
  LoadBookmarkCategories(back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].m_strName, model[0].m_strName);
  EXPECT_EQ(back[1].m_strName, "Empty");
  ASSERT_EQ(back[0].m_children.size(), 3u);
  const auto* first = static_cast<CBMItem*>(back[0].m_children[0].get());
  EXPECT_EQ(first->m_strText, ACP("台積電"));
  EXPECT_EQ(first->m_strUrl, "page://[Mirat.RCFILE]\\TWQuote");
  ASSERT_EQ(back[0].m_children[1]->m_nKind, kBMFolder);
  const auto* f = static_cast<CBMFolder*>(back[0].m_children[1].get());
  EXPECT_EQ(f->m_strName, "A&B");
  ASSERT_EQ(f->m_children.size(), 2u);
  EXPECT_EQ(static_cast<CBMFolder*>(f->m_children[0].get())->m_strName, ACP("自選"));
  const auto* qa = static_cast<CBMItem*>(f->m_children[1].get());
  EXPECT_EQ(qa->m_strText, "Q&A <1>");
  EXPECT_EQ(qa->m_strUrl, "http://h/q?a=1&b=2");
  const auto* quoted = static_cast<CBMItem*>(back[0].m_children[2].get());
  // The file holds quotes escaped twice and parsing removes one level, so this link is compared
  // through DecodeBookmarkUrl, while the link with a plain ampersand above is compared directly.
  EXPECT_EQ(DecodeBookmarkUrl(quoted->m_strUrl), "http://h/?q=\"x\"&y='z'");

  // Saving what was read writes the same file again.
  const std::string once = ReadBookmarkFile();
  ASSERT_TRUE(SaveBookmarkCategories(back, nullptr));
  // Equal bytes show that escaping is stable: a save that added a level each time would still
  // load, but the file would grow with every round.
  EXPECT_EQ(ReadBookmarkFile(), once);
}

// An unnamed folder takes its whole content with it, so the item "lost" must not move up to the
// category. Element names are matched without regard to case, as the lower-case folder and item
// show.
TEST_F(Bookmarks, EntriesWithoutANameCaptionOrLinkAreDroppedAndOtherNodesKeptOut) {
  WriteBookmarkFile(
      "<?xml version='1.0' encoding='big5' ?><BOOKMARK><CATEGORY Name='C'><!-- note -->"
      "<ITEM Text='' Url='u'/><ITEM Text='t'/><Folder Name=''><ITEM Text='lost' Url='l'/></Folder>"
      "<folder Name='F'><item Text='kept' Url='k'/></folder><LINK Text='other' Url='o'/></CATEGORY></BOOKMARK>");
  CBMCategoryArray model;
  LoadBookmarkCategories(model);
  ASSERT_EQ(model.size(), 1u);
  ASSERT_EQ(model[0].m_children.size(), 2u);
  EXPECT_EQ(static_cast<CBMFolder*>(model[0].m_children[0].get())->m_strName, "F");
  EXPECT_EQ(static_cast<CBMItem*>(model[0].m_children[1].get())->m_strText, "other") << "any other element is an item";

  // An empty file, a cut-off one and one with a foreign root must all load as no categories. The
  // model still holds category C on the first round, so this also proves that loading clears old
  // content.
  for (const char* bad : {"", "<BOOKMARK><CATEGORY", "<OTHER/>"}) {
    WriteBookmarkFile(bad);
    LoadBookmarkCategories(model);
    EXPECT_TRUE(model.empty()) << bad;
    // Starting from 5 shows that a failed search overwrites the caller's index with -1.
    int index = 5;
    EXPECT_FALSE(FindBookmarkCategory("C", &index));
    EXPECT_EQ(index, -1);
  }
}

TEST_F(Bookmarks, CategoriesAreAddedRenamedFoundAndDeletedWithinTheirLimits) {
  // Starting without any category makes each new index equal the loop counter, which proves that
  // categories are appended at the end.
  WriteBookmarkFile("<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK>\n</BOOKMARK>\n");
  for (int i = 0; i < kMaxBookmarkCategories; ++i) {
    CString name;
    name.Format("Cat%d", i);
    int index = -1;
    ASSERT_TRUE(AddBookmarkCategoryNamed(name, &index, nullptr)) << i;
    EXPECT_EQ(index, i);
  }
  int index = -1;
  EXPECT_FALSE(AddBookmarkCategoryNamed("More", &index, nullptr));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(host.messages, std::vector<UINT>{IDS_BM_TOO_MANY_CATEGORIES});

  ASSERT_TRUE(DeleteBookmarkCategory(0));
  // Twenty categories less one leaves indexes 0 to 18, so 19 is the first one out of range.
  EXPECT_FALSE(DeleteBookmarkCategory(19));
  host.messages.clear();
  EXPECT_FALSE(AddBookmarkCategoryNamed("cat5", &index, nullptr)) << "names differ only in case";
  EXPECT_EQ(host.messages, std::vector<UINT>{IDS_BM_NAME_USED});

  ASSERT_TRUE(FindBookmarkCategory("CAT7", &index));
  // Cat7 stood at index 7 and moved down by one when Cat0 was deleted; an index held across a
  // deletion is stale.
  EXPECT_EQ(index, 6);
  EXPECT_FALSE(RenameBookmarkCategoryTo(index, "Cat7", "CAT7", nullptr)) << "its own name in another case";
  EXPECT_FALSE(RenameBookmarkCategoryTo(index, "Cat7", "cat8", nullptr));
  EXPECT_EQ(host.messages.back(), (UINT)IDS_BM_NAME_USED);
  ASSERT_TRUE(RenameBookmarkCategoryTo(index, "Cat7", "Seven", nullptr));
  const auto names = CategoryNames();
  ASSERT_EQ(names.size(), 19u);
  EXPECT_EQ(names[0], "Cat1");
  EXPECT_EQ(names[6], "Seven");
  // Index 19 is again just past the end, and the rename must fail there too.
  EXPECT_FALSE(RenameBookmarkCategoryTo(19, "x", "y", nullptr));
}

TEST_F(Bookmarks, AnAppendedLinkIsFoundAtAnyDepthOfItsCategoryOnly) {
  WriteBookmarkFile(
      "<?xml version='1.0' encoding='big5' ?><BOOKMARK><CATEGORY Name='A'><FOLDER Name='F'/></CATEGORY>"
      "<CATEGORY Name='B'/></BOOKMARK>");
  MSXML2::IXMLDOMDocument doc;
  MSXML2::IXMLDOMNode root;
  ASSERT_TRUE(OpenBookmarkDocument(doc, root));
  MSXML2::IXMLDOMNode folder = root.selectSingleNode("CATEGORY/FOLDER");
  // The link is passed in already escaped once, and writing it to XML escapes it again. Loading
  // undoes one level and DecodeBookmarkUrl the other, which gives the plain ampersand expected at
  // the end.
  ASSERT_TRUE(AppendBookmarkItem(doc, folder, "http://h/?a=1&amp;b=2", "Deep Link"));
  EXPECT_TRUE(BookmarkTextExists("deep link", 0));
  EXPECT_FALSE(BookmarkTextExists("Deep Link", 1));
  // Only categories 0 and 1 exist, so an index past the end must simply find nothing.
  EXPECT_FALSE(BookmarkTextExists("Deep Link", 2));
  CBMCategoryArray model;
  // Loading afresh from disk shows that AppendBookmarkItem saved the file and did not just change
  // the open document.
  LoadBookmarkCategories(model);
  const auto* f = static_cast<CBMFolder*>(model[0].m_children[0].get());
  ASSERT_EQ(f->m_children.size(), 1u);
  EXPECT_EQ(DecodeBookmarkUrl(static_cast<CBMItem*>(f->m_children[0].get())->m_strUrl), "http://h/?a=1&b=2");
}

// Sixteen bytes are kept whole and the seventeenth brings the dots. Eight double-byte characters
// fill 16 bytes exactly; nine take 18 and are cut back to eight. In the mixed case the eighth
// character covers bytes 16 and 17, so it is kept whole and 17 bytes remain before the dots.
TEST(BookmarkTexts, CaptionsAreCutAtACharacterBoundaryAfterSixteenBytes) {
  const CString eight = ACP("一二三四五六七八");
  const CString nine = ACP("一二三四五六七八九");
  const CString mixed = CString("a") + ACP("一二三四五六七八九");  // byte 16 inside the eighth character
  const struct {
    CString in, out;
  } cases[] = {{"short", "short"},
               {"exactly16bytes!!", "exactly16bytes!!"},
               {"seventeen bytes!!", "seventeen bytes!..."},
               {eight, eight},
               {nine, eight + "..."},
               {mixed, CString("a") + eight + "..."}};
  for (const auto& c : cases) EXPECT_EQ(ShortenBookmarkCaption(c.in), c.out) << (LPCSTR)c.in;
}

// The two digit strings are 61 and 62 bytes long and sit on either side of the limit. A message of
// 0 means the host recorded none.
TEST_F(Bookmarks, TheNameCheckTrimsAndRefusesEmptyBadAndLongNames) {
  const struct {
    const char* in;
    bool ok;
    const char* out;
    UINT message;
  } cases[] = {{"  Mine ", true, "Mine", 0},
               {"   ", false, "", IDS_BM_NAME_EMPTY},
               {"a/b", false, "", 0},
               {"1234567890123456789012345678901234567890123456789012345678901", true,
                "1234567890123456789012345678901234567890123456789012345678901", 0},
               {"12345678901234567890123456789012345678901234567890123456789012", false, "", IDS_BM_NAME_TOO_LONG}};
  for (const auto& c : cases) {
    host.messages.clear();
    CString name = c.in;
    EXPECT_EQ(CBMNameDlg::CheckName(nullptr, name) != FALSE, c.ok) << c.in;
    // The resulting text is compared only for accepted names; what a refused name is left as is
    // not part of this check.
    if (c.ok) {
      EXPECT_EQ(name, c.out);
    }
    EXPECT_EQ(host.messages.empty() ? 0u : host.messages[0], c.message) << c.in;
  }
}

}  // namespace
