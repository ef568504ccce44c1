#include "tsholm/pages/CXMLParser_FutAccountPages.h"

#include <strings.h>

#include <cstring>

#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSFutRecords.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int CompareTDateAndMatchTime(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) {
  return CompareDateAndTime(a, b, "TDate", "MatchTime");
}

}  // namespace

int CompareFutPositionOrder(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) {
  int pa = TSAtoi(GetAttributeOr(a, "ProductType", "0")), pb = TSAtoi(GetAttributeOr(b, "ProductType", "0"));
  auto commodities = [&] {
    return Sign(std::strcmp(GetAttributeOr(a, "CommID", "").c_str(), GetAttributeOr(b, "CommID", "").c_str()));
  };
  if (pa == 0 || pa == 3) return pb == 0 || pb == 3 ? commodities() : -1;
  if (pa == 1 || pa == 2) return pb == 1 || pb == 2 ? commodities() : 1;
  return 0;
}

bool BrokerKeepsPositionOrder() {
  const char* broker = CXMLParser::GetBrokerCodeText();
  return broker && std::strcmp(broker, "Kurn") == 0;
}

// ---- efMatch ---------------------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutMatch::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "ProductType", "CommID", "CommName"})
          .Fields(6, {"PriceMatch", "QtyMatch", "Offset", "Cond", "CommID2", "CommName2"})
          .Fields(13, {"PriceMatch2", "QtyMatch2", "OrderNo", "MatchTime", "OMID", "Fee", "Tax", "AID",
                       "Currency", "OID", "Source", "CID", "Price", "Price2", "Session"})
          .Extras(0, {"BS", "BS2"})
          .Build();
  return map.data();
}

int CXMLParser_FutMatch::CompareRows(const int*, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) {
  return CompareTDateAndMatchTime(a, b);
}

BOOL CXMLParser_FutMatch::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  reader->SetField(4, BSCodeToNumber(reader->GetExtra(0)));
  reader->SetField(5, "");
  reader->SetField(12, BSCodeToNumber(reader->GetExtra(1)));
  TSStatusBlock* status = StatusOf(reader);
  if (!RecordListOf(status)) return TRUE;
  auto* match = new TSFutMatchRecord;
  using namespace FutMatchPos;
  for (int f = 0; f <= 16; ++f) match->At(kTDate + f) = TSText(reader->GetField(f));
  match->At(kOMID) = TSText(reader->GetField(17));
  match->At(kFee) = TSText(reader->GetField(18));
  match->At(kTax) = TSText(reader->GetField(19));
  match->AccountId = TSText(reader->GetField(20));
  match->At(kCurrency) = TSText(reader->GetField(21));
  match->At(kOID) = TSText(reader->GetField(22));
  for (int f = 23; f <= 27; ++f) match->At(kSource + f - 23) = TSText(reader->GetField(f));
  if (!AppendRecord(status, match)) return TRUE;
  RaiseUpdateStamp(status, match->GetUpdateDate(), match->GetUpdateClock());
  EnterRecordKeys(status, match);
  return TRUE;
}

// ---- efHisMatch ------------------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutHisMatch::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "ProductType", "CommID", "CommName"})
          .Fields(5, {"PriceMatch", "QtyMatch", "CommID2", "CommName2"})
          .Fields(10, {"PriceMatch2", "QtyMatch2", "OrderNo", "MatchTime", "Fee", "Tax", "Currency", "OMID",
                       "Source", "CID", "Offset", "AID", "CommLongName", "CommLongName2", "OID", "RealizePremium",
                       "CommYM", "OptionStrikePrice"})
          .Extras(0, {"BS", "BS2", "CreateTime"})
          .Build();
  return map.data();
}

int CXMLParser_FutHisMatch::CompareRows(const int*, const MSXML2::IXMLDOMElement& a,
                                        const MSXML2::IXMLDOMElement& b) {
  return CompareTDateAndMatchTime(a, b);
}

BOOL CXMLParser_FutHisMatch::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  reader->SetField(4, BSCodeToNumber(reader->GetExtra(0)));
  reader->SetField(9, BSCodeToNumber(reader->GetExtra(1)));
  return TRUE;
}

