// Messages: sending within and across threads, posting order and filters, WM_QUIT, the low
// priority of WM_PAINT and WM_TIMER, timers, hooks, notifications and copied data.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <thread>

#include "platform/user/user.h"
#include "platform/user/user_testutil.h"
#include "platform/user/userinternal.h"
#include "platform/win32/kernel.h"
#include "platform/user/passquit.h"

using namespace usertest;
using Strings = std::vector<std::string>;

namespace {

constexpr UINT kStop = WM_APP + 100;

// A thread with a window of its own and a message loop, until it is told to stop.
class WindowThread {
 public:
  WindowThread() {
    t_ = std::thread([this] {
      HWND h = CreateWindowExA(0, ClassName(0), "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
      {
        std::lock_guard<std::mutex> lk(m_);
        hwnd_ = h;
        tid_ = GetCurrentThreadId();
      }
      cv_.notify_all();
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == kStop) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    });
    std::unique_lock<std::mutex> lk(m_);
    cv_.wait(lk, [this] { return hwnd_ != nullptr; });
  }
  ~WindowThread() {
    PostThreadMessageA(tid_, kStop, 0, 0);
    t_.join();
  }
  HWND hwnd() const { return hwnd_; }
  DWORD tid() const { return tid_; }

 private:
  std::thread t_;
  std::mutex m_;
  std::condition_variable cv_;
  HWND hwnd_ = nullptr;
  DWORD tid_ = 0;
};

}  // namespace

class MessageTest : public UserTest {};

TEST_F(MessageTest, ReentrantSendWithinThread) {
  HWND w = Top(WS_POPUP);
  Log::Get().Clear();
  SetHook([&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (m == WM_USER) {
      *r = SendMessageA(h, WM_USER + 1, wp + 1, 0) * 10;
      return true;
    }
    if (m == WM_USER + 1) {
      *r = static_cast<LRESULT>(wp);
      return true;
    }
    return false;
  });
  EXPECT_EQ(SendMessageA(w, WM_USER, 4, 0), 50);
  EXPECT_EQ(Names(w), (Strings{"WM_USER", "WM_USER+1"}));
  EXPECT_FALSE(InSendMessage());
}

TEST_F(MessageTest, CrossThreadSendIsHandledOnTheOwnerThread) {
  WindowThread other;
  std::atomic<DWORD> handledOn{0};
  std::atomic<bool> inSend{false};
  SetHook([&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (h != other.hwnd() || m != WM_USER) return false;
    handledOn = GetCurrentThreadId();
    inSend = InSendMessage() != FALSE;
    *r = static_cast<LRESULT>(wp * 2);
    return true;
  });
  EXPECT_EQ(SendMessageA(other.hwnd(), WM_USER, 21, 0), 42);
  EXPECT_EQ(handledOn.load(), other.tid());
  EXPECT_NE(handledOn.load(), GetCurrentThreadId());
  EXPECT_TRUE(inSend.load());
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(other.hwnd(), &pid), other.tid());
  EXPECT_NE(pid, 0u);
}

TEST_F(MessageTest, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  HWND mine = Top(WS_POPUP);
  WindowThread other;
  std::atomic<DWORD> backOn{0};
  SetHook([&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (h == other.hwnd() && m == WM_USER) {
      // While the main thread waits for this answer, ask it something.
      *r = SendMessageA(mine, WM_USER + 2, wp, 0) + 1;
      return true;
    }
    if (h == mine && m == WM_USER + 2) {
      backOn = GetCurrentThreadId();
      *r = static_cast<LRESULT>(wp * 100);
      return true;
    }
    return false;
  });
  EXPECT_EQ(SendMessageA(other.hwnd(), WM_USER, 3, 0), 301);
  EXPECT_EQ(backOn.load(), GetCurrentThreadId());
}

TEST_F(MessageTest, PostedMessagesKeepOrderAndHonourFilters) {
  HWND a = Top(WS_POPUP);
  HWND b = Top(WS_POPUP);
  PostMessageA(a, WM_USER + 1, 0, 0);
  PostMessageA(b, WM_USER + 2, 0, 0);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 0, 0);
  PostMessageA(a, WM_USER + 4, 0, 0);
  MSG m;
  // Only b's messages.
  ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_FALSE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
  // Only thread messages.
  ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3));
  EXPECT_EQ(m.hwnd, nullptr);
  // A range, without removing.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 4, WM_USER + 4, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 4));
  Strings order;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) order.push_back(Name(m.message));
  EXPECT_EQ(order, (Strings{"WM_USER+1", "WM_USER+4"}));
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

