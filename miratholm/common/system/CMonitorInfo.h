// The monitors of the desktop and the monitors the main frames occupy, so that a main frame shown
// again comes up on a monitor no other frame uses, wholly inside its work area. One of the global
// service objects; the application object enumerates the monitors once at start-up. UI thread only.
#pragma once
#include "platform/windows.h"

constexpr int kMaxMonitors = 16;
constexpr int kMaxFrameRecords = 16;

class CMonitorInfo {
 public:
  struct FrameRecord {
    int frameNumber;
    HWND hwnd;
    int monitor;  // -1 when on none
  };

  CMonitorInfo() = default;

  // Records the display monitors (at most 16); TRUE when at least one was found.
  BOOL EnumMonitors();
  int GetMonitorCount() const { return m_monitorCount; }
  BOOL GetMonitorRect(int index, RECT* out) const;
  BOOL GetWorkRect(int index, RECT* out) const;
  // The monitor whose work area overlaps the window most (the later one on equal areas); -1 for
  // a minimised window or when none overlaps.
  int FindMonitorOfWindow(HWND hwnd) const;
  // Rebuilds the records of the main frames among the top-level windows; their count.
  int EnumFrameWindows();
  int GetFrameCount() const { return m_frameCount; }
  // preferred when no frame occupies it, else the lowest free monitor, else -1. A frame asking
  // for itself names its number, so that its own record does not count.
  int FindFreeMonitor(int preferred, int exceptFrame = 0) const;
  // Of the monitors no other frame occupies, the one overlapping rect most (the first free one
  // when none overlaps); -1 without monitors or without a free one.
  int ChooseMonitorForFrame(int frameNumber, const RECT* rect) const;
  // Moves rect into the monitor's work area, or shrinks it to fit; nothing for a bad index.
  void FitRectToMonitor(int index, const RECT* reference, RECT* rect) const;

 private:
  static BOOL CALLBACK OnMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM self);
  static BOOL CALLBACK OnWindow(HWND hwnd, LPARAM self);
  bool Occupied(int monitor, int exceptFrame) const;

  MONITORINFO m_monitors[kMaxMonitors] = {};
  int m_monitorCount = 0;
  FrameRecord m_frames[kMaxFrameRecords] = {};
  int m_frameCount = 0;
};
