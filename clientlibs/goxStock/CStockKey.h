// One symbol's market data as the windows read it: quote fields by id, tick series, K-line
// history, trading periods, related keys and the library's shared information tables.
//
// A key reads the quote library's entry of its symbol (HalpSymbolData) directly, so while the
// symbol is subscribed (a quote list or a pool holds it) every read gives the values of the
// last data notification; a key of an unsubscribed symbol is brought up to date by
// UpdateQuote / UpdateTick. Keys belong to the UI thread. For a worker thread, fnDupCopy makes
// a key with a private copy of everything, which that thread may read freely (it is never
// updated).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpFixPage.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "platform/mfc/CStringArray.h"
#include "clientlibs/HalpProxy/HalpSymbolData.h"
#include "clientlibs/HalpProxy/HalpTAData.h"
#include "clientlibs/goxStock/CStockAttr.h"
#include "clientlibs/goxStock/GoxStockRecords.h"
#include "clientlibs/goxStock/StockFieldID.h"

typedef HalpFixPageAttr FixPageAttr;

class CStockKey : public CStockAttr {
 public:
  CStockKey();
  ~CStockKey() override;
  CStockKey(const CStockKey&) = delete;
  CStockKey& operator=(const CStockKey&) = delete;

  // Binds the key to a symbol (by id, or by the symbol of pBaseAttr when given). Non-zero on
  // success; 0 for an unknown symbol or without a data source.
  int Setup(LPCSTR szSymbol, int nKind, const HalpBaseAttr* pBaseAttr, LPCSTR szEdition, int nFlag, bool bAsync);
  // The key takes a quote block (a QuoteSnapshot of HalpGetQuote) for its symbol.
  BOOL SetQuoteData(void* pBlock, const HalpQuoteAttr* pHeader, int nLength, bool bCopy);
  // A full copy of src that dest owns alone, readable on another thread.
  static BOOL fnDupCopy(CStockKey* pDest, const CStockKey* pSrc);
  // A private key of src's symbol as it stood on a past day: its deals and minute bars rebuilt
  // from that day's minute bars (each minute's open, high, low and close as four deals sharing
  // the minute's volume), its quote the day's open, high, low, last and volume against the
  // previous close (nPrevClose) as reference, the day's date as the quote date and no book.
  static BOOL fnMakePastDay(CStockKey* pDest, const CStockKey* pSrc, int nDate, const GoxHistData* pBars, int nCount,
                            int nPrevClose);

