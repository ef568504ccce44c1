// The document view printing a page into PDF files (each print area, a cancelled dialog) and
// saving its hosted window as a BMP file whose pixels are the window's.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/goxRcFile/goxRcFile.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CGoxPreviewView.h"
#include "miratholm/docview/CGoxPrintDialog.h"
#include "miratholm/docview/CGoxImageFileDialog.h"
#include "platform/gdi/cupsqueue_testutil.h"
#include "platform/mfc/CComboBox.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/docview/DocViewHost.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "platform/display/display.h"
#include "platform/gdi/surface.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int CountPdfPages(const std::string& pdf) {
  int n = 0;
  for (size_t at = pdf.find("/Type /Page "); at != std::string::npos; at = pdf.find("/Type /Page ", at + 1)) ++n;
  return n;
}

// The first page of a PDF file rendered back (pdftoppm of poppler-utils, with its size options,
// such as "-scale-to 100"): its RGB pixels, rows of w. False when the tool is missing or fails.
bool RenderPdfPage(const std::string& pdf, const std::string& size, int* w, int* h, std::vector<uint8_t>* rgb) {
  const std::string base = pdf + ".render";
  const std::string cmd = "pdftoppm " + size + " -f 1 -l 1 -singlefile '" + pdf + "' '" + base + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return false;
  const std::string ppm = ReadAll(base + ".ppm");
  ::unlink((base + ".ppm").c_str());
  int maxval = 0, used = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", w, h, &maxval, &used) != 3 || maxval != 255) return false;
  const size_t start = static_cast<size_t>(used) + 1, bytes = static_cast<size_t>(*w) * *h * 3;
  if (ppm.size() < start + bytes) return false;
  rgb->assign(ppm.begin() + static_cast<long>(start), ppm.begin() + static_cast<long>(start + bytes));
  return true;
}

class CPrintTestFrame : public CMDIFrameWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return active; }
  void SetActiveDesktopID(int id) override { active = id; }
  void AddChildFrame(CChildFrame* pFrame) override { frames.push_back(pFrame); }
  void RemoveChildFrame(CChildFrame* pFrame) override {
    for (auto it = frames.begin(); it != frames.end(); ++it)
      if (*it == pFrame) {
        frames.erase(it);
        break;
      }
  }
  BOOL HasDesktopFrame(int id) override { return FindDesktopFrame(id) != nullptr; }
  CChildFrame* FindDesktopFrame(int id) override {
    for (CChildFrame* f : frames)
      if (f->GetDesktopID() == id) return f;
    return nullptr;
  }
  BOOL ActivateDesktop(int id, BOOL, BOOL) override {
    CChildFrame* f = FindDesktopFrame(id);
    if (f == nullptr) return FALSE;
    MDIActivate(f);
    return TRUE;
  }
  void RenameSelectedPageDesktopTab(const CString&) override {}
  CString GetFrameSetting(LPCSTR name) override { return settings[name]; }
  void SetFrameSetting(LPCSTR name, const CString& value) override { settings[name] = value; }

  int active = -1;
  std::vector<CChildFrame*> frames;
  std::map<std::string, CString> settings;
};

class ViewPrintTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    const std::string root = GetDataRoot();
    ::mkdir((root + "/User").c_str(), 0700);
    ::mkdir((root + "/User/Data").c_str(), 0700);
    goxRcSetSysFolder(nullptr);
    goxRCSetPath(CString(WinPathFromPosix(root + "/User/Data").c_str()));
    goxRcDoResetSysFileByName(kSysPageQuote);
    std::string tmpl = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/viewprint-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    SetDocHost(&host_);
    frame_ = new CPrintTestFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
    frameWnd_ = frame_->m_hWnd;
    ::SetActiveWindow(frame_->m_hWnd);
    tmpl_ = std::make_unique<CgoxDocTemplate>(2, RUNTIME_CLASS(CgoxDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CgoxView));
    tmpl_->SetMainFrame(frame_);
    CgoxDoc* doc = tmpl_->OpenInDesktop(CString("page://") + kRcFileMacro + kSysPageQuote, 0, 0);
    ASSERT_NE(doc, nullptr);
    view_ = FindGoxView(doc);
    ASSERT_NE(view_, nullptr);
    ASSERT_TRUE(view_->HasHostedWindow());
    usertest::Pump();
  }
  void TearDown() override {
    CPrintDialog::SetChooser({});
    // A test may have destroyed the frame, which deletes itself with its window.
    if (frame_ != nullptr && ::IsWindow(frameWnd_)) frame_->DestroyWindow();
    tmpl_.reset();
    SetDocHost(nullptr);
    usertest::Pump();
    UserTest::TearDown();
  }
  // Prints with the dialog answered: the range flags chosen, the PDF file named.
  void PrintWith(DWORD rangeFlags, int from, int to, const std::string& pdf, INT_PTR answer = IDOK) {
    CPrintDialog::SetChooser([=](CPrintDialog& dlg) {
      dlg.m_pd.Flags = (dlg.m_pd.Flags & ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION)) | rangeFlags;
      dlg.m_pd.nFromPage = static_cast<WORD>(from);
      dlg.m_pd.nToPage = static_cast<WORD>(to);
      dlg.m_strOutput = WinPathFromPosix(pdf).c_str();
      return answer;
    });
    view_->SendMessage(WM_COMMAND, 6008, 0);
  }

  CDocViewHost host_;
  CPrintTestFrame* frame_ = nullptr;
  HWND frameWnd_ = nullptr;
  std::unique_ptr<CgoxDocTemplate> tmpl_;
  CgoxView* view_ = nullptr;
  std::string dir_;
};

TEST_F(ViewPrintTest, EachPrintAreaWritesItsPagesAndACancelPrintsNothing) {
  struct Case {
    DWORD flags;
    int from, to;
    int area;   // the view's print area afterwards
    int pages;  // pages in the PDF file
  };
  // The whole view is one page; the active pane (placeholder) counts one page, and a page range
  // is cut to the pages there are.
  const Case cases[] = {{0, 1, 1, 1, 1}, {PD_SELECTION, 1, 1, 3, 1}, {PD_PAGENUMS, 1, 5, 2, 1}};
  int i = 0;
  for (const Case& c : cases) {
    const std::string pdf = dir_ + "/out" + std::to_string(i++) + ".pdf";
    PrintWith(c.flags, c.from, c.to, pdf);
    EXPECT_EQ(view_->GetPrintArea(), c.area) << pdf;
    EXPECT_EQ(CountPdfPages(ReadAll(pdf)), c.pages) << pdf;
    EXPECT_TRUE(frame_->IsWindowEnabled()) << "the frame is enabled again after the job";
  }
  EXPECT_EQ(view_->GetPrinterColorCount(), -1) << "the PDF printer has more than 256 colours";

  const std::string cancelled = dir_ + "/cancelled.pdf";
  PrintWith(0, 1, 1, cancelled, IDCANCEL);
  EXPECT_EQ(view_->GetPrintArea(), 0);
  struct stat st {};
  EXPECT_NE(::stat(cancelled.c_str(), &st), 0);
}

// How many message boxes a step showed (without a display each box is written to stderr and
// answered at once).
template <class Step>
int BoxesShownBy(Step step) {
  testing::internal::CaptureStderr();
  step();
  const std::string err = testing::internal::GetCapturedStderr();
  int n = 0;
  for (size_t at = err.find("message box ["); at != std::string::npos; at = err.find("message box [", at + 1)) ++n;
  return n;
}

