// The state every control keeps in its window: made at WM_NCCREATE, freed once at WM_NCDESTROY,
// and never used after it is freed, even when the control is destroyed by a handler it called.
#include "platform/controls/ControlSupport.h"

#include "platform/controls/controls_testutil.h"

using namespace ctltest;

namespace {

class ControlStateTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ControlsRegisterClasses();
  }
  static int Live() { return ctl::ControlState::LiveStates().load(); }
};

struct ClassCase {
  const char* cls;
  DWORD style;
};
const ClassCase kClasses[] = {
    {WC_BUTTONA, BS_PUSHBUTTON},   {WC_STATICA, SS_LEFT},       {WC_EDITA, ES_AUTOHSCROLL},
    {WC_SCROLLBARA, SBS_HORZ},     {WC_LISTBOXA, LBS_NOTIFY},   {WC_COMBOBOXA, CBS_DROPDOWNLIST},
    {WC_HEADERA, 0},               {WC_LISTVIEWA, LVS_REPORT},  {WC_TREEVIEWA, TVS_HASLINES},
    {WC_TABCONTROLA, 0},           {PROGRESS_CLASSA, 0},        {UPDOWN_CLASSA, 0},
    {TRACKBAR_CLASSA, 0},          {MONTHCAL_CLASSA, 0},        {DATETIMEPICK_CLASSA, 0},
};

TEST_F(ControlStateTest, EveryControlFreesItsStateWhenDestroyed) {
  for (const ClassCase& c : kClasses) {
    const int before = Live();
    HWND h = Make(c.cls, "x", c.style, {10, 10, 200, 120});
    ASSERT_NE(h, nullptr) << c.cls;
    EXPECT_GT(Live(), before) << c.cls << ": the state is made with the window";
    EXPECT_TRUE(DestroyWindow(h)) << c.cls;
    EXPECT_EQ(Live(), before) << c.cls << ": and freed with it, once";
    // A message to the dead handle reaches nothing.
    EXPECT_EQ(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0), 0) << c.cls;
  }
  // A tool tip is a pop-up of its own.
  const int before = Live();
  HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 10, 10, parent_, nullptr, nullptr, nullptr);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(DestroyWindow(tip));
  EXPECT_EQ(Live(), before);
}

TEST_F(ControlStateTest, AControlDestroyedByTheParentWhileItIsRunningIsFreedAfterItReturns) {
  // The parent destroys the control from inside a message the control sent it: the control's
  // own call is still running and must find its state alive until it returns.
  for (const ClassCase& c : kClasses) {
    const int before = Live();
    HWND h = Make(c.cls, "x", c.style, {10, 10, 200, 120});
    ASSERT_NE(h, nullptr) << c.cls;
    int statesInside = -1;
    usertest::SetHook([&](HWND w, UINT m, WPARAM, LPARAM, LRESULT* r) {
      if (w != parent_ || m != WM_MOUSEACTIVATE || !IsWindow(h)) return false;
      DestroyWindow(h);
      statesInside = Live();
      *r = MA_NOACTIVATE;
      return true;
    });
    // DefWindowProc hands WM_MOUSEACTIVATE to the parent first.
    SendMessageA(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(parent_), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    usertest::SetHook(nullptr);
    EXPECT_FALSE(IsWindow(h)) << c.cls;
    EXPECT_GT(statesInside, before) << c.cls << ": kept while its call ran";
    EXPECT_EQ(Live(), before) << c.cls << ": freed when it returned";
  }
}

TEST_F(ControlStateTest, AButtonWhoseClickDestroysItStopsCleanly) {
  const int before = Live();
  HWND b = Make(WC_BUTTONA, "Close", BS_PUSHBUTTON);
  usertest::SetHook([&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (w != parent_ || m != WM_COMMAND || HIWORD(wp) != BN_CLICKED) return false;
    DestroyWindow(b);
    *r = 0;
    return true;
  });
  Click(b, 10, 10);
  usertest::SetHook(nullptr);
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(Live(), before);
}

}  // namespace
