// The market breadth that the quote library's own symbols give: the listed common stocks of one
// exchange counted by their last price against the reference, with the day's volumes of the
// advancing and the declining ones and the volumes dealt at the ask and at the bid. The breadth
// pane takes it as the newest record of its breadth series when the quote library serves no
// breadth symbol. UI thread (it reads the quote library's snapshots).
#pragma once
#include <climits>

struct BreadthCensus {
  int time = 0;  // seconds of day of the newest change among the counted stocks (0: none traded)
  int advancing = 0, declining = 0, unchanged = 0, limitUp = 0, limitDown = 0;
  double upVolume = 0, downVolume = 0, outerVolume = 0, innerVolume = 0;

  // Whether the census gives the fields of a breadth series kind: 12 (advancing and declining
  // volume), 13 (volume at the ask and at the bid) and 14 (advancing, limit-up, declining and
  // limit-down issues).
  static bool Serves(int kind) { return kind == 12 || kind == 13 || kind == 14; }
  // A field of such a kind as the breadth symbol's newest tick carries it; INT_MIN for none (also
  // before any stock traded).
  long Field(int kind, int field) const;
};

// The census of an exchange (its QUOTE_EXCH_* id) as the quote library's data source has it now.
BreadthCensus TakeBreadthCensus(int exchId);
