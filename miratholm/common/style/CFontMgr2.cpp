/*
 * Hands out GDI fonts by kind, face and size, making each on its first request and keeping it for
 * later ones. A request by kind passes through Resolve, which fills in a missing face or size and
 * settles the weight, then through GetFontRefByFace to DoGetFontRef, which calls CreateFontRef on
 * a miss; CreateFont takes the same path around the cache. m_fonts finds a font by key and
 * m_ageList holds the same fonts for eviction, so the two must change together. Requests that name
 * no face need the defaults that Init or the setters put in place.
 */
#include "miratholm/common/style/CFontMgr2.h"

#include <cstdio>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

// Must stay in ascending order: the last entry is read as the largest size, and the step functions
// take a higher index for a larger size.
const int kFontSizes[kFontSizeCount] = {10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 30, 32};

namespace {

// Matches exactly, without rounding: 16 gives 6, while 17 gives -1.
int SizeIndex(int size) {
  for (int i = 0; i < kFontSizeCount; ++i)
    if (kFontSizes[i] == size) return i;
  return -1;
}

CString UiString(UINT id) {
  std::string_view text;
  if (!FindResourceString(id, &text)) return CString();
  return CString(text.data(), static_cast<int>(text.size()));
}

// Returns 1 even for a face it skips, because 0 would end the enumeration. Names starting with '@'
// are the variants for vertical writing. A face reported once per character set ends up as one
// entry, since SetAt overwrites.
int CALLBACK CollectFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM param) {
  if (!(type & TRUETYPE_FONTTYPE)) return 1;
  const auto* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
  const char* name = reinterpret_cast<const char*>(elf->elfFullName);
  if (!name[0] || name[0] == '@') return 1;
  reinterpret_cast<CMapStringToString*>(param)->SetAt(name, name);
  return 1;
}

// The installed faces named `face` (every face when it is empty) into `out`. Each face enumerated
// is opened and measured, so the whole list is read only when someone asks for it.
void CollectFaces(const char* face, CMapStringToString* out) {
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  LOGFONTA lf = {};
  lf.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  EnumFontFamiliesExA(screen, &lf, CollectFace, reinterpret_cast<LPARAM>(out), 0);
  ReleaseDC(nullptr, screen);
}

}  // namespace

int GetMaxFontSize() { return kFontSizes[kFontSizeCount - 1]; }

// Without a screen DC the width counts as 0, which gives 12.
int GetDefaultFontSize() {
  HDC screen = GetDC(nullptr);
  const int width = screen ? GetDeviceCaps(screen, HORZRES) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return width < 1024 ? 12 : width == 1024 ? 13 : 14;
}

CFontMgr2* GetFontMgr() {
  static CFontMgr2 mgr;
  return &mgr;
}

CFontMgr2::CFontMgr2() : m_fonts(10), m_ageList(10), m_installed(10) {}

CFontMgr2::~CFontMgr2() { ClearCache(); }

CMapStringToString* CFontMgr2::GetInstalledFaces() {
  // The flag, not an empty map, tells whether the list was read, so a machine that yields no faces
  // is not enumerated on every call.
  if (!m_installedRead) {
    m_installedRead = true;
    CollectFaces("", &m_installed);
  }
  return &m_installed;
}

// Moves by table positions, not pixels: size 15 is at index 5, so three steps up reach index 8,
// which is 20. From 30, five steps up stop at 32.
int CFontMgr2::StepFontSize(int size, int steps) {
  if (size <= 0) return 0;
  const int i = SizeIndex(size);
  if (i < 0) return 0;
  int j = i + steps;
  if (j < 0) j = 0;
  if (j >= kFontSizeCount) j = kFontSizeCount - 1;
  return kFontSizes[j];
}

BOOL CFontMgr2::CanStepFontSize(int size, BOOL up) {
  const int i = SizeIndex(size);
  if (i < 0) return FALSE;
  return up ? i < kFontSizeCount - 1 : i > 0;
}

// Unlike StepFontSize it does not clamp: up from 32 gives 0, not 32.
int CFontMgr2::NextFontSize(int size, BOOL up) {
  const int i = SizeIndex(size);
  if (i < 0) return 0;
  const int j = up ? i + 1 : i - 1;
  return j >= 0 && j < kFontSizeCount ? kFontSizes[j] : 0;
}

