// The news of one symbol: a news-symbol handle names a symbol, a first date (yyyymmdd) and a
// number of days; its headlines are those the market keeps or pushed that name the symbol and
// fall on one of those days, newest first, as 126-byte records; the text of one headline comes
// by its provider, date and serial number.
//
// Serial numbers count a provider's headlines of one date from 1, in the order the market
// issued them, so (provider, date, serial) names one headline for good.
//
// Called on the UI thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/windows.h"

#pragma pack(push, 1)
struct StockNewsHeadline {
  char symbol[20];    // the symbol asked for
  char provider[5];   // provider code
  char date[9];       // yyyymmdd
  char time[8];       // hhmmss
  int16_t serial;     // see above
  char title[82];     // code-page text
};
static_assert(sizeof(StockNewsHeadline) == 126);

// What a news notification carries about one news-symbol handle's headline.
struct StockNewsNotify {
  char symbol[20];    // symbol of the handle
  char key[12];       // first date of the handle
  int32_t kind;       // number of days of the handle
  char reserved[12];
  int16_t serial;     // serial number of the headline
  char pad[2];
};
static_assert(sizeof(StockNewsNotify) == 52);

// A news provider and a news category of the quote service.
struct NEWS_PROVIDER {
  char szID[5];     // provider code
  char szName[49];  // shown name
};
static_assert(sizeof(NEWS_PROVIDER) == 54);
struct NEWS_CATEGORY {
  char szParent[13];  // empty for a top-level category
  char szID[13];
  char szName[54];
};
static_assert(sizeof(NEWS_CATEGORY) == 80);

// The record of news notifications 18 and 19: new headlines of one provider and news day, from
// the first serial on (19: count of them, serials in a row).
struct NEWS_NOTICE {
  char szID[5];    // provider code
  char szDay[9];   // news day, yyyymmdd
  char pad[2];
  int32_t nFirst;  // first serial
  int32_t nCount;  // number of headlines
};
static_assert(sizeof(NEWS_NOTICE) == 24);

// One news day of one provider.
struct NEWS_SYMBOL_INFO {
  char szID[5];      // provider code
  char szDay[9];     // news day, yyyymmdd
  int16_t nSerial;   // highest headline serial of the day
  int32_t nMark;     // mark word of the day's headlines (0: not marked)
};
static_assert(sizeof(NEWS_SYMBOL_INFO) == 20);
#pragma pack(pop)

// One headline of a provider's news day. The related codes are entries of
// NEWS_CODE_LENGTH bytes, blank-padded: a symbol id (it holds a ".") or a category code. Both
// buffers belong to whoever holds the header and are freed with delete[]. With 32-bit pointers
// the record is 156 bytes (title at 72); with 64-bit ones each pointer takes 4 bytes more.
#define NEWS_CODE_LENGTH 19
#pragma pack(push, 4)
struct NEWS_HEADER {
  char szID[5];         // provider code
  char szDate[9];       // news day, yyyymmdd
  char szTime[7];       // hhmmss; empty when the server's time is not a time of day
  char reserved[35];
  int16_t nSerial;      // serial within the provider's news day
  int16_t nCodes;       // number of related codes
  char* pCodes;         // nCodes entries of NEWS_CODE_LENGTH bytes
  int16_t nExtra;       // length of the second buffer (this library sends none)
  char* pExtra;
  char szTitle[84];     // code-page text
};
#pragma pack(pop)
static_assert(sizeof(NEWS_HEADER) == 156 + 2 * (sizeof(void*) - 4));
static_assert(offsetof(NEWS_HEADER, nSerial) == 56 && offsetof(NEWS_HEADER, pCodes) == 60);

// A headline as the windows hand it on (the news marquee to the article window): 156 bytes, the
// provider's headline without its code buffers (a stock-news headline fills provider, date, time,
// serial and title).
#pragma pack(push, 1)
struct NewsHeader {
  char szID[5];     // provider code
  char szDate[9];   // yyyymmdd
  char szTime[7];   // hhmmss
  char cKind;       // item kind
  char szCode[34];  // item code
  int16_t nSerial;
  int16_t nCodes;   // carried over unchanged
  int32_t nCodesRef;
  int16_t nExtra;
  char reserved[2];
  int32_t nExtraRef;
  char szTitle[84];
};
#pragma pack(pop)
static_assert(sizeof(NewsHeader) == 156 && offsetof(NewsHeader, nSerial) == 56 && offsetof(NewsHeader, szTitle) == 72);

