#include "tsholm/pages/CXMLParser_HKPages.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSFutPageFunctions.h"
#include "tsholm/pages/TSHKRecords.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

// How the row hook of a page derives its fields.
enum class HKHook {
  None, Order, MultiOrder, MultiCancel, Match, Trans, PositionFull, PositionBrief, HisOrder, HisMatch, QueryAll,
  TransEx, Trans2
};
enum class HKSort { None, Fills, Created, Stock };

struct TSHKPageSpec {
  const char* handlerName;
  const char* pageFile;
  const TSFieldMapEntry* (*map)();
  bool trade, signs, orderPassword, multiRow, accounts, logs;
  int sideValue;     // the request value sent as the side's letters, -1 for none
  bool remapDates;   // the past lists: values 0-2 become "0", value 0, value 1
  HKHook hook;
  HKSort sort;
};

namespace {

#define HK_MAP(name, ...)                                                              \
  const TSFieldMapEntry* name() {                                                      \
    static const std::vector<TSFieldMapEntry> map = TSFieldMap() __VA_ARGS__.Build(); \
    return map.data();                                                                 \
  }

HK_MAP(OrderMap, .Fields(0, {"TDate", "OID", "OrderNo", "Type"}).Extra("Mode", 0))
HK_MAP(ModifyMap, .Fields(0, {"TDate", "OID", "ODID", "OrderNo"}).Extra("Mode", 0))
HK_MAP(CancelPreMap, .Fields(0, {"TDate", "OID", "OrderNo"}).Extra("Mode", 0))
HK_MAP(MultiOrderMap, .Fields(1, {"ErrCode", "ErrMsg", "Type", "OrderNo", "OID", "TDate"}).Extra("Mode", 0))
HK_MAP(MultiCancelMap, .Fields(1, {"ErrCode", "ErrMsg"}).Fields(4, {"OrderNo", "OID", "TDate", "ODID"}).Extra("Mode", 0))
HK_MAP(MatchMap, .Fields(0, {"TDate", "TT", "StockID"})
                     .Fields(4, {"OT", "Price", "Qmatched"})
                     .Field("OrderNo", 8)
                     .Fields(11, {"CID", "Fee", "OID", "Session", "Currency", "Source", "PriceType"})
                     .Fields(20, {"OMID", "UBID", "AID", "marketid", "comid", "currency_settle", "amount", "tax_fee",
                                  "stamp_fee", "ccass_fee", "levy_fee", "mgm_fee", "service_fee", "rate_fee",
                                  "net_amt", "ubid_fee", "paydate"})
                     .Extras(0, {"BS", "MatchTime", "UpdateTime"}))
HK_MAP(TransMap, .Fields(0, {"AID", "UBID", "ExchangeID", "TDate", "AccDate", "StockID"})
                     .Fields(7, {"Qty", "Amount", "Price", "Currency", "Fee1", "OtherFee", "Net", "Fee2", "Fee3",
                                 "Fee4", "Fee5", "Fee6", "Fee7", "Source", "TT", "Fee", "StockName"})
                     .Extra("BS", 0))
HK_MAP(PositionFullMap, .Fields(0, {"StockID", "QtyInfo1", "NowQty", "QtyInfo2", "QtyInfo4", "QtyInfo3", "QtyInfo5",
                                    "Currency"})
                            .Fields(9, {"TT", "StopQty", "UseQty", "Cost", "Deal", "PreClose"})
                            .Fields(15, {"MarginQty", "MarginStopQty"})
                            .Extra("StockName", 5))
HK_MAP(PositionBriefMap, .Fields(0, {"TT", "StockID", "StockName"})
                             .Extras(0, {"QtyInfo1", "QtyInfo2", "QtyInfo4", "QtyInfo3", "QtyInfo5"})
                             .Extras(6, {"Currency", "StopQty", "UseQty", "NowQty", "Cost", "Deal", "PreClose"}))
HK_MAP(HisOrderMap, .Fields(0, {"TDate", "TT", "StockID"})
                        .Fields(4, {"OT", "PriceType", "Price", "Qoriginal", "OrderNo"})
                        .Field("Source", 11)
                        .Fields(15, {"OID", "Session", "CodeMsg", "Source", "Currency", "StateMsg", "Code"})
                        .Extras(0, {"BS", "IsPreOrder", "Qmatched", "Qnext", "Qcurrent"})
                        .Extras(6, {"CreateTime", "State"}))
HK_MAP(HisMatchMap, .Fields(0, {"TDate", "TT", "StockID"})
                        .Fields(4, {"OT", "Price", "Qmatched"})
                        .Fields(9, {"Session", "Currency", "Source"})
                        .Fields(14, {"PriceType", "OMID", "OID", "OrderNo", "tax_fee", "stamp_fee", "ccass_fee",
                                     "levy_fee", "mgm_fee", "service_fee", "rate_fee", "net_amt", "ubid_fee",
                                     "paydate", "Fee"})
                        .Extras(0, {"BS", "MatchTime", "CreateTime"}))
HK_MAP(QueryAllMap, .Fields(0, {"TDate", "TT", "StockID"})
                        .Fields(4, {"OT", "PriceType", "Price", "Qoriginal", "OrderNo"})
                        .Fields(15, {"StateMsg", "OID", "Source", "OID", "Session", "CodeMsg", "Currency"})
                        // The state as a number (5 while a pre-order waits for its session): the
                        // quick report puts those orders first.
                        .Field("OrderState", 22)
                        .Field("AvgPrice", 23)
                        .Fields(25, {"AID", "StopPrice", "Fee", "Qcurrent", "Code", "SettleCurrency", "CID"})
                        .Extras(0, {"BS", "IsPreOrder", "Qmatched", "Qnext", "CanCancel", "CanModify", "CreateTime",
                                    "State"})
                        .Extra("CanCancelPreDelete", 11))
HK_MAP(TransExMap, .Fields(0, {"ComID", "ComName", "Currency", "ExchID", "Qty", "Price", "MarketPrice", "Cost", "Net",
                               "Net2", "custodian", "Rate", "Cost2", "Cost3", "Currency2"})
                       .Fields(16, {"marketname", "comtype"})
                       .Extra("Type", 0))
HK_MAP(Trans2Map, .Fields(0, {"TDate", "TDate2", "ComID", "ComName", "Currency"})
                      .Fields(6, {"TradeType", "Qty", "Price", "Amount", "Fee", "Fee2", "net_amt_base",
                                  "net_amt_base2", "Rate"})
                      .Fields(16, {"marketname", "trade_note", "paydate", "orderno", "BS"})
                      .Extra("ProdType", 0))
HK_MAP(BankIDMap, .Fields(0, {"BrokerBankID", "BrokerBankName", "BrokerBankAcc", "InvestBankID", "InvestBankName",
                              "InvestBankAcc"}))
HK_MAP(WithdrawMap, .Fields(0, {"OID", "Amount", "Code"}))
HK_MAP(HisWithdrawMap, .Fields(0, {"AID", "OID", "FuncID", "TDate", "TTime", "Currency", "Amount", "Status", "CodeMsg",
                                   "ApplyDate", "Source", "StateMsg"}))
HK_MAP(WithdrawListMap, .Fields(0, {"AID", "OID", "FuncID", "TDate", "TTime", "Currency", "Amount", "ConfirmDate",
                                    "Status", "ConfirmTime", "CodeMsg", "Action", "WebID", "Source", "BankAccount",
                                    "BankID", "BrokerID", "StateMsg"}))
HK_MAP(PayMoneyMap, .Fields(0, {"TDate", "NetPay", "Currency"}))

#undef HK_MAP

//                handler                          page                        map          T      S      P      M      A      Q   side  dates  hook  sort
const TSHKPageSpec kPages[] = {
    {"CXMLParser_HKOrder", "eHKOrder.aspx", OrderMap, true, true, true, false, false, false, 3, false, HKHook::Order, HKSort::None},
    {"CXMLParser_HKModifyOrder", "eHKModifyOrder.aspx", ModifyMap, true, true, true, false, false, false, 7, false, HKHook::Order, HKSort::None},
    {"CXMLParser_HKCancelPreDelete", "eHKCancelPreDelete.aspx", CancelPreMap, true, true, true, false, false, false, 6, false, HKHook::Order, HKSort::None},
    {"CXMLParser_HKMultiOrder", "eHKMultiOrder.aspx", MultiOrderMap, true, true, true, true, false, false, 4, false, HKHook::MultiOrder, HKSort::None},
    {"CXMLParser_HKMultiCancelOrder", "eHKMultiCancelOrder.aspx", MultiCancelMap, true, true, true, true, false, false, 6, false, HKHook::MultiCancel, HKSort::None},
    {"CXMLParser_HKMatch", "eHKMatch.aspx", MatchMap, false, false, false, false, true, true, -1, false, HKHook::Match, HKSort::Fills},
    {"CXMLParser_HKTrans", "eHKTrans.aspx", TransMap, false, false, false, false, false, true, -1, false, HKHook::Trans, HKSort::None},
    {"CXMLParser_HKRtPosition", "eHKRtPosition.aspx", PositionFullMap, false, false, false, false, false, true, -1, false, HKHook::PositionFull, HKSort::Stock},
    {"CXMLParser_HKRtPosition", "eHKRtPosition.aspx", PositionBriefMap, false, false, false, false, false, true, -1, false, HKHook::PositionBrief, HKSort::Stock},
    {"CXMLParser_HKQueryHisOrder", "eHKQueryHisOrder.aspx", HisOrderMap, true, false, false, false, false, false, -1, true, HKHook::HisOrder, HKSort::None},
    {"CXMLParser_HKHisMatch", "eHKHisMatch.aspx", HisMatchMap, false, false, false, false, false, true, -1, true, HKHook::HisMatch, HKSort::Fills},
    {"CXMLParser_HKQueryAll", "eHKQueryAll.aspx", QueryAllMap, false, false, false, false, true, true, -1, false, HKHook::QueryAll, HKSort::Created},
    {"CXMLParser_HKTransEx", "eHKTrans.aspx", TransExMap, false, false, false, false, false, true, -1, false, HKHook::TransEx, HKSort::None},
    {"CXMLParser_HKTrans2", "eHKTrans2.aspx", Trans2Map, false, false, false, false, false, false, -1, false, HKHook::Trans2, HKSort::None},
    {"CXMLParser_HKBankID", "eHKBankID.aspx", BankIDMap, false, false, false, false, false, false, -1, false, HKHook::None, HKSort::None},
    {"CXMLParser_HKWithdraw", "eHKWithdraw.aspx", WithdrawMap, false, true, false, false, false, false, -1, false, HKHook::None, HKSort::None},
    {"CXMLParser_HKWithdrawCancel", "eHKWithdrawCancel.aspx", WithdrawMap, false, true, false, false, false, false, -1, false, HKHook::None, HKSort::None},
    {"CXMLParser_HKQueryHisWithdraw", "eHKQueryHisWithdraw.aspx", HisWithdrawMap, false, false, false, false, false, false, -1, false, HKHook::None, HKSort::None},
    {"CXMLParser_HKQueryWithdraw", "eHKQueryWithdraw.aspx", WithdrawListMap, true, false, false, false, false, false, -1, false, HKHook::None, HKSort::None},
    {"CXMLParser_HKPayMoney", "eHKPayMoney.aspx", PayMoneyMap, false, false, false, false, false, false, -1, false, HKHook::None, HKSort::None},
};

const std::string& ModeOrZero(CAnswerReader* reader) {
  static const std::string zero = "0";
  return reader->GetExtra(0).empty() ? zero : reader->GetExtra(0);
}

// The first 6 characters of a match time of 7 or more.
std::string ClockOf(const std::string& time) { return time.size() >= 7 ? time.substr(0, 6) : time; }

void SplitTo(CAnswerReader* reader, const std::string& text, int dateField) {
  std::string date, time;
  if (!SplitDateTime(text, &date, &time)) return;
  reader->SetField(dateField, date);
  reader->SetField(dateField + 1, time);
}

// 1, 2 and 8 (4 is never set) for "Y" in any case.
std::string YesBits128(const std::string& a, const std::string& b, const std::string& c) {
  auto yes = [](const std::string& t) { return strcasecmp(t.c_str(), "Y") == 0; };
  return std::to_string((yes(a) ? 1 : 0) + (yes(b) ? 2 : 0) + (yes(c) ? 8 : 0));
}

std::string ProductCode(const std::string& type) {
  if (strcasecmp(type.c_str(), "FS") == 0) return "1";
  if (strcasecmp(type.c_str(), "PT") == 0) return "2";
  if (strcasecmp(type.c_str(), "BD") == 0) return "3";
  return std::string();
}

TSStatusBlock* StatusOfReader(CAnswerReader* reader) {
  CTradeResultWriter* writer = reader->GetResultWriter();
  return writer ? writer->GetStatusBlock() : nullptr;
}

}  // namespace

