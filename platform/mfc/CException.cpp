/*
 * Gives the framework's exceptions their texts, their reporting and their lifetime. ReportError
 * takes the text from the virtual GetErrorMessage, then from a string resource, then from a fixed
 * sentence, and hands it to the installed report procedure or to stderr. The AfxThrow functions
 * throw pointers, so whoever catches one ends its life with Delete, and m_bAutoDelete decides
 * whether that frees anything.
 */
#include "platform/mfc/CException.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)

CException::CException() : m_bAutoDelete(TRUE) {}
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

void CException::Delete() {
  // After this a heap object is gone, so the catcher must read the text before calling Delete.
  if (m_bAutoDelete > 0) delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  // Emptied even though there is no text, so a caller who ignores the FALSE reads an empty string
  // and not stale bytes.
  if (lpszError != nullptr && nMaxError != 0) *lpszError = '\0';
  return FALSE;
}

namespace {
// Null until a procedure is installed; atomic so that one thread can install it while another
// reports.
std::atomic<AFX_REPORT_ERROR_PROC> g_reportErrorProc{nullptr};
}

void AFXAPI AfxSetReportErrorProc(AFX_REPORT_ERROR_PROC pfn) { g_reportErrorProc.store(pfn); }

int AFXAPI AfxReportErrorText(LPCSTR lpszText, UINT nType) {
  // Loaded once, so the pointer tested is the pointer called even if it is replaced in between.
  AFX_REPORT_ERROR_PROC pfn = g_reportErrorProc.load();
  if (pfn != nullptr) return pfn(lpszText, nType);
  std::fprintf(stderr, "%s\n", lpszText != nullptr ? lpszText : "");
  return 1;  // IDOK
}

int CException::ReportError(UINT nType, UINT nMessageID) const {
  char text[512];
  if (GetErrorMessage(text, sizeof(text))) return AfxReportErrorText(text, nType);
  if (nMessageID != 0) {
    char loaded[512];
    // A missing string loads 0 characters and falls through to the fixed sentence.
    if (LoadStringA(nullptr, nMessageID, loaded, sizeof(loaded)) > 0) return AfxReportErrorText(loaded, nType);
  }
  return AfxReportErrorText("An unexpected error occurred.", nType);
}

BOOL AFXAPI AfxCopyErrorText(LPSTR lpszError, UINT nMaxError, LPCSTR text) {
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  size_t n = 0;
  // One byte is kept for the terminator: a buffer of 5 receives "Out " from "Out of memory.".
  const size_t limit = nMaxError - 1;
  while (text[n] != '\0') {
    // A lead byte directly before the terminator counts as a single byte, so the scan cannot step
    // past the end of text. With a limit of 4, three single bytes followed by a double-byte
    // character stop at 3.
    size_t step = (IsDBCSLeadByte((BYTE)text[n]) && text[n + 1] != '\0') ? 2 : 1;
    if (n + step > limit) break;
    n += step;
  }
  std::memcpy(lpszError, text, n);
  lpszError[n] = '\0';
  return TRUE;
}

CMemoryException::CMemoryException() = default;
CMemoryException::CMemoryException(BOOL bAutoDelete) : CException(bAutoDelete) {}
BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  // Written before the buffer is checked, so the help context is set even when the result is
  // FALSE.
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  return AfxCopyErrorText(lpszError, nMaxError, "Out of memory.");
}

CNotSupportedException::CNotSupportedException() = default;
CNotSupportedException::CNotSupportedException(BOOL bAutoDelete) : CException(bAutoDelete) {}
BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  return AfxCopyErrorText(lpszError, nMaxError, "The operation is not supported.");
}

CInvalidArgException::CInvalidArgException() = default;
CInvalidArgException::CInvalidArgException(BOOL bAutoDelete) : CException(bAutoDelete) {}
BOOL CInvalidArgException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  return AfxCopyErrorText(lpszError, nMaxError, "An invalid argument was given.");
}

CResourceException::CResourceException() = default;
CResourceException::CResourceException(BOOL bAutoDelete) : CException(bAutoDelete) {}
BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  return AfxCopyErrorText(lpszError, nMaxError, "A system resource could not be created.");
}

void AFXAPI AfxThrowResourceException() { throw new CResourceException; }

// Out of memory there may be no memory for an exception object either, so the framework
// throws one static object that Delete leaves alone.
void AFXAPI AfxThrowMemoryException() {
  // Built on the first throw and shared by later ones. FALSE is essential, as Delete would
  // otherwise free static storage.
  static CMemoryException s_memoryException(FALSE);
  throw &s_memoryException;
}

void AFXAPI AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AFXAPI AfxThrowInvalidArgException() { throw new CInvalidArgException; }
