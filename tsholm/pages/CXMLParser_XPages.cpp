/*
 * Sends and reads orders or cancels for several blocks in one request, each block holding stock,
 * futures or foreign rows. ComposeBlockRequest notes the blocks' account lists, TransformRow then
 * adds one record slot per request row, and ParsePageData walks the answer's blocks while OnRowEnd
 * completes the record with the same block and row number. That pairing is purely by position, so
 * the slots must follow the request exactly, and composing must come before transforming and
 * parsing. The kind chooses the field map, the row's columns and the record type throughout.
 */
#include "tsholm/pages/CXMLParser_XPages.h"

#include <strings.h>

#include <cstdio>

#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSFutPageFunctions.h"
#include "tsholm/pages/TSFutRecords.h"
#include "tsholm/pages/TSHKRecords.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

// Compared with TSAccount's kind when sending, and derived from the answer's mk attribute when
// reading. Zero stands for no known kind.
enum { kStock = 1, kFutures = 2, kForeign = 3 };

// Saved indexes of the stock tables.
enum {
  // Each index is the place of a name in STOCK_STATE plus the extras after it, so the enum and the
  // macro must keep the same order. Slots 26 and 27 hold sPromoteBroker and sCID in the placing
  // map only.
  sMode, sIsPreOrder, sUpdateTime, sType, sCreateTime, sTT, sOT, sClosed, sBS, sStockID, sQoriginal, sPrice,
  sPriceType, sQcurrent, sQnext, sQmatched, sConfirmTime, sCode, sCodeMsg, sCanCancel, sCanModify, sSource,
  sPayType, sAvgPrice, sState, sStateMsg, sPromoteBroker, sCID, sCond, sCanHigh
};
// Saved indexes of the futures tables (the futures order-state list).
enum {
  // Follows FUTURES_STATE in the same way. The cancel map has other columns from slot 29 on, so
  // fCID and fSession are meant for placing answers only.
  fType, fMode, fIsPreOrder, fUpdateTime, fProductType, fCommID, fCommName, fBS, fCommID2, fCommName2, fBS2,
  fPriceType, fPrice, fCreateTime, fCond, fOffset, fQoriginal, fQcurrent, fQmatched, fConfirmTime, fCode, fCodeMsg,
  fCanCancel, fCanModify, fSource, fOrgID, fAvgPrice, fState, fStateMsg, fCID, fSession
};

// Shared by the placing and cancel maps, so a change here moves the saved indexes of both.
#define STOCK_STATE                                                                                              \
  "Mode", "IsPreOrder", "UpdateTime", "Type", "CreateTime", "TT", "OT", "Closed", "BS", "StockID", "Qoriginal", \
      "Price", "PriceType", "Qcurrent", "Qnext", "Qmatched", "ConfirmTime", "Code", "CodeMsg", "CanCancel",      \
      "CanModify", "Source", "PayType", "AvgPrice", "State", "StateMsg"
#define FUTURES_STATE                                                                                          \
  "Type", "Mode", "IsPreOrder", "UpdateTime", "ProductType", "CommID", "CommName", "BS", "CommID2",           \
      "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal", "Qcurrent",      \
      "Qmatched", "ConfirmTime", "Code", "CodeMsg", "CanCancel", "CanModify", "Source", "OrgID", "AvgPrice", \
      "State", "StateMsg"

