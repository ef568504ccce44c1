#include "platform/gdi/fontmarlett.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A small canvas in pixel units. Bars and boxes snap to whole pixels so caption buttons stay
// crisp; slanted strokes and triangles are supersampled (4 x 4) for smooth edges.
class Canvas {
 public:
  Canvas(uint8_t* out, int em) : out_(out), s_(em) {}

  int Px(double u) const { return (int)std::lround(u * s_); }
  int Stroke() const { return std::max(1, (int)std::lround(s_ / 14.0)); }
  int Bold() const { return std::max(2, (int)std::lround(s_ / 7.0)); }

  void Rect(int x0, int y0, int x1, int y1, uint8_t v = 255) {
    x0 = std::clamp(x0, 0, s_), x1 = std::clamp(x1, 0, s_);
    y0 = std::clamp(y0, 0, s_), y1 = std::clamp(y1, 0, s_);
    for (int y = y0; y < y1; ++y) std::memset(out_ + y * s_ + x0, v, std::max(0, x1 - x0));
  }
  // A box outline with a heavier top edge, as window-state glyphs have.
  void Box(int x0, int y0, int x1, int y1) {
    int t = Stroke();
    Rect(x0, y0, x1, y0 + Bold());
    Rect(x0, y1 - t, x1, y1);
    Rect(x0, y0, x0 + t, y1);
    Rect(x1 - t, y0, x1, y1);
  }

  template <class Inside>
  void Sampled(Inside inside) {
    for (int y = 0; y < s_; ++y)
      for (int x = 0; x < s_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            hits += inside((x + (sx + 0.5) / 4) / s_, (y + (sy + 0.5) / 4) / s_) ? 1 : 0;
        int v = std::max<int>(out_[y * s_ + x], hits * 255 / 16);
        out_[y * s_ + x] = (uint8_t)v;
      }
  }
  // A stroke through unit-square points, `width` in pixels.
  void Segment(double ax, double ay, double bx, double by, double width) {
    double r = width / 2 / s_;
    Sampled([=](double x, double y) {
      double dx = bx - ax, dy = by - ay;
      double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      double ex = ax + t * dx - x, ey = ay + t * dy - y;
      return ex * ex + ey * ey <= r * r;
    });
  }
  void Triangle(double ax, double ay, double bx, double by, double cx, double cy) {
    Sampled([=](double x, double y) {
      auto side = [&](double px, double py, double qx, double qy) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
      };
      double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
      bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
      return !(neg && pos);
    });
  }
  void Disc(double cx, double cy, double r) {
    Sampled([=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
  }

 private:
  uint8_t* out_;
  int s_;
};

}  // namespace

bool FontMarlettRender(char32_t c, int em, uint8_t* out) {
  if (em <= 0) return false;
  std::memset(out, 0, (size_t)em * em);
  Canvas k(out, em);
  double stroke = std::max(1.5, em / 8.0);
  switch (c) {
    case '0':  // minimise: a bar at the foot of the cell
      k.Rect(k.Px(0.22), k.Px(0.78) - k.Bold(), k.Px(0.72), k.Px(0.78));
      return true;
    case '1':  // maximise: one window
      k.Box(k.Px(0.14), k.Px(0.14), k.Px(0.86), k.Px(0.84));
      return true;
    case '2': {  // restore: a window in front of another
      k.Box(k.Px(0.36), k.Px(0.10), k.Px(0.88), k.Px(0.58));
      int x0 = k.Px(0.12), y0 = k.Px(0.36), x1 = k.Px(0.64), y1 = k.Px(0.86);
      k.Rect(x0, y0, x1, y1, 0);  // the front window hides the one behind
      k.Box(x0, y0, x1, y1);
      return true;
    }
    case 'r':  // close: a cross
      k.Segment(0.24, 0.24, 0.76, 0.76, stroke);
      k.Segment(0.76, 0.24, 0.24, 0.76, stroke);
      return true;
    case 'a':  // check mark
      k.Segment(0.18, 0.50, 0.40, 0.72, stroke);
      k.Segment(0.40, 0.72, 0.82, 0.28, stroke);
      return true;
    case '3':  // triangle pointing left
      k.Triangle(0.34, 0.50, 0.64, 0.20, 0.64, 0.80);
      return true;
    case '4':  // right
      k.Triangle(0.66, 0.50, 0.36, 0.20, 0.36, 0.80);
      return true;
    case '5':  // up
      k.Triangle(0.50, 0.34, 0.20, 0.64, 0.80, 0.64);
      return true;
    case '6':  // down
      k.Triangle(0.50, 0.66, 0.20, 0.36, 0.80, 0.36);
      return true;
    case 'h':  // a small bullet
    case 'n':  // the dot of a radio button
      k.Disc(0.5, 0.5, c == 'n' ? 0.2 : 0.12);
      return true;
    default:
      return false;
  }
}
