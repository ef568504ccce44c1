/*
 * Turns a GIF file in memory into full-screen frames. DecodeGif walks the blocks with Reader,
 * expands each image's LZW data into colour indices with Expand, and paints them through Colour
 * onto one canvas that lives across all frames. Each frame is a copy of that canvas, taken before
 * the image's disposal changes it for the next one. The result is built in a local image and moved
 * to the caller only on success.
 */
#include "clientlibs/goxUI/GifDecoder.h"

#include <algorithm>

namespace {

// The file's 12-bit code limit and the largest screen we accept (keeps a hostile header from
// asking for gigabytes).
constexpr int kMaxCodes = 4096;
constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

// A cursor over the caller's bytes, which it does not own. U8, U16, Here and Skip check nothing,
// so callers must ask Has first; SubBlocks does its own checks.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  // Subtracting instead of adding k to the position avoids overflow; it relies on the position
  // staying within the size.
  bool Has(size_t k) const { return n_ - pos_ >= k; }
  uint8_t U8() { return p_[pos_++]; }
  int U16() {
    // Low byte first: 0x2C 0x01 gives 300.
    int v = p_[pos_] | (p_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  const uint8_t* Here() const { return p_ + pos_; }
  void Skip(size_t k) { pos_ += k; }

  // Joins the sub-blocks that follow into one run; false when they run past the end.
  bool SubBlocks(std::vector<uint8_t>* into) {
    for (;;) {
      if (!Has(1)) return false;
      size_t len = U8();
      // A zero length byte ends the run; each other length byte announces up to 255 data bytes.
      if (len == 0) return true;
      if (!Has(len)) return false;
      if (into) into->insert(into->end(), Here(), Here() + len);
      Skip(len);
    }
  }

 private:
  const uint8_t* p_;
  size_t n_, pos_ = 0;
};

// Expands LZW data into exactly `count` colour indices. Short data leaves the rest 0, as
// viewers show a truncated image; a code that is not yet in the table is an error.
bool Expand(const std::vector<uint8_t>& in, int minCodeSize, size_t count, std::vector<uint8_t>& out) {
  // The upper limit keeps the starting code width, one bit more than this, within 12 bits.
  if (minCodeSize < 2 || minCodeSize > 11) return false;
  out.assign(count, 0);
  // With a minimum size of 2, the literals are 0 to 3, clear is 4, end is 5, and the first free
  // code is 6, read 3 bits wide.
  const int clear = 1 << minCodeSize, end = clear + 1;
  std::vector<uint16_t> prefix(kMaxCodes);
  std::vector<uint8_t> suffix(kMaxCodes), stack(kMaxCodes + 1);
  // The first byte of each code's string, kept so that it need not be found by walking the prefix
  // chain.
  std::vector<uint8_t> first(kMaxCodes);
  for (int i = 0; i < clear; i++) suffix[i] = first[i] = (uint8_t)i;
  int codeSize = minCodeSize + 1, next = clear + 2, prev = -1;
  uint32_t bits = 0;
  int nbits = 0;
  size_t inPos = 0, o = 0;
  while (o < count) {
    while (nbits < codeSize && inPos < in.size()) {
      // Codes are packed from the lowest bit up. At most 11 bits are waiting when a byte is added,
      // so 32 bits are ample.
      bits |= (uint32_t)in[inPos++] << nbits;
      nbits += 8;
    }
    if (nbits < codeSize) break;
    int code = (int)(bits & ((1u << codeSize) - 1));
    bits >>= codeSize;
    nbits -= codeSize;
    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (code == end) break;
    if (prev < 0) {
      // The first code after a start or a clear has no predecessor, so it must be a literal, and
      // it defines no new entry.
      if (code >= clear) return false;
      out[o++] = (uint8_t)code;
      prev = code;
      continue;
    }
    int cur = code;
    size_t sp = 0;
    if (code >= next) {
      if (code > next) return false;
      // The code being defined right now: the previous string plus its own first byte.
      stack[sp++] = first[prev];
      cur = prev;
    }
    // The chain yields the string from its last byte to its first, so it is stacked here and
    // popped in reverse below.
    while (cur >= clear) {
      stack[sp++] = suffix[cur];
      cur = prefix[cur];
    }
    stack[sp++] = (uint8_t)cur;
    // A full table stops growing, and codes stay 12 bits wide until a clear code arrives.
    if (next < kMaxCodes) {
      prefix[next] = (uint16_t)prev;
      suffix[next] = (uint8_t)cur;
      first[next] = first[prev];
      next++;
      // The width grows once the next code no longer fits: when next reaches 8, reading moves from
      // 3 to 4 bits.
      if (next == (1 << codeSize) && codeSize < 12) codeSize++;
    }
    while (sp > 0 && o < count) out[o++] = stack[--sp];
    prev = code;
  }
  return true;
}

uint32_t Colour(const std::vector<uint8_t>& table, int index) {
  size_t i = (size_t)index * 3;
  if (i + 2 >= table.size()) return 0xFF000000u;  // an index past the table shows black
  return 0xFF000000u | ((uint32_t)table[i] << 16) | ((uint32_t)table[i + 1] << 8) | table[i + 2];
}

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool DecodeGif(const uint8_t* data, size_t size, GifImage& out, std::string* error) {
  if (!data) return Fail(error, "no data");
  Reader r(data, size);
  // 13 bytes are the 6-byte signature and the 7-byte screen descriptor, so the reads up to the
  // colour table need no further check.
  if (!r.Has(13) || (std::string((const char*)data, 6) != "GIF87a" && std::string((const char*)data, 6) != "GIF89a"))
    return Fail(error, "not a GIF file");
  r.Skip(6);
  GifImage img;
  img.width = r.U16();
  img.height = r.U16();
  int flags = r.U8();
  r.Skip(2);  // background index (shown transparent, as browsers do) and aspect
  if (img.width <= 0 || img.height <= 0) return Fail(error, "empty logical screen");
  if ((int64_t)img.width * img.height > kMaxPixels) return Fail(error, "logical screen too large");
  std::vector<uint8_t> global;
  if (flags & 0x80) {
    // Three bytes per colour: a size field of 7 gives 3 << 8 = 768 bytes for 256 colours.
    size_t n = (size_t)3 << ((flags & 7) + 1);
    if (!r.Has(n)) return Fail(error, "truncated colour table");
    global.assign(r.Here(), r.Here() + n);
    r.Skip(n);
  }
  const size_t screen = (size_t)img.width * img.height;
  std::vector<uint32_t> canvas(screen, 0), saved;
  int delay = 0, transparent = -1, disposal = 0;
  // Set when the block loop stops early. It becomes an error only if no frame was finished by
  // then.
  const char* damage = nullptr;
  for (;;) {
    if (!r.Has(1)) {
      damage = "missing trailer";
      break;
    }
    int kind = r.U8();
    if (kind == 0x3B) break;
    if (kind == 0x21) {
      if (!r.Has(1)) {
        damage = "truncated extension";
        break;
      }
      int label = r.U8();
      std::vector<uint8_t> body;
      if (!r.SubBlocks(&body)) {
        damage = "truncated extension";
        break;
      }
      // Only the graphic control extension matters here; other extensions are read past and
      // dropped. Its values wait for the next image.
      if (label == 0xF9 && body.size() >= 4) {
        disposal = (body[0] >> 2) & 7;
        delay = (body[1] | (body[2] << 8)) * 10;
        transparent = (body[0] & 1) ? body[3] : -1;
      }
      continue;
    }
    if (kind != 0x2C) {
      damage = "unknown block";
      break;
    }
    if (!r.Has(9)) {
      damage = "truncated image descriptor";
      break;
    }
    int fx = r.U16(), fy = r.U16(), fw = r.U16(), fh = r.U16(), fflags = r.U8();
    std::vector<uint8_t> local;
    if (fflags & 0x80) {
      size_t n = (size_t)3 << ((fflags & 7) + 1);
      if (!r.Has(n)) {
        damage = "truncated colour table";
        break;
      }
      local.assign(r.Here(), r.Here() + n);
      r.Skip(n);
    }
    const std::vector<uint8_t>& table = local.empty() ? global : local;
    if (!r.Has(1)) {
      damage = "truncated image";
      break;
    }
    int minCode = r.U8();
    std::vector<uint8_t> lzw, idx;
    if (!r.SubBlocks(&lzw)) {
      damage = "truncated image";
      break;
    }
    // The size test comes first, so Expand does not allocate for an oversized frame.
    if ((int64_t)fw * fh > kMaxPixels || !Expand(lzw, minCode, (size_t)fw * fh, idx)) {
      damage = "damaged image data";
      break;
    }
    // The copy must be taken before this frame is drawn, as it is what gets restored afterwards.
    if (disposal == 3) saved = canvas;
    // Interlaced images store rows in four passes: every 8th from 0, every 8th from 4, every 4th
    // from 2, every 2nd from 1.
    std::vector<int> rowOrder;
    rowOrder.reserve(fh);
    // For 10 rows the stored order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    if (fflags & 0x40) {
      static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int p = 0; p < 4; p++)
        for (int y = start[p]; y < fh; y += step[p]) rowOrder.push_back(y);
    } else {
      for (int y = 0; y < fh; y++) rowOrder.push_back(y);
    }
    for (int i = 0; i < fh; i++) {
      int y = fy + rowOrder[i];
      // Skips rather than stops, because in an interlaced image a later stored row can lie higher
      // up and still be visible.
      if (y >= img.height) continue;
      for (int x = 0; x < fw; x++) {
        int cx = fx + x;
        if (cx >= img.width) break;
        int c = idx[(size_t)i * fw + x];
        // Leaves whatever earlier frames put there. Without a transparent colour the value is -1,
        // which no index equals.
        if (c == transparent) continue;
        canvas[(size_t)y * img.width + cx] = Colour(table, c);
      }
    }
    GifFrame frame;
    frame.pixels = canvas;
    frame.delayMs = delay;
    img.frames.push_back(std::move(frame));
    if (disposal == 2) {
      for (int y = fy; y < std::min(fy + fh, img.height); y++)
        for (int x = fx; x < std::min(fx + fw, img.width); x++) canvas[(size_t)y * img.width + x] = 0;
    } else if (disposal == 3 && !saved.empty()) {
      canvas = saved;
    }
    // A control block applies to one image only, so the next image without one starts from the
    // defaults.
    delay = 0;
    transparent = -1;
    disposal = 0;
  }
  if (img.frames.empty()) return Fail(error, damage ? damage : "no image in the file");
  out = std::move(img);
  return true;
}
