/*
 * Builds option strategy packs from a table in which a rule has one function for the pack around
 * the current price and another for the candidates at the listed strikes. CreateRule finds the
 * entry by name and wraps it in a CRuleTable. For a build, MakeCtx turns the requested month into
 * flat contract lists, the table functions pick contracts from them by pointer, and Add copies the
 * picks into legs. BuildPacks runs BuildBestPack as well, so that it can flag the matching
 * candidate. The searches take the first hit, so the lists must stay in ascending strike order.
 */
#include "miratholm/panes/strategy/StrategyRules.h"

#include "clientlibs/goxTrade/CStockMgr2.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// One contract of a month list: ascending strikes, the call and the put of a strike adjacent.
struct Contract {
  std::string id;
  bool call = true;
  double strike = 0;
  int32_t expiry = 0;
};
using List = std::vector<Contract>;

// Keeps the row order of the month, so the searches below rely on the chain delivering rows by
// ascending strike. A side with an empty id is left out; a strike may therefore have one entry
// instead of two.
List ListOf(const OptionMonth& m) {
  List l;
  for (const OptionChainRow& r : m.rows) {
    if (!r.callId.empty()) l.push_back({r.callId, true, r.strike, m.expiry});
    if (!r.putId.empty()) l.push_back({r.putId, false, r.strike, m.expiry});
  }
  return l;
}

// The tolerance is needed because callers look up computed strikes such as strike + gap, where an
// exact comparison of doubles could miss a listed strike.
bool SameStrike(double a, double b) { return std::fabs(a - b) < 1e-6; }

// Returns null when the strike is not listed for that side. Callers pass that null on to Add or
// Push, which then drop the whole pack. The pointer refers into l and lasts as long as the list is
// left unchanged.
const Contract* Find(const List& l, double strike, bool call) {
  for (const Contract& c : l)
    if (c.call == call && SameStrike(c.strike, strike)) return &c;
  return nullptr;
}

// Walking upward: the first contract of the side above u for which ok holds.
const Contract* LowestAbove(const List& l, double u, bool call, const std::function<bool(const Contract&)>& ok = {}) {
  // The strict comparison complements HighestAtOrBelow: with u = 18000 and strikes 18000 and
  // 18100, this yields 18100 and the other yields 18000, so one strike is never taken for both
  // sides of the price.
  for (const Contract& c : l)
    if (c.call == call && c.strike > u && (!ok || ok(c))) return &c;
  return nullptr;
}
// Walking downward: the first contract of the side at or below u for which ok holds.
const Contract* HighestAtOrBelow(const List& l, double u, bool call, const std::function<bool(const Contract&)>& ok = {}) {
  // A reverse iterator is not a pointer, so &*it is what gives the address of the element in the
  // list.
  for (auto it = l.rbegin(); it != l.rend(); ++it)
    if (it->call == call && it->strike <= u && (!ok || ok(*it))) return &*it;
  return nullptr;
}
// Walking downward: the first of the side strictly below k.
const Contract* HighestBelow(const List& l, double k, bool call) {
  // Used for the outer legs, where the strike k is already taken by a sold contract and must not
  // be chosen again.
  for (auto it = l.rbegin(); it != l.rend(); ++it)
    if (it->call == call && it->strike < k) return &*it;
  return nullptr;
}

// The nearest pair: the first contract whose whole-point distance to u is smallest and the
// contract after it; the call of the two first.
bool NearestPair(const List& l, double u, const Contract** call, const Contract** put) {
  // Starting from the largest double lets the first contract with a real distance win.
  double best = std::numeric_limits<double>::max();
  size_t at = l.size();
  for (size_t i = 0; i < l.size(); ++i) {
    // Both contracts of a strike have the same distance, and the strict comparison below keeps the
    // earlier one. With u = 18050 and full strikes 18000 and 18100, both distances are 50, so the
    // 18000 call is kept and the 18000 put follows it.
    const double d = std::fabs(std::trunc(u - l[i].strike));
    if (d < best) {
      best = d;
      at = i;
    }
  }
  // Covers the empty list, where at is still l.size(), and a nearest contract that is last in the
  // list and has no successor.
  if (at + 1 >= l.size()) return false;
  const Contract& a = l[at];
  const Contract& b = l[at + 1];
  // Two neighbours of the same side occur when one side of a strike is not listed. The outputs are
  // then left untouched. The strikes themselves are not compared here, so an 18000 put followed by
  // an 18100 call is accepted as a pair.
  if (a.call == b.call) return false;
  *call = a.call ? &a : &b;
  *put = a.call ? &b : &a;
  return true;
}

