#include "clientlibs/Jorl2/SmallGunzip.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace jorl2 {
namespace {

// Decoding tables indexed by the next bits of the stream (deflate sends Huffman codes first bit
// first, so an index is a code's bits reversed). An entry holds symbol << 4 | code length; 0
// means a longer code, read on bit by bit from the canonical code's first codes. A root of at
// most 8 bits keeps the table's set-up small: building tables is most of what inflating a
// small answer costs, and the rare symbols with longer codes are read the slow way.
constexpr int kRootBits = 8;
constexpr int kMaxCodeBits = 15;

constexpr uint8_t ReverseByte(unsigned b) {
  unsigned r = 0;
  for (int i = 0; i < 8; ++i) r |= ((b >> i) & 1u) << (7 - i);
  return static_cast<uint8_t>(r);
}
struct ByteReversal {
  uint8_t value[256];
  constexpr ByteReversal() : value() {
    for (unsigned b = 0; b < 256; ++b) value[b] = ReverseByte(b);
  }
};
constexpr ByteReversal kReversed;

// A code's bits reversed (len at most 15).
unsigned Reverse(unsigned code, int len) {
  return ((unsigned{kReversed.value[code & 0xff]} << 8 | kReversed.value[code >> 8]) >> (16 - len));
}

struct Table {
  uint16_t root[1 << kRootBits];
  int rootBits = 0;
  int longest = 0;
  // For codes longer than the root: per length, the first code, how many there are, and where
  // their symbols start in `longSymbols` (in code order).
  uint16_t first[kMaxCodeBits + 1];
  uint16_t count[kMaxCodeBits + 1];
  uint16_t start[kMaxCodeBits + 1];
  uint16_t longSymbols[288];
};

// Builds the table of a canonical code (RFC 1951, 3.2.2) from the lengths of its symbols,
// given as the list of the symbols that have a code (in increasing order), so that the many
// unused symbols of a small answer's code cost nothing. False for a code that is
// over-subscribed or has no symbol at all; an incomplete code leaves bit patterns that decode
// as no code.
bool Build(const uint8_t* lengths, const uint16_t* used, int usedCount, Table* table) {
  int perLength[kMaxCodeBits + 1] = {};
  for (int i = 0; i < usedCount; ++i) ++perLength[lengths[used[i]]];
  int longest = kMaxCodeBits;
  while (longest > 0 && perLength[longest] == 0) --longest;
  if (longest == 0) return false;
  int left = 1;
  for (int len = 1; len <= longest; ++len) {
    left = (left << 1) - perLength[len];
    if (left < 0) return false;
  }
  const int rootBits = longest < kRootBits ? longest : kRootBits;
  table->rootBits = rootBits;
  table->longest = longest;
  int next[kMaxCodeBits + 1];
  next[1] = 0;
  for (int len = 1; len < longest; ++len) next[len + 1] = (next[len] + perLength[len]) << 1;
  uint16_t place[kMaxCodeBits + 1];
  int at = 0;
  for (int len = rootBits + 1; len <= longest; ++len) {
    table->first[len] = static_cast<uint16_t>(next[len]);
    table->count[len] = static_cast<uint16_t>(perLength[len]);
    table->start[len] = place[len] = static_cast<uint16_t>(at);
    at += perLength[len];
  }
  const unsigned size = 1u << rootBits;
  std::memset(table->root, 0, sizeof(uint16_t) * size);
  for (int k = 0; k < usedCount; ++k) {
    const int s = used[k];
    const int len = lengths[s];
    if (len > rootBits) {
      table->longSymbols[place[len]++] = static_cast<uint16_t>(s);
      continue;
    }
    const uint16_t value = static_cast<uint16_t>(s << 4 | len);
    for (unsigned i = Reverse(static_cast<unsigned>(next[len]++), len); i < size; i += 1u << len) table->root[i] = value;
  }
  return true;
}

// Build over every symbol of a short list of lengths.
bool BuildAll(const uint8_t* lengths, int symbols, Table* table) {
  uint16_t used[320];
  int usedCount = 0;
  for (int s = 0; s < symbols; ++s)
    if (lengths[s] != 0) used[usedCount++] = static_cast<uint16_t>(s);
  return Build(lengths, used, usedCount, table);
}

// Reads the stream from a 64-bit store. Past the end it reads zeros and notes the overrun:
// what was decoded from them is thrown away.
struct Bits {
  const uint8_t* p;
  const uint8_t* end;
  uint64_t store = 0;
  int count = 0;
  size_t overrun = 0;

