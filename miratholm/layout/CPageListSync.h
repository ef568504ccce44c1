// The rules by which the cells of a page follow one symbol: the entries of each page's rule text
// ("key:value" separated by ";"). "Warrant", "Warrant_HK", "Preferred", "SplitPage" and "CB" name
// the cells (as "text-cell") that take a symbol, its base symbol or a list; "Com" ("type-items")
// groups cell and tab numbers by the group size of its type. CPageListSync collects the rules of
// every page of a document, once, when its page view is made. UI thread only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

class CPageData;
class CPageViewWnd;
class CPaneWnd;
class CListID;

class CPageRule {
 public:
  CPageRule(const CString& key, const CString& value) : Key(key), Value(value) {}

  // For a "Com" value: stores its groups and answers the type text; empty when the value is
  // malformed (the complete groups before a short last group stay).
  CString Parse();
  // The items of the group "first|second".
  BOOL GetGroup(int first, int second, std::vector<CString>& items) const;
  // The cell numbers of a rule that names cells: the number after the "-" of every item.
  std::vector<int> GetCells() const;
  // The cell of item i; -1 when there is no such item or it names no cell.
  int GetCell(size_t i) const;

  // The group size of a "Com" type; 0 for a type without groups.
  static int GroupSize(int type);

  CString Key;
  CString Value;
  int Type = 0;
  std::map<std::string, std::vector<CString>> Groups;
};

class CPageListSync {
 public:
  // FALSE for no page or an empty rule text.
  BOOL AddPageRules(const CPageData* page, int pageIndex);
  // FALSE for an empty key or value or a key that is none of the six.
  BOOL AddRule(const CString& key, const CString& value, int pageIndex);
  // The "Com" rule of a page and type; NULL when there is none.
  const CPageRule* FindComRule(int pageIndex, int type) const;
  // The group of the cell and tab of a page under its "Com" rule of that type.
  BOOL GetCellGroup(int pageIndex, int type, int cell, int tab, std::vector<CString>& items) const;
  // The rules that name cells (every rule but "Com"), in the order added.
  std::vector<std::shared_ptr<CPageRule>> GetCellRules() const;

  // ---- Applying the rules in a page view ----
  // Every rule that names cells acts on the text (a symbol, "SymbolListChange:" and a list
  // text, or a sort text) in the view's current page; TRUE when there was such a rule.
  BOOL Offer(CListID* list, CPageViewWnd* view, const CString& text);
  void ApplyRule(CListID* list, CPageViewWnd* view, const CPageRule& rule, const CString& text);
  // The cell shows a list (of type 5 by its text) in every tab, or the message of messageId
  // when the text is empty.
  void ShowListInCell(const CString& listText, int cell, CPageViewWnd* view, UINT messageId);
  // A sort text "sort:name,a,b,c;Idxs:..." goes to every ready pane of the cell of item.
  void ApplySort(CListID* list, const CString& text, const CString& item, CPageViewWnd* view);
  // The group of a pane's cell and tab under the "Com" rule of its page and type.
  BOOL GetPaneGroup(const char* key, int type, CPaneWnd* pane, std::vector<CString>& items) const;

 private:
  std::vector<std::shared_ptr<CPageRule>> m_rules;
  std::map<std::string, std::shared_ptr<CPageRule>> m_comRules;
};

// The items of a list text split at ",", empty items dropped.
std::vector<CString> SplitItems(const CString& text, char separator);
