/*
 * Draws a short looping picture for each of sixteen modes and turns it into the bytes of an
 * animated GIF. ModeAnimationGif drives the whole path: DrawModeAnimation has DrawScene paint one
 * frame after another on a single Canvas and reads each back as palette indices, then
 * EncodeGifAnimation packs those indices with Lzw. One palette runs through it all, as the drawing
 * colours, the index table and the GIF's colour table. A mode out of range or a failed GDI set-up
 * yields no frames, which the encoder turns into an empty result. Finished GIFs are kept, so a
 * mode is drawn and encoded once.
 */
#include "miratholm/panes/wizard/ModeAnimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/gdi.h"

namespace {

// The scenes are tuned to these sizes and to eight frames: the candles reach their sixteenth on
// the last frame. The frame count has to stay above 1, because the price line divides by kFrames -
// 1.
constexpr int kWidth = 176, kHeight = 112, kFrames = 8, kDelayMs = 250;

// The palette the frames are drawn in: the page's light blue ground, greys, and the quote
// colours.
constexpr std::array<COLORREF, 16> kPalette = {
    RGB(225, 244, 253), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(220, 30, 30),   RGB(0, 150, 60),    RGB(30, 80, 200),
    RGB(250, 200, 0),   RGB(180, 213, 241), RGB(90, 90, 160),   RGB(255, 140, 0),
    RGB(140, 0, 160),   RGB(0, 160, 170),   RGB(60, 60, 60),    RGB(240, 240, 200),
};
// Each value is an index into kPalette, so both lists must keep the same order. For example kRed
// is 5 and picks RGB(220, 30, 30), and kCream is 15 and picks RGB(240, 240, 200).
enum Colour { kGround, kWhite, kBlack, kGrey, kLight, kRed, kGreen, kBlue, kYellow, kPage, kSlate, kOrange, kPurple, kTeal, kDark, kCream };

// What a mode's picture shows.
enum class Scene { kLine, kBars, kRows, kCandles, kTiles, kPanels, kCompare };

struct ModeLook {
  // Several modes share a scene. The accent tells them apart, and so does the mode number, which
  // shifts the wave their values come from.
  Scene scene;
  Colour accent;
};

// Modes 1..16: tick, bar, advanced quote, quote list, time and sales, option, bid/ask, signal,
// sector, K-line, news, multi-chart, user page, match report, quick report, effect.
constexpr ModeLook kLooks[16] = {
    {Scene::kLine, kRed},      {Scene::kBars, kBlue},    {Scene::kRows, kOrange},   {Scene::kRows, kRed},
    {Scene::kBars, kGreen},    {Scene::kTiles, kPurple}, {Scene::kBars, kRed},      {Scene::kRows, kYellow},
    {Scene::kTiles, kGreen},   {Scene::kCandles, kRed},  {Scene::kRows, kBlue},     {Scene::kPanels, kTeal},
    {Scene::kPanels, kSlate},  {Scene::kRows, kGreen},   {Scene::kRows, kPurple},   {Scene::kCompare, kOrange},
};

// A repeatable wave for the pictures' values (0..1).
double Wave(int i, int frame, int mode) {
  // The sines add at most 0.45 either way, so the result stays within 0.05 and 0.95 and scaled
  // values keep inside the chart. Only the second sine depends on the frame: passing a fixed frame
  // gives values that hold still, passing the running one makes them move.
  return 0.5 + 0.3 * std::sin(i * 0.7 + mode) + 0.15 * std::sin((i + frame) * 1.9 + mode * 0.3);
}

// A memory bitmap drawn on with GDI and read back directly through its pixel pointer. It owns the
// DC and the bitmap; the pixels belong to the bitmap and go with it.
class Canvas {
 public:
  Canvas() {
    BITMAPINFO bi;
    std::memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kWidth;
    bi.bmiHeader.biHeight = -kHeight;  // top-down
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so Indices can walk the bitmap as one flat
    // array of width times height values.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(nullptr);
    m_bmp = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    if (m_dc && m_bmp) m_old = SelectObject(m_dc, m_bmp);
  }
  ~Canvas() {
    // The bitmap has to leave the DC before it is deleted, as GDI does not delete one that is
    // still selected.
    if (m_dc && m_old) SelectObject(m_dc, m_old);
    if (m_bmp) DeleteObject(m_bmp);
    if (m_dc) DeleteDC(m_dc);
  }
  // A copy would hold the same handles and free them a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // To be checked before drawing: Indices reads through m_bits without a test of its own.
  bool Ok() const { return m_dc && m_bmp && m_bits; }