  // At least 56 bits in the store (fewer only near the end).
  void Refill() {
    if (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);  // the stream's bytes in order: a little-endian load
      store |= word << count;
      p += (63 - count) >> 3;
      count |= 56;
      return;
    }
    while (count <= 56) {
      if (p < end) {
        store |= static_cast<uint64_t>(*p++) << count;
      } else {
        ++overrun;
      }
      count += 8;
    }
  }
  unsigned Take(int n) {
    if (count < n) Refill();
    const unsigned value = static_cast<unsigned>(store & ((uint64_t{1} << n) - 1));
    store >>= n;
    count -= n;
    return value;
  }
  // The next symbol of a table's code; -1 when the bits name no code.
  __attribute__((always_inline)) int Decode(const Table& table) {
    if (count < kMaxCodeBits) Refill();
    const uint16_t e = table.root[store & ((1u << table.rootBits) - 1)];
    if (e != 0) {
      const int len = e & 15;
      store >>= len;
      count -= len;
      return e >> 4;
    }
    return DecodeLong(table);
  }
  // A code longer than the root: on from the root's bits, one bit at a time.
  __attribute__((noinline)) int DecodeLong(const Table& table) {
    if (table.longest <= table.rootBits) return -1;
    unsigned code = Reverse(static_cast<unsigned>(store & ((1u << table.rootBits) - 1)), table.rootBits);
    for (int len = table.rootBits + 1; len <= table.longest; ++len) {
      code = code << 1 | static_cast<unsigned>((store >> (len - 1)) & 1);
      const unsigned index = code - table.first[len];
      if (index < table.count[len]) {
        store >>= len;
        count -= len;
        return table.longSymbols[table.start[len] + index];
      }
    }
    return -1;
  }
  // To the next byte boundary.
  void Align() {
    const int drop = count & 7;
    store >>= drop;
    count -= drop;
  }
  bool Overran() const { return overrun * 8 > static_cast<size_t>(count); }
  // Whole bytes read into the store but not used.
  size_t Unused() const { return static_cast<size_t>(count / 8) - overrun; }
};

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct Trees {
  Table lengths, distances;
};

// The fixed codes of RFC 1951, 3.2.6.
const Trees& FixedTrees() {
  static const Trees trees = [] {
    Trees t;
    uint8_t lengths[288 + 30];
    for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    for (int s = 0; s < 30; ++s) lengths[288 + s] = 5;
    BuildAll(lengths, 288, &t.lengths);
    BuildAll(lengths + 288, 30, &t.distances);
    return t;
  }();
  return trees;
}

bool ReadDynamicTrees(Bits& in, Trees* trees) {
  const int literals = static_cast<int>(in.Take(5)) + 257;
  const int distances = static_cast<int>(in.Take(5)) + 1;
  const int codeLengths = static_cast<int>(in.Take(4)) + 4;
  if (literals > 286 || distances > 30) return false;
  uint8_t lengths[320] = {};
  for (int i = 0; i < codeLengths; ++i) lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(in.Take(3));
  Table codeTable;
  if (!BuildAll(lengths, 19, &codeTable)) return false;
  const int total = literals + distances;
  // The lengths of both codes, and which symbols of each have one.
  uint8_t all[320];
  uint16_t usedLiterals[288], usedDistances[32];
  int literalCount = 0, distanceCount = 0;
  auto put = [&](int i, uint8_t len) {
    all[i] = len;
    if (len == 0) return;
    if (i < literals) usedLiterals[literalCount++] = static_cast<uint16_t>(i);
    else usedDistances[distanceCount++] = static_cast<uint16_t>(i - literals);
  };
  for (int i = 0; i < total;) {
    const int symbol = in.Decode(codeTable);
    if (symbol < 0 || in.Overran()) return false;
    if (symbol < 16) {
      put(i++, static_cast<uint8_t>(symbol));
      continue;
    }
    int repeat;
    if (symbol == 16) {
      if (i == 0) return false;
      const uint8_t value = all[i - 1];
      repeat = 3 + static_cast<int>(in.Take(2));
      if (i + repeat > total) return false;
      while (repeat--) put(i++, value);
      continue;
    }
    repeat = symbol == 17 ? 3 + static_cast<int>(in.Take(3)) : 11 + static_cast<int>(in.Take(7));
    if (i + repeat > total) return false;
    std::memset(all + i, 0, static_cast<size_t>(repeat));
    i += repeat;
  }
  if (all[256] == 0) return false;  // no end of block
  return Build(all, usedLiterals, literalCount, &trees->lengths) &&
         Build(all + literals, usedDistances, distanceCount, &trees->distances);
}