// The news directory reaches a later news day than any told before (kind 12 of 0x464): an
// empty code at 0 (5 bytes), the day yyyymmdd at 5. Receivers read their providers anew.
constexpr int HALPS_NEWSDIRECTORY = 12;

// News notifications (HalpRecords.h, kinds 16-19 and 23) as the market pushes headlines: 12
// first when a headline's day is later than every one before; 16 for
// a provider and 23 for a category the news did not have, to every window; for a provider
// started with HalpAddNews also 17 when it has a new news day and 18 / 19 for its new
// headlines. Starts are counted per provider code: HalpRemoveNews undoes one (FALSE for an
// empty code or one not started). Serials as below.
BOOL HalpAddNews(LPCSTR szProvider);
BOOL HalpRemoveNews(LPCSTR szProvider);
// Asks for the news of a symbol again ("" or NULL: all news). This source keeps its news by
// provider, so every started provider's news comes again: a notification 17 for each, which
// makes the receiver load the provider's days and headlines anew. FALSE before HalpSInit.
BOOL HalpUpdateNews(LPCSTR szSymbol);

// The providers and the categories of the news the source holds, in the order they first
// appear, with the names (and category parents) the source gives; a code the source does not
// name is its own name. *ppOut is an array the
// caller frees with delete[]. FALSE (NULL, 0) without a source or without news.
BOOL HalpGetNewsProviderInfos(NEWS_PROVIDER** ppOut, int* pCount);
BOOL HalpGetNewsCategoryInfos(NEWS_CATEGORY** ppOut, int* pCount);

typedef struct HalpStockNews* HSTOCKNEWS;

// A handle for the news of a known symbol over nDays days from szDate (yyyymmdd); NULL for an
// unknown symbol, a malformed date, nDays below 1 or no data source.
HSTOCKNEWS HalpGetStockNewsSymbol(LPCSTR szSymbol, LPCSTR szDate, int nDays);
// Lets a handle go; an unknown or NULL handle is ignored.
void HalpReleaseStockNewsSymbol(HSTOCKNEWS hNews);
// The handle's headlines: *ppRecords is an array the caller frees with delete[] (NULL when
// there are none), *pCount its length. FALSE for a bad handle or NULL outputs.
BOOL HalpGetStockNewsHeadline(HSTOCKNEWS hNews, StockNewsHeadline** ppRecords, int* pCount, LPCSTR szEdition);
// Forgets the headlines the handle has handed out (nFlags 0), so the next call reads them anew.
BOOL HalpClearStockNewsHeadline(HSTOCKNEWS hNews, int nFlags);
// The text of one headline in the code page: *ppContent is NUL-terminated, freed by the caller
// with delete[], *pLength its length without the NUL. FALSE for a bad handle, NULL outputs, a
// headline the market does not know or one without text.
BOOL HalpGetStockNewsDetail(HSTOCKNEWS hNews, LPCSTR szProvider, LPCSTR szDate, int nSerial, char** ppContent,
                            int* pLength, LPCSTR szEdition);

// ---- The news of one provider, day by day ----
// Serials as above. Headlines whose date is not a calendar date belong to no news day.

// The news days of a provider, oldest first, each with its highest serial; *ppOut is an array
// the caller frees with delete[]. FALSE (NULL, 0) for NULL arguments or a provider without news.
BOOL HalpGetNewsSymbolInfos(LPCSTR szProvider, NEWS_SYMBOL_INFO** ppOut, int* pCount);

typedef struct HalpNewsSymbol* HNEWSSYMBOL;

// A handle for one news day (yyyymmdd) of a provider; NULL for an empty provider code, a day
// that is not a calendar date or no data source. A day without headlines yet is a valid handle:
// its headlines appear as they are issued.
HNEWSSYMBOL HalpGetNewsSymbol(LPCSTR szProvider, LPCSTR szDay);
// Lets a handle go; an unknown or NULL handle is ignored.
void HalpReleaseNewsSymbol(HNEWSSYMBOL hNews);
// Fills pBuffer with up to nCount headlines of serials nFirst .. nFirst + nCount - 1 of the
// handle's day (those that exist, by serial); returns how many were filled, or -1 for a bad
// handle, a NULL buffer or nCount below 1. The code buffers of the filled headers belong to the
// caller; the rest of the buffer is left as it was.
int HalpGetNewsHeadline(HNEWSSYMBOL hNews, NEWS_HEADER* pBuffer, int nFirst, int nCount, LPCSTR szEdition);
// The text of a headline of the handle's day in the code page, as HalpGetStockNewsDetail.
BOOL HalpGetNewsDetail(HNEWSSYMBOL hNews, int nSerial, char** ppContent, int* pLength, LPCSTR szEdition);