  // ---- Quote fields ----
  // The field's value; 0x80000000 when it has none.
  long GetField(int nField) const;
  // The field's display text ("--" when none) and its value. nMode 1 signs a change (78),
  // 2 shows a change percent (79) as "+1.23%".
  long GetFieldString(int nField, CString& text, int nMode = 0) const;
  // The value GetFieldString answers, without making its text.
  long GetFieldStringValue(int nField) const;
  // The text GetFieldString gives a value text field (below) whose value is v, for a key that
  // is not a ranked list.
  void FormatFieldText(int nField, long v, CString& text, int nMode = 0) const;
  // Fields whose text is the symbol's own (id, names, currency, underlying): for a key that is
  // not a ranked list, a function of Symbol() alone.
  static bool IsSymbolTextField(int nField) {
    return nField == SF_SYMBOL || nField == SF_NAME || nField == SF_LONGNAME || nField == SF_CURRENCY ||
           nField == SF_UNDERLYING || nField == SF_LISTNAME;
  }
  // Fields whose text, for a key that is not a ranked list, is a function of the mode,
  // GetField(nField) and Symbol() alone.
  static bool IsValueTextField(int nField) { return !IsSymbolTextField(nField) && nField != SF_TICKMARKS; }
  // A field as a real number (prices unscaled, 79 in percent) and its text;
  // -2147483648.0 when none.
  double GetDoubleFieldString(int nField, CString& text) const;
  // The day's turnover; FALSE when nothing traded.
  BOOL GetStockValue(double& value) const;
  // The server's information on the stock that stands beside its quote, as text: 188 and 189 the
  // highest and lowest price of the last 52 weeks (today's range included) in the quote's price
  // form. "--" and FALSE for another field or while the server has no figure.
  BOOL GetServerStockInfoString(int nField, CString& text) const;
  // Today's record of a chart indicator's extra data series, from the quote (the chart's realtime
  // update of its newest record): the trading date, then the figures; 0 when the quote carries
  // none. In and out volume (data types 11, 12): dealt at the bid, at the ask; bid and ask: the
  // five levels' volumes of each side; average trade: the day's volume per deal; open interest;
  // the day's turnover.
  int GetInstant_InOut(TAData_2* record, int dataType) const;
  int GetInstant_BidAsk(TAData_2* record) const;
  int GetInstant_AvgTrade(TAData_1* record) const;
  int GetInstant_OI(TAData_1* record) const;
  int GetInstant_StockValue(TAData_1* record) const;
  // The figures the market publishes beside the quote (QuoteFigures): the book as the opening
  // deal left it (bid and ask volume; bOrders: the orders behind them), the resting volume per
  // order of each side now, a future's basis over its index, and an option's figures by name.
  int GetInstant_OpenBidAsk(TAData_2* record, BOOL bOrders) const;
  int GetInstant_AvgBidAsk(TAData_2* record) const;
  int GetInstant_BasDif(TAData_1* record) const;
  int GetInstant_InnerValue(TAData_1* record) const;
  int GetInstant_TimeValue(TAData_1* record) const;
  int GetInstant_Volatility(TAData_1* record) const;
  int GetInstant_Delta(TAData_1* record) const;
  int GetInstant_Gamma(TAData_1* record) const;
  int GetInstant_Theta(TAData_1* record) const;
  int GetInstant_Vega(TAData_1* record) const;
  int GetInstant_Rho(TAData_1* record) const;
  int GetInstant_TheoryPrice(TAData_1* record) const;
  int GetInstant_ProbVolatility(TAData_1* record) const;
  int GetInstant_VolatilityImply(TAData_1* record) const;
  int GetInstant_ProbVolatilityImply(TAData_1* record) const;
  int GetInstant_RatioVol(TAData_1* record) const;
  int GetInstant_OIPC(TAData_1* record) const;
  // Whether the turnover of a symbol type shows as a volume (indices).
  static BOOL IsShowStockValueFieldAsVol(int nSymbolType);
  // Extended attributes: attribute 16 part "V1" = the number of warrants on the symbol;
  // 0 (and an empty text) when the attribute is absent.
  int GetExtAttrField(int nAttr, const char* szPart, CString& text) const;
  // One version's value of an extended-attribute text: versions are "V1=value;V2=value"; a
  // text without "=" is the value of every version; "--" (also for a missing version) when
  // there is none. FALSE without a text.
  static BOOL ParseExtAttr(const char* szText, const char* szVersion, CString& value);
  static int WarrantCount(const std::string& id, int nAttr, const char* szPart, CString& text);
  // Derived figures of a warrant / an option against its underlying (price dUnderlying, or the
  // underlying key's last price when it is -2147483648.0): 141 gearing, 114 moneyness in
  // percent, 151 intrinsic value, 476 days to expiry. -2147483648.0 and "--" when they cannot
  // be computed.
  double GetWarrantFieldString(int nField, const CStockKey* pUnderlying, double dUnderlying, CString& text,
                               int nForm = 0) const;
  // Of an option, besides the figures above, from Black's model on the underlying's price
  // and the days to expiry: 137 implied volatility in percent, 138 delta, 139 theta (points a
  // day), 140 vega (points per volatility point), 144 gamma, 142 the underlying's 20-day
  // historical volatility in percent and 143 the theoretical price at that volatility.
  double GetOptFieldString(int nField, const CStockKey* pUnderlying, double dUnderlying, CString& text,
                           int nForm = 0) const;
  // The yearly volatility of the last `days` daily closes (in percent); NaN without them.
  double GetHistoricalVolatility(int days) const;

