/*
 * Takes a snapshot of the monitors and of the main frames' places on them, then picks a monitor
 * for a frame and fits a rectangle into its work area. EnumMonitors has to run before
 * EnumFrameWindows, which looks each window up in the monitor list, and the choosing methods read
 * both results. Indexes are positions in that snapshot, so the frames must be enumerated again
 * after the monitors are. An index of -1 means no monitor.
 */
#include "miratholm/common/system/CMonitorInfo.h"

#include <cstring>

#include "miratholm/common/system/CommonHost.h"

namespace {
// The common area of two rectangles, 0 when they only touch. The cast comes before the
// multiplication, so the product is formed in 64 bits.
long long Overlap(const RECT& a, const RECT& b) {
  LONG l = a.left > b.left ? a.left : b.left, r = a.right < b.right ? a.right : b.right;
  LONG t = a.top > b.top ? a.top : b.top, bt = a.bottom < b.bottom ? a.bottom : b.bottom;
  if (l >= r || t >= bt) return 0;
  return static_cast<long long>(r - l) * (bt - t);
}
}  // namespace

BOOL CALLBACK CMonitorInfo::OnMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM self) {
  auto* info = reinterpret_cast<CMonitorInfo*>(self);
  if (info->m_monitorCount >= kMaxMonitors) return TRUE;
  MONITORINFO& mi = info->m_monitors[info->m_monitorCount];
  std::memset(&mi, 0, sizeof mi);
  mi.cbSize = sizeof(MONITORINFO);
  // The count moves on only after a successful query, so the next monitor reuses the slot of a
  // failed one.
  if (::GetMonitorInfo(monitor, &mi)) ++info->m_monitorCount;
  return TRUE;
}

BOOL CMonitorInfo::EnumMonitors() {
  m_monitorCount = 0;
  BOOL ok = ::EnumDisplayMonitors(nullptr, nullptr, &CMonitorInfo::OnMonitor, reinterpret_cast<LPARAM>(this));
  return ok && m_monitorCount > 0;
}

BOOL CMonitorInfo::GetMonitorRect(int index, RECT* out) const {
  if (index < 0 || index >= m_monitorCount || out == nullptr) return FALSE;
  *out = m_monitors[index].rcMonitor;
  return TRUE;
}

BOOL CMonitorInfo::GetWorkRect(int index, RECT* out) const {
  if (index < 0 || index >= m_monitorCount || out == nullptr) return FALSE;
  *out = m_monitors[index].rcWork;
  return TRUE;
}

int CMonitorInfo::FindMonitorOfWindow(HWND hwnd) const {
  RECT wr;
  // A minimised window gets -1 and so keeps no monitor occupied.
  if (::IsIconic(hwnd) || !::GetWindowRect(hwnd, &wr)) return -1;
  int best = -1;
  long long bestArea = 0;
  for (int i = 0; i < m_monitorCount; ++i) {
    long long area = Overlap(m_monitors[i].rcWork, wr);
    // On a tie the later monitor wins: a window lying half on 0 and half on 1 belongs to 1.
    if (area > 0 && area >= bestArea) {
      best = i;
      bestArea = area;
    }
  }
  return best;
}

BOOL CALLBACK CMonitorInfo::OnWindow(HWND hwnd, LPARAM self) {
  auto* info = reinterpret_cast<CMonitorInfo*>(self);
  int number = GetCommonHost()->GetMainFrameNumber(hwnd);
  if (number < 1 || number > 15 || info->m_frameCount >= kMaxFrameRecords) return TRUE;
  info->m_frames[info->m_frameCount++] = FrameRecord{number, hwnd, info->FindMonitorOfWindow(hwnd)};
  return TRUE;
}

int CMonitorInfo::EnumFrameWindows() {
  m_frameCount = 0;
  ::EnumWindows(&CMonitorInfo::OnWindow, reinterpret_cast<LPARAM>(this));
  return m_frameCount;
}

// Leaving out exceptFrame lets a frame count the monitor it already stands on as free.
bool CMonitorInfo::Occupied(int monitor, int exceptFrame) const {
  for (int i = 0; i < m_frameCount; ++i)
    if (m_frames[i].monitor == monitor && m_frames[i].frameNumber != exceptFrame) return true;
  return false;
}

int CMonitorInfo::FindFreeMonitor(int preferred, int exceptFrame) const {
  if (preferred >= 0 && !Occupied(preferred, exceptFrame)) return preferred;
  for (int i = 0; i < m_monitorCount; ++i)
    if (!Occupied(i, exceptFrame)) return i;
  return -1;
}

int CMonitorInfo::ChooseMonitorForFrame(int frameNumber, const RECT* rect) const {
  if (m_monitorCount == 0 || rect == nullptr) return -1;
  int first = -1, best = -1;
  long long bestArea = 0;
  for (int i = 0; i < m_monitorCount; ++i) {
    if (Occupied(i, frameNumber)) continue;
    // The fallback for a rectangle that overlaps no free monitor.
    if (first < 0) first = i;
    long long area = Overlap(m_monitors[i].rcWork, *rect);
    if (area > 0 && area >= bestArea) {
      best = i;
      bestArea = area;
    }
  }
  return best >= 0 ? best : first;
}

void CMonitorInfo::FitRectToMonitor(int index, const RECT* reference, RECT* rect) const {
  if (index < 0 || index >= m_monitorCount || rect == nullptr) return;
  const RECT& w = m_monitors[index].rcWork;
  RECT r = *rect;
  // Too large a size is cut at the right and bottom first; the moves below rely on the rectangle
  // being no larger than the work area.
  if (r.right - r.left > w.right - w.left) r.right = r.left + (w.right - w.left);
  if (r.bottom - r.top > w.bottom - w.top) r.bottom = r.top + (w.bottom - w.top);
  bool inside = r.left >= w.left && r.top >= w.top && r.right <= w.right && r.bottom <= w.bottom;
  if (!inside) {
    bool sameSize = reference != nullptr && r.right - r.left == reference->right - reference->left &&
                    r.bottom - r.top == reference->bottom - reference->top;
    // A rectangle of the reference's size is moved, not cut: with a work area from 0 to 1000, 900
    // to 1200 becomes 700 to 1000. Without a matching reference it would be clipped to 900 to
    // 1000.
    if (sameSize) {
      LONG dx = 0, dy = 0;
      if (r.left < w.left) dx = w.left - r.left;
      if (r.top < w.top) dy = w.top - r.top;
      r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
      if (r.right > w.right) r = RECT{r.left - (r.right - w.right), r.top, w.right, r.bottom};
      if (r.bottom > w.bottom) r = RECT{r.left, r.top - (r.bottom - w.bottom), r.right, w.bottom};
    } else if (r.right - r.left == w.right - w.left && r.bottom - r.top == w.bottom - w.top) {
      r = w;
    } else {
      RECT x{r.left > w.left ? r.left : w.left, r.top > w.top ? r.top : w.top, r.right < w.right ? r.right : w.right,
             r.bottom < w.bottom ? r.bottom : w.bottom};
      // No common part gives an empty rectangle, which the last check turns into the whole work
      // area.
      r = x.left < x.right && x.top < x.bottom ? x : RECT{0, 0, 0, 0};
    }
  }
  if (r.left >= r.right || r.top >= r.bottom) r = w;
  *rect = r;
}
