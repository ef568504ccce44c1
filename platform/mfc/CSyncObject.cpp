/*
 * Puts mutexes, events and a critical section behind one lock interface. The mutex and event
 * constructors fill the handle that the base class waits on and closes, while the critical section
 * leaves it null and overrides the wait. CSingleLock works through the virtual Lock and Unlock and
 * keeps in m_bAcquired whether a release is still owed, so the object must outlive the
 * CSingleLock.
 */
#include "platform/mfc/CSyncObject.h"

#include "platform/win32/handles.h"

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)

CSyncObject::CSyncObject(LPCTSTR pstrName) : m_hObject(nullptr) { (void)pstrName; }

CSyncObject::~CSyncObject() {
  // Null for a critical section, and for a mutex or event whose constructor throws: the base
  // destructor runs then too.
  if (m_hObject != nullptr) {
    CloseHandle(m_hObject);
    m_hObject = nullptr;
  }
}

BOOL CSyncObject::Lock(DWORD dwTimeout) {
  return WaitForSingleObject(m_hObject, dwTimeout) == WAIT_OBJECT_0 ? TRUE : FALSE;
}

BOOL CSyncObject::Unlock(LONG lCount, LPLONG lpPrevCount) {
  (void)lCount;
  (void)lpPrevCount;
  return TRUE;
}

CCriticalSection::CCriticalSection() : CSyncObject(nullptr) { InitializeCriticalSection(&m_sect); }

CCriticalSection::~CCriticalSection() { DeleteCriticalSection(&m_sect); }

BOOL CCriticalSection::Lock(DWORD dwTimeout) {
  (void)dwTimeout;
  // Picks the overload without arguments, which enters the section, so this does not call itself.
  return Lock();
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute) : CSyncObject(lpszName) {
  m_hObject = CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName);
  if (m_hObject == nullptr) AfxThrowResourceException();
}

BOOL CMutex::Unlock() { return ReleaseMutex(m_hObject); }

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName) {
  // CreateEventA takes the manual-reset flag before the initial state, the reverse of this
  // constructor's order.
  m_hObject = CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
  if (m_hObject == nullptr) AfxThrowResourceException();
}

BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }
BOOL CEvent::PulseEvent() { return ::PulseEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }
BOOL CEvent::Unlock() { return TRUE; }

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject != nullptr ? pObject->m_hObject : nullptr), m_bAcquired(FALSE) {
  // The initialiser list runs before this check, so it has to test pObject itself.
  if (pObject == nullptr) AfxThrowInvalidArgException();
  if (bInitialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD dwTimeOut) {
  ASSERT(!m_bAcquired);
  if (m_bAcquired) return TRUE;  // taking it twice would leave one unlock short
  m_bAcquired = m_pObject->Lock(dwTimeOut);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  // If the release fails, m_bAcquired stays TRUE and the result is FALSE. With nothing held, no
  // call is made and the result is TRUE.
  if (m_bAcquired) m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount) {
  if (m_bAcquired) m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
  return !m_bAcquired;
}
