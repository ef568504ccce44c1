// CRecentList: the main frame's list of recently opened documents. A recorded document is
// written as a link file into the user's Recent folder under its title; the list holds the paths
// of those files, persists per user in the frame's settings and is shown as numbered items after
// the placeholder command of a menu.
//
// UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/afx.h"

class CgoxDoc;
class CXTPControl;

// The settings the list is kept in (the frame's registry configuration).
class IRecentListConfig {
 public:
  virtual ~IRecentListConfig() = default;
  virtual int GetInt(LPCSTR szSection, LPCSTR szName, int nDefault) = 0;
  virtual CString GetString(LPCSTR szSection, LPCSTR szName) = 0;
  virtual void WriteInt(LPCSTR szSection, LPCSTR szName, int nValue) = 0;
  virtual void WriteString(LPCSTR szSection, LPCSTR szName, LPCSTR szValue) = 0;
};

inline constexpr UINT kRecentFirstCommand = 57616;
inline constexpr UINT kRecentLastCommand = 57631;
inline constexpr int kRecentFolderLimit = 100;

class CRecentList {
 public:
  // Clears the list and makes size slots (9 for 9 or more, or a negative size); the user key
  // chooses the settings section when settings are kept per account.
  BOOL Initialize(int nSize, const CString& strUserKey = CString(), BOOL bSaveByAccount = FALSE);
  // The Recent folder (no trailing separator) and the extension of its link files.
  void SetFolder(const CString& strFolder, const CString& strExtension);

  void Load(IRecentListConfig* pConfig);
  void Save(IRecentListConfig* pConfig);

  int GetSize() const { return static_cast<int>(m_items.size()); }
  CString GetAt(int nIndex) const;
  void RemoveAt(int nIndex);
  // FALSE for an empty text, a URL, or a path not in the list.
  BOOL Remove(LPCSTR szPath);
  // Writes the document's link file into the Recent folder and puts it first.
  BOOL AddDocument(CgoxDoc* pDoc);
  // Puts a path first: an item with the same display title is replaced, else the oldest drops.
  void AddPath(const CString& strPath);
  // Rebuilds the numbered items after the placeholder control of a menu.
  void BuildMenu(CXTPControl* pPlaceholder, BOOL bAppReady = TRUE);

  CString GetSection() const;
  const CString& GetUserKey() const { return m_strUserKey; }
  BOOL IsSavedByAccount() const { return m_bSaveByAccount; }
  // The file name without its folder, cut at the last '.'.
  static CString DisplayTitle(const CString& strPath);
  // Deletes at most two of the least recently accessed link files while more than nLimit remain.
  static void PruneFolder(const CString& strFolder, const CString& strExtension, int nLimit);

 private:
  std::vector<CString> m_items;
  CString m_strPlaceholderCaption;
  CString m_strUserKey;
  BOOL m_bSaveByAccount = FALSE;
  CString m_strFolder;
  CString m_strExtension;
};
