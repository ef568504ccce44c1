// The alert catalogue the alert pages choose from: the alert groups of the symbol lists (named
// groups of one group type whose sub-groups list alert ids: type 12 for the signal pane, 21 for
// the quote pane) and, per market, the alert definition records (attribute kind 21). Unless
// another one is installed (SetAlertCatalogue), it is the symbol-alert data service's catalogue
// (AlertDataCatalogue.h); without that service there are no alert groups and every catalogue is
// empty. UI thread only.
#pragma once
#include <vector>

#include "miratholm/layout/settings/sheets/CAlertListBox.h"
#include "platform/mfc/CString.h"

struct CAlertSubGroup {
  CString name;
  std::vector<CString> ids;  // the alert ids of its members
};
struct CAlertGroup {
  CString name;
  std::vector<CAlertSubGroup> subs;
};

class IAlertCatalogue {
 public:
  virtual ~IAlertCatalogue() = default;
  // The top-level alert groups of the group type in the symbol lists' order.
  virtual std::vector<CAlertGroup> GetAlertGroups(int groupType) = 0;
  // The market's records in catalogue order (market -1: those of no market); the caller frees
  // *records with delete[]. FALSE (NULL, 0) when there are none.
  virtual BOOL GetBaseAttrs(int market, int kind, CAlertDefRecord** records, int* count, int flag) = 0;
};

void SetAlertCatalogue(IAlertCatalogue* catalogue);
IAlertCatalogue* GetAlertCatalogue();

// The market of an alert group by its name: strings 47343 (1, Taiwan), 47344 (7, Hong Kong) and
// 47345 (8, mainland China) searched in that order; -1 when none is in the name.
int AlertGroupMarket(const CString& name);
// The market suffix of an alert's shown name: 47340 (1), 47341 (7), 47342 (8 and 9), else empty.
CString AlertMarketSuffix(int market);
