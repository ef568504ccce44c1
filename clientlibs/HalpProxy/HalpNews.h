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
#pragma pack(pop)

// News notifications (HalpRecords.h, kinds 16-19 and 23) as the market pushes headlines: 16 for
// a provider and 23 for a category the news did not have, to every window; for a provider
// started with HalpAddNews also 17 when it has a new news day and 18 / 19 for its new
// headlines. Starts are counted per provider code: HalpRemoveNews undoes one (FALSE for an
// empty code or one not started). Serials as below.
BOOL HalpAddNews(LPCSTR szProvider);
BOOL HalpRemoveNews(LPCSTR szProvider);

// The providers and the categories of the news the source holds, in the order they first
// appear; the source names them by code only, so a name is its code. *ppOut is an array the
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