  void Fill(int l, int t, int r, int b, Colour c) {
    RECT rc{l, t, r, b};
    HBRUSH brush = CreateSolidBrush(kPalette[c]);
    FillRect(m_dc, &rc, brush);
    DeleteObject(brush);
  }
  // Takes the same bounds as Fill, right and bottom excluded, hence the - 1. Each side starts at
  // the corner where the one before it ends, which closes the corners although a GDI line leaves
  // out its last pixel.
  void Frame(int l, int t, int r, int b, Colour c) {
    Line(l, t, r - 1, t, c);
    Line(r - 1, t, r - 1, b - 1, c);
    Line(r - 1, b - 1, l, b - 1, c);
    Line(l, b - 1, l, t, c);
  }
  void Line(int x0, int y0, int x1, int y1, Colour c) { Poly({{x0, y0}, {x1, y1}}, c); }
  void Poly(const std::vector<POINT>& pts, Colour c) {
    if (pts.size() < 2) return;
    HPEN pen = CreatePen(PS_SOLID, 1, kPalette[c]);
    HGDIOBJ old = SelectObject(m_dc, pen);
    Polyline(m_dc, pts.data(), static_cast<int>(pts.size()));
    SelectObject(m_dc, old);
    DeleteObject(pen);
  }
  // The drawing as palette indices (each pixel its nearest palette colour).
  std::vector<uint8_t> Indices() const {
    std::vector<uint8_t> out(static_cast<size_t>(kWidth) * kHeight);
    for (size_t i = 0; i < out.size(); ++i) {
      const uint32_t px = m_bits[i];
      // The bitmap keeps red in the high byte of the three, whereas a COLORREF keeps it in the low
      // one, so the channels are taken apart separately before they are compared.
      const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
      int best = 0, bestD = 1 << 30;
      for (int k = 0; k < static_cast<int>(kPalette.size()); ++k) {
        const int dr = r - GetRValue(kPalette[k]), dg = g - GetGValue(kPalette[k]), db = b - GetBValue(kPalette[k]);
        const int d = dr * dr + dg * dg + db * db;
        // The strict comparison lets the lower index win a tie. A pixel drawn in a palette colour
        // has distance 0 and gets the first entry of that colour.
        if (d < bestD) {
          bestD = d;
          best = k;
        }
      }
      out[i] = static_cast<uint8_t>(best);
    }
    return out;
  }

