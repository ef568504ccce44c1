// platform-demo: one window that exercises the platform layer the way the terminal will — child
// windows painting with GDI (pen styles, brushes, shapes, gradients), an XOR rubber band that
// follows the mouse while a button is held, Latin and Chinese text in the program's faces, and a
// 20 ms timer marquee drawn through a memory DC.
//
//   platform-demo [--headless] [--screenshot FILE] [--gallery [toolkit]]
//
// --gallery shows the control gallery (gallery.cpp) in place of the demo window; --gallery toolkit
// shows the UI toolkit's page (toolkit_gallery.cpp).
//
// With --screenshot the loop runs until the marquee has drawn a few frames (counted, not timed),
// the window is written to FILE as PNG and the program exits (0 when the file was written).
// Headless, a scripted drag is played into the rubber-band pane first, so the picture shows it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/demo/gallery.h"
#include "platform/demo/toolkit_gallery.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/user.h"
#include "platform/win32/codepage.h"

namespace {

// At one tick per 20 ms this is reached after roughly 160 ms, well before kMarqueeIdleFrames could
// stop the timer that drives the count.
constexpr int kScreenshotFrames = 8;  // marquee frames before the picture is taken
// MarqueeProc starts and stops the timer under this id and main restarts it, so all of them must
// use the same value.
constexpr UINT_PTR kMarqueeTimer = 1;
// The marquee scrolls while someone is there: this many frames (ten seconds) after the last key
// or mouse input it stops, and the program sleeps until the next input starts it again.
constexpr int kMarqueeIdleFrames = 500;

// These are filled from the return values of CreateWindowExA in main, so they are still null while
// a window handles its own WM_CREATE.
HWND g_main = nullptr;
HWND g_shapes = nullptr, g_text = nullptr, g_rubber = nullptr, g_marquee = nullptr;
// Counts WM_TIMER ticks handled by MarqueeProc, not paints; several ticks may be merged into one
// repaint. It stands still while the marquee is paused.
int g_frames = 0;
// MarqueeProc raises this on each tick and the message loop in main sets it back to 0 on key or
// mouse input.
int g_framesSinceInput = 0;
// True only while the timer is killed; it tells the message loop that input has to start the timer
// again.
bool g_marqueePaused = false;
// Set together with g_shotOk before the main window is destroyed, because MainProc reads both in
// WM_DESTROY to choose the exit code.
bool g_shotDone = false;
bool g_shotOk = false;

// One shared set of fonts, made before the first window and deleted after the message loop. The
// painters only select them and put the old font back, so none of them may delete one.
struct Fonts {
  HFONT title = nullptr;
  HFONT ming = nullptr;
  HFONT kai = nullptr;
  HFONT heiBold = nullptr;
  HFONT arialItalic = nullptr;
  HFONT arialUnderline = nullptr;
  HFONT arialSmall = nullptr;
  HFONT marquee = nullptr;
} g_fonts;

// The callers pass negative heights, which ask for a character height in pixels without the
// internal leading; a positive 16 would mean the whole cell and give smaller glyphs.
HFONT MakeFont(int height, int weight, bool italic, bool underline, BYTE charset, const char* face) {
  return CreateFontA(height, 0, 0, 0, weight, italic, underline, FALSE, charset, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

void CreateFonts() {
  g_fonts.title = MakeFont(-13, FW_BOLD, false, false, DEFAULT_CHARSET, "Arial");
  g_fonts.ming = MakeFont(-16, FW_NORMAL, false, false, CHINESEBIG5_CHARSET, ACP("新細明體"));
  g_fonts.kai = MakeFont(-24, FW_NORMAL, false, false, CHINESEBIG5_CHARSET, ACP("標楷體"));
  g_fonts.heiBold = MakeFont(-19, FW_BOLD, false, false, CHINESEBIG5_CHARSET, ACP("微軟正黑體"));
  g_fonts.arialItalic = MakeFont(-21, FW_NORMAL, true, false, DEFAULT_CHARSET, "Arial");
  g_fonts.arialUnderline = MakeFont(-15, FW_NORMAL, false, true, DEFAULT_CHARSET, "Arial");
  g_fonts.arialSmall = MakeFont(-12, FW_NORMAL, false, false, DEFAULT_CHARSET, "Arial");
  g_fonts.marquee = MakeFont(-20, FW_BOLD, false, false, CHINESEBIG5_CHARSET, ACP("新細明體"));
}

void DeleteFonts() {
  // Holds pointers to the members rather than copies of the handles, so the loop can null each
  // member as well as delete its font. A second call then finds nothing to delete. A new member of
  // Fonts must be added here too.
  HFONT* all[] = {&g_fonts.title, &g_fonts.ming, &g_fonts.kai, &g_fonts.heiBold, &g_fonts.arialItalic,
                  &g_fonts.arialUnderline, &g_fonts.arialSmall, &g_fonts.marquee};
  for (HFONT* f : all) {
    if (*f) DeleteObject(*f);
    *f = nullptr;
  }
}

// Puts the font back but leaves the DC with a transparent background mode and dark blue text, so
// callers that draw text afterwards set their own colour.
void Caption(HDC dc, const RECT& client, const char* text) {
  HGDIOBJ old = SelectObject(dc, g_fonts.title);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 128));
  RECT r = {client.left + 6, client.top + 4, client.right - 6, client.top + 20};
  DrawTextA(dc, text, -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

// ---- Shapes ---------------------------------------------------------------------------------

void PaintShapes(HDC dc, const RECT& rc) {
  // Covers the whole client area because PaneProc answers WM_ERASEBKGND without erasing anything.
  FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  Caption(dc, rc, "Pens, brushes, shapes, gradients");

  // The five cosmetic pen styles, then wide pens with their end caps.
  const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  for (int i = 0; i < 5; ++i) {
    // The width has to stay 1: CreatePen gives a solid line for the dashed and dotted styles when
    // the pen is wider.
    HPEN pen = CreatePen(styles[i], 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 10, 32 + i * 10, nullptr);
    LineTo(dc, 190, 32 + i * 10);
    // A pen must be out of the DC before it is deleted, hence the old one goes back first here and
    // in the blocks below.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  const DWORD caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
  // Round and square caps reach half the pen width, about 3 pixels, beyond x = 220 and x = 400,
  // while the flat cap ends on them, so the three lines differ in length.
  for (int i = 0; i < 3; ++i) {
    LOGBRUSH lb = {BS_SOLID, RGB(0, 128, 0), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | caps[i], 7, &lb, 0, nullptr);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 220, 34 + i * 14, nullptr);
    LineTo(dc, 400, 34 + i * 14);
    SelectObject(dc, old);
    DeleteObject(pen);
  }

  // Filled rectangles: solid and hatched, framed.
  const COLORREF fills[] = {RGB(220, 40, 40), RGB(40, 160, 60), RGB(40, 80, 220)};
  for (int i = 0; i < 3; ++i) {
    // FillRect leaves out the right and bottom edges, so the boxes cover x = 10 to 49, 55 to 94
    // and 100 to 139, and the hatched one follows at 145.
    RECT r = {10 + i * 45, 90, 50 + i * 45, 130};
    HBRUSH br = CreateSolidBrush(fills[i]);
    FillRect(dc, &r, br);
    DeleteObject(br);
  }
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(120, 0, 160));
  // Keeps the DC's original brush. The yellow brush selected later replaces the hatch without
  // saving it, so restoring this one frees both for deletion.
  HGDIOBJ oldBrush = SelectObject(dc, hatch);
  Rectangle(dc, 145, 90, 195, 130);

  // Ellipse, rounded rectangle, pie.
  HBRUSH yellow = CreateSolidBrush(RGB(250, 210, 40));
  SelectObject(dc, yellow);
  HPEN edge = CreatePen(PS_SOLID, 2, RGB(120, 60, 0));
  HGDIOBJ oldPen = SelectObject(dc, edge);
  Ellipse(dc, 210, 88, 290, 132);
  RoundRect(dc, 300, 88, 350, 132, 14, 14);
  // The ellipse is centred on (380, 110). The radials go to (402, 110) and (380, 88), and the
  // default arc direction is counterclockwise, so the slice runs from three o'clock to twelve
  // o'clock: the upper right quarter.
  Pie(dc, 358, 88, 402, 132, 402, 110, 380, 88);

  // A five-pointed star filled both ways: alternate leaves the middle empty, winding fills it.
  POINT star[5];
  // The points are listed in drawing order, skipping a tip each time, so the edges cross and
  // enclose a middle that the two fill modes treat differently. In outline order the result would
  // be a plain pentagon.
  const int cx[5] = {40, 64, 2, 78, 16}, cy[5] = {0, 72, 26, 26, 72};
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < 5; ++i) star[i] = POINT{10 + k * 95 + cx[i], 142 + cy[i]};
    SetPolyFillMode(dc, k == 0 ? ALTERNATE : WINDING);
    Polygon(dc, star, 5);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(edge);
  DeleteObject(yellow);
  DeleteObject(hatch);

  // Gradients, horizontal then vertical.
  TRIVERTEX v[2] = {{210, 145, 0xff00, 0x2000, 0x2000, 0}, {400, 175, 0x2000, 0x2000, 0xff00, 0}};
  // The numbers are indexes into the vertex array, upper left then lower right, so the same record
  // serves both v and w. Vertex colours have 16 bits per channel, which makes 0xff00 full
  // intensity.
  GRADIENT_RECT gr = {0, 1};
  GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
  TRIVERTEX w[2] = {{210, 180, 0xff00, 0xff00, 0xff00, 0}, {400, 214, 0x0000, 0x8000, 0x4000, 0}};
  GradientFill(dc, w, 2, &gr, 1, GRADIENT_FILL_RECT_V);

  // A polyline chart, as the quote panes draw them.
  POINT chart[12];
  const int ys[12] = {40, 52, 47, 60, 58, 71, 66, 80, 74, 69, 85, 90};
  // Values are halved and measured up from 10 pixels above the bottom edge: 40 lands 30 pixels
  // above the bottom and 90 lands 55 above. The last point is at x = 10 + 11 * 34 = 384.
  for (int i = 0; i < 12; ++i) chart[i] = POINT{10 + i * 34, rc.bottom - 10 - ys[i] / 2};
  HPEN red = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
  oldPen = SelectObject(dc, red);
  Polyline(dc, chart, 12);
  SelectObject(dc, oldPen);
  DeleteObject(red);
}

// ---- Text -----------------------------------------------------------------------------------

void PaintText(HDC dc, const RECT& rc) {
  HBRUSH bg = CreateSolidBrush(RGB(255, 255, 240));
  FillRect(dc, &rc, bg);
  DeleteObject(bg);
  Caption(dc, rc, "Faces and sizes (code-page text)");
  SetBkMode(dc, TRANSPARENT);
  struct Line {
    HFONT font;
    COLORREF color;
    const char* text;
  } lines[] = {
      {g_fonts.ming, RGB(0, 0, 0), ACP("新細明體 16: 台積電 2330 成交 1,234 張")},
      {g_fonts.kai, RGB(128, 0, 0), ACP("標楷體 24: 證券交易 委託下單")},
      {g_fonts.heiBold, RGB(0, 96, 0), ACP("微軟正黑體 粗體: 即時報價 Real-time")},
      {g_fonts.arialItalic, RGB(0, 0, 160), "Arial 21 italic: Quick brown fox 0123456789"},
      {g_fonts.arialUnderline, RGB(96, 0, 96), "Arial 15 underline: bid 612.00 / ask 613.00"},
  };
  // Starts below the caption, whose box ends 20 pixels from the top.
  int y = rc.top + 26;
  for (const Line& l : lines) {
    HGDIOBJ old = SelectObject(dc, l.font);
    SetTextColor(dc, l.color);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    TextOutA(dc, rc.left + 8, y, l.text, static_cast<int>(std::strlen(l.text)));
    // Advances by the measured height of the selected face, so a substituted font with another
    // height still does not overlap the next line.
    y += tm.tmHeight + 6;
    SelectObject(dc, old);
  }
  // DrawText alignment in framed boxes, and an ellipsis where the text does not fit.
  HGDIOBJ old = SelectObject(dc, g_fonts.ming);
  SetTextColor(dc, RGB(0, 0, 0));
  const UINT aligns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  for (int i = 0; i < 3; ++i) {
    // Boxes are 132 wide with 8 between them: offsets 8 to 140, 148 to 280 and 288 to 420 from the
    // left edge.
    RECT box = {rc.left + 8 + i * 140, y + 4, rc.left + 140 + i * 140, y + 28};
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    // DT_VCENTER has an effect only together with DT_SINGLELINE.
    DrawTextA(dc, ACP("漲跌 +5.0"), -1, &box, aligns[i] | DT_VCENTER | DT_SINGLELINE);
  }
  RECT narrow = {rc.left + 8, y + 34, rc.left + 200, y + 58};
  FrameRect(dc, &narrow, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  DrawTextA(dc, ACP("鴻海精密工業股份有限公司 Hon Hai Precision"), -1, &narrow,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  SelectObject(dc, old);
}

// Serves both the shapes pane and the text pane and tells them apart by handle alone: whatever is
// not g_shapes is painted as text. That is right only once main has stored g_shapes.
LRESULT CALLBACK PaneProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    if (h == g_shapes) PaintShapes(dc, rc);
    else PaintText(dc, rc);
    EndPaint(h, &ps);
    return 0;
  }
  // Claims the background is erased; both painters fill the whole client area themselves, and a
  // separate erase would flicker.
  if (m == WM_ERASEBKGND) return 1;
  return DefWindowProcA(h, m, wp, lp);
}

// ---- Rubber band ------------------------------------------------------------------------------

struct Rubber {
  bool dragging = false;
  POINT anchor = {0, 0};
  POINT current = {0, 0};
  std::vector<RECT> kept;  // finished selections, drawn solid
} g_rubber_state;

// Orders the corners so that a drag up or to the left also gives left <= right and top <= bottom:
// (300, 70) and (60, 200) become {60, 70, 300, 200}.
RECT Normalised(POINT a, POINT b) {
  return RECT{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
}

// Drawn with R2_NOTXORPEN: drawing the same band twice gives the picture back exactly, so moving
// it is "draw the old one, draw the new one" without repainting the pane.
void DrawBand(HDC dc, const RECT& r) {
  // With a black pen this mode inverts the pixels under the dots: white turns black, and a second
  // pass turns it white again. The gaps of the dotted pen stay as they are in either background
  // mode, since a white background colour leaves pixels unchanged here.
  int oldRop = SetROP2(dc, R2_NOTXORPEN);
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // Without the null brush Rectangle would also combine the interior with the current brush.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // Rectangle stops one pixel short of its right and bottom coordinates; the added 1 puts those
  // edges on the mouse position.
  Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SetROP2(dc, oldRop);
}

void PaintRubber(HDC dc, const RECT& rc) {
  HBRUSH grid = CreateHatchBrush(HS_CROSS, RGB(200, 210, 230));
  // An opaque hatch brush fills its gaps with the background colour. This has to come before
  // Caption, which switches the DC to transparent.
  SetBkColor(dc, RGB(255, 255, 255));
  FillRect(dc, &rc, grid);
  DeleteObject(grid);
  Caption(dc, rc, "Drag here: XOR rubber band");
  HBRUSH fill = CreateSolidBrush(RGB(255, 190, 120));
  for (const RECT& k : g_rubber_state.kept) FillRect(dc, &k, fill);
  DeleteObject(fill);
  // The fill above wiped the band, so it is drawn again, last, to match the state; otherwise the
  // next mouse move would "erase" a band that is not there and leave it visible.
  if (g_rubber_state.dragging) DrawBand(dc, Normalised(g_rubber_state.anchor, g_rubber_state.current));
}

LRESULT CALLBACK RubberProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Rubber& s = g_rubber_state;
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT rc;
      GetClientRect(h, &rc);
      PaintRubber(dc, rc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
      // Capture keeps moves and the button release coming to this pane when the mouse leaves it.
      SetCapture(h);
      s.dragging = true;
      // With capture the coordinates can be negative, left of or above the pane; these macros keep
      // the sign, which LOWORD and HIWORD would lose.
      s.anchor = s.current = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      HDC dc = GetDC(h);
      DrawBand(dc, Normalised(s.anchor, s.current));
      ReleaseDC(h, dc);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!s.dragging) return 0;
      POINT p = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      HDC dc = GetDC(h);
      DrawBand(dc, Normalised(s.anchor, s.current));  // away with the old one
      s.current = p;
      DrawBand(dc, Normalised(s.anchor, s.current));
      ReleaseDC(h, dc);
      return 0;
    }
    case WM_LBUTTONUP:
      if (s.dragging) {
        // Cleared before ReleaseCapture below, which sends WM_CAPTURECHANGED back to this
        // procedure; that handler then sees no drag and does not treat the finished one as
        // cancelled.
        s.dragging = false;
        RECT r = Normalised(s.anchor, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        // A click without movement, or a drag along a straight horizontal or vertical line, has no
        // area and is not kept.
        if (r.right > r.left && r.bottom > r.top) s.kept.push_back(r);
        InvalidateRect(h, nullptr, FALSE);
      }
      if (GetCapture() == h) ReleaseCapture();
      return 0;
    // Reached with dragging still true when the capture is lost in mid-drag: the selection is
    // dropped and the repaint removes its band.
    case WM_CAPTURECHANGED:
      if (s.dragging) {
        s.dragging = false;
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
  }
  return DefWindowProcA(h, m, wp, lp);
}

// ---- Marquee --------------------------------------------------------------------------------

int g_marqueeX = 0;

void PaintMarquee(HDC dc, const RECT& rc) {
  // Drawn off screen and copied in one blit, so the moving text never flickers.
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  HDC mem = CreateCompatibleDC(dc);
  // Made compatible with the window's DC, not with mem: a new memory DC holds a one-pixel
  // monochrome bitmap, and a bitmap compatible with that would have no colours.
  HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ oldBmp = SelectObject(mem, bmp);
  RECT all = {0, 0, w, h};
  HBRUSH bg = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(mem, &all, bg);
  DeleteObject(bg);
  SetBkMode(mem, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(mem, g_fonts.marquee);
  const char* ticker = ACP("台積電 2330  612.00 ▲5.00   聯發科 2454  1,085 ▼10   鴻海 2317  105.5 ▲0.5   ");
  SIZE ext;
  GetTextExtentPoint32A(mem, ticker, static_cast<int>(std::strlen(ticker)), &ext);
  // A zero width would divide by zero in the next line and keep the drawing loop from ever
  // advancing.
  if (ext.cx <= 0) ext.cx = w;
  // The remainder takes the sign of g_marqueeX, which only falls. For a ticker 600 wide and an
  // offset of -1205, x is -5, and copies go to -5, 595 and so on until the width is covered, so
  // there is no gap at the wrap.
  int x = g_marqueeX % ext.cx;
  if (x > 0) x -= ext.cx;
  SetTextColor(mem, RGB(255, 220, 0));
  for (; x < w; x += ext.cx) TextOutA(mem, x, 4, ticker, static_cast<int>(std::strlen(ticker)));
  SelectObject(mem, g_fonts.arialSmall);
  SetTextColor(mem, RGB(160, 255, 160));
  char status[128];
  std::snprintf(status, sizeof status, "display: %s   frame %d (20 ms timer%s)", GetUserBackend()->Name(), g_frames,
                g_marqueePaused ? "; paused until a key or the mouse moves" : "");
  TextOutA(mem, 6, h - 18, status, static_cast<int>(std::strlen(status)));
  SelectObject(mem, oldFont);
  BitBlt(dc, rc.left, rc.top, w, h, mem, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before it can be deleted.
  SelectObject(mem, oldBmp);
  DeleteObject(bmp);
  DeleteDC(mem);
}

LRESULT CALLBACK MarqueeProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_CREATE: SetTimer(h, kMarqueeTimer, 20, nullptr); return 0;
    case WM_TIMER:
      if (wp == kMarqueeTimer) {
        ++g_frames;
        g_marqueeX -= 3;
        // On reaching the limit the timer dies, but the invalidation below still runs, so one last
        // paint shows the paused text in the status line.
        if (++g_framesSinceInput >= kMarqueeIdleFrames) {
          KillTimer(h, kMarqueeTimer);
          g_marqueePaused = true;
        }
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT rc;
      GetClientRect(h, &rc);
      PaintMarquee(dc, rc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY: KillTimer(h, kMarqueeTimer); return 0;
  }
  return DefWindowProcA(h, m, wp, lp);
}

// ---- Main window ----------------------------------------------------------------------------

LRESULT CALLBACK MainProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT rc;
      GetClientRect(h, &rc);
      FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
      HGDIOBJ old = SelectObject(dc, g_fonts.ming);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0, 0, 0));
      // The free area right of the rubber-band pane and below the marquee, which ends at y = 366.
      RECT foot = {rc.left + 460, rc.top + 380, rc.right - 10, rc.bottom - 10};
      DrawTextA(dc, ACP("平台層示範：視窗、訊息、計時器、繪圖與中文字型。\n"
                        "Platform layer demo: windows, messages, timers, GDI and CJK text."),
                -1, &foot, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
      SelectObject(dc, old);
      EndPaint(h, &ps);
      return 0;
    }
    // Gives 1 only when a screenshot was tried and failed; a window the user closes ends with 0.
    // The value comes back to main as wParam of WM_QUIT.
    case WM_DESTROY: PostQuitMessage(g_shotDone && !g_shotOk ? 1 : 0); return 0;
  }
  return DefWindowProcA(h, m, wp, lp);
}

