/*
 * Stores indicator output in aligned blocks of rows and serves a static catalogue of indicators by
 * family. Grow makes rows within one block at a time, and other code reaches them as runs,
 * stretches of consecutive rows inside a block. To save writes, a block may keep one row count for
 * all its rows, lines computed from other lines, and a pending clear of its value bytes; these are
 * written out when part of the block has to differ. PrepareRows resets rows for a new pass and
 * stamps blocks so that dates already in place are not compared again.
 */
#include "miratholm/chartmodel/TAOutput.h"

#include <algorithm>
#include <cstring>
#include <new>

// Frees memory only, with the alignment Grow allocated it with. Row destructors are not run here,
// so RemoveAll runs them first.
void CTAOutputTable::BlockFree::operator()(Block* b) const {
  ::operator delete(b, std::align_val_t(kBlockAlign));
}

// Takes ownership of row: its contents are moved into a new last row and the object itself is
// deleted on return, so the caller's pointer is dead afterwards.
int CTAOutputTable::Add(CTAOutputLine* row) {
  std::unique_ptr<CTAOutputLine> owned(row);
  *Append() = std::move(*owned);
  return GetCount() - 1;
}

// Makes rows m_count to n - 1. They must all fall in one block, since at most one block is added
// and the fills do not cross its end; Extend splits larger requests.
void CTAOutputTable::Grow(int n) {
  const size_t index = static_cast<size_t>(m_count);
  if ((index >> kBlockShift) >= m_blocks.size()) {
    static_assert(sizeof(Block) <= kBlockAlign, "a block fits its alignment");
    m_blocks.emplace_back(static_cast<Block*>(::operator new(sizeof(Block), std::align_val_t(kBlockAlign))));
    Block& fresh = *m_blocks.back();
    fresh.rows = 0;
    fresh.stamp = 0;
    fresh.stampRows = 0;
    fresh.countLo = fresh.countHi = 0;
    fresh.derived = 0;
  }
  Block& b = *m_blocks.back();
  const size_t first = index & (kBlockRows - 1);
  const size_t stop = first + static_cast<size_t>(n - m_count);
  for (size_t i = first; i < stop; ++i) {
    CTAOutputLine* row = new (b.rowPlaces + i * sizeof(CTAOutputLine)) CTAOutputLine();
    row->m_inTable = true;
  }
  std::fill(b.dates + first, b.dates + stop, 0);
  std::fill(b.times + first, b.times + stop, 0);
  if (b.countLo == b.countHi && b.countLo != 0) b.Spread();  // the made rows' counts, before a row of 0
  std::fill(b.counts + first, b.counts + stop, 0u);
  std::fill(b.set + first, b.set + stop, static_cast<unsigned char>(0));
  b.rows = static_cast<int>(stop);
  b.NoteCount(0);
  m_count = n;
}

void CTAOutputTable::SetValueElsewhere(int index, unsigned line, double value) {
  GetAt(index)->SetValue(value, line);
}

void CTAOutputTable::SetValuesElsewhere(int index, const double* values, unsigned count) {
  // Every line up to count is written: SetValues grows a shorter row without zeros first.
  GetAt(index)->SetValues(values, count);
}

// A line without a minus line is a quotient: a sum of 150 with divisor 5 reads 30. Otherwise it is
// the difference of two lines.
double CTAOutputTable::Block::ReadDerived(unsigned line, size_t i) const {
  return minus[line] == kNoLine ? Read(source[line], i) / divisor[line] : Read(source[line], i) - Read(minus[line], i);
}

// Carries out the clear that PrepareRows put off, then drops the flag that stood for it.
void CTAOutputTable::Block::ClearBytes() {
  std::fill(set, set + kBlockRows, static_cast<unsigned char>(0));
  derived = static_cast<unsigned char>(derived & ~kBytesCleared);
}

