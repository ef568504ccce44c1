#include "miratholm/layout/settings/sheets/AlertCatalogue.h"

#include "miratholm/layout/settings/sheets/AlertDataCatalogue.h"

namespace {
IAlertCatalogue* g_catalogue = nullptr;
CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
}  // namespace

void SetAlertCatalogue(IAlertCatalogue* catalogue) { g_catalogue = catalogue; }
IAlertCatalogue* GetAlertCatalogue() { return g_catalogue ? g_catalogue : GetAlertDataCatalogue(); }

int AlertGroupMarket(const CString& name) {
  struct Mark {
    UINT id;
    int market;
  };
  for (const Mark& m : {Mark{47343, 1}, Mark{47344, 7}, Mark{47345, 8}}) {
    const CString text = Str(m.id);
    if (!text.IsEmpty() && name.Find(text) >= 0) return m.market;
  }
  return -1;
}

CString AlertMarketSuffix(int market) {
  switch (market) {
    case 1: return Str(47340);
    case 7: return Str(47341);
    case 8:
    case 9: return Str(47342);
    default: return CString();
  }
}
