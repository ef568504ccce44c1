// Test support for parsers of outside input: a deterministic mutator that turns a valid sample
// into broken ones (flipped bits, cut text, spliced pieces, numbers and length fields set to
// extremes, repeated runs), the same inputs on every run for a given seed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gox::test {

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }

  // One to three mutations of sample; others are spliced from when given.
  std::string Mutate(const std::string& sample, const std::vector<std::string>& others = {}) {
    std::string s = sample;
    size_t rounds = 1 + Below(3);
    for (size_t r = 0; r < rounds; ++r) MutateOnce(s, others);
    return s;
  }

 private:
  void MutateOnce(std::string& s, const std::vector<std::string>& others) {
    static const char* const kExtremes[] = {"0", "-1", "4294967295", "2147483648", "-2147483649",
                                            "99999999999999999999999", "1e999", "-0", "nan", ""};
    static const char kBytes[] = {'\0', '\xff', '\x80', '\xa1', '<', '>', '&', '"', '=', '/', '\n', '|'};
    switch (Below(9)) {
      case 0:  // a flipped bit
        if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
        break;
      case 1:  // cut short
        s.resize(Below(s.size() + 1));
        break;
      case 2: {  // a run removed
        size_t at = Below(s.size() + 1), n = Below(s.size() - at + 1);
        s.erase(at, n);
        break;
      }
      case 3: {  // a byte that means something to parsers
        if (s.empty()) break;
        s[Below(s.size())] = kBytes[Below(sizeof kBytes)];
        break;
      }
      case 4: {  // a number set to an extreme
        size_t at = Below(s.size() + 1);
        while (at < s.size() && !(s[at] >= '0' && s[at] <= '9')) ++at;
        size_t end = at;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
        s.replace(at, end - at, kExtremes[Below(sizeof kExtremes / sizeof *kExtremes)]);
        break;
      }
      case 5: {  // a binary length field (1, 2 or 4 bytes) set to an extreme
        if (s.empty()) break;
        size_t at = Below(s.size()), width = size_t{1} << Below(3);
        static const uint8_t kFill[] = {0x00, 0xff, 0x7f, 0x80};
        uint8_t fill = kFill[Below(sizeof kFill)];
        for (size_t i = 0; i < width && at + i < s.size(); ++i) s[at + i] = static_cast<char>(fill);
        break;
      }
      case 6: {  // a piece of another sample (or of itself) spliced in
        const std::string& from = others.empty() ? s : others[Below(others.size())];
        if (from.empty()) break;
        size_t a = Below(from.size()), n = 1 + Below(from.size() - a);
        std::string piece = from.substr(a, n);
        s.insert(Below(s.size() + 1), piece);
        break;
      }
      case 7: {  // a run repeated many times (deep nesting, long fields)
        if (s.empty()) break;
        size_t a = Below(s.size()), n = 1 + Below(std::min<size_t>(16, s.size() - a));
        std::string piece = s.substr(a, n), rep;
        size_t times = 2 + Below(300);
        for (size_t i = 0; i < times; ++i) rep += piece;
        s.insert(a, rep);
        break;
      }
      default: {  // random bytes overwritten
        size_t n = 1 + Below(4);
        for (size_t i = 0; i < n && !s.empty(); ++i) s[Below(s.size())] = static_cast<char>(Next());
        break;
      }
    }
  }

  uint64_t state_;
};

}  // namespace gox::test
