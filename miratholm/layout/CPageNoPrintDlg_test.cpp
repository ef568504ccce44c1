/*
 * Checks the page-number table as rows, as an HTML page, as a PDF file and as a CUPS job, then the
 * dialog that gives numbers to pages. For each test the fixture brings up a headless display, an
 * owner window and a map that names the numbers 3 and 100. The dialogs are created modeless and
 * driven by WM_COMMAND through SendMessage, so the result can be checked as soon as the call
 * returns. The printing test puts a factory and a chooser in place of the user and takes both out
 * at its end.
 */
#include "miratholm/layout/CPageNoPrintDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/layout/CPageNoDlg.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/layout/PrintDialogSource.h"
#include "platform/gdi/cupsqueue_testutil.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/pathmap.h"

namespace {

class PageNoPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "pageno_test", arg1[] = "--headless";
    // The argument list has the form main gets: writable strings and a closing null, which the
    // count of 2 leaves out.
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    map.SetSystemPage(3, "u", "R&D");
    map.SetSystemPage(100, "u", "Plain");
  }
  void TearDown() override {
    // The owner is destroyed while the display is still up, and the pump runs between the two
    // steps.
    owner.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
  }
  CWnd owner;
  CPageNoMap map;
};

TEST_F(PageNoPrint, TheTableHasItsRowsAndNamesAsTheyAre) {
  const auto rows = BuildPageNoTableRows(map);
  // One row ahead of the keys, six rows with two function keys each, then 500 rows with two
  // numbers each.
  ASSERT_EQ(rows.size(), 1u + 6u + 500u);
  EXPECT_EQ(rows[1][0], "F1");
  EXPECT_EQ(rows[6][2], "F12");
  // Number n is in row 7 + n / 2, an even n in columns 0 and 1, an odd one in columns 2 and 3. So
  // 3 is in row 8, 100 in row 57 and 999 in row 506, the last.
  EXPECT_EQ(rows[7 + 1][2], "3");
  EXPECT_EQ(rows[7 + 1][3], "R&D") << "a name shows as it is written";
  EXPECT_EQ(rows[7 + 499][2], "999");
  EXPECT_EQ(rows[7 + 50][1], "Plain");
  EXPECT_TRUE(rows[7 + 2][1].IsEmpty());
}

