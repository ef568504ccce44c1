// Auto-play lists: the file's round trip, the set's operations, the file rewrite, and the
// player rotating the pages on time.
#include "miratholm/docview/CAutoPlayList.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace {

// Gives each test a fresh temporary folder and keeps it in two spellings: dir_ is the POSIX path
// for streams and the shell, folder_ the Windows path that Load, Save and ReplaceInFile take.
class AutoPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so the template has
    // to be a writable string.
    std::string tmpl = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/autoplay-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    folder_ = WinPathFromPosix(dir_).c_str();
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string File() const {
    // Binary mode keeps the line ends as they are on disk, so the tests can compare the file byte
    // for byte. A file that cannot be opened reads as an empty string.
    std::ifstream in(dir_ + "/AutoPlayList.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Builds a list on the heap with a newly made ID, so two lists from here can be told apart even
  // under the same name.
  static CAutoPlayList* List(const char* name, std::initializer_list<CAutoPlayItem> items) {
    auto* list = new CAutoPlayList;
    list->SetName(name);
    list->SetID(NewAutoPlayListID());
    for (const auto& i : items) list->AddItem(i);
    return list;
  }
  std::string dir_;
  CString folder_;
};

TEST_F(AutoPlay, ListsRoundTripThroughTheFileWithTheirSpecialCharacters) {
  CAutoPlayListSet set;
  // The items carry non-ASCII text, a backslash and the characters XML reserves. In the file & has
  // to appear as &amp; and the double quote as &quot;, and loading has to turn them back.
  set.Add(List("Morning", {{ACP("台股"), "page://[Mirat.RCFILE]\\TWQuote", 15}, {"Q&A <'x'>", "http://h/?a=1&b=\"2\"", 5}}));
  set.Add(List("Empty", {}));
  ASSERT_TRUE(set.Save(folder_));
  EXPECT_NE(File().find("<AutoPlayList>\n\t<List Name = 'Morning' ID = '"), std::string::npos);
  EXPECT_NE(File().find("Url = 'http://h/?a=1&amp;b=&quot;2&quot;' Time = '5' />\n"), std::string::npos);

  CAutoPlayListSet back;
  ASSERT_TRUE(back.Load(folder_));
  ASSERT_EQ(back.GetCount(), 2);
  CAutoPlayList *a = nullptr, *orig = nullptr;
  ASSERT_TRUE(back.GetAt(0, a));
  set.GetAt(0, orig);
  EXPECT_EQ(a->GetName(), "Morning");
  EXPECT_EQ(a->GetID(), orig->GetID());
  ASSERT_EQ(a->GetItemCount(), 2);
  for (int i = 0; i < 2; ++i) {
    CAutoPlayItem x, y;
    a->GetItem(i, x);
    orig->GetItem(i, y);
    EXPECT_TRUE(x == y) << i;
  }
  // Comparing the formatted text of both sets also covers what the loop above leaves out, such as
  // the list without items.
  EXPECT_EQ(set.Format(), back.Format());

  // A failed load does not keep the old content: back held two lists and is left with none.
  EXPECT_FALSE(back.Load(WinPathFromPosix(dir_ + "/none").c_str()));
  EXPECT_EQ(back.GetCount(), 0);
  EXPECT_FALSE(set.Save(WinPathFromPosix(dir_ + "/no/such").c_str()));
}

TEST_F(AutoPlay, TheSetFindsReplacesAndRemovesListsByIdAndKeepsSelections) {
  CAutoPlayListSet set;
  EXPECT_FALSE(set.Add(nullptr));
  CAutoPlayList* one = List("One", {});
  set.Add(one);
  set.Add(List("Two", {}));
  // Copied before the replacement below, so that the ID can still be looked up once another list
  // stands in the place of this one.
  const CString id = one->GetID();
  // Upper-case hex groups of 8-4-4-4-12, except the third, which is lower-case.
  const std::string shape = "HHHHHHHH-HHHH-hhhh-HHHH-HHHHHHHHHHHH";
  const std::string text(id);
  ASSERT_EQ(text.size(), shape.size()) << text;
  for (size_t i = 0; i < shape.size(); ++i) {
    const char c = text[i];
    const bool ok = shape[i] == '-' ? c == '-'
                    : shape[i] == 'H' ? (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))
                                      : (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'));
    EXPECT_TRUE(ok) << text << " at " << i;
  }
  EXPECT_NE(id, NewAutoPlayListID());
  EXPECT_EQ(set.IndexOfID(id), 0);
  EXPECT_EQ(set.IndexOfID(""), -1);
  EXPECT_TRUE(set.ContainsName("Two"));
  EXPECT_FALSE(set.ContainsName("two")) << "names compare with case";
  CAutoPlayList* renamed = List("Uno", {{"p", "page://p", 10}});
  // List has already given the new list an ID of its own; it takes over the old one here so that
  // lookups by id go on finding an entry.
  renamed->SetID(id);
  ASSERT_TRUE(set.ReplaceByID(id, renamed));
  CString name;
  ASSERT_TRUE(set.GetNameByID(id, name));
  EXPECT_EQ(name, "Uno");
  EXPECT_EQ(set.IndexOfID(id), 0) << "the new list takes the old one's place";
  EXPECT_EQ(set.GetSelected(7), -1);
  // The selection is kept under a number chosen by the caller, here 7, and -1 means that none is
  // stored. RemoveAll forgets the selections along with the lists.
  set.SetSelected(7, 1);
  EXPECT_EQ(set.GetSelected(7), 1);
  EXPECT_TRUE(set.RemoveByID(id));
  EXPECT_FALSE(set.RemoveByID(id));
  EXPECT_EQ(set.GetCount(), 1);
  set.RemoveAll();
  EXPECT_EQ(set.GetSelected(7), -1);
}

TEST_F(AutoPlay, ReplacingTextInTheFileTrimsItsLines) {
  std::ofstream(dir_ + "/AutoPlayList.xml") << "<AutoPlayList>\n\t<List Name = 'A' ID = '1' >\n\t\t<Item Name = 'x' Url = "
                                               "'page://C:\\Old\\a.goxp' Time = '5' />\n\t</List>\n</AutoPlayList>";
  CAutoPlayListSet::ReplaceInFile("C:\\Old", "", folder_);  // nothing without a replacement
  // The tabs are still there, so the call without a replacement did not even rewrite the file; a
  // rewrite would have trimmed them.
  EXPECT_NE(File().find("\t\t<Item"), std::string::npos);
  // Besides the path, the rewrite drops the leading tabs and ends the last line with a newline,
  // which the input lacked.
  CAutoPlayListSet::ReplaceInFile("C:\\Old", "D:\\New", folder_);
  EXPECT_EQ(File(),
            "<AutoPlayList>\n<List Name = 'A' ID = '1' >\n<Item Name = 'x' Url = 'page://D:\\New\\a.goxp' Time = '5' />\n"
            "</List>\n</AutoPlayList>\n");
  // With no file in the folder the call simply has to return.
  CAutoPlayListSet::ReplaceInFile("a", "b", WinPathFromPosix(dir_ + "/none").c_str());
}

TEST(AutoPlayer, EachPageOpensOnTheTickAfterItsSecondsRanDownByHalvesAndTheListStartsAgain) {
  CAutoPlayList list;
  list.AddItem("A", "page://a", 3);
  list.AddItem("B", "page://b", 0);
  list.AddItem("C", "page://c", -4);  // read as no time
  CAutoPlayer player;
  CString url;
  ASSERT_TRUE(player.Start(list));
  EXPECT_EQ(player.GetCurrentIndex(), 0);
  // The main frame's timer ticks every 500 ms; the tick numbers that open a page.
  std::vector<std::pair<int, std::string>> opened;
  for (int tick = 1; tick <= 12; ++tick) {
    CString next;
    if (player.Tick(next)) opened.emplace_back(tick, std::string(next));
  }
  // Page A has 3 seconds, which is 6 ticks of 500 ms: it opens on tick 1, ticks 2 to 7 run the
  // time down and tick 8 opens B. B and C have no time to wait for, so C follows on tick 9 and A
  // comes round again on tick 10.
  EXPECT_EQ(opened, (std::vector<std::pair<int, std::string>>{
                        {1, "page://a"}, {8, "page://b"}, {9, "page://c"}, {10, "page://a"}}));
  // The index names the page that opens next, not the one on show: A opened on tick 10 and B, at
  // index 1, is waiting.
  EXPECT_EQ(player.GetCurrentIndex(), 1);

  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.GetCurrentIndex(), -1);
  EXPECT_FALSE(player.Tick(url));
  CAutoPlayList empty;
  EXPECT_FALSE(player.Start(empty));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.Tick(url));
}

}  // namespace