// Copies what the leg needs, so packs stay valid after the contract lists of the context are gone.
StrategyLeg Leg(const Contract& c, char side) {
  StrategyLeg l;
  l.id = c.id;
  l.kind = c.call ? LegKind::kCall : LegKind::kPut;
  l.side = side;
  l.strike = c.strike;
  l.expiry = c.expiry;
  return l;
}

// The working data of one build. Selected contracts are pointers into a and b, so the lists must
// not change between selection and the copying in Leg.
struct Ctx {
  List a, b;  // one-month rules: a; two-month rules: a near, b far
  // The market price that separates the strikes above from those at or below.
  double u = 0;
  // Points into the RuleMarket passed to MakeCtx and stays null for rules without a futures leg.
  const RuleMarket::Futures* futures = nullptr;
};

// Dereferences x.futures without a check, so it may be called just for rules whose futures flag is
// set; MakeCtx fails for those when no futures entry is found. The strike keeps its default.
StrategyLeg FuturesLeg(const Ctx& x, char side) {
  StrategyLeg l;
  l.id = x.futures->id;
  l.kind = LegKind::kFutures;
  l.side = side;
  l.expiry = x.futures->expiry;
  return l;
}

using Legs = std::vector<StrategyLeg>;
using Best = std::function<bool(const Ctx&, Legs&)>;
using Cands = std::function<void(const Ctx&, double, std::vector<Legs>&)>;

// One row of the rule table. The flags must agree with the two functions: months = 2 is what fills
// list b, and futures = true is what sets the pointer used by FuturesLeg.
struct RuleDef {
  // The lookup key for CreateRule and RuleDisplayName, matched exactly.
  const char* name;
  const char* display;
  int months;    // 1 or 2
  // When false, BuildPacks passes 0 to cands in place of the caller's gap.
  bool gap;
  bool futures;  // a futures leg of the month index
  // Appends the legs around the current price and returns whether the pack is complete. On false
  // it may still have left legs behind, as the futures rules do.
  Best best;
  // Appends one leg list per candidate. The double is the strike gap in points.
  Cands cands;
};

// A selected contract or nothing; the helpers below add legs only when all were found.
using P = const Contract*;

// All picks are checked before the first leg is pushed, so a missing contract adds none of them.
// Legs already in the list stay. The same contract may be given twice, which makes two legs and is
// how the ratio rules express a double quantity.
bool Add(Legs& legs, std::initializer_list<std::pair<P, char>> picks) {
  for (const auto& p : picks)
    if (!p.first) return false;
  for (const auto& p : picks) legs.push_back(Leg(*p.first, p.second));
  return true;
}

// Every contract of the side of list l, walked upward.
void Each(const List& l, bool call, const std::function<void(const Contract&)>& fn) {
  for (const Contract& c : l)
    if (c.call == call) fn(c);
}

// Starts from an empty leg list, so a candidate is either complete or not stored. This lets the
// candidate functions pass the result of Find without checking it.
void Push(std::vector<Legs>& out, std::initializer_list<std::pair<P, char>> picks) {
  Legs legs;
  if (Add(legs, picks)) out.push_back(std::move(legs));
}