// The maps fill fields 1, 2 and 4 to 6 from the answer; 0, 3 and 7 are left for OnRowEnd, as are 8
// to 10 for stock and futures. The tables are static and built once, so the returned pointer stays
// valid. An unknown kind gives null.
const TSFieldMapEntry* MapOf(bool cancel, int kind) {
  static const std::vector<TSFieldMapEntry> orderStock =
      TSFieldMap()
          .Fields(1, {"ErrCode", "ErrMsg"})
          .Fields(4, {"OrderNo", "TDate", "OID"})
          .Extras(0, {STOCK_STATE, "PromoteBroker", "CID", "Cond", "CanHigh"})
          .Build();
  static const std::vector<TSFieldMapEntry> orderFutures = TSFieldMap()
                                                               .Fields(1, {"ErrCode", "ErrMsg"})
                                                               .Fields(4, {"OrderNo", "TDate", "OID"})
                                                               .Extras(0, {FUTURES_STATE, "CID", "Session"})
                                                               .Build();
  // Foreign answers save only Type and Mode, at 0 and 1. These are the places of fType and fMode,
  // which is why OnRowEnd can read them with the futures indexes. Here OID goes to field 5 and
  // TDate to 6, the reverse of the other maps.
  static const std::vector<TSFieldMapEntry> orderForeign = TSFieldMap()
                                                               .Fields(1, {"ErrCode", "ErrMsg"})
                                                               .Fields(4, {"OrderNo", "OID", "TDate"})
                                                               .Extras(0, {"Type", "Mode"})
                                                               .Build();
  static const std::vector<TSFieldMapEntry> cancelStock = TSFieldMap()
                                                              .Fields(1, {"ErrCode", "ErrMsg"})
                                                              .Fields(4, {"OrderNo", "TDate", "OID"})
                                                              .Extras(0, {STOCK_STATE, "CID"})
                                                              .Extras(sCond, {"Cond", "CanHigh"})
                                                              .Build();
  static const std::vector<TSFieldMapEntry> cancelFutures = TSFieldMap()
                                                                .Fields(1, {"ErrCode", "ErrMsg"})
                                                                .Fields(4, {"OrderNo", "TDate", "OID"})
                                                                .Extras(0, {FUTURES_STATE, "ODID", "CID"})
                                                                .Build();
  // ODID takes field 8, which for stock and futures holds the success mark.
  static const std::vector<TSFieldMapEntry> cancelForeign = TSFieldMap()
                                                                .Fields(1, {"ErrCode", "ErrMsg"})
                                                                .Fields(4, {"OrderNo", "TDate", "OID"})
                                                                .Field("ODID", 8)
                                                                .Extras(0, {"Type", "Mode"})
                                                                .Build();
  switch (kind) {
    case kStock: return cancel ? cancelStock.data() : orderStock.data();
    case kFutures: return cancel ? cancelFutures.data() : orderFutures.data();
    case kForeign: return cancel ? cancelForeign.data() : orderForeign.data();
    default: return nullptr;
  }
}

// A column beyond the row's end reads as empty, so short rows leave the matching record members
// empty instead of failing.
CString ValueOf(const CStringArray& row, int i) { return i >= 0 && i < row.GetSize() ? row.GetAt(i) : CString(); }
// Rewrites the column in place; a missing column is skipped and the row does not grow.
void Convert(CStringArray& row, int i, std::string (*convert)(std::string_view)) {
  if (i >= 0 && i < row.GetSize()) row.SetAt(i, TSCString(convert(TSView(row.GetAt(i)))));
}
std::string ModeOf(const std::string& mode) { return mode.empty() ? std::string("0") : mode; }
// Both no code and "0" mean success: "" and "0" give "1", while "12" gives "0".
std::string Success(const std::string& code) { return !code.empty() && code != "0" ? "0" : "1"; }
std::string TypeOrPreOrder(const std::string& type, const std::string& preOrder) {
  if (!type.empty()) return type;
  return strcasecmp(preOrder.c_str(), "Y") == 0 ? "1" : "0";
}

// A stock date-time into date, hhmmss.mmm and hhmmss; unchanged when it does not split.
void SplitStock(const std::string& text, CString* date, CString* timeMs, CString* clock) {
  std::string d, t;
  // Returning before any assignment keeps the record's earlier stamp when the text is empty or
  // malformed.
  if (!SplitDateTimeMs(text, &d, &t)) return;
  *date = TSText(d);
  *timeMs = TSText(t);
  *clock = TSText(t.substr(0, 6));
}

}  // namespace

