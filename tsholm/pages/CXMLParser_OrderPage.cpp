#include "tsholm/pages/CXMLParser_OrderPage.h"

#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/pages/TSRecord.h"

CString CXMLParser_OrderPage::Value(const CStringArray& row, int i) {
  return i >= 0 && i < row.GetSize() ? row.GetAt(i) : CString();
}

CString CXMLParser_OrderPage::FirstAccountId(CPtrArray* accounts) {
  if (!accounts || accounts->GetSize() == 0 || !accounts->GetAt(0)) return CString();
  return static_cast<const TSAccount*>(accounts->GetAt(0))->u0;
}

CString CXMLParser_OrderPage::SharesOf(const CString& quantity, const CString& tt, const CString& symbol,
                                       TSStatusBlock* status) const {
  int kind = TSFieldInt(tt);
  if (kind != 0 && kind != 2) return quantity;
  // The caller's provider gets the status block as its context: the one object of the call it
  // knows.
  CString shares;
  shares.Format("%lld", static_cast<long long>(TSFieldInt(quantity)) * GetLotSize(symbol, status));
  return shares;
}

bool CXMLParser_OrderPage::Cache(TSStatusBlock* status, TSRecord* record) {
  if (!AppendRecord(status, record)) return false;
  cached_.push_back(record);
  return true;
}

TSRecord* CXMLParser_OrderPage::RecordForRow(CAnswerReader* reader, int rowIndex) {
  if (rowIndex < 0) return nullptr;
  if (!cached_.empty()) return static_cast<size_t>(rowIndex) < cached_.size() ? cached_[rowIndex] : nullptr;
  CPtrArray* list = RecordListOf(StatusOf(reader));
  if (!list || rowIndex >= list->GetSize()) return nullptr;
  TSRecord* record = static_cast<TSRecord*>(list->GetAt(rowIndex));
  return record && Accepts(record, reader) ? record : nullptr;
}
