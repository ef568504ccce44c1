// Menus: item state round trips, definitions by name, and the pop-up menu loop driven by
// injected keys and clicks (fed from the owner's WM_ENTERIDLE, so the loop itself takes them).
#include <gtest/gtest.h>

#include "platform/gdi/surface.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/user/dialog.h"
#include "platform/user/user.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/resstrings.h"

namespace {

using usertest::Log;

// The buffer starts zeroed, so a lookup that writes nothing reads back as an empty string. Texts
// longer than 63 characters would be cut.
std::string Text(HMENU m, UINT item, UINT flags) {
  char buf[64] = {};
  GetMenuStringA(m, item, buf, sizeof buf, flags);
  return buf;
}

// One menu is changed step by step, so later expectations rest on the calls before them. It starts
// with four positions: 0 is item 100, 1 the separator, 2 item 101 and 3 the submenu.
TEST(MenuItems, StateRoundTrips) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(m, MF_STRING, 100, "&Open\tCtrl+O"));
  ASSERT_TRUE(AppendMenuA(m, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(m, MF_STRING | MF_GRAYED, 101, "Close"));
  ASSERT_TRUE(AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Recent"));
  ASSERT_TRUE(AppendMenuA(sub, MF_STRING | MF_CHECKED, 110, "one"));
  EXPECT_EQ(GetMenuItemCount(m), 4);
  EXPECT_EQ(GetMenuItemID(m, 0), 100u);
  EXPECT_EQ(GetMenuItemID(m, 3), static_cast<UINT>(-1));  // a submenu has no command id
  EXPECT_EQ(GetMenuItemID(m, 9), static_cast<UINT>(-1));
  EXPECT_EQ(GetSubMenu(m, 3), sub);
  EXPECT_EQ(Text(m, 0, MF_BYPOSITION), "&Open\tCtrl+O");
  // A null buffer asks for the length alone. The ampersand and the tab count as characters: five
  // for "&Open", one for the tab, six for "Ctrl+O".
  EXPECT_EQ(GetMenuStringA(m, 100, nullptr, 0, MF_BYCOMMAND), 12);
  char small[4];
  // Four bytes hold three characters and the terminating null, and the result counts the
  // characters copied, not the full length of 12.
  EXPECT_EQ(GetMenuStringA(m, 100, small, sizeof small, MF_BYCOMMAND), 3);
  EXPECT_STREQ(small, "&Op");

  // For an item that opens a submenu the state carries the submenu's item count in its high byte
  // and the flags in the low byte. The submenu holds one item here, hence 1 << 8 together with
  // MF_POPUP. An id that is not found gives -1.
  struct {
    UINT item, flags, want;
  } states[] = {
      {100, MF_BYCOMMAND, MF_STRING},
      {1, MF_BYPOSITION, MF_SEPARATOR},
      {101, MF_BYCOMMAND, MF_GRAYED},
      {110, MF_BYCOMMAND, MF_CHECKED},  // found inside the submenu
      {3, MF_BYPOSITION, (1u << 8) | MF_POPUP},
      {999, MF_BYCOMMAND, static_cast<UINT>(-1)},
  };
  for (auto& c : states) EXPECT_EQ(GetMenuState(m, c.item, c.flags), c.want) << c.item;

  // Check and Enable answer the previous state.
  EXPECT_EQ(CheckMenuItem(m, 100, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  // This answers the check set by the call before and takes it off again, so item 100 is back to
  // plain when its state is compared with MF_DISABLED alone further down.
  EXPECT_EQ(CheckMenuItem(m, 100, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(m, 555, MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(m, 101, MF_ENABLED), MF_GRAYED);
  // Position 0 is item 100, so the state read by command two lines of calls later shows the change
  // made by position.
  EXPECT_EQ(EnableMenuItem(m, 0, MF_BYPOSITION | MF_DISABLED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(m, 100, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
  EXPECT_EQ(EnableMenuItem(m, 555, MF_GRAYED), -1);

  // Radio checks: one of the range, marked as a radio item.
  ASSERT_TRUE(AppendMenuA(sub, MF_STRING, 111, "two"));
  ASSERT_TRUE(AppendMenuA(sub, MF_STRING, 112, "three"));
  // The range is given to the outer menu although items 110 to 112 sit in the submenu, so the
  // lookup has to go down into it. Item 110 was appended checked and must lose its mark to 112.
  EXPECT_TRUE(CheckMenuRadioItem(m, 110, 112, 112, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(sub, 110, MF_BYCOMMAND), static_cast<UINT>(MF_UNCHECKED));
  MENUITEMINFOA mii = {sizeof(mii), MIIM_FTYPE | MIIM_STATE};
  ASSERT_TRUE(GetMenuItemInfoA(sub, 112, FALSE, &mii));
  // The radio mark is part of the item's type while the check is part of its state, so both have
  // to be read to tell a radio check from a plain one.
  EXPECT_EQ(mii.fType, static_cast<UINT>(MFT_RADIOCHECK));
  EXPECT_EQ(mii.fState, static_cast<UINT>(MFS_CHECKED));
  // Item 120 lies outside the range 110 to 112, so there is nothing to check and the call fails.
  EXPECT_FALSE(CheckMenuRadioItem(m, 110, 112, 120, MF_BYCOMMAND));

  // Insert before an item by command and by position; modify; item info round trip.
  ASSERT_TRUE(InsertMenuA(m, 101, MF_BYCOMMAND | MF_STRING, 102, "Save"));
  ASSERT_TRUE(InsertMenuA(m, 0, MF_BYPOSITION | MF_STRING, 99, "New"));
  ASSERT_TRUE(InsertMenuA(m, 77, MF_BYPOSITION | MF_STRING, 120, "Last"));  // past the end: appended
  EXPECT_FALSE(InsertMenuA(m, 4242, MF_BYCOMMAND, 1, "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(m); ++i) ids.push_back(GetMenuItemID(m, i));
  // The order follows from the three inserts: 102 went in front of 101, 99 to the front, and 120
  // to the end because position 77 does not exist. The separator reports id 0 and the submenu -1.
  EXPECT_EQ(ids, (std::vector<UINT>{99, 100, 0, 102, 101, static_cast<UINT>(-1), 120}));
  // Modifying replaces id, text and state together: the item is found as 102 and answers to 103
  // afterwards.
  ASSERT_TRUE(ModifyMenuA(m, 102, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 103, "Save &As"));
  EXPECT_EQ(Text(m, 103, MF_BYCOMMAND), "Save &As");
  EXPECT_EQ(GetMenuState(m, 103, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  char buf[32];
  // MIIM_STATE is left out of this mask, so the check set by ModifyMenuA has to survive the call;
  // the read below asks for the state as well to prove it.
  MENUITEMINFOA set = {sizeof(set), MIIM_STRING | MIIM_ID | MIIM_DATA};
  set.wID = 104;
  set.dwItemData = 0xBEEF;
  set.dwTypeData = const_cast<char*>("Print");
  ASSERT_TRUE(SetMenuItemInfoA(m, 103, FALSE, &set));
  MENUITEMINFOA get = {sizeof(get), MIIM_STRING | MIIM_ID | MIIM_DATA | MIIM_STATE};
  get.dwTypeData = buf;
  // On the way in cch is the size of the buffer, on the way out the length of the text, which is 5
  // for "Print".
  get.cch = sizeof buf;
  // The same item is now addressed by position: 99, 100 and the separator come first, which puts
  // it at 3.
  ASSERT_TRUE(GetMenuItemInfoA(m, 3, TRUE, &get));
  EXPECT_EQ(get.wID, 104u);
  EXPECT_EQ(get.dwItemData, 0xBEEFu);
  EXPECT_STREQ(buf, "Print");
  EXPECT_EQ(get.cch, 5u);
  EXPECT_EQ(get.fState, static_cast<UINT>(MFS_CHECKED));

  // Remove keeps a submenu, Delete destroys it.
  ASSERT_TRUE(RemoveMenu(m, 5, MF_BYPOSITION));
  // Position 5 was the submenu's entry in the id list above. The handle now belongs to no menu, so
  // it can be appended a second time and then go down with DeleteMenu.
  EXPECT_TRUE(IsMenu(sub));
  ASSERT_TRUE(AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "again"));
  ASSERT_TRUE(DeleteMenu(m, GetMenuItemCount(m) - 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_TRUE(DestroyMenu(m));
  EXPECT_FALSE(IsMenu(m));
  EXPECT_EQ(GetMenuItemCount(m), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_FALSE(AppendMenuA(CreatePopupMenu(), MF_POPUP, reinterpret_cast<UINT_PTR>(m), "dead submenu"));
}

TEST(MenuDefinitions, LoadByNameOrNumber) {
  // The definition mixes the accepted forms: a line comment, BEGIN/END and braces, decimal and
  // hexadecimal ids (0x65 is 101). The doubled backslash leaves a backslash and a t for the menu
  // parser, which turns them into a tab, and a doubled quote inside a text stands for one quote.
  const char* def =
      "// the file menu\n"
      "POPUP \"&File\"\n"
      "BEGIN\n"
      "  MENUITEM \"&Open...\\tCtrl+O\", 100\n"
      "  MENUITEM SEPARATOR\n"
      "  MENUITEM \"Say \"\"hi\"\"\", 0x65, GRAYED, CHECKED\n"
      "  POPUP \"&Recent\" { MENUITEM \"one\", 110 }\n"
      "END\n"
      "MENUITEM \"&Help\", 200\n";
  ASSERT_TRUE(UserRegisterMenu(MAKEINTRESOURCEA(9001), def));
  ASSERT_TRUE(UserRegisterMenu("MainMenu", def));
  // The three names cover a numeric id, the same id written as a "#" string, and a text name in
  // another case than the one it was registered under.
  for (LPCSTR name : std::vector<LPCSTR>{MAKEINTRESOURCEA(9001), "#9001", "mainmenu"}) {
    // Each pass destroys the menu it loaded, and the definition stays registered: the "#9001" pass
    // loads again what the first pass has already destroyed.
    HMENU bar = LoadMenuA(nullptr, name);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(Text(file, 100, MF_BYCOMMAND), "&Open...\tCtrl+O");
    EXPECT_EQ(Text(file, 101, MF_BYCOMMAND), "Say \"hi\"");
    EXPECT_EQ(GetMenuState(file, 101, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED | MF_CHECKED));
    EXPECT_EQ(GetMenuItemID(GetSubMenu(file, 3), 0), 110u);
    EXPECT_EQ(GetMenuItemID(bar, 1), 200u);
    DestroyMenu(bar);
  }
  EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(4711)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // In order: a block without END, an item without an id, an unknown option, an END without BEGIN,
  // and an id that does not fit in 16 bits (the largest is 65535).
  for (const char* bad : {"POPUP \"x\" BEGIN MENUITEM \"a\", 1", "MENUITEM \"a\"", "MENUITEM \"a\", 1, SHINY",
                          "POPUP \"x\" END", "MENUITEM \"a\", 70000"})
    EXPECT_FALSE(UserRegisterMenu("bad", bad)) << bad;
}

// Menus of the resource folder: menus/<id>.txt beside the strings folder, read as UTF-8 and
// registered once; a definition registered before (a test's own) is kept.
TEST(MenuDefinitions, ResourceFolderMenus) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes running at the same time out of each other's
  // folders.
  fs::path root = fs::temp_directory_path() / ("menu_test_" + std::to_string(::getpid()));
  fs::create_directories(root / "strings");
  fs::create_directories(root / "menus");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the loader reads it.
  std::ofstream(root / "menus" / "4801.txt") << "POPUP \"x\" { MENUITEM \"\xE4\xB8\xAD\", 7 }\n";
  // This text has neither an id nor an END. It is there to tell a file that exists but cannot be
  // parsed (ERROR_INVALID_DATA) from one that is missing, as 4899 is
  // (ERROR_RESOURCE_NAME_NOT_FOUND).
  std::ofstream(root / "menus" / "4802.txt") << "POPUP \"x\" BEGIN MENUITEM \"a\"\n";
  std::ofstream(root / "menus" / "4803.txt") << "MENUITEM \"file\", 9\n";
  SetResourceFolder((root / "strings").c_str());
  HMENU bar = UserLoadResourceMenu(4801);  // registered on the way
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Text(GetSubMenu(bar, 0), 7, MF_BYCOMMAND), "\xA4\xA4");  // Big5 of the UTF-8 text
  DestroyMenu(bar);
  EXPECT_FALSE(UserRegisterResourceMenu(4802));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_FALSE(UserRegisterResourceMenu(4899));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // The file for 4803 gives its item id 9 and this definition gives 8, so the id read after
  // loading shows which of the two won.
  ASSERT_TRUE(UserRegisterMenu(MAKEINTRESOURCEA(4803), "MENUITEM \"own\", 8\n"));
  bar = UserLoadResourceMenu(4803);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemID(bar, 0), 8u);
  DestroyMenu(bar);
  EXPECT_EQ(UserLoadResourceMenu(4802), nullptr);
  EXPECT_EQ(UserLoadResourceMenu(4899), nullptr);
  // The folder setting outlives the test, so it is reset before the files it points to are
  // deleted.
  SetResourceFolder(nullptr);
  fs::remove_all(root);
}

// ---- The pop-up loop ------------------------------------------------------------------------

struct Input {
  // A key uses vk and chars and leaves pt at zero; a click or a move uses pt alone, in screen
  // coordinates.
  enum Kind { kKey, kClick, kMove } kind;
  UINT vk;
  const char* chars;
  POINT pt;
};
// chars is the text the key types. Mnemonics need it; keys such as the arrows, Enter and Escape
// leave it null.
Input K(UINT vk, const char* chars = nullptr) { return Input{Input::kKey, vk, chars, {0, 0}}; }

// TrackPopupMenu does not return until the menu is closed, so input is queued from inside it:
// Track() stores the list, the hook sees the first WM_ENTERIDLE and calls Feed(), and the menu
// loop then works through the queue. A list therefore has to end by choosing or dismissing,
// because nothing more is fed afterwards and the test would hang.
class TrackTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    owner_ = Top(WS_POPUP | WS_VISIBLE, {50, 50, 450, 350});
    ASSERT_NE(owner_, nullptr);
    SetActiveWindow(owner_);
    usertest::Pump();
    // Tests address these items by position: 0 Open, 1 separator, 2 Gray, 3 More with its submenu,
    // 4 Save, 5 Send.
    menu_ = CreatePopupMenu();
    sub_ = CreatePopupMenu();
    AppendMenuA(menu_, MF_STRING, 100, "&Open");
    AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu_, MF_STRING | MF_GRAYED, 101, "&Gray");
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_), "&More");
    AppendMenuA(menu_, MF_STRING, 102, "Sa&ve");
    AppendMenuA(menu_, MF_STRING, 103, "&Send");
    AppendMenuA(sub_, MF_STRING, 110, "&Alpha");
    AppendMenuA(sub_, MF_STRING, 111, "&Beta");
    usertest::SetHook([this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      // fed_ lets the input in once per run; the idle message can come again while the menu is up,
      // and feeding again would queue the list twice.
      if (h == owner_ && m == WM_ENTERIDLE && w == MSGF_MENU && !fed_) {
        fed_ = true;
        // For MSGF_MENU the lParam of WM_ENTERIDLE is the menu's window. It is kept so that a test
        // can check that the window is gone after the loop.
        popup_ = reinterpret_cast<HWND>(l);
        Feed();
      }
      return false;
    });
    // Drops what creating and activating the owner has logged, so the tests see messages of their
    // own runs.
    Log::Get().Clear();
  }
  void TearDown() override {
    // The submenu is attached to this menu and is destroyed along with it.
    DestroyMenu(menu_);
    UserTest::TearDown();
  }
  // Inputs are 1000 ms apart, more than Win32's default double-click time of 500 ms, and time_ is
  // not reset between runs, so timestamps keep rising within a test. The first key goes down at
  // 101000 and up at 101001.
  void Feed() {
    for (const Input& in : inputs_) {
      time_ += 1000;
      if (in.kind == Input::kKey) {
        UserInjectKey(in.vk, TRUE, in.chars, in.chars ? static_cast<int>(strlen(in.chars)) : 0, time_);
        UserInjectKey(in.vk, FALSE, nullptr, 0, time_ + 1);
      } else {
        // The pointer is moved for clicks as well, so the menu sees it over the target before the
        // button goes down.
        UserInjectMouse(in.pt.x, in.pt.y, USER_MOUSE_MOVE, 0, 0, time_);
        if (in.kind == Input::kClick) {
          UserInjectMouse(in.pt.x, in.pt.y, USER_MOUSE_LDOWN, 0, 0, time_ + 1);
          UserInjectMouse(in.pt.x, in.pt.y, USER_MOUSE_LUP, 0, 0, time_ + 2);
        }
      }
    }
  }
  // With TPM_RETURNCMD the result is the id of the chosen item, or 0 if the menu was dismissed.
  // Without it the result says only whether the call succeeded, and the command is posted to the
  // owner. Clearing fed_ arms the hook for this run.
  int Track(std::vector<Input> inputs, UINT flags = TPM_RETURNCMD) {
    inputs_ = std::move(inputs);
    fed_ = false;
    return TrackPopupMenu(menu_, flags, 100, 100, 0, owner_, nullptr);
  }
  HWND owner_ = nullptr;
  HWND popup_ = nullptr;
  HMENU menu_ = nullptr, sub_ = nullptr;
  std::vector<Input> inputs_;
  bool fed_ = false;
  DWORD time_ = 100000;
};

TEST_F(TrackTest, KeyboardPicksTheCommand) {
  // No item is selected at the start. Down steps over the separator but stops on the gray item,
  // where Enter does nothing, so that case needs Escape to end. Three times Down thus goes 0, 2,
  // 3; Right opens the submenu on Alpha, Down moves to Beta and Enter gives 111. After Left the
  // selection is back on More, so one Down reaches 102.
  struct {
    const char* what;
    std::vector<Input> keys;
    int want;
  } cases[] = {
      {"down to the first item, enter", {K(VK_DOWN), K(VK_RETURN)}, 100},
      {"separator and gray item: down twice lands on the gray one", {K(VK_DOWN), K(VK_DOWN), K(VK_RETURN), K(VK_ESCAPE)}, 0},
      {"up wraps to the last", {K(VK_UP), K(VK_RETURN)}, 103},
      {"end then up", {K(VK_END), K(VK_UP), K(VK_RETURN)}, 102},
      {"mnemonic runs its item", {K('O', "o")}, 100},
      {"mnemonic is case-blind", {K('V', "V")}, 102},
      {"shared mnemonic only selects", {K('S', "s"), K('S', "s"), K(VK_RETURN)}, 103},
      {"mnemonic of a gray item does nothing", {K('G', "g"), K(VK_ESCAPE)}, 0},
      {"into a submenu with right", {K(VK_DOWN), K(VK_DOWN), K(VK_DOWN), K(VK_RIGHT), K(VK_DOWN), K(VK_RETURN)}, 111},
      {"submenu by mnemonic, then its mnemonic", {K('M', "m"), K('A', "a")}, 110},
      {"left closes the submenu only", {K('M', "m"), K(VK_LEFT), K(VK_DOWN), K(VK_RETURN)}, 102},
      {"escape closes the submenu, then the menu", {K('M', "m"), K(VK_ESCAPE), K(VK_ESCAPE)}, 0},
      {"alt dismisses", {K(VK_DOWN), K(VK_MENU)}, 0},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Track(c.keys), c.want) << c.what;
    EXPECT_FALSE(IsWindow(popup_)) << c.what;
    EXPECT_TRUE(usertest::Of(WM_COMMAND, owner_).empty()) << c.what;
    // The key that ends the menu is queued together with its release, which can be left over when
    // the loop returns. Draining it here keeps it out of the next case.
    usertest::Pump();
    Log::Get().Clear();
  }
}

TEST_F(TrackTest, NotificationsAndThePostedCommand) {
  ASSERT_TRUE(Track({K('M', "m"), K('B', "b")}, 0));
  // The log is boiled down to short words so that one comparison covers both order and content. A
  // word with a question mark stands for a message that carried an unexpected menu handle.
  std::vector<std::string> seen;
  for (const usertest::Rec& r : Log::Get().All()) {
    if (r.hwnd != owner_) continue;
    switch (r.msg) {
      case WM_ENTERMENULOOP: seen.push_back("enter"); break;
      case WM_INITMENU: seen.push_back(reinterpret_cast<HMENU>(r.wp) == menu_ ? "init" : "init?"); break;
      case WM_INITMENUPOPUP:
        seen.push_back(reinterpret_cast<HMENU>(r.wp) == menu_ ? "popup" : reinterpret_cast<HMENU>(r.wp) == sub_ ? "popup-sub@" + std::to_string(LOWORD(r.lp)) : "popup?");
        break;
      // The low word is a position for an item that opens a submenu and an id for a command, hence
      // "select 3 popup" beside "select 110". A high word of 0xFFFF with a null menu is Win32's
      // sign that the menu has closed.
      case WM_MENUSELECT:
        if (HIWORD(r.wp) == 0xFFFF && r.lp == 0) seen.push_back("closed");
        else seen.push_back("select " + std::to_string(LOWORD(r.wp)) + ((HIWORD(r.wp) & MF_POPUP) ? " popup" : ""));
        break;
      case WM_UNINITMENUPOPUP: seen.push_back("uninit"); break;
      case WM_EXITMENULOOP: seen.push_back("exit"); break;
      default: break;
    }
  }
  // M selects position 3 and opens its submenu, which selects its first item, 110. B moves to 111
  // and runs it. Both pop-ups are then taken down before the closing select message and the end of
  // the loop.
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "init", "popup", "select 3 popup", "popup-sub@3", "select 110",
                                            "select 111", "uninit", "uninit", "closed", "exit"}));
  EXPECT_TRUE(usertest::Of(WM_COMMAND, owner_).empty());  // posted, not yet handled
  usertest::Pump();
  auto cmds = usertest::Of(WM_COMMAND, owner_);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].wp, static_cast<WPARAM>(111));
  EXPECT_EQ(cmds[0].lp, 0);

  // TPM_NONOTIFY: no menu notifications and no command.
  Log::Get().Clear();
  // The input still arrives through WM_ENTERIDLE, so that message has to be sent even with
  // TPM_NONOTIFY; it is not among those checked for absence below.
  EXPECT_TRUE(Track({K(VK_DOWN), K(VK_RETURN)}, TPM_NONOTIFY));
  usertest::Pump();
  for (UINT m : {WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP, WM_COMMAND})
    EXPECT_TRUE(usertest::Of(m, owner_).empty()) << m;
}

TEST_F(TrackTest, MouseChoosesAndAClickOutsideDismisses) {
  // Where the items are, asked of the open menu (screen coordinates): then close it.
  std::vector<RECT> rects(GetMenuItemCount(menu_));
  // This replaces the fixture's hook for a first run that only measures. The rectangles are read
  // while the menu is open, and EndMenu() then ends the loop without any input.
  usertest::SetHook([&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (h == owner_ && m == WM_ENTERIDLE && w == MSGF_MENU && !fed_) {
      fed_ = true;
      for (size_t i = 0; i < rects.size(); ++i) EXPECT_TRUE(GetMenuItemRect(owner_, menu_, static_cast<UINT>(i), &rects[i]));
      EndMenu();
    }
    return false;
  });
  Track({});
  // The menu opens at (100, 100) and its items begin inside a border of 3 pixels.
  EXPECT_EQ(rects[0].left, 100 + 3);
  EXPECT_EQ(rects[0].top, 100 + 3);
  auto mid = [&](int i) { return POINT{(rects[i].left + rects[i].right) / 2, (rects[i].top + rects[i].bottom) / 2}; };
  // Feeds input again as the fixture's hook did, since the measuring hook took its place.
  usertest::SetHook([this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT*) {
    if (h == owner_ && m == WM_ENTERIDLE && w == MSGF_MENU && !fed_) {
      fed_ = true;
      popup_ = reinterpret_cast<HWND>(l);
      Feed();
    }
    return false;
  });
  // Row 4 is Save, 102. Clicks on rows 2 and 1 leave the menu open, so Escape has to close it and
  // the result is 0. In the last case the second click lands 20 pixels right of the parent row at
  // the same height, which is on the first row of the submenu, 110.
  struct {
    const char* what;
    std::vector<Input> in;
    int want;
  } cases[] = {
      {"click on a command", {Input{Input::kClick, 0, nullptr, mid(4)}}, 102},
      {"click outside", {Input{Input::kClick, 0, nullptr, {20, 20}}}, 0},
      {"a gray item and the separator keep the menu up",
       {Input{Input::kClick, 0, nullptr, mid(2)}, Input{Input::kClick, 0, nullptr, mid(1)}, K(VK_ESCAPE)}, 0},
      // (Moves in a row are merged into the last, as Win32 does: a click opens the submenu.)
      {"a click opens the submenu, a click in it chooses",
       {Input{Input::kClick, 0, nullptr, mid(3)},
        Input{Input::kClick, 0, nullptr, {rects[3].right + 20, mid(3).y}}},
       110},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Track(c.in), c.want) << c.what;
    EXPECT_FALSE(IsWindow(popup_)) << c.what;
  }
  EXPECT_EQ(GetCapture(), nullptr);
}

