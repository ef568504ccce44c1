// The small bar controls on a real main frame's toolbar: the row-limited drop-down's height, the
// pane-mode titles by run mode, the tip over clipped rows only, the symbol edit box's keys and the
// drop-down widths.
#include "miratholm/frame/ToolbarControls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/controls/controls.h"
#include "platform/user/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

class ToolbarControlsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    CMainFrameInit init;
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
    ASSERT_NE(frame_, nullptr);
    bar_ = frame_->GetSymbolToolBar();
    ASSERT_NE(bar_, nullptr);
  }
  void TearDown() override {
    if (frame_ && frame_->GetSafeHwnd()) frame_->DestroyWindow();
    usertest::Pump();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // A control of the frame's own toolbar, laid out and with its window.
  template <class T>
  T* AddControl(T* control, int id) {
    bar_->GetControls()->Add(control, id);
    frame_->RecalcLayout();
    bar_->OnRecalcLayout();
    bar_->UpdateWindow();
    usertest::Pump();
    return control;
  }
  FrameSchemeHost paint_;
  CMainFrame* frame_ = nullptr;
  CXTPToolBar* bar_ = nullptr;
};

TEST_F(ToolbarControlsTest, RowLimitedDropDownIsAsHighAsItsRowsWithinTheLimit) {
  auto* combo = AddControl(new CToolbarComboBox, 5023);
  combo->SetDropDownItemCount(30);
  EXPECT_FALSE(combo->SetRowLimit(12));
  EXPECT_FALSE(combo->SetRowLimit(17));
  ASSERT_TRUE(combo->SetRowLimit(16));
  EXPECT_EQ(combo->GetRowLimit(), 16);
  const struct {
    int rows, shown;
  } cases[] = {{0, 1}, {5, 5}, {30, 16}};
  for (const auto& c : cases) {
    combo->ResetContent();
    for (int i = 0; i < c.rows; ++i) combo->AddString(std::to_string(i).c_str());
    combo->ShowDropDown(TRUE);
    CXTPControlComboBoxList* list = combo->GetListBox();
    ASSERT_TRUE(IsComboListTracking(combo)) << c.rows;
    CRect rc;
    list->GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), c.shown * list->GetItemHeight() + 4) << c.rows;
    combo->ShowDropDown(FALSE);
    EXPECT_FALSE(IsComboListTracking(combo));
  }
}

struct RunModeHost : ICommonHost {
  BOOL HasApp() override { return app; }
  int GetRunMode() override { return mode; }
  BOOL app = TRUE;
  int mode = 0;
};

TEST_F(ToolbarControlsTest, PaneModeComboListsModeFourteenOnlyInRunModesOneAndTwo) {
  auto* combo = AddControl(new CToolbarComboBox, 5023);
  RunModeHost host;
  SetCommonHost(&host);
  const struct {
    BOOL app;
    int mode;
    bool fourteen;
  } cases[] = {{FALSE, 1, false}, {TRUE, 0, false}, {TRUE, 1, true}, {TRUE, 2, true}, {TRUE, 3, false}};
  for (const auto& c : cases) {
    host.app = c.app;
    host.mode = c.mode;
    ASSERT_TRUE(FillPaneModeCombo(bar_, combo));
    std::vector<DWORD_PTR> modes;
    for (int i = 0; i < combo->GetCount(); ++i) modes.push_back(combo->GetItemData(i));
    std::vector<DWORD_PTR> want;
    for (DWORD_PTR m = 1; m <= 15; ++m)
      if (m != 14 || c.fourteen) want.push_back(m);
    EXPECT_EQ(modes, want) << c.app << " " << c.mode;
    CString title;
    ASSERT_TRUE(title.LoadString(36005));
    EXPECT_EQ(combo->GetLBText(3), title) << "titles are the mode strings";
  }
  SetCommonHost(nullptr);
  EXPECT_FALSE(FillPaneModeCombo(bar_, nullptr));
  // The drop-down and the control are as wide as the widest title needs.
  EXPECT_GT(combo->GetDropDownWidth(), 0);
  EXPECT_EQ(combo->GetWidth(), combo->GetDropDownWidth());
}

