// DrawText: formatted text in a rectangle (alignment, line breaks and word wrap, tabs, the &
// prefix, end ellipsis), measured and painted through the run painter of textinternal.
#include <algorithm>
#include <cstring>

#include "platform/gdi/text.h"
#include "platform/gdi/textinternal.h"
#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"

namespace {

enum Kind : uint8_t { kPlain, kSpace, kTab, kCR, kLF };

struct DChar {
  const FontGlyph* glyph;
  char32_t cp;
  int16_t advance;
  Kind kind;
  bool dbcs;      // a double-byte character: lines may break before and after it
  bool prefixed;  // followed an '&': underlined
};

struct Line {
  int begin, end;  // characters [begin, end)
  int width;
  bool ellipsis;
};

struct Format {
  bool expand_tabs;
  int tab_width;
};

int TabAdvance(int x, int tab) { return tab > 0 ? (x / tab + 1) * tab - x : 0; }

inline int AdvanceAt(const DChar& c, int x, const Format& f) {
  return f.expand_tabs && c.kind == kTab ? TabAdvance(x, f.tab_width) : c.advance;
}

int Measure(const DChar* c, int b, int e, const Format& f) {
  int x = 0;
  for (int i = b; i < e; ++i) x += AdvanceAt(c[i], x, f);
  return x;
}

// A line may end before character i: after blanks, and on either side of a double-byte
// character (Chinese text has no spaces between words).
inline bool CanBreakBefore(const DChar* c, int i) {
  bool prev_blank = c[i - 1].kind == kSpace || c[i - 1].kind == kTab;
  bool blank = c[i].kind == kSpace || c[i].kind == kTab;
  return (prev_blank && !blank) || c[i].dbcs || c[i - 1].dbcs;
}

void Wrap(const DChar* c, int b, int e, int avail, bool break_words, const Format& f, std::vector<Line>* out) {
  if (b == e) {
    out->push_back(Line{b, e, 0, false});
    return;
  }
  int pos = b;
  while (pos < e) {
    int x = 0, brk = -1, i = pos;
    for (; i < e; ++i) {
      if (i > pos && CanBreakBefore(c, i)) brk = i;
      int w = AdvanceAt(c[i], x, f);
      // Blanks may hang past the edge: they end the line and are not drawn.
      if (x + w > avail && i > pos && c[i].kind != kSpace && c[i].kind != kTab) break;
      x += w;
    }
    int end;
    if (i >= e) {
      end = e;
    } else if (brk > pos) {
      end = brk;
    } else if (break_words) {
      end = i;
    } else {
      // A word longer than the line is not split: it runs on to its end.
      end = i + 1;
      while (end < e && !CanBreakBefore(c, end)) ++end;
    }
    int next = end;
    while (next < e && (c[next].kind == kSpace || c[next].kind == kTab)) ++next;
    int last = end;
    if (end < e) {
      while (last > pos && (c[last - 1].kind == kSpace || c[last - 1].kind == kTab)) --last;
    }
    out->push_back(Line{pos, last, Measure(c, pos, last, f), false});
    pos = next;
  }
}

// Initial-exec: the library is loaded with the program, and every text drawn reaches these
// several times (the general model calls into the loader at each).
thread_local std::vector<DChar> t_chars __attribute__((tls_model("initial-exec")));
thread_local std::vector<Line> t_lines __attribute__((tls_model("initial-exec")));

// The top of a single line of height line_h in r, as the format places it.
int SingleLineTop(UINT format, const RECT& r, int line_h) {
  if (format & DT_VCENTER) return r.top + (r.bottom - r.top - line_h) / 2;
  if (format & DT_BOTTOM) return r.bottom - line_h;
  return r.top;
}

// A painted line's underline and strike-out, as its font asks, over its width from the pen.
void PaintLineBars(GdiDC* dc, HDC hdc, FontInstance* f, const GdiFont* font, const FontMetrics& m, int lx, int base,
                   int width, const RECT* clip) {
  if (font->lf.lfUnderline)
    TextPaintBar(dc, hdc, f, lx, base, 0, width, m.underline_top, m.underline_thickness, clip, dc->st.textColor);
  if (font->lf.lfStrikeOut)
    TextPaintBar(dc, hdc, f, lx, base, 0, width, m.strikeout_top, m.strikeout_thickness, clip, dc->st.textColor);
}

}  // namespace