TEST_F(ViewPrintTest, APrintFileThatCannotBeWrittenIsToldAndTheDialogKeepsIt) {
  const std::string plain = dir_ + "/plain.txt";
  std::ofstream(plain) << "x";
  struct Case {
    std::string path;
    BOOL writable;
  } cases[] = {
      {dir_ + "/out.pdf", TRUE},       {plain, TRUE},  // an existing file is overwritten
      {dir_ + "/gone/out.pdf", FALSE}, {plain + "/out.pdf", FALSE},
      {dir_, FALSE},                   {dir_ + "/", FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintFileWritable(WinPathFromPosix(c.path).c_str()), c.writable) << c.path;

  {
    CGoxPrintDialog dlg(FALSE, TRUE, 0, frame_);
    ASSERT_TRUE(dlg.Create(kGoxPrintDialog, frame_));
    dlg.ShowWindow(SW_SHOW);
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(CGoxPrintDialog::kPrinter));
    ASSERT_NE(combo, nullptr);
    combo->SetCurSel(combo->GetCount() - 1);  // the file printer
    const CString missing = WinPathFromPosix(dir_ + "/gone/out.pdf").c_str();
    dlg.SetDlgItemText(CGoxPrintDialog::kFile, missing);
    EXPECT_EQ(BoxesShownBy([&] { dlg.SendMessage(WM_COMMAND, IDOK, 0); }), 1) << "the refused file is told";
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd) && dlg.IsWindowVisible()) << "the dialog stays for another file";
    CString kept;
    dlg.GetDlgItemText(CGoxPrintDialog::kFile, kept);
    EXPECT_EQ(kept, missing);
    EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(CGoxPrintDialog::kFile)->m_hWnd);
    dlg.DestroyWindow();
  }
  // A job whose file goes wrong under way is told too; one written is not.
  EXPECT_EQ(BoxesShownBy([&] { PrintWith(0, 1, 1, dir_ + "/gone/job.pdf"); }), 1);
  EXPECT_TRUE(frame_->IsWindowEnabled());
  const std::string good = dir_ + "/job.pdf";
  EXPECT_EQ(BoxesShownBy([&] { PrintWith(0, 1, 1, good); }), 0);
  EXPECT_EQ(CountPdfPages(ReadAll(good)), 1);
}

// The print dialog offers the CUPS queues, the default one first and chosen, and the PDF file
// printer last (its file row only for it); a page printed to a queue is written there as a PDF.
TEST_F(ViewPrintTest, TheDialogOffersTheQueuesAndThePageGoesToTheOneChosen) {
  gox::test::PrivateCups cups;
  std::string why;
  if (!cups.Start(&why)) GTEST_SKIP() << why;
  {
    CGoxPrintDialog dlg(FALSE, TRUE, 0, frame_);
    ASSERT_TRUE(dlg.Create(kGoxPrintDialog, frame_));
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(CGoxPrintDialog::kPrinter));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 2);
    CString first;
    combo->GetLBText(0, first);
    EXPECT_EQ(first, CString("testq - Test queue"));
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_FALSE(dlg.GetDlgItem(CGoxPrintDialog::kFile)->IsWindowEnabled()) << "no file for a queue";
    combo->SetCurSel(1);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CGoxPrintDialog::kPrinter, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
    EXPECT_TRUE(dlg.GetDlgItem(CGoxPrintDialog::kFile)->IsWindowEnabled()) << "the file printer names its file";
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    usertest::Pump();
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep != nullptr && *keep != '\0') DisplayScreenshot(dlg.m_hWnd, (std::string(keep) + "/print_dialog.png").c_str());
    dlg.DestroyWindow();
  }
  CPrintDialog::SetChooser([](CPrintDialog& dlg) {
    dlg.m_strPrinter = "testq";
    return static_cast<INT_PTR>(IDOK);
  });
  view_->SendMessage(WM_COMMAND, 6008, 0);
  const std::string printed = cups.PrintedFile();
  ASSERT_FALSE(printed.empty()) << cups.ErrorLog();
  EXPECT_EQ(CountPdfPages(ReadAll(printed)), 1);
}

TEST(PreviewCursor, TheMagnifierShowsOnlyBelowStateEight) {
  for (int state = 0; state < CGoxPreviewView::kStates; ++state)
    EXPECT_EQ(CGoxPreviewView::ShowsMagnifier(state) != FALSE, state < 8) << state;
}

