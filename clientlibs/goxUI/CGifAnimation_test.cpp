/*
 * Builds GIF files in memory, decodes them and compares the pixels, then plays one in a control.
 * Gif writes the file around the code stream that Lzw produces from each Frame's colour indexes,
 * so the tests know the expected picture exactly. The decoder tests cover single images, composed
 * frames and damaged data; the control test sends timer messages by hand instead of waiting for
 * the clock.
 */
#include "clientlibs/goxUI/CGifAnimation.h"

#include <gtest/gtest.h>

#include "platform/mfc/mfc_testutil.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxUI/GifDecoder.h"

namespace {

// A GIF writer with a real LZW coder (table growth, full-table clears), so the decoder meets
// what other encoders produce.
std::vector<uint8_t> Lzw(const std::vector<uint8_t>& idx, int minCode) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int nbits = 0;
  // For minCode 2, clear is 4, end is 5, the first free entry is 6 and codes start 3 bits wide.
  const int clear = 1 << minCode, end = clear + 1;
  int next = clear + 2, size = minCode + 1;
  // Codes are packed from the low bit up. size is captured by reference, so each code takes the
  // width in force when it is emitted; at most 7 bits are left over, so a 12-bit code fits easily.
  auto emit = [&](int code) {
    bits |= (uint32_t)code << nbits;
    nbits += size;
    while (nbits >= 8) {
      out.push_back((uint8_t)bits);
      bits >>= 8;
      nbits -= 8;
    }
  };
  // Maps a string's code and the index that follows it to the code of the longer string. An index
  // fits in 8 bits, so the keys cannot collide.
  std::map<int, int> dict;
  emit(clear);
  int cur = -1;
  for (uint8_t k : idx) {
    if (cur < 0) {
      cur = k;
      continue;
    }
    auto it = dict.find(cur << 8 | k);
    if (it != dict.end()) {
      cur = it->second;
      continue;
    }
    emit(cur);
    if (next < 4096) {
      dict[cur << 8 | k] = next++;
      // The width grows when the entry just added no longer fits: adding code 7 makes next 8 and
      // keeps 3 bits, adding code 8 makes next 9 and moves to 4. Growing one entry sooner would
      // put the writer out of step with a decoder, whose table runs one entry behind.
      if (next > (1 << size) && size < 12) size++;
    } else {
      // All 4096 codes are taken. The clear code still goes out at the old width, and only then do
      // table and width start again; k is kept as the start of the next string.
      emit(clear);
      dict.clear();
      next = clear + 2;
      size = minCode + 1;
    }
    cur = k;
  }
  if (cur >= 0) emit(cur);
  emit(end);
  // The last partial byte goes out with zeros in its unused high bits.
  if (nbits > 0) out.push_back((uint8_t)bits);
  return out;
}

// idx lists the rows from top to bottom even for an interlaced frame, as Gif does the reordering.
// delay is in hundredths of a second, and transparent is -1 when no index is transparent.
struct Frame {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<uint8_t> idx;
  int delay = 0, disposal = 0, transparent = -1;
  bool interlaced = false;
  std::vector<uint32_t> local;  // colours 0xRRGGBB of a local table
};

void Put16(std::vector<uint8_t>& o, int v) {
  o.push_back((uint8_t)v);
  o.push_back((uint8_t)(v >> 8));
}

// Pads the table with black to the size the header promises: bitsMinus1 of 1 means 4 entries, 12
// bytes. The table is taken by value because it is resized.
void PutTable(std::vector<uint8_t>& o, std::vector<uint32_t> t, int bitsMinus1) {
  t.resize((size_t)2 << bitsMinus1, 0);
  for (uint32_t c : t) {
    o.push_back((uint8_t)(c >> 16));
    o.push_back((uint8_t)(c >> 8));
    o.push_back((uint8_t)c);
  }
}