// A setting of the wall clock is told to the top-level windows alone, each once, through their
// queues (posted, so it comes between the other messages as any system notice).
TEST_F(MessageTest, ATimeChangeReachesEveryTopLevelWindowOnce) {
  HWND a = Top(WS_POPUP);
  HWND b = Top(WS_OVERLAPPEDWINDOW);
  HWND child = Child(a, {0, 0, 10, 10});
  Pump();
  Log::Get().Clear();
  UserNotifyTimeChange();
  EXPECT_TRUE(Of(WM_TIMECHANGE).empty());  // not sent: it waits in the queue
  Pump();
  EXPECT_EQ(Of(WM_TIMECHANGE, a).size(), 1u);
  EXPECT_EQ(Of(WM_TIMECHANGE, b).size(), 1u);
  EXPECT_TRUE(Of(WM_TIMECHANGE, child).empty());
}

TEST_F(MessageTest, QuitComesAfterPostedMessages) {
  HWND w = Top(WS_POPUP);
  PostMessageA(w, WM_USER + 1, 0, 0);
  PostQuitMessage(7);
  PostMessageA(w, WM_USER + 2, 0, 0);
  MSG m;
  Strings order;
  BOOL r;
  while ((r = GetMessageA(&m, nullptr, 0, 0)) > 0) order.push_back(Name(m.message));
  EXPECT_EQ(r, FALSE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_EQ(order, (Strings{"WM_USER+1", "WM_USER+2"}));
  // WM_QUIT is seen whatever the filter.
  PostQuitMessage(3);
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
}

// A nested loop's peek takes what waits before the quit and leaves at the quit, which stays
// (with its exit code) for the loop outside, with or without a filter.
TEST_F(MessageTest, ANestedPeekLeavesTheQuitForTheLoopOutside) {
  HWND w = Top(WS_POPUP);
  for (UINT filter : {0u, static_cast<UINT>(WM_USER + 1)}) {
    PostMessageA(w, WM_USER + 1, 0, 0);
    PostQuitMessage(static_cast<int>(filter) + 5);
    PostMessageA(w, WM_USER + 1, 0, 0);
    MSG m;
    Strings taken;
    for (int guard = 0; guard < 10 && PeekMessagePassQuit(&m, nullptr, filter, filter); ++guard) taken.push_back(Name(m.message));
    EXPECT_EQ(taken, (Strings{"WM_USER+1", "WM_USER+1"})) << filter;
    EXPECT_FALSE(PeekMessagePassQuit(&m, nullptr, filter, filter)) << "a second nested loop leaves at once too";
    ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE) << filter;
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(filter + 5));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "one quit, not two";
  }
}

TEST_F(MessageTest, PaintAndTimerComeWhenNothingElseWaits) {
  HWND w = Top(WS_POPUP | WS_VISIBLE);
  Pump();
  ASSERT_TRUE(SetTimer(w, 1, 10, nullptr));
  InvalidateRect(w, nullptr, FALSE);
  PostMessageA(w, WM_USER + 1, 0, 0);
  Strings order;
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    order.push_back(Name(m.message));
    DispatchMessageA(&m);
    if (m.message == WM_TIMER) break;
  }
  KillTimer(w, 1);
  EXPECT_EQ(order, (Strings{"WM_USER+1", "WM_PAINT", "WM_TIMER"}));
}

namespace {
std::atomic<int> g_procCalls{0};
void CALLBACK CountingProc(HWND, UINT, UINT_PTR, DWORD) { g_procCalls++; }
void CALLBACK NeverProc(HWND, UINT, UINT_PTR, DWORD) { ADD_FAILURE() << "a forged WM_TIMER reached a procedure"; }
}  // namespace