bool InflateBlock(Bits& in, const Trees& trees, uint8_t* out, size_t size, size_t* pos) {
  size_t at = *pos;
  for (;;) {
    const int symbol = in.Decode(trees.lengths);
    if (symbol < 0) return false;
    if (symbol < 256) {
      if (at == size) return false;
      out[at++] = static_cast<uint8_t>(symbol);
      continue;
    }
    if (symbol == 256) break;
    const int li = symbol - 257;
    if (li >= 29) return false;
    const size_t length = kLengthBase[li] + in.Take(kLengthExtra[li]);
    const int di = in.Decode(trees.distances);
    if (di < 0 || di >= 30) return false;
    const size_t distance = kDistBase[di] + in.Take(kDistExtra[di]);
    if (distance > at || length > size - at) return false;
    const uint8_t* from = out + at - distance;
    for (size_t i = 0; i < length; ++i) out[at + i] = from[i];  // may overlap what it writes
    at += length;
    if (in.Overran()) return false;
  }
  *pos = at;
  return !in.Overran();
}

}  // namespace

bool SmallGunzip(const void* data, size_t length, size_t maxLength, std::unique_ptr<char[]>* out,
                 size_t* outLength) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // One member, no optional header fields but a name: what a server's gzip sends.
  if (length < 18 || length > kSmallGunzipMaxInput || bytes[0] != 0x1f || bytes[1] != 0x8b || bytes[2] != 8 ||
      (bytes[3] & ~0x09) != 0)
    return false;
  size_t start = 10;
  if (bytes[3] & 0x08) {
    while (start < length && bytes[start] != 0) ++start;
    ++start;
  }
  if (start + 8 > length) return false;
  const uint8_t* trailer = bytes + length - 8;
  const uint32_t crc = trailer[0] | trailer[1] << 8 | trailer[2] << 16 | static_cast<uint32_t>(trailer[3]) << 24;
  const uint32_t size = trailer[4] | trailer[5] << 8 | trailer[6] << 16 | static_cast<uint32_t>(trailer[7]) << 24;
  if (size > kSmallGunzipMaxOutput || size > maxLength) return false;

  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1]);
  if (!buffer) return false;
  uint8_t* text = reinterpret_cast<uint8_t*>(buffer.get());
  Bits in{bytes + start, trailer};
  size_t pos = 0;
  Trees dynamic;
  for (bool last = false; !last;) {
    last = in.Take(1) != 0;
    const unsigned type = in.Take(2);
    if (in.Overran()) return false;
    if (type == 0) {
      in.Align();
      const unsigned len = in.Take(16), inverse = in.Take(16);
      if (in.Overran() || (len ^ 0xffff) != inverse || len > size - pos) return false;
      for (unsigned i = 0; i < len; ++i) text[pos++] = static_cast<uint8_t>(in.Take(8));
      if (in.Overran()) return false;
    } else if (type == 1) {
      if (!InflateBlock(in, FixedTrees(), text, size, &pos)) return false;
    } else if (type == 2) {
      if (!ReadDynamicTrees(in, &dynamic) || !InflateBlock(in, dynamic, text, size, &pos)) return false;
    } else {
      return false;
    }
  }
  // The deflate data must end just before the trailer, and the text be the trailer's.
  in.Align();
  if (in.Overran() || in.Unused() != 0 || in.p != trailer || pos != size) return false;
  if (crc32(0, text, static_cast<uInt>(size)) != crc) return false;
  buffer[size] = '\0';
  *out = std::move(buffer);
  *outLength = size;
  return true;
}

}  // namespace jorl2