// Judges a whole block by its first account, so the accounts of a block are expected to share one
// kind. A missing or empty list, or a null first entry, gives 0.
int CXMLParser_XOrderPage::KindOf(CPtrArray* accounts) {
  if (!accounts || accounts->GetSize() == 0 || !accounts->GetAt(0)) return 0;
  return static_cast<const TSAccount*>(accounts->GetAt(0))->kind;
}

// Starts by dropping the lists of the previous request, whose record pointers must not be matched
// with the new answer. The blocks must be noted before the base class composes, because
// TransformRow looks them up.
void CXMLParser_XOrderPage::ComposeBlockRequest(int pwdLevel, const std::string& server, CPtrArray* accounts,
                                                CPtrArray* rows, CMapStringToPtr* blockMap,
                                                CTradeResultWriter* result) {
  blockAccounts_.clear();
  records_.clear();
  if (PageName.empty() && blockMap) {
    // The blocks in the order the request sends them: keys "0", "1", ...
    for (int i = 0; i < static_cast<int>(blockMap->GetCount()); ++i) {
      // The map has no order of its own, so the numeric keys are looked up one by one. A missing
      // or null entry is skipped and the later blocks move up: of "0" and "2" in a map of three,
      // "2" becomes block 1.
      char key[16];
      std::snprintf(key, sizeof key, "%d", i);
      void* value = nullptr;
      if (!blockMap->Lookup(key, value) || !value) continue;
      // Keeps the address of the block's own account list; TransformRow recognises the block by
      // it, so the blocks must stay in place while the request is composed.
      blockAccounts_.push_back(&static_cast<TSOrderBlock*>(value)->accounts);
      // Adds one status entry per block, which ParsePageData later finds by the block's number.
      if (result) result->AddStatusBlockEntry();
    }
    records_.resize(blockAccounts_.size());
  }
  CXMLParser::ComposeBlockRequest(pwdLevel, server, accounts, rows, blockMap, result);
}

