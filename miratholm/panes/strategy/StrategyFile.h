// Strategy files: a strategy's legs as an XML document (root "DOzovOrdersFile", one "Orders"
// element of one "Order" per leg unit) in the data root's User/Strategy folder. A file is
// replaced whole (never left half written), and reading checks every field of every order: a
// damaged or foreign file loads nothing and says why.
//
// UI thread only.
#pragma once
#include <string>

#include <vector>

#include "miratholm/panes/strategy/StrategyDeal.h"
#include "miratholm/panes/strategy/StrategyModel.h"

class CXTPPropExchange;

// The folder of strategy files (created when missing; empty when it cannot be).
std::string StrategyFileFolder();
std::string StrategyFileText(const StrategyPack& pack);
// FALSE with the reason when the pack is empty or the file cannot be written.
bool SaveStrategyFile(const std::string& path, const StrategyPack& pack, std::string* error);
// Parses a file's text; FALSE (and an empty pack) with the reason for anything malformed.
bool ParseStrategyFile(const std::string& text, StrategyPack* pack, std::string* error);
bool LoadStrategyFile(const std::string& path, StrategyPack* pack, std::string* error);

// The strategy-order grid's rows in the view's layout entry: an "Orders" section of one "Order"
// per row (contract, kind, side, strike, expiry, price, quantity, price type, condition,
// open/close, ticked). Storing replaces the section; loading appends the rows that pass every
// check (an index futures or options contract, a known kind and side, a strike for an option,
// a real expiry, a price, a quantity of 1 to the grid's limit, a known price type, condition
// and open/close code) and drops the others. The number of rows loaded.
int ExchangeDealRows(CXTPPropExchange* px, std::vector<DealLeg>* rows);
