// Structured files: one file of named byte entries (a page or symbol-list package). The
// container is an SQLite database of our own with one table of entries, so every write is a
// transaction: a package is never left half written, and a crash keeps the last complete state.
//
//   ISSFile* f = nullptr;
//   if (ssFileOpen(path, "Test", 0, SSF_CREATE, &f) >= 0) { f->WriteEntry("FileHeadFileCount", &n, 4); f->Release(); }
#pragma once
#include "platform/win32/wintypes.h"

enum : int {
  SSF_READ = 17,    // an existing file, for reading
  SSF_CREATE = 50,  // a new file (an existing one is replaced), for writing
};

// Results of ssFileOpen.
enum : int {
  SSF_OK = 0,
  SSF_E_ARG = -1,       // a missing path, storage name or out pointer, or an unknown mode
  SSF_E_OPEN = -2,      // the file cannot be opened or created
  SSF_E_FORMAT = -3,    // the file is no structured file (or of another storage name)
};

class ISSFile {
 public:
  virtual void Release() = 0;
  virtual BOOL EntryExists(LPCSTR szName) = 0;
  // An empty entry of that name (an existing one is emptied); FALSE in a file opened for reading.
  virtual BOOL CreateEntry(LPCSTR szName) = 0;
  virtual BOOL GetEntrySize(LPCSTR szName, DWORD* pnSize) = 0;
  // Exactly nSize bytes from nOffset; FALSE when the entry is missing or shorter.
  virtual BOOL ReadEntry(LPCSTR szName, void* pBuffer, DWORD nSize, DWORD nOffset) = 0;
  // The entry's whole content becomes these bytes; FALSE in a file opened for reading.
  virtual BOOL WriteEntry(LPCSTR szName, const void* pData, DWORD nSize) = 0;

 protected:
  virtual ~ISSFile() = default;
};

// szPath is a program path (backslashes, data-root drive); szStorage names the kind of
// container and must match when reading; nReserved is 0.
int ssFileOpen(LPCSTR szPath, LPCSTR szStorage, int nReserved, int nMode, ISSFile** ppFile);
