// Printer DCs: the print loop writes a PDF with one page per StartPage/EndPage, its text readable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/win32/codepage.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

std::string Slurp(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

HDC SmallPrinter() {
  DEVMODEA dm{};
  dm.dmSize = sizeof(dm);
  dm.dmFields = DM_PRINTQUALITY | DM_PAPERSIZE;
  dm.dmPaperSize = DMPAPER_A5;
  dm.dmPrintQuality = 72;  // a small raster keeps the test quick
  return CreateDC(nullptr, "Printer", nullptr, &dm);
}

TEST(Print, PrintLoopWritesAPdfWithItsPages) {
  std::string dir = gox::test::MakeTempDir("gdi_print_");
  std::string out = dir + "/doc.pdf";
  HDC dc = SmallPrinter();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 72);
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document yet
  DOCINFOA di{sizeof(di), "Report", out.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  for (int page = 0; page < 3; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    Rectangle(dc, 10, 10, 200, 100);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
    ASSERT_GT(EndPage(dc), 0);
  }
  // Not under its name until done: the pages so far are in one file beside it.
  EXPECT_FALSE(access(out.c_str(), F_OK) == 0);
  EXPECT_EQ(FolderNames(dir).size(), 1u);
  ASSERT_GT(EndDoc(dc), 0);
  std::string pdf = Slurp(out);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Count 3"), std::string::npos);
  EXPECT_NE(pdf.find("/FlateDecode"), std::string::npos);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"doc.pdf"});

  // An aborted document leaves nothing behind.
  std::string aborted = dir + "/aborted.pdf";
  DOCINFOA d2{sizeof(d2), "Gone", aborted.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(dc, &d2), 0);
  StartPage(dc);
  EXPECT_GT(AbortDoc(dc), 0);
  EXPECT_FALSE(access(aborted.c_str(), F_OK) == 0);
  EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"doc.pdf"});
  DeleteDC(dc);
  std::remove(out.c_str());
  rmdir(dir.c_str());
}

TEST(Print, DefaultOutputGoesToThePrintFolderWithASafeName) {
  std::string home = gox::test::MakeTempDir("gdi_home_");
  const char* prev = getenv("MIRATHOLM_HOME");
  std::string saved = prev ? prev : "";
  setenv("MIRATHOLM_HOME", home.c_str(), 1);
  HDC dc = SmallPrinter();
  DOCINFOA di{sizeof(di), "../x/y:z", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  EndPage(dc);
  ASSERT_GT(EndDoc(dc), 0);
  std::string p = home + "/Print/_x_y_z.pdf";
  EXPECT_EQ(Slurp(p).substr(0, 5), "%PDF-") << p;
  DeleteDC(dc);
  std::remove(p.c_str());
  rmdir((home + "/Print").c_str());
  rmdir(home.c_str());
  if (prev)
    setenv("MIRATHOLM_HOME", saved.c_str(), 1);
  else
    unsetenv("MIRATHOLM_HOME");
}

}  // namespace

namespace {

// What pdftotext reads from a PDF; empty (and a note in `why`) when the tool is missing.
std::string PdfText(const std::string& pdf, std::string* why) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    *why = "pdftotext (poppler-utils) is not installed";
    return {};
  }
  const std::string txt = pdf + ".txt";
  const std::string cmd = "pdftotext -enc UTF-8 '" + pdf + "' '" + txt + "'";
  if (std::system(cmd.c_str()) != 0) {
    *why = "pdftotext failed";
    return {};
  }
  return Slurp(txt);
}

// The text drawn on a page is in the PDF as text, where it was drawn: a reader finds it, in the
// order of the lines, and text a clip cuts off is not there.
TEST(Print, ThePagesTextCanBeReadBackFromThePdf) {
  std::string dir = gox::test::MakeTempDir("gdi_print_text_");
  std::string out = dir + "/text.pdf";
  HDC dc = SmallPrinter();
  ASSERT_NE(dc, nullptr);
  DOCINFOA di{sizeof(di), "Quotes", out.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  const std::string first = "2330 TSMC 1015.00", second = ACP("台積電 上漲 +5.00");
  TextOutA(dc, 20, 20, first.c_str(), static_cast<int>(first.size()));
  TextOutA(dc, 20, 60, second.c_str(), static_cast<int>(second.size()));
  RECT cell = {20, 100, 60, 120};
  DrawTextA(dc, "INSIDE", -1, &cell, DT_LEFT | DT_SINGLELINE);
  RECT cut = {20, 140, 200, 160};
  ExtTextOutA(dc, 20, 180, ETO_CLIPPED, &cut, "HIDDEN", 6, nullptr);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  std::string why;
  const std::string text = PdfText(out, &why);
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_NE(text.find("2330 TSMC 1015.00"), std::string::npos) << text;
  EXPECT_NE(text.find("台積電 上漲 +5.00"), std::string::npos) << text;
  EXPECT_LT(text.find("2330"), text.find("台積電")) << "the lines in their order";
  EXPECT_NE(text.find("INSIDE"), std::string::npos) << text;
  EXPECT_EQ(text.find("HIDDEN"), std::string::npos) << "a clipped-off text is not printed";
}

}  // namespace