BOOL CXMLParser_FutHisMatch::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  if (!CXMLParser_RecordsPage::ParsePageData(resultNode, result)) return FALSE;
  MSXML2::IXMLDOMNode global = resultNode.selectSingleNode("/Result/Data/Global");
  if (!global) return FALSE;
  std::string xml = global.Getxml();
  if (xml.empty()) return FALSE;
  result->SetInfoXml("<Info>" + xml + "</Info>");
  return TRUE;
}

// ---- efPosition ------------------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutPosition::FieldMap() const {
  static const std::vector<TSFieldMapEntry> full =
      TSFieldMap()
          .Fields(0, {"ProductType", "CommID", "CommName"})
          .Fields(4, {"CommID2", "CommName2"})
          .Fields(7, {"Qty",      "MatchPrice", "Gain",   "RefPrice", "Deposit", "TDate",    "Qty2",
                      "AvgPrice2", "Gain2",     "RefPrice2", "Deposit2", "PreTDate", "Cost",   "Cost2",
                      "Currency", "Symb",       "Symb2",  "BQty",     "SQty",    "BMQty",    "SMQty",
                      "ChargeQty", "MixQty",    "SetQty", "CID",      "Source",  "CurPrice", "Offset",
                      "OID",      "OrderNo",    "QtyMatch"})
          .Extras(0, {"BS", "BS2"})
          .Build();
  static const std::vector<TSFieldMapEntry> brief =
      TSFieldMap()
          .Fields(0, {"ProductType", "CommID", "CommName", "CommID2", "CommName2"})
          .Extras(0, {"BS",       "BS2",      "Qty",   "AvgPrice", "Gain",  "RefPrice", "Deposit1", "TDate",
                      "Qty2",     "AvgPrice2", "Gain2", "RefPrice2", "Deposit2", "PreTDate", "Cost", "Cost2",
                      "Currency", "Symb",     "Symb2", "BQty",     "SQty",  "BMQty",    "SMQty",    "ChargeQty",
                      "MixQty",   "SetQty",   "CID",   "Source",   "CurPrice", "Offset", "OID",     "OrderNo",
                      "QtyMatch"})
          .Build();
  return form_ == 1 ? full.data() : brief.data();
}

int CXMLParser_FutPosition::SortDirection() const { return BrokerKeepsPositionOrder() ? 0 : 1; }

int CXMLParser_FutPosition::CompareRows(const int*, const MSXML2::IXMLDOMElement& a,
                                        const MSXML2::IXMLDOMElement& b) {
  return CompareFutPositionOrder(a, b);
}

BOOL CXMLParser_FutPosition::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  if (form_ == 1) {
    reader->SetField(3, BSCodeToNumber(reader->GetExtra(0)));
    reader->SetField(6, BSCodeToNumber(reader->GetExtra(1)));
  }
  TSStatusBlock* status = StatusOf(reader);
  if (!RecordListOf(status)) return TRUE;
  auto* position = new TSFutPositionRecord;
  using namespace FutPositionPos;
  if (form_ == 1) {
    for (int f = 0; f <= 37; ++f) position->At(kProductType + f) = TSText(reader->GetField(f));
  } else {
    position->At(kProductType) = TSText(reader->GetField(0));
    position->At(kCommID) = TSText(reader->GetField(1));
    position->At(kCommName) = TSText(reader->GetField(2));
    position->At(kBS) = TSText(BSCodeToNumber(reader->GetExtra(0)));
    position->At(kCommID2) = TSText(reader->GetField(3));
    position->At(kCommName2) = TSText(reader->GetField(4));
    position->At(kBS2) = TSText(BSCodeToNumber(reader->GetExtra(1)));
    for (int s = 2; s <= 32; ++s) position->At(kQty + s - 2) = TSText(reader->GetExtra(s));
  }
  AppendRecord(status, position);
  return TRUE;
}

