#include "miratholm/common/system/CShellCmdAction.h"

#include "clientlibs/goxStock/CStaticKey.h"
#include "miratholm/common/system/CommonHost.h"

namespace {

// Stock field 136: the symbol's area code.
constexpr int kAreaCodeField = 136;
// URL item types of the user menu configuration.
constexpr int kUrlBaseInfo = 4;
constexpr int kUrlIndustry = 10;

bool Usable(CShellCmdData* pData, CMainFrame* pFrame) {
  return pFrame && pData && !pData->m_strParam.IsEmpty() && IsShellCmdSymbol(pData->m_strParam);
}

void OpenExpanded(CMainFrame* pFrame, const CString& url) {
  ICommonHost* host = GetCommonHost();
  CString expanded = host->ExpandMacros(url, nullptr);
  host->OpenUrl(pFrame, expanded, 0);
}

}  // namespace

CString FillUrlTemplate(const CString& strTemplate, const CString* pArgs, int nArgs) {
  CString out;
  int next = 0;
  const int n = strTemplate.GetLength();
  for (int i = 0; i < n; i++) {
    char c = strTemplate[i];
    if (c == '%' && i + 1 < n) {
      char f = strTemplate[i + 1];
      if (f == '%') {
        out += '%';
        i++;
        continue;
      }
      if (f == 's' && next < nArgs) {
        out += pArgs[next++];
        i++;
        continue;
      }
    }
    out += c;
  }
  return out;
}

CString BuildBaseInfoUrl(CString strTemplate, const CString& strArea, const CString& strSymbol) {
  strTemplate.Replace("&c=%s", "");
  strTemplate.Replace("&amp;c=%s", "");
  const CString args[2] = {strArea, strSymbol};
  return FillUrlTemplate(strTemplate, args, 2);
}

CShellCmdAction* CShellCmdAction::Instance() {
  static CShellCmdAction instance;
  return &instance;
}

CShellCmdAction::CShellCmdAction() {
  using namespace std::placeholders;
  auto& links = m_handlers[SHELLCMD_GROUP_LINK];
  links[SHELLCMD_TICK] = std::bind(&CShellCmdAction::OnTick, this, _1, _2);
  links[SHELLCMD_KLINE] = std::bind(&CShellCmdAction::OnKLine, this, _1, _2);
  links[SHELLCMD_BASEINFO] = std::bind(&CShellCmdAction::OnBaseInfo, this, _1, _2);
  links[SHELLCMD_INDUSTRY] = std::bind(&CShellCmdAction::OnIndustry, this, _1, _2);
}

bool CShellCmdAction::Execute(CShellCmdData* pData, CMainFrame* pFrame) {
  if (!pData) return false;
  auto group = m_handlers.find(pData->m_nGroup);
  if (group == m_handlers.end()) return false;
  auto handler = group->second.find(pData->m_nCmd);
  if (handler == group->second.end()) return false;
  return handler->second(pData, pFrame);
}

bool CShellCmdAction::OnTick(CShellCmdData* pData, CMainFrame* pFrame) {
  if (!Usable(pData, pFrame)) return false;
  GetCommonHost()->OpenSymbolPage(pFrame, pData->m_strParam, 1, -1);
  return true;
}

bool CShellCmdAction::OnKLine(CShellCmdData* pData, CMainFrame* pFrame) {
  if (!Usable(pData, pFrame)) return false;
  GetCommonHost()->OpenSymbolPage(pFrame, pData->m_strParam, 0, -1);
  return true;
}

bool CShellCmdAction::OnBaseInfo(CShellCmdData* pData, CMainFrame* pFrame) {
  if (!Usable(pData, pFrame)) return false;
  CString area;
  CStaticKey key(pData->m_strParam);
  if (key.GetFieldString(pData->m_strParam, kAreaCodeField, area, 0) == (int)0x80000000) return false;
  CString tmpl;
  if (!GetCommonHost()->GetUrlByType(kUrlBaseInfo, tmpl) || tmpl.IsEmpty()) return false;
  OpenExpanded(pFrame, BuildBaseInfoUrl(tmpl, area, pData->m_strParam));
  return true;
}

bool CShellCmdAction::OnIndustry(CShellCmdData* pData, CMainFrame* pFrame) {
  if (!Usable(pData, pFrame)) return false;
  CString tmpl;
  if (!GetCommonHost()->GetUrlByType(kUrlIndustry, tmpl) || tmpl.IsEmpty()) return false;
  const CString args[1] = {pData->m_strParam};
  OpenExpanded(pFrame, FillUrlTemplate(tmpl, args, 1));
  return true;
}