int DrawTextA(HDC hdc, LPCSTR text, int cch, LPRECT rc, UINT format) {
  if (!rc || (!text && cch != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (cch < 0) cch = (int)std::strlen(text);
  // With DT_TABSTOP the second byte holds the tab size, so the flags sharing it are off.
  int tab_chars = 8;
  if (format & DT_TABSTOP) {
    tab_chars = (format >> 8) & 0xFF;
    format &= ~(UINT)(DT_CALCRECT | DT_EXTERNALLEADING | DT_INTERNAL | DT_NOCLIP | DT_NOPREFIX);
  }
  std::lock_guard<std::mutex> lock(FontEngine::Mutex());
  GdiDC* dc = GdiGetDC(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  GdiFont* font = nullptr;
  FontInstance* f = TextRealize(dc, &font);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const FontMetrics& m = f->Metrics();
  bool calc = (format & DT_CALCRECT) != 0;
  bool single = (format & DT_SINGLELINE) != 0;
  if (cch == 0) {
    if (calc) rc->right = rc->left, rc->bottom = rc->top;
    return 0;
  }

  POINT a = GdiToDevice(dc, rc->left, rc->top), b = GdiToDevice(dc, rc->right, rc->bottom);
  RECT r = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  int avail = r.right - r.left;
  int line_h = m.height + ((format & DT_EXTERNALLEADING) ? m.external_leading : 0);
  Format fm{(format & DT_EXPANDTABS) != 0, std::max(1, tab_chars) * m.ave_char_width};

  bool prefix = !(format & DT_NOPREFIX);
  // One line of text with nothing to lay out (a grid cell's price): no tabs to expand, no prefix
  // to find, nothing measured for the caller. Its characters become the run directly; only a
  // line too wide for an ellipsis it asks for goes the general way.
  if (single && !calc && !(format & (DT_EXPANDTABS | DT_PREFIXONLY)) &&
      !(prefix && std::memchr(text, '&', (size_t)cch))) {
    std::vector<TextChar>& run = TextScratch(1);
    if (run.size() < (size_t)cch) run.resize((size_t)cch);
    TextChar* out = run.data();
    int count = 0, x = 0;
    for (int i = 0; i < cch;) {
      const unsigned char byte = (unsigned char)text[i];
      char32_t cp = byte;
      int k = 1;
      if (byte >= 0x80) {
        k = AcpDecodeChar(text + i, (size_t)(cch - i), &cp);
        if (k <= 0) break;
      }
      const FontGlyph& g = f->Glyph(cp);
      out[count] = TextChar{&g, x, g.advance, count, 1, cp};
      ++count;
      x += g.advance;
      i += k;
    }
    if (!(format & DT_END_ELLIPSIS) || x <= avail) {
      const int y = SingleLineTop(format, r, line_h);
      const int result = TextToLogicalY(dc, (format & (DT_VCENTER | DT_BOTTOM)) ? y - r.top + line_h : line_h);
      const RECT* clip = (format & DT_NOCLIP) ? nullptr : &r;
      int lx = (format & DT_CENTER) ? r.left + (avail - x) / 2 : (format & DT_RIGHT) ? r.right - x : r.left;
      int base;
      TextPen(f, lx, y, 0, m.ascent, &lx, &base);
      if (dc->st.bkMode == OPAQUE) {
        RECT box;
        if (TextRunBox(f, lx, base, x, &box)) TextFillRect(dc, hdc, box, clip, dc->st.bkColor);
      }
      TextPaintRun(dc, hdc, f, out, (size_t)count, lx, base, clip, dc->st.textColor);
      PaintLineBars(dc, hdc, f, font, m, lx, base, x, clip);
      return result;
    }
  }

  // Decode once: glyphs, kinds and the & prefix.
  std::vector<DChar>& chars = t_chars;
  chars.clear();
  bool mark = false;
  for (int i = 0; i < cch;) {
    unsigned char byte = (unsigned char)text[i];
    if (prefix && byte == '&') {
      if (i + 1 < cch && text[i + 1] == '&') {
        ++i;  // "&&" is one ampersand
      } else {
        mark = i + 1 < cch;
        ++i;
        continue;
      }
    }
    char32_t cp;
    int k = 1;
    if (byte < 0x80) {
      cp = (unsigned char)text[i];
    } else {
      k = AcpDecodeChar(text + i, (size_t)(cch - i), &cp);
      if (k <= 0) break;
    }
    Kind kind = cp == ' ' ? kSpace : cp == '\t' ? kTab : cp == '\r' ? kCR : cp == '\n' ? kLF : kPlain;
    const FontGlyph& g = f->Glyph(cp);
    chars.push_back(DChar{&g, cp, g.advance, kind, k == 2, mark});
    mark = false;
    i += k;
  }
  const DChar* c = chars.data();
  int n = (int)chars.size();

  // Lines.
  std::vector<Line>& lines = t_lines;
  lines.clear();
  if (single) {
    lines.push_back(Line{0, n, Measure(c, 0, n, fm), false});
  } else {
    bool wrap = (format & DT_WORDBREAK) != 0;
    bool break_words = (format & DT_EDITCONTROL) != 0;
    int pb = 0;
    for (int i = 0; i <= n; ++i) {
      bool at_end = i == n;
      if (!at_end && c[i].kind != kCR && c[i].kind != kLF) continue;
      if (at_end && pb == n && !lines.empty()) break;  // a final line break opens no empty line
      if (wrap) {
        Wrap(c, pb, i, avail, break_words, fm, &lines);
      } else {
        lines.push_back(Line{pb, i, Measure(c, pb, i, fm), false});
      }
      if (!at_end && c[i].kind == kCR && i + 1 < n && c[i + 1].kind == kLF) ++i;
      pb = i + 1;
    }
    if ((format & DT_EDITCONTROL) && lines.size() > 1) {
      // An edit control shows no partly visible last line.
      size_t fit = std::max<size_t>(1, (size_t)std::max(0, (r.bottom - r.top) / std::max(1, line_h)));
      if (lines.size() > fit) lines.resize(fit);
    }
  }

  const FontGlyph& dot = f->Glyph('.');
  if ((format & DT_END_ELLIPSIS) && !calc) {
    int ell = 3 * dot.advance;
    for (Line& ln : lines) {
      if (ln.width <= avail) continue;
      int x = 0, k = ln.begin;
      for (; k < ln.end; ++k) {
        int w = AdvanceAt(c[k], x, fm);
        if (x + w + ell > avail) break;
        x += w;
      }
      ln.end = k;
      ln.width = x + ell;
      ln.ellipsis = true;
    }
  }

  int total = (int)lines.size() * line_h;
  const int y0 = single ? SingleLineTop(format, r, line_h) : r.top;
  int result = (single && (format & (DT_VCENTER | DT_BOTTOM))) ? TextToLogicalY(dc, y0 - r.top + line_h)
                                                             : TextToLogicalY(dc, total);
  if (calc) {
    int widest = 0;
    for (const Line& ln : lines) widest = std::max(widest, ln.width);
    int sx = dc->xformIdentityScale || dc->sx >= 0 ? 1 : -1;
    int sy = dc->xformIdentityScale || dc->sy >= 0 ? 1 : -1;
    rc->right = rc->left + sx * TextToLogicalX(dc, widest);
    rc->bottom = rc->top + sy * TextToLogicalY(dc, total);
    return TextToLogicalY(dc, total);
  }

  const RECT* clip = (format & DT_NOCLIP) ? nullptr : &r;
  bool draw_glyphs = !(format & DT_PREFIXONLY);
  bool draw_prefix = prefix && !(format & DT_HIDEPREFIX);
  std::vector<TextChar>& run = TextScratch(1);
  int y = y0;
  for (const Line& ln : lines) {
    int lx = (format & DT_CENTER) ? r.left + (avail - ln.width) / 2 : (format & DT_RIGHT) ? r.right - ln.width : r.left;
    // As ExtTextOut with TA_TOP at the line's top-left: a turned font turns about that point.
    int lx0 = lx, base;
    TextPen(f, lx0, y, 0, m.ascent, &lx, &base);
    // The scratch run only grows, so a warm paint writes its characters in place.
    const size_t most = (size_t)(ln.end - ln.begin) + (ln.ellipsis ? 3 : 0);
    if (run.size() < most) run.resize(most);
    TextChar* out = run.data();
    size_t count = 0;
    int x = 0;
    for (int k = ln.begin; k < ln.end; ++k) {
      int w = AdvanceAt(c[k], x, fm);
      if (!(fm.expand_tabs && c[k].kind == kTab)) out[count++] = TextChar{c[k].glyph, x, w, k, 1, c[k].cp};
      x += w;
    }
    if (ln.ellipsis)
      for (int d = 0; d < 3; ++d, x += dot.advance) out[count++] = TextChar{&dot, x, dot.advance, -1, 1, '.'};
    if (dc->st.bkMode == OPAQUE) {
      RECT box;
      if (TextRunBox(f, lx, base, x, &box)) TextFillRect(dc, hdc, box, clip, dc->st.bkColor);
    }
    if (draw_glyphs) TextPaintRun(dc, hdc, f, out, count, lx, base, clip, dc->st.textColor);
    if (draw_prefix) {
      for (const TextChar* tc = out; tc != out + count; ++tc)
        if (tc->offset >= 0 && c[tc->offset].prefixed)
          TextPaintBar(dc, hdc, f, lx, base, tc->x, tc->x + tc->advance, m.underline_top, m.underline_thickness, clip,
                       dc->st.textColor);
    }
    if (draw_glyphs) PaintLineBars(dc, hdc, f, font, m, lx, base, x, clip);
    y += line_h;
  }
  return result;
}
