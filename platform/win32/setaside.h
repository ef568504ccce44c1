// Files found damaged and set aside (moved out of the way, kept for inspection) by whichever
// layer reads them: the registry store, the protection key, the resource store, the program's
// settings files. Each layer notes what it set aside and what it does instead; the program
// takes the notes when it can tell the user (its log and its status bar), so that no damaged
// file is met in silence, even one met before the logs are open or on another thread.
#pragma once
#include <string>
#include <vector>

struct SetAsideNote {
  std::string file;     // the damaged file (POSIX path)
  std::string aside;    // where it was moved; empty when it could not be moved
  std::string instead;  // what is done instead, one sentence of the log
  bool logged = false;  // the layer that found it wrote its own log line already
};

// Thread-safe; the notes wait until taken.
void NoteSetAside(const SetAsideNote& note);
// The notes made since the last call, oldest first.
std::vector<SetAsideNote> TakeSetAsideNotes();
// The log's sentence of a note: "<file> is damaged; set aside as <aside>; <instead>".
std::string SetAsideNoteText(const SetAsideNote& note);
// Moves a damaged file to "<path>.bad" (replacing an older one), with its SQLite journal or
// write-ahead log when it has one ("<path>.bad-wal"), and notes it; FALSE when it could not be
// moved (the note says so).
bool SetFileAside(const std::string& path, const std::string& instead);
