// The layouts of the trade desktop's view groups: per group ("GroupDoc" section of a property
// exchange, keyed by ID) how many views it has, which opens first, whether the views are made up
// front, where the order, query, pre-order, match and order-bucket views sit, and each view's
// section as XML with its description.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CXTPPropExchange;

class CViewGroupLayout {
 public:
  CViewGroupLayout() = default;
  virtual ~CViewGroupLayout() = default;

  // Reads the group from its section; FALSE only without a section.
  BOOL Exchange(CXTPPropExchange* pPX);
  CString GetViewXml(int nIndex) const;
  CString GetViewDescription(int nIndex) const;

  int ID = 0;
  BOOL HtmlMode = FALSE;  // only a stored 1 is TRUE
  int ViewCount = 0;
  int InitView = -1;
  BOOL PreCreate = FALSE;
  POINT OrderView = {-1, -1};
  POINT QueryView = {-1, -1};
  POINT PreOrderView = {-1, -1};
  POINT MatchView = {-1, -1};
  POINT OrderBucket = {-1, -1};

 private:
  std::vector<CString> m_viewXml;
  std::vector<CString> m_descriptions;
};

class CViewGroupLayoutMap {
 public:
  // The GroupDoc sections with this ID; the last one read stays. FALSE without a node.
  BOOL LoadGroup(CXTPPropExchange* pPX, int nId);
  // The same from XML text whose root is "ZophConfig"; FALSE for empty or unreadable text.
  BOOL LoadGroupFromXml(const CString& strXml, int nId);
  CViewGroupLayout* FindGroup(int nId) const;
  void Clear() { m_groups.clear(); }

 private:
  std::map<int, std::unique_ptr<CViewGroupLayout>> m_groups;
};

// The application's one map: the groups loaded from outside the trade desktop's own layout (the
// trade book's group 513). UI thread only.
CViewGroupLayoutMap* GetViewGroupLayoutMap();
