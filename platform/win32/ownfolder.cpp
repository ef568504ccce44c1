/*
 * Judges folders, sockets and lock files by type, owner and mode bits; the folder checks return
 * the first failed condition as text, and an empty string means none failed.
 */
#include "platform/win32/ownfolder.h"

#include <cerrno>
#include <cstring>

std::string OwnFolderFault(const std::string& dir, const struct stat& st, uid_t user) {
  if (!S_ISDIR(st.st_mode)) return dir + " is not a folder";
  if (st.st_uid != user) return dir + " belongs to another user";
  // Read access does not count: mode 0755 passes, 0775 and 1777 fail.
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return dir + " may be written by other users";
  return std::string();
}

std::string OwnFolderFault(const std::string& dir, uid_t user) {
  if (dir.empty()) return "no runtime folder (XDG_RUNTIME_DIR is not set)";
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return dir + ": " + std::strerror(errno);
  return OwnFolderFault(dir, st, user);
}

bool IsOwnSocket(const struct stat& st, uid_t user) { return S_ISSOCK(st.st_mode) && st.st_uid == user; }

bool IsOwnLockFile(const struct stat& st, uid_t user) { return S_ISREG(st.st_mode) && st.st_uid == user; }
