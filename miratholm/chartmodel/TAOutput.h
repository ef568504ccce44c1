// Indicator output rows and tables, the description of one indicator instance, and the catalogue
// of indicator kinds that the settings pages offer, grouped in five families.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/mfc/afx.h"

// Every double of the chart model that has no value holds this (the integer no-value marker
// 0x80000000 as a double). A value is present exactly when it differs from it.
inline constexpr double TA_NO_VALUE = -2147483648.0;

inline bool TAHasValue(double v) { return v != TA_NO_VALUE; }

// One row of an output table: the bar's date and time and the values of the indicator's lines.
// Lines past the visible ones hold running state that the next bar's calculation reads back.
//
// A row of a table keeps its date, time, line count and first lines in the table's columns
// (line j of every row of a block side by side), so a calculation streams only what it writes,
// and a prepared row costs its date, time and count alone: a line of a table row that was not
// written since the row was prepared reads the marker without holding it. A row standing alone
// (made by its constructors, a copy of any row) keeps all it has itself.
class CTAOutputLine {
 public:
  CTAOutputLine() = default;
  CTAOutputLine(int date, int time, const std::vector<double>& values) : m_date(date), m_time(time) {
    for (size_t j = 0; j < values.size(); ++j) SetValue(values[j], static_cast<unsigned>(j));
  }
  // A copy always stands alone, whichever row it copies.
  CTAOutputLine(const CTAOutputLine& o) { Assign(o); }
  CTAOutputLine(CTAOutputLine&& o) noexcept {
    if (o.m_inTable) Assign(o);
    else Steal(o);
  }
  // A table row stays in its table: it takes the other row's date, time and values.
  CTAOutputLine& operator=(const CTAOutputLine& o) {
    if (this != &o) Assign(o);
    return *this;
  }
  CTAOutputLine& operator=(CTAOutputLine&& o) noexcept {
    if (this == &o) return *this;
    if (m_inTable || o.m_inTable) Assign(o);
    else Steal(o);
    return *this;
  }
  ~CTAOutputLine() = default;
  void swap(CTAOutputLine& other) noexcept {
    if (!m_inTable && !other.m_inTable) {
      std::swap(m_date, other.m_date);
      std::swap(m_time, other.m_time);
      std::swap(m_count, other.m_count);
      std::swap(m_room, other.m_room);
      m_more.swap(other.m_more);
      return;
    }
    CTAOutputLine t(*this);
    Assign(other);
    other.Assign(t);
  }

  inline int GetDate() const;
  inline void SetDate(int date);
  inline int GetTime() const;
  inline void SetTime(int time);
  int GetValueCount() const { return static_cast<int>(Count()); }
  // The marker for a line the row does not hold.
  inline double GetValue(unsigned line) const;
  // A line past the end first grows the row; the lines in between become 0.0, not the marker.
  inline void SetValue(double value, unsigned line);
  // Lines [0, count) set to values, as SetValue line by line would leave them (a row shorter
  // than count grows once).
  inline void SetValues(const double* values, unsigned count);
  // Date, time and count values of the marker, as a row is prepared for a bar.
  inline void Reset(int date, int time, unsigned count);

 private:
  friend class CTAOutputTable;
  static constexpr unsigned kInline = 7;  // the lines a table keeps in its columns (every kind's)

  // The places of m_more a row of count lines needs.
  unsigned Own(unsigned count) const {
    if (!m_inTable) return count;
    return count > kInline ? count - kInline : 0;
  }
  inline unsigned Count() const;
  inline void SetCount(unsigned count);
  inline void Put(unsigned line, double value);
  // Room for n places in m_more, keeping the first `held`.
  void Room(unsigned n, unsigned held) {
    if (n <= m_room) return;
    std::unique_ptr<double[]> more(new double[n]);
    if (held > 0) std::copy(m_more.get(), m_more.get() + held, more.get());
    m_more = std::move(more);
    m_room = n;
  }
  void Grow(unsigned count) {
    const unsigned from = Count();
    const unsigned held = Own(from);
    const unsigned own = Own(count);
    if (own > held) {
      Room(own, held);
      std::fill(m_more.get() + held, m_more.get() + own, 0.0);
    }
    SetCount(count);
    if (m_inTable)
      for (unsigned j = from; j < count && j < kInline; ++j) Put(j, 0.0);
  }
  inline void Assign(const CTAOutputLine& o);
  void Steal(CTAOutputLine& o) {
    m_date = o.m_date;
    m_time = o.m_time;
    m_count = o.m_count;
    m_room = o.m_room;
    m_more = std::move(o.m_more);
    o.m_count = 0;
    o.m_room = 0;
  }

