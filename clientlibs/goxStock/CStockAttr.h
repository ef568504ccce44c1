// The attribute side of a stock key: what a symbol is (id, names, exchange, type, scale,
// trading unit, related symbols) and the price arithmetic of its tick-size ladder.
#pragma once
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpSymbol.h"
#include "platform/mfc/afx.h"

class CStockAttr {
 public:
  CStockAttr() = default;
  virtual ~CStockAttr() = default;

  // Whether the attributes are set (the key was set up).
  BOOL IsValid() const { return m_sym != nullptr; }

  int GetSymbolType() const;
  int GetSubType() const;
  int GetExchID() const;
  int GetDecimalPt() const;
  int GetTickType() const;  // the tick list kind: 1 deals, 5 deals with side totals (indices)
  // The symbol id; the length written, 0 on failure. With a char buffer, at most 19 bytes and
  // a terminating zero (the buffer must hold 20).
  int GetID(CString& out, int nForm = 0) const;
  int GetID(char* out, int nForm = 0) const;
  // The second id notifications may name (the id itself when there is none); BOOL.
  BOOL GetReadID(CString& out, int nForm = 0) const;
  // The underlying symbol of a warrant, future or option; FALSE (and empty) when none.
  BOOL GetSpotID(CString& out, int nForm = 0) const;
  BOOL GetName(CString& out) const;
  BOOL GetSubExchange(CString& out) const;
  BOOL GetCurrency(CString& out) const;
  // Texts and numbers of the symbol's static facts (the text fields 1, 2, 81, 184, 208; the
  // numbers 13 lot size, 128 unit multiplier (1), 110 symbol type, 111 sub type, 112 exchange id).
  BOOL GetStockInfoString(int nField, CString& out) const;
  int GetFieldValue(int nField) const;
  // The size of the quote attribute header; negative without a quote header (not set up).
  int GetHeaderSize() const;
  BOOL GetQuoteAttrAndLength(HalpQuoteAttr* pHeader, int* pLength) const;
  // The format of an emerging-board stock's field: the prices' decimals ("%.2f" ...), and for
  // the per-unit quantities (in lots) "%.3f" when the value holds odd shares, else "%.0f";
  // empty for other fields and other symbols.
  CString GetEMGStockFormat(int nField, double dValue) const;
  // The trading-unit word of an emerging-board stock's titles: board lots when the symbol
  // trades in more than single shares (its lot size, field 13, above 1), else shares; empty for
  // other symbols.
  CString GetEMGStockTitleUnit() const;

  // Price steps. FindSpread: the tick of prices from `price` up (pOut: the decimals of price
  // texts); FindUpperPrice / FindLowerPrice: the next valid price above / below; CheckUpperPrice
  // / CheckLowerPrice: the nearest valid price at or above / at or below a value.
  int FindSpread(int nPrice, int* pDecimals = nullptr) const;
  int FindUpperPrice(int nPrice) const;
  int FindLowerPrice(int nPrice) const;
  int CheckUpperPrice(int nValue) const;
  int CheckLowerPrice(int nValue) const;
  // Bounds of a price range: form 1, the valid price at or above (at or below) a value, the value
  // itself when it is one; form 2 the same for a value that may be below zero (a spread's price),
  // whose ladder mirrors the positive one about zero.
  int FindUpperPrice1(int nValue) const { return CheckUpperPrice(nValue); }
  int FindLowerPrice1(int nValue) const { return CheckLowerPrice(nValue); }
  int FindUpperPrice2(int nValue) const;
  int FindLowerPrice2(int nValue) const;

  // Texts of prices: "--" for 0x80000000. GetPriceChangeString puts "+" before a rise;
  // GetPriceChangeRatioString takes hundredths of a percent and ends in "%".
  BOOL GetPriceString(int nPrice, CString& out, int nForm = 0) const;
  BOOL GetPriceChangeString(int nChange, CString& out) const;
  BOOL GetPriceChangeRatioString(int nRatio, CString& out) const;
  // The text of a statistics field's value without a symbol: "--" for 0x80000000; the volume
  // averages 117-119 and their difference 120, kept in hundredths, with two decimals; any other
  // field as a whole number.
  static void GetFieldString(int nField, long nValue, CString& out);
  // The volume per order (or per deal) of a count and a volume, in hundredths; 0x80000000 when
  // either is missing or the count is 0.
  static long CalcVolumeAverage(long nCount, long nVolume);
  // The library's shared tables: spreads are read from the symbol table with each price, so
  // there is no table to load or free, and it keeps no debug trace.
  static BOOL DebugStart() { return TRUE; }
  static BOOL SetSpreadInfo() { return TRUE; }
  static void FreeSpreadInfo() {}
  // a - b, and (a - b) / b in hundredths of a percent; 0x80000000 when either is missing.
  int CalcPriceDiff(int a, int b) const;
  int CalcPriceRatio(int a, int b) const;

  const HalpSymbolPtr& Symbol() const { return m_sym; }

  // v / 10^decimals as text, "+" before a positive value when bSign.
  static void FormatScaled(CString& out, long long v, int nDecimals, bool bSign);

 protected:
  HalpSymbolPtr m_sym;
};