// The table is built once and never changes, so pointers to its entries can be held for the rest
// of the program. Its order is also the order of RuleClassNames.
const std::vector<RuleDef>& Rules() {
  static const std::vector<RuleDef> rules = {
      {"CRule00", "買進買權", 1, false, false,
       [](const Ctx& x, Legs& l) { return x.u != 0 && Add(l, {{HighestAtOrBelow(x.a, x.u, true), 'B'}}); },
       [](const Ctx& x, double, std::vector<Legs>& o) { Each(x.a, true, [&](const Contract& c) { Push(o, {{&c, 'B'}}); }); }},
      {"CRule01", "賣出賣權", 1, false, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{HighestAtOrBelow(x.a, x.u, false), 'S'}}); },
       [](const Ctx& x, double, std::vector<Legs>& o) { Each(x.a, false, [&](const Contract& c) { Push(o, {{&c, 'S'}}); }); }},
      {"CRule02", "買權多頭價差", 1, true, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{LowestAbove(x.a, x.u, true), 'S'}, {HighestAtOrBelow(x.a, x.u, true), 'B'}}); },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         // The walked call is the lower strike. With a gap of 100, the 18000 call is bought and
         // the 18100 call sold; if 18100 is not listed, the candidate is dropped.
         Each(x.a, true, [&](const Contract& c) { Push(o, {{Find(x.a, c.strike + g, true), 'S'}, {&c, 'B'}}); });
       }},
      {"CRule03", "賣權多頭價差", 1, true, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{HighestAtOrBelow(x.a, x.u, false), 'B'}, {LowestAbove(x.a, x.u, false), 'S'}}); },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, false, [&](const Contract& c) { Push(o, {{&c, 'B'}, {Find(x.a, c.strike + g, false), 'S'}}); });
       }},
      {"CRule04", "合成多頭", 1, false, false,
       [](const Ctx& x, Legs& l) {
         // The condition skips calls whose strike has no put. With a price of 18050 and no 18000
         // put, the search goes on to the next lower call instead of failing.
         P c = HighestAtOrBelow(x.a, x.u, true, [&](const Contract& k) { return Find(x.a, k.strike, false) != nullptr; });
         // The test of c must come first, because c->strike is read while the picks are being put
         // together.
         return c && Add(l, {{c, 'B'}, {Find(x.a, c->strike, false), 'S'}});
       },
       [](const Ctx& x, double, std::vector<Legs>& o) {
         Each(x.a, true, [&](const Contract& c) { Push(o, {{&c, 'B'}, {Find(x.a, c.strike, false), 'S'}}); });
       }},
      {"CRule05", "買權比率價差(買二)", 1, true, false,
       [](const Ctx& x, Legs& l) {
         P hi = LowestAbove(x.a, x.u, true);
         // Listing hi twice gives two bought legs against the one sold leg.
         return Add(l, {{hi, 'B'}, {hi, 'B'}, {HighestAtOrBelow(x.a, x.u, true), 'S'}});
       },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, true, [&](const Contract& c) {
           P hi = Find(x.a, c.strike + g, true);
           Push(o, {{hi, 'B'}, {hi, 'B'}, {&c, 'S'}});
         });
       }},
      {"CRule06", "買權對角價差", 2, true, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{HighestAtOrBelow(x.b, x.u, true), 'B'}, {LowestAbove(x.a, x.u, true), 'S'}}); },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         // Walks the far month and looks for the near strike one gap higher, so the two legs
         // differ in both expiry and strike.
         Each(x.b, true, [&](const Contract& c) { Push(o, {{&c, 'B'}, {Find(x.a, c.strike + g, true), 'S'}}); });
       }},
      {"CRule07", "買權對角價差(賣近價內)", 2, true, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{LowestAbove(x.b, x.u, true), 'B'}, {HighestAtOrBelow(x.a, x.u, true), 'S'}}); },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, true, [&](const Contract& c) { Push(o, {{&c, 'S'}, {Find(x.b, c.strike + g, true), 'B'}}); });
       }},
      {"CRule08", "買權對角比率價差", 2, true, false,
       [](const Ctx& x, Legs& l) {
         P far = LowestAbove(x.b, x.u, true);
         return Add(l, {{far, 'B'}, {far, 'B'}, {HighestAtOrBelow(x.a, x.u, true), 'S'}});
       },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, true, [&](const Contract& c) {
           P far = Find(x.b, c.strike + g, true);
           Push(o, {{far, 'B'}, {far, 'B'}, {&c, 'S'}});
         });
       }},
      {"CRule09", "買權時間價差(買遠)", 2, false, false,
       [](const Ctx& x, Legs& l) {
         // Walks the far month, but accepts a strike just when the near month lists it too, since
         // both legs must share it.
         P f = LowestAbove(x.b, x.u, true, [&](const Contract& k) { return Find(x.a, k.strike, true) != nullptr; });
         return f && Add(l, {{f, 'B'}, {Find(x.a, f->strike, true), 'S'}});
       },
       [](const Ctx& x, double, std::vector<Legs>& o) {
         Each(x.b, true, [&](const Contract& c) { Push(o, {{&c, 'B'}, {Find(x.a, c.strike, true), 'S'}}); });
       }},
      {"CRule010", "買進期貨賣出買權", 1, false, true,
       [](const Ctx& x, Legs& l) {
         // Pushed before Add, so this leg remains in l even when no call lies above the price and
         // the function returns false.
         l.push_back(FuturesLeg(x, 'B'));
         return Add(l, {{LowestAbove(x.a, x.u, true), 'S'}});
       },
       [](const Ctx& x, double, std::vector<Legs>& o) {
         // Bypasses Push because neither leg can be missing here: the contract comes from the walk
         // and MakeCtx has already found the futures.
         Each(x.a, true, [&](const Contract& c) { o.push_back({FuturesLeg(x, 'B'), Leg(c, 'S')}); });
       }},
      {"CRule10", "買進賣權", 1, false, false,
       [](const Ctx& x, Legs& l) { return x.u != 0 && Add(l, {{LowestAbove(x.a, x.u, false), 'B'}}); },
       [](const Ctx& x, double, std::vector<Legs>& o) { Each(x.a, false, [&](const Contract& c) { Push(o, {{&c, 'B'}}); }); }},
      {"CRule11", "賣出買權", 1, false, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{LowestAbove(x.a, x.u, true), 'S'}}); },
       [](const Ctx& x, double, std::vector<Legs>& o) { Each(x.a, true, [&](const Contract& c) { Push(o, {{&c, 'S'}}); }); }},
      {"CRule12", "賣權空頭價差", 1, true, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{LowestAbove(x.a, x.u, false), 'B'}, {HighestAtOrBelow(x.a, x.u, false), 'S'}}); },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, false, [&](const Contract& c) { Push(o, {{Find(x.a, c.strike + g, false), 'B'}, {&c, 'S'}}); });
       }},
      {"CRule13", "買權空頭價差", 1, true, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{LowestAbove(x.a, x.u, true), 'B'}, {HighestAtOrBelow(x.a, x.u, true), 'S'}}); },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, true, [&](const Contract& c) { Push(o, {{Find(x.a, c.strike + g, true), 'B'}, {&c, 'S'}}); });
       }},
      {"CRule14", "合成空頭", 1, false, false,
       [](const Ctx& x, Legs& l) {
         P p = LowestAbove(x.a, x.u, false, [&](const Contract& k) { return Find(x.a, k.strike, true) != nullptr; });
         return p && Add(l, {{Find(x.a, p->strike, true), 'S'}, {p, 'B'}});
       },
       [](const Ctx& x, double, std::vector<Legs>& o) {
         Each(x.a, false, [&](const Contract& c) { Push(o, {{Find(x.a, c.strike, true), 'S'}, {&c, 'B'}}); });
       }},
      {"CRule15", "賣權比率價差(買二)", 1, true, false,
       [](const Ctx& x, Legs& l) {
         P lo = HighestAtOrBelow(x.a, x.u, false);
         return Add(l, {{lo, 'B'}, {lo, 'B'}, {LowestAbove(x.a, x.u, false), 'S'}});
       },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         // The walked put is the lower strike and is bought twice; the put one gap higher is sold
         // once.
         Each(x.a, false, [&](const Contract& c) { Push(o, {{&c, 'B'}, {&c, 'B'}, {Find(x.a, c.strike + g, false), 'S'}}); });
       }},
      {"CRule16", "賣權對角價差", 2, true, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{LowestAbove(x.b, x.u, false), 'B'}, {HighestAtOrBelow(x.a, x.u, false), 'S'}}); },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, false, [&](const Contract& c) { Push(o, {{Find(x.b, c.strike + g, false), 'B'}, {&c, 'S'}}); });
       }},
      {"CRule17", "賣權對角價差(賣近價外)", 2, true, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{HighestAtOrBelow(x.b, x.u, false), 'B'}, {LowestAbove(x.a, x.u, false), 'S'}}); },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.b, false, [&](const Contract& c) { Push(o, {{&c, 'B'}, {Find(x.a, c.strike + g, false), 'S'}}); });
       }},
      {"CRule18", "賣權對角比率價差", 2, true, false,
       [](const Ctx& x, Legs& l) {
         P far = HighestAtOrBelow(x.b, x.u, false);
         return Add(l, {{far, 'B'}, {far, 'B'}, {LowestAbove(x.a, x.u, false), 'S'}});
       },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.b, false, [&](const Contract& c) { Push(o, {{&c, 'B'}, {&c, 'B'}, {Find(x.a, c.strike + g, false), 'S'}}); });
       }},
      {"CRule19", "賣權時間價差(買遠)", 2, false, false,
       [](const Ctx& x, Legs& l) {
         P f = HighestAtOrBelow(x.b, x.u, false, [&](const Contract& k) { return Find(x.a, k.strike, false) != nullptr; });
         return f && Add(l, {{f, 'B'}, {Find(x.a, f->strike, false), 'S'}});
       },
       [](const Ctx& x, double, std::vector<Legs>& o) {
         Each(x.b, false, [&](const Contract& c) { Push(o, {{&c, 'B'}, {Find(x.a, c.strike, false), 'S'}}); });
       }},
      {"CRule110", "賣出期貨賣出賣權", 1, false, true,
       [](const Ctx& x, Legs& l) {
         l.push_back(FuturesLeg(x, 'S'));
         return Add(l, {{HighestAtOrBelow(x.a, x.u, false), 'S'}});
       },
       [](const Ctx& x, double, std::vector<Legs>& o) {
         Each(x.a, false, [&](const Contract& c) { o.push_back({FuturesLeg(x, 'S'), Leg(c, 'S')}); });
       }},
      {"CRule20", "賣出跨式", 1, false, false,
       [](const Ctx& x, Legs& l) {
         P c = nullptr, p = nullptr;
         // NearestPair must succeed before c and p are read, and the order of && guarantees that.
         return NearestPair(x.a, x.u, &c, &p) && Add(l, {{c, 'S'}, {p, 'S'}});
       },
       [](const Ctx& x, double, std::vector<Legs>& o) {
         Each(x.a, true, [&](const Contract& c) { Push(o, {{&c, 'S'}, {Find(x.a, c.strike, false), 'S'}}); });
       }},
      {"CRule21", "賣出勒式", 1, true, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{LowestAbove(x.a, x.u, true), 'S'}, {HighestAtOrBelow(x.a, x.u, false), 'S'}}); },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         // The gap runs from the put up to the call: with 200, the 17900 put goes with the 18100
         // call.
         Each(x.a, false, [&](const Contract& c) { Push(o, {{Find(x.a, c.strike + g, true), 'S'}, {&c, 'S'}}); });
       }},
      {"CRule22", "買權時間價差(賣近)", 2, false, false,
       [](const Ctx& x, Legs& l) {
         P f = HighestAtOrBelow(x.b, x.u, true, [&](const Contract& k) { return Find(x.a, k.strike, true) != nullptr; });
         return f && Add(l, {{Find(x.a, f->strike, true), 'S'}, {f, 'B'}});
       },
       [](const Ctx& x, double, std::vector<Legs>& o) {
         Each(x.b, true, [&](const Contract& c) { Push(o, {{Find(x.a, c.strike, true), 'S'}, {&c, 'B'}}); });
       }},
      {"CRule23", "賣權時間價差(賣近)", 2, false, false,
       [](const Ctx& x, Legs& l) {
         P f = LowestAbove(x.b, x.u, false, [&](const Contract& k) { return Find(x.a, k.strike, false) != nullptr; });
         return f && Add(l, {{Find(x.a, f->strike, false), 'S'}, {f, 'B'}});
       },
       [](const Ctx& x, double, std::vector<Legs>& o) {
         Each(x.b, false, [&](const Contract& c) { Push(o, {{Find(x.a, c.strike, false), 'S'}, {&c, 'B'}}); });
       }},
      {"CRule24", "鐵蝶式(賣出)", 1, true, false,
       [](const Ctx& x, Legs& l) {
         P c = nullptr, p = nullptr;
         if (!NearestPair(x.a, x.u, &c, &p)) return false;
         // Both outer legs are measured from the strike of the sold call: the next lower call and
         // the next higher put, whatever their distance. A pair at the edge of the list has no
         // outer leg on one side, and the pack fails.
         return Add(l, {{c, 'S'}, {HighestBelow(x.a, c->strike, true), 'B'}, {p, 'S'}, {LowestAbove(x.a, c->strike, false), 'B'}});
       },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         // Writing the bound as i + 1 < size avoids the unsigned underflow that size - 1 would
         // give for an empty list.
         for (size_t i = 0; i + 1 < x.a.size(); ++i) {
           const Contract& e = x.a[i];
           const Contract& n = x.a[i + 1];
           // Skips neighbours that are not the call and put of one strike, such as the 18000 put
           // followed by the 18100 call.
           if (!SameStrike(e.strike, n.strike) || e.call == n.call) continue;
           const Contract* c = e.call ? &e : &n;
           const Contract* p = e.call ? &n : &e;
           const double k = c->strike;
           // The gap is a minimum distance here, not an exact one. For k = 18000 and g = 100 the
           // call is at 17900 or the next listed strike below, the put at 18100 or the next above.
           // LowestAbove is strict, so the small subtraction is what lets 18100 itself match.
           Push(o, {{c, 'S'}, {HighestAtOrBelow(x.a, k - g, true), 'B'}, {p, 'S'}, {LowestAbove(x.a, k + g - 1e-6, false), 'B'}});
         }
       }},
      {"CRule25", "鐵兀鷹(賣出)", 1, true, false,
       [](const Ctx& x, Legs& l) {
         P c = HighestAtOrBelow(x.a, x.u, true);
         P p = LowestAbove(x.a, x.u, false);
         if (!c || !p) return false;
         return Add(l, {{c, 'S'}, {HighestBelow(x.a, c->strike, true), 'B'}, {p, 'S'}, {LowestAbove(x.a, p->strike, false), 'B'}});
       },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, true, [&](const Contract& c) {
           // The gap separates the two sold strikes. The outer legs take the next listed strike
           // beyond each of them and do not depend on it.
           P p = Find(x.a, c.strike + g, false);
           // Leaves the callback for this call alone; the walk continues with the next one. The
           // check is needed because p->strike is read below.
           if (!p) return;
           Push(o, {{&c, 'S'}, {HighestBelow(x.a, c.strike, true), 'B'}, {p, 'S'}, {LowestAbove(x.a, p->strike, false), 'B'}});
         });
       }},
      {"CRule26", "買權比率價差(賣二)", 1, true, false,
       [](const Ctx& x, Legs& l) {
         P hi = LowestAbove(x.a, x.u, true);
         return Add(l, {{HighestAtOrBelow(x.a, x.u, true), 'B'}, {hi, 'S'}, {hi, 'S'}});
       },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, true, [&](const Contract& c) {
           P hi = Find(x.a, c.strike + g, true);
           Push(o, {{&c, 'B'}, {hi, 'S'}, {hi, 'S'}});
         });
       }},
      {"CRule27", "賣權比率價差(賣二)", 1, true, false,
       [](const Ctx& x, Legs& l) {
         P lo = HighestAtOrBelow(x.a, x.u, false);
         return Add(l, {{LowestAbove(x.a, x.u, false), 'B'}, {lo, 'S'}, {lo, 'S'}});
       },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, false, [&](const Contract& c) { Push(o, {{Find(x.a, c.strike + g, false), 'B'}, {&c, 'S'}, {&c, 'S'}}); });
       }},
      {"CRule30", "買進跨式", 1, false, false,
       [](const Ctx& x, Legs& l) {
         P c = nullptr, p = nullptr;
         return NearestPair(x.a, x.u, &c, &p) && Add(l, {{c, 'B'}, {p, 'B'}});
       },
       [](const Ctx& x, double, std::vector<Legs>& o) {
         Each(x.a, true, [&](const Contract& c) { Push(o, {{&c, 'B'}, {Find(x.a, c.strike, false), 'B'}}); });
       }},
      {"CRule31", "買進勒式", 1, true, false,
       [](const Ctx& x, Legs& l) { return Add(l, {{LowestAbove(x.a, x.u, true), 'B'}, {HighestAtOrBelow(x.a, x.u, false), 'B'}}); },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.a, false, [&](const Contract& c) { Push(o, {{Find(x.a, c.strike + g, true), 'B'}, {&c, 'B'}}); });
       }},
      {"CRule32", "雙時間價差", 2, true, false,
       [](const Ctx& x, Legs& l) {
         P fc = LowestAbove(x.b, x.u, true, [&](const Contract& k) { return Find(x.a, k.strike, true) != nullptr; });
         // The call and the put are searched separately, and each strike must be listed in both
         // months. The put lies at or below the price, the call above it.
         P fp = HighestAtOrBelow(x.b, x.u, false, [&](const Contract& k) { return Find(x.a, k.strike, false) != nullptr; });
         if (!fc || !fp) return false;
         return Add(l, {{fc, 'B'}, {Find(x.a, fc->strike, true), 'S'}, {fp, 'B'}, {Find(x.a, fp->strike, false), 'S'}});
       },
       [](const Ctx& x, double g, std::vector<Legs>& o) {
         Each(x.b, false, [&](const Contract& p) {
           P fc = Find(x.b, p.strike + g, true);
           // The conditional protects the read of fc->strike when no far call lies one gap above.
           // The null picks then make Push drop the candidate.
           Push(o, {{fc, 'B'}, {fc ? Find(x.a, fc->strike, true) : nullptr, 'S'}, {&p, 'B'}, {Find(x.a, p.strike, false), 'S'}});
         });
       }},
  };
  return rules;
}

