/*
 * Maps Windows face names to installed families by scanning one constant table from the top, where
 * the first matching row wins, and gives the ordered CJK fallback lists. Nothing here changes once
 * built, so the pointers and references handed out last as long as the program. The name lookups
 * share one comparison, so a face found by one of them is found by the other.
 */
#include "platform/gdi/fontmap.h"

namespace {

constexpr const char* kUMingTW = "AR PL UMing TW";
constexpr const char* kUMingHK = "AR PL UMing HK";
constexpr const char* kUMingCN = "AR PL UMing CN";
constexpr const char* kUKaiTW = "AR PL UKai TW";
constexpr const char* kUKaiCN = "AR PL UKai CN";
constexpr const char* kNotoTC = "Noto Sans CJK TC";
constexpr const char* kNotoSC = "Noto Sans CJK SC";
constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";

// The one table. Windows names come first in the traditional, then the simplified editions'
// spellings; both the native and the English names of the CJK faces are listed because programs
// and settings files use either.
const std::vector<FontMapEntry> kTable = {
    {"新細明體", kUMingTW, kSerif},
    {"細明體", kUMingTW},
    {"PMingLiU", kUMingTW, kSerif},
    {"MingLiU", kUMingTW},
    {"細明體_HKSCS", kUMingHK},
    {"MingLiU_HKSCS", kUMingHK},
    {"標楷體", kUKaiTW},
    {"DFKai-SB", kUKaiTW},
    {"微軟正黑體", kNotoTC},
    {"Microsoft JhengHei", kNotoTC},
    {"Microsoft JhengHei UI", kNotoTC},
    {"宋体", kUMingCN},
    {"新宋体", kUMingCN},
    {"SimSun", kUMingCN},
    {"NSimSun", kUMingCN},
    {"仿宋", kUMingCN},
    {"仿宋_GB2312", kUMingCN},
    {"FangSong", kUMingCN},
    {"楷体", kUKaiCN},
    {"楷体_GB2312", kUKaiCN},
    {"KaiTi", kUKaiCN},
    {"黑体", kNotoSC},
    {"SimHei", kNotoSC},
    {"微软雅黑", kNotoSC},
    {"Microsoft YaHei", kNotoSC},
    {"Microsoft YaHei UI", kNotoSC},
    {"Arial", kSans},
    {"Helvetica", kSans},
    {"MS Sans Serif", kSans},
    {"Microsoft Sans Serif", kSans},
    {"Tahoma", kSans},
    {"Segoe UI", kSans},
    {"Verdana", kSans},
    {"System", kSans},
    {"Times New Roman", kSerif},
    {"Times", kSerif},
    {"MS Serif", kSerif},
    {"Courier New", kMono},
    {"Courier", kMono},
    {"Fixedsys", kMono},
    {"Terminal", kMono},
    {"Lucida Console", kMono},
    {"Consolas", kMono},
};

// Folds ASCII letters alone and compares the other bytes of a UTF-8 name exactly: "pmingliu"
// equals "PMingLiU", while the native spellings must match byte for byte.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

}  // namespace

const char* FontMapLookup(std::string_view name, unsigned code_page) {
  // Tested before the scan because no row has an empty name. Page 936 gives the CN Ming face, and
  // every other page the TW one.
  if (name.empty()) return code_page == 936 ? kUMingCN : kUMingTW;
  for (const FontMapEntry& e : kTable)
    if (EqualNoCase(name, e.windows_name)) return e.family;
  return nullptr;
}

// Null covers both a name without a row and a row without a latin family: "PMingLiU" gives
// Liberation Serif, "MingLiU" gives null.
const char* FontMapLatinFamily(std::string_view name) {
  for (const FontMapEntry& e : kTable)
    if (EqualNoCase(name, e.windows_name)) return e.latin;
  return nullptr;
}

bool FontMapIsMarlett(std::string_view name) { return EqualNoCase(name, "Marlett"); }

const std::vector<std::string>& FontMapCjkFallbacks(unsigned code_page) {
  // Both lists hold the same four families, so the code page changes the order tried and not the
  // characters covered.
  static const std::vector<std::string> traditional = {kUMingTW, kNotoTC, kUMingCN, kNotoSC};
  static const std::vector<std::string> simplified = {kUMingCN, kNotoSC, kUMingTW, kNotoTC};
  return code_page == 936 ? simplified : traditional;
}

const std::vector<FontMapEntry>& FontMapEntries() { return kTable; }