  // A row alone keeps these; a table row keeps them in its block's columns.
  int m_date = 0;
  int m_time = 0;
  unsigned m_count = 0;
  unsigned m_room = 0;               // places in m_more
  std::unique_ptr<double[]> m_more;  // a row alone: every line; a table row: lines from kInline on
  bool m_inTable = false;
};

// The rows of one indicator, row i belonging to bar i of the series it last calculated on. Rows
// are kept in blocks, so a row stays where it is while the table grows.
class CTAOutputTable {
 public:
  CTAOutputTable() = default;
  CTAOutputTable(const CTAOutputTable&) = delete;
  CTAOutputTable& operator=(const CTAOutputTable&) = delete;
  ~CTAOutputTable() { RemoveAll(); }

  // Takes ownership of the row (its contents move into the table); answers its index.
  int Add(CTAOutputLine* row);
  // Appends a row of no values, date and time 0; answers it.
  CTAOutputLine* Append();
  // Null outside the table.
  CTAOutputLine* GetAt(int index) const {
    return index >= 0 && index < m_count ? m_blocks[static_cast<size_t>(index) >> kBlockShift]->Rows() +
                                               (static_cast<size_t>(index) & (kBlockRows - 1))
                                         : nullptr;
  }
  int GetCount() const { return m_count; }
  void RemoveAll();
  void Swap(CTAOutputTable& other) noexcept {
    m_blocks.swap(other.m_blocks);
    std::swap(m_count, other.m_count);
  }
  // Line `line` of row `index`, as GetAt(index)->GetValue(line); the marker outside the table.
  inline double ValueAt(int index, unsigned line) const;
  // These address an existing row; an index outside the table changes nothing.
  // As GetAt(index)->SetValue(value, line).
  inline void SetValueAt(int index, unsigned line, double value);
  inline void SetRowDateTime(int index, int date, int time);
  inline void SetRowValues(int index, double v0, double v1, double v2);
  void SetRowValueList(int index, const std::vector<double>& values) {
    SetRowValueList(index, values.data(), static_cast<unsigned>(values.size()));
  }
  void SetRowValueList(int index, std::initializer_list<double> values) {
    SetRowValueList(index, values.begin(), static_cast<unsigned>(values.size()));
  }
  // As GetAt(index)->SetValues(values, count).
  inline void SetRowValueList(int index, const double* values, unsigned count);

