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

 private:
  CSignalCallBackDataAdapter() = default;
  static int OnMsgEvent(int event, const void* data, int length);

  mutable std::mutex m_mu;  // guards everything below; held while listeners are called
  std::vector<ISignalCallBackListener*> m_listeners;
  std::map<std::string, int> m_refs;
};