// Copies the row's values into a new record and then changes the row itself to the page's codes.
// The order matters: v refers to the same row, so converting first would put the codes into the
// record.
CStringArray* CXMLParser_XOrderPage::TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) {
  if (!row) return row;
  int block = -1;
  // An account list that is not among the noted blocks leaves block at -1; the row is still
  // converted, but no record or slot is made.
  for (size_t i = 0; i < blockAccounts_.size(); ++i)
    if (blockAccounts_[i] == accounts) block = static_cast<int>(i);
  int kind = KindOf(accounts);
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  TSRecord* record = nullptr;
  const CStringArray& v = *row;
  if (RecordListOf(status) && block >= 0) {
    if (kind == kStock) {
      auto* o = new TSOrderRecord;
      o->AccountId = ValueOf(v, 0);
      if (cancel_) {
        o->TDate = ValueOf(v, 2);
        o->TT = ValueOf(v, 3);
        o->OT = ValueOf(v, 4);
        o->OID = ValueOf(v, 5);
        o->OrderNo = ValueOf(v, 6);
        o->StockID = ValueOf(v, 7);
        o->BS = ValueOf(v, 8);
        o->Type = ValueOf(v, 12);
      } else {
        o->TT = ValueOf(v, 2);
        o->OT = ValueOf(v, 3);
        o->BS = ValueOf(v, 4);
        o->StockID = ValueOf(v, 5);
        int tt = TSAtoi(TSView(o->TT));
        // For TT 0 and 2 the quantity is given in lots and stored in shares: 3 lots of 1000 become
        // 3000. StockID has to be set before this, as the lot size is looked up by it. Other TT
        // values keep the column as it is.
        if (tt == 0 || tt == 2) {
          long long shares = static_cast<long long>(TSAtoi(TSView(ValueOf(v, 6)))) * GetLotSize(o->StockID, status);
          o->Qoriginal = TSText(std::to_string(shares));
        } else {
          o->Qoriginal = ValueOf(v, 6);
        }
        o->PriceType = ValueOf(v, 7);
        o->Price = ValueOf(v, 8);
        o->CID = ValueOf(v, 10);
        // Columns 11 and 12 are taken over only for TT 5; otherwise both members stay empty.
        if (ValueOf(v, 2) == "5") {
          o->PromoteBroker = ValueOf(v, 11);
          o->PayType = ValueOf(v, 12);
        }
      }
      record = o;
    } else if (kind == kFutures) {
      auto* o = new TSFutOrderRecord;
      using namespace FutOrderPos;
      o->AccountId = ValueOf(v, 0);
      if (cancel_) {
        o->At(kTDate) = ValueOf(v, 2);
        o->At(kOID) = ValueOf(v, 3);
        o->At(kOrderNo) = ValueOf(v, 4);
        o->At(kProductType) = ValueOf(v, 6);
        o->At(kPreOrder) = ValueOf(v, 9);
        // The commodity ids of a cancel come from the row GetRow(-1) returns, not from the row
        // being transformed. Without that row they stay empty until the answer supplies them.
        CStringArray* context = GetRow(-1);
        if (context) {
          o->At(kCommID) = ValueOf(*context, 1);
          o->At(kCommID2) = ValueOf(*context, 2);
        }
      } else {
        // Entry i receives column i + 2, so column 2 is the product type, 4 the side, 7 the
        // quantity and 10 the second commodity. The order of the table is the order of the
        // request's columns.
        const int positions[] = {kProductType, kCommID, kBS, kPriceType, kPrice, kQoriginal, kOffset, kCond, kCommID2};
        for (int i = 0; i < 9; ++i) o->At(positions[i]) = ValueOf(v, i + 2);
        o->At(kBS2) = ValueOf(v, 11);
        o->At(kCID) = ValueOf(v, 13);
      }
      record = o;
    } else if (kind == kForeign) {
      auto* o = new TSHKOrderRecord;
      o->AccountId = ValueOf(v, 0);
      if (cancel_) {
        o->At(5) = ValueOf(v, 2);
        o->At(6) = ValueOf(v, 3);
        o->At(22) = ValueOf(v, 5);
        o->At(29) = ValueOf(v, 11);
      } else {
        o->At(5) = ValueOf(v, 1);
        o->At(6) = ValueOf(v, 2);
      }
      record = o;
    }
    // A record the list did not take is forgotten here, so the slot below holds null and OnRowEnd
    // does not write to it.
    if (record && !AppendRecord(status, record)) record = nullptr;
  }
  // Null is pushed too, so that slot n always belongs to row n. Skipping it would attach the
  // following answers to the wrong orders.
  if (block >= 0) records_[static_cast<size_t>(block)].push_back(record);

  // The page's codes in the row itself.
  if (kind == kStock && !cancel_) {
    // Placing rows carry the side in column 4, cancel rows in column 8; the condition, at 13 or
    // 16, is converted only when the row is long enough to have it.
    Convert(*row, 4, BSNumberToCode);
    if (row->GetSize() >= 14) Convert(*row, 13, CondNumberToCode);
  } else if (kind == kStock) {
    Convert(*row, 8, BSNumberToCode);
    if (row->GetSize() >= 17) Convert(*row, 16, CondNumberToCode);
  } else if (kind == kFutures && !cancel_) {
    Convert(*row, 4, BSNumberToCode);
    Convert(*row, 9, CondNumberToCode);
    // An order without a second side keeps column 11 empty instead of getting a code for it.
    if (!ValueOf(*row, 11).IsEmpty()) Convert(*row, 11, BSNumberToCode);
  } else if (kind == kFutures) {
    Convert(*row, 14, CondNumberToCode);
    Convert(*row, 16, BSNumberToCode);
    Convert(*row, 18, BSNumberToCode);
  } else if (kind == kForeign) {
    // Foreign rows have just the side to convert, in column 8 for a cancel and 4 for an order.
    Convert(*row, cancel_ ? 8 : 4, BSNumberToCode);
  }
  return row;
}