TEST_F(ToolbarControlsTest, TipShowsAClippedRowsWholeTextAndGoesOnARowThatFits) {
  auto* combo = AddControl(new CTipComboBox, 25348);
  combo->SetWidth(80);
  combo->AddString("A");
  combo->AddString("A row far too long for the eighty pixels of this list");
  combo->AddString("B");
  combo->ShowDropDown(TRUE);
  auto* list = dynamic_cast<CGoxControlTipComboBoxList*>(combo->GetListBox());
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetTipWindow(), nullptr);
  const int h = list->GetItemHeight();
  const struct {
    int row, tip;
  } moves[] = {{0, -1}, {1, 1}, {2, -1}, {1, 1}};
  for (const auto& m : moves) {
    list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, m.row * h + h / 2));
    EXPECT_EQ(list->GetTipRow(), m.tip) << m.row;
    EXPECT_EQ(::IsWindowVisible(list->GetTipWindow()) != FALSE, m.tip >= 0) << m.row;
  }
  combo->ShowDropDown(FALSE);
}

// What reaches the window the frame gives the keys to after the box lets a key through.
WNDPROC g_focusProc = nullptr;
std::vector<UINT> g_focusKeys;
LRESULT CALLBACK FocusKeySpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN) g_focusKeys.push_back(static_cast<UINT>(w));
  return ::CallWindowProcA(g_focusProc, h, m, w, l);
}

TEST_F(ToolbarControlsTest, SymbolEditBoxGivesEscapeAndTheFunctionKeysBackToTheFrame) {
  auto* box = AddControl(new CSymbolEditBox, 5013);
  HWND edit = box->GetEditWindow();
  ASSERT_NE(edit, nullptr);
  const auto press = [](UINT vk) {
    UserInjectKey(vk, TRUE, nullptr, 0);
    UserInjectKey(vk, FALSE, nullptr, 0);
    usertest::Pump();
  };
  // Where the frame puts the keys (its active view).
  ::SetFocus(edit);
  press(VK_ESCAPE);
  HWND target = ::GetFocus();
  ASSERT_NE(target, edit);
  ASSERT_TRUE(target == frame_->m_hWnd || ::IsChild(frame_->m_hWnd, target));
  g_focusProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FocusKeySpy)));
  const struct {
    UINT vk;
    bool leaves, passedOn;
  } cases[] = {{VK_ESCAPE, true, false}, {VK_F8, true, true}, {VK_INSERT, true, true}, {'A', false, false}};
  for (const auto& c : cases) {
    ::SetFocus(edit);
    g_focusKeys.clear();
    press(c.vk);
    EXPECT_EQ(::GetFocus() == target, c.leaves) << c.vk;
    EXPECT_EQ(g_focusKeys == std::vector<UINT>{c.vk}, c.passedOn) << c.vk;
  }
  ::SetWindowLongPtrA(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_focusProc));
  g_focusProc = nullptr;
  // Without the focus the box leaves every key alone.
  ::SetFocus(target);
  EXPECT_EQ(box->OnHookKeyDown(VK_ESCAPE, 0), kHookNotHandled);
}