std::string CXMLParser_HKPage::GetPageFile() const { return spec_.pageFile; }
BOOL CXMLParser_HKPage::NeedsPassword(int pwdLevel) const {
  return pwdLevel == 1 || (spec_.orderPassword && pwdLevel == 0);
}
BOOL CXMLParser_HKPage::AcceptsAccountList() const { return spec_.accounts; }
BOOL CXMLParser_HKPage::SendsRowList() const { return spec_.multiRow; }
BOOL CXMLParser_HKPage::SendsCaSignature() const { return spec_.signs; }
BOOL CXMLParser_HKPage::IsTradeRequest() const { return spec_.trade; }
BOOL CXMLParser_HKPage::LogsAnswer() const { return spec_.logs; }
const char* CXMLParser_HKPage::GetHandlerName() const { return spec_.handlerName; }
const TSFieldMapEntry* CXMLParser_HKPage::FieldMap() const { return spec_.map(); }
int CXMLParser_HKPage::SortDirection() const {
  switch (spec_.sort) {
    case HKSort::Fills:
    case HKSort::Created: return -1;
    case HKSort::Stock: return 1;
    default: return 0;
  }
}

CStringArray* CXMLParser_HKPage::TransformRow(CStringArray* row, CPtrArray*, CTradeResultWriter*) {
  if (!row) return row;
  // A row without the value the page converts (or the three dates it moves) is not the page's
  // request: the engine refuses it as a client error (8001) before anything is sent.
  INT_PTR needed = spec_.remapDates ? 3 : spec_.sideValue + 1;
  if (row->GetSize() < needed) throw std::invalid_argument("request row too short");
  if (spec_.sideValue >= 0) row->SetAt(spec_.sideValue, TSCString(BSNumberToCode(TSView(row->GetAt(spec_.sideValue)))));
  if (spec_.remapDates) {
    CString first = row->GetAt(0), second = row->GetAt(1);
    row->SetAt(0, "0");
    row->SetAt(1, first);
    row->SetAt(2, second);
  }
  return row;
}