// The value bytes must be real before the loop, which tests them to skip rows without a value.
void CTAOutputTable::Block::WriteDerived() {
  Unclear();
  // Each line as it reads, its sources read as they are derived until every line is written.
  for (unsigned j = 0; j < CTAOutputLine::kInline; ++j) {
    if (!((derived >> j) & 1u)) continue;
    for (int i = 0; i < rows; ++i)
      if ((set[i] >> j) & 1u) columns[j][i] = Read(j, static_cast<size_t>(i));
  }
  // Cleared only now, because a line may be the source of another and must read the same
  // throughout the loop.
  derived = 0;
}

void CTAOutputTable::RaiseUniform(Block& b, size_t i, unsigned count) { b.SetCountAt(i, count); }

void CTAOutputTable::RaiseRows(const Run& r, int i0, int i1, unsigned count) {
  Block& b = *r.block;
  const bool whole = r.at == 0 && i0 == 0 && i1 == r.count;
  // While the two bounds are equal they alone hold the count, and the counts array may be stale.
  // That is why a partial raise has to spread the count into the array first.
  if (whole && b.countLo == b.countHi) {
    if (b.countLo < count) b.countLo = b.countHi = count;  // every row raised, none written
    return;
  }
  if (b.countLo == b.countHi) b.Spread();
  unsigned* const counts = b.counts + r.at;
  for (int i = i0; i < i1; ++i) counts[i] = counts[i] < count ? count : counts[i];
  if (b.countHi < count) b.countHi = count;
  // If countHi equals count as well, the block is uniform again and the bounds alone suffice.
  if (whole) b.countLo = count;  // no row counts fewer now
}

// Records a formula for the whole block, even though it is given a run. Until the line is written
// out, a change to its source changes what it reads.
void CTAOutputTable::Derive(const Run& r, unsigned line, unsigned source, double divisor) {
  Block& b = *r.block;
  b.source[line] = static_cast<unsigned char>(source);
  b.minus[line] = Block::kNoLine;
  b.divisor[line] = divisor;
  b.derived = static_cast<unsigned char>(b.derived | (1u << line));
}

// Here b is a line number and k the block. The divisor is left alone, since a set minus line makes
// ReadDerived ignore it.
void CTAOutputTable::DeriveDifference(const Run& r, unsigned line, unsigned a, unsigned b) {
  Block& k = *r.block;
  k.source[line] = static_cast<unsigned char>(a);
  k.minus[line] = static_cast<unsigned char>(b);
  k.derived = static_cast<unsigned char>(k.derived | (1u << line));
}

// Works block by block on rows that already exist. Version 0 means the dates carry no version, so
// they are checked or written each time.
void CTAOutputTable::PrepareRows(int from, int to, const int* dates, const int* times, uint64_t version) {
  for (int a = from; a < to;) {
    const Run r = RunOf(a);
    const int first = a;
    const int stop = to - a < r.count ? to : a + r.count;
    a = stop;
    Block& b = *r.block;
    // Rows prepared hold no line: a derived line of a block prepared whole goes unwritten, and
    // so do its value bytes (the block reads them as 0).
    const bool whole = r.Whole(first, stop);
    // Plain assignment drops every derived line at once. A partial preparation must materialize
    // instead, because the block's other rows keep their values.
    if (whole) b.derived = Block::kBytesCleared;
    else b.Materialize();
    const size_t rows = static_cast<size_t>(stop - first);
    const int* const d = dates + first;
    const int* const t = times + first;
    if (version == 0 || b.stamp != version || r.at + static_cast<int>(rows) > b.stampRows) {
      // Rows prepared before for the same bars keep their dates and times: reading them to
      // compare costs less than writing them again; a few rows, as a tick's, are written at once.
      if (rows < 64 || std::memcmp(r.dates, d, rows * sizeof(int)) != 0) std::copy(d, d + rows, r.dates);
      if (rows < 64 || std::memcmp(r.times, t, rows * sizeof(int)) != 0) std::copy(t, t + rows, r.times);
      // The stamp grows over these rows where it reaches them; the rows before hold the
      // version's dates only if it said so.
      const int end = r.at + static_cast<int>(rows);
      // With stampRows at 100, a run of 50 rows starting at 100 extends the stamp to 150. One
      // starting at 120 leaves a gap, so the stamp is dropped.
      if (version != 0 && b.stamp == version && b.stampRows >= r.at) {
        b.stampRows = std::max(b.stampRows, end);
      } else if (r.at == 0) {
        b.stamp = version;
        b.stampRows = end;
      } else {
        b.stamp = 0;
      }
    }
    if (r.Whole(first, stop)) {
      b.countLo = b.countHi = 4u;  // every row counts 4, none written
    } else if (!(b.countLo == 4u && b.countHi == 4u)) {
      if (b.countLo == b.countHi) b.Spread();
      std::fill(b.counts + r.at, b.counts + r.at + rows, 4u);
      b.NoteCount(4u);
    }
    if (!whole) std::fill(r.set, r.set + rows, static_cast<unsigned char>(0));
  }
}