  BOOL IsQuoteValid() const;
  // Brings the quote up to date and remembers whether it changed (IsQuoteUpdated).
  BOOL UpdateQuote();
  BOOL IsQuoteUpdated() const { return m_quoteUpdated; }
  BOOL UpdateData(int nMask);
  BOOL ClearBuffer(int nMask);
  // A data notification (message 0x464): non-zero when it concerns this key.
  virtual int OnHalpSDataNotify(WPARAM wKind, LPARAM lData);

  // The tick table a Hong Kong symbol keeps the data of a table in. This service keeps the broker
  // queue in its broker-count form under its own id (9; TS_BROKERLADDER holds the price-ladder
  // form), so every table keeps its id.
  static int ModifyHKTickID(int nTable) { return nTable; }
  // Trading period i (0..3): HHMMhhmm; 0 past the last; 0x80000000 outside 0..3.
  int GetTradeTime(int i) const;
  int GetOddTradeTime(int i) const;
  int GetTradingDate() const;
  // The key of the related symbol (owned by this key, subscribed while it lives); NULL when
  // there is none.
  CStockKey* GetRelatedStockKey();
  // The first key with entries in a tick series along the chain of related keys, from this key's
  // related key (this key itself when it has none); each key passed is asked for the series.
  // NULL when no key of the chain has any.
  CStockKey* GetLinkedKeyWithTicks(int nSeries);
  // An inner-value warrant's values are read beside its underlying's quote: with nMode non-zero
  // the key holds the key of its underlying (subscribed while it is held); nMode 0 gives it
  // back. FALSE when the key has no underlying. The version text names the caller's build; the
  // values do not depend on it.
  BOOL SetUpInnerValueStockKey(int nMode, LPCSTR szVersion);
  CStockKey* GetInnerValueStockKey() const { return m_inner; }
  // The inner (intrinsic) value of a warrant or option over its held underlying's deals: one
  // entry a deal of the underlying, field 47 its time and 48 the inner value then, on this
  // symbol's price scale; the count is 0 without a held underlying. ByPreClose: the inner value
  // at the underlying's reference price; 0x80000000 when it cannot be formed.
  int GetInnerValueTickCount() const;
  long GetInnerValueTickField(int nIndex, int nField) const;
  long GetInnerValueByPreClose() const;
  // Brings the held underlying's quote up to date; FALSE without one.
  BOOL UpdateOtherQuote();

  // ---- Tick series ----
  int GetTickCurrentIndex(int nSeries) const;
  long GetTickField(int nSeries, int nIndex, int nField) const;
  long GetTickFieldString(int nSeries, int nIndex, int nField, CString& text, int nForm = 0) const;
  // The trade-type text of a deal (field SF_DEALMARK): "U" for an auction's match of a Hong Kong
  // stock, empty elsewhere.
  CString DealMark(int nSeries, int i) const;
  BOOL UpdateTick(int nSeries, int nFrom = 0, int nCount = 0);
  // A field of a series read as a double: the money-flow doubles of series 55 (644, 976),
  // otherwise the field itself; -2147483648.0 for none.
  double GetDoubleTickField(int nSeries, int nIndex, int nField) const;
  // Entry i of series 51's fund flow: the turnover so far, in thousands; 0x80000000 for none.
  long GetFundFlowTickField(int nIndex) const;
  // Asks for entries nStart.. (nCount of them) of a series paged in as the user scrolls back
  // (the single large orders, 32). The answer of series 32 is a notice of kind 6 naming the
  // series, the first entry counted from 1 and the count; so is a request of the whole series
  // that finds entries the key has not told of yet. FALSE for an empty or negative range.
  BOOL UpdatePageupTickData(int nSeries, int nStart, int nCount);
  BOOL UpdateNotsequenceTick(int nSeries);
  BOOL RemoveTickID(int nSeries);
  BOOL IsTickUpdated(int nSeries) const;
  BOOL IsDefaultTickUpdated() const { return IsTickUpdated(TS_TICK); }
  int GetTickCount() const;