 private:
  HDC m_dc = nullptr;
  HBITMAP m_bmp = nullptr;
  HGDIOBJ m_old = nullptr;
  uint32_t* m_bits = nullptr;
};

// The chart area every picture draws in.
constexpr int kL = 8, kT = 8, kR = kWidth - 8, kB = kHeight - 8;

// The mode must be 1 to 16, as it indexes kLooks unchecked. Every frame repaints the whole ground
// first, so nothing of the previous frame shows through on the shared canvas.
void DrawScene(Canvas& c, int mode, int frame) {
  const ModeLook look = kLooks[mode - 1];
  c.Fill(0, 0, kWidth, kHeight, kGround);
  c.Fill(kL, kT, kR, kB, kWhite);
  c.Frame(kL, kT, kR, kB, kGrey);
  const int w = kR - kL, h = kB - kT;
  switch (look.scene) {
    case Scene::kLine: {
      // The day's price line drawn on as the ticks come in, the last one marked.
      for (int y = kT + h / 4; y < kB; y += h / 4) c.Line(kL + 1, y, kR - 2, y, kLight);
      std::vector<POINT> pts;
      // With w at 160 the line has 6 points on frame 0 and 38 on frame 6. Frame 7 asks for 44, but
      // the width test in the loop stops it at 39, just inside the right border.
      const int shown = 6 + frame * (w - 8) / (kFrames - 1) / 4;
      for (int i = 0; i < shown && i * 4 < w - 4; ++i)
        pts.push_back({kL + 2 + i * 4, kT + 4 + static_cast<int>((1 - Wave(i, 0, mode)) * (h - 8))});
      c.Poly(pts, look.accent);
      if (!pts.empty()) c.Fill(pts.back().x - 2, pts.back().y - 2, pts.back().x + 3, pts.back().y + 3, kBlue);
      break;
    }
    case Scene::kBars: {
      // Bars that rise and fall with the market, alternate colours for up and down.
      const int n = 12, bw = (w - 4) / n;
      for (int i = 0; i < n; ++i) {
        // With h at 96 a bar is between 10 and 85 pixels high, so it never reaches the top border.
        const int bh = 6 + static_cast<int>(Wave(i, frame, mode) * (h - 12));
        c.Fill(kL + 3 + i * bw, kB - 2 - bh, kL + 1 + (i + 1) * bw, kB - 2, (i + frame) % 3 ? look.accent : kGreen);
      }
      break;
    }
    case Scene::kRows: {
      // A list: a title row, rows of cells, the changed row marked as it moves down the list.
      const int rows = 7, rh = h / (rows + 1);
      c.Fill(kL + 1, kT + 1, kR - 1, kT + rh, kPage);
      for (int r = 0; r < rows; ++r) {
        const int y = kT + (r + 1) * rh;
        // Seven rows against eight frames: the mark goes down the list once and is back on the
        // first row in the last frame.
        if (r == frame % rows) c.Fill(kL + 1, y + 1, kR - 1, y + rh, kCream);
        for (int col = 0; col < 4; ++col) {
          const int x = kL + 6 + col * (w / 4);
          // Only the marked row is given the running frame, so its cells change length while the
          // others stay as they were.
          const int len = 10 + static_cast<int>(Wave(r * 4 + col, r == frame % rows ? frame : 0, mode) * (w / 4 - 16));
          c.Fill(x, y + rh / 2 - 1, x + len, y + rh / 2 + 2, col == 0 ? kDark : (r + col) % 2 ? look.accent : kGreen);
        }
        c.Line(kL + 1, y, kR - 2, y, kLight);
      }
      break;
    }
    case Scene::kCandles: {
      // Candles coming in one by one from the left, a moving average over them.
      const int n = 2 + frame * 2, cw = (w - 6) / 16;
      std::vector<POINT> avg;
      for (int i = 0; i < n && i < 16; ++i) {
        // A candle opens at its own wave value and closes at the next one's, so each opens where
        // its neighbour closed. The wave is turned over below because y grows downwards.
        const double a = Wave(i, 0, mode), b = Wave(i + 1, 0, mode);
        const int top = kT + 4 + static_cast<int>((1 - std::max(a, b)) * (h - 12));
        // The extra 2 keeps a body visible when open and close fall on the same height.
        const int bot = kT + 4 + static_cast<int>((1 - std::min(a, b)) * (h - 12)) + 2;
        const int x = kL + 4 + i * cw;
        c.Line(x + cw / 2 - 1, top - 4, x + cw / 2 - 1, bot + 4, kDark);
        c.Fill(x, top, x + cw - 2, bot, b >= a ? look.accent : kGreen);
        // The blue line joins the middles of the bodies, one point a candle, and is drawn last to
        // lie on top.
        avg.push_back({x + cw / 2 - 1, (top + bot) / 2});
      }
      c.Poly(avg, kBlue);
      break;
    }
    case Scene::kTiles: {
      // A grid of tiles whose colours change as their prices move.
      const int cols = 6, rows = 4, tw = (w - 2) / cols, th = (h - 2) / rows;
      for (int r = 0; r < rows; ++r)
        for (int col = 0; col < cols; ++col) {
          const double v = Wave(r * cols + col, frame, mode);
          const Colour colour = v > 0.62 ? look.accent : v < 0.42 ? kRed : kLight;
          c.Fill(kL + 2 + col * tw, kT + 2 + r * th, kL + (col + 1) * tw, kT + (r + 1) * th, colour);
        }
      // The tile that just traded, framed.
      const int hot = (frame * 5) % (cols * rows);
      c.Frame(kL + 2 + (hot % cols) * tw, kT + 2 + (hot / cols) * th, kL + (hot % cols + 1) * tw, kT + (hot / cols + 1) * th,
              kBlack);
      break;
    }
    case Scene::kPanels: {
      // Four small charts side by side, each drawing on.
      const int pw = w / 2, ph = h / 2;
      for (int p = 0; p < 4; ++p) {
        const int x0 = kL + (p % 2) * pw, y0 = kT + (p / 2) * ph;
        c.Frame(x0 + 2, y0 + 2, x0 + pw - 2, y0 + ph - 2, kGrey);
        std::vector<POINT> pts;
        for (int i = 0; i <= 3 + frame * 2 && i * 4 < pw - 10; ++i)
          pts.push_back({x0 + 5 + i * 4, y0 + 5 + static_cast<int>((1 - Wave(i, p, mode + p)) * (ph - 12))});
        c.Poly(pts, p % 2 ? look.accent : kRed);
      }
      break;
    }
    case Scene::kCompare: {
      // Two lines drawn on against each other, the gap between them shaded.
      std::vector<POINT> a, b;
      for (int i = 0; i <= 4 + frame * 5 && i * 3 < w - 6; ++i) {
        const int x = kL + 3 + i * 3;
        const int ya = kT + 4 + static_cast<int>((1 - Wave(i, 0, mode)) * (h - 8));
        const int yb = kT + 4 + static_cast<int>((1 - Wave(i + 3, 0, mode + 5)) * (h - 8));
        // The shading goes down column by column before the two lines are drawn, otherwise it
        // would cover them.
        c.Line(x, std::min(ya, yb), x, std::max(ya, yb), kCream);
        a.push_back({x, ya});
        b.push_back({x, yb});
      }
      c.Poly(a, look.accent);
      c.Poly(b, kBlue);
      break;
    }
  }
}

// GIF's variable-length LZW codes, packed least significant bit first.
class BitWriter {
 public:
  void Put(int code, int bits) {
    // Fewer than 8 bits are left over from the call before, so even a 12-bit code fits the 32-bit
    // accumulator. Putting 16 and then 0, both in 5 bits, writes the byte 0x10 and leaves 2 bits
    // waiting.
    m_acc |= static_cast<uint32_t>(code) << m_n;
    m_n += bits;
    while (m_n >= 8) {
      m_bytes.push_back(static_cast<uint8_t>(m_acc & 0xFF));
      m_acc >>= 8;
      m_n -= 8;
    }
  }
  // Fills the last partial byte with zero bits and hands the buffer over, so it is called once, at
  // the end.
  std::vector<uint8_t> Finish() {
    if (m_n > 0) m_bytes.push_back(static_cast<uint8_t>(m_acc & 0xFF));
    m_acc = 0;
    m_n = 0;
    return std::move(m_bytes);
  }

