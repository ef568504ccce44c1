// The splash screen: a window of its own thread (it paints while the UI thread waits for the
// modules' start) that shows the program's picture with a line of text; the shutdown form adds a
// running progress bar, minimises itself after a delay and has a watchdog that ends it when the
// program does not.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/mfc/CString.h"
#include "platform/windows.h"

class CProgressCtrlEx;

class CSplashThread {
 public:
  CSplashThread();
  ~CSplashThread();
  CSplashThread(const CSplashThread&) = delete;
  CSplashThread& operator=(const CSplashThread&) = delete;

  // Setters used before Start. The picture comes from the program's bitmap resources, or as a
  // bitmap the caller loaded (the splash owns it from then on). Pixels of the transparent colour
  // are cut out of the window; white means none are.
  void SetBitmap(UINT id, COLORREF transparent) {
    m_bitmapId = id;
    m_transparent = transparent;
  }
  void SetBitmap(HBITMAP bitmap, COLORREF transparent) {
    if (m_bitmap && m_bitmap != bitmap) DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    m_transparent = transparent;
  }
  void SetTextColor(COLORREF color) { m_textColor = color; }
  // The shutdown form: a progress bar (the segmented progress control, child 6700) and a
  // watchdog (watchdogMs) whose expiry removes the bar and calls the callback or, without one,
  // destroys the window and ends the process with -1.
  void SetShutdownMode(BOOL shutdown, UINT watchdogMs = 60000) {
    m_shutdown = shutdown;
    m_watchdogMs = watchdogMs;
  }
  void SetTimeoutCallback(std::function<BOOL()> f) { m_onTimeout = std::move(f); }
  // Minimises the splash after that many seconds (it then carries its text as its title, and
  // shows the program's icon while minimised); 0: never.
  void SetMinimizeDelay(int seconds) { m_minimizeDelay = seconds; }
  void SetText(const CString& text) { m_text = text; }
  void SetTextRect(int l, int t, int r, int b) { m_textRect = {l, t, r, b}; }

  // Starts the thread; TRUE once its window exists.
  BOOL Start();
  // Waits until the window exists, marks it closing and closes it; the thread ends (waited for
  // up to 10 s).
  void Close();
  HWND Window() const { return m_hwnd; }
  BOOL IsClosing() const { return m_closing; }
  const CString& Text() const { return m_text; }
  BOOL IsShutdown() const { return m_shutdown; }

  static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);

  // The id of the progress bar's window.
  static constexpr UINT kProgressId = 6700;

 private:
  void Run();
  void Paint(HWND hwnd, HDC dc);
  void PaintIconic(HWND hwnd);
  void CreateProgress(HWND hwnd, int width, int height);
  void RemoveProgress();

  UINT m_bitmapId = 0;
  COLORREF m_transparent = RGB(255, 0, 255), m_textColor = RGB(0, 0, 255);
  BOOL m_shutdown = FALSE;
  UINT m_watchdogMs = 60000;
  std::function<BOOL()> m_onTimeout;
  int m_minimizeDelay = 0;
  CString m_text;
  RECT m_textRect = {24, 271, 260, 310};
  HBITMAP m_bitmap = nullptr;
  HICON m_icon = nullptr;
  // Made, used and destroyed on the splash's thread.
  std::unique_ptr<CProgressCtrlEx> m_progress;

  std::thread m_thread;
  std::mutex m_mu;
  std::condition_variable m_cv;
  bool m_started = false, m_ended = false;
  HWND m_hwnd = nullptr;
  // Read by the splash's thread when a close reaches its window.
  std::atomic<BOOL> m_closing{FALSE};
};

// The region of a picture's pixels that are not of the transparent colour (window coordinates:
// the picture's own), made of the one-pixel-high runs of each row; NULL when the picture cannot
// be read. The caller owns the region.
HRGN SplashRegionFromBitmap(HBITMAP bitmap, COLORREF transparent);

// The splash's place and text as the deployment's strings give them: UI string 10050 (start-up)
// or 10051 (shutdown) as "x,y"; the start-up text "<37105>\n<title> <version>", the shutdown
// text UI string 37194.
void ConfigureSplash(CSplashThread& splash, BOOL shutdown, const CString& title, const CString& version);
// The shutdown splash's watchdog: TRUE (the splash ends) while a process of the program's own
// name runs; otherwise the process ends.
BOOL OnSplashTimeout(const std::string& exeName);