const RuleDef* FindDef(const std::string& name) {
  for (const RuleDef& d : Rules())
    if (name == d.name) return &d;
  return nullptr;
}

// Fills the context of a rule for a month index; FALSE when the months or futures are missing.
bool MakeCtx(const RuleDef& d, const RuleMarket& m, int month, Ctx* x) {
  int first = -1, second = -1;
  // Passing null for the second month tells RuleMonths not to require one, so a one-month rule
  // still works on the last month of the chain.
  if (!RuleMonths(m.chain, month, &first, d.months == 2 ? &second : nullptr)) return false;
  x->a = ListOf(m.chain.Months()[static_cast<size_t>(first)]);
  if (d.months == 2) x->b = ListOf(m.chain.Months()[static_cast<size_t>(second)]);
  x->u = m.price;
  if (d.futures) {
    // The same month index selects the futures entry. An entry with an empty id counts as missing.
    if (month < 0 || static_cast<size_t>(month) >= m.futures.size() || m.futures[static_cast<size_t>(month)].id.empty()) return false;
    // Keeps a pointer, so the market must outlive the context; both builders use the context just
    // within their own call.
    x->futures = &m.futures[static_cast<size_t>(month)];
  }
  return true;
}

// Runs any entry of the rule table, so a new strategy needs a table row and no new class.
class CRuleTable : public CRuleBase {
 public:
  explicit CRuleTable(const RuleDef* d) : m_def(d) { m_name = d->name; }
  bool UsesStrikeGap() const override { return m_def->gap; }
  bool BuildBestPack(const RuleMarket& market, int month) override {
    // Cleared before anything can fail, so a failed build never leaves the pack of an earlier
    // month or price.
    m_best = StrategyPack();
    Ctx x;
    if (!MakeCtx(*m_def, market, month, &x)) return false;
    Legs legs;
    const bool whole = m_def->best(x, legs);
    // What was found stays: a futures rule keeps its futures leg when the option leg is missing.
    m_best.legs = std::move(legs);
    m_best.best = whole;
    return whole;
  }
  bool BuildPacks(const RuleMarket& market, double gap, std::vector<StrategyPack>* out, int month) override {
    Ctx x;
    // Returning here leaves both out and m_best as they were, because BuildBestPack has not run
    // yet.
    if (!out || !MakeCtx(*m_def, market, month, &x)) return false;
    // Also replaces m_best as a side effect. A false result does not stop the build; the
    // candidates are then stored without a flag.
    const bool haveBest = BuildBestPack(market, month);
    std::vector<Legs> found;
    m_def->cands(x, m_def->gap ? gap : 0, found);
    bool flagged = false;
    for (Legs& legs : found) {
      StrategyPack p;
      p.legs = std::move(legs);
      // At most one pack is flagged, the first that equals m_best, and an incomplete best pack is
      // never compared.
      if (!flagged && haveBest && p.SameAs(m_best)) p.best = flagged = true;
      // Packs are appended and earlier contents of out are kept, so a caller wanting a fresh list
      // must clear it first.
      out->push_back(std::move(p));
    }
    // Means that the months and any needed futures were found; the candidate list may still be
    // empty.
    return true;
  }

