// The application object: the profile over the registry and INI files, the main frame's end
// stopping the loop, and the loop's idle and thread-message handling.
#include "platform/mfc/CWinApp.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

int DrainQueue() {
  int quit = -1;
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) quit = (int)msg.wParam;
    else ::DispatchMessageA(&msg);
  }
  return quit;
}

class CTestApp : public CWinApp {
 public:
  explicit CTestApp(LPCTSTR name = "TestApp") : CWinApp(name) {}
};

// Writes, reads back, and checks the defaults and deletions the profile functions promise; the
// same whether the profile is the registry or an INI file.
void CheckProfileRoundTrip(CWinApp& app) {
  const char* chinese = ACP("中文設定");
  EXPECT_TRUE(app.WriteProfileInt("Settings", "Count", -7));
  EXPECT_TRUE(app.WriteProfileString("Settings", "Name", chinese));
  BYTE bytes[] = {0x00, 0x01, 0xFF, 0x80, 0x7F};
  EXPECT_TRUE(app.WriteProfileBinary("Settings", "Blob", bytes, sizeof(bytes)));

  EXPECT_EQ((int)app.GetProfileInt("Settings", "Count", 0), -7);
  EXPECT_STREQ((LPCTSTR)app.GetProfileString("Settings", "Name"), chinese);
  LPBYTE data = nullptr;
  UINT n = 0;
  ASSERT_TRUE(app.GetProfileBinary("Settings", "Blob", &data, &n));
  ASSERT_EQ(n, sizeof(bytes));
  EXPECT_EQ(std::memcmp(data, bytes, n), 0);
  delete[] data;

  // Missing entries give the defaults.
  EXPECT_EQ(app.GetProfileInt("Settings", "Missing", 42), 42u);
  EXPECT_STREQ((LPCTSTR)app.GetProfileString("Settings", "Missing", "dflt"), "dflt");
  EXPECT_STREQ((LPCTSTR)app.GetProfileString("Nowhere", "Missing"), "");
  EXPECT_FALSE(app.GetProfileBinary("Settings", "Missing", &data, &n));
  EXPECT_EQ(data, nullptr);

  // A NULL value deletes the entry, a NULL entry the section.
  EXPECT_TRUE(app.WriteProfileString("Settings", "Name", nullptr));
  EXPECT_STREQ((LPCTSTR)app.GetProfileString("Settings", "Name", "gone"), "gone");
  EXPECT_TRUE(app.WriteProfileInt("Other", "X", 5));
  EXPECT_TRUE(app.WriteProfileString("Other", nullptr, nullptr));
  EXPECT_EQ(app.GetProfileInt("Other", "X", 9), 9u);
  EXPECT_EQ((int)app.GetProfileInt("Settings", "Count", 0), -7);  // other sections untouched
}

TEST(CWinAppTest, ProfileRoundTripsThroughTheRegistry) {
  CTestApp app("ProfileTest");
  app.SetRegistryKey("MirathTest");
  EXPECT_STREQ(app.m_pszRegistryKey, "MirathTest");
  EXPECT_STREQ(app.m_pszProfileName, "ProfileTest");
  CheckProfileRoundTrip(app);

  // Where it lives, and as what: a number is a DWORD, and is not a text.
  HKEY hKey = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\MirathTest\\ProfileTest\\Settings", 0, KEY_READ, &hKey),
            ERROR_SUCCESS);
  DWORD type = 0, value = 0, cb = sizeof(value);
  EXPECT_EQ(::RegQueryValueExA(hKey, "Count", nullptr, &type, (LPBYTE)&value, &cb), ERROR_SUCCESS);
  EXPECT_EQ(type, (DWORD)REG_DWORD);
  EXPECT_EQ((int)value, -7);
  ::RegCloseKey(hKey);
  EXPECT_STREQ((LPCTSTR)app.GetProfileString("Settings", "Count", "not text"), "not text");
  EXPECT_EQ(app.GetProfileInt("Settings", "Blob", 3), 3u);
}

