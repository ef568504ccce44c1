// The money-market time-and-sales list's rules: its filter (tenor range, paper classes, side
// class, grouping), the rows it keeps of the day's records and the state a row is painted in.
// A record that is not a deal (a correction or a cancellation) is set apart; a deal takes the
// state and values of the first set-apart record of the same deal id. In grouping mode only the
// deals that a cancellation names are listed, once per naming record. Pure rules, no window.
#pragma once
#include <string>
#include <vector>

// One record of tick series 1 as the list reads it (tick fields 220 to 224).
struct TSModuleTick {
  int id = 0;     // 220 the deal id
  int paper = 0;  // 221 paper class
  int side = 0;   // 222 side class
  int days = 0;   // 223 tenor in days
  int state = 0;  // 224 0 a deal, 1 a correction, 2 a cancellation
};

struct TSModuleFilter {
  int kind = 0;            // 0 every side class, else only that one
  int low = 1, high = 180; // accepted tenors
  unsigned bits = 63;      // bit n: paper class n accepted
  bool grouping = false;

  // "range-classes-sides,mode" ("10,1,180-1,2,3,4,5-1,2,1"): the range's second and third
  // numbers, the paper classes 1..5, one side class or all, grouping when the mode is 0. A text
  // without three parts or three range numbers is refused and changes nothing.
  bool Apply(const std::string& text);
  // 0, 1 and 2 are taken; anything else clears the side filter and is refused.
  bool SetKind(int k);
  bool MatchesCategory(int paper, int side) const;
  // "bits&kind", what the view keeps of the filter.
  std::string Query() const;
};

struct TSModuleRows {
  std::vector<int> rows;    // tick indices shown, in order
  std::vector<int> states;  // tick indices set apart

  // cheque: the symbol is a money-market one (its paper and side classes filter too).
  void Build(const std::vector<TSModuleTick>& ticks, const TSModuleFilter& filter, bool cheque);
  // The state a row's tick is painted in and the record whose values it shows (-1: its own).
  int ResolveState(const std::vector<TSModuleTick>& ticks, int tick, int* matched) const;
};

// The column set of a symbol type (0..5; 5 the money-market set).
int TSModuleColumnSet(int symbolType);
const int* TSModuleColumns(int set, int* count);
// The colour id of a row's state; deal rows alternate by their place in the list.
int TSModuleStateColor(int state, int row);
