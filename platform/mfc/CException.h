// The framework's exceptions. As in MFC they are thrown as pointers to
// objects (throw new CFileException(...)); the catcher calls Delete(), which frees objects made
// on the heap and leaves the static ones alone.
//
//   try { ... } catch (CException* e) { e->GetErrorMessage(text, 256); e->Delete(); }
#pragma once
#include "platform/mfc/CObject.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException();
  explicit CException(BOOL bAutoDelete);
  ~CException() override = default;

  // Frees the object when it was made on the heap (the default); a no-op otherwise.
  void Delete();

  // The text of the error, cut to nMaxError - 1 bytes and zero-terminated; FALSE when the
  // exception has no text.
  virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
  // Shows the text in a message box with the style nType (MB_OK by default); nMessageID is the
  // string shown when the exception has no text of its own. Returns the box's answer.
  virtual int ReportError(UINT nType = 0, UINT nMessageID = 0) const;

  BOOL m_bAutoDelete;
};

// ReportError shows its message through the window side's message box. Until one is installed
// (the window part of the framework does so at start-up), the text goes to stderr and the
// answer is IDOK (1).
typedef int (*AFX_REPORT_ERROR_PROC)(LPCSTR lpszText, UINT nType);
void AFXAPI AfxSetReportErrorProc(AFX_REPORT_ERROR_PROC pfn);
int AFXAPI AfxReportErrorText(LPCSTR lpszText, UINT nType);

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CMemoryException();
  explicit CMemoryException(BOOL bAutoDelete);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

class CNotSupportedException : public CException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  CNotSupportedException();
  explicit CNotSupportedException(BOOL bAutoDelete);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

// Thrown by the collections for an index out of range, as newer versions of MFC do (older ones
// only asserted and then read or wrote outside the array).
class CInvalidArgException : public CException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  CInvalidArgException();
  explicit CInvalidArgException(BOOL bAutoDelete);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

// Thrown when a system object (an event, a mutex) cannot be made.
class CResourceException : public CException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  CResourceException();
  explicit CResourceException(BOOL bAutoDelete);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowResourceException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();

// Copies text into an error buffer as GetErrorMessage does: cut to nMaxError - 1 bytes, never
// splitting a double-byte character, and zero-terminated. FALSE for a NULL or empty buffer.
BOOL AFXAPI AfxCopyErrorText(LPSTR lpszError, UINT nMaxError, LPCSTR text);
