// Rows made from a symbol's deals, one per minute bar, kept for the data, deal and bar counts
// they were made from, so that reading a whole derived series costs one pass over the deals.
// Each row type keeps the rows of the last eight symbols read. A row is copied out under the
// cache's lock: another thread may be reading a copy of the data meanwhile.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "clientlibs/HalpProxy/HalpSymbolData.h"

// Row i of the rows that make(data, rows) forms for the data (made again only when the data's
// deals or bars changed); false past the rows.
template <class Row, class Make>
bool MinuteRowAt(const HalpSymbolData& data, size_t i, Row* out, Make make) {
  struct Made {
    const HalpSymbolData* data = nullptr;
    const void* symbol = nullptr;
    uint32_t version = 0;
    size_t minutes = 0;
    int ticks = -1;
    std::vector<Row> rows;
  };
  static std::mutex lock;
  static Made made[8];
  static unsigned next = 0;
  std::lock_guard<std::mutex> hold(lock);
  Made* m = nullptr;
  for (Made& e : made)
    if (e.data == &data && e.symbol == data.Symbol().get() && e.version == data.tickVersion &&
        e.minutes == data.minutes.size() && e.ticks == data.ticks.Size()) {
      m = &e;
      break;
    }
  if (!m) {
    m = &made[next++ % 8];
    m->data = &data;
    m->symbol = data.Symbol().get();
    m->version = data.tickVersion;
    m->minutes = data.minutes.size();
    m->ticks = data.ticks.Size();
    m->rows.clear();
    make(data, m->rows);
  }
  if (i >= m->rows.size()) return false;
  *out = m->rows[i];
  return true;
}
