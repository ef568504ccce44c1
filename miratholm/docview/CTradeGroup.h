// The trade groups of the trade desktop: one record per "GroupDoc" of the active trade layout
// (id 500 + trade type), read when the desktop switches to the group. The registry is the
// application's one map from group id to record.
//
// UI thread only.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CXTPPropExchange;

// The five view locations of a group, in this order (x: target group id, y: tab index).
enum TradeViewLocation { kLocOrderView = 0, kLocQueryView, kLocPreOrderView, kLocMatchView, kLocOrderBucket, kLocCount };

class CTradeGroup {
 public:
  // Reads the group from its "GroupDoc" section (loading).
  BOOL Read(CXTPPropExchange* pGroup);
  int GetID() const { return m_nID; }
  BOOL IsHtmlMode() const { return m_bHtmlMode; }
  int GetViewCount() const { return m_nViewCount; }
  BOOL IsPreCreate() const { return m_bPreCreate; }
  int GetInitView() const { return m_nInitView; }
  POINT GetLocation(int nWhich) const;
  // The XML of the section "View-<i>", and its "Description" ("Unkown" when it has none);
  // empty outside the views.
  CString GetViewXML(int i) const;
  CString GetViewCaption(int i) const;

 private:
  int m_nID = 0;
  BOOL m_bHtmlMode = FALSE;
  int m_nViewCount = 0;
  BOOL m_bPreCreate = FALSE;
  int m_nInitView = -1;
  POINT m_locations[kLocCount] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  std::vector<CString> m_viewXml;
  std::vector<CString> m_captions;
};

class CTradeGroupRegistry {
 public:
  CTradeGroup* Find(int nId) const;
  // Drops the record of the id and reads the layout's group of that id again (no record
  // afterwards when the layout has none). FALSE without a layout (nothing changes).
  BOOL Reload(CXTPPropExchange* pLayout, int nId);
  void Clear() { m_groups.clear(); }

 private:
  std::map<int, std::unique_ptr<CTradeGroup>> m_groups;
};

// The application's registry.
CTradeGroupRegistry* GetTradeGroupRegistry();

// The layout's "GroupDoc" section whose "ID" is nId, in the layout's mode (the caller deletes
// it); NULL when there is none.
CXTPPropExchange* FindTradeGroupSection(CXTPPropExchange* pLayout, int nId);
// A property of a trade-layout section, whether written as a child element or an attribute.
BOOL ReadTradeLayoutProp(CXTPPropExchange* pPX, LPCSTR pszName, CString& rValue);
int ReadTradeLayoutInt(CXTPPropExchange* pPX, LPCSTR pszName, int nDefault);
