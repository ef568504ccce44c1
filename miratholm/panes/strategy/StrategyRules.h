// The strategy rules: each turns one option strategy, a fixed pattern of bought and sold option
// (and sometimes futures) legs, into contracts of an underlying's option chain chosen around
// the underlying's price U. BuildBestPack proposes one combination for a month (0 the nearest
// month; two-month rules use months 0 and 1, or 1 and 2); BuildPacks lists every candidate of a
// month, flagging the first candidate that is the proposed combination.
//
// A rule is named by its class name ("CRule00" .. "CRule32", "CRuleBase" the rule that builds
// nothing), as a strategy tile's configuration names it. Plain data; UI thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "miratholm/panes/option/OptionChain.h"
#include "miratholm/panes/strategy/StrategyModel.h"

// What a rule chooses from: the chain, U, and the futures contracts by month index (nearest
// first) with their last trading days.
struct RuleMarket {
  OptionChain chain;
  double price = 0;
  struct Futures {
    std::string id;
    int32_t expiry = 0;
  };
  std::vector<Futures> futures;
};

class CRuleBase {
 public:
  CRuleBase() = default;
  CRuleBase(const CRuleBase&) = delete;
  CRuleBase& operator=(const CRuleBase&) = delete;
  // The underlying's pooled key goes with the rule.
  virtual ~CRuleBase();
  // The underlying the rule proposes on: the previous one's pooled key is released and the new
  // one pooled, so its quote stays alive while the rule exists. Nonzero when the new one was
  // pooled.
  int SetTargetID(const std::string& symbol);
  const std::string& TargetID() const { return m_strTargetID; }
  virtual bool UsesStrikeGap() const { return false; }
  // The proposed combination of month index 0 or 1 (FALSE: the best pack is not whole).
  virtual bool BuildBestPack(const RuleMarket& market, int month);
  // Appends the candidates of the month; FALSE when the months (or futures) are missing.
  virtual bool BuildPacks(const RuleMarket& market, double gap, std::vector<StrategyPack>* out, int month);
  const StrategyPack& BestPack() const { return m_best; }
  const std::string& Name() const { return m_name; }

 protected:
  friend std::unique_ptr<CRuleBase> CreateRule(const std::string&);
  StrategyPack m_best;
  std::string m_name = "CRuleBase";
  std::string m_strTargetID;
};

// The mini-index futures by month index, nearest first: the chain months' related index
// futures ("FITXA7.TF") named as their mini contracts ("FIMTXA7.TF"), each contract once with
// the latest expiry of the months that name it. The futures rules order these.
std::vector<RuleMarket::Futures> MiniIndexFutures(const OptionChain& chain);

// The rule of a class name ("CRuleBase": the base rule, which finds nothing); none for a class
// the program does not know.
std::unique_ptr<CRuleBase> CreateRule(const std::string& className);
// The class names of the 33 rules, in the program's order.
const std::vector<std::string>& RuleClassNames();
// The strategy's display name and its shape.
std::string RuleDisplayName(const std::string& className);

// The month lists of month index which: one month (first), or two (near, far). FALSE when the
// chain lacks them or a month holds no contract.
bool RuleMonths(const OptionChain& chain, int which, int* first, int* second);
