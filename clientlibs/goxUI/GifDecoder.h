// A decoder of GIF87a/GIF89a files into composed frames.
//
// Every frame of the result is the whole logical screen as it looks while that frame is shown:
// the frame's image drawn over what the previous frames' disposal methods left (0 and 1 leave
// the picture, 2 clears the frame's rectangle to transparent, 3 restores what was there before
// the frame). Pixels are 0xAARRGGBB; alpha is 0 where nothing opaque has been drawn, so the
// caller's background shows there. Delays are in milliseconds (the file's hundredths times 10).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GifFrame {
  std::vector<uint32_t> pixels;  // width * height, row by row
  int delayMs = 0;
};

struct GifImage {
  int width = 0, height = 0;
  std::vector<GifFrame> frames;
};

// Decodes a whole file held in memory. On a damaged or truncated file it answers false with a
// reason in *error and leaves out untouched, except that a file whose later frames are damaged
// keeps the frames decoded before the damage (answering true) as long as there is one.
bool DecodeGif(const uint8_t* data, size_t size, GifImage& out, std::string* error = nullptr);