TEST_F(MessageTest, TimersRepeatUntilKilledAndKeepTheirPeriod) {
  HWND w = Top(WS_POPUP);
  const UINT period = 20;
  ASSERT_EQ(SetTimer(w, 5, period, nullptr), 5u);
  DWORD start = GetTickCount();
  int ticks = 0;
  MSG m;
  while (ticks < 5 && GetMessageA(&m, nullptr, 0, 0) > 0) {
    if (m.message == WM_TIMER && m.hwnd == w && m.wParam == 5) ticks++;
    DispatchMessageA(&m);
  }
  // A timer never fires early; how late it may be is not the test's business.
  EXPECT_GE(GetTickCount() - start, 5 * period - 2);
  EXPECT_TRUE(KillTimer(w, 5));
  EXPECT_FALSE(KillTimer(w, 5));
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * period));
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) EXPECT_NE(m.message, static_cast<UINT>(WM_TIMER));

  // A thread timer with a procedure: the id is made up, the procedure is called by dispatching.
  g_procCalls = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 10, CountingProc);
  ASSERT_NE(id, 0u);
  while (g_procCalls < 2 && GetMessageA(&m, nullptr, 0, 0) > 0) {
    if (m.message == WM_TIMER) {
      EXPECT_EQ(m.hwnd, nullptr);
      EXPECT_EQ(m.wParam, id);
    }
    DispatchMessageA(&m);
  }
  EXPECT_TRUE(KillTimer(nullptr, id));
  // A WM_TIMER made up by someone else does not call what its lParam points at.
  MSG forged = {w, WM_TIMER, 99, reinterpret_cast<LPARAM>(NeverProc), 0, {0, 0}};
  DispatchMessageA(&forged);
}

// Timers of whole seconds share the whole seconds of the tick count from their second tick on,
// never ticking before their schedule; other periods count from the tick.
TEST(TimerSchedule, WholeSecondTimersShareTheSecondsAndNeverTickEarly) {
  struct Case {
    uint64_t due, now;
    UINT elapse;
    uint64_t next;
  } cases[] = {
      {10300, 10302, 1000, 12000},  // the first tick's schedule put forward to a whole second
      {12000, 12004, 1000, 13000},  // then on the seconds, whatever the tick's lateness
      {12000, 12000, 3000, 15000},  // three seconds
      {12000, 14500, 1000, 16000},  // a busy thread skips what it missed: a period on from now
      {10300, 10302, 250, 10552},   // not whole seconds: a period from the tick
      {10300, 10302, 1500, 11802},
  };
  for (const Case& c : cases)
    EXPECT_EQ(user::NextDue(c.due, c.now, c.elapse), c.next) << c.due << " " << c.now << " " << c.elapse;
  // Two clocks set apart tick together from their second tick on.
  const uint64_t a = user::NextDue(5100, 5100, 1000), b = user::NextDue(5730, 5731, 1000);
  EXPECT_EQ(a, b);
}