  // The rows of one block from row `first` on, for a calculation that reads or writes many
  // rows in place: element i of each array belongs to row first + i, for `count` rows (those of
  // the table the block holds from `first`, which lies inside the table). columns[j] holds line
  // j where bit j of set[i] is on; a line whose bit is off reads the marker; CountOf(run, i)
  // is the row's line count.
  static constexpr unsigned kLines = CTAOutputLine::kInline;
  static constexpr int kRunRows = 1024;  // the longest run
  struct Block;
  struct Run {
    int* dates;
    int* times;
    unsigned char* set;
    double* columns[kLines];
    int count;
    int at;              // first's place in its block
    unsigned countFloor; // no row of the block counts fewer lines
    Block* block;
    // Whether rows [first, stop) of the run are every row its block holds.
    bool Whole(int first, int stop) const { return at == 0 && stop - first == count; }
  };
  // A run of RunToMark's.
  struct MarkRun : Run {
    bool unmarked;  // its block's value bytes were left unwritten
  };
  // The block's lines are all in its columns for the caller to read and write.
  Run RunAt(int first) const;
  // RunAt for a pass that marks its rows with Written and WrittenRows alone (it reads and writes
  // no value byte itself): a block prepared whole keeps its value bytes unwritten until the pass
  // marks them, so a pass marking every row writes them once.
  MarkRun RunToMark(int first) const;
  // Appends rows of no values, date and time 0, until the table holds n.
  void Extend(int n);
  // Calls body(run, first, stop) for the rows [first, stop) of each block that [from, to)
  // meets, in order (from and to inside the table).
  template <class Body>
  void ForRuns(int from, int to, Body&& body) const {
    for (int a = from; a < to;) {
      const Run r = RunAt(a);
      const int stop = to - a < r.count ? to : a + r.count;
      body(r, a, stop);
      a = stop;
    }
  }
  // The same with RunToMark's runs.
  template <class Body>
  void ForRunsToMark(int from, int to, Body&& body) const {
    for (int a = from; a < to;) {
      const MarkRun r = RunToMark(a);
      const int stop = to - a < r.count ? to : a + r.count;
      body(r, a, stop);
      a = stop;
    }
  }
  // Row i of a run after its columns of lines [0, count) were written (count at most kLines):
  // the lines whose bit in `bits` is on hold what was written, the others read the marker; a
  // shorter row grows to count lines.
  static void Written(const Run& r, int i, unsigned count, unsigned bits) {
    if (count > r.countFloor) RaiseRow(r, i, count);
    r.set[i] = static_cast<unsigned char>((r.set[i] & ~((1u << count) - 1u)) | bits);
  }
  // Before a pass over rows [i0, i1) of a run that marks their value bytes after its loop:
  // asks for the bytes' cache lines now, so that they come in while the loop runs (on a long
  // table they were last written when the rows were prepared, long out of the caches).
  static void WillMark(const Run& r, int i0, int i1) {
    for (int i = i0; i < i1; i += 64) __builtin_prefetch(r.set + i, 1);
  }
  static unsigned CountOf(const Run& r, int i) { return r.block->CountAt(static_cast<size_t>(r.at + i)); }
  // Line `line`'s column of the block whose first row is `row` (inside the table), found from the
  // row's address alone: nothing of the block is read, so asking for its lines waits on nothing.
  inline const double* BlockColumn(int row, unsigned line) const;
  // Where a pass over rows [first, stop) of run r asks for line `line`'s cache lines ahead of its
  // stores, by row as the run's columns are (row b's at the result + b). Where the pass goes on
  // into the next block (`goesOn`), the next block's row b - first, a whole block ahead: a
  // block's columns lie far from the one before, on pages of their own, where the processor's
  // prefetching starts again from nothing, and lines asked for a few rows ahead come too late at
  // every block's start. Else the run's own line `near` rows ahead.
  const double* StoresAhead(const Run& r, int first, int stop, bool goesOn, unsigned line, int near) const {
    return goesOn ? BlockColumn(stop, line) - first : r.columns[line] - first + near;
  }
  // Written for rows [i0, i1) of the run, each with the same lines.
  static void WrittenRows(const Run& r, int i0, int i1, unsigned count, unsigned bits) {
    if (count > r.countFloor) RaiseRows(r, i0, i1, count);
    unsigned char* const set = r.set;
    const unsigned keep = ~((1u << count) - 1u);
    int i = i0;
    // Eight bytes at a time (a byte loop is not made wide at -O2).
    const uint64_t keep8 = (keep & 0xffu) * 0x0101010101010101ull, bits8 = (bits & 0xffu) * 0x0101010101010101ull;
    for (; i + 8 <= i1; i += 8) {
      uint64_t w;
      std::memcpy(&w, set + i, 8);
      w = (w & keep8) | bits8;
      std::memcpy(set + i, &w, 8);
    }
    for (; i < i1; ++i) set[i] = static_cast<unsigned char>((set[i] & keep) | bits);
  }
  // The same for a run of RunToMark's, whose block may have left its value bytes unwritten: they
  // are written out first, or, for every row of the block, written once with the bits.
  static void Written(const MarkRun& r, int i, unsigned count, unsigned bits) {
    if (r.unmarked) r.block->Unclear();
    Written(static_cast<const Run&>(r), i, count, bits);
  }
  static void WrittenRows(const MarkRun& r, int i0, int i1, unsigned count, unsigned bits) {
    if (r.unmarked && (r.block->derived & Block::kBytesCleared)) {
      if (r.at == 0 && i0 == 0 && i1 == r.count) {
        if (count > r.countFloor) RaiseRows(r, i0, i1, count);
        std::memset(r.set, static_cast<int>(bits & 0xffu), static_cast<size_t>(i1));
        r.block->derived = static_cast<unsigned char>(r.block->derived & ~Block::kBytesCleared);
        return;
      }
      r.block->Unclear();
    }
    WrittenRows(static_cast<const Run&>(r), i0, i1, count, bits);
  }
  // After a pass wrote every row of the run's block (Whole), where line `line` of each row that
  // holds it would be line `source` divided by `divisor` (a line that only restates another, as
  // an average its sum): the block keeps the quotient unwritten, and every reader of the row
  // gets the same double as if it had been (the one division, made as the row is read). The
  // block writes the line out as soon as anything writes a line of it or a run is taken of it.
  static void Derive(const Run& r, unsigned line, unsigned source, double divisor);
  // The same for a line that is line `a` less line `b` (either of them derived itself).
  static void DeriveDifference(const Run& r, unsigned line, unsigned a, unsigned b);
  // Makes rows [from, to) ready for the bars whose dates and times are given (element i of each
  // belonging to row i), as a table's rows are prepared for a calculation: each row gets its
  // bar's date and time, a count of 4 and no line holding a value. `version` names the bars'
  // state (0: none): rows prepared for the same version need not be compared with the bars.
  void PrepareRows(int from, int to, const int* dates, const int* times, uint64_t version);

