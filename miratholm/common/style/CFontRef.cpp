#include "miratholm/common/style/CFontRef.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/win32/codepage.h"

namespace {

int DeviceResolution(HDC dc) { return dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0; }

long long ElapsedMs(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

CFontRef::CFontRef() = default;

CFontRef::~CFontRef() {
  if (m_hFont) DeleteObject(m_hFont);
}

CFont* CFontRef::GetFont() { return m_hFont ? CFont::FromHandle(m_hFont) : nullptr; }

CFontRef::ExtentMap& CFontRef::ExtentsFor(int resolution) {
  for (auto& e : m_extents)
    if (e.first == resolution) return e.second;
  m_extents.emplace_back(resolution, ExtentMap(kExtentBuckets));
  return m_extents.back().second;
}

void CFontRef::FlushExtents() {
  for (auto& e : m_extents) e.second.clear();
  m_extentCount = 0;
}

CSize CFontRef::CalcTextSizeCached(CDC* pDC, const CString& text) {
  if (!m_hFont || text.IsEmpty()) return CSize(0, 0);
  IPaintHost* host = GetPaintHost();
  const bool perf = host->IsPerformanceLogging() != FALSE;
  if (m_extentCount > kExtentFlushAbove) {
    const auto start = std::chrono::steady_clock::now();
    const int count = m_extentCount;
    FlushExtents();
    if (perf)
      if (CGoxLog* log = host->GetAppLog())
        (*log)(64).Write("CFontRef::CalcTextSizeCached(=%d) over elapse(Remove=%d)!", count,
                         static_cast<int>(ElapsedMs(start)));
  }
  // The screen's extents answer a NULL DC, as the measuring does.
  HDC attrib = pDC ? pDC->m_hAttribDC : nullptr;
  int resolution = DeviceResolution(attrib);
  if (!attrib) {
    HDC screen = GetDC(nullptr);
    resolution = DeviceResolution(screen);
    ReleaseDC(nullptr, screen);
  }
  ExtentMap& map = ExtentsFor(resolution);
  const std::string_view key(text.GetString(), static_cast<size_t>(text.GetLength()));
  const auto lookupStart = perf ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  if (!map.empty()) {
    auto it = map.find(key);
    if (it != map.end()) return it->second;
  }
  const long long lookupMs = perf ? ElapsedMs(lookupStart) : 0;
  const auto calcStart = perf ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  CSize size = CalcTextSize(pDC, text);
  map.emplace(std::string(key), size);
  ++m_extentCount;
  if (perf) {
    const long long calcMs = ElapsedMs(calcStart);
    if (lookupMs > calcMs || (lookupMs == calcMs && lookupMs != 0))
      if (CGoxLog* log = host->GetAppLog())
        (*log)(64).Write("CFontRef::CalcTextSizeCached(=%d) over elapse(Cache=%d Calc=%d)!", m_extentCount,
                         static_cast<int>(lookupMs), static_cast<int>(calcMs));
  }
  return size;
}

CSize CFontRef::CalcTextSize(CDC* pDC, const CString& text) {
  if (!m_hFont) return CSize(0, 0);
  HDC dc = pDC ? pDC->m_hAttribDC : nullptr;
  HDC screen = nullptr;
  if (!pDC) dc = screen = GetDC(nullptr);
  if (!dc) {
    if (screen) ReleaseDC(nullptr, screen);
    return CSize(0, 0);
  }
  HGDIOBJ old = SelectObject(dc, m_hFont);
  SIZE ext = {0, 0};
  GetTextExtentPoint32A(dc, text.GetString(), text.GetLength(), &ext);
  // This face reserves a tall internal leading that the cells do not want (asked for by its
  // name: the family drawn for it may stand in for others too).
  LOGFONTA lf = {};
  if (GetObjectA(m_hFont, sizeof lf, &lf) == sizeof lf && std::strcmp(lf.lfFaceName, ACP("微軟正黑體")) == 0) {
    TEXTMETRICA tm;
    if (GetTextMetricsA(dc, &tm)) ext.cy -= std::min<LONG>(4, tm.tmInternalLeading);
  }
  SelectObject(dc, old);
  if (screen) ReleaseDC(nullptr, screen);
  return CSize(ext.cx, ext.cy);
}