 private:
  uint32_t m_acc = 0;
  int m_n = 0;
  std::vector<uint8_t> m_bytes;
};

// Every pixel must be below 1 << minCodeSize, since the values from there on are the clear code,
// the end code and the table's entries. EncodeGifAnimation sees to that before it calls.
std::vector<uint8_t> Lzw(const std::vector<uint8_t>& pixels, int minCodeSize) {
  const int clear = 1 << minCodeSize, end = clear + 1;
  BitWriter out;
  std::unordered_map<uint32_t, int> dict;
  int codeSize = minCodeSize + 1, next = end + 1;
  out.Put(clear, codeSize);
  if (pixels.empty()) {
    out.Put(end, codeSize);
    return out.Finish();
  }
  int prefix = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    // The pixel takes the low 8 bits and the prefix code, at most 4095, the bits above, so no two
    // pairs share a key.
    const uint32_t key = static_cast<uint32_t>(prefix) << 8 | pixels[i];
    auto it = dict.find(key);
    if (it != dict.end()) {
      prefix = it->second;
      continue;
    }
    out.Put(prefix, codeSize);
    const int added = next++;
    dict.emplace(key, added);
    // The decoder adds each entry one code later than this loop does, so the width grows only when
    // the entry just added no longer fits. From 5 bits it is entry 32, not 31, that brings in 6
    // bits; growing sooner would put the decoder out of step.
    if (added >= (1 << codeSize) && codeSize < 12) ++codeSize;
    if (added == 4095) {
      // The table is full: start it afresh.
      out.Put(clear, codeSize);
      // The table, the code width and the next code go back together, just as the decoder resets
      // on the clear code. The current pixel is still pending and becomes the first prefix of the
      // new table.
      dict.clear();
      codeSize = minCodeSize + 1;
      next = end + 1;
    }
    prefix = pixels[i];
  }
  out.Put(prefix, codeSize);
  out.Put(end, codeSize);
  return out.Finish();
}

