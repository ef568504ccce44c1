// Fixed-layout records the quote library hands to the program: symbol records, base
// attributes, exchanges, groups and the data-notification record of message 0x464. Their byte
// offsets are what the program reads, so every record is packed and its size checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/win32/wintypes.h"

// The data notification the quote library sends to registered windows (WM_USER+100).
#define WM_HALP_DATANOTIFY 0x464

// Notification kinds (wParam of 0x464).
enum : int {
  HALPS_STATUS = 0,              // int32 status at 0 (HALP_STATUS_*)
  HALPS_EXCHCHANGE = 1,          // int16 exchange id at 0: the exchange starts a new day
  HALPS_EXCHSYMBOLCHANGE = 2,    // HALP_NOTIFY_SYMCHANGE layout
  HALPS_SUNRISE = 3,             // symbol text at 0: the symbol's values were (re)loaded
  HALPS_DBDATA = 8,              // symbol text at 0, int16 database type at 20: its records changed
  HALPS_TICKRESET = 4,           // symbol text, count, series: these series were rebuilt
  HALPS_SYMBOLTICK = 5,          // symbol text, count, series: quote and series updated
  HALPS_SYMBOLTICKLISTCHANGE = 6,  // symbol text, int16 series at 20 (+ start, count)
  HALPS_TADATACHANGE = 9,        // symbol text at 0, int16 data type at 20, int16 frequency at 22, name at 24 (31 bytes): an extra data series changed
  HALPS_HISTDATACHANGE = 10,     // symbol text at 0, int16 frequency (QuoteFreq) at 20: the symbol's past bars changed
  HALPS_INFOCHANGE = 11,         // int16 info kind at 0
  HALPS_GROUPTYPECHANGE = 13,    // int16 list kind at 0 (1 symbol groups)
  HALPS_GROUPCHANGE = 14,        // int16 list kind at 0, the changed group's name at 2
  HALPS_NEWSPROVIDERS = 16,      // provider id at 0 (5 bytes), news day yyyymmdd at 5 (or empty): a provider the news list did not have
  HALPS_NEWSPROVIDER = 17,       // provider id at 0 (5 bytes), news day yyyymmdd at 5 (or empty): a started provider has a new news day
  HALPS_NEWSHEADLINE = 18,       // NEWS_NOTICE (HalpNews.h): one new headline of a started provider
  HALPS_NEWSHEADLINES = 19,      // NEWS_NOTICE: several new headlines of one provider and day
  HALPS_STOCKNEWSHEADLINE = 21,  // StockNewsNotify (HalpNews.h): a new headline of an open stock-news handle
  HALPS_NEWSCATEGORIES = 23,     // category code at 0: a category the news list did not have
  HALPS_FIXPAGE = 24,            // symbol text, int16 page at 20, changed cells from 22 (HalpFixPage.h)
  HALPS_BACKPROC = 26,           // int32 total, done, handle, finished
  HALPS_HTMLDATA = 39,           // texts at 0 (symbol), 20 (data name) and 37 (parameter) (HalpHtmlData.h)
  HALPS_HISTDAILY = 42,          // symbol text at 0, int16 frequency at 20, int32 day at 24: a past day's deals
  HALPS_WARNINGMSG = 47,         // int16 warning type at 0, int32 parameter at 4, byte 1 on / 0 off at 8
  HALPS_MSGDATA = 49,            // int16 value at 0, text at 2
  HALPS_HISTDAILYTA = 50,        // as kind 42: the past day's minute data
};

// Status codes of kind 0.
enum : int {
  HALP_STATUS_ALIVE = 100,  // the data source is live
  HALP_STATUS_DOWN = 101,   // the data source stopped or was taken away
};

// The database type of a symbol's trading-day list (its records: days, comma-separated).
constexpr int HALP_DBTYPE_TRADINGDAYS = 47;

// Codes of the series list of kinds 4 and 5 (and the series of kind 6).
enum : int {
  HALP_SERIES_TICK = 1,      // every deal
  HALP_SERIES_BOOK = 3,      // the bid/ask book (quote fields 17-36)
  HALP_SERIES_BROKER = 9,    // the broker queue of a Hong Kong stock
  HALP_SERIES_BASKET = 10,   // the members of a basket symbol (field 105, the member's id)
  HALP_SERIES_QUEUEBID = 30,  // order queue at the best bid
  HALP_SERIES_QUEUEASK = 31,  // order queue at the best ask
  HALP_SERIES_SINGLE = 32,   // a Shanghai/Shenzhen stock's single large orders
  HALP_SERIES_CANCEL = 38,   // a Shanghai/Shenzhen stock's cancelled single large orders
  HALP_SERIES_TRIAL = 49,    // a stock's trial matches of its call auctions
  HALP_SERIES_MINUTE = 50,   // one-minute bars of today
  HALP_SERIES_KMINUTE = 51,  // today's deals as the K-line charts' minute bars read them
  HALP_SERIES_PVDEALS = 54,  // the deals again, as the price-volume windows read them
  HALP_SERIES_ODD = 60,      // odd-lot deals
};

#pragma pack(push, 1)

// The symbol record of the symbol tables and lists.
struct SymbolInfo {
  int16_t nExchID;      // 0 when the record carries none
  char szSymbol[20];    // at most 19 characters, zero-terminated
  char szName[20];      // at most 19 bytes of the active code page
  char szLongName[48];  // at most 47 bytes, zero-terminated
  char reserved[2];
  int16_t nCode;        // symbol type of the symbol
};
static_assert(sizeof(SymbolInfo) == 94);
static_assert(offsetof(SymbolInfo, szName) == 22 && offsetof(SymbolInfo, szLongName) == 42 &&
              offsetof(SymbolInfo, nCode) == 92);

