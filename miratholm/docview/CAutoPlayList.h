// Page auto-play lists: named lists of pages (a display name, the URL the main frame opens, the
// seconds it stays shown) kept in AutoPlayList.xml of the user's data folder, and the player
// that walks the chosen list on the main frame's timer.
//
// File: the region's XML declaration, then
//   <AutoPlayList>
//   	<List Name = '..' ID = '..' >
//   		<Item Name = '..' Url = '..' Time = '..' />
//   	</List>
//   </AutoPlayList>
// with the attribute values XML-escaped. A list's ID (a GUID text) never changes and names it
// for replacement and deletion. Every save replaces the file whole.
//
// UI thread only.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/xml/msxml.h"

class CAutoPlayItem {
 public:
  CAutoPlayItem() = default;
  CAutoPlayItem(const CString& strName, const CString& strUrl, int nTime)
      : m_strName(strName), m_strUrl(strUrl), m_nTime(nTime) {}
  const CString& GetName() const { return m_strName; }
  const CString& GetUrl() const { return m_strUrl; }
  int GetTime() const { return m_nTime; }
  void SetName(const CString& s) { m_strName = s; }
  void SetUrl(const CString& s) { m_strUrl = s; }
  void SetTime(int n) { m_nTime = n; }
  bool operator==(const CAutoPlayItem& o) const {
    return m_strName == o.m_strName && m_strUrl == o.m_strUrl && m_nTime == o.m_nTime;
  }
  void WriteXml(CString& strText) const;
  void ReadXml(const MSXML2::IXMLDOMNode& element);

 private:
  CString m_strName, m_strUrl;
  int m_nTime = 10;
};

class CAutoPlayList {
 public:
  const CString& GetName() const { return m_strName; }
  const CString& GetID() const { return m_strID; }
  void SetName(const CString& s) { m_strName = s; }
  void SetID(const CString& s) { m_strID = s; }
  int GetItemCount() const { return (int)m_items.size(); }
  BOOL GetItem(int nIndex, CAutoPlayItem& item) const;
  void AddItem(const CAutoPlayItem& item) { m_items.push_back(item); }
  void AddItem(const CString& strName, const CString& strUrl, int nTime) { m_items.emplace_back(strName, strUrl, nTime); }
  BOOL RemoveItem(int nIndex);
  void RemoveAllItems() { m_items.clear(); }
  void WriteXml(CString& strText) const;
  void ReadXml(const MSXML2::IXMLDOMNode& element);

 private:
  CString m_strName, m_strID;
  std::vector<CAutoPlayItem> m_items;
};

class CAutoPlayListSet {
 public:
  int GetCount() const { return (int)m_lists.size(); }
  BOOL GetAt(int nIndex, CAutoPlayList*& pList) const;
  int IndexOfID(const CString& strID) const;
  BOOL FindByID(const CString& strID, CAutoPlayList*& pList) const;
  // Takes the list over; FALSE for NULL.
  BOOL Add(CAutoPlayList* pList);
  BOOL RemoveByID(const CString& strID);
  // The new list takes the old one's place; the old one is deleted.
  BOOL ReplaceAt(int nIndex, CAutoPlayList* pList);
  BOOL ReplaceByID(const CString& strID, CAutoPlayList* pList);
  BOOL ContainsName(const CString& strName) const;
  BOOL GetNameAndID(int nIndex, CString& strName, CString& strID) const;
  BOOL GetNameByID(const CString& strID, CString& strName) const;
  void RemoveAll();

  // The file of a folder (program path); FALSE when it cannot be written or read.
  BOOL Save(const CString& strFolder) const;
  BOOL Load(const CString& strFolder);
  CString Format() const;

  void SetSelected(int nKey, int nIndex) { m_selected[nKey] = nIndex; }
  int GetSelected(int nKey) const;

  // Rewrites the file with every line trimmed and every strFrom replaced by strTo; nothing
  // when either is empty or there is no file.
  static void ReplaceInFile(const CString& strFrom, const CString& strTo, const CString& strFolder);

 private:
  std::vector<std::unique_ptr<CAutoPlayList>> m_lists;
  std::map<int, int> m_selected;
};

// The process-wide set, loaded from the user's data folder at start.
CAutoPlayListSet& GetAutoPlayListSet();
// A new list ID: the text of a new GUID.
CString NewAutoPlayListID();

// Plays a list: Start gives the first URL; each Tick of the main frame's timer counts the shown
// page's seconds down and gives the next URL when they are over, the list starting again after
// its last page. A list without items plays nothing.
class CAutoPlayer {
 public:
  // FALSE (nothing to play) for a list without items.
  BOOL Start(const CAutoPlayList& list, CString& strUrl);
  void Stop() { m_items.clear(); }
  BOOL IsPlaying() const { return !m_items.empty(); }
  // nElapsedMs since the last tick; TRUE with the URL to open when the page changes.
  BOOL Tick(int nElapsedMs, CString& strUrl);
  int GetCurrentIndex() const { return m_nIndex; }

 private:
  std::vector<CAutoPlayItem> m_items;
  int m_nIndex = 0;
  int m_nLeftMs = 0;
};
