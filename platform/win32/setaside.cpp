#include "platform/win32/setaside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace {
std::mutex& NotesLock() {
  static std::mutex m;
  return m;
}
std::vector<SetAsideNote>& Notes() {
  static std::vector<SetAsideNote> notes;
  return notes;
}
}  // namespace

void NoteSetAside(const SetAsideNote& note) {
  std::lock_guard<std::mutex> g(NotesLock());
  // A program that never takes them keeps a bounded list.
  if (Notes().size() < 64) Notes().push_back(note);
}

std::vector<SetAsideNote> TakeSetAsideNotes() {
  std::lock_guard<std::mutex> g(NotesLock());
  std::vector<SetAsideNote> out;
  out.swap(Notes());
  return out;
}

std::string SetAsideNoteText(const SetAsideNote& note) {
  std::string text = note.file + " is damaged; ";
  text += note.aside.empty() ? std::string("it could not be set aside") : "set aside as " + note.aside;
  if (!note.instead.empty()) text += "; " + note.instead;
  return text;
}

bool SetFileAside(const std::string& path, const std::string& instead) {
  const std::string aside = path + ".bad";
  // A database's journal or write-ahead log belongs to it: it goes along, so that a new file made
  // at the old name never takes it for its own.
  for (const char* side : {"-journal", "-wal", "-shm"}) {
    const std::string extra = path + side;
    if (::access(extra.c_str(), F_OK) == 0) std::rename(extra.c_str(), (aside + side).c_str());
  }
  const bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
  NoteSetAside({path, moved ? aside : std::string(), instead});
  return moved;
}