TEST_F(MessageTest, NotificationsAndPointerMessages) {
  WindowThread other;
  std::atomic<int> got{0};
  std::mutex m;
  std::condition_variable cv;
  SetHook([&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (h == other.hwnd() && msg == WM_USER + 9) {
      std::lock_guard<std::mutex> lk(m);
      got++;
      cv.notify_all();
    }
    return false;
  });
  EXPECT_TRUE(SendNotifyMessageA(other.hwnd(), WM_USER + 9, 0, 0));
  {
    std::unique_lock<std::mutex> lk(m);
    cv.wait(lk, [&] { return got.load() == 1; });
  }
  // Pointer-carrying messages cannot wait in a queue.
  HWND w = Top(WS_POPUP);
  SetLastError(0);
  EXPECT_FALSE(PostMessageA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
  EXPECT_FALSE(SendNotifyMessageA(other.hwnd(), WM_COPYDATA, 0, 0));
}

TEST_F(MessageTest, CopyDataAcrossThreadsArrivesAsACopy) {
  WindowThread other;
  char data[] = "payload";
  std::string seen;
  const void* seenPtr = nullptr;
  SetHook([&](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (h != other.hwnd() || m != WM_COPYDATA) return false;
    auto* cds = reinterpret_cast<COPYDATASTRUCT*>(lp);
    seen.assign(static_cast<const char*>(cds->lpData), cds->cbData);
    seenPtr = cds->lpData;
    *r = static_cast<LRESULT>(cds->dwData);
    return true;
  });
  COPYDATASTRUCT cds = {77, sizeof(data), data};
  HWND me = Top(WS_POPUP);
  EXPECT_EQ(SendMessageA(other.hwnd(), WM_COPYDATA, reinterpret_cast<WPARAM>(me), reinterpret_cast<LPARAM>(&cds)), 77);
  EXPECT_EQ(seen, std::string(data, sizeof(data)));
  EXPECT_NE(seenPtr, static_cast<const void*>(data));
}

TEST_F(MessageTest, ThreadEndFreesItsWindowsAndAnswersWaitingSenders) {
  HWND theirs = nullptr;
  std::atomic<bool> ready{false}, go{false};
  std::thread t([&] {
    theirs = CreateWindowExA(0, ClassName(0), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ready = true;
    while (!go) std::this_thread::yield();
    // Ends without ever looking at its queue.
  });
  while (!ready) std::this_thread::yield();
  ASSERT_TRUE(IsWindow(theirs));
  go = true;
  EXPECT_EQ(SendMessageA(theirs, WM_USER, 0, 0), 0);  // answered (0) when the thread is gone, if not before
  t.join();
  EXPECT_FALSE(IsWindow(theirs));
}

TEST_F(MessageTest, RegisteredMessagesShareNumbersByName) {
  UINT a = RegisterWindowMessageA("Mirat_Test_Message");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA("MIRAT_TEST_MESSAGE"), a);
  EXPECT_NE(RegisterWindowMessageA("Mirat_Other"), a);
  EXPECT_EQ(RegisterClipboardFormatA("Mirat_Test_Message"), a);
  char name[64];
  EXPECT_GT(GetClipboardFormatNameA(a, name, sizeof name), 0);
  EXPECT_STREQ(name, "Mirat_Test_Message");
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

namespace {
std::vector<UINT>* g_hooked;
HHOOK g_hook;
LRESULT CALLBACK RetHook(int code, WPARAM wp, LPARAM lp) {
  auto* ret = reinterpret_cast<CWPRETSTRUCT*>(lp);
  if (ret->message >= WM_USER) g_hooked->push_back(ret->message + static_cast<UINT>(ret->lResult));
  return CallNextHookEx(g_hook, code, wp, lp);
}
}  // namespace

TEST_F(MessageTest, CallWndProcRetHookSeesSentMessagesOnly) {
  HWND w = Top(WS_POPUP);
  SetHook([](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m < WM_USER) return false;
    *r = 1000;
    return true;
  });
  std::vector<UINT> hooked;
  g_hooked = &hooked;
  g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, RetHook, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(g_hook);
  SendMessageA(w, WM_USER + 1, 0, 0);
  PostMessageA(w, WM_USER + 2, 0, 0);
  Pump();
  EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
  SendMessageA(w, WM_USER + 3, 0, 0);
  EXPECT_EQ(hooked, (std::vector<UINT>{WM_USER + 1 + 1000}));
  EXPECT_FALSE(UnhookWindowsHookEx(g_hook));
}

// ---- Hook lifetime: a hook is freed when it is unhooked and no call is running it ----------

namespace {
struct HookRun {
  std::vector<int> order;  // which hooks ran, by their number
  HHOOK self = nullptr;    // the hook that unhooks itself
  size_t liveInside = 0;   // live hooks seen from inside the self-unhooking call
  LRESULT nextAfterUnhook = -1;
};
HookRun* g_run;
LRESULT CALLBACK FirstHook(int code, WPARAM wp, LPARAM lp) {
  g_run->order.push_back(1);
  return 0;
}
LRESULT CALLBACK SelfUnhookingHook(int code, WPARAM wp, LPARAM lp) {
  g_run->order.push_back(2);
  EXPECT_TRUE(UnhookWindowsHookEx(g_run->self));
  g_run->liveInside = user::UserLiveHookCount();
  // Its own handle is gone from the chain: the rest of the chain is not reached.
  g_run->nextAfterUnhook = CallNextHookEx(g_run->self, code, wp, lp);
  return 1;
}
}  // namespace

TEST_F(MessageTest, UnhookedHooksAreFreedAndTheirHandlesNeverNameAnother) {
  const size_t base = user::UserLiveHookCount();
  std::vector<HHOOK> hooks;
  for (int i = 0; i < 3; ++i) hooks.push_back(SetWindowsHookExA(WH_MSGFILTER, FirstHook, nullptr, GetCurrentThreadId()));
  EXPECT_EQ(user::UserLiveHookCount(), base + 3);
  for (HHOOK h : hooks) EXPECT_TRUE(UnhookWindowsHookEx(h));
  EXPECT_EQ(user::UserLiveHookCount(), base);

  // A stale handle is refused, even once a new hook is installed in its place.
  HHOOK fresh = SetWindowsHookExA(WH_MSGFILTER, FirstHook, nullptr, GetCurrentThreadId());
  SetLastError(0);
  EXPECT_FALSE(UnhookWindowsHookEx(hooks[0]));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
  HookRun run;
  g_run = &run;
  MSG m = {};
  CallMsgFilterA(&m, MSGF_DIALOGBOX);
  EXPECT_EQ(run.order, (std::vector<int>{1})) << "the new hook is still installed";
  EXPECT_TRUE(UnhookWindowsHookEx(fresh));
  EXPECT_EQ(user::UserLiveHookCount(), base);
}

TEST_F(MessageTest, AHookThatUnhooksItselfIsFreedWhenItsCallReturns) {
  const size_t base = user::UserLiveHookCount();
  HookRun run;
  g_run = &run;
  HHOOK first = SetWindowsHookExA(WH_MSGFILTER, FirstHook, nullptr, GetCurrentThreadId());
  run.self = SetWindowsHookExA(WH_MSGFILTER, SelfUnhookingHook, nullptr, GetCurrentThreadId());
  MSG m = {};
  EXPECT_TRUE(CallMsgFilterA(&m, MSGF_DIALOGBOX));
  EXPECT_EQ(run.order, (std::vector<int>{2}));
  EXPECT_EQ(run.liveInside, base + 2) << "kept while its own call runs";
  EXPECT_EQ(run.nextAfterUnhook, 0);
  EXPECT_EQ(user::UserLiveHookCount(), base + 1) << "freed once the call returned";
  EXPECT_TRUE(UnhookWindowsHookEx(first));
  EXPECT_EQ(user::UserLiveHookCount(), base);
}

namespace {
std::promise<void>* g_entered;
std::shared_future<void>* g_mayLeave;
LRESULT CALLBACK WaitingHook(int code, WPARAM wp, LPARAM lp) {
  g_entered->set_value();
  g_mayLeave->wait();
  return 7;
}
}  // namespace

TEST_F(MessageTest, AHookUnhookedByAnotherThreadWhileRunningIsFreedAfterTheCall) {
  const size_t base = user::UserLiveHookCount();
  std::promise<void> entered, leave;
  std::shared_future<void> mayLeave = leave.get_future().share();
  g_entered = &entered;
  g_mayLeave = &mayLeave;
  HHOOK h = SetWindowsHookExA(WH_MSGFILTER, WaitingHook, nullptr, 0);  // every thread
  ASSERT_TRUE(h);
  BOOL answer = FALSE;
  std::thread caller([&] {
    MSG m = {};
    answer = CallMsgFilterA(&m, MSGF_DIALOGBOX);
  });
  entered.get_future().wait();
  EXPECT_TRUE(UnhookWindowsHookEx(h));
  EXPECT_EQ(user::UserLiveHookCount(), base + 1) << "the running call keeps it";
  leave.set_value();
  caller.join();
  EXPECT_TRUE(answer);
  EXPECT_EQ(user::UserLiveHookCount(), base);
}

// An object of a thread that outlives the thread's message queue (destroyed after it at the
// thread's exit, as the program's static objects are on the main thread) may still kill its
// timers: the calls fail cleanly instead of reaching the freed queue.
struct LateTimerUser {
  HWND hwnd = nullptr;
  BOOL killed = TRUE;
  std::promise<BOOL>* result = nullptr;
  ~LateTimerUser() {
    killed = KillTimer(hwnd, 7);
    if (result) result->set_value(killed);
  }
};
thread_local LateTimerUser t_late;

TEST(MessageQueueExit, TimersKilledAfterTheQueueIsGoneFailCleanly) {
  std::promise<BOOL> result;
  std::thread t([&] {
    t_late.result = &result;  // made first, so destroyed after the queue's holder
    HWND w = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    t_late.hwnd = w;
    SetTimer(w, 7, 1000, nullptr);
    SetTimer(nullptr, 8, 1000, nullptr);  // the queue still holds a timer when it goes
    DestroyWindow(w);
  });
  t.join();
  EXPECT_FALSE(result.get_future().get());
}
