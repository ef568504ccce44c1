// The mode page's animations: for each pane mode a short looping picture of what the mode shows
// (a price line being drawn, bars rising, a list with a moving mark, candles, tiles changing
// colour), its frames drawn with the platform's drawing calls into a bitmap and written as an
// animated GIF (16 colours, LZW compressed) that the page's GIF player plays.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/windows.h"

struct ModeAnimationFrames {
  int width = 0, height = 0;
  std::vector<COLORREF> palette;  // at most 256 colours
  std::vector<std::vector<uint8_t>> frames;  // palette indices, width * height each, row by row
  int delayMs = 0;
};

// The frames of a mode (1..16); empty for another mode.
ModeAnimationFrames DrawModeAnimation(int mode);
// An animated, looping GIF of the frames; empty when they are not well formed.
std::vector<uint8_t> EncodeGifAnimation(const ModeAnimationFrames& anim);
// The mode's GIF, made once per mode; empty for another mode.
const std::vector<uint8_t>& ModeAnimationGif(int mode);