// Gives null for numbers outside the request, so an answer with more blocks or rows than were sent
// finds no record instead of reading past the lists.
TSRecord* CXMLParser_XOrderPage::RecordOf(int block, int row) const {
  if (block < 0 || row < 0 || static_cast<size_t>(block) >= records_.size()) return nullptr;
  const std::vector<TSRecord*>& list = records_[static_cast<size_t>(block)];
  return static_cast<size_t>(row) < list.size() ? list[static_cast<size_t>(row)] : nullptr;
}

// Handles the answer's blocks in document order. A block that cannot be read ends the walk with
// FALSE, while what earlier blocks wrote stays in the result.
BOOL CXMLParser_XOrderPage::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  CAnswerReader reader(false);
  reader.SetResultWriter(result);
  MSXML2::IXMLDOMNodeList blocks = resultNode.selectNodes("/Result/Data");
  long count = blocks ? blocks.Getlength() : 0;
  for (long i = 0; i < count; ++i) {
    MSXML2::IXMLDOMElement data(blocks.Getitem(i));
    std::string id = GetAttributeOr(data, "id", ""), mk = GetAttributeOr(data, "mk", "");
    // Set before the kind is checked, so a skipped block still counts and the later ones stay in
    // line with the request. OnRowEnd depends on this number.
    currentBlock_ = static_cast<int>(i);
    if (result) {
      // The order block must exist before the rows are read, because OnRowEnd appends to the last
      // block's rows.
      result->AddOrderBlock(id, mk);
      if (TSStatusEntry* entry = result->GetStatusBlockEntry(currentBlock_)) {
        entry->text1 = TSCString(id);
        entry->text2 = TSCString(mk);
      }
    }
    int kind = strcasecmp(mk.c_str(), "S") == 0    ? kStock
               : strcasecmp(mk.c_str(), "F") == 0  ? kFutures
               : strcasecmp(mk.c_str(), "HK") == 0 ? kForeign
                                                   : 0;
    // A block with an unknown mk keeps its id and mk in the result but gets no rows.
    if (kind == 0) continue;
    if (!reader.ReadRowList(data, MapOf(cancel_, kind), this, kind, CAnswerReader::kModeRecords, nullptr)) return FALSE;
  }
  return TRUE;
}