int CXMLParser_HKPage::CompareRows(const int*, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) {
  switch (spec_.sort) {
    case HKSort::Fills: return CompareDateAndTime(a, b, "TDate", "MatchTime");
    case HKSort::Created: return CompareCreateTimes(a, b, false);
    case HKSort::Stock: return CompareStockIds(a, b);
    default: return 0;
  }
}

BOOL CXMLParser_HKPage::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  auto saved = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  auto field = [reader](int i) -> const std::string& { return reader->GetField(i); };
  auto text = [reader](int i) { return TSText(reader->GetField(i)); };
  TSStatusBlock* status = StatusOfReader(reader);
  switch (spec_.hook) {
    case HKHook::None: return TRUE;
    case HKHook::Order: reader->SetField(4, ModeOrZero(reader)); return TRUE;
    case HKHook::MultiOrder:
      reader->SetField(0, !field(1).empty() || !field(2).empty() ? "8200" : "0");
      reader->SetField(7, ModeOrZero(reader));
      return TRUE;
    case HKHook::MultiCancel:
      reader->SetField(0, !field(1).empty() || !field(2).empty() ? "8200" : "0");
      reader->SetField(3, "0");
      reader->SetField(8, ModeOrZero(reader));
      return TRUE;
    case HKHook::Match: {
      reader->SetField(3, BSCodeToNumber(saved(0)));
      reader->SetField(7, TSProductText(field(5), field(6)));
      reader->SetField(9, std::string(field(0)));
      reader->SetField(10, ClockOf(saved(1)));
      SplitTo(reader, saved(2), 18);
      if (!RecordListOf(status)) return TRUE;
      auto* match = new TSHKMatchRecord;
      match->AccountId = text(22);
      for (int f = 0; f <= 19; ++f) match->At(5 + f) = text(f);
      match->At(25) = text(21);
      match->At(26) = text(20);
      for (int f = 23; f <= 36; ++f) match->At(f + 4) = text(f);
      AppendRecord(status, match);
      return TRUE;
    }
    case HKHook::Trans: reader->SetField(6, BSCodeToNumber(saved(0))); return TRUE;
    case HKHook::PositionFull: {
      reader->SetField(8, saved(5));
      if (!RecordListOf(status)) return TRUE;
      auto* position = new TSHKPositionRecord;
      for (int f = 0; f <= 6; ++f) position->At(5 + f) = text(f);
      for (int f = 7; f <= 14; ++f) position->At(6 + f) = text(f);
      AppendRecord(status, position);
      return TRUE;
    }
    case HKHook::PositionBrief: {
      if (!RecordListOf(status)) return TRUE;
      auto* position = new TSHKPositionRecord;
      position->At(15) = text(0);
      position->At(5) = text(1);
      position->At(14) = text(2);
      const struct { int position, saved; } copies[] = {{6, 0},  {8, 1},   {9, 2},   {10, 3},  {11, 4},  {7, 9},
                                                        {13, 6}, {16, 7},  {17, 8},  {18, 10}, {19, 11}, {20, 12}};
      for (const auto& c : copies) position->At(c.position) = TSText(saved(c.saved));
      AppendRecord(status, position);
      return TRUE;
    }
    case HKHook::HisOrder:
      reader->SetField(3, BSCodeToNumber(saved(0)));
      reader->SetField(9, strcasecmp(saved(1).c_str(), "Y") == 0 ? std::string("0") : saved(2));
      reader->SetField(10, DerivedQuantity(field(7), saved(4), saved(3), saved(7)));
      SplitTo(reader, saved(6), 12);
      reader->SetField(14, OpenStateFlag(saved(7)));
      return TRUE;
    case HKHook::HisMatch:
      reader->SetField(3, BSCodeToNumber(saved(0)));
      reader->SetField(7, TSProductText(field(5), field(6)));
      reader->SetField(8, ClockOf(saved(1)));
      SplitTo(reader, saved(2), 12);
      return TRUE;
    case HKHook::QueryAll: {
      reader->SetField(3, BSCodeToNumber(saved(0)));
      reader->SetField(24, TSYesFlag(saved(1)));
      reader->SetField(9, std::string(saved(2)));
      reader->SetField(10, TSDifference(field(7), saved(3)));
      reader->SetField(11, YesBits128(saved(4), saved(5), saved(11)));
      SplitTo(reader, saved(6), 12);
      reader->SetField(14, OpenStateFlag(saved(7)));
      if (!RecordListOf(status)) return TRUE;
      auto* order = new TSHKOrderRecord;
      order->AccountId = text(25);
      for (int f = 0; f <= 14; ++f) order->At(5 + f) = text(f);
      order->At(20) = TSText(saved(7));
      const struct { int position, field; } copies[] = {{21, 15}, {22, 16}, {23, 17}, {24, 19}, {25, 29},
                                                        {26, 20}, {27, 21}, {28, 23}, {29, 24}, {30, 26},
                                                        {31, 27}, {32, 28}, {33, 30}, {34, 31}};
      for (const auto& c : copies) order->At(c.position) = text(c.field);
      AppendRecord(status, order);
      return TRUE;
    }
    case HKHook::TransEx: {
      std::string code = ProductCode(saved(0));
      if (!code.empty()) reader->SetField(15, code);
      return TRUE;
    }
    case HKHook::Trans2: {
      std::string code = ProductCode(saved(0));
      reader->SetField(5, code);
      reader->SetField(15, code);
      return TRUE;
    }
  }
  return TRUE;
}

std::unique_ptr<CXMLParser> CreateHKRowPage(const char* handlerName, int flag) {
  if (!handlerName) return nullptr;
  for (const TSHKPageSpec& spec : kPages) {
    if (std::strcmp(spec.handlerName, handlerName) != 0) continue;
    // The position page's two forms: flag 1 the full one (the first line), 0 the brief one.
    if (spec.hook == HKHook::PositionFull && flag != 1) continue;
    return std::make_unique<CXMLParser_HKPage>(spec);
  }
  return nullptr;
}
