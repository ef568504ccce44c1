// The option chain of one underlying as the option pane shows it: the contracts grouped by
// expiry month, each month's strikes in order with the call and the put of each strike paired
// on one row, and the figures the chain derives from quotes: the at-the-money row, the
// put-call parity arbitrage against the month's futures and the implied volatility of a price.
//
// The model is plain data built from contract records; LoadOptionContracts reads those records
// from the quote library. UI thread only (the library's symbol table is read under its lock).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One option contract of the quote library's table.
struct OptionContract {
  std::string id;         // "TXO17000F5.TF"
  std::string name;       // short name
  double strike = 0;      // in price points
  int32_t expiry = 0;     // last trading day, yyyymmdd
  bool call = true;
  std::string futuresId;  // the futures contract of the same month (the related symbol)
  std::string weekCode;   // the series' week: "W6" (or none) the standard month, "W1".."W5" a week's
};

// One strike of a month: the call and the put of that strike (an id is empty when the market
// lists only one side).
struct OptionChainRow {
  double strike = 0;
  std::string callId, putId;
  // Chains by strike: the row's month ("yyyymm") and that month's futures; empty by month.
  std::string label, futuresId;
};

struct OptionMonth {
  int32_t expiry = 0;     // yyyymmdd
  std::string label;      // "yyyymm"
  std::string futuresId;  // the month's futures contract; empty when none is named
  std::string weekCode;   // "W6" the standard month, another code a week's series
  std::vector<OptionChainRow> rows;  // strikes ascending
  // A week's series rather than the standard month.
  bool IsWeekly() const;
  // What the month is known by: its label, a week's series with its week code after it.
  std::string Text() const { return IsWeekly() ? label + weekCode : label; }
};

class OptionChain {
 public:
  // Groups the contracts by expiry (months ascending) and pairs calls and puts by strike. A
  // contract without a positive strike or an expiry is left out; a second contract of the same
  // side, month and strike keeps the first.
  static OptionChain Build(const std::vector<OptionContract>& contracts);
  // The same contracts by strike: a group per strike (ascending, labelled by its strike text)
  // whose rows are the months (ascending) with that strike's call and put.
  static OptionChain BuildByStrike(const std::vector<OptionContract>& contracts);

  const std::vector<OptionMonth>& Months() const { return m_months; }
  // A month's rows to reorder (calls and puts of a strike stay paired); none out of range.
  std::vector<OptionChainRow>* MutableRows(int month);
  // The month of the label, -1 when the chain has none.
  int FindMonth(const std::string& label) const;
  // The first month whose text (label, a week's series with its week code) is the key, ignoring
  // case; -1 for none.
  int FindMonthText(const std::string& key) const;
  // Whether any month is a week's series.
  bool HasWeeklyMonths() const;
  // The month to start from at index: a week's series gives the first standard month at or
  // after it (index itself when none follows); out of range or standard, index unchanged.
  int DefaultMonthIndex(int index) const;
  // Index of the row whose strike is nearest to price (the lower strike on a tie); -1 for an
  // empty month, a month out of range or a price that is not positive.
  int AtTheMoneyRow(int month, double price) const;

 private:
  std::vector<OptionMonth> m_months;
};

// The contracts of the options on the underlying that the quote library lists (its options
// relation), with their strikes, expiries and futures, and those of the further underlyings
// whose options the quote service shows in the same chain. Empty for an unknown underlying.
std::vector<OptionContract> LoadOptionContracts(const std::string& underlying,
                                                const std::vector<std::string>& further = {});
// The further underlyings of an underlying's attribute text: its comma-separated parts, in
// order, empty parts left out.
std::vector<std::string> FurtherUnderlyingsOf(const std::string& text);
// The product code of an option id: its leading letters ("TXO" of "TXO17000F5.TF").
std::string OptionProductOf(const std::string& id);

// The first row of the next page of page cycling: a page on, the last page ending flush with the
// last row, then back to the first. top unchanged when every row fits.
int NextCyclePage(int top, int visible, int rows);