// May be called again: it puts the text and digit faces back to their defaults, undoing the
// setters, but keeps a system face already found. Cached fonts stay.
BOOL CFontMgr2::Init() {
  m_textBoldSize = 18;
  m_digitFace = UiString(36022);
  m_digitBoldSize = 10;
  // The faces are read again when next asked for.
  m_installed.RemoveAll();
  m_installedRead = false;
  if (m_systemFace.IsEmpty()) {
    // Only the preferred face is looked for at the start.
    const CString preferred = UiString(36021);
    CMapStringToString one(10);
    CString found;
    if (!preferred.IsEmpty()) CollectFaces(preferred, &one);
    // Counts as installed only if a TrueType face reported the very same full name. Otherwise the
    // whole list is read, and if that is empty too, the system face stays empty and the next Init
    // searches again.
    if (one.Lookup(preferred, found)) m_systemFace = preferred;
    else if (!GetInstalledFaces()->IsEmpty()) m_systemFace = ACP("微軟正黑體");
  }
  m_textFace = m_systemFace;
  return TRUE;
}

void CFontMgr2::SetDefaultTextFace(const char* face) {
  if (face && *face) m_textFace = face;
}

void CFontMgr2::SetDefaultDigitFace(const char* face) {
  if (face && *face) m_digitFace = face;
}

CFontSetting* CFontMgr2::GetDefaultFontSetting() {
  m_defaultSetting.SetFontSize(GetPaintHost()->GetDefaultFontSize());
  return &m_defaultSetting;
}

CFontRef* CFontMgr2::GetMaxTextFont() {
  CFontRef* font = nullptr;
  return GetTextFont(GetMaxFontSize(), &font) ? font : nullptr;
}

// The order matters: the kind picks the default face, and the size must be final before it is
// compared with the bold limit. Kind 5 with size 0 on a 1920-pixel screen becomes the text face at
// 14, not bold; kind 1 there is bold, as 14 is at least 10.
BOOL CFontMgr2::Resolve(int& kind, CString& face, int& size) {
  if (kind < 0 || kind > 2) kind = 0;
  if (face.IsEmpty()) face = kind == 0 ? m_textFace : m_digitFace;
  if (size <= 0) size = GetDefaultFontSize();
  switch (kind) {
    case 0: return size >= m_textBoldSize;
    case 1: return size >= m_digitBoldSize;
    default: return TRUE;
  }
}

BOOL CFontMgr2::GetFontRef(int kind, const char* face, int size, CFontRef** out) {
  if (!out) return FALSE;
  CString f = face ? face : "";
  const BOOL bold = Resolve(kind, f, size);
  return GetFontRefByFace(f, size, bold, out);
}

BOOL CFontMgr2::CreateFont(int kind, const char* face, int size, CFontRef** out) {
  if (!out) return FALSE;
  CString f = face ? face : "";
  const BOOL bold = Resolve(kind, f, size);
  return CreateFontByFace(f, size, bold, out);
}

// Refused arguments leave *out as it was; a font that cannot be made sets it to null.
BOOL CFontMgr2::GetFontRefByFace(const char* face, int size, BOOL bold, CFontRef** out) {
  if (!face || !*face || size <= 0 || !out) return FALSE;
  *out = DoGetFontRef(face, size, bold);
  return *out != nullptr;
}

BOOL CFontMgr2::CreateFontByFace(const char* face, int size, BOOL bold, CFontRef** out) {
  if (!face || !*face || size <= 0 || !out) return FALSE;
  *out = CreateFontRef(face, size, bold);
  return *out != nullptr;
}