TEST_F(ToolbarControlsTest, DropDownWidensToItsWidestRowAndBack) {
  auto* combo = AddControl(new CXTPControlComboBox, 5003);
  CClientDC dc(bar_);
  combo->AddString("X");
  AutoSizeComboDropDown(combo, &dc, FALSE, 50);
  EXPECT_EQ(combo->GetDropDownWidth(), 50 + 2 + 2) << "the minimum, the margin and the list's edge";
  const int control = combo->GetWidth();
  combo->AddString("A far wider row than fifty pixels");
  AutoSizeComboDropDown(combo, &dc, TRUE, 50);
  const int wide = dc.GetTextExtent(CString("A far wider row than fifty pixels")).cx + 2 + ::GetSystemMetrics(SM_CXHTHUMB);
  EXPECT_EQ(combo->GetDropDownWidth(), wide);
  EXPECT_EQ(combo->GetWidth(), wide);
  EXPECT_NE(control, wide);
  // A list widened past the setting goes back to it when the rows need less.
  combo->GetListBox()->SetWidth(wide + 40);
  AutoSizeComboDropDown(combo, &dc, FALSE, 0);
  EXPECT_EQ(combo->GetListBox()->GetWidth(), wide);
}

// A bar combo's drop-down is one of the common library's pop-ups: a modal dialog of the library
// closes it before it shows, so no list stays over the dialog holding the mouse.
constexpr UINT kProbeDialog = 31077;

class CProbeDlg : public CDialog {
 public:
  explicit CProbeDlg(std::vector<CXTPControlComboBox*> combos) : CDialog(kProbeDialog), m_combos(std::move(combos)) {}
  std::vector<bool> tracking;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (CXTPControlComboBox* c : m_combos) tracking.push_back(IsComboListTracking(c) != FALSE);
    EndDialog(IDOK);
    return TRUE;
  }
  std::vector<CXTPControlComboBox*> m_combos;
};

TEST_F(ToolbarControlsTest, ABarCombosDropDownClosesWhenTheLibrarysDialogComesUp) {
  DialogTemplate probeTemplate(0, 0, 80, 40, "Probe");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kProbeDialog), probeTemplate);
  auto* plain = AddControl(new CToolbarComboBox, 5003);
  auto* limited = AddControl(new CToolbarComboBox, 5023);
  ASSERT_TRUE(limited->SetRowLimit(16));
  for (CToolbarComboBox* combo : {plain, limited}) {
    combo->AddString("A");
    combo->ShowDropDown(TRUE);
    ASSERT_TRUE(IsComboListTracking(combo));
    CProbeDlg probe({combo});
    EXPECT_EQ(goxDoModal(&probe), IDOK);
    EXPECT_EQ(probe.tracking, std::vector<bool>{false});
    EXPECT_FALSE(combo->GetListBox()->IsWindowVisible());
    // The list drops again as before.
    combo->ShowDropDown(TRUE);
    EXPECT_TRUE(IsComboListTracking(combo));
    combo->ShowDropDown(FALSE);
  }
  // A list whose window went is no longer closed (nor touched) by a dialog.
  ASSERT_TRUE(limited->SetRowLimit(13));
  plain->ShowDropDown(TRUE);
  CProbeDlg probe({plain, limited});
  EXPECT_EQ(goxDoModal(&probe), IDOK);
  EXPECT_EQ(probe.tracking, (std::vector<bool>{false, false}));
}

// A 24-bit (bits 24) or 32-bit bitmap file of w x h pixels: argb(x, y) gives each pixel.
void WriteBitmapFile(const std::string& path, int w, int h, int bits, const std::function<uint32_t(int, int)>& argb) {
  const int bytes = bits / 8;
  const int stride = (w * bytes + 3) / 4 * 4;
  std::vector<uint8_t> px(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = argb(x, y);
      uint8_t* p = &px[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(stride) + static_cast<size_t>(x * bytes)];
      p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c >> 16);
      if (bytes == 4) p[3] = static_cast<uint8_t>(c >> 24);
    }
  std::vector<uint8_t> f = {'B', 'M'};
  const auto put = [&f](uint32_t n, int count) {
    for (int i = 0; i < count; ++i) f.push_back(static_cast<uint8_t>(n >> (8 * i)));
  };
  put(static_cast<uint32_t>(54 + px.size()), 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<uint32_t>(w), 4);
  put(static_cast<uint32_t>(h), 4);
  put(1, 2);
  put(static_cast<uint32_t>(bits), 2);
  put(0, 4);
  put(static_cast<uint32_t>(px.size()), 4);
  for (int i = 0; i < 4; ++i) put(0, 4);
  f.insert(f.end(), px.begin(), px.end());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
}