// Completes the row's fields first and hands them to the result, then carries the same data into
// the order record. The record part stops early in stages: foreign rows, failed rows, and rows
// whose mode is not 1 each get less.
BOOL CXMLParser_XOrderPage::OnRowEnd(const MSXML2::IXMLDOMElement&, int kind, int rowIndex, CAnswerReader* reader) {
  auto s = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  // Either an error code or an error text is enough to mark the row as failed.
  bool error = !reader->GetField(1).empty() || !reader->GetField(2).empty();
  TSRecord* record = RecordOf(currentBlock_, rowIndex);
  reader->SetField(0, error ? "8200" : "0");
  // Foreign rows take the second branch on purpose: their map saves Type at 0 and Mode at 1, just
  // where fType and fMode point.
  const std::string& mode = kind == kStock ? s(sMode) : s(fMode);
  const std::string& type = kind == kStock ? s(sType) : s(fType);
  std::string f3;
  if (kind == kStock) {
    if (!cancel_) {
      f3 = TypeOrPreOrder(type, s(sIsPreOrder));
    } else {
      auto* o = dynamic_cast<TSOrderRecord*>(record);
      // The answer's type comes first, then the one TransformRow copied from the request, then
      // "0". Stock rows get a type even when they failed; the other kinds leave field 3 empty
      // then.
      f3 = !type.empty() ? type : o && !o->Type.IsEmpty() ? TSString(o->Type) : std::string("0");
    }
  } else if (!error) {
    if (kind == kFutures && !cancel_) {
      f3 = TypeOrPreOrder(type, s(fIsPreOrder));
    } else if (kind == kFutures) {
      auto* o = dynamic_cast<TSFutOrderRecord*>(record);
      f3 = !type.empty() ? type : o ? TSString(o->At(FutOrderPos::kPreOrder)) : std::string();
    } else if (!cancel_) {
      f3 = type;
    } else {
      auto* o = dynamic_cast<TSHKOrderRecord*>(record);
      f3 = !type.empty() ? type : o && !o->At(14).IsEmpty() ? TSString(o->At(14)) : std::string("0");
    }
  }
  reader->SetField(3, f3);
  reader->SetField(7, ModeOf(mode));
  // Foreign rows are left out because they save no code, and writing field 8 would replace the
  // ODID of a cancel.
  if (kind != kForeign) {
    const std::string& code = kind == kStock ? s(sCode) : s(fCode);
    reader->SetField(8, Success(code));
    reader->SetField(9, code);
    reader->SetField(10, kind == kStock ? s(sCodeMsg) : s(fCodeMsg));
  }
  if (CTradeResultWriter* writer = reader->GetResultWriter()) {
    if (std::vector<TSTextList>* rows = writer->GetLastBlockRows()) {
      TSTextList values;
      // The fields are copied out only now, after the last SetField; a field set later would be
      // missing from the result's row. Failed rows are added as well.
      reader->GetFields(&values);
      rows->push_back(std::move(values));
    }
  }

  // The row's own record, completed from the answer.
  if (!record || kind == kForeign) return TRUE;
  // Stored before the failure check, so the record of a failed order tells why; a row without an
  // error writes both as empty.
  record->ErrCode = TSText(reader->GetField(1));
  record->ErrMsg = TSText(reader->GetField(2));
  if (TSAtoi(reader->GetField(0)) != 0) return TRUE;
  bool working = TSAtoi(mode) == 1;
  if (auto* o = dynamic_cast<TSOrderRecord*>(record)) {
    o->Mode = TSText(mode);
    if (!cancel_) {
      o->Type = TSText(reader->GetField(3));
      o->OrderNo = TSText(reader->GetField(4));
      o->TDate = TSText(reader->GetField(5));
      o->OID = TSText(reader->GetField(6));
      SplitStock(s(sCreateTime), &o->CreateDate, &o->CreateTime, &o->CreateClock);
      // Outside mode 1 the record has gained only its type, numbers, date and create time; the
      // other values from the request stay.
      if (!working) return TRUE;
      o->Qmatched = TSText(s(sQmatched));
      // Quantity ordered less Qnext: 5000 and 2000 give 3000.
      o->Qderived = TSText(TSDifference(s(sQoriginal), s(sQnext)));
      o->Flags = TSText(YBits(s(sCanCancel), s(sCanModify), s(sCanHigh)));
      SplitStock(s(sCreateTime), &o->CreateDate, &o->CreateTime, &o->CreateClock);
      o->State = TSText(s(sState));
      o->StateMsg = TSText(s(sStateMsg));
      o->StateFlag = TSText(OpenStateFlag(s(sState)));
      o->Source = TSText(s(sSource));
      o->Code = TSText(s(sCode));
      o->CodeMsg = TSText(s(sCodeMsg));
      o->Qcurrent = TSText(s(sQcurrent));
      // Works from the record, so Qcurrent and Qmatched must both be set by now: 4000 less 1000
      // matched leaves 3000.
      o->Qunmatched = TSText(TSDifference(TSView(o->Qcurrent), TSView(o->Qmatched)));
      o->PayType = TSText(s(sPayType));
      o->AvgPrice = TSText(s(sAvgPrice));
      SplitStock(s(sUpdateTime), &o->UpdateDate, &o->UpdateTime, &o->UpdateClock);
      o->PriceType = TSText(s(sPriceType));
      o->Price = TSText(s(sPrice));
      o->CID = TSText(s(sCID));
    } else {
      SplitStock(s(sUpdateTime), &o->UpdateDate, &o->UpdateTime, &o->UpdateClock);
      // A cancel outside mode 1 updates just the mode and update time, leaving quantity and code
      // untouched.
      if (!working) return TRUE;
      o->Qcurrent = TSText(s(sQcurrent));
      SplitStock(s(sCreateTime), &o->CreateDate, &o->CreateTime, &o->CreateClock);
      o->Code = TSText(s(sCode));
      o->CodeMsg = TSText(s(sCodeMsg));
    }
    return TRUE;
  }
  // Reached for any record that is not a stock order; one that is not a futures order either is
  // left with its error texts alone.
  auto* o = dynamic_cast<TSFutOrderRecord*>(record);
  if (!o) return TRUE;
  using namespace FutOrderPos;
  o->At(kMode) = TSText(mode);
  if (!cancel_) {
    o->At(kPreOrder) = TSText(reader->GetField(3));
    o->At(kOrderNo) = TSText(reader->GetField(4));
    o->At(kTDate) = TSText(reader->GetField(5));
    o->At(kOID) = TSText(reader->GetField(6));
    TSSplitInto(s(fCreateTime), &o->At(kCreateDate), &o->At(kCreateTime));
    if (!working) return TRUE;
    o->At(kCommName) = TSText(s(fCommName));
    o->At(kCommName2) = TSText(s(fCommName2));
    o->At(kQmatched) = TSText(s(fQmatched));
    // With 10 ordered, 8 current and 3 matched, the reduced quantity is 2 and the unmatched one
    // below is 5.
    o->At(kQreduced) = TSText(TSDifference(s(fQoriginal), s(fQcurrent)));
    // The futures columns have no counterpart to CanHigh, so its place is passed as empty.
    o->At(kFlags) = TSText(YBits(s(fCanCancel), s(fCanModify), ""));
    TSSplitInto(s(fCreateTime), &o->At(kCreateDate), &o->At(kCreateTime));
    o->At(kState) = TSText(s(fState));
    o->At(kStateMsg) = TSText(s(fStateMsg));
    o->At(kErrorState) = TSText(OpenStateFlag(s(fState)));
    o->At(kSource) = TSText(s(fSource));
    o->At(kQcurrent) = TSText(s(fQcurrent));
    o->At(kQunmatched) = TSText(TSDifference(s(fQcurrent), s(fQmatched)));
    o->At(kAvgPrice) = TSText(s(fAvgPrice));
    TSSplitInto(s(fUpdateTime), &o->At(kUpdateDate), &o->At(kUpdateTime));
    o->At(kPriceType) = TSText(s(fPriceType));
    o->At(kPrice) = TSText(s(fPrice));
    o->At(kCode) = TSText(s(fCode));
    o->At(kCodeMsg) = TSText(s(fCodeMsg));
    o->At(kCID) = TSText(s(fCID));
    o->At(kSession) = TSText(s(fSession));
  } else {
    TSSplitInto(s(fUpdateTime), &o->At(kUpdateDate), &o->At(kUpdateTime));
    if (!working) return TRUE;
    // Replaces the ids TransformRow took from the context row with those of the answer, and adds
    // the names, which the request did not supply.
    o->At(kCommID) = TSText(s(fCommID));
    o->At(kCommName) = TSText(s(fCommName));
    o->At(kCommID2) = TSText(s(fCommID2));
    o->At(kCommName2) = TSText(s(fCommName2));
    o->At(kQcurrent) = TSText(s(fQcurrent));
    TSSplitInto(s(fCreateTime), &o->At(kCreateDate), &o->At(kCreateTime));
    o->At(kCode) = TSText(s(fCode));
    o->At(kCodeMsg) = TSText(s(fCodeMsg));
  }
  return TRUE;
}