CTAOutputLine* CTAOutputTable::Append() {
  Grow(m_count + 1);
  return GetAt(m_count - 1);
}

CTAOutputTable::Run CTAOutputTable::RunAt(int first) const {
  Run r = RunOf(first);
  r.block->Materialize();
  return r;
}

// Unlike RunAt, this may hand out value bytes that are still stale; unmarked tells the caller so.
// Writing derived lines settles the bytes too, and unmarked is then false.
CTAOutputTable::MarkRun CTAOutputTable::RunToMark(int first) const {
  MarkRun r;
  static_cast<Run&>(r) = RunOf(first);
  Block& b = *r.block;
  // The derived lines written out; value bytes left unwritten stay so until the run marks them.
  if (b.derived & ~Block::kBytesCleared) b.WriteDerived();
  r.unmarked = (b.derived & Block::kBytesCleared) != 0;
  return r;
}

// Leaves derived lines and pending clears as they are, so columns and set may be stale. first must
// be an existing row; count stops at the block's end or the table's last row.
CTAOutputTable::Run CTAOutputTable::RunOf(int first) const {
  Block& b = *m_blocks[static_cast<size_t>(first) >> kBlockShift];
  const size_t at = static_cast<size_t>(first) & (kBlockRows - 1);
  Run r;
  r.dates = b.dates + at;
  r.times = b.times + at;
  r.set = b.set + at;
  for (unsigned j = 0; j < kLines; ++j) r.columns[j] = b.columns[j] + at;
  r.count = static_cast<int>(std::min(kBlockRows - at, static_cast<size_t>(m_count - first)));
  r.at = static_cast<int>(at);
  r.countFloor = b.countLo;
  r.block = &b;
  return r;
}

// Each step ends at a block boundary or at n, as Grow requires. Nothing happens if the table
// already has n rows.
void CTAOutputTable::Extend(int n) {
  while (m_count < n) {
    const int room = static_cast<int>(kBlockRows - (static_cast<size_t>(m_count) & (kBlockRows - 1)));
    Grow(n - m_count < room ? n : m_count + room);
  }
}

void CTAOutputTable::RemoveAll() {
  for (int i = 0; i < m_count; ++i) GetAt(i)->~CTAOutputLine();
  m_blocks.clear();
  m_count = 0;
}

