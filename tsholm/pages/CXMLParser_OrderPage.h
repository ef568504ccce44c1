// The common part of the pages that send orders or change them: trade requests with the CA
// block and the password at levels 0 and 1, whose TransformRow keeps a record per request row in
// the caller's record list and whose answer row i completes the record of request row i.
//
// The page remembers the records it cached itself, so answer row i always finds the record of
// its own request row i, whatever the caller's list held before the request. An answer read by a
// handler that cached nothing (the API path, where the caller sent the request itself) falls back
// to entry i of the list, and only when that entry is a record of the page's type that agrees
// with the answer row (Accepts): a wrong record is never completed.
#pragma once

#include <vector>

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class TSRecord;

class CXMLParser_OrderPage : public CXMLParser_RecordsPage {
 public:
  BOOL NeedsPassword(int pwdLevel) const override { return pwdLevel == 0 || pwdLevel == 1; }
  BOOL SendsCaSignature() const override { return TRUE; }
  BOOL IsTradeRequest() const override { return TRUE; }

 protected:
  // Value i of a row, or "" beyond its end.
  static CString Value(const CStringArray& row, int i);
  // Replaces value i (when the row has it) with its conversion.
  template <class Fn>
  static void Convert(CStringArray& row, int i, Fn convert) {
    if (i < row.GetSize()) row.SetAt(i, TSCStringOf(convert(std::string_view(row.GetAt(i)))));
  }
  static CString TSCStringOf(const std::string& s) { return CString(s.data(), static_cast<int>(s.size())); }
  // u0 of the request's first account, "" without one.
  static CString FirstAccountId(CPtrArray* accounts);
  // "%d" of the quantity times the symbol's lot size when the "TT" code counts lots (0 or 2),
  // else the quantity as given.
  CString SharesOf(const CString& quantity, const CString& tt, const CString& symbol, TSStatusBlock* status) const;

  // Appends the record to the caller's list (when there is one) and remembers it for its row;
  // false (record deleted) without a list.
  bool Cache(TSStatusBlock* status, TSRecord* record);
  // The record of answer row rowIndex, or null (see above).
  TSRecord* RecordForRow(CAnswerReader* reader, int rowIndex);
  // Whether entry rowIndex of the caller's list belongs to this answer row, when the page cached
  // nothing itself.
  virtual bool Accepts(TSRecord* record, CAnswerReader* reader) { return false; }

 private:
  std::vector<TSRecord*> cached_;
};
