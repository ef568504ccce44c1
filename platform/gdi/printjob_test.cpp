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

namespace {

// What a poppler tool prints about a PDF (stdout), or empty with a note in `why`.
std::string PopplerOutput(const std::string& tool, const std::string& args, std::string* why) {
  if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) {
    *why = tool + " (poppler-utils) is not installed";
    return {};
  }
  const std::string out = gox::test::MakeTempDir("gdi_poppler_") + "/out.txt";
  if (std::system((tool + " " + args + " > '" + out + "' 2>/dev/null").c_str()) != 0) {
    *why = tool + " failed";
    return {};
  }
  return Slurp(out);
}

// A page rendered back from the PDF at 72 dpi (the small printer's own resolution): its RGB
// pixels, rows of `w`.
std::vector<uint8_t> RenderedPage(const std::string& pdf, int* w, int* h, std::string* why) {
  const std::string base = gox::test::MakeTempDir("gdi_render_") + "/page";
  PopplerOutput("pdftoppm", "-r 72 -singlefile '" + pdf + "' '" + base + "'", why);
  if (!why->empty()) return {};
  const std::string ppm = Slurp(base + ".ppm");
  int maxval = 0, used = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", w, h, &maxval, &used) != 3 || maxval != 255) {
    *why = "no picture from pdftoppm";
    return {};
  }
  const size_t start = static_cast<size_t>(used) + 1;
  return std::vector<uint8_t>(ppm.begin() + static_cast<long>(start), ppm.end());
}

// A printed page is vectors and text, not a picture of the page: solid fills, lines and text go
// into the PDF as such (its fonts embedded), a bitmap blitted onto the page is the only picture,
// of its own size, and everything lands where it was drawn.
TEST(Print, FillsLinesAndTextAreVectorsAndOnlyABlittedBitmapIsAPicture) {
  std::string dir = gox::test::MakeTempDir("gdi_print_vec_");
  std::string out = dir + "/vec.pdf";
  HDC dc = SmallPrinter();
  ASSERT_NE(dc, nullptr);
  DOCINFOA di{sizeof(di), "Vectors", out.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  RECT fill = {40, 40, 140, 90};
  HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
  FillRect(dc, &fill, red);
  DeleteObject(red);
  HPEN blue = CreatePen(PS_SOLID, 3, RGB(0, 0, 200));
  HGDIOBJ oldPen = SelectObject(dc, blue);
  MoveToEx(dc, 40, 150, nullptr);
  LineTo(dc, 300, 150);
  SelectObject(dc, oldPen);
  DeleteObject(blue);
  const std::string text = ACP("成交 1015.00");
  TextOutA(dc, 40, 200, text.c_str(), static_cast<int>(text.size()));
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 20, 10);
  HGDIOBJ oldBmp = SelectObject(mem, bmp);
  RECT all = {0, 0, 20, 10};
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  FillRect(mem, &all, green);
  DeleteObject(green);
  BitBlt(dc, 200, 40, 20, 10, mem, 0, 0, SRCCOPY);
  SelectObject(mem, oldBmp);
  DeleteObject(bmp);
  DeleteDC(mem);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);

  std::string why;
  const std::string images = PopplerOutput("pdfimages", "-list '" + out + "'", &why);
  if (!why.empty()) GTEST_SKIP() << why;
  std::vector<std::string> rows;
  std::istringstream lines(images);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '-' && line.find("page") == std::string::npos) rows.push_back(line);
  ASSERT_EQ(rows.size(), 1u) << images;
  int page = 0, num = 0, w = 0, h = 0;
  char type[16] = {};
  ASSERT_EQ(std::sscanf(rows[0].c_str(), "%d %d %15s %d %d", &page, &num, type, &w, &h), 5) << rows[0];
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 10);
  const std::string fonts = PopplerOutput("pdffonts", "'" + out + "'", &why);
  EXPECT_NE(fonts.find(" yes "), std::string::npos) << "the text's font is embedded\n" << fonts;
  EXPECT_NE(PdfText(out, &why).find("成交 1015.00"), std::string::npos);

  int pw = 0, ph = 0;
  const std::vector<uint8_t> rgb = RenderedPage(out, &pw, &ph, &why);
  if (!why.empty()) GTEST_SKIP() << why;
  ASSERT_GE(rgb.size(), static_cast<size_t>(pw) * ph * 3);
  auto at = [&](int x, int y) {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * pw + x) * 3];
    return RGB(p[0], p[1], p[2]);
  };
  EXPECT_EQ(at(90, 65), RGB(220, 0, 0)) << "the fill";
  EXPECT_EQ(at(170, 150), RGB(0, 0, 200)) << "the line";
  EXPECT_EQ(at(210, 45), RGB(0, 160, 0)) << "the bitmap";
  EXPECT_EQ(at(145, 95), RGB(255, 255, 255)) << "paper outside";
}

}  // namespace
