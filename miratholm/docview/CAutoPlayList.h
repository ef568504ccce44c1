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

// Plays a list on the main frame's half-second timer. Start only arms it: the first tick opens
// the first page. A tick while the shown page's seconds are not over counts half a second down;
// the tick that finds them over opens the page in turn, takes its seconds and moves to the next
// page, the list starting again after its last page. A page of 3 seconds is therefore followed
// by the next one seven ticks (3.5 s) after it opened, and a page of 0 seconds on the very next
// tick. A list without items plays nothing.
class CAutoPlayer {
 public:
  // FALSE (nothing to play) for a list without items.
  BOOL Start(const CAutoPlayList& list);
  void Stop() {
    m_items.clear();
    m_nIndex = -1;
    m_nLeftHalves = -1;
  }
  BOOL IsPlaying() const { return m_nIndex >= 0 && !m_items.empty(); }
  // One tick of the timer; TRUE with the URL to open when a page opens.
  BOOL Tick(CString& strUrl);
  // The page the next opening shows; -1 when stopped.
  int GetCurrentIndex() const { return m_nIndex; }

 private:
  std::vector<CAutoPlayItem> m_items;
  int m_nIndex = -1;
  int m_nLeftHalves = -1;  // half seconds left of the shown page; -1 when stopped
};