TEST(CWinAppTest, ProfileRoundTripsThroughAnIniFileWithoutARegistryKey) {
  const std::string dir = gox::test::MakeTempDir("cwinapp_ini_");
  ASSERT_FALSE(dir.empty());
  std::string path = dir + "/app.ini";
  CTestApp app;
  app.m_pszProfileName = ::strdup(path.c_str());  // the application frees it
  CheckProfileRoundTrip(app);

  // Bytes are letters in the file; text that is not such letters is no data.
  BYTE two[] = {0x01, 0xF0};
  EXPECT_TRUE(app.WriteProfileBinary("Bin", "Two", two, sizeof(two)));
  EXPECT_STREQ((LPCTSTR)app.GetProfileString("Bin", "Two"), "BAAP");
  EXPECT_TRUE(app.WriteProfileString("Bin", "Bad", "BAX"));
  LPBYTE data = nullptr;
  UINT n = 0;
  EXPECT_FALSE(app.GetProfileBinary("Bin", "Bad", &data, &n));
  EXPECT_EQ(data, nullptr);
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

// ---- The main frame and the loop --------------------------------------------------------------

class CCountedFrame : public CFrameWnd {
 public:
  static int live;
  CCountedFrame() { ++live; }
  ~CCountedFrame() override { --live; }
};
int CCountedFrame::live = 0;

TEST(CWinAppTest, DestroyingTheMainFrameDeletesItAndEndsTheLoop) {
  CTestApp app;
  DrainQueue();
  // Any other frame goes quietly.
  auto* other = new CCountedFrame;
  ASSERT_TRUE(other->Create(nullptr, "other"));
  auto* frame = new CCountedFrame;
  ASSERT_TRUE(frame->Create(nullptr, "main"));
  app.m_pMainWnd = frame;
  EXPECT_EQ(CCountedFrame::live, 2);
  EXPECT_EQ(AfxGetMainWnd(), frame);
  other->DestroyWindow();
  EXPECT_EQ(CCountedFrame::live, 1);
  EXPECT_EQ(DrainQueue(), -1);

  frame->DestroyWindow();
  EXPECT_EQ(CCountedFrame::live, 0);  // frames delete themselves with their window
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(DrainQueue(), 0);  // WM_QUIT with exit code 0

  // Closing it (the title bar's button, or ID_APP_EXIT) comes to the same.
  frame = new CCountedFrame;
  ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  app.m_pMainWnd = frame;
  frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
  EXPECT_EQ(CCountedFrame::live, 0);
  EXPECT_EQ(DrainQueue(), 0);
}

class CLoopApp : public CWinApp {
 public:
  std::vector<LONG> idles;
  int got = 0;
  bool exited = false;
  BOOL OnIdle(LONG lCount) override {
    idles.push_back(lCount);
    BOOL bMore = CWinApp::OnIdle(lCount);
    if (lCount == 1) ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP + 1, 5, 6);
    return bMore;
  }
  afx_msg void OnThreadMsg(WPARAM wParam, LPARAM lParam) {
    got = (int)(wParam * 10 + lParam);
    ::PostQuitMessage(3);
  }
  int ExitInstance() override {
    exited = true;
    return CWinApp::ExitInstance();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoopApp, CWinApp)
  ON_THREAD_MESSAGE(WM_APP + 1, OnThreadMsg)
END_MESSAGE_MAP()

TEST(CWinAppTest, RunIdlesThenDispatchesThreadMessagesAndReturnsTheQuitCode) {
  CLoopApp app;
  DrainQueue();
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "loop"));
  app.m_pMainWnd = frame;
  // The frame's creation posted its idle message text: handled first, then idle 0 and 1, then
  // the thread message idle 1 posted, which ends the loop with code 3.
  EXPECT_EQ(app.Run(), 3);
  EXPECT_EQ(app.idles, (std::vector<LONG>{0, 1}));
  EXPECT_EQ(app.got, 56);
  EXPECT_TRUE(app.exited);
  frame->DestroyWindow();
  EXPECT_EQ(DrainQueue(), 0);
}

TEST(CWinAppTest, MessageBoxWithoutADisplayAnswersTheDefaultButton) {
  CTestApp app;
  EXPECT_EQ(AfxMessageBox("ok?"), IDOK);
  EXPECT_EQ(AfxMessageBox("yes?", MB_YESNO), IDYES);
  EXPECT_EQ(AfxMessageBox("no?", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(AfxMessageBox("retry?", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(AfxMessageBox("cancel?", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
}

// A user-interface thread: its main frame lives on it, and closing the frame from another thread
// ends the thread's loop.
class CUiThread : public CWinThread {
  DECLARE_DYNCREATE(CUiThread)
 public:
  static std::atomic<HWND> s_frame;
  static HANDLE s_ready;
  BOOL InitInstance() override {
    auto* frame = new CFrameWnd;
    BOOL ok = frame->Create(nullptr, "ui thread");
    if (ok) {
      m_pMainWnd = frame;
      s_frame.store(frame->m_hWnd);
    }
    ::SetEvent(s_ready);
    return ok;
  }
  int ExitInstance() override { return AfxGetThread() == this ? 21 : 22; }
};
std::atomic<HWND> CUiThread::s_frame{nullptr};
HANDLE CUiThread::s_ready = nullptr;
IMPLEMENT_DYNCREATE(CUiThread, CWinThread)

TEST(CWinAppTest, UserInterfaceThreadsRunTheFrameworkLoopUntilTheirMainWindowCloses) {
  CTestApp app;  // brings the framework's loop to such threads
  CUiThread::s_frame.store(nullptr);
  CUiThread::s_ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CUiThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  t->m_bAutoDelete = FALSE;
  t->ResumeThread();
  // The window system delivers WM_CLOSE on the thread that owns the window.
  ASSERT_EQ(::WaitForSingleObject(CUiThread::s_ready, 10000), WAIT_OBJECT_0);
  ::CloseHandle(CUiThread::s_ready);
  HWND frame = CUiThread::s_frame.load();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(::GetWindowThreadProcessId(frame, nullptr), t->m_nThreadID);
  ::SendMessageA(frame, WM_CLOSE, 0, 0);
  ASSERT_EQ(::WaitForSingleObject(t->m_hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(::GetExitCodeThread(t->m_hThread, &code));
  EXPECT_EQ(code, 21u);  // the loop ran as the thread's own, and ended through ExitInstance
  EXPECT_FALSE(::IsWindow(frame));
  delete t;
}

}  // namespace
