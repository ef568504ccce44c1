// Where page files may be: the page folders of the data root, and nowhere else. A page URL's
// address or a page-save path names a file only when, mapped to the file system, it lies inside
// the data root below a folder named "Page" (System\Page, User\<user>\Page ...), holds no ".."
// and is not a path of another drive or of the Linux root.
#pragma once
#include "platform/mfc/CString.h"

// The program path to open or write for the address (relative addresses are taken inside the
// data root); FALSE, with an empty path, for an address outside the page folders.
BOOL ResolvePageFilePath(const CString& strAddress, CString& strPath);
// TRUE when the address, mapped as ResolvePageFilePath maps it and free of "..", names nothing
// on disk: such an address outside the page folders is a missing page, not a refused one.
BOOL IsPageAddressMissing(const CString& strAddress);
// "http://" + address passes the common web-address check.
BOOL IsWebAddressAllowed(const CString& strAddress);
// The user's data folder of the data root (program path), made when missing.
CString GetUserDataFolderPath();
// When the resource file finds no shipped system files, points it at the rcfile folder beside
// the program's string tables (resources/rcfile of the program's resources).
void EnsureSystemFilesFolder();
