// The legs of the strategy-order grid: one row per leg with its contract, side, quantity,
// price (limit or market), order condition and open/close code, and the bulk edits of the
// grid: strikes moved to the next listed strike, quantities multiplied, conditions set for all
// legs, prices from the quotes. Plain data; the view keeps its rows here. UI thread only.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "miratholm/panes/option/OptionChain.h"
#include "miratholm/panes/strategy/StrategyAnalysis.h"
#include "miratholm/panes/strategy/StrategyModel.h"

constexpr int kDealMaxQuantity = 1000;

struct DealLeg {
  StrategyLeg leg;           // contract, kind, side, strike, expiry; premium = the order price
  int quantity = 1;          // 1..1000
  int priceType = 0;         // 0 limit, 4 market
  char cond = 'R';           // 'R' ROD, 'I' IOC, 'F' FOK
  int openClose = 0;         // 0 new, 1 close
  bool checked = true;
  bool priceSet = false;     // a quote or the user has given the price
  double market = 0;         // the last market price shown
  int colour = -1;           // the analysis palette's entry, taken when first drawn
};

// A pack's legs as rows (a leg of two units becomes one row of quantity 2 when it follows the
// same contract and side).
std::vector<DealLeg> DealLegsOfPack(const StrategyPack& pack);

// The ticked rows as a strategy pack, each row's quantity as repeated units.
StrategyPack CheckedPack(const std::vector<DealLeg>& rows);

// The rows as the analysis values them: a market-priced row at its last market price (its
// order carries none), the others at their own price.
std::vector<DealLeg> ValuedRows(const std::vector<DealLeg>& rows);

// Moves every option leg to the next strike of its kind in its month (up or down). When one
// leg has no further strike in that direction nothing moves; FALSE then. Futures stay.
bool ShiftStrikes(std::vector<DealLeg>* rows, const OptionChain& chain, bool up);

// Multiplier m: 1 resets every quantity to 1, any other multiplies, capped at 1000.
void MultiplyQuantities(std::vector<DealLeg>* rows, int m);

// A quantity typed into the grid, pulled into 1..1000.
int ClampQuantity(long long typed);

// Sets every leg's condition; ROD turns market-priced legs back into limit legs.
void SetAllConditions(std::vector<DealLeg>* rows, char cond);

// The conditions a leg of that price type may take, in order: ROD (limit only), IOC, FOK.
std::vector<char> ConditionChoices(int priceType);

// Switches one leg between limit and market: market clears the price and turns ROD into IOC,
// limit takes the given quote price and ROD.
void SetPriceType(DealLeg* row, int priceType, double quote);

// The statistics list's figures of the ticked legs (its column 1, rows 0-9), from the look-up's
// statistics (CalcStrategyStats, the parameter its band): the net premium "%.2f"; the
// underlying's price; the expected profit "%.2f"; the break-evens "%.2f" joined with ","; the
// chance of profit "%.2f%%"; the largest profit, its price, the largest loss and its price
// "%.0f"; the largest profit over the largest loss "%.2f" (noRatio without a loss). Without legs
// the same formats of 0 ("--" stands for a figure that is not a number).
std::array<std::string, 10> StrategyStatFigures(const StrategyPack& pack, double u, double sigma, int32_t today, double band,
                                                const std::string& noRatio);

// The statistics list's column 3 from the analysis: rows 0-4 the total's value kinds 1-5 at the
// analysis price nearest u ("%.4f" for kind 2, "%.2f" the others); row 6 the legs' positive
// deltas over their negative ones "%.2f", "--" when either sum is 0; "0" in those rows without
// legs (row 5 stays empty).
std::array<std::string, 7> StrategyStatGreeks(const StrategyAnalysis& a, double u);

// The statistics parameter's text after an edit: above 20 becomes "20", not above 0 (or no
// number) "0.5"; otherwise the text as typed.
std::string ClampParameterText(const std::string& typed);
// Whether the text has at most one digit after its last '.'.
bool ParameterDecimalsOk(const std::string& text);
