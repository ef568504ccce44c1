// The option products a chain pane may show: the product tree of the quote service (groups of a
// market, their categories, and each category's product names with their underlying symbols),
// cut to the markets the login may see, and the stored product path "group,category,symbol"
// that remembers the choice. A stored path that no longer fits the tree or the user's rights is
// repaired step by step, never dropped while something of it still fits.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct OptionProductTree {
  struct Group {
    std::string code, id;  // market code, group id
    std::vector<std::string> categories;
  };
  struct Product {
    std::string name, symbol;
  };
  std::vector<Group> groups;  // in the table's order
  // Products of a group id and category (as listed).
  std::vector<std::pair<std::pair<std::string, std::string>, std::vector<Product>>> products;

  const std::vector<Product>* ProductsOf(const std::string& group, const std::string& category) const;
  const Group* FindGroup(const std::string& id) const;  // exact id
};

// The tree of the stock manager's product table, keeping the groups whose market code is one of
// the allowed codes (none allowed: an empty tree).
OptionProductTree ReadOptionProductTree(const std::vector<std::string>& allowedCodes);
// The market codes of the exchanges the login authorised (the quote service's exchange list
// against the login's exchange rights).
std::vector<std::string> AuthorisedMarketCodes();

// The first group, its first category and that category's first symbol; empty when a step finds
// nothing.
std::string DefaultProductPath(const OptionProductTree& tree);
// The stored path repaired against the tree (see the header comment); a malformed path becomes
// the default one; with no group at all the path is returned as it was.
std::string ValidateProductPath(const std::string& path, const OptionProductTree& tree);
// The symbol after the path's last comma; empty when none.
std::string ProductPathSymbol(const std::string& path);
// The path with the text after its last comma replaced, when it has exactly two commas; else as
// it was.
std::string WithProductPathSymbol(const std::string& path, const std::string& symbol);
