// The string table: UI strings by id, one UTF-8 file per language (<folder>/<lang>.txt), read on
// first use and converted to the active code page.
//
// File format: one "id<TAB>text" per line, id in decimal; in the text "\n", "\t" and "\\" stand
// for a line feed, a tab and a backslash; lines starting with '#' and blank lines are ignored.
// A malformed line is skipped with a log line; the rest of the file still loads.
//
// Loaded tables are kept for the life of the process (one per folder, language and code page),
// so a string_view handed out stays valid even after the language or code page changes.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/winerror.h"
#include "platform/win32/wintypes.h"

// Generic texts of the platform layer (button and caption texts of message boxes and dialogs).
// The program's own ids are its own affair; these stay out of their ranges.
constexpr UINT IDS_PLATFORM_OK = 900;
constexpr UINT IDS_PLATFORM_CANCEL = 901;
constexpr UINT IDS_PLATFORM_YES = 902;
constexpr UINT IDS_PLATFORM_NO = 903;
constexpr UINT IDS_PLATFORM_ABORT = 904;
constexpr UINT IDS_PLATFORM_RETRY = 905;
constexpr UINT IDS_PLATFORM_IGNORE = 906;
constexpr UINT IDS_PLATFORM_CLOSE = 907;
constexpr UINT IDS_PLATFORM_HELP = 908;
constexpr UINT IDS_PLATFORM_APPLY = 909;
constexpr UINT IDS_PLATFORM_ERROR = 910;
constexpr UINT IDS_PLATFORM_WARNING = 911;
constexpr UINT IDS_PLATFORM_INFORMATION = 912;
constexpr UINT IDS_PLATFORM_TRY_AGAIN = 913;
constexpr UINT IDS_PLATFORM_CONTINUE = 914;

// Language of the table: "zh-TW" (default) or "en"; chosen at start-up ([App] Lang of gox.ini).
void SetResourceLanguage(const char* lang);
std::string GetResourceLanguage();

// Folder that holds the language files (UTF-8 path). Default: $GOX_SOURCE_DIR/resources/strings
// when that variable is set, else the "strings" folder of the data root ($MIRATHOLM_HOME, else
// $XDG_DATA_HOME/miratholm, else ~/.local/share/miratholm). NULL or "" returns to the default.
void SetResourceFolder(const char* folderUtf8);
std::string GetResourceFolder();

// Called once per missing id (per table) with the id and the language; by default a line on
// stderr. NULL restores the default. The logging library hooks in here.
typedef void (*ResourceStringMissingHandler)(UINT id, const char* lang);
void SetResourceStringMissingHandler(ResourceStringMissingHandler handler);

// Looks up string id in the active table (code-page bytes). FALSE when it is missing (reported
// through the handler the first time).
BOOL FindResourceString(UINT id, std::string_view* text);
// The same look-up for an id that may well name no string (a caption an owner may give
// afterwards): a missing one is no fault and is not reported.
BOOL PeekResourceString(UINT id, std::string_view* text);

// Win32's LoadString: copies at most cchBufferMax-1 bytes (never half a double-byte character)
// and a terminator; returns the bytes copied. A missing id gives an empty buffer, 0 and
// ERROR_RESOURCE_NAME_NOT_FOUND; a NULL buffer or cchBufferMax <= 0 gives 0 and
// ERROR_INVALID_PARAMETER. hInstance is ignored: there is one string table.
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
inline int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  return LoadStringA(hInstance, uID, lpBuffer, cchBufferMax);
}