  // ---- History day ----
  // The store of one past trading day of the symbol. A request names the day (frequency 1: its
  // deals); the library then tells of the day's deals (notification 42) and of its minute data
  // (50), each with the symbol, the frequency and the day, and UpdateHistDailyData /
  // UpdateHistDailyTAData take what was asked into the store that the reads see. The day's
  // deals are the market's one-minute bars of that day played as their open, high, low and
  // close; its quote the day's figures against the previous close. false for a frequency other
  // than 1, no day or a key without a symbol.
  bool AddHistDailyDataRequest(int nFreq, long nDate);
  BOOL UpdateHistDailyData();
  BOOL UpdateHistDailyTAData();
  void ClearHistDailyData();
  // The day asked for last (0 none) and the day the store holds (0 none).
  long GetHistDailyRequestDate() const { return m_histReqDate; }
  long GetHistDailyDate() const { return m_histDay ? m_histDayDate : 0; }
  // Series 1 the deals, 50 the minute bars (there once the minute data is taken in); -1 without
  // a day.
  int GetHistDailyTickCurrentIndex(int nSeries) const;
  long GetHistDailyTickField(int nSeries, int nIndex, int nField) const;
  long GetHistDailyTickFieldString(int nSeries, int nIndex, int nField, CString& text, int nForm = 0) const;
  long GetHistDailyField(int nField) const;
  long GetHistDailyFieldString(int nField, CString& text, int nForm = 0) const;
  // The store's day as a key of its own (its quote and series), or none.
  CStockKey* GetHistDailyKey() const { return m_histDay && m_histTicks ? m_histDay.get() : nullptr; }

  // ---- Database records (type 17: a Hong Kong stock's credit rates) ----
  // Reads the symbol's records of the type afresh (szName: the family within the type, "" all).
  BOOL UpdateDBData(int nType, LPCSTR szName);
  int GetDBItemCount(int nType, LPCSTR szName) const;
  // The texts of record i (owned by the key, valid until the next UpdateDBData of the type);
  // NULL out of range.
  CStringArray* GetDBItemStringArrayAt(int nType, int i, LPCSTR szName);
  // The date (yyyymmdd) of record i; -1 out of range.
  long GetDBItemDateAt(int nType, int i, LPCSTR szName) const;
  // The day the records of a type read last were made (yyyymmdd): the newest of their dates;
  // 0 when none are held.
  long GetDBDataDate(int nType, LPCSTR szName) const;
  // A block type's records as one text (type 15: the symbol's fundamentals, an HTML body): the
  // texts of the records read by the last UpdateDBData, in order; FALSE (and empty) when none.
  BOOL GetDBBlockData(int nType, CString& out, LPCSTR szName) const;
  // Lets go of the records of a type read so far (they are read again by UpdateDBData).
  void ReleaseDBData(int nType, LPCSTR szName);
  // Lets go of every record of a type, whatever its family.
  void RemoveDBDataType(int nType);