TEST_F(PageNoPrint, TheDialogShowsTheTableAndPrintsItOnPagesOfItsOwn) {
  CPageNoPrintDlg dlg(&owner, &map);
  ASSERT_TRUE(dlg.Create(kPageNoPrintDialog, &owner));
  ASSERT_NE(dlg.GetHtml(), nullptr);
  EXPECT_NE(dlg.GetHtml()->m_hWnd, nullptr);
  EXPECT_GT(dlg.GetHtml()->GetPageHeight(), 1000) << "507 rows laid out";
  EXPECT_EQ(dlg.GetHtml()->GetKind(), 3) << "the table's own kind of HTML control";
  // Print and close are icon buttons.
  for (UINT id : {CPageNoPrintDlg::kPrint, CPageNoPrintDlg::kClose})
    EXPECT_NE(dynamic_cast<CGoxIconButton*>(dlg.GetDlgItem(static_cast<int>(id))), nullptr) << id;
  const std::string page = dlg.BuildPage().GetString();
  EXPECT_EQ(page.rfind("<STYLE", 0), 0u) << "the style block of the dialog's font comes first";
  // The rows hold the ampersand raw and the page holds it escaped; escaping it in both places
  // would show the entity to the reader.
  EXPECT_NE(page.find("R&amp;D"), std::string::npos);

  // The process id in the name keeps test runs that share a data root from writing the same file.
  const std::string pdf = GetDataRoot() + "/pageno-" + std::to_string(::getpid()) + ".pdf";
  ASSERT_TRUE(dlg.PrintTable("Main", pdf.c_str(), 72));
  std::ifstream in(pdf, std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  size_t pages = 0;
  // The search text also matches the page tree node, "/Type /Pages", so the 12 characters at each
  // hit are compared to leave that one out.
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  EXPECT_GT(pages, 5u) << "507 rows take several pages";
  std::remove(pdf.c_str());
  dlg.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(PageNoPrint, TheNumberDialogGivesNumbersPagesAndClearsThem) {
  map.SetUserPage(501, "/home/u/Pages/Day.goxp");
  CPageNoDlg dlg(&owner, &map);
  CString chosen = "/home/u/Pages/Night.goxp";
  // Answers with a fixed path, so that assigning a page opens no file dialog.
  dlg.SetPageChooser([&](CString* path) {
    *path = chosen;
    return TRUE;
  });
  ASSERT_TRUE(dlg.Create(kPageNoDialog, &owner));
  CListCtrl& list = dlg.GetList();
  // Row i stands for number 500 + i, so 501, named above, is in row 1.
  ASSERT_EQ(list.GetItemCount(), 500);
  EXPECT_EQ(list.GetItemText(0, 0), "500");
  EXPECT_EQ(list.GetItemText(1, 1), "Day");
  EXPECT_EQ(dlg.GetNamedCount(), 1);
  EXPECT_NE(list.GetItemState(0, LVIS_SELECTED), 0u) << "the first row starts selected";
  CWnd* clear = dlg.GetDlgItem(CPageNoDlg::kClear);
  EXPECT_FALSE(clear->IsWindowEnabled()) << "nothing to clear on an empty number";

  dlg.SendMessage(WM_COMMAND, CPageNoDlg::kAssign, 0);
  EXPECT_EQ(list.GetItemText(0, 1), "Night");
  CString url, name;
  EXPECT_TRUE(map.Lookup(500, url, name));
  EXPECT_EQ(url, chosen);
  EXPECT_TRUE(clear->IsWindowEnabled());
  EXPECT_TRUE(dlg.IsChanged());

  // Row 0 is still selected, so clearing takes both rows: the expected count goes to 0, not to 1.
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  dlg.SendMessage(WM_COMMAND, CPageNoDlg::kClear, 0);
  EXPECT_EQ(dlg.GetNamedCount(), 0);
  // url still holds the path of 500 from the lookup above, so finding it empty shows that Lookup
  // reset it.
  map.Lookup(501, url, name);
  EXPECT_TRUE(url.IsEmpty());
  dlg.DestroyWindow();
}

// The table's print button asks the program's print dialog; the table goes to the CUPS queue it
// chose, every page of it, and its text is there to read. A queue that is not there refuses the
// job, and the refusal says why.
TEST_F(PageNoPrint, ThePrintButtonSendsTheTableToTheQueueThePrintDialogChose) {
  gox::test::PrivateCups cups;
  std::string why;
  if (!cups.Start(&why)) GTEST_SKIP() << why;
  int asked = 0;
  // The lambda holds a reference to the local counter, so the factory must not stay set after this
  // test.
  SetPrintDialogFactory([&](CWnd* parent) {
    ++asked;
    return std::make_unique<CPrintDialog>(FALSE, PD_ALLPAGES, parent);
  });
  // Stands in for the user: it names the queue and answers OK without a dialog on screen.
  CPrintDialog::SetChooser([](CPrintDialog& dlg) {
    dlg.m_strPrinter = "testq";
    return static_cast<INT_PTR>(IDOK);
  });
  CPageNoPrintDlg dlg(&owner, &map);
  ASSERT_TRUE(dlg.Create(kPageNoPrintDialog, &owner));
  dlg.SendMessage(WM_COMMAND, CPageNoPrintDlg::kPrint, 0);
  EXPECT_EQ(asked, 1);
  const std::string printed = cups.PrintedFile();
  ASSERT_FALSE(printed.empty()) << cups.ErrorLog();
  std::ifstream in(printed, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t pages = 0;
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  EXPECT_GT(pages, 5u) << "507 rows take several pages";
  // pdftotext may not be installed; the text is checked when the shell finds it, the page count in
  // either case.
  if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
    const std::string txt = printed + ".txt";
    ASSERT_EQ(std::system(("pdftotext -enc UTF-8 '" + printed + "' '" + txt + "'").c_str()), 0);
    std::ifstream t(txt);
    const std::string text((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("R&D"), std::string::npos);
    EXPECT_NE(text.find("Plain"), std::string::npos);
  }
  CPrintDialog missing(FALSE);
  missing.m_strPrinter = "no-such-queue";
  CString refusal;
  EXPECT_FALSE(dlg.PrintTableTo(missing, "Main", &refusal));
  EXPECT_FALSE(refusal.IsEmpty());
  CPrintDialog::SetChooser({});
  SetPrintDialogFactory({});
  dlg.DestroyWindow();
}

}  // namespace