 private:
  // Not owned. It points into the static table of Rules().
  const RuleDef* m_def;
};

}  // namespace

// Gives back the pool key that SetTargetID registered. Nothing is done when no target was set or
// the stock manager does not exist.
CRuleBase::~CRuleBase() {
  if (CStockMgr2* stocks = StockMgr(); stocks != nullptr && !m_strTargetID.empty()) stocks->DelPoolStockKey(m_strTargetID.c_str());
}

// Releases the key of the previous target before registering the new one, so a rule does not hold
// on to old symbols. The symbol is stored whatever the outcome; the result is 1 when the manager
// exists and returns an entry, otherwise 0.
int CRuleBase::SetTargetID(const std::string& symbol) {
  CStockMgr2* stocks = StockMgr();
  if (stocks != nullptr && !m_strTargetID.empty()) stocks->DelPoolStockKey(m_strTargetID.c_str());
  m_strTargetID = symbol;
  return stocks != nullptr && stocks->AddPoolStockKey(symbol.c_str(), 0) != nullptr ? 1 : 0;
}

// The base rule has no strategy of its own: it empties the best pack and reports that none was
// found.
bool CRuleBase::BuildBestPack(const RuleMarket&, int) {
  m_best = StrategyPack();
  return false;
}

bool CRuleBase::BuildPacks(const RuleMarket&, double, std::vector<StrategyPack>*, int) { return false; }