// The picture pop-up shows its bitmap in place of a caption: a plain bitmap at the size asked
// for, its corner colour transparent, a bitmap with an alpha channel at its own size; a bitmap
// that cannot be loaded leaves the control without a picture.
TEST_F(ToolbarControlsTest, PicturePopupIsAsBigAsItsPictureAndDrawsIt) {
  std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/picture-popup-XXXXXX";
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  std::filesystem::create_directories(dir + "/bitmaps");
  // Magenta corners around a blue square; an opaque red strip with an alpha channel.
  WriteBitmapFile(dir + "/bitmaps/9101.bmp", 4, 4, 24,
                  [](int x, int y) { return (x == 0 || y == 0) ? 0xFF00FFu : 0x0000C8u; });
  WriteBitmapFile(dir + "/bitmaps/9102.bmp", 6, 3, 32, [](int, int) { return 0xFFC80000u; });
  GdiSetResourceDir(dir.c_str());
  auto* popup = AddControl(new CIconPopupControl, 6286);
  CClientDC dc(bar_);
  const CSize plain = popup->GetSize(&dc);
  const struct {
    UINT id;
    BOOL loads;
    CSize size;
  } cases[] = {{9101, TRUE, CSize(12, 12)}, {9102, TRUE, CSize(10, 7)}, {9199, FALSE, plain}};
  for (const auto& c : cases) {
    EXPECT_EQ(popup->SetImageResource(8, 8, c.id), c.loads) << c.id;
    EXPECT_EQ(popup->GetIcon() != nullptr, c.loads != FALSE) << c.id;
    EXPECT_EQ(popup->GetSize(&dc), c.size) << c.id;
  }
  ASSERT_TRUE(popup->SetImageResource(8, 8, 9101));
  GdiSetResourceDir("");
  // Drawn into a white picture of the control: the square 2 pixels in, the corner left white.
  popup->SetRect(CRect(0, 0, 12, 16));
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&dc));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 12, 16));
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, 12, 16, RGB(255, 255, 255));
  popup->SetEnabled(TRUE);
  popup->Draw(&mem);
  EXPECT_EQ(mem.GetPixel(2 + 5, 4 + 5), RGB(0, 0, 200)) << "the square, centred up and down";
  EXPECT_NE(mem.GetPixel(2, 4), RGB(255, 0, 255)) << "the corner colour is transparent";
  // Disabled, the picture is faded half-way to the face colour, as the bars' own pictures are.
  const COLORREF face = ::GetSysColor(COLOR_3DFACE);
  mem.FillSolidRect(0, 0, 12, 16, RGB(255, 255, 255));
  popup->SetEnabled(FALSE);
  popup->Draw(&mem);
  EXPECT_EQ(mem.GetPixel(2 + 5, 4 + 5), RGB(GetRValue(face) / 2, GetGValue(face) / 2, (200 + GetBValue(face)) / 2));
  EXPECT_NE(mem.GetPixel(2, 4), RGB(255, 0, 255)) << "still transparent at the corner";
  popup->SetEnabled(TRUE);
  mem.SelectObject(old);
  // A copy of the control (the bars' saved arrangement makes them) shows the same picture.
  std::unique_ptr<CXTPControl> copy(popup->Clone(FALSE));
  auto* twin = dynamic_cast<CIconPopupControl*>(copy.get());
  ASSERT_NE(twin, nullptr);
  ASSERT_NE(twin->GetIcon(), nullptr);
  EXPECT_EQ(twin->GetSize(&dc), CSize(12, 12));
  std::filesystem::remove_all(dir);
}

}  // namespace
