// A strategy's legs as futures and options orders: one new limit order per contract and side,
// its quantity the leg's contract units times the multiple, at the leg's premium (bought at
// the best ask, sold at the best bid as the strategy window prices them), sent together through
// the trade API's deal manager, whose order form asks the user before anything goes out.
//
// UI thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/panes/strategy/StrategyDeal.h"
#include "miratholm/panes/strategy/StrategyModel.h"
#include "miratholm/panes/strategy/StrategyRules.h"

class CWnd;

// The exchange's contract code of a quote symbol: "FITXA7.TF" gives "TXFA7", "FIMTXF4.TF"
// "MXFF4", "TXO17000M5.TF" "TXO17000M5"; empty for a symbol of another market.
std::string LegContractCode(const std::string& quoteId);

// The orders of the pack for the service and account; FALSE with the reason (and no orders)
// when a leg has no contract code or no price, the pack is empty or the multiple is not 1..999.
bool BuildStrategyOrders(const StrategyPack& pack, const CString& tsid, const CString& account, int multiple,
                         std::vector<COrder>* orders, CString* reason);

// The active service's first futures and options account (empty when none is logged in).
CString StrategyOrderAccount(CString* tsid);

// Builds and sends the orders after the deal manager's confirmation. TRUE when at least one
// went through; *status says what happened (the reason, each order's number or status).
BOOL SendStrategyOrders(const StrategyPack& pack, int multiple, CWnd* owner, CString* status);
// The same for a given service and account.
BOOL SendStrategyOrdersTo(const StrategyPack& pack, int multiple, const CString& tsid, const CString& account, CWnd* owner,
                          CString* status);

// A leg's name in the grids: strike, month and kind of an option ("28100 1月CALL"), "期貨" for a
// futures leg (UTF-8).
std::string LegName(const StrategyLeg& leg);

// A row of the strategy-order grid as its order: the contract's code and the leg's name, its
// side, quantity, price type and price, condition and open/close code and its last market
// price, marked as a strategy leg (the order grids lay it out with its contract button).
COrder LegOrder(const DealLeg& row);

// The row moved to another contract that the market's chain lists (found by its exchange code,
// its side, quantity and order fields kept); FALSE, the row unchanged, for a contract the chain
// does not list.
bool ReplaceLegContract(DealLeg* row, const std::string& quoteId, const RuleMarket& market);

// The ticked rows of the strategy-order grid as orders, each with its row's quantity, price
// type, price, condition and open/close code. FALSE with the reason (and no orders) when no row
// is ticked, a contract cannot be ordered or a limit leg has no price.
bool BuildLegOrders(const std::vector<DealLeg>& rows, const CString& tsid, const CString& account,
                    std::vector<COrder>* orders, CString* reason);
// Sends them after the deal manager's confirmation to the service's futures and options
// account; TRUE when at least one went out. *sentRows (when given) receives the indices of the
// rows whose order went out, in order; a refused row is not among them and *status names it
// with the trade service's reason. *firstSent (when given) receives the first order, with the
// trade API's result, when the deal manager says orders went out; it is left empty otherwise.
// *refusals (when given) receives one line per leg the trade service refused, its contract and
// the service's reason; a send the user declined refuses nothing. Each order is dated by the
// trade API first: while its service does not trade (not logged in) nothing is sent, *status
// takes the trade-stopped text and *stopped (when given) is set.
BOOL SendLegOrders(const std::vector<DealLeg>& rows, CWnd* owner, CString* status,
                   std::vector<size_t>* sentRows = nullptr, std::optional<COrder>* firstSent = nullptr,
                   std::vector<CString>* refusals = nullptr, BOOL* stopped = nullptr);

// An open futures or options position of the account as the trade service lists it: the
// exchange's contract code, the side, the position's kind (the answer's first field) and the
// contracts held.
struct HeldPosition {
  std::string code;
  char side = 'B';
  int kind = 0;
  long long quantity = 0;
};
// The positions of one answer read from its orders: a combination gives both its contracts,
// each with its own side; a position without contracts is dropped.
std::vector<HeldPosition> HeldPositionsOf(const std::vector<COrder>& positions);
// Positions of the same contract, side and kind summed into one, in the order they first came.
std::vector<HeldPosition> MergeHeldPositions(const std::vector<HeldPosition>& positions);
// The strategy-order rows of merged positions (ticked, the position's side and contracts, up to
// the grid's limit): only the index options of the chain and the index futures (regular and
// mini) of its months; anything else is dropped.
std::vector<DealLeg> PositionRows(const std::vector<HeldPosition>& merged, const RuleMarket& market);
