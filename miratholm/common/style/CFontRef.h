// CFontRef: one GDI font of the font manager with its metrics (height, digit, Latin and
// double-byte widths), a reference count and a cache of text extents.
//
// The extent cache answers repeated measuring of the same texts (prices, labels) on every paint
// with a hash look-up, emptied when it holds more than 3500 entries. Texts of up to 15 bytes (the
// prices, volumes and samples a cell measures) are keyed by their bytes packed into two words, in
// an open-addressed table, so that a look-up neither hashes nor compares a string; longer texts
// go to a string map of 701 buckets. An extent
// depends on the device's resolution as well as on the text (a printer measures the same text
// far wider than the screen), so extents are kept per resolution of the DC measured on, and a
// printer's metrics never answer for the screen or the other way round.
//
// Reference counting: holders that keep a font across calls take a reference; Release never
// deletes. The manager deletes fonts; fonts it did not cache belong to the caller. UI thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CString.h"

class CFontRef {
 public:
  CFontRef();
  virtual ~CFontRef();
  CFontRef(const CFontRef&) = delete;
  CFontRef& operator=(const CFontRef&) = delete;

  // A temporary framework object for the font; NULL without one.
  virtual CFont* GetFont();
  // The extent through the cache; (0, 0) without a font or for an empty text.
  virtual CSize CalcTextSizeCached(CDC* pDC, const CString& text);
  // The extent measured now (a NULL DC measures on the screen).
  virtual CSize CalcTextSize(CDC* pDC, const CString& text);
  CSize DoCalcTextSize(CDC* pDC, const CString& text) { return CalcTextSize(pDC, text); }
  virtual int AddRef() { return ++m_refCount; }
  virtual int Release() { return --m_refCount; }
  virtual int GetHeight() const { return m_height; }
  virtual int GetDigitWidth() const { return m_digitWidth; }
  virtual int GetLatinWidth() const { return m_latinWidth; }
  virtual int GetDoubleByteWidth() const { return m_doubleByteWidth; }
  virtual int GetRefCount() const { return m_refCount; }
  virtual HFONT GetHFont() const { return m_hFont; }
  virtual void SetHeight(int v) { m_height = v; }
  virtual void SetDigitWidth(int v) { m_digitWidth = v; }
  virtual void SetLatinWidth(int v) { m_latinWidth = v; }
  virtual void SetDoubleByteWidth(int v) { m_doubleByteWidth = v; }
  virtual void SetHFont(HFONT h) { m_hFont = h; }
  virtual void SetRefCount(int v) { m_refCount = v; }

  // Measures texts on one DC through the extent cache, with the DC's resolution asked once (on
  // the first text) rather than per text: for a painter that measures several texts of one cell.
  // The extents equal CalcTextSizeCached's; it bypasses an override of that function.
  class Measurer {
   public:
    Measurer(CFontRef* font, CDC* dc) : m_font(font), m_dc(dc) {}
    CSize operator()(std::string_view text);
    CSize operator()(const char* text) { return (*this)(std::string_view(text)); }
    CSize operator()(const CString& text) {
      return (*this)(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    }

   private:
    CFontRef* m_font;
    CDC* m_dc;
    int m_extents = -1;  // index in the font's extents by resolution; entries are never removed
  };

  const CString& GetKey() const { return m_key; }
  void SetKey(const CString& key) { m_key = key; }
  // Entries of the extent cache over all resolutions.
  int GetCachedExtentCount() const { return m_extentCount; }

  static constexpr int kExtentBuckets = 701;
  static constexpr int kExtentFlushAbove = 3500;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
  };
  using ExtentMap = std::unordered_map<std::string, CSize, Hash, std::equal_to<>>;
  // Texts of 1-15 bytes: the bytes in lo and hi, the length in hi's top byte (never 0 in use).
  class ShortExtents {
   public:
    static constexpr size_t kMaxLength = 15;
    const CSize* Find(std::string_view text) const;
    void Insert(std::string_view text, CSize size);
    void Clear();

   private:
    struct Slot {
      uint64_t lo = 0, hi = 0;
      CSize size;
    };
    static void Pack(std::string_view text, uint64_t& lo, uint64_t& hi);
    static size_t Mix(uint64_t lo, uint64_t hi);
    std::vector<Slot> m_slots;
    size_t m_count = 0;
  };
  struct Extents {
    explicit Extents(int r) : resolution(r), longTexts(kExtentBuckets) { ClearSingles(); }
    void ClearSingles() {
      for (CSize& s : singles) s = CSize(-1, -1);
    }
    int resolution;
    // One ASCII character (the digit, comma and dot every numeric cell measures) by its code.
    CSize singles[128];
    ShortExtents shortTexts;
    ExtentMap longTexts;
  };
  Extents& ExtentsFor(int resolution);
  size_t ExtentsIndexFor(CDC* pDC);
  void FlushExtents();
  void FlushExtentsIfFull();
  // The extent of a non-empty text in extents, measured and kept when not there yet.
  CSize CachedExtent(Extents& extents, CDC* pDC, std::string_view text);

  HFONT m_hFont = nullptr;
  int m_height = 0;
  int m_digitWidth = 0;
  int m_latinWidth = 0;
  int m_doubleByteWidth = 0;
  int m_refCount = 0;
  CString m_key;
  // Extent maps by device resolution (pixels per logical inch, vertical); the screen's is first
  // in practice, so the search is one comparison.
  std::vector<Extents> m_extents;
  int m_extentCount = 0;
};