std::vector<uint8_t> Gif(int w, int h, const std::vector<uint32_t>& global, const std::vector<Frame>& frames, int minCode = 2) {
  std::vector<uint8_t> o = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(o, w);
  Put16(o, h);
  // The high bit announces a global table and the low bits give its size less one. minCode sets
  // both table size and code width, so every index the codes can name has a colour.
  o.push_back((uint8_t)(0x80 | (minCode - 1)));
  o.push_back(0);
  o.push_back(0);
  PutTable(o, global, minCode - 1);
  for (const Frame& f : frames) {
    o.insert(o.end(), {0x21, 0xF9, 4});
    // The disposal method sits above the low bit, which says whether the transparent index counts.
    o.push_back((uint8_t)(f.disposal << 2 | (f.transparent >= 0 ? 1 : 0)));
    Put16(o, f.delay);
    o.push_back((uint8_t)(f.transparent >= 0 ? f.transparent : 0));
    o.push_back(0);
    o.push_back(0x2C);
    Put16(o, f.x);
    Put16(o, f.y);
    Put16(o, f.w);
    Put16(o, f.h);
    o.push_back((uint8_t)((f.local.empty() ? 0 : 0x80 | (minCode - 1)) | (f.interlaced ? 0x40 : 0)));
    if (!f.local.empty()) PutTable(o, f.local, minCode - 1);
    std::vector<uint8_t> rows = f.idx;
    if (f.interlaced) {
      rows.clear();
      // Rows are stored in four passes: for a height of 19 that is 0, 8, 16, then 4, 12, then 2,
      // 6, 10, 14, 18, then the odd rows.
      static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int p = 0; p < 4; p++)
        for (int y = start[p]; y < f.h; y += step[p]) rows.insert(rows.end(), f.idx.begin() + y * f.w, f.idx.begin() + (y + 1) * f.w);
    }
    o.push_back((uint8_t)minCode);
    std::vector<uint8_t> data = Lzw(rows, minCode);
    // Image data is cut into blocks of at most 255 bytes, each led by its length; the zero length
    // after the loop ends them.
    for (size_t i = 0; i < data.size(); i += 255) {
      size_t n = std::min<size_t>(255, data.size() - i);
      o.push_back((uint8_t)n);
      o.insert(o.end(), data.begin() + (long)i, data.begin() + (long)(i + n));
    }
    o.push_back(0);
  }
  o.push_back(0x3B);
  return o;
}

Frame Full(int w, int h, std::vector<uint8_t> idx) {
  Frame f;
  f.w = w;
  f.h = h;
  f.idx = std::move(idx);
  return f;
}

