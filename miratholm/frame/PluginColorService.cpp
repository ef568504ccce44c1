#include "miratholm/frame/PluginColorService.h"

#include <algorithm>

#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/frame/MainFrame.h"

CColorScheme* CPluginColorService::Scheme() const { return m_pFrame ? m_pFrame->GetFrameColorScheme() : nullptr; }

int CPluginColorService::GetStyle() {
  CColorScheme* scheme = Scheme();
  return scheme ? scheme->GetStyle() : 0;
}

COLORREF CPluginColorService::GetColor(int id) {
  CColorScheme* scheme = Scheme();
  return scheme ? scheme->GetColor(id) : 0;
}

int CPluginColorService::IsAvailable(int) { return Scheme() ? 255 : 0; }

COLORREF CPluginColorService::GetSymbolColor(const CString& strSymbol) {
  CColorScheme* scheme = Scheme();
  return scheme && !strSymbol.IsEmpty() ? GetSymbolNameColor(strSymbol, scheme) : 0;
}

COLORREF CPluginColorService::GetStyleColor(int id, int nStyle) {
  CColorScheme* scheme = Scheme();
  if (!scheme || id < 0 || id >= kColorCount || nStyle < -1 || nStyle > 2) return 0;
  return scheme->GetColorOfStyle(id, nStyle);
}

int CPluginColorService::IsAvailable2(int a, int) { return IsAvailable(a); }

COLORREF CPluginColorService::GetSymbolStyleColor(const CString& strSymbol, int nStyle) {
  CColorScheme* scheme = Scheme();
  return scheme && !strSymbol.IsEmpty() ? ::GetSymbolColor(strSymbol, scheme, nStyle) : 0;
}

bool CPluginColorService::AddListener(IColorStyleListener* pListener) {
  if (!pListener || std::find(m_listeners.begin(), m_listeners.end(), pListener) != m_listeners.end()) return false;
  m_listeners.push_back(pListener);
  return true;
}

bool CPluginColorService::RemoveListener(IColorStyleListener* pListener) {
  if (!pListener) return false;
  auto it = std::find(m_listeners.begin(), m_listeners.end(), pListener);
  if (it != m_listeners.end()) m_listeners.erase(it);
  return true;
}

void CPluginColorService::NotifyStyleChanged() {
  // A copy: a listener may leave while it is told.
  const std::vector<IColorStyleListener*> listeners = m_listeners;
  for (IColorStyleListener* l : listeners) l->OnColorStyleChanged();
}
