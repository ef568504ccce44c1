// Copying a registry key with everything below it to another place, for the start-up
// maintenance of the product's settings keys (from HKEY_LOCAL_MACHINE to HKEY_CURRENT_USER, and
// between a user's setting keys), and deleting a key tree.
//
// The copy keeps the tree as it is: every sub-key lands at the same place below the destination
// and every value (of any type) in the copy of its own key. It is made only into a destination
// that is missing or empty (no sub-key, no value), so nothing there is ever overwritten; the
// source is deleted afterwards only when asked and only when everything was copied.
#pragma once
#include <vector>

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

  // Copies the source key's own values (any type and size) into the destination key, created
  // when missing, over values of the same name; sub-keys are not copied. With bDeleteSource the
  // source key's tree goes afterwards, only when every value was copied. FALSE when a root or a
  // path is missing or some value could not be copied (Failures() says which).
  BOOL MergeValues(BOOL bDeleteSource);

  // FALSE when some key or value could not be copied in the last Copy or MergeValues.
  BOOL CopiedAll() const { return m_bCopiedAll; }
  // What the last Copy or MergeValues could not copy: "<source key>" for a key that could not be
  // read or created, "<source key>: <value name>" for a value.
  const std::vector<CString>& Failures() const { return m_failures; }

 protected:
  BOOL CopyTree(const CString& strSrc, const CString& strDst);
  BOOL CopyValues(HKEY hSrc, const CString& strSrc, const CString& strDst);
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
  std::vector<CString> m_failures;
};