TEST_F(ViewPrintTest, SavedBitmapHoldsTheWindowsPixels) {
  CWnd* hosted = view_->GetHostedWnd();
  hosted->UpdateWindow();
  CRect rc;
  view_->GetClientRect(&rc);
  const std::string bmp = dir_ + "/view.bmp";
  ASSERT_TRUE(view_->SaveHostedBitmap(WinPathFromPosix(bmp).c_str(), 1));
  const std::string file = ReadAll(bmp);
  ASSERT_GT(file.size(), 54u);
  ASSERT_EQ(file.substr(0, 2), "BM");
  auto u32 = [&file](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(file[at])) | static_cast<uint32_t>(static_cast<uint8_t>(file[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(file[at + 2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(file[at + 3])) << 24;
  };
  const int w = static_cast<int>(u32(18)), h = static_cast<int>(u32(22));
  ASSERT_EQ(w, rc.Width());
  ASSERT_EQ(h, rc.Height());
  const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
  ASSERT_EQ(file.size(), 54 + row * static_cast<size_t>(h));
  // The hosted window sits at the top-left of the picture; its pixels are the window's.
  CClientDC dc(hosted);
  CRect hostRc;
  hosted->GetClientRect(&hostRc);
  int checked = 0, differing = 0;
  for (int y = 0; y < std::min(h, hostRc.Height()); y += 7)
    for (int x = 0; x < std::min(w, hostRc.Width()); x += 11) {
      const size_t at = 54 + static_cast<size_t>(h - 1 - y) * row + static_cast<size_t>(x) * 3;
      const COLORREF saved = RGB(static_cast<uint8_t>(file[at + 2]), static_cast<uint8_t>(file[at + 1]), static_cast<uint8_t>(file[at]));
      ++checked;
      if (saved != dc.GetPixel(x, y)) ++differing;
    }
  EXPECT_GT(checked, 100);
  EXPECT_EQ(differing, 0);

  // A name ending in ".png" is still saved as a bitmap: the save command appends ".bmp" and the
  // file holds the same picture in BMP form; no file of the chosen name appears.
  const std::string chosen = dir_ + "/view.png";
  CGoxImageFileDialog::SetAnswer([&chosen](CGoxImageFileDialog& dlg) {
    const std::string path = WinPathFromPosix(chosen);
    std::snprintf(dlg.m_ofn.lpstrFile, dlg.m_ofn.nMaxFile, "%s", path.c_str());
    dlg.m_ofn.nFileOffset = static_cast<WORD>(path.rfind('\\') + 1);
    return static_cast<INT_PTR>(IDOK);
  });
  view_->SendMessage(WM_COMMAND, 6009, 0);
  CGoxImageFileDialog::SetAnswer({});
  struct stat notThere {};
  EXPECT_NE(::stat(chosen.c_str(), &notThere), 0);
  const std::string asBmp = ReadAll(chosen + ".bmp");
  ASSERT_EQ(asBmp.size(), file.size());
  EXPECT_EQ(asBmp.substr(0, 2), "BM");
  EXPECT_EQ(asBmp.substr(18, 8), file.substr(18, 8)) << "the same width and height";

  // A path that cannot be written leaves no file and reports it, naming the path to the user.
  for (const char* name : {"x.bmp", "x.png"}) {
    const std::string path = WinPathFromPosix(dir_ + "/no/such/folder/" + name);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(view_->SaveHostedBitmap(path.c_str(), 1)) << name;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("無法儲存圖片"), std::string::npos) << said;
    EXPECT_NE(said.find(name), std::string::npos) << said;
  }
}

// Save as picture opens in the user's home folder the first time, then where the last picture
// went; a cancelled dialog remembers nothing.
TEST_F(ViewPrintTest, SaveAsPictureOpensWhereTheLastPictureWent) {
  std::vector<std::string> openedIn;
  std::string answer;
  CGoxImageFileDialog::SetAnswer([&](CGoxImageFileDialog& dlg) {
    openedIn.push_back(dlg.m_ofn.lpstrInitialDir ? dlg.m_ofn.lpstrInitialDir : "");
    if (answer.empty()) return static_cast<INT_PTR>(IDCANCEL);
    const std::string path = WinPathFromPosix(answer);
    std::snprintf(dlg.m_ofn.lpstrFile, dlg.m_ofn.nMaxFile, "%s", path.c_str());
    dlg.m_ofn.nFileOffset = static_cast<WORD>(path.rfind('\\') + 1);
    return static_cast<INT_PTR>(IDOK);
  });
  const char* home = std::getenv("HOME");
  const std::string homeFolder = home != nullptr ? WinPathFromPosix(home) : std::string();
  const std::string sub = dir_ + "/pictures";
  ::mkdir(sub.c_str(), 0700);
  const struct {
    std::string save;    // the file chosen; empty: cancelled
    std::string opened;  // the folder the dialog opened in
  } steps[] = {
      {"", homeFolder},
      {dir_ + "/a.bmp", homeFolder},
      {sub + "/b.bmp", WinPathFromPosix(dir_) + "\\"},
      {"", WinPathFromPosix(sub) + "\\"},
      {"", WinPathFromPosix(sub) + "\\"},
  };
  for (const auto& st : steps) {
    answer = st.save;
    view_->SendMessage(WM_COMMAND, 6009, 0);
    ASSERT_FALSE(openedIn.empty());
    EXPECT_EQ(openedIn.back(), st.opened) << st.save;
    if (!st.save.empty()) {
      struct stat saved {};
      EXPECT_EQ(::stat(st.save.c_str(), &saved), 0) << st.save;
    }
  }
  CGoxImageFileDialog::SetAnswer({});
}

TEST_F(ViewPrintTest, ThePreviewShowsThePdfPageAndZoomsInTenSteps) {
  const std::string pdf = dir_ + "/page.pdf";
  PrintWith(0, 1, 1, pdf);
  CGoxPreviewView* preview = view_->OpenPrintPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(view_->IsInPrintPreview());
  EXPECT_EQ(GetModalDialogDepth(), 1) << "the preview counts as a modal dialog";
  EXPECT_EQ(preview->GetZoomState(), 0);
  auto* combo = static_cast<CComboBox*>(preview->GetDlgItem(CGoxPreviewView::kZoomCombo));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCurSel(), 1) << "one half, the second entry";
  EXPECT_EQ(preview->GetPageCount(), 1);

  // The page shown is the page the printer wrote (read back at the printer's resolution; the
  // PDF's text and lines are drawn by the reader, so edges may differ a little).
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  const GdiSurface* page = preview->GetPageSurface();
  ASSERT_NE(page, nullptr);
  if (!RenderPdfPage(pdf, "-scale-to-x " + std::to_string(page->Width()) + " -scale-to-y " + std::to_string(page->Height()), &w, &h, &rgb)) GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
  ASSERT_EQ(page->Width(), w);
  ASSERT_EQ(page->Height(), h);
  int differing = 0, inked = 0, samples = 0;
  for (int y = 0; y < h; y += 3)
    for (int x = 0; x < w; x += 3) {
      const uint32_t p = page->Row(y)[x];
      const uint8_t* q = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      const int d = std::max({std::abs(static_cast<int>((p >> 16) & 0xFF) - q[0]), std::abs(static_cast<int>((p >> 8) & 0xFF) - q[1]),
                              std::abs(static_cast<int>(p & 0xFF) - q[2])});
      if (d > 64) ++differing;
      if ((p & 0xFFFFFF) != 0xFFFFFF) ++inked;
      ++samples;
    }
  EXPECT_LT(differing, samples / 100) << "no more than edges differ";
  EXPECT_GT(inked, 1000) << "the page holds the view's picture";

  // Left clicks on the page: 50 % .. 500 %, then no further; right clicks down to 25 %.
  auto click = [&](UINT message) {
    const CPoint at = preview->GetPageRect().TopLeft() + CPoint(4, 4);
    preview->SendMessage(message, 0, MAKELPARAM(at.x, at.y));
  };
  const int half = preview->ScaledWidth(0);
  std::vector<int> states;
  for (int i = 0; i < 10; ++i) {
    click(WM_LBUTTONDOWN);
    states.push_back(preview->GetZoomState());
  }
  EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 8, 8}));
  EXPECT_EQ(preview->GetPageRect().Width(), preview->ScaledWidth(8));
  EXPECT_NEAR(preview->GetPageRect().Width(), half * 10, 10) << "500 % is ten times one half";
  EXPECT_EQ(combo->GetCurSel(), 9);
  states.clear();
  for (int i = 0; i < 11; ++i) {
    click(WM_RBUTTONDOWN);
    states.push_back(preview->GetZoomState());
  }
  EXPECT_EQ(states, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, 9, 9, 9}));
  EXPECT_EQ(combo->GetCurSel(), 0);
  combo->SetCurSel(3);
  preview->SendMessage(WM_COMMAND, MAKEWPARAM(CGoxPreviewView::kZoomCombo, CBN_SELENDOK), (LPARAM)combo->m_hWnd);
  EXPECT_EQ(preview->GetZoomState(), 2) << "100 %";
  EXPECT_NEAR(preview->GetPageRect().Width(), half * 2, 2);

  preview->SetZoomState(0);
  usertest::Pump();
  const char* keep = std::getenv("GOX_SHOT_DIR");
  const std::string shot = (keep != nullptr && *keep != '\0' ? std::string(keep) : dir_) + "/print_preview.png";
  EXPECT_TRUE(DisplayScreenshot(frame_->m_hWnd, shot.c_str()));

  // Print closes the preview and prints the view.
  const std::string printed = dir_ + "/printed.pdf";
  CPrintDialog::SetChooser([=](CPrintDialog& dlg) {
    dlg.m_strOutput = WinPathFromPosix(printed).c_str();
    return IDOK;
  });
  preview->SendMessage(WM_COMMAND, CGoxPreviewView::kPrint, 0);
  usertest::Pump();
  EXPECT_FALSE(view_->IsInPrintPreview());
  EXPECT_EQ(view_->GetPrintPreview(), nullptr);
  EXPECT_EQ(GetModalDialogDepth(), 0);
  EXPECT_EQ(CountPdfPages(ReadAll(printed)), 1);
}