namespace {

struct CatalogueEntry {
  int nameId;
  int kind;
  int helpId;
};

// A run of entries whose three columns count up together.
void AddRun(std::vector<CatalogueEntry>& out, int nameId, int kind, int helpId, int count) {
  for (int i = 0; i < count; ++i) out.push_back({nameId + i, kind + i, helpId + i});
}

// Tables are built once, on the first call, in the order GetTAFamilyIndex numbers them. An index
// outside 0 to 4 gives an empty table.
const std::vector<CatalogueEntry>& FamilyTable(int familyIndex) {
  static const std::vector<CatalogueEntry> tables[5] = {
      [] {  // 1000
        std::vector<CatalogueEntry> t;
        AddRun(t, 44101, 1001, 8801, 20);
        AddRun(t, 44195, 1021, 8821, 5);
        AddRun(t, 44201, 1026, 8826, 4);
        AddRun(t, 44230, 1030, 8830, 2);
        return t;
      }(),
      [] {  // 2000
        std::vector<CatalogueEntry> t;
        AddRun(t, 44122, 2001, 8851, 6);
        AddRun(t, 44192, 2007, 8857, 1);
        AddRun(t, 44205, 2008, 8858, 3);
        AddRun(t, 44209, 2011, 8861, 7);
        return t;
      }(),
      [] {  // 0
        std::vector<CatalogueEntry> t;
        AddRun(t, 44129, 1, 8651, 9);
        AddRun(t, 44140, 12, 8662, 10);
        AddRun(t, 44155, 27, 8677, 4);
        AddRun(t, 44164, 36, 8686, 5);
        // Kind 41 follows 40 directly, but the name ids jump from 44168 to 44218, so a new run is
        // needed.
        AddRun(t, 44218, 41, 8691, 3);
        AddRun(t, 44222, 44, 8694, 2);
        AddRun(t, 44225, 46, 8696, 1);
        return t;
      }(),
      [] {  // 100
        std::vector<CatalogueEntry> t;
        AddRun(t, 44138, 10, 8660, 2);
        AddRun(t, 44150, 22, 8672, 5);
        AddRun(t, 44162, 34, 8684, 2);
        AddRun(t, 44183, 101, 8701, 1);
        AddRun(t, 44185, 103, 8703, 1);
        AddRun(t, 44187, 105, 8705, 3);
        return t;
      }(),
      [] {  // 200
        std::vector<CatalogueEntry> t;
        AddRun(t, 44159, 31, 8681, 3);
        AddRun(t, 44169, 201, 8751, 13);
        AddRun(t, 44232, 214, 8764, 1);
        return t;
      }(),
  };
  static const std::vector<CatalogueEntry> none;
  return familyIndex >= 0 && familyIndex < 5 ? tables[familyIndex] : none;
}

}  // namespace

// These indexes also select from FamilyTable and the titles array, so all three must keep the same
// order. 5 stands for an unknown family.
int GetTAFamilyIndex(int family) {
  switch (family) {
    case 1000: return 0;
    case 2000: return 1;
    case 0: return 2;
    case 100: return 3;
    case 200: return 4;
    default: return 5;
  }
}

int GetTAFamilyItemCount(int familyIndex) {
  return static_cast<int>(FamilyTable(familyIndex).size());
}

// An unknown family or bad index returns the default item. For family 1000, index 20 is the first
// entry of the second run: kind 1021, name 44195.
TAIndicatorItem GetTAIndicatorItem(int family, int index) {
  TAIndicatorItem item;
  const std::vector<CatalogueEntry>& table = FamilyTable(GetTAFamilyIndex(family));
  if (index < 0 || index >= static_cast<int>(table.size())) return item;
  const CatalogueEntry& e = table[static_cast<size_t>(index)];
  item.kind = e.kind;
  item.helpId = e.helpId;
  item.nameId = e.nameId;
  item.name.LoadString(static_cast<UINT>(e.nameId));
  return item;
}

// An unknown family gets a count of 0 and keeps its default title.
TAIndicatorFamily GetTAIndicatorFamily(int family) {
  static const int titles[5] = {44100, 44121, 44128, 44190, 44191};
  TAIndicatorFamily result;
  int index = GetTAFamilyIndex(family);
  result.count = GetTAFamilyItemCount(index);
  if (index < 5) {
    result.titleId = titles[index];
    result.title.LoadString(static_cast<UINT>(result.titleId));
  }
  return result;
}
