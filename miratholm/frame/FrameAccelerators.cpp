// The main frame's keys: accelerator table 15 with the standard keyboard, 16 with the trading
// keyboard (system parameter KeyBoardType 1), read from the resource folder's accel/<id>.txt.
// The frame translates the keys of its table into commands, and its menus show them as the
// items' key texts.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/user/accel.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT kIdAccelStandard = 15;
constexpr UINT kIdAccelTrading = 16;

// Text that is all blanks comes back empty, since the first loop runs b up to e.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// The virtual key of a name: VK_F1 .. VK_F24, the named keys below, VK_A .. VK_Z, VK_0 .. VK_9.
WORD VirtualKeyOf(const std::string& name) {
  // The digit test keeps the letter key VK_F out of this branch, so it falls through to the
  // single-character case below. VK_F5 gives n = 5 and VK_F1 + 4, while VK_F25 gives 0, which
  // means no key.
  if (name.size() >= 4 && name.compare(0, 4, "VK_F") == 0 && std::isdigit(static_cast<unsigned char>(name[4]))) {
    const int n = std::atoi(name.c_str() + 4);
    return n >= 1 && n <= 24 ? static_cast<WORD>(VK_F1 + n - 1) : 0;
  }
  static const struct {
    const char* name;
    WORD vk;
  } kNames[] = {{"VK_INSERT", VK_INSERT}, {"VK_DELETE", VK_DELETE}, {"VK_RETURN", VK_RETURN}, {"VK_ESCAPE", VK_ESCAPE},
                {"VK_TAB", VK_TAB},       {"VK_SPACE", VK_SPACE},   {"VK_BACK", VK_BACK},     {"VK_HOME", VK_HOME},
                {"VK_END", VK_END},       {"VK_PRIOR", VK_PRIOR},   {"VK_NEXT", VK_NEXT},     {"VK_LEFT", VK_LEFT},
                {"VK_RIGHT", VK_RIGHT},   {"VK_UP", VK_UP},         {"VK_DOWN", VK_DOWN},     {"VK_ADD", VK_ADD},
                {"VK_SUBTRACT", VK_SUBTRACT}, {"VK_MULTIPLY", VK_MULTIPLY}, {"VK_DIVIDE", VK_DIVIDE}};
  for (const auto& k : kNames)
    if (name == k.name) return k.vk;
  // The virtual key codes of A to Z and 0 to 9 equal their ASCII codes, so the character itself is
  // the result. Lower-case letters match nothing and give 0.
  if (name.size() == 4 && name.compare(0, 3, "VK_") == 0 && (std::isupper(static_cast<unsigned char>(name[3])) ||
                                                             std::isdigit(static_cast<unsigned char>(name[3]))))
    return static_cast<WORD>(name[3]);
  return 0;
}

}  // namespace

// Reads "key, command, flags..." and writes *out only when the whole line is valid, so after FALSE
// the caller's entry is unchanged.
BOOL ParseAcceleratorLine(const std::string& line, ACCEL* out) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(Trim(field));
  if (fields.size() < 2 || fields[0].empty()) return FALSE;
  ACCEL a = {};
  BOOL virt = FALSE;
  // The flags start at the third field and may come in any order. One unknown word rejects the
  // line, so a misspelt modifier can't register a key with the wrong combination.
  for (size_t i = 2; i < fields.size(); ++i) {
    if (fields[i] == "VIRTKEY") virt = TRUE;
    else if (fields[i] == "CONTROL") a.fVirt |= FCONTROL;
    else if (fields[i] == "SHIFT") a.fVirt |= FSHIFT;
    else if (fields[i] == "ALT") a.fVirt |= FALT;
    else if (fields[i] == "NOINVERT") a.fVirt |= FNOINVERT;
    else return FALSE;
  }
  const std::string& key = fields[0];
  // A quoted key must be one printable ASCII character other than a space. It is a character code,
  // so it excludes VIRTKEY, which a VK_ name in turn requires.
  if (key.size() == 3 && key.front() == '"' && key.back() == '"' && key[1] > ' ' && key[1] < 0x7F) {
    if (virt) return FALSE;
    a.key = static_cast<WORD>(key[1]);
  } else {
    if (!virt) return FALSE;
    a.key = VirtualKeyOf(key);
    if (a.key == 0) return FALSE;
    a.fVirt |= FVIRTKEY;
  }
  char* end = nullptr;
  const long cmd = std::strtol(fields[1].c_str(), &end, 10);
  // The number must fill the field and fit the WORD in ACCEL: 57665 passes, but 0, 70000 and "12x"
  // fail.
  if (end == fields[1].c_str() || *end != '\0' || cmd <= 0 || cmd > 0xFFFF) return FALSE;
  a.cmd = static_cast<WORD>(cmd);
  *out = a;
  return TRUE;
}

BOOL CMainFrame::RegisterResourceAccelerators(UINT nId) {
  std::string folder = GetResourceFolder();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // The accel folder is a sibling of the resource folder: "data/res/" gives "data/accel/15.txt",
  // and a plain "res" gives "./accel/15.txt".
  const size_t slash = folder.rfind('/');
  const std::string path =
      (slash == std::string::npos ? std::string(".") : folder.substr(0, slash)) + "/accel/" + std::to_string(nId) + ".txt";
  // Binary mode may leave a carriage return at the end of a line; Trim removes it before parsing.
  std::ifstream in(path, std::ios::binary);
  if (!in) return FALSE;
  std::vector<ACCEL> entries;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines count too, so the logged number is the line's place in the file.
    ++number;
    const std::string text = Trim(line);
    if (text.empty() || text.compare(0, 2, "//") == 0) continue;
    ACCEL a;
    // A line that says no key is left out; the others still work.
    if (ParseAcceleratorLine(text, &a)) entries.push_back(a);
    else GoxMainLog()(GOXLOG_ERROR).Write("accelerator table %u line %d is not a key: %s", nId, number, text.c_str());
  }
  // A file without a single valid key registers nothing and counts as a failure.
  return !entries.empty() && UserRegisterAccelerators(MAKEINTRESOURCEA(nId), entries.data(), static_cast<int>(entries.size()));
}

BOOL CMainFrame::LoadFrameAccelerators() {
  const UINT id = GetSysParam().GetKeyBoardType() == 1 ? kIdAccelTrading : kIdAccelStandard;
  // A definition registered before (a test's) stands; else the resource folder's.
  HACCEL table = ::LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(id));
  if (table == nullptr && RegisterResourceAccelerators(id)) table = ::LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(id));
  // On failure this stores null, replacing the table held before.
  m_hAccelTable = table;
  return table != nullptr;
}
