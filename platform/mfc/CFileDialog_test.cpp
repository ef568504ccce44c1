// CFileDialog: filter texts, pattern matching, the folder listing the dialog shows, and the
// answer buffer walked by GetNextPathName.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/mfc/CFileDialog.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the pairs into std::string so that gtest compares and prints them by content.
Pairs Plain(const std::vector<std::pair<CString, CString>>& v) {
  Pairs out;
  for (auto& [a, b] : v) out.emplace_back(static_cast<LPCSTR>(a), static_cast<LPCSTR>(b));
  return out;
}

TEST(CFileDialogTest, FiltersFromBarsOrNuls) {
  struct {
    const char* filter;
    Pairs want;
  } cases[] = {
      {"Text (*.txt)|*.txt||", {{"Text (*.txt)", "*.txt"}}},
      {"Log Files (*.log)|*.log|All Files (*.*)|*.*||", {{"Log Files (*.log)", "*.log"}, {"All Files (*.*)", "*.*"}}},
      {"CSV File (*.csv) |*.csv||", {{"CSV File (*.csv)", "*.csv"}}},
      {"Images|*.bmp;*.png|", {{"Images", "*.bmp;*.png"}}},
      {"Dangling label only|", {}},
  };
  // Each text goes through the constructor, which stores the filter in lpstrFilter, and back
  // through ParseFilter, so the two are checked as a pair. The rows show that the blank before a
  // bar is trimmed from the label, that one closing bar does as well as two, and that a label
  // without a pattern gives no entry.
  for (auto& c : cases) {
    CFileDialog dlg(TRUE, nullptr, nullptr, 0, c.filter);
    EXPECT_EQ(Plain(CFileDialog::ParseFilter(dlg.m_ofn.lpstrFilter)), c.want) << c.filter;
  }
  // Already NUL-separated, as callers build from resource strings.
  const char nul[] = "Web page (*.htm)\0*.htm\0\0";
  // ParseFilter gets only a pointer, so the list has to end in an empty string: the two NULs after
  // "*.htm" are what stops it.
  EXPECT_EQ(Plain(CFileDialog::ParseFilter(nul)), (Pairs{{"Web page (*.htm)", "*.htm"}}));
  // A "|" that is the trail byte of a double-byte character stays in the label.
  std::string big = std::string("\xA6\x7C") + "|*.x||";  // A6 7C: one Big5 character ending in '|'
  CFileDialog dbcs(TRUE, nullptr, nullptr, 0, big.c_str());
  // Whether A6 begins a two-byte character depends on the active code page, so the result is
  // checked only under 950.
  if (GetACP() == 950) {
    EXPECT_EQ(Plain(CFileDialog::ParseFilter(dbcs.m_ofn.lpstrFilter)), (Pairs{{"\xA6\x7C", "*.x"}}));
  }
  // Without a filter argument lpstrFilter stays null, and the flags left at their default include
  // both the hidden read-only box and the overwrite prompt.
  CFileDialog none(FALSE);
  EXPECT_EQ(none.m_ofn.lpstrFilter, nullptr);
  EXPECT_EQ(none.m_ofn.Flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
}

TEST(CFileDialogTest, PatternsAndDefaultExtension) {
  struct {
    const char* name;
    const char* patterns;
    bool want;
  } cases[] = {
      {"a.txt", "*.txt", true},     {"A.TXT", "*.txt", true},        {"a.txt.bak", "*.txt", false},
      {"README", "*.*", true},      {"b.log", "*.txt; *.log", true}, {"c.csv", "*.txt;*.log", false},
      {"q1.dat", "q?.dat", true},   {"q12.dat", "q?.dat", false},    {"x", "", false},
  };
  // "*.*" also takes names without a dot, such as README, while an empty pattern list takes
  // nothing. Case is ignored, blanks after ';' are skipped, and '?' stands for exactly one
  // character: "q?.dat" takes q1.dat but not q12.dat.
  for (auto& c : cases) EXPECT_EQ(CFileDialog::MatchesPatterns(c.name, c.patterns) != FALSE, c.want) << c.name << " " << c.patterns;
  // The three spellings all reduce to the bare "csv", the form in which ResolveName is given its
  // default extension below.
  for (const char* ext : {"csv", ".csv", "*.csv"}) {
    CFileDialog d(FALSE, ext);
    EXPECT_STREQ(d.m_ofn.lpstrDefExt, "csv") << ext;
  }
}

TEST(CFileDialogTest, TypedNamesBecomeFullPaths) {
  struct {
    const char* typed;
    const char* defExt;
    const char* want;
    bool different;
  } cases[] = {
      {"quotes", "csv", "C:\\Data\\quotes.csv", false},
      {"quotes.CSV", "csv", "C:\\Data\\quotes.CSV", false},
      {"quotes.txt", "csv", "C:\\Data\\quotes.txt", true},
      {"quotes.", "csv", "C:\\Data\\quotes", true},
      {"quotes", "", "C:\\Data\\quotes", false},
      {"..\\Other\\a", "log", "C:\\Other\\a.log", false},
      {"C:\\User\\b.log", "log", "C:\\User\\b.log", false},
      {"sub.d\\c", "htm", "C:\\Data\\sub.d\\c.htm", false},
      {"/proc/none/q", "csv", "Z:\\proc\\none\\q.csv", false},  // a Linux path, not one under the data root
  };
  // The default extension is added only when the last part of the name has no dot: "sub.d\c"
  // becomes "sub.d\c.htm", because the dot belongs to the folder. A closing dot asks for no
  // extension, so "quotes." becomes "quotes" and counts as different from "csv".
  for (auto& c : cases) {
    // The flag is already set on entry, so the rows that expect false prove that ResolveName
    // clears it. OFN_HIDEREADONLY rides along to show that other bits are kept.
    DWORD flags = OFN_EXTENSIONDIFFERENT | OFN_HIDEREADONLY;
    EXPECT_STREQ(CFileDialog::ResolveName("C:\\Data", c.typed, c.defExt, &flags), c.want) << c.typed;
    EXPECT_EQ((flags & OFN_EXTENSIONDIFFERENT) != 0, c.different) << c.typed;
    EXPECT_TRUE(flags & OFN_HIDEREADONLY);
  }
}

TEST(CFileDialogTest, ListsSubFoldersThenMatchingFiles) {
  std::string root = gox::test::MakeTempDir("filedlg.");
  ASSERT_FALSE(root.empty());
  const char* old = std::getenv("MIRATHOLM_HOME");
  // Copied before setenv, which may invalidate the text getenv returned. From here on the old
  // pointer only tells whether the variable was set.
  std::string oldHome = old ? old : "";
  setenv("MIRATHOLM_HOME", root.c_str(), 1);
  mkdir((root + "/Data").c_str(), 0700);
  mkdir((root + "/Data/zeta").c_str(), 0700);
  mkdir((root + "/Data/Alpha").c_str(), 0700);
  // The files differ in case, extension and leading dot, so the listings below show the effect of
  // the pattern and of the hidden-file flag.
  for (const char* f : {"b.txt", "A.TXT", "c.log", ".hidden.txt"}) std::ofstream(root + "/Data/" + f) << "x";
  auto names = [](const std::vector<CString>& v) {
    std::vector<std::string> out;
    for (auto& s : v) out.push_back(static_cast<LPCSTR>(s));
    return out;
  };
  // Sub-folders are listed in brackets whatever the pattern says. Among the files "*.txt" also
  // takes A.TXT, and .hidden.txt is left out because its leading dot makes it hidden.
  EXPECT_EQ(names(CFileDialog::ListFolder("C:\\Data", "*.txt", 0)),
            (std::vector<std::string>{"[..]", "[Alpha]", "[zeta]", "A.TXT", "b.txt"}));
  // A closing backslash on the folder makes no difference to the entries.
  EXPECT_EQ(names(CFileDialog::ListFolder("C:\\Data\\", "*.*", OFN_FORCESHOWHIDDEN)),
            (std::vector<std::string>{"[..]", "[Alpha]", "[zeta]", ".hidden.txt", "A.TXT", "b.txt", "c.log"}));
  // A folder that does not exist still offers the way up, so the user is not stuck there.
  EXPECT_EQ(names(CFileDialog::ListFolder("C:\\Data\\none", "*.*", 0)), (std::vector<std::string>{"[..]"}));
  // The data root ("C:\\") is a folder of the Linux tree, which goes on above it up to "/".
  EXPECT_EQ(names(CFileDialog::ListFolder("C:\\", "*.none", 0)).front(), "[..]");
  EXPECT_NE(names(CFileDialog::ListFolder("Z:\\", "*.none", 0)).front(), "[..]");
  if (old) setenv("MIRATHOLM_HOME", oldHome.c_str(), 1);
  else unsetenv("MIRATHOLM_HOME");
  (void)std::system(("rm -rf '" + root + "'").c_str());
}

TEST(CFileDialogTest, PathPartsAndMultipleNames) {
  // The path parts come from the name given to the constructor; the dialog need not have run.
  CFileDialog single(TRUE, "log", "C:\\User\\LOG\\20240105.log");
  EXPECT_STREQ(single.GetPathName(), "C:\\User\\LOG\\20240105.log");
  EXPECT_STREQ(single.GetFileName(), "20240105.log");
  EXPECT_STREQ(single.GetFileExt(), "log");
  EXPECT_STREQ(single.GetFileTitle(), "20240105");
  EXPECT_STREQ(single.GetFolderPath(), "C:\\User\\LOG");
  // With one name there is a single step: the call returns the whole path and sets the position to
  // null.
  POSITION pos = single.GetStartPosition();
  EXPECT_STREQ(single.GetNextPathName(pos), "C:\\User\\LOG\\20240105.log");
  EXPECT_EQ(pos, nullptr);

  CFileDialog multi(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
  char buf[64];
  // The folder comes first, then the bare names, each ended by a NUL, and an empty string closes
  // the list. The 22 bytes are 8 + 6 + 6 for the three strings and 2 more NULs.
  memcpy(buf, "C:\\Data\0a.txt\0b.txt\0\0", 22);
  multi.m_ofn.lpstrFile = buf;
  multi.m_ofn.nMaxFile = sizeof buf;
  std::vector<std::string> paths;
  // GetNextPathName joins the folder to each name and nulls the position after the last one, which
  // ends the loop.
  for (POSITION p = multi.GetStartPosition(); p != nullptr;) paths.push_back(static_cast<LPCSTR>(multi.GetNextPathName(p)));
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\Data\\a.txt", "C:\\Data\\b.txt"}));
  // An empty first string means no answer, so there is no start position.
  buf[0] = '\0';
  EXPECT_EQ(multi.GetStartPosition(), nullptr);
}

// A save dialog names its folder by the Linux path and takes a typed Linux path.
class PeekDialog : public CFileDialog {
 public:
  using CFileDialog::CFileDialog;
  // The caller sets typed before DoModal; shown is filled while the dialog starts and read after
  // it has closed.
  CString shown, typed;
  BOOL OnInitDialog() override {
    // The base class goes first, so that the folder text is in place before it is read. IDOK is
    // posted rather than sent, so it is handled only after this method has returned.
    CFileDialog::OnInitDialog();
    GetDlgItemText(stc4, shown);
    SetDlgItemText(edt1, typed);
    PostMessage(WM_COMMAND, IDOK, 0);
    return FALSE;
  }
};

TEST(CFileDialogTest, FoldersAreShownAndTypedByTheirLinuxPaths) {
  std::string root = gox::test::MakeTempDir("filedlg.");
  ASSERT_FALSE(root.empty());
  const char* old = std::getenv("MIRATHOLM_HOME");
  std::string oldHome = old ? old : "";
  setenv("MIRATHOLM_HOME", root.c_str(), 1);
  mkdir((root + "/Excel").c_str(), 0700);
  // A second folder outside the data root, so the typed path cannot be one that lies under C:\.
  const std::string other = gox::test::MakeTempDir("filedlg-out.");
  PeekDialog dlg(FALSE, "*.csv", nullptr, OFN_PATHMUSTEXIST);
  dlg.m_ofn.lpstrInitialDir = "C:\\Excel";
  // The typed name has no extension, so the default one from "*.csv" is added and q becomes q.csv.
  // The file itself need not exist; OFN_PATHMUSTEXIST concerns its folder.
  dlg.typed = (other + "/q").c_str();
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.shown, (root + "/Excel").c_str());
  EXPECT_EQ(PosixPathFromWin(dlg.GetPathName()), other + "/q.csv");
  if (old) setenv("MIRATHOLM_HOME", oldHome.c_str(), 1);
  else unsetenv("MIRATHOLM_HOME");
  (void)std::system(("rm -rf '" + root + "' '" + other + "'").c_str());
}

}  // namespace
