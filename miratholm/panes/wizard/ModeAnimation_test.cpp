// The mode animations: each mode's drawn frames written as a GIF that the program's own decoder
// reads back pixel for pixel, frames that move, modes that differ, and the encoder's LZW on a
// picture that fills its code table.
#include "miratholm/panes/wizard/ModeAnimation.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "clientlibs/goxUI/GifDecoder.h"

namespace {

uint32_t Argb(COLORREF c) { return 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

// The decoded file equals the frames, pixel for pixel.
void ExpectRoundTrip(const ModeAnimationFrames& anim) {
  const std::vector<uint8_t> gif = EncodeGifAnimation(anim);
  ASSERT_FALSE(gif.empty());
  GifImage img;
  std::string why;
  ASSERT_TRUE(DecodeGif(gif.data(), gif.size(), img, &why)) << why;
  ASSERT_EQ(img.width, anim.width);
  ASSERT_EQ(img.height, anim.height);
  ASSERT_EQ(img.frames.size(), anim.frames.size());
  for (size_t f = 0; f < anim.frames.size(); ++f) {
    EXPECT_EQ(img.frames[f].delayMs, anim.delayMs / 10 * 10);
    size_t wrong = 0;
    for (size_t i = 0; i < anim.frames[f].size(); ++i) wrong += img.frames[f].pixels[i] != Argb(anim.palette[anim.frames[f][i]]);
    EXPECT_EQ(wrong, 0u) << "frame " << f;
  }
}

TEST(ModeAnimation, EveryModesFramesMoveDifferFromTheOthersAndDecodeBack) {
  std::set<std::vector<uint8_t>> firstFrames;
  for (int mode = 1; mode <= 16; ++mode) {
    SCOPED_TRACE(mode);
    const ModeAnimationFrames anim = DrawModeAnimation(mode);
    ASSERT_GE(anim.frames.size(), 4u);
    std::set<std::vector<uint8_t>> distinct(anim.frames.begin(), anim.frames.end());
    EXPECT_GE(distinct.size(), anim.frames.size() - 1) << "the picture moves";
    std::set<uint8_t> colours(anim.frames[0].begin(), anim.frames[0].end());
    EXPECT_GE(colours.size(), 4u) << "something is drawn on the ground";
    firstFrames.insert(anim.frames.back());
    ExpectRoundTrip(anim);
    EXPECT_EQ(ModeAnimationGif(mode), EncodeGifAnimation(anim));
  }
  EXPECT_GE(firstFrames.size(), 14u) << "the modes show different pictures";
  EXPECT_TRUE(ModeAnimationGif(0).empty());
  EXPECT_TRUE(ModeAnimationGif(17).empty());
}

TEST(ModeAnimation, TheEncoderKeepsNoiseThatFillsItsCodeTableAndRefusesBadFrames) {
  ModeAnimationFrames noise;
  noise.width = 233;
  noise.height = 141;
  noise.delayMs = 70;
  for (int i = 0; i < 256; ++i) noise.palette.push_back(RGB(i, 255 - i, (i * 7) & 0xFF));
  std::mt19937 rng(7);
  for (int f = 0; f < 2; ++f) {
    std::vector<uint8_t> px(static_cast<size_t>(noise.width) * noise.height);
    for (auto& p : px) p = static_cast<uint8_t>(rng() % (f ? 3 : 256));  // full-range noise, then few colours
    noise.frames.push_back(px);
  }
  ExpectRoundTrip(noise);
  ModeAnimationFrames two = noise;
  two.palette.resize(2);
  for (auto& f : two.frames)
    for (auto& p : f) p &= 1;
  ExpectRoundTrip(two);

  ModeAnimationFrames bad = two;
  bad.frames[1].pop_back();  // a frame of the wrong size
  EXPECT_TRUE(EncodeGifAnimation(bad).empty());
  bad = two;
  bad.frames[0][5] = 2;  // an index beyond the palette
  EXPECT_TRUE(EncodeGifAnimation(bad).empty());
  bad = two;
  bad.frames.clear();
  EXPECT_TRUE(EncodeGifAnimation(bad).empty());
}

}  // namespace