 private:
  friend class CTAOutputLine;
  static constexpr size_t kBlockShift = 10;
  static constexpr size_t kBlockRows = size_t{1} << kBlockShift;
  static_assert(kBlockRows == static_cast<size_t>(kRunRows), "a run is at most a block");
  // A block: its rows, then their columns. Blocks stand at multiples of kBlockAlign, so a row
  // finds its block, and its place in it, from its own address. A row and its places in the
  // columns are made when the table grows to it, so a small table touches little of its block.
  static constexpr size_t kBlockAlign = size_t{1} << 17;
 public:
  struct Block {
    CTAOutputLine* Rows() { return std::launder(reinterpret_cast<CTAOutputLine*>(rowPlaces)); }
    alignas(CTAOutputLine) unsigned char rowPlaces[kBlockRows * sizeof(CTAOutputLine)];
    // Each array a cache line longer than its rows, so that a row's places in them do not lie a
    // multiple of 4 KB apart (the processor would take a load from one for a store to another).
    int dates[kBlockRows + 16 * 1];
    int times[kBlockRows + 16 * 2];
    unsigned counts[kBlockRows + 16 * 3];
    unsigned char set[kBlockRows + 64 * 4];
    double columns[CTAOutputLine::kInline][kBlockRows + 8];
    // What the block knows of all its rows at once, so that a pass need not look at each row.
    int rows;  // the rows made in it
    // Rows [0, stampRows) hold the dates and times of the bars of series version `stamp` (0:
    // nothing known); a date or time written by anything but a preparation clears it.
    uint64_t stamp;
    int stampRows;
    // Every made row counts at least countLo and at most countHi lines. While the two are equal
    // every row counts that many, whatever `counts` holds (a block prepared whole, or raised
    // whole, writes no row's count); a row's own count is written once they differ.
    unsigned countLo, countHi;
    // Bit j on: line j of each row whose bit j is on reads line source[j] of the row divided by
    // divisor[j], or, where minus[j] names a line, line source[j] less line minus[j] (see
    // Derive); columns[j] holds nothing. No line is derived from itself, by any way round.
    // kBytesCleared on: every row's value byte reads 0, whatever `set` holds (a block prepared
    // whole; its first writer of a byte, or RunAt, writes them out, a pass of RunToMark's
    // marking every row writes them once). Any bit on sends the accessors' writes their slow
    // way, which writes all out.
    static constexpr unsigned char kNoLine = 0xff;
    static constexpr unsigned char kBytesCleared = 0x80;
    unsigned char derived;
    unsigned char source[CTAOutputLine::kInline];
    unsigned char minus[CTAOutputLine::kInline];
    double divisor[CTAOutputLine::kInline];

    void NoteCount(unsigned n) {
      if (n < countLo) countLo = n;
      if (n > countHi) countHi = n;
    }
    unsigned CountAt(size_t i) const { return countLo == countHi ? countLo : counts[i]; }
    // Whether row i counts more than `line` lines; most often the bounds alone say so.
    bool Holds(size_t i, unsigned line) const { return line < countLo || (countLo != countHi && line < counts[i]); }
    void SetCountAt(size_t i, unsigned n) {
      if (countLo == countHi) {
        if (n == countLo) return;
        Spread();
      }
      counts[i] = n;
      NoteCount(n);
    }
    // Every row's count written out, as the bounds say it is.
    void Spread() { std::fill(counts, counts + rows, countLo); }
    // Whether row i holds line `line` (below kInline) in its columns.
    bool Has(size_t i, unsigned line) const { return ((set[i] >> line) & 1u) != 0 && !(derived & kBytesCleared); }
    double Read(unsigned line, size_t i) const {
      return (derived >> line) & 1u ? ReadDerived(line, i) : columns[line][i];
    }
    [[gnu::cold]] double ReadDerived(unsigned line, size_t i) const;
    // The derived lines written out: columns[j] holds every line again.
    void Materialize() {
      if (derived != 0) WriteDerived();
    }
    // The value bytes written out (zeros) where the block left them unwritten.
    void Unclear() {
      if (derived & kBytesCleared) ClearBytes();
    }
    [[gnu::cold]] void ClearBytes();
    [[gnu::cold]] void WriteDerived();
  };

