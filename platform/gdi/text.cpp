/*
 * Builds font objects from Windows font descriptions and answers text measuring and drawing calls
 * on a DC. NewFont keeps the request as given in lf and puts the resolved family, size and style
 * in a FontSpec, from which a drawable instance is realised when a text call needs it. Those calls
 * open a Session, which holds the font engine's lock and finds the DC, font and instance. Strings
 * are then laid out in device pixels by TextLayout, and measuring calls convert the result back to
 * logical units. ExtTextOutA paints in a fixed order: backgrounds, glyphs, then underline and
 * strikeout bars.
 */
#include "platform/gdi/text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/gdi/fontmap.h"
#include "platform/gdi/textinternal.h"
#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"

namespace {

// Copies at most max_bytes of an active-code-page name, never half a double-byte character.
size_t CopyFaceName(char* dst, const char* src, size_t max_bytes) {
  size_t n = 0;
  while (src[n] && n < max_bytes) {
    char32_t cp;
    int k = AcpDecodeChar(src + n, std::min<size_t>(2, std::strlen(src + n)), &cp);
    // Stops before a character that would not fit whole. With a limit of 31 and sixteen
    // double-byte characters, n reaches 30, the next step would make 32, and 30 bytes are copied.
    // The terminator is written beyond the limit, so dst needs max_bytes + 1 bytes.
    if (k <= 0 || n + (size_t)k > max_bytes) break;
    n += (size_t)k;
  }
  std::memcpy(dst, src, n);
  dst[n] = 0;
  return n;
}

// The face a LOGFONT without a face name gets: the character set chooses, as the Windows font
// mapper does; the default set takes the Ming face of the active code page.
const char* DefaultFaceName(BYTE charset) {
  switch (charset) {
    case ANSI_CHARSET:
      return "Arial";
    case GB2312_CHARSET:
      return ACP("宋体");
    case CHINESEBIG5_CHARSET:
      return ACP("新細明體");
    default:
      return ACP(GetACP() == 936 ? "宋体" : "新細明體");
  }
}

// Resolves a LOGFONT into a new font object that is not yet in the handle table; callers pass it
// to Insert. The code page is recorded here as well, so CharSetOf later judges the font by the
// page that was active at its creation.
GdiFont* NewFont(const LOGFONTA& in) {
  auto* f = new GdiFont;
  f->lf = in;
  char name[LF_FACESIZE];
  CopyFaceName(name, in.lfFaceName, LF_FACESIZE - 1);
  std::memcpy(f->lf.lfFaceName, name, LF_FACESIZE);
  // Only face_acp takes the default for a blank name. lf.lfFaceName stays blank, so the LOGFONT
  // kept in the object still shows what the caller asked for.
  f->face_acp = name[0] ? name : DefaultFaceName(in.lfCharSet);
  std::string utf8 = AcpToUtf8(f->face_acp);
  FontSpec& s = f->spec;
  s.marlett = FontMapIsMarlett(utf8);
  if (const char* mapped = FontMapLookup(utf8, GetACP())) {
    s.family = mapped;
  } else {
    s.family = utf8;  // fontconfig picks the installed face or its nearest stand-in
  }
  if (const char* latin = FontMapLatinFamily(utf8)) s.latin_family = latin;
  s.height = in.lfHeight;
  s.width = in.lfWidth < 0 ? -in.lfWidth : in.lfWidth;
  s.weight = in.lfWeight == FW_DONTCARE ? FW_NORMAL : in.lfWeight;
  s.italic = in.lfItalic != 0;
  // Brings any angle, in tenths of a degree, into 0..3599. The remainder of a negative number is
  // negative in C++, hence the added turn: -900 stays -900 after the first remainder, becomes
  // 2700, and the second remainder keeps it.
  s.escapement = ((in.lfEscapement % 3600) + 3600) % 3600;
  s.mono = in.lfQuality == NONANTIALIASED_QUALITY;
  s.code_page = GetACP();
  return f;
}

HFONT Insert(GdiFont* f) {
  HFONT h = (HFONT)GdiInsertObject(f);
  if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return h;
}

// Marlett is a symbol font whatever was requested, so it is tested first. An explicit character
// set is then returned unchanged, and only DEFAULT_CHARSET is settled by looking at the realised
// face and the font's code page.
BYTE CharSetOf(const LOGFONTA& lf, const FontSpec& spec, const FontMetrics& m) {
  if (spec.marlett) return SYMBOL_CHARSET;
  if (lf.lfCharSet != DEFAULT_CHARSET) return lf.lfCharSet;
  if (!m.cjk) return ANSI_CHARSET;
  return spec.code_page == 936 ? GB2312_CHARSET : CHINESEBIG5_CHARSET;
}

// What the other text calls start with: the DC and its realised font, with the engine locked.
struct Session {
  // Takes the engine's lock before looking up anything and holds it until the Session is
  // destroyed. The mutex is not recursive, so a function holding a Session must not call another
  // one here that opens its own. On failure the last error is already set and callers just return
  // after testing ok().
  explicit Session(HDC hdc) : lock(FontEngine::Mutex()) {
    dc = GdiGetDC(hdc);
    if (!dc) {
      SetLastError(ERROR_INVALID_HANDLE);
      return;
    }
    inst = TextRealize(dc, &font);
    if (!inst) SetLastError(ERROR_INVALID_HANDLE);
  }
  bool ok() const { return dc && inst; }
  std::unique_lock<std::mutex> lock;
  GdiDC* dc = nullptr;
  GdiFont* font = nullptr;
  FontInstance* inst = nullptr;
};

}  // namespace

