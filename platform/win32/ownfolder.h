// Whether a folder, a socket or a lock file may be trusted as this user's own: the one check of
// the runtime folders where the program keeps its sockets and locks (the single-instance lock and
// hand-off socket, the companion bridge's sockets). A folder another user owns, or one other users
// may write (a shared folder such as /tmp, or a runtime folder of mode 1777), would let another
// user put a socket or lock of theirs where the program looks. The forms that take what stat read
// decide on it alone, so any owner and mode can be asked about.
#pragma once
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// Empty when the folder is fit; else the reason ("<dir> belongs to another user", ...).
std::string OwnFolderFault(const std::string& dir, uid_t user);
std::string OwnFolderFault(const std::string& dir, const struct stat& st, uid_t user);
// Whether what lstat read at a socket's or lock's name is one of the user's: a socket (lock: a
// regular file) the user owns.
bool IsOwnSocket(const struct stat& st, uid_t user);
bool IsOwnLockFile(const struct stat& st, uid_t user);