// The class has no background brush, as the zeroed structure leaves it null; each window procedure
// fills its own client area in WM_PAINT.
bool Register(const char* name, WNDPROC proc, LPCSTR cursor) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  wc.hCursor = LoadCursorA(nullptr, cursor);
  return RegisterClassA(&wc) != 0;
}

// The scripted part of a headless run: a drag into the rubber-band pane, held (not released),
// so the picture shows the band.
void PlayDrag() {
  POINT a = {60, 70}, b = {300, 200};
  // The points are chosen in client coordinates of the pane, while the mouse is injected in screen
  // coordinates, so the pane must already exist and be in place.
  ClientToScreen(g_rubber, &a);
  ClientToScreen(g_rubber, &b);
  UserInjectMouse(a.x, a.y, USER_MOUSE_MOVE, 0);
  UserInjectMouse(a.x, a.y, USER_MOUSE_LDOWN, 0);
  for (int i = 1; i <= 5; ++i) {
    // Multiplies before dividing so the fifths stay exact: x grows by 48 and y by 26 per step,
    // ending on b.
    UserInjectMouse(a.x + (b.x - a.x) * i / 5, a.y + (b.y - a.y) * i / 5, USER_MOUSE_MOVE, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // This pass only checks the arguments, so a wrong one is reported before the display is opened;
  // the values are picked up by DisplayInit and the second loop.
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      std::printf("usage: platform-demo [--gallery [toolkit]] [--headless] [--screenshot FILE]\n");
      return 0;
    }
    if (std::strcmp(a, "--headless") == 0 || std::strncmp(a, "--screenshot=", 13) == 0) continue;
    // Steps over the file name so that it is not reported as unknown. Without a name after it,
    // --screenshot falls through to the error message.
    if (std::strcmp(a, "--screenshot") == 0 && i + 1 < argc) {
      ++i;
      continue;
    }
    if (std::strcmp(a, "--gallery") == 0) {
      if (i + 1 < argc && std::strcmp(argv[i + 1], "toolkit") == 0) ++i;
      continue;
    }
    std::fprintf(stderr, "platform-demo: %s argument %s (platform-demo --help)\n",
                 std::strcmp(a, "--screenshot") == 0 ? "a file name must follow the" : "unknown", a);
    return 2;
  }
  DisplayInit(argc, argv);
  const char* shot = DisplayScreenshotPath();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gallery") == 0) {
      bool toolkit = i + 1 < argc && std::strcmp(argv[i + 1], "toolkit") == 0;
      int rc = toolkit ? RunToolkitGallery(shot) : RunGallery(shot);
      DisplayShutdown();
      return rc;
    }
  }
  // Must precede the windows, whose painters select these fonts.
  CreateFonts();
  bool ok = Register("DemoMain", MainProc, IDC_ARROW) && Register("DemoPane", PaneProc, IDC_ARROW) &&
            Register("DemoRubber", RubberProc, IDC_CROSS) && Register("DemoMarquee", MarqueeProc, IDC_ARROW);
  if (!ok) {
    std::fprintf(stderr, "platform-demo: cannot register the window classes\n");
    return 1;
  }
  RECT frame = {0, 0, 900, 580};
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  // Grows the 900 by 580 client area to the outer size with border and title; the child positions
  // below are laid out for that client area.
  AdjustWindowRect(&frame, style, FALSE);
  g_main = CreateWindowExA(0, "DemoMain", ACP("平台示範 Platform demo"), style, 40, 40, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
  if (!g_main) {
    std::fprintf(stderr, "platform-demo: cannot create the main window\n");
    return 1;
  }
  DWORD child = WS_CHILD | WS_VISIBLE | WS_BORDER;
  g_shapes = CreateWindowExA(0, "DemoPane", "", child, 10, 10, 430, 290, g_main, nullptr, nullptr, nullptr);
  g_text = CreateWindowExA(0, "DemoPane", "", child, 450, 10, 440, 290, g_main, nullptr, nullptr, nullptr);
  g_rubber = CreateWindowExA(0, "DemoRubber", "", child, 10, 310, 430, 260, g_main, nullptr, nullptr, nullptr);
  // Its WM_CREATE starts the timer, so ticks are counted from here on, though they are handled
  // only once the loop below runs.
  g_marquee = CreateWindowExA(0, "DemoMarquee", "", child, 450, 310, 440, 56, g_main, nullptr, nullptr, nullptr);
  // Painted only after the children exist, so the first paint shows them all.
  InvalidateRect(g_shapes, nullptr, FALSE);
  InvalidateRect(g_text, nullptr, FALSE);
  ShowWindow(g_main, SW_SHOW);
  UpdateWindow(g_main);
  if (shot && DisplayIsHeadless()) PlayDrag();

  MSG msg;
  int code = 0;
  for (;;) {
    // Returns 0 for WM_QUIT and -1 for an error, so the result cannot be tested as a plain true or
    // false. With the marquee paused the program sleeps here.
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      code = static_cast<int>(msg.wParam);
      break;
    }
    if (got == -1) {
      code = 1;
      break;
    }
    // Looks at the message before dispatch, whichever window it is for, so input over the other
    // panes also keeps the marquee moving.
    if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
        (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)) {
      g_framesSinceInput = 0;
      // The flag limits SetTimer to the paused case; setting a running timer on each mouse move
      // would restart its interval again and again and hold the marquee back.
      if (g_marqueePaused && g_marquee) {
        g_marqueePaused = false;
        SetTimer(g_marquee, kMarqueeTimer, 20, nullptr);
      }
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (shot && !g_shotDone && g_frames >= kScreenshotFrames) {
      // Set first, so the picture is taken once even though more messages may pass through the
      // loop before WM_QUIT.
      g_shotDone = true;
      g_shotOk = DisplayScreenshot(g_main, shot) != FALSE;
      if (!g_shotOk) std::fprintf(stderr, "platform-demo: cannot write %s\n", shot);
      // Runs MainProc's WM_DESTROY before it returns, so g_shotOk must be final by now; the quit
      // message posted there ends the loop.
      DestroyWindow(g_main);
    }
  }
  DeleteFonts();
  DisplayShutdown();
  return code;
}
