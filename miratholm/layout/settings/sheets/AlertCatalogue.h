// The alert catalogue the alert pages choose from: per market, the alert definition records of
// the symbol-list manager (attribute kind 21). The holder of the symbol lists installs it
// (SetAlertCatalogue); without one every catalogue is empty. UI thread only.
#pragma once
#include "miratholm/layout/settings/sheets/CAlertListBox.h"

class IAlertCatalogue {
 public:
  virtual ~IAlertCatalogue() = default;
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
