// ITSConfig: the login configuration of one trade service, as the trade login dialog reads it:
// the identity types the service takes, the broker record, the broker's web link and the
// branches, and the order forms' settings of its service file (the TradeConfig element of its
// ServiceInfo). Records are zero-filled by the caller. Reference-counted.
#pragma once

#include "platform/mfc/CString.h"

class ITSObject;

#define TS_BROKER_RECORD 329
#define TS_BROKER_LINK_RECORD 2056
#define TS_BRANCH_RECORD 329
#define TS_BRANCH_MARKET 288

class ITSConfig {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Bits 1 personal id, 2 account number (with a branch), 4 futures/options id, 8 general id.
  virtual int GetIdTypes() = 0;
  // 329 bytes: byte 0 non-zero when valid, the broker name at 32.
  virtual BOOL GetBrokerRecord(BYTE* record) = 0;
  // 2056 bytes: the web address at 4.
  virtual BOOL GetBrokerLink(BYTE* record) = 0;
  virtual int GetBranchCount() = 0;
  // 329 bytes: byte 0 non-zero when valid (the code starts there), the code at 0, the name at 32,
  // the market at 288 ("S" stock, "F" futures and options; the service file's "code:name:market",
  // "S" when a branch names none).
  virtual BOOL GetBranch(int i, BYTE* record) = 0;
  // Four ints: [0] 1 when the service names the setting, [1] the credit mode (the texts of the
  // credit order types; TradeConfig's Credit). FALSE, with the block zeroed, when it names none.
  virtual BOOL GetCreditSetting(int* block) = 0;
  // Four ints of the foreign (Hong Kong) order forms: [0] 1 when named, [1] the order types
  // offered (HKOrderTypes), [2] non-zero when the price offers the price kinds (market, limit,
  // ...; HKPriceKinds). FALSE, with the block zeroed, when the service names none.
  virtual BOOL GetHKOptionSetting(int* block) = 0;
  // The service's trade switch (TradeConfig's Switch): 0 off, else on; 1 when the service file
  // names none. The program offers its US-market windows only while it is on.
  virtual int GetSwitch() = 0;

 protected:
  ~ITSConfig() = default;
};

// The configuration of a service object; NULL for a null object or one without configuration.
ITSConfig* CreateTSConfig(ITSObject* pObject);