// Put-call parity against the futures of the month, from the best quotes (bid b, ask a; a
// value that is missing is NaN). Synthetic futures bought (call at its ask, put sold at its
// bid) cost K + Ca - Pb, sold bring K + Cb - Pa. The two arbitrage figures are what selling
// the futures at its bid against a bought synthetic gains (Fb - (K + Ca - Pb)) and what
// buying the futures at its ask against a sold synthetic gains ((K + Cb - Pa) - Fa); a
// positive figure means the quotes break parity. NaN where a needed quote is missing.
struct ParityFigures {
  double syntheticLong, sellFutures, syntheticShort, buyFutures;
};
ParityFigures ComputeParity(double strike, double callBid, double callAsk, double putBid, double putAsk,
                            double futuresBid, double futuresAsk);
// Either arbitrage figure exceeds the tolerance.
bool BreaksParity(const ParityFigures& f, double tolerance);

// The row whose call decides whether the chain's at-the-money strike is flagged: the candidate
// strikes are the rows' (only rows with a call for show type 2, with a put for show type 3);
// the first strike whose distance to the spot, truncated to whole points, is the smallest is the
// at-the-money strike, and the first row with a call at that strike's text answers. -1 without
// such a row or for a spot that is not a number.
int AtTheMoneyCallRow(const std::vector<OptionChainRow>& rows, double spot, int showType);

// Black's price of an option on a futures price f (no discounting: futures-style margining),
// strike k, volatility sigma, years t.
double BlackPrice(bool call, double f, double k, double sigma, double t);
// The volatility whose Black price is price; NaN when none is defined: a price that is not
// positive or not finite, a non-positive futures price or strike, no time left, or a price
// outside the no-arbitrage bounds (below intrinsic value, at or above f for a call, k for a
// put). Bisection over 0.0001 .. 5 stopping after at most 100 steps.
double ImpliedVolatility(bool call, double price, double f, double k, double t);
// The text of a derived value: "--" for NaN or infinity, else fixed with the decimals.
std::string DerivedText(double value, int decimals);

// The text of a strike as the chain shows it: no decimals for a whole strike, one otherwise.
std::string OptionStrikeText(double strike);

// ---- The spread view: vertical spreads of two strikes of one side of a month ----

// Strategies: 1 bull call (buy the lower strike's call, sell the higher), 2 bear call (buy the
// higher, sell the lower), 3 bull put (buy the lower strike's put, sell the higher), 4 bear put
// (buy the higher, sell the lower). The long leg is bought at its best ask, the short leg sold
// at its best bid.
constexpr int kSpreadColumns = 12;
enum SpreadColumn {
  kSpreadMaxLoss, kSpreadMaxProfit, kSpreadRatio, kSpreadBreakEven, kSpreadClose, kSpreadOpen,
  kSpreadLongAsk, kSpreadLongAskSize, kSpreadLongStrike, kSpreadShortStrike, kSpreadShortBid, kSpreadShortBidSize,
};
bool SpreadOnCalls(int strategy);
// True when the strategy buys the lower strike.
bool SpreadLongsLowerStrike(int strategy);

// One spread row: the options of strike row index and of the row distance steps above.
struct SpreadRowDef {
  int index = 0;
  std::string lowId, highId, lowStrike, highStrike;
};
// The rows of a month's side for a strike distance: row i pairs with row i + distance, strikes
// ascending; the list ends at the first strike without that side's option. None for a distance
// below 1.
std::vector<SpreadRowDef> BuildSpreadRows(const OptionMonth& month, bool calls, int distance);

// A leg's best quote as the quote library gives its texts ("--" without a value).
struct SpreadLegQuote {
  std::string bid = "--", ask = "--", bidSize = "--", askSize = "--";
};
// A computed cell: its text and the colour id of its text (21 plain, 29 a loss).
struct SpreadCellText {
  std::string text = "--";
  int color = 21;
};
// The twelve cells of a row from the strikes' texts and the two legs' quotes (low: the lower
// strike's option). Every figure is "%.2f", "--" when a quote or strike it uses is missing; the
// ratio is maximum profit over the size of the maximum loss, "--" for a zero loss.
std::array<SpreadCellText, kSpreadColumns> ComputeSpreadTexts(int strategy, const SpreadRowDef& row,
                                                              const SpreadLegQuote& low, const SpreadLegQuote& high);