TEST_F(ViewPrintTest, LandscapeChosenInThePreviewRebuildsItAndStaysForLaterPrints) {
  CGoxPreviewView* preview = view_->OpenPrintPreview();
  ASSERT_NE(preview, nullptr);
  const GdiSurface* portrait = preview->GetPageSurface();
  ASSERT_NE(portrait, nullptr);
  EXPECT_LT(portrait->Width(), portrait->Height());
  int asked = 0;
  CGoxPrintDialog::SetAnswer([&](CGoxPrintDialog& dlg) {
    ++asked;
    EXPECT_TRUE(dlg.m_bAllRangeEnabled);
    dlg.m_nOrientation = DMORIENT_LANDSCAPE;
    return IDOK;
  });
  preview->SendMessage(WM_COMMAND, CGoxPreviewView::kSettings, 0);
  usertest::Pump();
  CGoxPrintDialog::SetAnswer({});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(GetDefaultPrinterOrientation(), DMORIENT_LANDSCAPE);
  CGoxPreviewView* rebuilt = view_->GetPrintPreview();
  ASSERT_NE(rebuilt, nullptr) << "the preview is shown again";
  const GdiSurface* landscape = rebuilt->GetPageSurface();
  ASSERT_NE(landscape, nullptr);
  EXPECT_GT(landscape->Width(), landscape->Height());
  rebuilt->SendMessage(WM_COMMAND, CGoxPreviewView::kClose, 0);
  usertest::Pump();
  EXPECT_EQ(view_->GetPrintPreview(), nullptr);

  const std::string pdf = dir_ + "/landscape.pdf";
  PrintWith(0, 1, 1, pdf);
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  if (!RenderPdfPage(pdf, "-scale-to 100", &w, &h, &rgb)) GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
  EXPECT_GT(w, h) << "later print jobs are landscape too";
  SetDefaultPrinterOrientation(DMORIENT_PORTRAIT);
}

