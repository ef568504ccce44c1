// Copying a registry key with everything below it to another place, for the start-up
// maintenance of the product's settings keys (from HKEY_LOCAL_MACHINE to HKEY_CURRENT_USER, and
// between a user's setting keys), and deleting a key tree.
//
// The copy keeps the tree as it is: every sub-key lands at the same place below the destination
// and every value (of any type) in the copy of its own key. It is made only into a destination
// that is missing or empty (no sub-key, no value), so nothing there is ever overwritten; the
// source is deleted afterwards only when asked and only when everything was copied.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/registry.h"

// Deletes the key and everything below it, depth first. Nothing for a NULL root or an empty
// path. A key that cannot be deleted ends the walk (it is never tried again), so the call always
// ends; FALSE then, TRUE when the whole tree is gone.
BOOL DeleteRegistryKeyTree(HKEY hRoot, const char* szPath);

class CRegistryKeyCopier {
 public:
  CRegistryKeyCopier();
  virtual ~CRegistryKeyCopier();

  // strExclude: a sub-key name (at any depth) that is neither copied nor deleted with the
  // source, such as the destination's own name when it lies inside the source.
  void SetKeys(HKEY hSrcRoot, CString strSrcPath, HKEY hDstRoot, CString strDstPath, CString strExclude);
  // FALSE when a root or a path is missing; TRUE otherwise, also when the destination was not
  // empty (then nothing is copied and nothing deleted).
  virtual BOOL Copy(BOOL bDeleteSource);
  // Creates or opens the destination key and sets a string (REG_SZ) or DWORD value there; FALSE
  // when the key cannot be created or the value not set.
  virtual BOOL WriteStringValue(const char* szName, const char* szText);
  virtual BOOL WriteDwordValue(const char* szName, DWORD dwValue);

  // FALSE when some key or value could not be copied in the last Copy.
  BOOL CopiedAll() const { return m_bCopiedAll; }

 protected:
  BOOL CopyTree(const CString& strSrc, const CString& strDst);
  BOOL CopyValues(HKEY hSrc, const CString& strDst);
  BOOL DestinationIsEmpty();
  // Deletes the source tree except the kept sub-keys; TRUE when the key itself is gone.
  BOOL DeleteSource(HKEY hParent, const CString& strRel, const CString& strFull);
  bool IsKept(const char* szName, const CString& strFull) const;

  CString m_strExclude;
  HKEY m_hSrcRoot;
  CString m_strSrcPath;
  HKEY m_hDstRoot;
  CString m_strDstPath;
  BOOL m_bCopiedAll;
};