void TextFillMetrics(GdiDC* dc, const LOGFONTA& lf, const FontSpec& spec, const FontMetrics& m, TEXTMETRICA* tm) {
  std::memset(tm, 0, sizeof *tm);
  tm->tmHeight = TextToLogicalY(dc, m.height);
  tm->tmAscent = TextToLogicalY(dc, m.ascent);
  // Derived by subtraction instead of being converted by itself, so that height equals ascent plus
  // descent even when scaling to logical units rounds.
  tm->tmDescent = tm->tmHeight - tm->tmAscent;
  tm->tmInternalLeading = TextToLogicalY(dc, m.internal_leading);
  tm->tmExternalLeading = TextToLogicalY(dc, m.external_leading);
  tm->tmAveCharWidth = TextToLogicalX(dc, m.ave_char_width);
  tm->tmMaxCharWidth = TextToLogicalX(dc, m.max_char_width);
  tm->tmWeight = spec.weight;
  tm->tmOverhang = 0;
  tm->tmDigitizedAspectX = dc->logPixelsX;
  tm->tmDigitizedAspectY = dc->logPixelsY;
  tm->tmFirstChar = 0x1E;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = lf.lfItalic ? 255 : 0;
  tm->tmUnderlined = lf.lfUnderline ? 255 : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 255 : 0;
  // TMPF_FIXED_PITCH set means variable pitch, as Win32 has it.
  BYTE family = spec.marlett ? FF_DECORATIVE : m.fixed_pitch ? FF_MODERN : m.serif ? FF_ROMAN : FF_SWISS;
  tm->tmPitchAndFamily = (BYTE)(family | TMPF_TRUETYPE | TMPF_VECTOR | (m.fixed_pitch ? 0 : TMPF_FIXED_PITCH));
  tm->tmCharSet = CharSetOf(lf, spec, m);
}

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
  if (!lplf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Insert(NewFont(*lplf));
}

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                  DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  LOGFONTA lf{};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  lf.lfItalic = (BYTE)bItalic;
  lf.lfUnderline = (BYTE)bUnderline;
  lf.lfStrikeOut = (BYTE)bStrikeOut;
  lf.lfCharSet = (BYTE)iCharSet;
  lf.lfOutPrecision = (BYTE)iOutPrecision;
  lf.lfClipPrecision = (BYTE)iClipPrecision;
  lf.lfQuality = (BYTE)iQuality;
  lf.lfPitchAndFamily = (BYTE)iPitchAndFamily;
  // A null face name leaves the zeroed field empty, which makes NewFont choose a face from the
  // character set.
  if (pszFaceName) CopyFaceName(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

HFONT GdiGetStockFont(int index) {
  struct Stock {
    const char* face;  // UTF-8
    int height;
    int weight;
    BYTE pitch;
  };
  // The screen fonts of a Chinese Windows: the GUI font is the Ming face at 9 points, the system
  // font a 16-pixel bold cell.
  static const Stock table[] = {
      /*10 OEM_FIXED_FONT*/ {"Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN},
      /*11 ANSI_FIXED_FONT*/ {"Courier", -13, FW_NORMAL, FIXED_PITCH | FF_MODERN},
      /*12 ANSI_VAR_FONT*/ {"MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS},
      /*13 SYSTEM_FONT*/ {"System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS},
      /*14 DEVICE_DEFAULT_FONT*/ {"System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS},
      /*15 DEFAULT_PALETTE*/ {nullptr, 0, 0, 0},
      /*16 SYSTEM_FIXED_FONT*/ {"Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN},
      /*17 DEFAULT_GUI_FONT*/ {"", -12, FW_NORMAL, DEFAULT_PITCH | FF_DONTCARE},
  };
  // Stock indices 10..17 map to table slots 0..7. Slot 5 has no face because that index is a
  // palette, so it is refused like an index outside the range.
  if (index < OEM_FIXED_FONT || index > DEFAULT_GUI_FONT || !table[index - OEM_FIXED_FONT].face)
    return nullptr;
  // The lock keeps two threads from creating the same stock font twice. A slot is filled at the
  // first request and its handle is returned from then on; if insertion fails the slot stays null
  // and the next request tries again.
  static std::mutex m;
  static HFONT made[8] = {};
  std::lock_guard<std::mutex> lock(m);
  HFONT& h = made[index - OEM_FIXED_FONT];
  if (!h) {
    const Stock& s = table[index - OEM_FIXED_FONT];
    LOGFONTA lf{};
    lf.lfHeight = s.height;
    lf.lfWeight = s.weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = s.pitch;
    // The code page is consulted at creation only, so a later change of it does not alter a stock
    // font already made.
    const char* face = s.face[0] ? s.face : (GetACP() == 936 ? "宋体" : "新細明體");
    std::strncpy(lf.lfFaceName, ACP(face), LF_FACESIZE - 1);
    GdiFont* f = NewFont(lf);
    // Marked before the object gets a handle, so no handle ever refers to it as an ordinary,
    // deletable font.
    f->stock = true;
    h = Insert(f);
  }
  return h;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
  if (!lptm) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Session s(hdc);
  if (!s.ok()) return FALSE;
  TextFillMetrics(s.dc, s.font->lf, s.font->spec, s.inst->Metrics(), lptm);
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  if (!psizl || c < 0 || (c > 0 && !lpString)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Session s(hdc);
  if (!s.ok()) return FALSE;
  // Layout works in device pixels while the DC stores the extra character spacing in logical
  // units, so it is converted before use.
  int extra = s.dc->st.textCharExtra ? TextToDeviceX(s.dc, s.dc->st.textCharExtra) : 0;
  std::vector<TextChar>& run = TextScratch(0);
  int width = TextLayout(s.dc, s.inst, lpString, c, nullptr, extra, &run);
  psizl->cx = TextToLogicalX(s.dc, width);
  psizl->cy = TextToLogicalY(s.dc, s.inst->Metrics().height);
  return TRUE;
}

BOOL GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
  return GetTextExtentPoint32A(hdc, lpString, c, lpsz);
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                           LPSIZE lpSize) {
  if (!lpSize || cchString < 0 || (cchString > 0 && !lpszString)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Session s(hdc);
  if (!s.ok()) return FALSE;
  int extra = s.dc->st.textCharExtra ? TextToDeviceX(s.dc, s.dc->st.textCharExtra) : 0;
  std::vector<TextChar>& run = TextScratch(0);
  int width = TextLayout(s.dc, s.inst, lpszString, cchString, nullptr, extra, &run);
  int fit = 0;
  for (const TextChar& c : run) {
    // Converts the accumulated end position, not each advance, so rounding errors do not add up
    // along the string.
    int end = TextToLogicalX(s.dc, c.x + c.advance);
    if (lpnDx)
      for (int b = 0; b < c.bytes; ++b) lpnDx[c.offset + b] = end;
    // The fit grows only while it reaches exactly to this character's start, so it is always an
    // unbroken prefix. With cells 8, 16 and 8 wide (one, two and one bytes) the ends are 8, 24 and
    // 32: a limit of 20 gives 1 byte, a limit of 24 gives 3. The loop goes on past the limit
    // because lpnDx is filled for the whole string.
    if (end <= nMaxExtent && fit == c.offset) fit = c.offset + c.bytes;
  }
  if (lpnFit) *lpnFit = fit;
  lpSize->cx = TextToLogicalX(s.dc, width);
  lpSize->cy = TextToLogicalY(s.dc, s.inst->Metrics().height);
  return TRUE;
}

BOOL GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
  // The buffer must hold iLast - iFirst + 1 entries. Capping iLast at 0xFFFF also keeps the loop
  // counter from wrapping.
  if (!lpBuffer || iLast < iFirst || iLast > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Session s(hdc);
  if (!s.ok()) return FALSE;
  for (UINT i = iFirst; i <= iLast; ++i) {
    // Code 0xB0EA becomes the bytes B0 EA, lead byte first; 0x41 is passed as a single byte and
    // the second is ignored. The DC's extra character spacing is not part of these widths.
    char bytes[2] = {(char)(i > 0xFF ? i >> 8 : i), (char)(i & 0xFF)};
    char32_t cp;
    AcpDecodeChar(bytes, i > 0xFF ? 2 : 1, &cp);
    lpBuffer[i - iFirst] = TextToLogicalX(s.dc, s.inst->Advance(cp));
  }
  return TRUE;
}

BOOL GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
  return GetCharWidth32A(hdc, iFirst, iLast, lpBuffer);
}

int GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
  Session s(hdc);
  // Tests the DC and font instead of ok(), so a font that could not be realised still answers with
  // its own face name.
  if (!s.dc || !s.font) return 0;
  // The face drawn, as the Windows font mapper answers the face it chose: a name this machine
  // has no family of (a Windows face the table stands an installed family in for, or one it
  // does not know) answers the family fontconfig matched for it.
  std::string face = s.font->face_acp;
  if (!s.font->spec.marlett && s.inst && !FontEngine::HasFamily(AcpToUtf8(face))) {
    face = Utf8ToAcp(s.inst->Metrics().family);
  }
  if (!lpName) return (int)face.size() + 1;
  if (c <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // c counts the terminator: a 4-byte buffer takes up to 3 bytes of the name, and the return value
  // is then 4.
  size_t n = CopyFaceName(lpName, face.c_str(), (size_t)c - 1);
  return (int)n + 1;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                 const INT* lpDx) {
  if ((c > 0 && !lpString) || c > (UINT)INT_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (c == 0) {
    // No text: the rectangle's fill alone, which needs no font nor the font engine's lock (the
    // framework's FillSolidRect comes this way, once for every cell a grid repaints).
    GdiDC* dc = GdiGetDC(hdc);
    if (!dc) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (lprect && (options & ETO_OPAQUE)) {
      // A mapping mode may flip an axis, so the two converted corners are sorted into a proper
      // rectangle before filling.
      POINT a = GdiToDevice(dc, lprect->left, lprect->top), b = GdiToDevice(dc, lprect->right, lprect->bottom);
      GdiFillDeviceRect(dc, RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
                        dc->st.bkColor);
    }
    return TRUE;
  }
  Session s(hdc);
  if (!s.ok()) return FALSE;
  GdiDC* dc = s.dc;
  FontInstance* f = s.inst;
  const FontMetrics& m = f->Metrics();
  UINT align = dc->st.textAlign;
  bool update_cp = (align & TA_UPDATECP) != 0;
  // With TA_UPDATECP the x and y arguments are ignored and the text starts at the DC's current
  // position. From here on all positions are device pixels.
  POINT ref = update_cp ? GdiToDevice(dc, dc->st.curPos.x, dc->st.curPos.y) : GdiToDevice(dc, x, y);

  RECT rc_dev{};
  bool has_rect = lprect && (options & (ETO_OPAQUE | ETO_CLIPPED));
  if (has_rect) {
    POINT a = GdiToDevice(dc, lprect->left, lprect->top), b = GdiToDevice(dc, lprect->right, lprect->bottom);
    rc_dev = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (options & ETO_OPAQUE) TextFillRect(dc, hdc, rc_dev, nullptr, dc->st.bkColor);
  }
  if (c == 0) return TRUE;

  int extra = dc->st.textCharExtra ? TextToDeviceX(dc, dc->st.textCharExtra) : 0;
  std::vector<TextChar>& run = TextScratch(0);
  int width = TextLayout(dc, f, lpString, (int)c, lpDx, extra, &run);

  // Reference point -> pen at the start of the baseline, along the escapement.
  int along = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
  // Offset from the reference point down to the baseline: the ascent for top alignment, minus the
  // descent for bottom. TA_BASELINE includes TA_BOTTOM's bit, as TA_CENTER includes TA_RIGHT's, so
  // the wider flag is compared in full and tested first.
  int down = (align & TA_BASELINE) == TA_BASELINE ? 0 : (align & TA_BOTTOM) ? -m.descent : m.ascent;
  int ox, oy;
  TextPen(f, ref.x, ref.y, along, down, &ox, &oy);
  const RECT* clip = (options & ETO_CLIPPED) && lprect ? &rc_dev : nullptr;
  // The text cell is filled before the glyphs are painted, since filling it afterwards would cover
  // them. ETO_OPAQUE's rectangle is separate and does not depend on the background mode.
  if (dc->st.bkMode == OPAQUE) {
    RECT box;
    if (TextRunBox(f, ox, oy, width, &box)) TextFillRect(dc, hdc, box, clip, dc->st.bkColor);
  }
  TextPaintRun(dc, hdc, f, run.data(), run.size(), ox, oy, clip, dc->st.textColor);
  if (s.font->lf.lfUnderline)
    TextPaintBar(dc, hdc, f, ox, oy, 0, width, m.underline_top, m.underline_thickness, clip, dc->st.textColor);
  if (s.font->lf.lfStrikeOut)
    TextPaintBar(dc, hdc, f, ox, oy, 0, width, m.strikeout_top, m.strikeout_thickness, clip, dc->st.textColor);

  if (update_cp) {
    // The current position moves past the text for left-aligned text and to its start for
    // right-aligned text; centred text leaves it where it was.
    int move = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_RIGHT) ? -width : width;
    // Tenths of a degree to radians: 900 gives a quarter turn, so a move of 40 leaves nx at ref.x
    // and puts ny at ref.y - 40. The sine term is subtracted because device y grows downward. The
    // result is converted back because curPos is kept in logical units.
    double a = f->Escapement() * M_PI / 1800.0;
    int nx = ref.x + (int)std::lround(move * std::cos(a)), ny = ref.y - (int)std::lround(move * std::sin(a));
    dc->st.curPos = GdiToLogical(dc, nx, ny);
  }
  return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  if (c < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, (UINT)c, nullptr);
}