TEST_F(ViewPrintTest, AnOpenPreviewGoesWithItsFrame) {
  ASSERT_NE(view_->OpenPrintPreview(), nullptr);
  EXPECT_EQ(GetModalDialogDepth(), 1);
  frame_->DestroyWindow();
  usertest::Pump();
  EXPECT_EQ(GetModalDialogDepth(), 0) << "the preview ended with the frame";
}

}  // namespace

namespace {

// A pane in the news pane's mode (11): it prints as any pane does.
class NewsModePane : public CPaneWnd {
  DECLARE_DYNCREATE(NewsModePane)
};
IMPLEMENT_DYNCREATE(NewsModePane, CPaneWnd)

// The quote page with every pane mode making a plain pane, so the page shows its cells.
class PagePanesTest : public ViewPrintTest {
 protected:
  struct SchemeHost : IPaintHost {
    CColorScheme scheme;
    CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  };
  void SetUp() override {
    ViewPrintTest::SetUp();
    if (HasFatalFailure()) return;
    for (int m = 1; m <= 16; ++m) {
      saved_[m] = GetPaneWndClass(m);
      SetPaneWndClass(m, RUNTIME_CLASS(NewsModePane));
    }
    SetPaintHost(&paint_);  // the cells need a colour scheme
    CgoxDoc* doc = tmpl_->OpenInDesktop(CString("page://") + kRcFileMacro + kSysPageQuote, 1, 0);
    ASSERT_NE(doc, nullptr);
    view_ = FindGoxView(doc);
    ASSERT_NE(view_, nullptr);
    frame_->ActivateDesktop(1, FALSE, FALSE);
    usertest::Pump();
    auto* host = dynamic_cast<CPageHostWnd*>(view_->GetHostedWnd());
    ASSERT_NE(host, nullptr);
    page_ = host->GetPageView();
    ASSERT_GT(page_->GetPaneCount(), 0);
    if (page_->GetActivePaneFrame() == nullptr) page_->ActivatePaneFrame(0, TRUE);
    cell_ = page_->GetActivePaneFrame();
    ASSERT_NE(cell_, nullptr);
  }
  void TearDown() override {
    // The frame goes before the scheme does.
    if (::IsWindow(frameWnd_)) ::DestroyWindow(frameWnd_);
    usertest::Pump();
    SetPaintHost(nullptr);
    for (int m = 1; m <= 16; ++m) SetPaneWndClass(m, saved_[m]);
    ViewPrintTest::TearDown();
  }
  static SchemeHost paint_;
  CRuntimeClass* saved_[17] = {};
  CPageViewWnd* page_ = nullptr;
  CPaneFrame* cell_ = nullptr;
};
PagePanesTest::SchemeHost PagePanesTest::paint_;

// Shown or hidden with its desktop, the page tells its cells' active panes.
TEST_F(PagePanesTest, ThePanesHearTheirPageShownAndHidden) {
  CPaneWnd* pane = cell_->GetActivePane();
  ASSERT_NE(pane, nullptr);
  pane->OnInitialUpdate();
  ASSERT_TRUE(pane->IsReady());
  for (BOOL shown : {FALSE, TRUE}) {
    view_->ShowHostedWindow(shown);
    EXPECT_EQ(pane->IsShown(), shown);
    EXPECT_EQ(view_->GetHostedWnd()->IsWindowVisible() != FALSE, shown != FALSE);
  }
}

// Typed text offered to the view reaches a page document's active pane, whose settings leave it
// as typed (they answer 1 and set the caller's value to 0); another document answers 1 and leaves
// the caller's value alone.
TEST_F(PagePanesTest, TypedTextReachesThePagesActivePaneOnly) {
  int handled = 7;
  EXPECT_EQ(view_->TranslateTypedText("2330", &handled), 1);
  EXPECT_EQ(handled, 0);
  CUrlInfo url;
  ASSERT_TRUE(url.Parse("http://127.0.0.1/a"));
  view_->GetGoxDoc()->SetUrlInfo(url);
  handled = 7;
  EXPECT_EQ(view_->TranslateTypedText("2330", &handled), 1);
  EXPECT_EQ(handled, 7);
}

// The print settings of a preview over a news pane: the orientation stays usable only while
// another pane is active; OK with the selection range prints the pane at once into the file
// chosen, closes the preview and leaves the range at all pages; other ranges rebuild the preview.
TEST_F(PagePanesTest, ANewsPanePrintsItselfFromThePreviewsSettingsWithTheSelectionRange) {
  CPaneFrame* cell = cell_;
  const int before = cell->GetActiveModeSet()->GetMode();
  ASSERT_NE(before, 11);

  const struct {
    BOOL news;       // the active pane is the news pane
    DWORD range;     // the range chosen in the dialog
    BOOL printed;    // the pane went to the file at once
  } cases[] = {
      {FALSE, PD_SELECTION, FALSE},
      {TRUE, 0, FALSE},
      {TRUE, PD_SELECTION, TRUE},
  };
  int n = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(cell->SetActiveMode(c.news ? 11 : before));
    usertest::Pump();
    const std::string pdf = dir_ + "/news" + std::to_string(n++) + ".pdf";
    CGoxPreviewView* preview = view_->OpenPrintPreview();
    ASSERT_NE(preview, nullptr);
    BOOL orientWithSelection = -1;
    CGoxPrintDialog::SetAnswer([&](CGoxPrintDialog& dlg) {
      orientWithSelection = dlg.m_bOrientWithSelection;
      dlg.m_pd.Flags = (dlg.m_pd.Flags & ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION)) | c.range;
      dlg.m_strOutput = WinPathFromPosix(pdf).c_str();
      return IDOK;
    });
    preview->SendMessage(WM_COMMAND, CGoxPreviewView::kSettings, 0);
    usertest::Pump();
    CGoxPrintDialog::SetAnswer({});
    EXPECT_EQ(orientWithSelection, !c.news) << n;
    EXPECT_EQ(CountPdfPages(ReadAll(pdf)), c.printed ? 1 : 0) << n;
    CGoxPreviewView* now = view_->GetPrintPreview();
    EXPECT_EQ(now == nullptr, c.printed != FALSE) << n << ": the preview closes only after the pane printed";
    if (c.printed) {
      EXPECT_EQ(view_->GetPrintArea(), 1) << n;
      EXPECT_FALSE(view_->IsInPrintPreview()) << n;
      EXPECT_EQ(GetModalDialogDepth(), 0) << n;
    }
    if (now != nullptr) {
      now->SendMessage(WM_COMMAND, CGoxPreviewView::kClose, 0);
      usertest::Pump();
    }
    view_->SetPrintArea(1);
  }

  // The print command over the news pane: the same dialog option; the orientation chosen stays
  // for later jobs, and after the pane printed alone the range is the whole view again.
  const std::string pdf = dir_ + "/newsprint.pdf";
  BOOL orientWithSelection = -1;
  CPrintDialog::SetChooser([&](CPrintDialog& dlg) {
    if (auto* gox = dynamic_cast<CGoxPrintDialog*>(&dlg)) orientWithSelection = gox->m_bOrientWithSelection;
    dlg.m_pd.Flags = (dlg.m_pd.Flags & ~static_cast<DWORD>(PD_PAGENUMS)) | PD_SELECTION;
    dlg.m_nOrientation = DMORIENT_LANDSCAPE;
    dlg.m_strOutput = WinPathFromPosix(pdf).c_str();
    return static_cast<INT_PTR>(IDOK);
  });
  view_->SendMessage(WM_COMMAND, 6008, 0);
  CPrintDialog::SetChooser({});
  EXPECT_EQ(orientWithSelection, FALSE);
  EXPECT_EQ(CountPdfPages(ReadAll(pdf)), 1);
  EXPECT_EQ(view_->GetPrintArea(), 1);
  EXPECT_EQ(GetDefaultPrinterOrientation(), DMORIENT_LANDSCAPE);
  SetDefaultPrinterOrientation(DMORIENT_PORTRAIT);
  ASSERT_TRUE(cell->SetActiveMode(before));
}

}  // namespace
