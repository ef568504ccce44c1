/*
 * Maps Win32 error codes and errno values to the framework's cause codes, throws them as
 * exceptions and words them for the user. ThrowOsError and ThrowErrno pick the cause and pass it
 * to AfxThrowFileException, which throws a pointer to an object made with new, so whoever catches
 * it must call Delete. The cause later selects the sentence in GetErrorMessage, while the system
 * error is only stored for the handler to inspect.
 */
#include "platform/mfc/CFileException.h"

#include <cerrno>

#include "platform/win32/lasterror.h"

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName != nullptr ? lpszArchiveName : "") {}

// Many codes share one cause, so the mapping cannot be reversed; a handler that needs the exact
// error reads m_lOsError. Codes without a case, such as 9999, give genericException.
int PASCAL CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_NO_MORE_FILES:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case 17:   // ERROR_NOT_SAME_DEVICE
    case 53:   // ERROR_BAD_NETPATH
    case 67:   // ERROR_BAD_NET_NAME
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case 12:   // ERROR_INVALID_ACCESS
    case ERROR_WRITE_PROTECT:
    case 29:   // ERROR_WRITE_FAULT
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_BUSY:
    case 82:   // ERROR_CANNOT_MAKE
      return accessDenied;
    case 11:   // ERROR_BAD_FORMAT
      return invalidFile;
    case 16:   // ERROR_CURRENT_DIRECTORY
    case ERROR_DIR_NOT_EMPTY:
      return removeCurrentDir;
    case 25:   // ERROR_SEEK
    case 30:   // ERROR_READ_FAULT
    case 131:  // ERROR_NEGATIVE_SEEK
    case 132:  // ERROR_SEEK_ON_DEVICE
      return badSeek;
    case ERROR_NOT_READY:
    case 23:   // ERROR_CRC
    case ERROR_OPERATION_ABORTED:
    case ERROR_IO_INCOMPLETE:
    case ERROR_IO_PENDING:
      return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case 167:  // ERROR_LOCK_FAILED
      return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
  }
}

// Differs from the Win32 table in places: EBADF gives invalidFile, whereas ERROR_INVALID_HANDLE
// gives fileNotFound. Zero has no case here and ends up as genericException.
int PASCAL CFileException::ErrnoToException(int nErrno) {
  switch (nErrno) {
    case EPERM:
    case EACCES:
      return accessDenied;
    case EBADF: return invalidFile;
    case EDEADLK: return sharingViolation;
    case EMFILE: return tooManyOpenFiles;
    case ENOENT:
    case ENFILE:
      return fileNotFound;
    case ENOSPC: return diskFull;
    case EINVAL:
    case EIO:
      return hardIO;
    default: return genericException;
  }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  // Zero is caught first because OsErrorToException would turn it into none, and the exception
  // would then report that no error occurred.
  int cause = lOsError == 0 ? genericException : OsErrorToException(lOsError);
  AfxThrowFileException(cause, lOsError, lpszFileName);
}

void PASCAL CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
  // The cause comes from the errno value itself, but the stored error is its Win32 equivalent, so
  // handlers can compare m_lOsError with ERROR_ codes whichever function threw.
  AfxThrowFileException(nErrno == 0 ? genericException : ErrnoToException(nErrno), (LONG)Win32ErrorFromErrno(nErrno),
                        lpszFileName);
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  // "%1" stands for the file name.
  static const char* const kTexts[] = {
      "No error occurred.",
      "An unknown error occurred while accessing %1.",
      "%1 was not found.",
      "%1 contains an incorrect path.",
      "%1 could not be opened because too many files are open.",
      "Access to %1 was denied.",
      "An incorrect file handle was associated with %1.",
      "%1 could not be removed because it is the current folder.",
      "%1 could not be created because the folder is full.",
      "Seeking failed on %1.",
      "A hardware input/output error was reported while accessing %1.",
      "A sharing violation occurred while accessing %1.",
      "A locking violation occurred while accessing %1.",
      "The disk was full while accessing %1.",
      "An attempt was made to access %1 past its end.",
  };
  // The cause is the index into kTexts, so the texts must stay in the order of the enum, 0 to 14.
  // m_cause is public and may hold any number; one outside the table, say 99, gets the text of
  // genericException.
  int cause = (m_cause >= 0 && m_cause < (int)_countof(kTexts)) ? m_cause : genericException;
  // Without a name the sentence still reads properly: "an unnamed file was not found."
  CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
  CString text(kTexts[cause]);
  text.Replace("%1", name);
  return AfxCopyErrorText(lpszError, nMaxError, text);
}
