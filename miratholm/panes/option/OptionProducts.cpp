/*
 * Reads the stock manager's products into a tree of groups, categories and product lists, and
 * keeps a stored choice, written as "group,category,symbol", in line with that tree. The market
 * codes that pass the exchange authorisation check decide which groups enter the tree, so the
 * codes are gathered first and the tree is read with them. A stored path is then checked against
 * the tree, with the first product of the first category as the fallback. The last two functions
 * work on the path text alone and consult no tree.
 */
#include "miratholm/panes/option/OptionProducts.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/system/ExchAuth.h"
#include "miratholm/quote/CStockMgr.h"

namespace {

bool SameText(const std::string& a, const std::string& b) {
  // The size test comes first because std::equal reads as many characters from b as a has. The
  // casts keep bytes above 0x7F from reaching tolower as negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<std::string> Texts(const CStringArray& a) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out.emplace_back(a[i].GetString());
  return out;
}

std::string Join(const std::string& g, const std::string& c, const std::string& s) { return g + "," + c + "," + s; }

}  // namespace

// Matches both names exactly, case included. The pointer leads into the tree, so it lasts only
// while the product lists stay unchanged; null means no list was stored for the pair, which
// differs from an empty list.
const std::vector<OptionProductTree::Product>* OptionProductTree::ProductsOf(const std::string& group,
                                                                             const std::string& category) const {
  for (const auto& [key, list] : products)
    if (key.first == group && key.second == category) return &list;
  return nullptr;
}

const OptionProductTree::Group* OptionProductTree::FindGroup(const std::string& id) const {
  for (const Group& g : groups)
    if (g.id == id) return &g;
  return nullptr;
}

std::vector<std::string> AuthorisedMarketCodes() {
  std::vector<std::string> codes;
  HalpExchInfo* list = nullptr;
  int count = 0;
  if (!HalpGetExch(&list, &count, 1) || !list) return codes;
  // The code field is read for three characters at most, so it needs no terminator.
  for (int i = 0; i < count; ++i)
    if (IsExchAuthorized(list[i].nExchID)) codes.emplace_back(std::string(list[i].szCode, strnlen(list[i].szCode, 3)));
  delete[] list;
  return codes;
}

OptionProductTree ReadOptionProductTree(const std::vector<std::string>& allowedCodes) {
  OptionProductTree tree;
  CStockMgr* mgr = CStockMgr::Get();
  CStringArray codes, ids;
  if (!mgr || !mgr->GetProductGroups(&codes, &ids)) return tree;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    const std::string code = codes[i].GetString();
    if (std::find(allowedCodes.begin(), allowedCodes.end(), code) == allowedCodes.end()) continue;
    OptionProductTree::Group g{code, ids[i].GetString(), {}};
    // A group id met under a second market code keeps its first place.
    if (tree.FindGroup(g.id)) continue;
    CStringArray cats;
    if (mgr->GetProductCategories(ids[i], &cats)) g.categories = Texts(cats);
    for (const std::string& c : g.categories) {
      CStringArray names, symbols;
      // A category whose products can't be read stays in its group but gets no list, so ProductsOf
      // returns null for it.
      if (!mgr->GetProducts(ids[i], CString(c.c_str()), &names, &symbols)) continue;
      std::vector<OptionProductTree::Product> list;
      for (INT_PTR k = 0; k < names.GetSize() && k < symbols.GetSize(); ++k)
        list.push_back({names[k].GetString(), symbols[k].GetString()});
      tree.products.push_back({{g.id, c}, std::move(list)});
    }
    tree.groups.push_back(std::move(g));
  }
  return tree;
}

std::string DefaultProductPath(const OptionProductTree& tree) {
  if (tree.groups.empty() || tree.groups[0].categories.empty()) return std::string();
  const auto& g = tree.groups[0];
  const auto* list = tree.ProductsOf(g.id, g.categories[0]);
  if (!list || list->empty()) return std::string();
  return Join(g.id, g.categories[0], (*list)[0].symbol);
}

std::string ValidateProductPath(const std::string& stored, const OptionProductTree& tree) {
  std::string path = stored;
  const size_t first = path.find(',');
  const size_t last = path.rfind(',');
  // All three parts must be non-empty: "G,C,S" has commas at 1 and 3 and passes, while "G,,S"
  // fails because 2 is not above 1 + 1.
  const bool wellFormed = first != std::string::npos && first >= 1 && last + 1 < path.size() && last > first + 1;
  if (!wellFormed) path = DefaultProductPath(tree);
  const size_t f = path.find(','), l = path.rfind(',');
  if (f == std::string::npos || l == f) return path;
  std::string group = path.substr(0, f), category = path.substr(f + 1, l - f - 1), symbol = path.substr(l + 1);
  // While the tree has no groups, a well-formed stored path comes back untouched, so the choice
  // isn't lost.
  if (tree.groups.empty()) return path;
  const OptionProductTree::Group* found = nullptr;
  for (const auto& g : tree.groups)
    if (SameText(g.id, group)) {
      found = &g;
      // Takes the tree's own spelling, which the exact match in ProductsOf relies on.
      group = g.id;
      break;
    }
  // A category that moved to another group takes that group along.
  const OptionProductTree::Group* withCategory = nullptr;
  for (const auto& g : tree.groups) {
    for (const std::string& c : g.categories)
      if (SameText(c, category)) {
        withCategory = &g;
        category = c;
        break;
      }
    if (withCategory) break;
  }
  if (withCategory) {
    group = withCategory->id;
  } else {
    // The category exists nowhere: the stored group is preferred, then the first group, then the
    // first one that has a category at all.
    const OptionProductTree::Group* g = found ? found : &tree.groups[0];
    if (g->categories.empty()) {
      g = nullptr;
      for (const auto& other : tree.groups)
        if (!other.categories.empty()) {
          g = &other;
          break;
        }
    }
    if (!g) return path;
    group = g->id;
    category = g->categories[0];
  }
  if (const auto* list = tree.ProductsOf(group, category); list && !list->empty()) {
    const bool listed =
        std::any_of(list->begin(), list->end(), [&](const OptionProductTree::Product& p) { return SameText(p.symbol, symbol); });
    // The symbol is replaced only when a non-empty list lacks it; without a list it stays as
    // stored.
    if (!listed) symbol = (*list)[0].symbol;
  }
  return Join(group, category, symbol);
}

std::string ProductPathSymbol(const std::string& path) {
  const size_t l = path.rfind(',');
  return l == std::string::npos ? std::string() : path.substr(l + 1);
}

std::string WithProductPathSymbol(const std::string& path, const std::string& symbol) {
  // Only a path with exactly two commas is changed: "G,C,A" with "B" becomes "G,C,B".
  if (std::count(path.begin(), path.end(), ',') != 2) return path;
  return path.substr(0, path.rfind(',') + 1) + symbol;
}