std::unique_ptr<CRuleBase> CreateRule(const std::string& className) {
  if (const RuleDef* d = FindDef(className)) return std::make_unique<CRuleTable>(d);
  // A class the program does not know makes no rule at all.
  if (className == "CRuleBase") return std::make_unique<CRuleBase>();
  return nullptr;
}

// Built once from the table, so the returned reference stays valid and the names cannot drift from
// what CreateRule accepts. The plain base class name is not included.
const std::vector<std::string>& RuleClassNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const RuleDef& d : Rules()) n.emplace_back(d.name);
    return n;
  }();
  return names;
}

// An unknown name gives an empty string, not an error.
std::string RuleDisplayName(const std::string& className) {
  const RuleDef* d = FindDef(className);
  return d ? d->display : std::string();
}

// Derives the futures list from the option months, in the order in which each id first appears.
std::vector<RuleMarket::Futures> MiniIndexFutures(const OptionChain& chain) {
  std::vector<RuleMarket::Futures> out;
  for (const OptionMonth& m : chain.Months()) {
    const std::string& f = m.futuresId;
    // The length test demands something after the prefix, as the rest of the id is carried over.
    // Months with another kind of futures id are skipped.
    if (f.size() <= 4 || f.compare(0, 4, "FITX") != 0) continue;
    // Swaps the prefix and keeps the remainder: FITX01 becomes FIMTX01.
    const std::string id = "FIMTX" + f.substr(4);
    // Several option months can name the same futures. They are merged into one entry that takes
    // the latest expiry among them.
    auto it = std::find_if(out.begin(), out.end(), [&](const RuleMarket::Futures& x) { return x.id == id; });
    if (it == out.end()) out.push_back({id, m.expiry});
    else it->expiry = std::max(it->expiry, m.expiry);
  }
  return out;
}

// Accepts index 0 or 1 and writes the outputs after all checks have passed, so they are unchanged
// on failure. A null second asks for one month; otherwise the next month is needed too, so which =
// 1 requires months 1 and 2.
bool RuleMonths(const OptionChain& chain, int which, int* first, int* second) {
  if ((which != 0 && which != 1) || !first) return false;
  const auto& months = chain.Months();
  // A month that exists but has no rows is treated as missing; the search does not move on to a
  // later one.
  auto usable = [&](int i) { return i >= 0 && static_cast<size_t>(i) < months.size() && !months[static_cast<size_t>(i)].rows.empty(); };
  const int a = which, b = which + 1;
  if (!usable(a)) return false;
  if (second) {
    if (!usable(b)) return false;
    *second = b;
  }
  *first = a;
  return true;
}