// A menu taller than the screen's work area goes on in a further column, so every item stays on
// the screen and can be chosen, as Win32 breaks a menu that would not fit.
TEST_F(TrackTest, AMenuTallerThanTheScreenGoesOnInAnotherColumn) {
  HMENU tall = CreatePopupMenu();
  // Ids run from 1000 to 1199, so the last item can be told by its id when it is clicked.
  for (UINT i = 0; i < 200; ++i) AppendMenuA(tall, MF_STRING, 1000 + i, ("Item " + std::to_string(i)).c_str());
  RECT work = {};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  std::vector<RECT> rects(200);
  usertest::SetHook([&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (h == owner_ && m == WM_ENTERIDLE && w == MSGF_MENU && !fed_) {
      fed_ = true;
      for (UINT i = 0; i < 200; ++i) EXPECT_TRUE(GetMenuItemRect(owner_, tall, i, &rects[i]));
      EndMenu();
    }
    return false;
  });
  // Track() works on menu_, so a run with another menu has to arm the hook by hand.
  fed_ = false;
  TrackPopupMenu(tall, TPM_RETURNCMD, 100, 100, 0, owner_, nullptr);
  for (const RECT& r : rects) {
    EXPECT_GE(r.top, work.top);
    EXPECT_LE(r.bottom, work.bottom);
    EXPECT_LE(r.right, work.right);
  }
  EXPECT_GT(rects[199].left, rects[0].left);  // in a column of its own, right of the first
  // The last item is where a click takes it.
  const POINT last = {(rects[199].left + rects[199].right) / 2, (rects[199].top + rects[199].bottom) / 2};
  usertest::SetHook([&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT*) {
    if (h == owner_ && m == WM_ENTERIDLE && w == MSGF_MENU && !fed_) {
      fed_ = true;
      popup_ = reinterpret_cast<HWND>(l);
      inputs_ = {Input{Input::kClick, 0, nullptr, last}};
      Feed();
    }
    return false;
  });
  fed_ = false;
  EXPECT_EQ(TrackPopupMenu(tall, TPM_RETURNCMD, 100, 100, 0, owner_, nullptr), 1199);
  // TearDown() knows nothing of this menu, so the test destroys it.
  DestroyMenu(tall);
}

