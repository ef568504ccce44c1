#include "miratholm/session/trade/TradeField.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "clientlibs/goxUtil/CEncryptEngine.h"
#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "platform/win32/pathmap.h"

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A value of [Keys] in an INI file; "" when the file or the value is missing.
std::string KeyOf(const std::string& path, const char* name) {
  std::ifstream in(path);
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      section = line;
      continue;
    }
    size_t eq = line.find('=');
    if (section == "[Keys]" && eq != std::string::npos && Trim(line.substr(0, eq)) == name)
      return Trim(line.substr(eq + 1));
  }
  return std::string();
}

}  // namespace

CString TradeServiceKey(ITSObject* object, LPCSTR name) {
  std::string candidates[3];
  YorvP_TSCONFIG config{};
  if (object && object->GetConfig(&config)) candidates[0] = config.KeyFile;
  if (const char* env = std::getenv("GOX_TSKEYS")) candidates[1] = env;
  candidates[2] = GetDataRoot() + "/TSKeys.ini";
  for (const std::string& path : candidates) {
    if (path.empty()) continue;
    std::string key = KeyOf(path, name);
    if (!key.empty()) return key.c_str();
  }
  return CString();
}

CString TradeServiceFieldKey(ITSObject* object) { return TradeServiceKey(object, "FieldKey"); }

BOOL EncryptTradeServiceField(LPCSTR plain, CString& seed, CString& out, const CString& key, BOOL withDate,
                              BOOL urlEncode, const CString& sharedKey) {
  CString used = key.IsEmpty() ? sharedKey : key;
  if (!plain || used.IsEmpty()) return FALSE;
  if (withDate) {
    char day[16];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(day, sizeof day, "%Y%m%d", &tm);
    used += day;
  }
  CEncryptEngine engine;
  CEncryptSeed s;
  CString cipher;
  if (engine.Init() < 0 || engine.GenSeed(used, s) < 0 || engine.EncryptMessage(s, plain, cipher) < 0) return FALSE;
  seed = s.GetText();
  if (urlEncode) {
    char* encoded = CUrlEncoder::Encode(cipher);
    if (!encoded) return FALSE;
    cipher = encoded;
    CUrlEncoder::Free(encoded);
  }
  out = cipher;
  return TRUE;
}
