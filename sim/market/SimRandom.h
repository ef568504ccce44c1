// The market's random numbers: one fixed algorithm (xoshiro256**, seeded through splitmix64) and
// our own distributions, so that a seed yields the same numbers on every build and library; the
// standard library's distributions are not specified bit for bit.
#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>

class SimRandom {
 public:
  explicit SimRandom(uint64_t seed = 0) { Seed(seed); }

  void Seed(uint64_t seed) {
    for (uint64_t& w : s_) w = SplitMix(seed);
    hasSpare_ = false;
  }

  // Streams of the market are keyed by several numbers (seed, symbol, date, purpose); Key folds
  // them into one seed so that different keys give unrelated streams.
  static uint64_t Key(uint64_t a, uint64_t b) {
    uint64_t x = a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    return SplitMix(x);
  }
  static uint64_t Key(uint64_t a, uint64_t b, uint64_t c) { return Key(Key(a, b), c); }
  static uint64_t Key(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    return Key(Key(Key(a, b), c), d);
  }
  // FNV-1a of a text: symbols are keyed by their id, so adding a symbol to the universe leaves
  // every other symbol's numbers as they were.
  static uint64_t HashText(std::string_view s) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : s) {
      h ^= c;
      h *= 0x100000001b3ULL;
    }
    return h;
  }

  uint64_t Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  // [0, 1)
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // (0, 1]: safe under a logarithm.
  double UniformOpen() { return (static_cast<double>(Next() >> 11) + 1.0) * 0x1.0p-53; }
  bool Chance(double p) { return Uniform() < p; }
  // 0 .. n-1 (n > 0).
  int Below(int n) { return static_cast<int>((Next() >> 33) % static_cast<uint64_t>(n)); }
  // lo .. hi inclusive.
  int Range(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // Standard normal (Marsaglia's polar method; the second value of a pair is kept).
  double Normal() {
    if (hasSpare_) {
      hasSpare_ = false;
      return spare_;
    }
    double u, v, s;
    do {
      u = 2.0 * Uniform() - 1.0;
      v = 2.0 * Uniform() - 1.0;
      s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    const double f = std::sqrt(-2.0 * std::log(s) / s);
    spare_ = v * f;
    hasSpare_ = true;
    return u * f;
  }
  // Exponential with mean 1.
  double Exponential() { return -std::log(UniformOpen()); }

 private:
  static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  uint64_t s_[4];
  double spare_ = 0;
  bool hasSpare_ = false;
};
