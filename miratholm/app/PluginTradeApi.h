// The trade interfaces plug-in modules are built against: the trade host (ITradeHost, the
// service object's operation 23) and the quote-and-order utility host (IQuickTradeHost,
// operation 22) with the three interfaces behind it. Plug-ins call the operations by their
// position: keep every interface's order, the destructor where it stands.
//
// The objects a plug-in hands in for the quote utilities (a value formatter, a quote source
// with its series, a tick source, a list item) are the plug-in's own; the hosts use only the
// operations declared here.
//
// UI thread only.
#pragma once
#include <cstddef>

#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/afxwin.h"

class COrder;
class CObject;
class CStringArray;
struct SymbolInfo;
struct TradeBarSetting;
struct TradeDefaultSetting;

// One order a plug-in builds for SendSpecialOrders. The record crosses the module boundary, so
// its layout is fixed: the numbers at the byte offsets given, each text a CString (one pointer
// wide) in its own pointer-sized slot. Bytes not named are not read.
struct PluginOrderRecord {
  char reserved0[8];
  int nKind;          // 8: order kind (0 stock; 1, 2 futures and options; 3, 6 two legs)
  int nMarketType;    // 12: trade type
  int nSide;          // 16: 'B' or 'S'
  int nOption1;       // 20: kinds 3 and 6: the option flag
  int nOption2;       // 24: kinds 3 and 6: the second leg's side
  int nValidity;      // 28: kind 0: the order (credit) type
  int nPriceFlag;     // 32: price type
  int nMode;          // 36: kinds 1, 2, 3, 6: the open/close offset
  int nTimeInForce;   // 40: 'R', 'I' or 'F'
  char reserved44[4];
  CString strAccount;  // 48: the account's trade id
  CString strText2;    // 56: the account's trade key
  CString strSymbol;   // 64
  CString strText4;    // 72: the order's note
  CString strSymbol2;  // 80: kinds 3 and 6: the second leg
  int nQuantity;       // 88: kind 0 in volume units (lots), the others as they are
  char reserved92[4];
  double dPrice;       // 96
};
static_assert(offsetof(PluginOrderRecord, nKind) == 8 && offsetof(PluginOrderRecord, nTimeInForce) == 40 &&
              offsetof(PluginOrderRecord, strAccount) == 48 && offsetof(PluginOrderRecord, strSymbol2) == 80 &&
              offsetof(PluginOrderRecord, nQuantity) == 88 && offsetof(PluginOrderRecord, dPrice) == 96,
              "the plug-in order record's layout");

// What GetTableValue reads a table with: two symbol ids (either may be empty), five numbers and
// a price.
struct PluginTableParam {
  CString strSymbol;
  CString strSymbol2;
  int nValue[5];
  double dValue;
};