// The font comes back with no reference taken. A caller that keeps it must call AddRef, or a later
// request that makes a new font may delete it.
CFontRef* CFontMgr2::DoGetFontRef(const char* face, int size, BOOL bold) {
  char key[LF_FACESIZE + 32];
  // The face is cut to the length CreateFontRef also uses, so names that differ only beyond it
  // share one entry.
  std::snprintf(key, sizeof(key), "%.*s,%d,%d", LF_FACESIZE - 1, face, size, bold ? 1 : 0);
  void* found = nullptr;
  // A hit does not move the font in m_ageList, so age means time since creation or since the last
  // reprieve, not since the last use.
  if (m_fonts.Lookup(key, found) && found) return static_cast<CFontRef*>(found);
  CFontRef* font = CreateFontRef(face, size, bold);
  if (!font) return nullptr;
  m_ageList.AddHead(font);
  font->SetKey(key);
  m_fonts.SetAt(key, font);
  // At most one font goes per creation. With 51 fonts, an unreferenced tail brings the count back
  // to 50; a referenced one moves to the head, so the next creation examines a different font.
  if (m_ageList.GetCount() > kMaxCachedFonts) {
    auto* oldest = static_cast<CFontRef*>(m_ageList.RemoveTail());
    if (!oldest || oldest->GetRefCount() != 0) {
      m_ageList.AddHead(oldest);
    } else {
      if (CGoxLog* log = GetPaintHost()->GetAppLog()) (*log)(256).Write("CFontMgr2::DoGetFontRef() delete Cache \n");
      // Must come before the delete, because the key is stored in the font.
      m_fonts.RemoveKey(oldest->GetKey());
      delete oldest;
    }
  }
  return font;
}

CString CFontMgr2::DrawnFace(const char* face) {
  if (!face || !*face) return CString();
  HDC screen = GetDC(nullptr);
  if (!screen) return face;
  LOGFONTA lf = {};
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  HFONT font = CreateFontIndirectA(&lf);
  CString drawn = face;
  if (font) {
    HGDIOBJ old = SelectObject(screen, font);
    char name[LF_FACESIZE] = {0};
    // The count includes the terminating NUL, so 1 or less means no name was given.
    if (GetTextFaceA(screen, LF_FACESIZE, name) > 1) drawn = name;
    // GDI does not delete a font while it is selected into a DC.
    SelectObject(screen, old);
    DeleteObject(font);
  }
  ReleaseDC(nullptr, screen);
  return drawn;
}

CFontRef* CFontMgr2::CreateFontRef(const char* face, int size, BOOL bold) {
  if (!face || !*face || size <= 0) return nullptr;
  LOGFONTA lf = {};
  // The last byte stays zero from the initialiser, so a name cut here is still terminated.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  // A negative height asks for the character height without the internal leading; a positive one
  // would mean the whole cell.
  lf.lfHeight = -size;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  HFONT hFont = CreateFontIndirectA(&lf);
  if (!hFont) return nullptr;
  auto* font = new CFontRef;
  font->SetHFont(hFont);
  HDC screen = GetDC(nullptr);
  // Without a screen DC the font is still returned, with all its metrics 0.
  if (screen) {
    HGDIOBJ old = SelectObject(screen, hFont);
    TEXTMETRICA tm = {};
    GetTextMetricsA(screen, &tm);
    font->SetHeight(tm.tmHeight < 0 ? -tm.tmHeight : tm.tmHeight);
    int widest = 0;
    // Digits may differ in width, so the widest one counts. Measuring eight at a time and rounding
    // up keeps fractions: an extent of 57 gives (57 + 7) / 8 = 8.
    for (char d = '0'; d <= '9'; ++d) {
      char digits[9];
      std::memset(digits, d, 8);
      digits[8] = 0;
      SIZE s = {0, 0};
      GetTextExtentPoint32A(screen, digits, 8, &s);
      if (s.cx > widest) widest = s.cx;
    }
    font->SetDigitWidth((widest + 7) / 8);
    SIZE s = {0, 0};
    GetTextExtentPoint32A(screen, "MMMMWWWW", 8, &s);
    font->SetLatinWidth((s.cx + 7) / 8);
    // Four double-byte characters: eight bytes in the code page.
    const char* sample = ACP("國際股市");
    GetTextExtentPoint32A(screen, sample, static_cast<int>(std::strlen(sample)), &s);
    // This is the width per byte, half a character: four characters of 14 pixels measure 56, which
    // gives 7.
    font->SetDoubleByteWidth((s.cx + 7) / 8);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
  }
  return font;
}

// The map only points at the fonts; the list is what they are deleted through, once each. Pointers
// handed out earlier are invalid afterwards.
void CFontMgr2::ClearCache() {
  m_fonts.RemoveAll();
  while (!m_ageList.IsEmpty()) delete static_cast<CFontRef*>(m_ageList.RemoveHead());
}