  // ---- K-line history ----
  // Bars of a frequency: with bBackward the `nCount` bars that end at nDate (-1: the newest;
  // bInclusive: that date's bar included), else the bars from nDate on. *ppOut receives a new
  // array (oldest first, the caller deletes it with delete[]); returns the number of bars.
  int GetNewHistData(int nFreq, long nDate, long nTime, int nCount, long nReserved, GoxHistData** ppOut,
                     bool bBackward, bool bInclusive);
  // The newest date the history of a frequency reaches (0 when none) and the bars it holds.
  int GetHistAckDate(int nFreq);
  int GetHistDataCount(int nFreq);
  int GetDBLotSize(int nFreq) const;
  // Whether the market gives the symbol's ex-dividend and ex-rights factors, so that the adjusted
  // day, week and month frequencies (11, 12, 13) differ from the plain ones. Their bars are the
  // day bars with every price before an ex-date times that date's factor (rounded to the price
  // scale; volumes as traded), then put together into weeks and months: a week or month that
  // spans an ex-date opens on the adjusted footing and closes on the new one.
  BOOL IsAdjustDataAvailable() const;
  // The factors (QuoteAdjustFactor, oldest first) the adjusted bars are built from.
  const std::vector<QuoteAdjustFactor>& GetAdjustFactors() const;
  // The bars of a frequency around a reference bar (the newest on or before nDate / nTime; -1 the
  // newest of all): nBefore bars up to and with it, then up to nAfter later ones. *ppOut as
  // GetNewHistData; *pRefIndex gets the reference bar's place in it (-1 when none).
  int GetNewKData(int nFreq, long nDate, long nTime, int nBefore, int nAfter, GoxHistData** ppOut, int* pRefIndex);
  // The day's deals of a tick series (1 the deals, 60 the odd-lot deals) from index nFrom on, at
  // most nCount (<= 0: all), as history ticks (time hhmmss, the deal's volume, the day's volume so
  // far as tick value, the price) in a new array the caller deletes with delete[].
  int GetNewTickData(int nSeries, int nFrom, int nCount, GoxHistTick** ppOut) const;
  // The first day of the period of a frequency that a date lies in (a minute or day frequency the
  // date, a week its Monday, a month, quarter or year its first day); 0 for a date that is none.
  static long GetSegDate(int nFreq, long nDate);
  // The last calendar day of the period of the newest bar of a frequency (a week's Friday, a
  // month's last day; today for minute and day frequencies); 0 without bars.
  long GetEndDate(int nFreq);
  // The charts' forms of the same reads. The bars of a frequency next to a reference bar (date
  // -1: the newest): with bBackward the nCount bars ending at it, else those from it on
  // (bInclusive: the reference bar itself among them), oldest first, in a new array the caller
  // deletes with delete[] (null when none); nGot the number. Date -1 with a count of 1 is the
  // newest bar whatever the flags.
  GoxHistData* GetNewKData(int nFreq, long nDate, long nTime, long nSerial, int nCount, bool bBackward,
                           bool bInclusive, int& nGot);
  // Today's deals as history ticks (as above), next to a reference (date -1: after the newest
  // deal; else the date and time hhmmss): with bBackward the nCount deals up to it, else those
  // from it on; a date that is not the quote's day has none. Each tick's second date is the
  // date of its trading segment (GetSegDate).
  int GetNewTickData(long nDate, long nTime, int nCount, long nSerial, GoxHistTick** ppOut, BOOL bBackward,
                     BOOL bInclusive) const;
  // The deals of the days before the quote's day, next to a reference (date -1: after the newest
  // of them; else the date and time hhmmss), as the history-day store plays a past day: each
  // one-minute bar's open, high (low first on a falling bar), low and close as four deals 45, 30,
  // 15 and 0 seconds before the bar's end, sharing its volume. With bBackward the nCount deals up
  // to the reference (bInclusive: a deal at it among them), else those from it on; oldest first,
  // in a new array the caller deletes with delete[]. Each deal's second date is its day; the
  // tick value is 0 (a page does not know the day's volume before it).
  int GetPastTickData(long nDate, long nTime, int nCount, GoxHistTick** ppOut, BOOL bBackward, BOOL bInclusive);
  // The date the quote's values end on: its trading date once the day has dealt; 0x80000000
  // before (the caller falls back to GetTradingDate).
  long GetEndDate() const;
  // The trading date of the segment a time of day (seconds) lies in: the quote's trading date
  // for a time inside one of the symbol's trading periods (a period over midnight too);
  // 0x80000000 for a time outside them or without a date.
  long GetSegDate(long nSeconds) const;
  // The trading segments of the symbol's day, at most three: start and end times in seconds of
  // the day and the segment's trading date; count 0 without a date or trading times. FALSE when
  // an output is missing.
  BOOL GetSegDataParam(long* pStarts, long* pEnds, long* pDates, int& nCount) const;
  // Forgets the history read for a frequency (and the frequencies built from the same bars), so
  // the next read asks the market again.
  BOOL RemoveHistDataType(int nFreq);
  // The quote source's bar frequency (QuoteFreq) a chart frequency is built from: one-minute
  // bars for the minute charts, day, week or month bars for those and their adjusted forms,
  // month bars for quarters and years; 0 for ticks and frequencies the source has no bars for.
  // The history and extra-data notices name this frequency.
  static int beta_From(int nFreq);
  // The server's extra-data series (HalpTAData.h) of this symbol: whether the market keeps the
  // type at the frequency (an adjusted frequency reads its plain one's), and up to nCount records
  // ending on or before nEndDate, oldest first, in a buffer the caller frees with delete[].
  BOOL IsTADataTypeSupported(int nType, int nFreq, int* pSizeCode) const;
  int GetNewTAData(int nType, int nFreq, LPCSTR szName, long nEndDate, int nCount, void** ppOut, int* pSizeCode) const;
  // The extra-data series a chart shows for this symbol (data type, frequency and name), each
  // counted once per registration. Today's figures come with the quote (GetInstant_*): the
  // registrations only say which series are wanted. FALSE for a series not registered.
  BOOL AddTADataType(int nType, int nFreq, LPCSTR szName, int* pOut);
  BOOL RemoveTADataType(int nType, int nFreq, LPCSTR szName);
  int GetTADataTypeCount(int nType, int nFreq, LPCSTR szName) const;

