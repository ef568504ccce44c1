/*
 * Decides what a push notification means for one account window: nothing, a full reload, or a
 * request for orders. MatchAccountPush settles a missing record and the wrong service first, then
 * the kind. Coded reports also go through GetPushCodeFlags, which reads the broker information of
 * the active service.
 */
#include "miratholm/trade/quick/QuickPushFilter.h"

#include <cstdlib>
#include <string>

#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"

int GetPushCodeFlags(int accountType, const CString& codeText, int length) {
  CDealMgr* deal = DealMgr();
  CBrokerServiceInfo* info = deal ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  if (!info || length <= 0) return 0;
  // Cutting comes before the number is read: "1234" with length 2 looks up 12.
  const std::string digits(codeText.Left(length).GetString());
  return info->LookupActReportValue(accountType, std::atoi(digits.c_str()));
}

int MatchAccountPush(int kind, const QuickPushRecord* record, int kindBits, const CString& activeTsid,
                     const CString& accountId, int accountType,
                     const std::function<int(int, const CString&)>& codeFlags) {
  if (!record) return kPushRefresh;
  // Tested before the kind, so even service messages need a matching service id.
  if (accountId.IsEmpty() || accountType == -1 || record->tsid != activeTsid) return kPushIgnore;
  const bool same = record->account == accountId && record->accountType == accountType;
  switch (kind) {
    case kPushService:
      if (record->code == 100) return record->codeFlag != 0 ? kPushRefresh : kPushIgnore;
      return record->code == 300 ? kPushRefresh : kPushIgnore;
    case kPushCoded: {
      if (record->account.IsEmpty()) return kPushRefresh;
      if (!same) return kPushIgnore;
      const int flags = codeFlags ? codeFlags(accountType, record->codeText.Left(2))
                                  : GetPushCodeFlags(accountType, record->codeText, 2);
      // One shared bit is enough: flags 4 meet kindBits 7 but not 3.
      return (kindBits & flags) != 0 ? kPushRefresh : kPushIgnore;
    }
    case 2:
    case 3:
      return same ? kPushRefresh : kPushIgnore;
    case kPushOrderList:
      return same ? kPushListed : kPushIgnore;
    case kPushOneOrder:
      return same ? kPushOne : kPushIgnore;
    default:
      return kPushIgnore;
  }
}
