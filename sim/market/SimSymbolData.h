// The rows the simulated universe is built from: Taiwan and Hong Kong stocks, ETFs and indices
// with plausible price levels and sizes. Texts are UTF-8. The levels are where prices hover over
// the years of history (prices revert slowly toward them), not quotes of any real day.
#pragma once
#include <cstddef>

struct SimStockRow {
  const char* code;      // "2330"
  const char* name;      // short name
  const char* industry;  // industry group code ("24"); "" for ETFs
  double price;          // level in TWD
  double shares;         // shares (units for ETFs) outstanding, millions
  char board;            // 'T' listed, 'O' OTC, 'E' ETF (listed)
};

struct SimHkRow {
  const char* code;  // "0005"
  const char* name;
  double price;      // level in HKD
  double shares;     // shares outstanding, millions
  int lot;           // board lot in shares
  bool inHsi;        // a constituent of HSI.hk
  bool etf = false;  // an exchange-traded fund (a tracker of HSI.hk: it moves with the index)
};

struct SimIndustryRow {
  const char* code;  // "24"
  const char* name;
};

struct SimIndexRow {
  const char* id;        // "TSE.TW"
  const char* name;
  const char* longName;
  double level;          // plausible level in points
  int exchId;            // QUOTE_EXCH_*
  int subType;           // 1 Taiwan, 2 Hong Kong, 3 China
};

const SimStockRow* SimTaiwanStockRows(size_t* count);
const SimHkRow* SimHongKongRows(size_t* count);
// What the Hong Kong market publishes of a stock beside its quote: its sector and its industry
// within it, and the dividend per share it paid over the last year (HKD). Stocks without a row
// have none of them.
struct SimHkProfileRow {
  const char* code;
  const char* sector;
  const char* industry;
  double dividend;  // the last year's dividend per share
  double earnings;  // the last year's earnings per share
};
const SimHkProfileRow* SimHongKongProfiles(size_t* count);
const SimIndustryRow* SimIndustryRows(size_t* count);
const SimIndexRow* SimIndexRows(size_t* count);