  // ---- Shared information tables (process-wide, UI thread) ----
  static BOOL AddInfoData(int nType);
  static BOOL RemoveInfoData(int nType);
  static BOOL SetInfoData(int nType);
  static void FreeInfoData();
  // Rows of an information table: a CPtrArray of CStringArray*; NULL when not added.
  static CPtrArray* GetInfoArray(int nType);
  // The row of an information table whose first text is szKey (compared without case), also
  // stored in *ppOut when given; NULL (and *ppOut NULL) when the table is not added or holds no
  // such row. The tables are process-wide, so the symbol a caller asks for (szSymbolID) and its
  // flags do not change the answer.
  static CStringArray* GetInfoStringArray(int nType, LPCSTR szKey, CStringArray** ppOut = nullptr,
                                          LPCSTR szSymbolID = nullptr, int nFlag = 0);
  // The exchanges of the quote service, read once by SetExchInfo (or the first call) and kept
  // until FreeExchInfo: *ppTable points at the shared table (NULL when there is none); the
  // result is the number of entries.
  static int GetExchInfo(const HalpExchInfo** ppTable);
  static BOOL SetExchInfo();
  static BOOL SetSymbolTypeInfo();
  static BOOL SetTADataInfo();
  static void FreeExchInfo();
  static void FreeSymbolTypeInfo();
  static void FreeTADataInfo();

  // ---- Fixed pages (HalpFixPage.h) ----
  // A key of a symbol that only a page directory lists (a tele page) binds to no quote entry:
  // its fixed pages are all it has. Pages are numbered from 0.
  int GetFixPageAttrCount() const;
  BOOL GetFixPageAttr(int nPage, FixPageAttr* pAttr) const;
  // Cells nStart .. nStart + nCount - 1 of a page: *ppBuffer points at the key's own copy (valid
  // until the next read or the key's end); the result is the number of bytes (0 or less: none).
  // A read takes the page's updated mark away.
  int ReadFixPageField(int nPage, int nStart, int nCount, char** ppBuffer);
  // Subscribes a page (nFlag is kept for callers; every add counts) and ends the key's own
  // subscriptions; the key ends what it still holds when it is unbound.
  BOOL AddFixPage(int nPage, int nFlag);
  BOOL RemoveFixPage(int nPage);
  // Whether a page notification this key took (OnHalpSDataNotify, kind 24) marked the page.
  BOOL IsFixPageUpdated(int nPage) const;
  // The key's extended attribute records (130 bytes: int16 kind, then 128 bytes of text): one
  // of kind 201 + page per fixed page, with the text Type="kind" V1="page" V3="columns"
  // V4="rows". *ppRecords is the key's own copy; FALSE when there are none.
  BOOL ReadExtendAttr(BYTE** ppRecords, int* pCount);

