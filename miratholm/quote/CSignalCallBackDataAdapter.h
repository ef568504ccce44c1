// The process-wide adapter over the quote library's symbol-alert records (message event 2 of
// HalpAddMsgEvent): windows subscribe alert ids, reference counted across subscribers, and its
// listeners receive the signal items of every subscribed id on the quote library's own thread.
//
// A symbol-alert record, as the adapter reads it: one or more SignalRecord in a row.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "miratholm/common/global/CAlertCondition.h"
#include "platform/mfc/CString.h"
#include "platform/windows.h"

#pragma pack(push, 1)
struct SignalRecord {
  char szSymbol[20];   // the symbol the signal is about
  char szAlertID[20];  // the alert id ("AL000134.TW")
  int32_t nValue;
  int32_t nBaseValue;
  int32_t nTime;  // seconds since midnight
  int32_t nDate;  // yyyymmdd
  int16_t nMarket;  // 1 Taiwan, 7 Hong Kong, 8 Shanghai, 9 Shenzhen
  char reserved[2];
};
#pragma pack(pop)
static_assert(sizeof(SignalRecord) == 60);

struct CSignalItem {
  CString symbol;
  CString alertID;
  int value = 0;
  int baseValue = 0;
  int time = 0;
  int date = 0;
  short market = 0;
};
using CSignalItemList = std::vector<std::shared_ptr<CSignalItem>>;

// A block of the quote service's signal call-back data (service 1), little-endian, packed: a
// 53-byte head (NotifyType 0 the start of a day or 1 data, MarketNo 7 Hong Kong, 8 Shanghai,
// other Taiwan, the alert id, the trade date, the record class, DataType 26, RecordSize,
// FirstIndex, RecordCount) and RecordCount records of RecordSize bytes each (time, price,
// volume, total volume, side, stock code, reference price, a further value).
struct SignalCallBackBlock {
  int notifyType = -1;
  int market = 0;
  CString alertID;  // with its market suffix: "AL000001.TW"
  unsigned tradeDate = 0;
  int recordClass = 0;
  unsigned firstIndex = 0;
  CSignalItemList items;
};
inline constexpr size_t kSignalBlockHead = 53;
inline constexpr size_t kSignalRecordMin = 58;  // the bytes of a record the reader takes
// Reads a block of length bytes; FALSE (and a line in the log) for a block whose sizes do not
// add up: shorter than its head, a record size below a record's fields, or more records than
// the block holds. A day's start reads its head only.
BOOL ReadSignalCallBackBlock(const void* data, size_t length, SignalCallBackBlock* out);

class ISignalCallBackListener {
 public:
  virtual ~ISignalCallBackListener() = default;
  // The items of one alert id (quote library's thread).
  virtual void OnSignalCallBack(const CString& alertID, int count, std::shared_ptr<CSignalItemList> items) = 0;
  virtual void OnSignalData(const CString& alertID) { (void)alertID; }
  // The start of a day: every earlier signal is void.
  virtual void DoSunrise() = 0;
};

class CSignalCallBackDataAdapter {
 public:
  // The adapter, made on first use.
  static CSignalCallBackDataAdapter* Get();

  void AddListener(ISignalCallBackListener* listener);
  // After it returns the listener is not called again.
  void RemoveListener(ISignalCallBackListener* listener);
  // Raises the reference of each id (current: the id the caller shows now, may be empty).
  BOOL Subscribe(const std::vector<CString>& ids, const CString& current);
  BOOL Unsubscribe(const std::vector<CString>& ids);
  BOOL IsSubscribed(const CString& id) const;
  // Every listener gets its start-of-day reset; the ids stay subscribed.
  void ResubscribeAll();
  // Hands the records of a symbol-alert message to the listeners of their subscribed ids, the
  // items of one id together, in the order of first appearance.
  void Dispatch(const void* data, int length);
  // A block of the call-back data: its items to the listeners of its alert id, a day's start to
  // every listener; a block that does not read is dropped.
  BOOL DoSignalCallBack(const void* data, size_t length);

 private:
  CSignalCallBackDataAdapter() = default;
  static int OnMsgEvent(int event, const void* data, int length);

  mutable std::mutex m_mu;  // guards everything below; held while listeners are called
  std::vector<ISignalCallBackListener*> m_listeners;
  std::map<std::string, int> m_refs;
};