const TSFieldMapEntry* CXMLParser_FutPositionEx::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"ProductType", "CommID", "CommName"})
          .Fields(4, {"CommID2", "CommName2"})
          .Fields(7, {"Qty",      "AvgPrice", "Gain",    "RefPrice", "Deposit", "TDate",    "Qty2",
                      "AvgPrice2", "Gain2",   "RefPrice2", "Deposit2", "PreTDate", "Cost",   "Cost2",
                      "Currency", "Symb",     "Symb2",   "BQty",     "SQty",    "BMQty",    "SMQty",
                      "ChargeQty", "MixQty",  "SetQty",  "CID",      "Source",  "CurPrice", "Offset"})
          .Extras(0, {"BS", "BS2"})
          .Build();
  return map.data();
}

int CXMLParser_FutPositionEx::CompareRows(const int*, const MSXML2::IXMLDOMElement& a,
                                          const MSXML2::IXMLDOMElement& b) {
  return CompareFutPositionOrder(a, b);
}

BOOL CXMLParser_FutPositionEx::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  reader->SetField(3, BSCodeToNumber(reader->GetExtra(0)));
  reader->SetField(6, BSCodeToNumber(reader->GetExtra(1)));
  return TRUE;
}

// ---- Text pages ------------------------------------------------------------------------------------

BOOL CXMLParser_FutTextPage::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  return TextAsRecords(resultNode, result) ? TRUE : FALSE;
}

// ---- efClosedPosition ------------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutClosedPosition::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Field("ProductType", 0)
          .Field("CommID", 3)
          .Fields(5, {"Qty", "AvgPrice", "Currency", "RefPrice", "Fee", "Tax", "Gain", "BillPrice", "CommName",
                      "OrderNo", "OID", "TDate", "OffsetGain", "OffsetType", "CommID2", "CommName2"})
          .Fields(22, {"CommLongName", "CommLongName2", "TransNo", "CID", "Source", "Offset", "TransSeq", "OrgTDate",
                       "Exch"})
          .Extras(0, {"MatchTime", "BS", "BS2"})
          .Build();
  return map.data();
}

const TSFieldMapEntry* CXMLParser_FutClosedPosition::DetailMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"OrgTDate", "OrgTransNo", "OrgOrderNo", "OrgQty", "OrgPrice", "OrgCID", "OrgSource"})
          .Fields(9, {"OrgCurrency", "OrgFee", "OrgTax"})
          .Extras(0, {"OrgBS", "OrgBS2"})
          .Build();
  return map.data();
}

BOOL CXMLParser_FutClosedPosition::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  std::string date, time;
  SplitDateTime(reader->GetExtra(0), &date, &time);  // both stay empty when it does not split
  reader->SetField(1, date);
  reader->SetField(2, time);
  reader->SetField(4, BSCodeToNumber(reader->GetExtra(1)));
  reader->SetField(21, BSCodeToNumber(reader->GetExtra(2)));
  return TRUE;
}

BOOL CXMLParser_FutClosedPosition::OnDetailEnd(const MSXML2::IXMLDOMElement&, int, int, int, CAnswerReader* reader) {
  reader->SetDetailField(7, BSCodeToNumber(reader->GetDetailExtra(0)));
  reader->SetDetailField(8, BSCodeToNumber(reader->GetDetailExtra(1)));
  return TRUE;
}

// ---- Table pages -----------------------------------------------------------------------------------

namespace {

const TSFieldMapEntry* HisEquityMap() {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"Date", "Currency", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11"})
          .Build();
  return map.data();
}
const TSFieldMapEntry* MarginpressMap() {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap().Fields(0, {"AID", "TDate", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "Amount", "Currency"}).Build();
  return map.data();
}
const TSFieldMapEntry* CoverCallMap() {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap().Fields(0, {"StockID", "StockName", "Qty", "CommID", "SellCall", "Cost"}).Build();
  return map.data();
}
const TSFieldMapEntry* PayBankAccountMap() {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap().Fields(0, {"BankNo", "BankAccount", "Currency", "BankName", "Amount"}).Build();
  return map.data();
}
const TSFieldMapEntry* QueryMarginMap() {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap().Fields(0, {"CommID", "CommName", "Deposit", "KeepDeposit"}).Build();
  return map.data();
}
const TSFieldMapEntry* RtPositionMap() {
  // The attribute names as the page spells them.
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"ProductType", "CommID", "CommName", "TradeBuy", "TradeBuyPirce", "TradeSell", "TradeSellPirce",
                      "PositionBuyQty", "PositionSellQty", "AvgPrice"})
          .Build();
  return map.data();
}