// Owner-drawn items take the size the owner measures and are drawn by it in their state, with
// their texts kept (mnemonics work); a menu of its own background is filled with it.
TEST_F(TrackTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwnerOverTheMenusBackground) {
  // Open, Gray and Send become owner-drawn. Their item data is 7000 plus the position, which lets
  // the measure and draw messages below be matched to an item.
  for (int pos : {0, 2, 5}) {
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoA(menu_, static_cast<UINT>(pos), TRUE, &mii));
    // The type is read first and the flag added to it, and the mask names neither text nor state,
    // so both stay as they were.
    mii.fType |= MFT_OWNERDRAW;
    mii.dwItemData = 7000 + static_cast<ULONG_PTR>(pos);
    ASSERT_TRUE(SetMenuItemInfoA(menu_, static_cast<UINT>(pos), TRUE, &mii));
  }
  char text[32] = {};
  GetMenuStringA(menu_, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Open") << "an owner-drawn item keeps its text";
  HBRUSH back = CreateSolidBrush(RGB(10, 200, 30));
  MENUINFO mi = {};
  mi.cbSize = sizeof(mi);
  mi.fMask = MIM_BACKGROUND | MIM_MENUDATA;
  mi.hbrBack = back;
  mi.dwMenuData = 42;
  ASSERT_TRUE(SetMenuInfo(menu_, &mi));
  MENUINFO got = {};
  got.cbSize = sizeof(got);
  got.fMask = MIM_BACKGROUND | MIM_MENUDATA;
  ASSERT_TRUE(GetMenuInfo(menu_, &got));
  EXPECT_EQ(got.hbrBack, back);
  EXPECT_EQ(got.dwMenuData, 42u);
  mi.cbSize = 0;
  EXPECT_FALSE(SetMenuInfo(menu_, &mi));

  struct Drawn {
    UINT id;
    UINT state;
    RECT rc;
    ULONG_PTR data;
  };
  std::vector<Drawn> drawn;
  std::vector<ULONG_PTR> measured;
  COLORREF margin = 0, item0 = 0;
  RECT rc0 = {};
  usertest::SetHook([&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (h != owner_) return false;
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      EXPECT_EQ(mis->CtlType, static_cast<UINT>(ODT_MENU));
      measured.push_back(mis->itemData);
      mis->itemWidth = 150;
      // The gray item gets a height of its own; the other two measure 20, which is checked on the
      // first one.
      mis->itemHeight = mis->itemData == 7002 ? 30 : 20;
      *r = TRUE;
      return true;
    }
    if (m == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      // For a menu this field carries the menu handle, not a window.
      EXPECT_EQ(dis->hwndItem, reinterpret_cast<HWND>(menu_));
      drawn.push_back({dis->itemID, dis->itemState, dis->rcItem, dis->itemData});
      HBRUSH fill = CreateSolidBrush(RGB(200, 10, static_cast<int>(dis->itemData % 256)));
      FillRect(dis->hDC, &dis->rcItem, fill);
      DeleteObject(fill);
      *r = TRUE;
      return true;
    }
    if (m == WM_ENTERIDLE && w == MSGF_MENU && !fed_) {
      fed_ = true;
      popup_ = reinterpret_cast<HWND>(l);
      RECT wr;
      GetWindowRect(popup_, &wr);
      GdiSurface* surface = UserGetWindowSurface(popup_);
      // Pixel (1, 1) lies in the 3-pixel border around the items, where the menu's background
      // shows.
      margin = surface->Row(1)[1];
      for (const Drawn& d : drawn)
        if (d.data == 7000) rc0 = d.rc;
      // The rectangle handed to the owner is used directly as a position in the pop-up's surface,
      // so it is relative to that window and not to the screen.
      item0 = surface->Row(rc0.top + 2)[rc0.left + 2];
      Feed();
    }
    return false;
  });
  inputs_ = {K(VK_DOWN), K('V', "v")};
  fed_ = false;
  EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 100, 100, 0, owner_, nullptr), 102) << "mnemonics of owner-drawn items";
  EXPECT_EQ(measured, (std::vector<ULONG_PTR>{7000, 7002, 7005, 7000, 7002, 7005})) << "measured to place, then to open";
  // Surface pixels are 0xRRGGBB, the reverse of a COLORREF: RGB(10, 200, 30) reads as 0A, C8, 1E.
  // The item below was filled with RGB(200, 10, 7000 % 256), and 7000 % 256 is 88, or 0x58.
  EXPECT_EQ(margin, 0x0AC81Eu) << "the menu's own background";
  EXPECT_EQ(item0, 0xC80A58u) << "the owner's picture of the item";
  EXPECT_EQ(rc0.right - rc0.left, 150) << "as wide as the owner measured";
  EXPECT_EQ(rc0.bottom - rc0.top, 20);
  // Down selected the first item: it was drawn again as selected; the gray one always as gray.
  bool selected = false, gray = false;
  for (const Drawn& d : drawn) {
    if (d.data == 7000 && (d.state & ODS_SELECTED)) selected = true;
    if (d.data == 7002) gray = (d.state & ODS_GRAYED) != 0;
  }
  EXPECT_TRUE(selected);
  EXPECT_TRUE(gray);
  DeleteObject(back);
}