// GIF stores its 16-bit numbers low byte first: 176 becomes 0xB0, 0x00.
void Put16(std::vector<uint8_t>& o, int v) {
  o.push_back(static_cast<uint8_t>(v & 0xFF));
  o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

ModeAnimationFrames DrawModeAnimation(int mode) {
  ModeAnimationFrames anim;
  if (mode < 1 || mode > 16) return anim;
  Canvas canvas;
  if (!canvas.Ok()) return anim;
  anim.width = kWidth;
  anim.height = kHeight;
  anim.palette.assign(kPalette.begin(), kPalette.end());
  anim.delayMs = kDelayMs;
  for (int f = 0; f < kFrames; ++f) {
    DrawScene(canvas, mode, f);
    // GDI may hold drawing calls back in a batch. Without the flush the pixels read next could
    // lack the last strokes.
    GdiFlush();
    anim.frames.push_back(canvas.Indices());
  }
  return anim;
}

std::vector<uint8_t> EncodeGifAnimation(const ModeAnimationFrames& anim) {
  // Negative sizes count as 0 here, so they cannot wrap to a huge area before the test below
  // rejects them.
  const size_t area = static_cast<size_t>(std::max(0, anim.width)) * static_cast<size_t>(std::max(0, anim.height));
  if (anim.width <= 0 || anim.height <= 0 || anim.width > 0xFFFF || anim.height > 0xFFFF || anim.palette.empty() ||
      anim.palette.size() > 256 || anim.frames.empty())
    return {};
  // All frames are checked before a byte is written, so the result is either a whole GIF or empty.
  // An index beyond the palette is refused even where the padded colour table would have an entry
  // for it.
  for (const auto& f : anim.frames) {
    if (f.size() != area) return {};
    for (uint8_t p : f)
      if (p >= anim.palette.size()) return {};
  }
  // Sixteen colours give 4 bits and a full table; five would give 3 bits and 8 entries, the last
  // three filled with black further down.
  int bits = 1;  // the colour table holds 2^bits entries
  while ((1u << bits) < anim.palette.size()) ++bits;
  std::vector<uint8_t> o = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(o, anim.width);
  Put16(o, anim.height);
  o.push_back(static_cast<uint8_t>(0x80 | ((bits - 1) << 4) | (bits - 1)));  // a global colour table
  o.push_back(0);                                                            // background index
  o.push_back(0);                                                            // aspect
  for (size_t i = 0; i < (1u << bits); ++i) {
    const COLORREF c = i < anim.palette.size() ? anim.palette[i] : RGB(0, 0, 0);
    o.push_back(GetRValue(c));
    o.push_back(GetGValue(c));
    o.push_back(GetBValue(c));
  }
  // Loop for ever.
  const uint8_t loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0x00, 0x00, 0x00};
  o.insert(o.end(), std::begin(loop), std::end(loop));
  // GIF allows no code size below 2, so a two-colour picture has a 1-bit colour table but is still
  // coded with 2.
  const int minCodeSize = std::max(2, bits);
  for (const auto& f : anim.frames) {
    // Each frame stays (disposal 1) for the delay, in hundredths.
    o.insert(o.end(), {0x21, 0xF9, 0x04, 0x04});
    // 250 ms becomes 25. The division drops the remainder, so a delay under 10 ms is written as 0.
    Put16(o, std::clamp(anim.delayMs / 10, 0, 0xFFFF));
    o.insert(o.end(), {0x00, 0x00});
    o.push_back(0x2C);
    Put16(o, 0);
    Put16(o, 0);
    Put16(o, anim.width);
    Put16(o, anim.height);
    o.push_back(0);
    o.push_back(static_cast<uint8_t>(minCodeSize));
    const std::vector<uint8_t> data = Lzw(f, minCodeSize);
    // The data goes out in blocks that each carry their length in one byte, hence the limit of
    // 255: 600 bytes become blocks of 255, 255 and 90. The zero after the loop ends the chain.
    for (size_t at = 0; at < data.size(); at += 255) {
      const size_t n = std::min<size_t>(255, data.size() - at);
      o.push_back(static_cast<uint8_t>(n));
      o.insert(o.end(), data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    o.push_back(0);
  }
  o.push_back(0x3B);
  return o;
}

const std::vector<uint8_t>& ModeAnimationGif(int mode) {
  // Seventeen slots let the mode number be the index without an offset.
  static std::vector<uint8_t> cache[17];
  static const std::vector<uint8_t> none;
  if (mode < 1 || mode > 16) return none;
  // An empty slot means not made yet, so a failed attempt is tried again on the next call. Once
  // filled, a slot is not changed any more, and the reference handed out stays good.
  if (cache[mode].empty()) cache[mode] = EncodeGifAnimation(DrawModeAnimation(mode));
  return cache[mode];
}