const TSFieldMapEntry* WithdrawAmountMap() {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap().Fields(0, {"AID", "Amount", "Currency"}).Build();
  return map.data();
}
const TSFieldMapEntry* WithdrawBankAccountMap() {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap().Fields(0, {"BankNo", "BankAccount", "Currency", "BankName", "AID", "Amount", "Type"}).Build();
  return map.data();
}
const TSFieldMapEntry* WithdrawApplyMap() {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap().Fields(0, {"Code", "Msg"}).Build();
  return map.data();
}

const TSFutTableSpec kTables[] = {
    {"CXMLParser_FutHisEquity", "efHisEquity.aspx", HisEquityMap, false, false, false},
    {"CXMLParser_FutMarginpress", "efMarginpress.aspx", MarginpressMap, false, false, false},
    {"CXMLParser_FutCoverCall", "efCoverCall.aspx", CoverCallMap, false, false, false},
    {"CXMLParser_FutPayBankAccount", "efPayBankAccount.aspx", PayBankAccountMap, false, false, false},
    {"CXMLParser_FutQueryMargin", "efQueryMargin.aspx", QueryMarginMap, false, false, false},
    {"CXMLParser_FutRtPosition", "efRtPosition.aspx", RtPositionMap, true, false, false},
    {"CXMLParser_FutWithdrawAmount", "efWithdrawAmount.aspx", WithdrawAmountMap, false, false, false},
    {"CXMLParser_FutWithdrawBankAccount", "efWithdrawBankAccount.aspx", WithdrawBankAccountMap, false, true, false},
    {"CXMLParser_FutWithdrawApply", "efWithdrawApply.aspx", WithdrawApplyMap, false, false, true},
    {"CXMLParser_FutWithdrawApplyEx", "efWithdrawApply.aspx", WithdrawApplyMap, false, false, true},
    // The cancel of a waiting application answers as the application does.
    {"CXMLParser_FutWithdrawCancel", "efWithdrawCancel.aspx", WithdrawApplyMap, false, false, true},
};

}  // namespace

const TSFutTableSpec* FindFutTableSpec(const char* handlerName) {
  if (!handlerName) return nullptr;
  for (const TSFutTableSpec& spec : kTables)
    if (std::strcmp(spec.handlerName, handlerName) == 0) return &spec;
  return nullptr;
}

// ---- Withdrawal applications -----------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutQueryWithdraw::FieldMap() const {
  static const std::vector<TSFieldMapEntry> today =
      TSFieldMap()
          .Fields(0, {"AID", "TDate"})
          .Fields(4, {"OID", "WD", "Amount", "Currency", "TargetBankType", "TargetBankAccount", "Status", "Type", "TTime"})
          .Fields(14, {"CID", "Source", "Action", "CreateDate", "CreateTime", "State", "Memo"})
          .Extras(0, {"CreateTime", "CanModify"})
          .Build();
  static const std::vector<TSFieldMapEntry> past =
      TSFieldMap()
          .Fields(0, {"AID", "TDate"})
          .Fields(4, {"OID", "WD", "Amount", "Currency", "BankNo", "BankAccount", "Status", "Type", "TTime"})
          .Fields(14, {"BankName", "Action", "CID", "Source"})
          .Extras(0, {"CreateTime", "CanModify"})
          .Build();
  return past_ ? past.data() : today.data();
}

BOOL CXMLParser_FutQueryWithdraw::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  std::string date, time;
  if (SplitDateTime(reader->GetExtra(0), &date, &time)) {
    reader->SetField(2, date);
    reader->SetField(3, time);
  }
  reader->SetField(13, strcasecmp(reader->GetExtra(1).c_str(), "Y") == 0 ? "1" : "0");
  return TRUE;
}
