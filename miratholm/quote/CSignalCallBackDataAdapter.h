// The process-wide adapter over the quote library's signals: windows subscribe alert ids,
// reference counted across subscribers, and its listeners receive the signal items of every
// subscribed id on the quote library's own thread. The signals come as the call-back data of
// the quote server (service 1: numbered batches per alert id and record class, which the adapter
// keeps as the day's lists and hands on only what is new) and as symbol-alert records (message
// event 2 of HalpAddMsgEvent), which are handed on as they come.
//
// A symbol-alert record, as the adapter reads it: one or more SignalRecord in a row.
#pragma once
#include <array>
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
  int value = 0;      // the price
  int baseValue = 0;  // the reference price
  int time = 0;
  int date = 0;
  short market = 0;
  // Call-back data only (0 for a symbol-alert record):
  int volume = 0;
  int totalVolume = 0;
  int side = 0;  // '1', '2' or '0'
  int value2 = 0;
  unsigned index = 0;  // the sequence number within its alert id and record class
  short recordClass = 0;
  // The alert's name (the alert id's key in the symbol table) and its market's (Taiwan, Hong
  // Kong, mainland China); empty when the table or the market gives none.
  CString alertName;
  CString marketName;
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
  // The items of one alert id (quote library's thread), new ones only, in the order the
  // adapter's list took them.
  virtual void OnSignalCallBack(const CString& alertID, int count, std::shared_ptr<CSignalItemList> items) = 0;
  virtual void OnSignalData(const CString& alertID) { (void)alertID; }
  // The start of a day: every earlier signal is void.
  virtual void DoSunrise() = 0;
  // The start of a day for one alert id (its lists are empty now); by default as DoSunrise.
  virtual void OnSunrise(const CString& alertID) {
    (void)alertID;
    DoSunrise();
  }
};

class CSignalDayList;

class CSignalCallBackDataAdapter {
 public:
  static constexpr short kService = 1;
  static constexpr short kClasses[2] = {24, 25};

  // The adapter, made on first use.
  static CSignalCallBackDataAdapter* Get();
  ~CSignalCallBackDataAdapter();

  // The first listener registers the adapter with the quote library, the last one away ends it.
  void AddListener(ISignalCallBackListener* listener);
  // After it returns the listener is not called again.
  void RemoveListener(ISignalCallBackListener* listener);
  // Raises the reference of each id (current: the id the caller shows now, may be empty, whose
  // lists keep everything). An id counted for the first time gets its lists and is asked of the
  // quote server.
  BOOL Subscribe(const std::vector<CString>& ids, const CString& current);
  // An id whose count falls to 0 is no longer asked for and loses its lists.
  BOOL Unsubscribe(const std::vector<CString>& ids);
  BOOL IsSubscribed(const CString& id) const;
  // The id a window shows (active) or no longer: while some window shows it, its lists keep
  // every item of the day; the last one away cuts them to the newest 10000.
  void SetActiveAlertID(const CString& id, bool active);
  // Every listener gets its start-of-day reset, every list empties, and the subscribed ids are
  // asked of the quote server again (their day comes anew).
  void ResubscribeAll();
  // The items the adapter holds for an id of a record class (24 or 25), oldest first; FALSE for
  // an id or class it holds no list of.
  BOOL GetSignalItems(const CString& id, short recordClass, CSignalItemList* out) const;
  // Hands the records of a symbol-alert message to the listeners of their subscribed ids, the
  // items of one id together, in the order of first appearance.
  void Dispatch(const void* data, int length);
  // A block of the call-back data: a day's start empties the lists of its alert id and tells
  // every listener; a batch goes into the list of its id and class, and what the list took anew
  // goes to the listeners. A block that does not read is dropped (FALSE); a batch of an id not
  // subscribed, or one the list refuses, reaches nobody.
  BOOL DoSignalCallBack(const void* data, size_t length);

 private:
  CSignalCallBackDataAdapter() = default;
  static int OnMsgEvent(int event, const void* data, int length);
  static void OnCallBackData(short service, const void* data, int length);

  mutable std::mutex m_mu;  // guards everything below; held while listeners are called
  std::vector<ISignalCallBackListener*> m_listeners;
  std::map<std::string, int> m_refs;
  std::map<std::string, std::array<std::shared_ptr<CSignalDayList>, 2>> m_lists;
  std::map<std::string, int> m_active;
  // Taken before m_mu by every change of the counts and held through the quote library's call
  // that follows it (the library may push back on this thread, which needs m_mu only).
  std::mutex m_proxyMu;
};
