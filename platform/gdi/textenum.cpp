// Font enumeration: the screen's scalable faces as EnumFontFamiliesEx reports them. The list is
// the installed families plus the Windows names of the face map (so that settings naming
// "新細明體" or "Arial" find their face in the list), and the Marlett symbol face we draw.
#include <algorithm>
#include <cstring>

#include "platform/gdi/fontmap.h"
#include "platform/gdi/text.h"
#include "platform/gdi/textinternal.h"
#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"

namespace {

// One name offered to the caller. For a face map entry, name is the Windows spelling and family
// the installed face behind it, so requests are matched on name but fonts are realized from
// family.
struct Candidate {
  std::string name;    // active code page
  std::string family;  // installed family (UTF-8)
  bool cjk;
  bool marlett;
};

// Folds only A-Z, so the result does not depend on the locale; other bytes must match exactly.
bool SameName(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// The name in the active code page, or empty when the page cannot spell it or it does not fit a
// LOGFONT.
std::string AcpName(const std::string& utf8) {
  // Converting back and comparing catches a lossy conversion. The longest accepted name is
  // LF_FACESIZE - 1 bytes, which leaves room for the terminator.
  std::string acp = Utf8ToAcp(utf8);
  if (acp.empty() || acp.size() >= LF_FACESIZE || AcpToUtf8(acp) != utf8) return {};
  return acp;
}

// The four East Asian charsets are treated alike: a CJK face matches any of them, whatever the
// active code page.
bool WantCharSet(BYTE charset, const Candidate& c) {
  switch (charset) {
    case DEFAULT_CHARSET:
      return true;
    case SYMBOL_CHARSET:
      return c.marlett;
    case CHINESEBIG5_CHARSET:
    case GB2312_CHARSET:
    case SHIFTJIS_CHARSET:
    case HANGUL_CHARSET:
      return c.cjk;
    default:
      return !c.marlett;
  }
}

// A complete copy of what one callback receives, so nothing it reads depends on the font engine
// lock.
struct Item {
  ENUMLOGFONTEXA elf;
  NEWTEXTMETRICEXA ntm;
};

}  // namespace

int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam, DWORD) {
  if (!lpLogfont || !lpProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<Item> items;
  {
    std::lock_guard<std::mutex> lock(FontEngine::Mutex());
    GdiDC* dc = GdiGetDC(hdc);
    if (!dc) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    char want_buf[LF_FACESIZE];
    // The caller's name may fill the whole field, so the last byte is forced to zero before it is
    // read as a string.
    std::memcpy(want_buf, lpLogfont->lfFaceName, LF_FACESIZE);
    want_buf[LF_FACESIZE - 1] = 0;
    std::string want = want_buf;
    unsigned cp = GetACP();

    std::vector<Candidate> list;
    auto add = [&](const std::string& name, const std::string& family, bool cjk, bool marlett) {
      if (name.empty() || name[0] == '@') return;  // vertical-writing faces are never offered
      // The first entry wins, so an installed family takes precedence over a face map name with
      // the same spelling.
      for (const Candidate& c : list)
        if (SameName(c.name, name.c_str())) return;
      list.push_back(Candidate{name, family, cjk, marlett});
    };
    for (const FontFamilyInfo& f : FontEngine::Families()) add(AcpName(f.family), f.family, f.cjk, false);
    for (const FontMapEntry& e : FontMapEntries()) {
      if (!FontEngine::HasFamily(e.family)) continue;
      bool cjk = false;
      for (const FontFamilyInfo& f : FontEngine::Families())
        if (SameName(f.family, e.family)) cjk = f.cjk;
      add(AcpName(e.windows_name), e.family, cjk, false);
    }
    add("Marlett", "Marlett", false, true);

    for (const Candidate& c : list) {
      if (!want.empty() && !SameName(c.name, want.c_str())) continue;
      if (!WantCharSet(lpLogfont->lfCharSet, c)) continue;
      FontSpec spec;
      spec.family = c.family;
      spec.marlett = c.marlett;
      // The height is the same for all candidates; the lfHeight in the request plays no part in
      // the metrics reported.
      spec.height = -16;
      spec.code_page = cp;
      std::shared_ptr<FontInstance> inst = FontEngine::Realize(spec);
      if (!inst) continue;
      const FontMetrics& m = inst->Metrics();
      Item it{};
      LOGFONTA& lf = it.elf.elfLogFont;
      // TextFillMetrics sees the requested charset here; the field is later overwritten with the
      // tmCharSet it settles on.
      lf.lfCharSet = lpLogfont->lfCharSet;
      TEXTMETRICA tm;
      TextFillMetrics(dc, lf, spec, m, &tm);
      // NEWTEXTMETRICA begins with the fields of TEXTMETRICA, so the block copy fills that part
      // and the ntm fields are set after it.
      std::memcpy(&it.ntm.ntmTm, &tm, sizeof tm);
      it.ntm.ntmTm.ntmFlags = NTM_REGULAR;
      it.ntm.ntmTm.ntmSizeEM = (UINT)m.em;
      it.ntm.ntmTm.ntmCellHeight = (UINT)m.height;
      it.ntm.ntmTm.ntmAvgWidth = (UINT)m.ave_char_width;
      // Bit 31 marks a symbol font, bit 0 Latin 1, bit 18 simplified and bit 20 traditional
      // Chinese. A CJK face under code page 936 gives 0x40001, under other pages 0x100001.
      it.ntm.ntmFontSig.fsCsb[0] =
          c.marlett ? 0x80000000u : (1u | (c.cjk ? (cp == 936 ? 1u << 18 : 1u << 20) : 0u));
      lf.lfHeight = tm.tmHeight;
      lf.lfWidth = tm.tmAveCharWidth;
      lf.lfWeight = FW_NORMAL;
      lf.lfCharSet = tm.tmCharSet;
      lf.lfOutPrecision = OUT_STROKE_PRECIS;
      lf.lfClipPrecision = CLIP_STROKE_PRECIS;
      lf.lfQuality = DRAFT_QUALITY;
      lf.lfPitchAndFamily = (BYTE)((m.fixed_pitch ? FIXED_PITCH : VARIABLE_PITCH) | (tm.tmPitchAndFamily & 0xF0));
      std::memcpy(lf.lfFaceName, c.name.c_str(), c.name.size() + 1);
      std::memcpy(it.elf.elfFullName, c.name.c_str(), c.name.size() + 1);
      std::strcpy((char*)it.elf.elfStyle, "Regular");
      const char* script = c.marlett ? "Symbol" : !c.cjk ? "Western" : cp == 936 ? "CHINESE_GB2312" : "CHINESE_BIG5";
      std::strcpy((char*)it.elf.elfScript, script);
      items.push_back(it);
    }
  }
  // The callback runs unlocked: it may well measure or draw text itself.
  int ret = 1;
  // Zero from the callback ends the enumeration and is returned. If nothing matched, the result
  // stays 1. The pointers refer to this local vector, so they are valid only during the call.
  for (Item& it : items) {
    ret = lpProc(&it.elf.elfLogFont, (const TEXTMETRICA*)&it.ntm, TRUETYPE_FONTTYPE, lParam);
    if (ret == 0) break;
  }
  return ret;
}

// A null name leaves lfFaceName empty, which lists all the faces. The zeroed structure keeps a
// truncated name terminated.
int EnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  if (lpLogfont) std::strncpy(lf.lfFaceName, lpLogfont, LF_FACESIZE - 1);
  return EnumFontFamiliesExA(hdc, &lf, lpProc, lParam, 0);
}