  // ---- Ranked lists (HalpRankList.h) ----
  // A key of a list id the quote server ranks ("02A.SH") binds to no quote entry: its tick table
  // 1 holds the list's rows in the server's order and table 28 its groups' members (fields 1 and
  // 258 texts; 51, 255, 256, 48, 149, 150 numbers), field 47 the ranking's time. UpdateQuote and
  // UpdateTick read the list again; the first reading, and a notification of the list (kind 5
  // with its id) that changed the ranking, mark the quote and both tables updated.
  BOOL IsRankListKey() const { return !m_listId.empty(); }
  const std::string& GetListId() const { return m_listId; }

  // ---- The symbol's own data (kept on disk under the data root) ----
  // Each symbol keeps, per name, an integer, a string array and an integer array that the panes
  // store their per-symbol choices in; each symbol type (type and sub type) keeps integers the
  // same way. Changes stay in memory until fnUpdateStockFile / fnUpdateSymbolFile writes the
  // symbol's (type's) file. Reads of a missing name or index answer FALSE (or 0) and leave the
  // output alone. A key without a symbol keeps nothing. UI thread only.
  static BOOL fnStockDataSetInt(CStockKey* pKey, LPCSTR szName, int nValue);
  static BOOL fnStockDataGetInt(CStockKey* pKey, LPCSTR szName, int* pValue);
  static BOOL fnStockDataRemoveInt(CStockKey* pKey, LPCSTR szName);
  static BOOL fnStockDataArrayAddString(CStockKey* pKey, LPCSTR szName, LPCSTR szValue);
  static BOOL fnStockDataArrayAddInt(CStockKey* pKey, LPCSTR szName, int nValue);
  static BOOL fnStockDataRemoveStringArray(CStockKey* pKey, LPCSTR szName);
  static BOOL fnStockDataRemoveIntArray(CStockKey* pKey, LPCSTR szName);
  static int fnStockDataGetSizeOfStringArray(CStockKey* pKey, LPCSTR szName);
  static int fnStockDataGetSizeOfIntArray(CStockKey* pKey, LPCSTR szName);
  static BOOL fnStockDataGetStringFromArray(CStockKey* pKey, LPCSTR szName, int nIndex, CString& out);
  static BOOL fnStockDataGetIntFromArray(CStockKey* pKey, LPCSTR szName, int nIndex, int* pValue);
  static BOOL fnUpdateStockFile(CStockKey* pKey);
  static BOOL fnSymbolTypeSetInt(CStockKey* pKey, LPCSTR szName, int nValue);
  static BOOL fnSymbolTypeGetInt(CStockKey* pKey, LPCSTR szName, int* pValue);
  static BOOL fnUpdateSymbolFile(CStockKey* pKey);
  // Forgets what was read from the files (the next access reads them again).
  static void fnStockDataFlush();

  HalpSymbolData* Data() const { return m_data; }

 protected:
  void Bind(HalpSymbolPtr sym, HalpSymbolData* data);
  void Unbind();
  // Fills the history cache of a frequency on first use (hence const).
  bool FetchHistory(int sourceFreq, std::vector<QuoteBar>& out) const;
  // The highest high (or lowest low) of the day bars of the year up to the trading date, today's
  // included; QUOTE_NOVALUE without any.
  long YearExtreme(bool high) const;
  void AppendToday(int nFreq, std::vector<GoxHistData>& bars) const;

