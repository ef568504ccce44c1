// Text, hash, time and path helpers of the session shell and its callers. No state but the
// cached program folder; any thread.
#pragma once
#include <ctime>
#include <string>

#include "miratholm/common/system/Base64.h"  // Base64Encode, Base64Decode
#include "platform/mfc/CTime.h"
#include "platform/win32/wintypes.h"

// MD5 of the text's bytes; min(16, size) digest bytes into out.
BOOL Md5OfText(const char* text, BYTE* out, int size);
// Exactly 14 digits YYYYMMDDhhmmss as local time; FALSE (out untouched) otherwise.
BOOL ParseTimeStamp14(std::string text, CTime* out);
// Compares the versions as text after every "." became "0" ("1.10" is not newer than "1.9").
BOOL IsNewerVersion(std::string a, std::string b, int* equal = nullptr);
BOOL IsSameDay(const CTime& a, const CTime& b);
// Stamps "YYYYMMDD?hhmmss"; FALSE (later untouched) when one is shorter than 15 characters.
BOOL IsLaterStamp(std::string a, std::string b, int* later);
BOOL IsFolder(const char* path);
BOOL IsFile(const char* path);
BOOL HasExeExtension(const char* path);
// Whether the file exists and no other process holds it open (a path without a drive letter is
// the program folder's). The check takes an exclusive lease for a moment, or where the file
// system grants none looks for another process's open descriptor of the file.
BOOL CanOpenExclusive(const char* path);
// Deletes every file of the folder matching the pattern; the first failure ends the run.
void DeleteFiles(std::string folder, std::string pattern);
// The program folder (Windows path, no trailing "\"): the data root, which stands for it here;
// computed once and cached.
std::string& GetModuleFolder(std::string& out, HMODULE module = nullptr);
std::string& GetModuleUserDataFolder(std::string& out, HMODULE module = nullptr);
std::string& GetModuleSoundFolder(std::string& out, HMODULE module = nullptr);
void ConvertLfToCrLf(std::string& text);
// Removes the files of the POSIX folder matching the pattern (Windows wildcards, any case; "*.*"
// and a trailing ".*" also match names without a dot) that were created before limit (the
// earliest time the file system keeps for a file stands for its creation). Recursive: the
// subfolders are purged the same way and removed when left empty. Failures are skipped.
void PurgeOldFiles(const std::string& folder, const std::string& pattern, bool recursive, time_t limit);