 private:
  struct BlockFree {
    void operator()(Block* b) const;
  };
  // Makes rows [m_count, n) of the last block, rows of no values, and counts them.
  void Grow(int n);
  // The accessors' paths for a row to grow or a block with derived lines (out of line, so that
  // the common path stays small enough to be inlined where it is called).
  [[gnu::cold]] void SetValueElsewhere(int index, unsigned line, double value);
  [[gnu::cold]] void SetValuesElsewhere(int index, const double* values, unsigned count);
  // RunAt without writing the block's derived lines out.
  Run RunOf(int first) const;
  // Rows of the run counting fewer than `count` lines count `count`.
  static void RaiseRow(const Run& r, int i, unsigned count) {
    Block& b = *r.block;
    const size_t at = static_cast<size_t>(r.at + i);
    if (b.countLo == b.countHi) {
      if (b.countLo < count) RaiseUniform(b, at, count);  // once a block: its counts written out
    } else if (b.counts[at] < count) {
      b.counts[at] = count;
      if (b.countHi < count) b.countHi = count;
    }
  }
  [[gnu::cold]] static void RaiseUniform(Block& b, size_t i, unsigned count);
  static void RaiseRows(const Run& r, int i0, int i1, unsigned count);
  static Block* BlockOf(const CTAOutputLine* row) {
    return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(row) & ~static_cast<uintptr_t>(kBlockAlign - 1));
  }
  static size_t IndexOf(const CTAOutputLine* row) {
    static_assert(sizeof(CTAOutputLine) == 32, "a row's place in its block is a shift away");
    return (reinterpret_cast<uintptr_t>(row) & static_cast<uintptr_t>(kBlockAlign - 1)) / sizeof(CTAOutputLine);
  }
  std::vector<std::unique_ptr<Block, BlockFree>> m_blocks;
  int m_count = 0;
};

inline int CTAOutputLine::GetDate() const {
  return m_inTable ? CTAOutputTable::BlockOf(this)->dates[CTAOutputTable::IndexOf(this)] : m_date;
}
inline void CTAOutputLine::SetDate(int date) {
  if (m_inTable) {
    CTAOutputTable::Block* b = CTAOutputTable::BlockOf(this);
    b->dates[CTAOutputTable::IndexOf(this)] = date;
    b->stamp = 0;
  } else {
    m_date = date;
  }
}
inline int CTAOutputLine::GetTime() const {
  return m_inTable ? CTAOutputTable::BlockOf(this)->times[CTAOutputTable::IndexOf(this)] : m_time;
}
inline void CTAOutputLine::SetTime(int time) {
  if (m_inTable) {
    CTAOutputTable::Block* b = CTAOutputTable::BlockOf(this);
    b->times[CTAOutputTable::IndexOf(this)] = time;
    b->stamp = 0;
  } else {
    m_time = time;
  }
}
inline unsigned CTAOutputLine::Count() const {
  return m_inTable ? CTAOutputTable::BlockOf(this)->CountAt(CTAOutputTable::IndexOf(this)) : m_count;
}
inline void CTAOutputLine::SetCount(unsigned count) {
  if (m_inTable) {
    CTAOutputTable::BlockOf(this)->SetCountAt(CTAOutputTable::IndexOf(this), count);
  } else {
    m_count = count;
  }
}
inline double CTAOutputLine::GetValue(unsigned line) const {
  if (!m_inTable) return line < m_count ? m_more[line] : TA_NO_VALUE;
  const CTAOutputTable::Block* b = CTAOutputTable::BlockOf(this);
  const size_t i = CTAOutputTable::IndexOf(this);
  // A line's bit is on only below the row's count (a prepared row starts with none on).
  if (line < kInline) return b->Has(i, line) ? b->Read(line, i) : TA_NO_VALUE;
  return b->Holds(i, line) ? m_more[line - kInline] : TA_NO_VALUE;
}
// A table's own rows are always in their blocks: these go to the columns without the row.
inline const double* CTAOutputTable::BlockColumn(int row, unsigned line) const {
  return reinterpret_cast<const double*>(reinterpret_cast<const char*>(GetAt(row)) - offsetof(Block, rowPlaces) +
                                         offsetof(Block, columns) + line * sizeof(Block::columns[0]));
}