class ITradeHost {
 public:
  virtual BOOL IsLoggedIn() = 0;                                                         // 0
  virtual DWORD GetSupportTrade() = 0;                                                   // 1
  virtual BOOL HasTradeAccount(int nKind) = 0;                                           // 2
  virtual BOOL GetAccounts(CPtrArray* pOut, int nIgnored, BOOL bCopy) = 0;               // 3
  virtual COLORREF GetColor(int nId) = 0;                                                // 4
  virtual int SearchStock(CWnd* pOwner, CPtrArray* pOut, CString& id, CString& name) = 0;   // 5
  virtual int SearchFuture(CWnd* pOwner, CPtrArray* pOut, CString& id, CString& name) = 0;  // 6
  virtual int SearchFutureM(CWnd* pOwner, SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond,
                            int* pSecond) = 0;                                           // 7
  virtual int SearchOption(CWnd* pOwner, CPtrArray* pOut, CString& id, CString& name, int* pCallPut) = 0;  // 8
  virtual int SearchOptionM(CWnd* pOwner, SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond, int* pSecond,
                            CString& name, int* pCallPut, CObject** ppCombo) = 0;       // 9
  virtual double CalcMarginFutures(CString& id, int nVol, double dPrice) = 0;           // 10
  virtual double CalcMarginFuturesM(CString& id, CString& id2, CString& combined, int nVol, double dPrice) = 0;  // 11
  virtual double CalcMarginOption(CString& id, int nSide, int nOffset, int nVol, double dStrike,
                                  double dPremium) = 0;                                  // 12
  virtual double CalcMarginOptionM(CObject* pCombo, CString& id, int nSide, CString& id2, int nSide2,
                                   double dPremium, int nVol, int nReserved) = 0;        // 13
  virtual CString& ConvertNumber(CString& out, LPCSTR pszText, int nDecimals) = 0;      // 14
  virtual BOOL CheckStockAccount() = 0;                                                  // 15
  virtual BOOL SendSpecialOrders(CPtrArray* pRecords) = 0;                               // 16
  virtual int GetTradeBarSetting(LPCSTR pszTsid, int nKind, TradeBarSetting& setting) = 0;  // 17
  virtual double GetTableValue(int nTable, PluginTableParam* pParam) = 0;               // 18
  virtual int Reserved19(CString a, CString b, CString c) = 0;                           // 19
  virtual BOOL EncryptText(LPCSTR pszText, CString* pOut) = 0;                           // 20
  virtual BOOL DecryptText(LPCSTR pszText, CString* pOut) = 0;                           // 21
  virtual ~ITradeHost() = default;                                                       // 22
  virtual char GetHostCode(int nIgnored) = 0;                                            // 23
  virtual int GetTradeDefaultSetting(LPCSTR pszTsid, TradeDefaultSetting* pSetting) = 0;  // 24
  virtual int SendOrders(CPtrArray* pOrders, int nAuthOption, CWnd* pOwner, int nConfirm) = 0;  // 25
  virtual COrder* NewOrder(int nFlag) = 0;                                               // 26
  virtual int CheckOrderVolume(COrder* pOrder) = 0;                                      // 27
  virtual CString& GetOrderErrorText(CString& out, COrder* pOrder, int nCode, int nWithSymbol, int nTradeType) = 0;  // 28
  virtual int GetOrderTradeDate(COrder* pOrder) = 0;                                     // 29
  virtual CString& GetEmptyText(CString& out, int nIgnored, int nIgnored2) = 0;          // 30
  virtual BOOL GetSetting(int nKind, LPCSTR* ppszName, int* pOut) = 0;                   // 31
  virtual BOOL GetDefaultSymbol(int nType, CString& out) = 0;                            // 32
  virtual BOOL GetOrderKindOfSymbol(LPCSTR* ppszId, int* pOut) = 0;                      // 33
  virtual void GetDefaultFuturesList(CStringArray& out) = 0;                             // 34
  virtual BOOL GetPriceSettingFlag(int nKind) = 0;                                       // 35
};

// ---- The quote-and-order utility host ----

// Values are the quote's 32-bit numbers; 0x80000000 marks no value.
// The plug-in's value formatter: the text of a value at a precision and a number of decimals.
class IQTValueFormatter {
 public:
  virtual CString Format(int nValue, int nPrecision, int nDecimals) = 0;
  virtual ~IQTValueFormatter() = default;
};

// A series of a plug-in's quote source: its values by index (or by two coordinates).
class IQTSeries {
 public:
  virtual void Prepare() = 0;
  virtual int GetValue(int nIndex) = 0;
  virtual int GetValue2(int a, int b) = 0;
  virtual void Release() = 0;
  virtual ~IQTSeries() = default;
};

// A plug-in's quote source: its symbol's type, sub-type and decimals, and its own series (the
// caller releases it; NULL when it has none).
class IQTSource {
 public:
  virtual int GetSymbolType() = 0;
  virtual int GetSubType() = 0;
  virtual int GetDecimals() = 0;
  virtual IQTSeries* GetSeries() = 0;
  virtual ~IQTSource() = default;
};