  HalpSymbolData* m_data = nullptr;
  bool m_private = false;  // m_data is this key's own copy
  bool m_quoteUpdated = false;
  uint32_t m_seenQuote = 0;
  mutable std::map<int, uint32_t> m_seenTick;
  int64_t m_toldSingles = -1;  // the single-order version last told of as a page (-1 none)
  void QueueSinglePage(int start, int count);
  std::map<int, bool> m_tickUpdated;
  CStockKey* m_related = nullptr;
  bool m_relatedTried = false;
  CStockKey* m_inner = nullptr;  // the underlying held by SetUpInnerValueStockKey
  // The underlying whose value series 55's field 644 is taken against: set up when the series
  // is asked for (on the UI thread; a copy has none), subscribed while it is held.
  CStockKey* m_spot = nullptr;
  void HoldSpotForFlow();
  long MoneyFlowField(int nSeries, int i, int f) const;
  bool m_basketHeld = false;  // the symbol is subscribed while the basket series is kept
  // Statistics series read at UpdateTick (by series).
  std::map<int, std::vector<QuoteStatRow>> m_stats;
  // Breadth series read at UpdateTick (by series), and how their rows read.
  std::map<int, std::vector<QuoteCensusRow>> m_census;
  // An index's quote fields of the market's order totals, deals and breadth.
  static bool IsIndexBoardField(int f);
  long IndexBoardField(int f) const;
  static bool IsCensusSeries(int nSeries);
  // The series an id stands for: an index's breadth also goes by the ids its indicators read.
  int IndexSeriesAlias(int nSeries) const;
  static bool CensusNewestOnly(int nSeries);
  static long CensusField(int nSeries, const QuoteCensusRow& row, int field);
  void ReleaseBasket();
  mutable std::map<int, std::vector<QuoteBar>> m_hist;  // by source frequency, oldest first
  // The ex-date factors, read with the history and dropped with it.
  mutable std::vector<QuoteAdjustFactor> m_adjust;
  mutable bool m_adjustRead = false;
  void DropHistory() {
    m_hist.clear();
    m_adjust.clear();
    m_adjustRead = false;
  }
  // The ten-day volume share (field 177) and the trading date it was worked out for.
  long AverageShare() const;
  // Today's volume share (field 159), against its market index's entry at each call.
  long TodayShare() const;
  mutable int32_t m_avgShareDate = -1;
  mutable long m_avgShare = 0;
  std::map<std::string, int> m_taDataTypes;    // "type,freq,name" -> registrations
  std::string FixSymbol() const;
  // The indices of the deals that are trial matches (a TAIFEX symbol's pre-market simulation).
  const std::vector<int>& PreMarketIndex() const;
  // The trial matches among the odd-lot deals (series TS_ODDTRIAL).
  const std::vector<int>& OddTrialIndex() const;
  mutable std::vector<int> m_preMarket;
  mutable int m_preMarketTicks = -1;
  mutable uint32_t m_preMarketVersion = 0;
  // Whether series 9 is the queue's quotes as rows (a dealer-quoted bond's dealers, an
  // emerging-board stock's market makers) rather than the queue's raw entries.
  bool QuotesAsRows() const {
    return m_sym && (m_sym->symbolType == QUOTE_TYPE_DEALER || m_sym->symbolType == QUOTE_TYPE_EMERGING);
  }
  // The broker queue in the price-ladder form (series TS_BROKERLADDER), built from the entries
  // of series 9 it was last built from.
  const std::vector<int32_t>& BrokerLadder() const;
  mutable std::vector<int32_t> m_ladder, m_ladderFrom;
  mutable bool m_ladderBuilt = false;
  mutable std::vector<int> m_oddTrial;
  mutable int m_oddTrialTicks = -1;
  mutable uint32_t m_oddTrialVersion = 0;
  int OnFixPageNotify(const BYTE* record);
  std::string m_fixSymbol;                     // a page symbol outside the symbol table
  std::string m_listId;                        // a ranked list's id (no symbol)
  QuoteRankList m_rank;
  // Reads the list again; true when it changed.
  bool ReadRankList();
  const QuoteRankRow* RankRow(int nSeries, int i) const;
  long RankField(int nSeries, int i, int f) const;
  std::map<int, int> m_fixAdded;               // page -> adds this key holds
  std::map<int, bool> m_fixUpdated;
  std::string m_fixBuffer;
  std::vector<BYTE> m_extRecords;
  struct DBRecord {
    long date = 0;
    std::shared_ptr<CStringArray> texts;
  };
  std::map<int, std::vector<DBRecord>> m_dbRecords;  // by type
  // The history-day store: the day asked for, the day held and which of its parts were taken.
  int m_histReqFreq = 0;
  long m_histReqDate = 0;
  std::unique_ptr<CStockKey> m_histDay;
  long m_histDayDate = 0;
  bool m_histTicks = false, m_histTA = false;
  bool TakeHistDay();
};
