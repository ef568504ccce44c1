// The identity of a symbol list: its kind and id text, with the name and symbols the list had
// when they were last read. Text form "<type>,<id>" (FromString / ToString), so the id of a
// group ("group,sub-group") keeps its own comma. The list form (ToStringForList /
// FromStringForList) carries the name and symbols too, so a list travels to another
// installation whole: "<type>,<id>", the name and the symbols (comma-separated), one per line.
#pragma once
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "platform/mfc/afx.h"

class CGoxSymbolListMgr;

// CListID::GetType values.
enum : int {
  LISTID_DEFAULT = 0,
  LISTID_USER = 1,
  LISTID_GROUP = 2,
  LISTID_SPECIAL = 3,
  LISTID_ALL = 4,
  LISTID_BASEATTR = 5,  // the id text is a comma-separated symbol list
  LISTID_ACCOUNT = 6,
};

// A list id is a CListIDUtil, so settings store it with CAttrSetHelper in its text form.
class CListID : public CListIDUtil {
 public:
  CListID() = default;
  CListID(int nType, LPCSTR szID) { SetData(nType, szID, FALSE); }

  int GetType() const { return m_type; }
  const CString& GetID() const { return m_id; }
  const CString& GetName() const { return m_name; }
  const CString& GetSymbolList() const { return m_symbols; }

  // Sets kind and id; the name and symbols are forgotten. bSave is the caller's wish to keep
  // the id; the value object itself keeps nothing elsewhere.
  void SetData(int nType, LPCSTR szID, BOOL bSave);
  void SetNameAndList(LPCSTR szName, LPCSTR szSymbols);
  // Reads the name and symbols of the list from the manager; FALSE when it does not know it.
  BOOL SetNameAndList(CGoxSymbolListMgr* pMgr);
  // "<type>,<id>" with a type of 0 to 6 and (but for types 0 and 4) a non-empty id.
  BOOL FromString(LPCSTR szText) override;
  CString ToString() const override;
  // The list form: the text form, the name and the symbols, joined by "\n".
  CString ToStringForList() const;
  // Reads the list form; FALSE (nothing changed) for a text without its three lines or whose
  // first line is not a list id. A name or symbol text may be empty.
  BOOL FromStringForList(LPCSTR szText);
  // A symbol group's member named as "<group id>,<member id>" (both not empty) becomes the id
  // of that group list (type 2); FALSE, nothing changed, for any other text.
  BOOL ConvertFromGroupID(LPCSTR szGroupID);
  // Same list: same kind and id text.
  bool operator==(const CListID& o) const { return m_type == o.m_type && m_id == o.m_id; }
  bool operator!=(const CListID& o) const { return !(*this == o); }
  // Lists of the same group: both of type 2 (or 3) and the same text before the first ",".
  BOOL IsEqualGroup(const CListID& o) const;

 private:
  int m_type = LISTID_DEFAULT;
  CString m_id;
  CString m_name;
  CString m_symbols;
};
