// Windows paths of the program mapped to POSIX paths at the boundary with Linux.
//
// The program builds paths the Windows way ("USER\UID\x.uid", "C:\...\LOG\", "..\Plugin\a.dll")
// in the active code page. The mapping:
// - the text is converted from the active code page to UTF-8; '\' and '/' both separate;
//   repeated separators collapse; "." and ".." are resolved lexically;
// - "C:\..." (any case) and a path starting with a single '\' map under the data root (the
//   program folder); "Z:\..." maps to the POSIX root "/" (so any Linux path has a Windows name);
//   other drive letters do not exist (empty result, ERROR_PATH_NOT_FOUND);
// - a path starting with '/' is already a POSIX path (tests and Linux callers pass those);
// - a relative path is taken relative to the current directory;
// - each component that exists on disk is looked up ignoring ASCII case, so "User\UID" finds
//   "USER/uid"; the first component that does not exist ends the look-up and the rest is kept as
//   written (so a file about to be created gets the caller's spelling).
// Results of the case look-up are cached per directory and checked against the directory's
// modification time, so a hot path does a stat per component, not a directory scan.
#pragma once
#include <string>
#include <string_view>

#include "platform/win32/wintypes.h"

// The POSIX path (UTF-8) for a Windows path; empty (and SetLastError) for an unmappable path:
// NULL or empty text (ERROR_PATH_NOT_FOUND), an unknown drive (ERROR_PATH_NOT_FOUND), a UNC
// path (ERROR_BAD_NETPATH), text that does not convert (ERROR_INVALID_NAME).
std::string PosixPathFromWin(LPCSTR winPath);
// The Windows path (active code page) for a POSIX path: under the data root "C:\...", else
// "Z:\..."; a relative POSIX path keeps being relative, with '\' separators.
std::string WinPathFromPosix(std::string_view posixPath);

// The per-user data root (POSIX, no trailing '/'): $MIRATHOLM_HOME, else $XDG_DATA_HOME/miratholm,
// else ~/.local/share/miratholm. Read from the environment on each call (cheap), so tests can
// point it elsewhere; created (0700) when missing.
std::string GetDataRoot();
// Copies the files and folders of resourcesDir (POSIX path) into the data root, each one only
// when it does not exist there yet: user files are never overwritten, so it is safe to run at
// every start. FALSE (and SetLastError) when resourcesDir cannot be read or a copy fails.
BOOL SeedDataRoot(const char* resourcesDir);

// The user's home folder (POSIX): $HOME, else the user database's entry for this user; empty when
// neither names one.
std::string UserHomeDir();

// Drops the cached case look-ups (after another process renamed folders, for instance).
void FlushPathMapCache();
