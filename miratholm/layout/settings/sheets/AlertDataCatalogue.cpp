#include "miratholm/layout/settings/sheets/AlertDataCatalogue.h"

#include <cstring>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "platform/win32/codepage.h"

namespace {

// At most size - 1 bytes of the text, never half of a double-byte character.
void CopyText(char* out, size_t size, const CString& text) {
  const char* s = text;
  const size_t n = std::strlen(s);
  size_t i = 0;
  while (i < n) {
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < n ? 2 : 1;
    if (i + step > size - 1) break;
    i += step;
  }
  std::memcpy(out, s, i);
  out[i] = '\0';
}

}  // namespace

CAlertDataCatalogue::CAlertDataCatalogue(std::function<IKelvoSymbolAlertData*()> source)
    : m_source(source ? std::move(source) : std::function<IKelvoSymbolAlertData*()>(GetIKelvoSymbolAlertData)) {}

std::vector<CAlertGroup> CAlertDataCatalogue::GetAlertGroups(int groupType) {
  std::vector<CAlertGroup> out;
  IKelvoSymbolAlertData* data = m_source();
  if (!data) return out;
  for (KelvoAlertGroup& g : data->GetAlertGroups(groupType)) {
    CAlertGroup group;
    group.name = g.name;
    for (KelvoAlertSubGroup& s : g.subs) group.subs.push_back(CAlertSubGroup{s.name, std::move(s.ids)});
    out.push_back(std::move(group));
  }
  return out;
}

BOOL CAlertDataCatalogue::GetBaseAttrs(int market, int kind, CAlertDefRecord** records, int* count, int) {
  if (records) *records = nullptr;
  if (count) *count = 0;
  IKelvoSymbolAlertData* data = m_source();
  if (!records || !count || kind != 21 || !data) return FALSE;
  const std::vector<KelvoAlertDef> defs = data->GetAlertDefs(market);
  if (defs.empty()) return FALSE;
  CAlertDefRecord* out = new CAlertDefRecord[defs.size()];
  std::memset(static_cast<void*>(out), 0, sizeof(CAlertDefRecord) * defs.size());
  for (size_t i = 0; i < defs.size(); ++i) {
    out[i].nMarket = static_cast<short>(defs[i].market);
    CopyText(out[i].szID, sizeof out[i].szID, defs[i].id);
    CopyText(out[i].szName, sizeof out[i].szName, defs[i].name);
    out[i].nDisplayClass = static_cast<short>(defs[i].displayClass);
  }
  *records = out;
  *count = static_cast<int>(defs.size());
  return TRUE;
}

IAlertCatalogue* GetAlertDataCatalogue() {
  static CAlertDataCatalogue catalogue;
  return &catalogue;
}