// Base attributes of a symbol (HalpGetBaseAttrs): the symbol record, then the facts a stock
// key is set up from.
struct HalpBaseAttr {
  SymbolInfo info;          // 0
  int16_t nSymbolType;      // 94
  int16_t nSubType;         // 96
  int16_t nDecimalPt;       // 98
  int32_t nLotSize;         // 100
  int32_t nStrike;          // 104 (0x80000000 none)
  int32_t nExpiry;          // 108 yyyymmdd
  int32_t nTradeTime[4];    // 112 HHMMhhmm
  int32_t nOddTradeTime[2]; // 128
  int32_t nIndex;           // 136 the library's symbol index (-1 none)
  int32_t nSpreadTable;     // 140
  double dMultiplier;       // 144
  char szCurrency[8];       // 152
  char szSubExchange[8];    // 160
  char szReadID[20];        // 168
  char szSpotID[20];        // 188 underlying
  char szRelatedID[20];     // 208
  char szIndustry[16];      // 228
  char szWeekCode[4];       // 244 an option series' week: "W6" the standard month, "W1".."W5" weeks
  char reserved[1128 - 248];
};
static_assert(sizeof(HalpBaseAttr) == 1128);

// One price-step rule of the quote service (HalpGetSpreadRule): the bands' bounds and steps have
// nDecimals decimal places; a fixed step other than 0 holds at every price.
struct HalpSpreadBand {
  int32_t nLower;  // 0
  int32_t nUpper;  // 4: -1 no upper bound
  int32_t nStep;   // 8: the low 16 bits
};
struct HalpSpreadRule {
  int16_t nRuleID;     // 0
  int16_t nDecimals;   // 2
  int16_t nFixedStep;  // 4
  int16_t nReserved;   // 6
  HalpSpreadBand bands[16];  // 8
};
static_assert(sizeof(HalpSpreadRule) == 200 && offsetof(HalpSpreadRule, bands) == 8);

// One exchange (HalpGetExch).
struct HalpExchInfo {
  int16_t nExchID;  // 0
  char szCode[3];   // 2: two-letter code
  char szName[51];  // 5: name in the active code page
  int32_t nAvailable;  // 56: 0 when the service does not offer the exchange
  char reserved[124];
};
static_assert(sizeof(HalpExchInfo) == 184 && offsetof(HalpExchInfo, szName) == 5 && offsetof(HalpExchInfo, nAvailable) == 56);

// One group of the quote service (a directory entry).
struct HalpGroupInfo {
  int16_t nType;       // 0
  char szID[17];       // 2
  char szName[49];     // 19
  char bHasSub;        // 68
  char reserved[3];
};
static_assert(sizeof(HalpGroupInfo) == 72 && offsetof(HalpGroupInfo, szName) == 19 &&
              offsetof(HalpGroupInfo, bHasSub) == 68);

// The quote attribute header of a stock key (108 bytes): what HalpGetQuote needs to fill the
// room that follows it in a request buffer.
struct HalpQuoteAttr {
  int32_t nDataLength;  // bytes of room after the header
  int32_t nIndex;       // the library's symbol index
  char reserved[100];
};
static_assert(sizeof(HalpQuoteAttr) == 108);
#define HALP_QUOTE_SYMBOL_SIZE 19

// A big-trade alert of the quote server (message event 3, 44 bytes): the exchange id, the symbol
// code (blank padded), then the alert's prices as integers with the symbol's decimals
// (0x80000000: none) and its time in seconds of the day.
struct HalpAlertTSRecord {
  int16_t nExchID;
  char szCode[18];
  int32_t nReference;
  int32_t nPrice;
  int32_t nAltPrice;  // the price of symbol type 17
  int32_t nLimitUp;
  int32_t nLimitDown;
  int32_t nTime;
};
static_assert(sizeof(HalpAlertTSRecord) == 44 && offsetof(HalpAlertTSRecord, nReference) == 20);

#pragma pack(pop)

// The data-notification record: 472 bytes whose layout depends on the kind.
#define HALP_NOTIFY_SIZE 472
#define HALP_NOTIFY_MAXSERIES 25
struct HalpNotifyRecord {
  alignas(8) BYTE data[HALP_NOTIFY_SIZE];

  void Clear() { std::memset(data, 0, sizeof(data)); }
  void SetSymbol(const char* id) {  // NUL-terminated within the first 20 bytes
    size_t n = std::strlen(id);
    if (n > 19) n = 19;
    std::memcpy(data, id, n);
    data[n] = 0;
  }
  void SetInt16(int offset, int16_t v) { std::memcpy(data + offset, &v, 2); }
  void SetInt32(int offset, int32_t v) { std::memcpy(data + offset, &v, 4); }
  int16_t GetInt16(int offset) const {
    int16_t v;
    std::memcpy(&v, data + offset, 2);
    return v;
  }
  int32_t GetInt32(int offset) const {
    int32_t v;
    std::memcpy(&v, data + offset, 4);
    return v;
  }
  const char* Symbol() const { return reinterpret_cast<const char*>(data); }
};

// Kind 2: changed symbols of one exchange.
#define HALP_SYMCHANGE_MAX 10
#define HALP_SYMCHANGE_COUNT 0    // int32
#define HALP_SYMCHANGE_SYMBOLS 4  // 19-character fields
#define HALP_SYMCHANGE_EXCH 196   // int16
#define HALP_SYMCHANGE_TYPE 200   // int32: 1 added, 0 changed, 2 removed