// A plug-in's tick source: a field of a tick by its index (field 47: its time, seconds of the day).
class IQTTickSource {
 public:
  virtual int GetTickField(int nField, int nIndex) = 0;
  virtual ~IQTTickSource() = default;
};

// A plug-in's list item: its text, the symbol from its third character on.
class IQTItem {
 public:
  virtual CString GetText() = 0;
  virtual ~IQTItem() = default;
};

class IQuickTradeOrderUtil {
 public:
  virtual void GetSymbolFullID(CString& out, LPCSTR pszId, LPCSTR pszExchange, int nSymbolType) = 0;  // 0
  virtual void GetTradeSymbolName(CString& out, LPCSTR pszId, int nSymbolType) = 0;                  // 1
  virtual int GetVolUnit(int nDealKind, int nTradeType, LPCSTR pszId) = 0;                             // 2
  virtual int GetMaxVolume(int nKind, int nMarketType, LPCSTR pszSymbol, LPCSTR pszSymbol2) = 0;       // 3
  virtual int CheckDisposal(int nFlag, LPCSTR pszSymbol, void* pIgnored, CString& out, int nValue) = 0;  // 4
  virtual void GetVolUnitTypeString(CString& out, int nDealKind, int nTradeType, LPCSTR pszId, int nForm) = 0;  // 5
  virtual ~IQuickTradeOrderUtil() = default;                                                           // 6
  virtual int LookUpSymbol(int nKind, LPCSTR pszText, LPCSTR pszText2, CString& out) = 0;              // 7
  virtual CString& GetReadID(CString& out, LPCSTR pszSymbol) = 0;                                      // 8
};

class IQuickTradeLog {
 public:
  virtual BOOL Write(int nLevel, LPCSTR pszText) = 0;  // 0
  virtual ~IQuickTradeLog() = default;                  // 1
};

class IQuickTradeStockUtil {
 public:
  virtual int AddPoolStockKey(LPCSTR pszSymbol) = 0;                                           // 0
  virtual int DelPoolStockKey(LPCSTR pszSymbol) = 0;                                           // 1
  virtual int GetFieldString(LPCSTR pszSymbol, int nField, CString& out) = 0;                  // 2
  virtual int FindUpperPrice(LPCSTR pszSymbol, int nPrice) = 0;                                // 3
  virtual int FindUpperPrice1(LPCSTR pszSymbol, int nPrice) = 0;                               // 4
  virtual int FindLowerPrice(LPCSTR pszSymbol, int nPrice) = 0;                                // 5
  virtual int FindLowerPrice1(LPCSTR pszSymbol, int nPrice) = 0;                               // 6
  virtual int FindSpread(LPCSTR pszSymbol, int nPrice) = 0;                                    // 7
  virtual int GetField(LPCSTR pszSymbol, int nField) = 0;                                      // 8
  virtual int CheckUpperPrice(LPCSTR pszSymbol, int nPrice) = 0;                               // 9
  virtual int GetPriceString(LPCSTR pszSymbol, int nPrice, CString& out, int nFlag) = 0;       // 10
  virtual BOOL HasStockKey(LPCSTR pszSymbol) = 0;                                              // 11
  virtual int GetTickField(LPCSTR pszSymbol, int nKind, int nPosition, int nField) = 0;        // 12
  virtual int GetTickFieldString(LPCSTR pszSymbol, int nKind, int nPosition, int nField, CString& out, int nForm) = 0;  // 13
  virtual int GetTickCurrentIndex(LPCSTR pszSymbol, int nKind) = 0;                            // 14
  virtual int GetDecimalPt(LPCSTR pszSymbol) = 0;                                              // 15
  virtual ~IQuickTradeStockUtil() = default;
};

