// The user's folders of the data root: User, followed by the user's own folder when settings are
// kept per account (the user part), then Page, Layout, Favorite, Recent, Data, Sound. Every
// place that reads or writes a user's file asks here, so one user's pages, layouts and data stay
// in one folder whichever part is set. The part is set after a login and when the per-account
// switch of the system parameters changes; any thread may read it.
#pragma once
#include <string>

#include "platform/mfc/CString.h"

// Sets the user part: empty for the shared folders, a login user id for the account's own. A
// text that is no single folder name (empty, a separator, "." or "..") sets the shared folders:
// it never leads out of User. FALSE then for a non-empty text.
BOOL SetUserFolderPart(const CString& part);
// Counts the changes of the user part: a window that keeps a user folder (a watcher of it, say)
// compares it with the count it last saw to follow a change.
unsigned GetUserFolderGeneration();
// The user part as set: the bare name, or "\" and the name (withSlash); empty when shared.
CString GetUserFolderPart(BOOL withSlash = FALSE);

// <data root>/User, followed by the user part when withPart (POSIX path, no trailing '/').
std::string UserFolderPosix(BOOL withPart = TRUE);
// The user's folder of that name (Page, Layout, Favorite, Recent, Data, Sound; "Data/Goxs"),
// POSIX, made (0700, with the folders above it) when create is set.
std::string UserSubFolderPosix(const char* sub, BOOL create = TRUE);
// The same as a program path (Windows form), as the file dialogs and page files name it.
CString UserSubFolder(const char* sub, BOOL create = TRUE);
