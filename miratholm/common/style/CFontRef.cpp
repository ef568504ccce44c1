/*
 * Measures text in one GDI font and remembers the extents, so that a repeated text costs a look-up
 * instead of a GDI call. CalcTextSizeCached and Measurer both empty an overfull cache, pick the
 * Extents for the DC's resolution and ask CachedExtent, which turns to CalcTextSize on a miss.
 * Extents keeps single ASCII characters in an array, other texts of up to 15 bytes in a packed
 * table and longer ones in a string map. m_extentCount covers all three at every resolution, so
 * each insertion must raise it and a flush must reset it.
 */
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

// Whole milliseconds, rounded down: 0.9 ms gives 0.
long long ElapsedMs(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

CFontRef::CFontRef() = default;

// The object owns the handle given to SetHFont, so nobody else may delete it.
CFontRef::~CFontRef() {
  if (m_hFont) DeleteObject(m_hFont);
}

CFont* CFontRef::GetFont() { return m_hFont ? CFont::FromHandle(m_hFont) : nullptr; }

// Takes at most 15 bytes: the eighth byte of hi belongs to the length. The length tells apart
// texts that zero padding would make equal: "1" and "1" followed by a NUL have the same lo, but
// top bytes 1 and 2. It also keeps hi from being 0, the mark of an empty slot.
void CFontRef::ShortExtents::Pack(std::string_view text, uint64_t& lo, uint64_t& hi) {
  lo = hi = 0;
  const size_t n = text.size();
  std::memcpy(&lo, text.data(), std::min<size_t>(n, 8));
  if (n > 8) std::memcpy(&hi, text.data() + 8, n - 8);
  hi |= static_cast<uint64_t>(n) << 56;
}

size_t CFontRef::ShortExtents::Mix(uint64_t lo, uint64_t hi) {
  uint64_t h = lo * 0x9E3779B97F4A7C15ull ^ hi * 0xC2B2AE3D27D4EB4Full;
  // The table index comes from the low bits, so the high bits are folded down into them.
  h ^= h >> 29;
  return static_cast<size_t>(h ^ (h >> 32));
}

const CSize* CFontRef::ShortExtents::Find(std::string_view text) const {
  if (m_slots.empty()) return nullptr;
  uint64_t lo, hi;
  Pack(text, lo, hi);
  const size_t mask = m_slots.size() - 1;
  // Ends because Insert leaves at least half the slots empty. Clear empties all slots at once;
  // removing a single one would break the probe chains that run across it.
  for (size_t i = Mix(lo, hi) & mask;; i = (i + 1) & mask) {
    const Slot& s = m_slots[i];
    if (s.hi == 0) return nullptr;
    if (s.hi == hi && s.lo == lo) return &s.size;
  }
}

void CFontRef::ShortExtents::Insert(std::string_view text, CSize size) {
  // At most half full, so that a probe ends soon at an empty slot.
  if ((m_count + 1) * 2 > m_slots.size()) {
    // The size starts at 64 and doubles, so it stays a power of two, as the masks require. The
    // 33rd text makes 66 > 64 and grows the table to 128.
    std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
      if (s.hi == 0) continue;
      // Positions depend on the mask, so each entry has to be placed anew. The stored keys are
      // distinct, so no comparison is needed.
      size_t i = Mix(s.lo, s.hi) & mask;
      while (m_slots[i].hi != 0) i = (i + 1) & mask;
      m_slots[i] = s;
    }
  }
  uint64_t lo, hi;
  Pack(text, lo, hi);
  const size_t mask = m_slots.size() - 1;
  size_t i = Mix(lo, hi) & mask;
  while (m_slots[i].hi != 0) {
    if (m_slots[i].hi == hi && m_slots[i].lo == lo) {
      m_slots[i].size = size;
      return;
    }
    i = (i + 1) & mask;
  }
  m_slots[i] = Slot{lo, hi, size};
  ++m_count;
}

void CFontRef::ShortExtents::Clear() {
  // Keeps the slots allocated, so refilling after a flush does not have to grow the table again.
  std::fill(m_slots.begin(), m_slots.end(), Slot());
  m_count = 0;
}

CFontRef::Extents& CFontRef::ExtentsFor(int resolution) {
  for (auto& e : m_extents)
    if (e.resolution == resolution) return e;
  // May move the whole vector, which invalidates references to its elements. Callers that keep a
  // place across calls hold an index.
  m_extents.emplace_back(resolution);
  return m_extents.back();
}

// Empties the entries but leaves them in m_extents, so the index a Measurer holds stays valid.
void CFontRef::FlushExtents() {
  for (auto& e : m_extents) {
    e.ClearSingles();
    e.shortTexts.Clear();
    e.longTexts.clear();
  }
  m_extentCount = 0;
}

void CFontRef::FlushExtentsIfFull() {
  // Runs before the look-up, so at 3501 entries even a text already cached is measured again, and
  // the count is then 1.
  if (m_extentCount <= kExtentFlushAbove) return;
  IPaintHost* host = GetPaintHost();
  const auto start = std::chrono::steady_clock::now();
  const int count = m_extentCount;
  FlushExtents();
  if (host->IsPerformanceLogging())
    if (CGoxLog* log = host->GetAppLog())
      (*log)(64).Write("CFontRef::CalcTextSizeCached(=%d) over elapse(Remove=%d)!", count,
                       static_cast<int>(ElapsedMs(start)));
}

