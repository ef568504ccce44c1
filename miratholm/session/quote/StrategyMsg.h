// The strategy store's messages, as the quote server's message events carry them: an alert of
// one of the user's strategy sensors ("BrylMsg", kind 2) and a market notice ("BrylMarketMsg",
// kind 3), each one XML document. A message object holds a copy of its text and parses it again
// at every GetData; it is used by one thread at a time.
//   <BrylMsg version="1.0" Type="1"><SensorID val=".."/><SensorName val=".."/> ... </BrylMsg>
//   <BrylMarketMsg version="1.0" Type="1"/>
#pragma once
#include <any>
#include <memory>
#include <utility>

#include "clientlibs/GoxAlert/KelvoSymbolAlertItem.h"
#include "platform/mfc/CString.h"

class CBrylMsgBase {
 public:
  explicit CBrylMsgBase(const CString& text) : m_strText(text) {}
  virtual ~CBrylMsgBase() = default;
  // The message's value: the int 0 here.
  virtual std::any GetData() { return 0; }
  virtual BOOL Parse() { return FALSE; }
  const CString& GetText() const { return m_strText; }

 protected:
  CString m_strText;
};

// A market notice: its value is the market type (int).
class CBrylMarketData : public CBrylMsgBase {
 public:
  using CBrylMsgBase::CBrylMsgBase;
  std::any GetData() override;
  BOOL Parse() override;
  int GetMarketType() const { return m_nMarketType; }

 private:
  int m_nMarketType = 0;
};

// A strategy-store message: its value is the pair (message type, alert record); the record is
// NULL unless the type is 1.
class StrategyStoreData : public CBrylMsgBase {
 public:
  static constexpr int kSlots = 20;
  using Value = std::pair<int, AlertItemPtr>;

  explicit StrategyStoreData(const CString& text);
  std::any GetData() override;
  BOOL Parse() override;
  // The slot texts of the last parse (SensorID .. WS, in the reading order).
  const CString& Slot(int i) const { return m_slots[i]; }

 private:
  void ReadFields();
  void LogFields();
  BOOL ToAlertItem();

  CString m_slots[kSlots];
  AlertItemPtr m_pItem;
  int m_nMsgType = 0;
};

// Kind 2 a strategy-store message, kind 3 a market notice, any other kind the plain message.
std::shared_ptr<CBrylMsgBase> CreateStrategyMsg(const CString& text, int nKind);
// The message object of a quote-server message of the type (the same choice).
inline std::shared_ptr<CBrylMsgBase> CreateAlertCenterDataItem(const CString& text, int nType) {
  return CreateStrategyMsg(text, nType);
}
