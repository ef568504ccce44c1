// The alert catalogue of the symbol-alert data service, as the alert pages read it: its alert
// groups of one type and, for attribute kind 21, its alert definitions of one market as the
// symbol-list manager's 1128-byte records. Without the service (or before its catalogue came)
// there are no groups and no records. UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "miratholm/layout/settings/sheets/AlertCatalogue.h"

class IKelvoSymbolAlertData;

class CAlertDataCatalogue : public IAlertCatalogue {
 public:
  // source: the service to read (GetIKelvoSymbolAlertData by default); asked at every call.
  explicit CAlertDataCatalogue(std::function<IKelvoSymbolAlertData*()> source = {});
  std::vector<CAlertGroup> GetAlertGroups(int groupType) override;
  BOOL GetBaseAttrs(int market, int kind, CAlertDefRecord** records, int* count, int flag) override;

 private:
  std::function<IKelvoSymbolAlertData*()> m_source;
};

// The process's one catalogue over the service, for SetAlertCatalogue.
IAlertCatalogue* GetAlertDataCatalogue();