// The strike-distance choices of the spread view and the one a stored text picks (1 for an
// empty or unknown text).
constexpr int kSpreadMaxDistance = 5;
int SpreadDistanceOf(const std::string& stored);

// The order of rows a sort gives: the indexes of values sorted descending (or ascending); a
// missing value (NaN) goes after every value either way, and equal values keep their order.
std::vector<int> SortedRowOrder(const std::vector<double>& values, bool ascending);

// ---- Arbitrage against a linked futures product ----

// A futures contract on the underlying as the quote library lists it (its futures relation).
struct UnderlyingFutures {
  std::string id, readId, name;
  int32_t expiry = 0;  // yyyymmdd
};
std::vector<UnderlyingFutures> LoadUnderlyingFutures(const std::string& underlying);
// The linked futures the quote service offers for an underlying: its row of info table 21 (the
// underlying, then futures ids joined by commas), each id once in its order; none without a row.
std::vector<std::string> LinkedFuturesCandidates(const std::vector<std::vector<std::string>>& rows,
                                                 const std::string& underlying);
// A linked futures' product in the selector: its name without the month mark ("台指近" reads
// "台指"); its id's root when it has no name.
std::string LinkedFuturesLabel(const std::string& id, const std::string& name, const std::string& monthMark);
// The contract of the linked futures' product (its id's text before '*', "FITX" of "FITX*1.TF")
// that expires with the month; empty when the product lists none for that month.
std::string ResolveArbFutures(const std::vector<UnderlyingFutures>& futures, const std::string& linked, int32_t expiry);
// Option contracts that balance one futures contract: the futures product's multiplier over the
// option product's (info table 12 rows of at least three texts: product, multiplier, ...), whole
// contracts; 0 when either is missing or the futures one is smaller.
int ArbitrageLegRatio(const std::vector<std::vector<std::string>>& multipliers, const std::string& futuresProduct,
                      const std::string& optionProduct);
// The exchange's contract code of a quote id of the index futures and options ("FITXA6.TF"
// gives "TXFA6", "FIMTXA6.TF" "MXFA6", "TXO22000A6.TF" "TXO22000A6"); empty for any other id.
std::string ContractCodeOf(const std::string& quoteId);

// One order of an order basket: the contract's exchange code, the side, the contracts and the
// deal kind (1 futures, 2 options); a limit price, or none for a market order.
struct BasketLeg {
  std::string code;
  char side = 'B';
  int quantity = 0;
  int dealType = 1;
  double price = 0;
  bool market = false;
};
// The three market orders that take an arbitrage column's gain: 1001 (futures sold against a
// bought synthetic) buys the call, sells the put and sells the futures; 1003 the reverse. The
// options' quotes are the texts the chain shows ("--": no quote, no basket); ratio option
// contracts a leg, one futures. FALSE (and no legs) when a code, a quote or the ratio is missing.
bool BuildArbitrageBasket(unsigned column, const std::string& callCode, const std::string& putCode,
                          const std::string& futuresCode, const std::string& callBid, const std::string& callAsk,
                          const std::string& putBid, const std::string& putAsk, int ratio, std::vector<BasketLeg>* legs);
// The deal type and market code (-1: none) of a basket order on a contract of that symbol type
// and subtype: stocks 1, futures 6 (subtype 1 their two-leg form), options 9, 12 and 16; FALSE
// for any other type, which no basket order can carry.
bool BasketOrderKind(int symbolType, int subType, int* dealType, int* marketCode);
// The price of a two-leg order from its legs' prices as the quotes show them: the second leg's
// less the first's when the legs take opposite sides, their sum on the same side, exact in the
// finer of the two prices' decimals (which decimals receives). FALSE when a price is missing
// ("--", empty, not a number or not above 0).
bool TwoLegOrderPrice(const std::string& first, const std::string& second, bool sameSide, double* price, int* decimals);