inline double CTAOutputTable::ValueAt(int index, unsigned line) const {
  if (index < 0 || index >= m_count) return TA_NO_VALUE;
  const Block* b = m_blocks[static_cast<size_t>(index) >> kBlockShift].get();
  const size_t i = static_cast<size_t>(index) & (kBlockRows - 1);
  if (line < kLines) return b->Has(i, line) ? b->Read(line, i) : TA_NO_VALUE;
  return GetAt(index)->GetValue(line);
}
inline void CTAOutputTable::SetValueAt(int index, unsigned line, double value) {
  if (index < 0 || index >= m_count) return;
  Block* b = m_blocks[static_cast<size_t>(index) >> kBlockShift].get();
  const size_t i = static_cast<size_t>(index) & (kBlockRows - 1);
  if (line < kLines && b->derived == 0 && b->Holds(i, line)) {
    b->columns[line][i] = value;
    b->set[i] = static_cast<unsigned char>(b->set[i] | (1u << line));
  } else {
    SetValueElsewhere(index, line, value);
  }
}
inline void CTAOutputTable::SetRowDateTime(int index, int date, int time) {
  if (index < 0 || index >= m_count) return;
  Block* b = m_blocks[static_cast<size_t>(index) >> kBlockShift].get();
  const size_t i = static_cast<size_t>(index) & (kBlockRows - 1);
  b->dates[i] = date;
  b->times[i] = time;
  b->stamp = 0;
}
inline void CTAOutputTable::SetRowValues(int index, double v0, double v1, double v2) {
  if (index < 0 || index >= m_count) return;
  Block* b = m_blocks[static_cast<size_t>(index) >> kBlockShift].get();
  const size_t i = static_cast<size_t>(index) & (kBlockRows - 1);
  if (b->derived == 0 && b->Holds(i, 2)) {
    b->columns[0][i] = v0;
    b->columns[1][i] = v1;
    b->columns[2][i] = v2;
    b->set[i] = static_cast<unsigned char>(b->set[i] | 7u);
  } else {
    const double v[3] = {v0, v1, v2};
    SetValuesElsewhere(index, v, 3);
  }
}
inline void CTAOutputTable::SetRowValueList(int index, const double* values, unsigned count) {
  if (index < 0 || index >= m_count) return;
  Block* b = m_blocks[static_cast<size_t>(index) >> kBlockShift].get();
  const size_t i = static_cast<size_t>(index) & (kBlockRows - 1);
  if (count == 0 || count > kLines || b->derived != 0) {
    SetValuesElsewhere(index, values, count);
    return;
  }
  // Every line up to count is written: a shorter row needs no zeros first.
  if (!b->Holds(i, count - 1)) b->SetCountAt(i, count);
  for (unsigned j = 0; j < count; ++j) b->columns[j][i] = values[j];
  b->set[i] = static_cast<unsigned char>(b->set[i] | ((1u << count) - 1u));
}
inline void CTAOutputLine::SetValue(double value, unsigned line) {
  if (!m_inTable) {
    if (line >= m_count) Grow(line + 1);
    m_more[line] = value;
    return;
  }
  CTAOutputTable::Block* b = CTAOutputTable::BlockOf(this);
  const size_t i = CTAOutputTable::IndexOf(this);
  if (!b->Holds(i, line)) Grow(line + 1);
  if (line < kInline) {
    b->Materialize();
    b->columns[line][i] = value;
    b->set[i] = static_cast<unsigned char>(b->set[i] | (1u << line));
  } else {
    m_more[line - kInline] = value;
  }
}
inline void CTAOutputLine::SetValues(const double* values, unsigned count) {
  if (!m_inTable) {
    if (count > m_count) Grow(count);
    std::copy(values, values + count, m_more.get());
    return;
  }
  CTAOutputTable::Block* b = CTAOutputTable::BlockOf(this);
  const size_t i = CTAOutputTable::IndexOf(this);
  // Every line up to count is written below: the row needs no zeros first.
  if (count > b->CountAt(i)) {
    if (count > kInline) Grow(count);
    else b->SetCountAt(i, count);
  }
  b->Materialize();
  const unsigned inl = count < kInline ? count : kInline;
  for (unsigned j = 0; j < inl; ++j) b->columns[j][i] = values[j];
  b->set[i] = static_cast<unsigned char>(b->set[i] | ((1u << inl) - 1u));
  if (count > kInline) std::copy(values + kInline, values + count, m_more.get());
}
inline void CTAOutputLine::Put(unsigned line, double value) {
  if (!m_inTable) {
    m_more[line] = value;
  } else if (line < kInline) {
    CTAOutputTable::Block* b = CTAOutputTable::BlockOf(this);
    const size_t i = CTAOutputTable::IndexOf(this);
    b->Materialize();
    b->columns[line][i] = value;
    b->set[i] = static_cast<unsigned char>(b->set[i] | (1u << line));
  } else {
    m_more[line - kInline] = value;
  }
}
inline void CTAOutputLine::Reset(int date, int time, unsigned count) {
  const unsigned own = Own(count);
  if (own > 0) {
    Room(own, 0);
    std::fill(m_more.get(), m_more.get() + own, TA_NO_VALUE);
  }
  if (m_inTable) {
    CTAOutputTable::Block* b = CTAOutputTable::BlockOf(this);
    const size_t i = CTAOutputTable::IndexOf(this);
    b->dates[i] = date;
    b->times[i] = time;
    b->SetCountAt(i, count);
    b->set[i] = 0;
    b->stamp = 0;
  } else {
    m_date = date;
    m_time = time;
    m_count = count;
  }
}
inline void CTAOutputLine::Assign(const CTAOutputLine& o) {
  if (&o == this) return;
  const unsigned count = o.Count();
  const unsigned own = Own(count);
  if (own > 0) Room(own, 0);
  if (m_inTable) {
    CTAOutputTable::Block* b = CTAOutputTable::BlockOf(this);
    const size_t i = CTAOutputTable::IndexOf(this);
    b->dates[i] = o.GetDate();
    b->times[i] = o.GetTime();
    b->SetCountAt(i, count);
    b->set[i] = 0;
    b->stamp = 0;
  } else {
    m_date = o.GetDate();
    m_time = o.GetTime();
    m_count = count;
  }
  for (unsigned j = 0; j < count; ++j) {
    const double v = o.GetValue(j);
    if (m_inTable && j < kInline && v == TA_NO_VALUE) continue;  // an unwritten line reads the marker
    Put(j, v);
  }
}

