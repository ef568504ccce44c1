/*
 * Turns statistics and breadth rows into arrays of 64-bit numbers and packs the changes between
 * rows into bytes. When a row is added, SimRowSeries splits it and the row before, subtracts field
 * by field and hands each change to Put. Reading runs the other way: Get's changes are summed per
 * field and Join rebuilds the row, so Split and Join must agree on every index.
 */
#include "sim/market/SimStatSeries.h"

#include <cstring>

namespace sim_rows {

namespace {

// Copies the bit pattern instead of converting the number, so fractions and -0.0 come back exactly
// through Value.
uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double Value(uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// Signed numbers go through their two's complement: a change of a few either way stays small.
uint64_t U(int64_t v) { return static_cast<uint64_t>(v); }
int64_t S(uint64_t v) { return static_cast<int64_t>(v); }
// Keeps the low 32 bits, which is exact for a field that was an int32_t before U widened it.
int32_t S32(uint64_t v) { return static_cast<int32_t>(static_cast<int64_t>(v)); }

}  // namespace

void Put(std::vector<uint8_t>& out, uint64_t change) {
  // Zigzag: small changes either way take few bytes.
  const int64_t d = S(change);
  // d >> 63 is all ones for a negative change, which flips the shifted bits: 1 becomes 2, -1
  // becomes 1, and -64 becomes 127, still one byte.
  uint64_t z = (change << 1) ^ static_cast<uint64_t>(d >> 63);
  while (z >= 0x80) {
    // Seven bits go out at a time, lowest first, with the top bit meaning more follow; 128 is
    // written as 0x80, 0x01, and 64 bits take ten bytes at most.
    out.push_back(static_cast<uint8_t>(z | 0x80));
    z >>= 7;
  }
  out.push_back(static_cast<uint8_t>(z));
}

// p must stand on the first byte of a number Put wrote, and is left just past its last.
uint64_t Get(const uint8_t*& p) {
  uint64_t z = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    z |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  // An odd z was negative: 127 gives 63 xor all ones, which is -64.
  return (z >> 1) ^ (0 - (z & 1));
}

void StatCodec::Split(const QuoteStatRow& r, uint64_t* f) {
  const uint64_t v[kFields] = {U(r.time),          U(r.bidCount),      U(r.bidVolume),     U(r.askCount),
                               U(r.askVolume),     U(r.dealCount),     U(r.dealVolume),    U(r.boughtCount),
                               U(r.soldCount),     U(r.limitBidCount), U(r.limitBidVolume), U(r.limitAskCount),
                               U(r.limitAskVolume)};
  std::memcpy(f, v, sizeof v);
}

QuoteStatRow StatCodec::Join(const uint64_t* f) {
  QuoteStatRow r;
  r.time = S32(f[0]);
  r.bidCount = S(f[1]), r.bidVolume = S(f[2]), r.askCount = S(f[3]), r.askVolume = S(f[4]);
  r.dealCount = S(f[5]), r.dealVolume = S(f[6]), r.boughtCount = S(f[7]), r.soldCount = S(f[8]);
  r.limitBidCount = S(f[9]), r.limitBidVolume = S(f[10]), r.limitAskCount = S(f[11]), r.limitAskVolume = S(f[12]);
  return r;
}

void CensusCodec::Split(const QuoteCensusRow& r, uint64_t* f) {
  // The four amounts are doubles and go by their bits, at indexes 11 to 14, where Join reads them
  // with Value.
  const uint64_t v[kFields] = {
      U(r.time),           U(r.advancing),     U(r.declining),       U(r.unchanged),       U(r.limitUp),
      U(r.limitDown),      U(r.advVolume),     U(r.decVolume),       U(r.unchVolume),      U(r.limitUpVolume),
      U(r.limitDownVolume), Bits(r.advAmount), Bits(r.decAmount),    Bits(r.limitUpAmount), Bits(r.limitDownAmount),
      U(r.aboveOpen),      U(r.belowOpen),     U(r.atHigh),          U(r.atLow),           U(r.outerVolume),
      U(r.innerVolume),    U(r.bidBook),       U(r.askBook),         U(r.indexValue),      U(r.indexVolume)};
  std::memcpy(f, v, sizeof v);
}

QuoteCensusRow CensusCodec::Join(const uint64_t* f) {
  QuoteCensusRow r;
  r.time = S32(f[0]);
  r.advancing = S32(f[1]), r.declining = S32(f[2]), r.unchanged = S32(f[3]), r.limitUp = S32(f[4]);
  r.limitDown = S32(f[5]);
  r.advVolume = S(f[6]), r.decVolume = S(f[7]), r.unchVolume = S(f[8]), r.limitUpVolume = S(f[9]);
  r.limitDownVolume = S(f[10]);
  r.advAmount = Value(f[11]), r.decAmount = Value(f[12]), r.limitUpAmount = Value(f[13]);
  r.limitDownAmount = Value(f[14]);
  r.aboveOpen = S32(f[15]), r.belowOpen = S32(f[16]), r.atHigh = S32(f[17]), r.atLow = S32(f[18]);
  r.outerVolume = S(f[19]), r.innerVolume = S(f[20]), r.bidBook = S(f[21]), r.askBook = S(f[22]);
  r.indexValue = S32(f[23]), r.indexVolume = S32(f[24]);
  return r;
}

}  // namespace sim_rows
