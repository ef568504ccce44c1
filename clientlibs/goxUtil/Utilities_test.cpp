// The small utilities: number lists, DC guards, file-name checks, registry settings, the log
// manager and the process message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "clientlibs/goxUtil/CCheckFileName.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "clientlibs/goxUtil/CProcessMsg.h"
#include "clientlibs/goxUtil/CRegConfig.h"
#include "clientlibs/goxUtil/CUIntArray2.h"
#include "clientlibs/goxUtil/DCGuards.h"
#include "platform/win32/codepage.h"

namespace {

TEST(UIntArray2, CountThenNumbers) {
  // The leading count is not binding: "1,5,6" succeeds and comes back with the count 2. An empty
  // item, a negative number or a letter fails the whole text.
  const struct {
    const char* text;
    BOOL ok;
    const char* back;  // ToString of what was read
  } cases[] = {
      {"3,10,20,30", TRUE, "3,10,20,30"}, {"", TRUE, "0"},          {"0", TRUE, "0"},
      {"1,5,6", TRUE, "2,5,6"},           {" 2, 7 ,8", TRUE, "2,7,8"}, {"2,7,x", FALSE, "1,99"},
      {"2,7,", FALSE, "1,99"},            {"2,-1,3", FALSE, "1,99"},
  };
  for (const auto& c : cases) {
    CUIntArray2 a;
    // The element put in beforehand shows both outcomes: a good text replaces it, a bad one leaves
    // it, so ToString still gives "1,99".
    a.Add(99);
    EXPECT_EQ(a.FromString(c.text), c.ok) << c.text;
    EXPECT_EQ(a.ToString(), c.back) << c.text;
  }
}

TEST(DCGuards, EachSettingComesBackWhenItsGuardEnds) {
  HDC hdc = CreateCompatibleDC(nullptr);
  CDC dc;
  dc.Attach(hdc);
  dc.SetTextColor(RGB(1, 1, 1));
  dc.SetBkColor(RGB(2, 2, 2));
  dc.SetBkMode(OPAQUE);
  dc.SetROP2(R2_COPYPEN);
  HGDIOBJ brush = ::GetCurrentObject(hdc, OBJ_BRUSH);
  {
    // The form without a colour only remembers the current one; the colour set on the next line
    // must still be undone at the end of the block.
    CColorText t(&dc);
    t.SetTextColor(RGB(9, 9, 9));
    CColorBk b(&dc, RGB(8, 8, 8));
    CBkMode m(&dc, TRANSPARENT);
    CROP2 r(&dc, R2_XORPEN);
    CContextObjHandler o(&dc, NULL_BRUSH);
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
    EXPECT_EQ(dc.GetBkColor(), RGB(8, 8, 8));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
    EXPECT_EQ(::GetCurrentObject(hdc, OBJ_BRUSH), ::GetStockObject(NULL_BRUSH));
  }
  EXPECT_EQ(dc.GetTextColor(), RGB(1, 1, 1));
  EXPECT_EQ(dc.GetBkColor(), RGB(2, 2, 2));
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  EXPECT_EQ(::GetCurrentObject(hdc, OBJ_BRUSH), brush);
  // Detached first, because a CDC deletes the context it still holds when it is destroyed.
  dc.Detach();
  DeleteDC(hdc);
}

TEST(CheckFileName, PlainNamesOnly) {
  // The names with a trail byte 0x5C must pass although that byte equals a backslash. Device names
  // are refused in either case and with an extension, as "com3.txt" shows, while "COM0" is an
  // ordinary name. A trailing dot or space, a control character and a length of 201 are refused
  // too.
  const struct {
    CString name;
    BOOL ok;
  } cases[] = {
      {"My page", TRUE},     {ACP("自選股一"), TRUE}, {ACP("許功蓋"), TRUE} /* trail bytes 0x5C */,
      {"", FALSE},           {"a/b", FALSE},          {"a\\b", FALSE},
      {"what?", FALSE},      {"x.", FALSE},           {"x ", FALSE},
      {"CON", FALSE},        {"com3.txt", FALSE},     {"COM0", TRUE},
      {"tab\there", FALSE},  {CString('n', 201), FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(CCheckFileName::IsValidName(nullptr, c.name, FALSE), c.ok) << c.name.GetString();
  EXPECT_FALSE(CCheckFileName::IsValidName(nullptr, "a|b", TRUE)) << "with its message";
}

TEST(RegConfig, TypedValuesUnderSections) {
  CRegConfig cfg;
  ASSERT_TRUE(cfg.Open(HKEY_CURRENT_USER, "Software\\GoxUtilTest\\Config"));
  EXPECT_TRUE(cfg.Save("Setting", "Name", ACP("主畫面")));
  EXPECT_TRUE(cfg.Save("Setting", "Count", -7));
  EXPECT_EQ(cfg.Load("Setting", "Name", "dflt"), ACP("主畫面"));
  EXPECT_EQ(cfg.Load("Setting", "Count", 3), -7);
  EXPECT_EQ(cfg.Load("Setting", "Missing", 3), 3);
  EXPECT_EQ(cfg.Load("Nowhere", "Name", "dflt"), "dflt");
  // The stored type has to match the type asked for: the text under "Name" is not converted, and
  // the number under "Count" is not turned into text either.
  EXPECT_EQ(cfg.Load("Setting", "Name", 5), 5) << "a text read as a number: the default";
  EXPECT_EQ(cfg.Load("Setting", "Count", "dflt"), "dflt");
  // A second object on the same key finds the value while the first is still open, so it cannot
  // have been held in cfg alone.
  CRegConfig again;
  ASSERT_TRUE(again.Open(HKEY_CURRENT_USER, "Software\\GoxUtilTest\\Config"));
  EXPECT_EQ(again.Load("Setting", "Count", 0), -7) << "written through";
  // Never opened, so Save has no key to write to and must answer FALSE.
  CRegConfig closed;
  EXPECT_FALSE(closed.Save("S", "K", 1));
}

TEST(LogMgr, KeyedLinesAndProcedures) {
  const char* tmp = getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/logmgr.XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  // Without a log the call must do nothing; the last check of the block makes sure the line does
  // not turn up later.
  CGoxLogMgr::WriteLog("Early", "K", "dropped");  // no log yet
  {
    CGoxLog log;
    ASSERT_TRUE(log.Open(dir.c_str(), "Gox", "Test", FALSE, TRUE));
    CGoxLogMgr::Init(&log);
    CGoxLogMgr::WriteProcStart("CViewTitleBase", "Query");
    CGoxLogMgr::WriteLog("CViewTitleBase", "CANCEL_REQUEST", "User Cancel Request");
    CGoxLogMgr::WriteProcEnd("CViewTitleBase", "Query");
    // The log is local to this block, so the manager lets go of it before it is destroyed.
    CGoxLogMgr::Init(nullptr);
    std::stringstream text;
    text << std::ifstream(log.GetFilePath()).rdbuf();
    const std::string s = text.str();
    EXPECT_NE(s.find("[CViewTitleBase] begin Query"), std::string::npos) << s;
    EXPECT_NE(s.find("[CViewTitleBase] CANCEL_REQUEST: User Cancel Request"), std::string::npos) << s;
    EXPECT_NE(s.find("[CViewTitleBase] end Query ("), std::string::npos) << s;
    EXPECT_EQ(s.find("dropped"), std::string::npos);
  }
  (void)std::system(("rm -rf '" + dir + "'").c_str());
}

// Answers the probe with the id 77 and the cancel command with 5, a value the test can recognise
// in Send's result. The rest must reach DefWindowProcA: creation fails if WM_NCCREATE is answered
// with 0.
LRESULT CALLBACK Receiver(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == CProcessMsg::GetProbeMessage()) return 77;
  if (m == WM_COMMAND && w == IDCANCEL) return 5;
  return DefWindowProcA(h, m, w, l);
}

TEST(ProcessMsg, TheWindowAnsweringTheProbeWithTheIdReceives) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = Receiver;
  wc.lpszClassName = "ProcessMsgReceiver";
  RegisterClassA(&wc);
  HWND h = CreateWindowExA(0, "ProcessMsgReceiver", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  CProcessMsg msg(77);
  EXPECT_EQ(msg.GetReceiver(), h);
  DWORD_PTR result = 0;
  ASSERT_TRUE(msg.Send(WM_COMMAND, IDCANCEL, &result));
  EXPECT_EQ(result, 5u);
  // No window answers the probe with 78, so there is no receiver and Send fails.
  CProcessMsg none(78);
  EXPECT_EQ(none.GetReceiver(), nullptr);
  EXPECT_FALSE(none.Send(WM_COMMAND, IDCANCEL, &result));
  DestroyWindow(h);
}

}  // namespace