// What the factory builds for one indicator: its kind, the chart symbol's type, the name of its
// data (a symbol such as "TSE.TW" for the comparison kinds, else empty) and its parameters.
class TAIndicatorDesc {
 public:
  TAIndicatorDesc() = default;
  TAIndicatorDesc(int kind, int symbolType, const CString& name, std::vector<int> params)
      : m_kind(kind), m_symbolType(symbolType), m_name(name), m_params(std::move(params)) {}
  TAIndicatorDesc(const TAIndicatorDesc&) = default;
  TAIndicatorDesc& operator=(TAIndicatorDesc other) noexcept {
    swap(other);
    return *this;
  }
  virtual ~TAIndicatorDesc() = default;
  void swap(TAIndicatorDesc& other) noexcept {
    std::swap(m_kind, other.m_kind);
    std::swap(m_symbolType, other.m_symbolType);
    std::swap(m_name, other.m_name);
    m_params.swap(other.m_params);
  }

  int m_kind = 0;
  int m_symbolType = 0;
  CString m_name;
  std::vector<int> m_params;
};

// One catalogue entry. The name comes from the resource module by its string id.
struct TAIndicatorItem {
  int kind = 0;
  int helpId = 0;
  int nameId = 0;
  CString name;
};

struct TAIndicatorFamily {
  int count = 0;
  int titleId = 0;
  CString title;
};

// Families 1000, 2000, 0, 100 and 200, in the order the settings pages list them; anything else
// answers an empty entry (kind 0) or family (count 0).
TAIndicatorItem GetTAIndicatorItem(int family, int index);
TAIndicatorFamily GetTAIndicatorFamily(int family);
int GetTAFamilyIndex(int family);
int GetTAFamilyItemCount(int familyIndex);