TEST(GifDecoder, StillImagesDecodeToTheirColours) {
  // A 2-colour image, an interlaced one, a 256-colour noise image large enough to fill the code
  // table several times, and a long single-colour run (codes defined while in use).
  struct Case {
    const char* name;
    int w, h, minCode;
    bool interlaced;
    uint32_t seed;
  } cases[] = {{"two colours", 5, 3, 2, false, 0}, {"interlaced", 7, 19, 3, true, 1},
               {"noise", 97, 83, 8, false, 7}, {"one run", 300, 40, 2, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int colours = 1 << c.minCode;
    std::vector<uint32_t> table;
    // The multiplier is odd, so all the colours differ even after the mask and a wrong index
    // cannot pass as a right one.
    for (int i = 0; i < colours; i++) table.push_back((uint32_t)(i * 0x010203 + 0x102030) & 0xFFFFFF);
    std::vector<uint8_t> idx((size_t)c.w * c.h);
    uint32_t s = c.seed;
    for (size_t i = 0; i < idx.size(); i++) {
      // A fixed generator instead of a random one gives the same pixels on every run.
      s = s * 1103515245u + 12345u;
      idx[i] = c.seed == 2 ? 1 : (uint8_t)((s >> 16) % (uint32_t)colours);
    }
    Frame f = Full(c.w, c.h, idx);
    f.interlaced = c.interlaced;
    std::vector<uint8_t> file = Gif(c.w, c.h, table, {f}, c.minCode);
    GifImage img;
    std::string err;
    ASSERT_TRUE(DecodeGif(file.data(), file.size(), img, &err)) << err;
    ASSERT_EQ(img.width, c.w);
    ASSERT_EQ(img.height, c.h);
    ASSERT_EQ(img.frames.size(), 1u);
    size_t wrong = 0;
    for (size_t i = 0; i < idx.size(); i++) {
      // Only the first bad pixel is reported in detail; the rest are counted.
      if (img.frames[0].pixels[i] != (0xFF000000u | table[idx[i]]) && wrong++ == 0) ADD_FAILURE() << "first wrong pixel " << i;
    }
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(GifDecoder, FramesComposeWithTransparencyDelaysAndDisposal) {
  const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
  std::vector<Frame> frames;
  frames.push_back(Full(4, 4, std::vector<uint8_t>(16, 0)));  // red everywhere
  frames[0].delay = 25;
  Frame patch;  // green 2x2 at (1,1), its last pixel transparent; then restore the previous
  patch.x = patch.y = 1;
  patch.w = patch.h = 2;
  patch.idx = {1, 1, 1, 3};
  patch.transparent = 3;
  patch.disposal = 3;
  patch.delay = 4;
  frames.push_back(patch);
  Frame cut;  // a blue pixel at (3,0) in a local table, then its rectangle cleared
  cut.x = 3;
  cut.w = cut.h = 1;
  cut.idx = {0};
  cut.local = {blue};
  cut.disposal = 2;
  frames.push_back(cut);
  frames.push_back(Full(1, 1, {2}));  // white at (0,0)
  std::vector<uint8_t> file = Gif(4, 4, {red, green, white, 0}, frames);
  GifImage img;
  ASSERT_TRUE(DecodeGif(file.data(), file.size(), img));
  ASSERT_EQ(img.frames.size(), 4u);
  // Each decoded frame holds the whole 4 x 4 canvas, not just the rectangle the file stored, so
  // every frame is read with the same stride.
  auto at = [&](int f, int x, int y) { return img.frames[(size_t)f].pixels[(size_t)y * 4 + x]; };
  EXPECT_EQ(img.frames[0].delayMs, 250);
  EXPECT_EQ(img.frames[1].delayMs, 40);
  EXPECT_EQ(at(1, 1, 1), 0xFF000000u | green);
  EXPECT_EQ(at(1, 2, 2), 0xFF000000u | red) << "transparent pixel shows what was under it";
  EXPECT_EQ(at(2, 1, 1), 0xFF000000u | red) << "disposal 3 restored the picture";
  EXPECT_EQ(at(2, 3, 0), 0xFF000000u | blue);
  EXPECT_EQ(at(3, 3, 0), 0u) << "disposal 2 cleared to transparent";
  EXPECT_EQ(at(3, 0, 0), 0xFF000000u | white);
  // No later frame touches this pixel, so the red of the first must carry through to the last.
  EXPECT_EQ(at(3, 2, 3), 0xFF000000u | red);
}

TEST(GifDecoder, DamagedFilesAreRefusedOrKeepTheirGoodFrames) {
  std::vector<uint8_t> good = Gif(3, 3, {0xFF0000, 0x00FF00}, {Full(3, 3, std::vector<uint8_t>(9, 1)), Full(3, 3, std::vector<uint8_t>(9, 0))});
  std::vector<uint8_t> huge = good;
  // The screen's width and height are the four bytes after the six-byte signature.
  huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;  // 65535 x 65535
  std::vector<uint8_t> badCode = Gif(2, 1, {0xFF0000, 0x00FF00}, {Full(2, 1, {0, 1})});
  // The first code after the clear must be a colour; make it point at an undefined entry.
  size_t data = badCode.size() - 5;  // length, two data bytes, block end, trailer
  // Four 3-bit codes (clear, 0, 1, end) take 12 bits, hence two bytes; this guards the offset the
  // patch relies on.
  ASSERT_EQ(badCode[data], 2);
  badCode[data + 1] = 0x3C;  // clear (4) then 7, not yet defined
  // The 13 bytes of the header case are signature and screen descriptor, without the colour table
  // they announce. Cutting 6 bytes from the end takes the trailer, the block end and the second
  // frame's three data bytes with their length, so just the first frame remains.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    size_t frames;
  } cases[] = {{"empty", {}, false, 0},
               {"not a GIF", {'P', 'N', 'G', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, false, 0},
               {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 13), false, 0},
               {"screen too large", huge, false, 0},
               {"undefined code", badCode, false, 0},
               {"second frame cut", std::vector<uint8_t>(good.begin(), good.end() - 6), true, 1},
               {"no trailer", std::vector<uint8_t>(good.begin(), good.end() - 1), true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifImage img;
    img.width = 99;
    std::string err;
    EXPECT_EQ(DecodeGif(c.bytes.data(), c.bytes.size(), img, &err), c.ok);
    if (c.ok) {
      EXPECT_EQ(img.frames.size(), c.frames);
    } else {
      EXPECT_FALSE(err.empty());
      EXPECT_EQ(img.width, 99) << "left untouched";
    }
  }
}

using Surface = mfctest::MemorySurface;

TEST(GifAnimationControl, PlaysFramesOnItsTimerOverTheBackground) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  {
    CGifAnimation anim;
    ASSERT_TRUE(anim.Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, CRect(10, 10, 18, 18), &parent, 6549));
    // The middle pixel is the transparent one. It lands at (2, 2) on the surface, since the black
    // frame shifts the picture by one.
    Frame a = Full(3, 3, {0, 0, 0, 0, 2, 0, 0, 0, 0});
    a.transparent = 2;
    a.delay = 30;
    Frame b = Full(3, 3, std::vector<uint8_t>(9, 1));  // no delay: shown for 100 ms
    std::vector<uint8_t> file = Gif(3, 3, {0xC00000, 0x00C000, 0}, {a, b});
    ASSERT_TRUE(anim.LoadAnimatedGif(file.data(), (DWORD)file.size()));
    EXPECT_EQ(anim.GetSize(), CSize(3, 3));
    EXPECT_EQ(anim.GetFrameCount(), 2);
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_EQ(anim.GetFrameDelay(), 300);
    const COLORREF back = RGB(180, 213, 241);
    anim.SetBKColor(back);

    Surface s(8, 8);
    anim.Draw(s.dc());
    EXPECT_EQ(s.At(0, 0), RGB(0, 0, 0)) << "black frame";
    EXPECT_EQ(s.At(1, 1), RGB(0xC0, 0, 0));
    EXPECT_EQ(s.At(2, 2), back) << "transparent pixel";
    EXPECT_EQ(s.At(5, 5), back) << "outside the picture";

    // 1 is the control's own frame timer id; any other id would be passed on to the base class and
    // leave the frame as it is.
    anim.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(anim.GetCurrentFrame(), 1);
    EXPECT_EQ(anim.GetFrameDelay(), 100);
    anim.Draw(s.dc());
    EXPECT_EQ(s.At(2, 2), RGB(0, 0xC0, 0));
    anim.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(anim.GetCurrentFrame(), 0) << "loops";

    // The signature is right but the screen descriptor breaks off after two bytes.
    const uint8_t junk[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    EXPECT_FALSE(anim.LoadAnimatedGif((LPVOID)junk, sizeof(junk)));
    EXPECT_EQ(anim.GetFrameCount(), 2) << "the previous animation stays";

    anim.RemoveAll();
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(anim.GetFrameCount(), 0);
    anim.Draw(s.dc());
    // With no picture the whole inside shows the background, whose colour RemoveAll does not
    // reset.
    EXPECT_EQ(s.At(1, 1), back);
    anim.DestroyWindow();
  }
  parent.DestroyWindow();
}

}  // namespace