TEST_F(TrackTest, BadArgumentsFail) {
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x4242), TPM_RETURNCMD, 0, 0, 0, owner_, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_FALSE(TrackPopupMenu(menu_, TPM_RETURNCMD, 0, 0, 0, reinterpret_cast<HWND>(0x4242), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace

// ---- Menu bars ------------------------------------------------------------------------------

namespace {

// The bar's loop is entered by handling ordinary input: a test queues the opening keys or click,
// Commands() pumps them, and the hook feeds the rest at the first WM_ENTERIDLE. SetUp() does not
// attach bar_, so each test sets it on the frame, takes it off and destroys it.
class BarTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    frame_ = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    SetActiveWindow(frame_);
    SetFocus(frame_);
    usertest::Pump();
    bar_ = UserMenuFromDefinition(
        "POPUP \"&File\" BEGIN MENUITEM \"&Open\", 100 MENUITEM \"E&xit\", 101 END "
        "POPUP \"&Edit\" BEGIN MENUITEM \"&Copy\", 200 MENUITEM \"&Paste\", 201 END "
        "MENUITEM \"&Help\", 300");
    ASSERT_NE(bar_, nullptr);
    usertest::SetHook([this](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
      if (h == frame_ && m == WM_ENTERIDLE && w == MSGF_MENU && !fed_) {
        fed_ = true;
        // Runs while the menu is up and before the keys are queued, so a test can look at the open
        // menu before those keys close it.
        if (onIdle_) onIdle_();
        for (auto& k : keys_) {
          t_ += 100;
          UserInjectKey(k.first, TRUE, k.second, k.second ? 1 : 0, t_);
          UserInjectKey(k.first, FALSE, nullptr, 0, t_ + 1);
        }
      }
      return false;
    });
  }
  void TearDown() override {
    // Releases Alt in case a test ended with it down, so that the key state does not carry over.
    UserInjectKey(VK_MENU, FALSE, nullptr, 0, t_ += 100);
    usertest::Pump();
    UserTest::TearDown();
  }
  // The commands the frame got.
  std::vector<WPARAM> Commands() {
    // The menu loop runs inside this pump, so injected opening input has no effect before it.
    // Clearing the log afterwards makes the next call return new commands only.
    usertest::Pump();
    std::vector<WPARAM> v;
    for (auto& r : usertest::Of(WM_COMMAND, frame_)) v.push_back(r.wp);
    usertest::Log::Get().Clear();
    return v;
  }
  HWND frame_ = nullptr;
  HMENU bar_ = nullptr;
  std::vector<std::pair<UINT, const char*>> keys_;
  std::function<void()> onIdle_;
  bool fed_ = false;
  DWORD t_ = 500000;
};

TEST_F(BarTest, TheBarTakesItsRoomInTheFrame) {
  RECT before, after, back;
  GetClientRect(frame_, &before);
  ASSERT_TRUE(SetMenu(frame_, bar_));
  EXPECT_EQ(GetMenu(frame_), bar_);
  GetClientRect(frame_, &after);
  EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
  POINT c = {0, 0};
  ClientToScreen(frame_, &c);
  // Five pixels above the client area's origin is inside the bar, which takes the strip right
  // above it.
  EXPECT_EQ(SendMessageA(frame_, WM_NCHITTEST, 0, MAKELPARAM(c.x + 5, c.y - 5)), HTMENU);
  ASSERT_TRUE(SetMenu(frame_, nullptr));
  GetClientRect(frame_, &back);
  EXPECT_EQ(back.bottom, before.bottom);
  DestroyMenu(bar_);
}

TEST_F(BarTest, KeyboardWalk) {
  ASSERT_TRUE(SetMenu(frame_, bar_));
  using Keys = std::vector<std::pair<UINT, const char*>>;
  // The first Down on the bar opens the drop-down with its first item selected, so Right, Down,
  // Down reaches Paste, 201. Right inside File moves on to Edit with Copy selected, 200. Left from
  // File wraps to Help, which has no drop-down, so Enter runs 300. One Escape closes the drop-down
  // and the second leaves the bar.
  struct {
    const char* what;
    Keys start;  // keys that open the bar
    Keys walk;   // keys inside the bar's loop
    std::vector<WPARAM> want;
  } cases[] = {
      {"F10, down into File, enter", {{VK_F10, nullptr}}, {{VK_DOWN, nullptr}, {VK_RETURN, nullptr}}, {100}},
      {"F10, right to Edit, down twice", {{VK_F10, nullptr}},
       {{VK_RIGHT, nullptr}, {VK_DOWN, nullptr}, {VK_DOWN, nullptr}, {VK_RETURN, nullptr}}, {201}},
      {"Alt alone, enter opens File, enter", {{VK_MENU, nullptr}}, {{VK_RETURN, nullptr}, {VK_RETURN, nullptr}}, {100}},
      {"right in a drop-down moves to the next one", {{VK_F10, nullptr}},
       {{VK_DOWN, nullptr}, {VK_RIGHT, nullptr}, {VK_RETURN, nullptr}}, {200}},
      {"left wraps to the Help command", {{VK_F10, nullptr}}, {{VK_DOWN, nullptr}, {VK_LEFT, nullptr}, {VK_RETURN, nullptr}}, {300}},
      {"a mnemonic on the bar", {{VK_F10, nullptr}}, {{'E', "e"}, {'P', "p"}}, {201}},
      {"escape twice leaves", {{VK_F10, nullptr}}, {{VK_DOWN, nullptr}, {VK_ESCAPE, nullptr}, {VK_ESCAPE, nullptr}}, {}},
  };
  for (auto& c : cases) {
    keys_ = c.walk;
    fed_ = false;
    for (auto& k : c.start) {
      UserInjectKey(k.first, TRUE, nullptr, 0, t_ += 100);
      UserInjectKey(k.first, FALSE, nullptr, 0, t_ += 100);
    }
    EXPECT_EQ(Commands(), c.want) << c.what;
    // Proves that the menu loop was entered. The Escape case expects no commands, so without this
    // it would also pass if F10 did nothing.
    EXPECT_TRUE(fed_) << c.what;
  }
  // Alt+E opens Edit with its first item selected.
  keys_ = {{VK_RETURN, nullptr}};
  fed_ = false;
  // Alt stays down while E is pressed and is released last, which makes this a mnemonic and not
  // Alt alone.
  UserInjectKey(VK_MENU, TRUE, nullptr, 0, t_ += 100);
  UserInjectKey('E', TRUE, "e", 1, t_ += 100);
  UserInjectKey('E', FALSE, nullptr, 0, t_ += 100);
  UserInjectKey(VK_MENU, FALSE, nullptr, 0, t_ += 100);
  EXPECT_EQ(Commands(), std::vector<WPARAM>{200});
  SetMenu(frame_, nullptr);
  DestroyMenu(bar_);
}

// The item whose drop-down is open is drawn sunken, one only selected raised.
TEST_F(BarTest, OpenItemIsDrawnSunken) {
  ASSERT_TRUE(SetMenu(frame_, bar_));
  // Reads the top-left and bottom-right corner pixels of a bar item. Item rectangles are in screen
  // coordinates and the surface starts at the window's corner, so the window's origin is
  // subtracted; right and bottom are exclusive, hence the -1.
  auto edges = [&](int item) {
    RECT r, wr;
    GetMenuItemRect(frame_, bar_, static_cast<UINT>(item), &r);
    GetWindowRect(frame_, &wr);
    GdiSurface* s = UserGetWindowSurface(frame_);
    COLORREF tl = s->Row(r.top - wr.top)[r.left - wr.left], br = s->Row(r.bottom - 1 - wr.top)[r.right - 1 - wr.left];
    return std::make_pair(tl, br);
  };
  // Swaps red and blue, because a COLORREF keeps red in the low byte and the surface keeps blue
  // there.
  auto px = [](int index) {
    COLORREF c = GetSysColor(index);
    return static_cast<COLORREF>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  };
  std::pair<COLORREF, COLORREF> open, selected;
  onIdle_ = [&] { open = edges(0); };
  // One Escape for the drop-down and one for the bar. The F10 run below opens no drop-down and
  // needs just one.
  keys_ = {{VK_ESCAPE, nullptr}, {VK_ESCAPE, nullptr}};
  UserInjectKey(VK_MENU, TRUE, nullptr, 0, t_ += 100);
  UserInjectKey('F', TRUE, "f", 1, t_ += 100);
  UserInjectKey('F', FALSE, nullptr, 0, t_ += 100);
  UserInjectKey(VK_MENU, FALSE, nullptr, 0, t_ += 100);
  // Called for its pumping, which runs the menu and fills in open; the returned commands are not
  // needed.
  Commands();
  // Sunken means a dark top-left corner and a light bottom-right one; raised is the reverse.
  EXPECT_EQ(open.first, px(COLOR_3DSHADOW));
  EXPECT_EQ(open.second, px(COLOR_3DHILIGHT));
  // F10 selects File without opening it: raised.
  fed_ = false;
  onIdle_ = [&] { selected = edges(0); };
  keys_ = {{VK_ESCAPE, nullptr}};
  UserInjectKey(VK_F10, TRUE, nullptr, 0, t_ += 100);
  UserInjectKey(VK_F10, FALSE, nullptr, 0, t_ += 100);
  Commands();
  EXPECT_EQ(selected.first, px(COLOR_3DHILIGHT));
  EXPECT_EQ(selected.second, px(COLOR_3DSHADOW));
  SetMenu(frame_, nullptr);
  DestroyMenu(bar_);
}

TEST_F(BarTest, ClickOpensTheDropDown) {
  ASSERT_TRUE(SetMenu(frame_, bar_));
  HMENU file = GetSubMenu(bar_, 0);
  // The item's place is read once the drop-down is open, so the second click is worked out here.
  // Row 1 of File is Exit, hence 101. keys_ stays empty, so the mouse alone drives the loop.
  onIdle_ = [&] {
    RECT r;
    ASSERT_TRUE(GetMenuItemRect(frame_, file, 1, &r));
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    UserInjectMouse(x, y, USER_MOUSE_MOVE, 0, 0, t_ += 100);
    UserInjectMouse(x, y, USER_MOUSE_LDOWN, 0, 0, t_ += 100);
    UserInjectMouse(x, y, USER_MOUSE_LUP, 0, 0, t_ += 100);
  };
  POINT c = {0, 0};
  ClientToScreen(frame_, &c);
  // Ten pixels in and eight above the client origin falls on File, the first item of the bar.
  UserInjectMouse(c.x + 10, c.y - 8, USER_MOUSE_MOVE, 0, 0, t_ += 100);
  UserInjectMouse(c.x + 10, c.y - 8, USER_MOUSE_LDOWN, 0, 0, t_ += 100);
  UserInjectMouse(c.x + 10, c.y - 8, USER_MOUSE_LUP, 0, 0, t_ += 100);
  EXPECT_EQ(Commands(), std::vector<WPARAM>{101});
  EXPECT_EQ(GetCapture(), nullptr);
  SetMenu(frame_, nullptr);
  DestroyMenu(bar_);
}

}  // namespace