class IQuickTradeHost {
 public:
  virtual IQuickTradeOrderUtil* GetOrderUtil() = 0;                                             // 0
  virtual IQuickTradeLog* GetLog1() = 0;                                                        // 1
  virtual IQuickTradeLog* GetLog2() = 0;                                                        // 2
  virtual IQuickTradeStockUtil* GetStockUtil() = 0;                                             // 3
  virtual CWnd* GetMainFrame() = 0;                                                             // 4
  virtual CString& FormatValue(CString& out, IQTValueFormatter* pFormatter, int nIndex, IQTSource* pSource,
                               IQTSeries* pSeries) = 0;                                         // 5
  virtual CString& FormatValue2(CString& out, IQTValueFormatter* pFormatter, int a, int b, IQTSource* pSource,
                                IQTSeries* pSeries) = 0;                                        // 6
  virtual CString& GetSpotID(CString& out, IQTItem* pItem) = 0;                                 // 7
  virtual bool MakeFutureMProdID(LPCSTR pszFirst, LPCSTR pszSecond, CString& out) = 0;          // 8
  virtual bool FutureMID2TwoID(LPCSTR pszCombined, CString& first, CString& second) = 0;        // 9
  virtual int GetBarPrice(IQTItem* pItem, int nSide, int* pDecimals, int nTradeKind) = 0;       // 10
  virtual double StepPrice(LPCSTR pszSymbol, LPCSTR pszText, BOOL bUp, double dPrice) = 0;      // 11
  virtual CString& GetFieldText(CString& out, LPCSTR pszSymbol, int nField) = 0;                // 12
  virtual double GetPriceNow(LPCSTR pszSymbol, CString& out) = 0;                               // 13
  virtual double GetSpreadPrice(LPCSTR pszSymbol, LPCSTR pszSymbol2, int nSide, int nSide2, int nDealKind,
                                CString& out) = 0;                                              // 14
  virtual CString& FormatNumber(CString& out, double dValue) = 0;                               // 15
  virtual CString& GetPrimaryUID(CString& out) = 0;                                             // 16
  virtual BOOL IsTradeSimType(int nType) = 0;                                                   // 17
  virtual BOOL IsNumberText(LPCSTR pszText) = 0;                                                // 18
  virtual BOOL ShowMessage(LPCSTR pszHtml, LPCSTR pszText, CWnd* pParent) = 0;                  // 19
  virtual BOOL SendWarning(int nCode, CWnd* pParent) = 0;                                       // 20
  virtual CString& GetTradeID(CString& out, LPCSTR pszSymbol) = 0;                              // 21
  virtual BOOL ResolveSymbol(void* pObject, LPCSTR pszText, CString& symbol, CString& group) = 0;  // 22
  virtual BOOL IsEqual(double a, double b) = 0;                                                 // 23
  virtual BOOL IsGreaterOrEqual(double a, double b) = 0;                                        // 24
  virtual BOOL IsLessOrEqual(double a, double b) = 0;                                           // 25
  virtual BOOL CheckTickTime(IQTTickSource* pTicks, int nIndex, CString& message) = 0;          // 26
  virtual BOOL IsValidPrice(int nValue, int nSymbolType, int nMode) = 0;                       // 27
  virtual ~IQuickTradeHost() = default;                                                         // 28
  virtual double GetCurrencyRate(LPCSTR pszSymbol) = 0;                                         // 29
  virtual int ShowMessageEx(LPCSTR pszHtml, LPCSTR pszText, CWnd* pParent, int nWidth, int nHeight) = 0;  // 30
  virtual int ShowQuickTradeMessage(int nKind, CWnd* pParent) = 0;                              // 31
  virtual int GetDecimalBase(LPCSTR pszSymbol) = 0;                                             // 32
  virtual void LoadSymbolColors(int nCount, COLORREF* pOut, int nListIndex) = 0;                // 33
  virtual BOOL GetSymbolList(BOOL bByService, LPCSTR pszArgument, CStringArray& out) = 0;       // 34
  virtual int ShowMessageStr(LPCSTR pszText, LPCSTR pszCaption, int nType) = 0;                 // 35
  virtual int SetFilterHwnd(HWND hWnd, int nValue) = 0;                                         // 36
  virtual int RemoveFilterHwnd(HWND hWnd) = 0;                                                  // 37
};
