// The money-market deal chart's data: the deal filter the view holds (paper classes, side
// classes, tenor bounds) and the minute buckets built from the day's deal records. A deal counts
// when it is no correction record itself, is not cancelled and passes the filter; a deal that a
// later record corrects counts with that record's rate and volume. A bucket holds the accepted
// deals of one minute, in the order of the records: a minute that comes back after another one
// opens a bucket of its own. Pure rules, no window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "miratholm/tick/TickSessions.h"

// One record of the symbol's deal series (tick fields 47, 48, 51 and 220 to 224).
struct ChequeDealRecord {
  int time = 0;
  int rate = 0;
  int volume = 0;
  int id = 0;
  int paper = 0;
  int side = 0;
  int days = 0;
  int kind = 0;
};

struct ChequeDealFilter {
  int paper[5] = {1, 1, 1, 1, 1};  // paper class i + 1 allowed
  int side[2] = {1, 1};            // side class i + 1 allowed
  int low = 1, high = 30;          // tenor bounds; high -1 = no upper bound

  int PaperFlag(int i) const { return i >= 0 && i < 5 ? paper[i] : -1; }
  int SideFlag(int i) const { return i >= 0 && i < 2 ? side[i] : -1; }
  bool DaysInRange(int v) const { return high == -1 ? v >= low : v >= low && v <= high; }
  bool Accepts(int paperClass, int sideClass, int days) const {
    return DaysInRange(days) && PaperFlag(paperClass - 1) == 1 && SideFlag(sideClass - 1) == 1;
  }
  // "A-B-C": A's second and third numbers the tenor bounds, B the paper classes, C the side
  // classes allowed. Anything but three non-empty parts is refused and changes nothing; an
  // accepted text starts from no class allowed and bounds of -1.
  bool Apply(const std::string& text);
};

// The deal chart's trading periods from up to four HHMMhhmm trade times: the first period ends at
// 12:00 at the latest (a morning's deals rarely run past it), and only the first end gives back
// the minutes after the close when a second period follows.
TickSessionTable ChequeRateSessions(const int tradeTimes[4], int extraMinutes);
// After every build of the buckets: the first period's end moves out by half hours until it is
// past the last bucket's minute, but never past the period's real end and its extra minutes.
void FitFirstChequeSession(TickSessionTable* sessions, const int tradeTimes[4], int extraMinutes, unsigned lastMinute);

struct ChequeRateBuckets {
  std::vector<unsigned> time;    // minute start, seconds of the day
  std::vector<unsigned> volume;  // accepted volume of the minute
  std::vector<unsigned> rate;    // volume-weighted rate of the minute, truncated
  std::vector<double> total;     // the day's volume up to and including the bucket
  int firstRate = 0, highRate = 0, lowRate = 0;  // of single deals; 0 = none

  int Count() const { return static_cast<int>(time.size()); }
  void Clear();
  // Builds the buckets of a day's records.
  void Build(const std::vector<ChequeDealRecord>& records, const ChequeDealFilter& filter);
  // The lowest and highest minute rates; false without buckets.
  bool Range(int* low, int* high) const;
  // The bucket of a minute (seconds of the day), the last one holding it; -1 for none.
  int FindMinute(int seconds) const;
};
