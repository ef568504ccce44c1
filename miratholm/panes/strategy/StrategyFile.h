// Strategy files: a strategy's legs as an XML document (root "DOzovOrdersFile", one "Orders"
// element of one "Order" per leg unit) in the data root's User/Strategy folder. A file is
// replaced whole (never left half written), and reading checks every field of every order: a
// damaged or foreign file loads nothing and says why.
//
// UI thread only.
#pragma once
#include <string>

#include "miratholm/panes/strategy/StrategyModel.h"

// The folder of strategy files (created when missing; empty when it cannot be).
std::string StrategyFileFolder();
std::string StrategyFileText(const StrategyPack& pack);
// FALSE with the reason when the pack is empty or the file cannot be written.
bool SaveStrategyFile(const std::string& path, const StrategyPack& pack, std::string* error);
// Parses a file's text; FALSE (and an empty pack) with the reason for anything malformed.
bool ParseStrategyFile(const std::string& text, StrategyPack* pack, std::string* error);
bool LoadStrategyFile(const std::string& path, StrategyPack* pack, std::string* error);
