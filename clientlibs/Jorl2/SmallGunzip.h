// Inflating a small gzip answer without zlib's inflater: most answers are a few hundred bytes,
// and for those zlib spends more on setting up its decoding tables than on decoding.
#pragma once

#include <cstddef>
#include <memory>

namespace jorl2 {

// Larger answers go to zlib, whose set-up is then a small part of the work.
constexpr size_t kSmallGunzipMaxInput = 4096;
constexpr size_t kSmallGunzipMaxOutput = 65536;

// Inflates a one-member gzip stream of at most kSmallGunzipMaxInput bytes whose text (at most
// kSmallGunzipMaxOutput and maxLength bytes) matches the member's length and CRC-32; the text
// gets a terminating zero. False for anything else (damaged, truncated, several members, a
// header field other than the name, codes longer than this decoder's tables, too long): the
// caller then hands the stream to zlib, which has the last word.
bool SmallGunzip(const void* data, size_t length, size_t maxLength, std::unique_ptr<char[]>* out, size_t* outLength);

}  // namespace jorl2
