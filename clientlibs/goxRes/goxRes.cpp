#include "clientlibs/goxRes/goxRes.h"

#include <strings.h>
#include <sys/stat.h>

#include <string>

#include "platform/win32/lasterror.h"
#include "platform/win32/resstrings.h"

namespace {

struct VersionLibrary {
  const char* fileName;
  const char* language;
  LCID locale;
};

// The records are the handles: their addresses never change.
const VersionLibrary kLibraries[] = {
    {"goxVersion.dll", "zh-TW", 1028},
    {"goxVersionTWCN.dll", "zh-CN", 2052},
};

const VersionLibrary* FromHandle(HINSTANCE h) {
  for (const VersionLibrary& lib : kLibraries) {
    if (reinterpret_cast<HINSTANCE>(const_cast<VersionLibrary*>(&lib)) == h) return &lib;
  }
  return nullptr;
}

// The file name of a module path: the part after the last '\', '/' or ':'. The names here are
// ASCII, so a double-byte character can only make a name that matches none of them.
const char* BaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  }
  return base;
}

bool LanguageInstalled(const char* language) {
  std::string file = GetResourceFolder() + "/" + language + ".txt";
  struct stat st;
  return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

HINSTANCE GoxResLoadVersionLibrary(LPCSTR lpszLibFileName) {
  if (lpszLibFileName == nullptr || *lpszLibFileName == '\0') {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const char* name = BaseName(lpszLibFileName);
  for (const VersionLibrary& lib : kLibraries) {
    if (strcasecmp(name, lib.fileName) != 0) continue;
    if (!LanguageInstalled(lib.language)) break;
    SetResourceLanguage(lib.language);
    return reinterpret_cast<HINSTANCE>(const_cast<VersionLibrary*>(&lib));
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

BOOL GoxResFreeVersionLibrary(HINSTANCE hModule) {
  if (FromHandle(hModule) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

LPCSTR GoxResGetLanguage(HINSTANCE hModule) {
  const VersionLibrary* lib = FromHandle(hModule);
  return lib != nullptr ? lib->language : nullptr;
}

LCID GoxResGetLocale(HINSTANCE hModule) {
  const VersionLibrary* lib = FromHandle(hModule);
  return lib != nullptr ? lib->locale : 0;
}
