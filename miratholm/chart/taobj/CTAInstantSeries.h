// A fixed-size array of per-bar records of one data type, with the window bookkeeping of the
// chart model: `count` look-back records precede a window of `start` slots of which `offset`
// hold data. Copies share the record array; it is freed with the last copy.
#pragma once

#include <memory>

#include "platform/mfc/afx.h"

class CStockKey;

class CTAInstantSeries {
 public:
  // Storage kinds: 0 bars (GoxHistData), 1 ticks (GoxHistTick), 2-5 extra data of one to four
  // values, 6 one int. Any other kind holds no array. Throws std::bad_alloc when memory runs out.
  CTAInstantSeries(int dataType, const CString& text, int storageKind, int start, int offset, int count,
                   const void* records);
  CTAInstantSeries(const CTAInstantSeries& other) = default;
  CTAInstantSeries& operator=(CTAInstantSeries other) noexcept {
    Swap(other);
    return *this;
  }
  virtual ~CTAInstantSeries() = default;
  void Swap(CTAInstantSeries& other) noexcept;

  int GetDataType() const { return m_dataType; }
  CString GetText() const { return m_text; }
  int GetStorageKind() const { return m_storageKind; }
  int GetStart() const { return m_start; }
  int GetOffset() const { return m_offset; }
  int GetCount() const { return m_count; }
  int GetCountWithStart() const { return m_count + m_start; }
  int GetCountWithOffset() const { return m_count + m_offset; }
  // The array is not resized: callers keep count + offset <= count + start.
  void SetRange(int start, int offset, int count) {
    m_start = start;
    m_offset = offset;
    m_count = count;
  }
  int GetElementSize() const { return ElementSize(m_storageKind); }
  void* GetData() const { return m_data.get(); }
  // No bounds check.
  void* GetElement(int i) const {
    return m_data ? m_data.get() + static_cast<std::ptrdiff_t>(i) * GetElementSize() : nullptr;
  }
  // Refreshes the newest record from the realtime quote. FALSE only without a key or a valid
  // quote.
  BOOL UpdateLast(CStockKey* key);
  // Minute and tick charts: for the data types the quote library builds from today's series (in
  // and out volume, bid and ask figures, average trade, the breadth figures, the basis) the key's
  // records of the frequency are built, and the newest one's values go into the newest record.
  // FALSE without a valid quote or for another data type.
  BOOL RequestMinuteData(CStockKey* key, int freq);

  static int ElementSize(int storageKind);

 private:
  int m_dataType;
  CString m_text;
  int m_storageKind;
  int m_start;
  int m_offset;
  int m_count;
  std::shared_ptr<unsigned char[]> m_data;
};

// The extra data an indicator kind reads; 0 for the bars alone.
int GetTADataType(int kind);