size_t CFontRef::ExtentsIndexFor(CDC* pDC) {
  // The screen's extents answer a NULL DC, as the measuring does.
  HDC attrib = pDC ? pDC->m_hAttribDC : nullptr;
  // 0 stands for no DC here; the screen's resolution replaces it below, also for a CDC without an
  // attribute DC.
  int resolution = DeviceResolution(attrib);
  if (!attrib) {
    HDC screen = GetDC(nullptr);
    resolution = DeviceResolution(screen);
    ReleaseDC(nullptr, screen);
  }
  Extents& extents = ExtentsFor(resolution);
  return static_cast<size_t>(&extents - m_extents.data());
}

CSize CFontRef::CachedExtent(Extents& extents, CDC* pDC, std::string_view key) {
  const bool single = key.size() == 1 && static_cast<unsigned char>(key[0]) < 128;
  // A negative width marks a character not measured yet.
  if (single && extents.singles[static_cast<unsigned char>(key[0])].cx >= 0)
    return extents.singles[static_cast<unsigned char>(key[0])];
  const bool isShort = key.size() <= ShortExtents::kMaxLength;
  if (isShort) {
    if (const CSize* found = extents.shortTexts.Find(key)) return *found;
  } else if (!extents.longTexts.empty()) {
    // Looks up by the view itself; the map's transparent hash and comparison make a temporary
    // string unnecessary.
    auto it = extents.longTexts.find(key);
    if (it != extents.longTexts.end()) return it->second;
  }
  // A miss: the performance log compares the look-up's time with the measuring's, so a logging
  // program times the look-up again (a hit never asks the host).
  IPaintHost* host = GetPaintHost();
  const bool perf = host->IsPerformanceLogging() != FALSE;
  long long lookupMs = 0;
  if (perf) {
    const auto lookupStart = std::chrono::steady_clock::now();
    if (isShort) (void)extents.shortTexts.Find(key);
    else if (!extents.longTexts.empty()) (void)extents.longTexts.find(key);
    lookupMs = ElapsedMs(lookupStart);
  }
  const auto calcStart = perf ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  // Built with its length, so a NUL inside the text is measured like any other byte.
  const CString text(key.data(), static_cast<int>(key.size()));
  CSize size = CalcTextSize(pDC, text);
  // Single ASCII characters never enter the short table, so none is counted twice.
  if (single) {
    extents.singles[static_cast<unsigned char>(key[0])] = size;
    ++m_extentCount;
    return size;
  }
  if (isShort) extents.shortTexts.Insert(key, size);
  else extents.longTexts.emplace(std::string(key), size);
  ++m_extentCount;
  if (perf) {
    const long long calcMs = ElapsedMs(calcStart);
    // Equal times are reported only when they are not 0, since two steps that each took under a
    // millisecond show nothing.
    if (lookupMs > calcMs || (lookupMs == calcMs && lookupMs != 0))
      if (CGoxLog* log = host->GetAppLog())
        (*log)(64).Write("CFontRef::CalcTextSizeCached(=%d) over elapse(Cache=%d Calc=%d)!", m_extentCount,
                         static_cast<int>(lookupMs), static_cast<int>(calcMs));
  }
  return size;
}

CSize CFontRef::CalcTextSizeCached(CDC* pDC, const CString& text) {
  if (!m_hFont || text.IsEmpty()) return CSize(0, 0);
  FlushExtentsIfFull();
  Extents& extents = m_extents[ExtentsIndexFor(pDC)];
  return CachedExtent(extents, pDC, std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

CSize CFontRef::Measurer::operator()(std::string_view text) {
  if (!m_font->m_hFont || text.empty()) return CSize(0, 0);
  m_font->FlushExtentsIfFull();
  // The first non-empty text fixes the resolution, so a Measurer must not outlive its DC or its
  // font.
  if (m_extents < 0) m_extents = static_cast<int>(m_font->ExtentsIndexFor(m_dc));
  return m_font->CachedExtent(m_font->m_extents[static_cast<size_t>(m_extents)], m_dc, text);
}

CSize CFontRef::CalcTextSize(CDC* pDC, const CString& text) {
  if (!m_hFont) return CSize(0, 0);
  HDC dc = pDC ? pDC->m_hAttribDC : nullptr;
  HDC screen = nullptr;
  // Only a DC obtained here is released below; the caller's stays the caller's.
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
    // Takes off at most 4 pixels: a height of 20 becomes 16 with a leading of 6, and 17 with a
    // leading of 3.
    if (GetTextMetricsA(dc, &tm)) ext.cy -= std::min<LONG>(4, tm.tmInternalLeading);
  }
  // The caller's DC gets its former font back, and m_hFont must not stay selected or the
  // destructor could not delete it.
  SelectObject(dc, old);
  if (screen) ReleaseDC(nullptr, screen);
  return CSize(ext.cx, ext.cy);
}
