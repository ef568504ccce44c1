#include "miratholm/tick/rank/CTickStockSimulate.h"

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CTickStockSimulate, VURBaseWnd)

namespace {
constexpr UINT kStrTrialPrice = 39026, kStrTrialVolume = 39027, kStrNotice = 41099;
CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
}  // namespace

CTickStockSimulate::CTickStockSimulate() { SetColumns(0, {47, 49, 50, 48, 51}); }

CString CTickStockSimulate::GetColumnTitle(int code) {
  switch (code) {
    case 47: return Load(kStrTickQuoteTime);
    case 49: return Load(39007);
    case 50: return Load(39008);
    case 48: return Load(kStrTrialPrice);
    case 51: return Load(kStrTrialVolume);
    case 99: return Load(39017);
    default: return CString();
  }
}

BOOL CTickStockSimulate::ShowsList() {
  CStockKey* key = GetStockKey();
  return key && key->GetSymbolType() == 1;
}

void CTickStockSimulate::DrawNotice(CDC* dc, const RECT& rc) {
  if (!m_pScheme) return;
  dc->FillSolidRect(&rc, m_pScheme->GetColor(20));
  CTickModeData* settings = GetTickModeData();
  CFontRef* font = settings ? settings->GetFont(0) : nullptr;
  if (!font) return;
  CFontSelector fs(dc, font->GetFont());
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(21));
  const int mode = dc->SetBkMode(TRANSPARENT);
  RECT r = rc;
  dc->DrawText(Load(kStrNotice), &r, DT_CENTER | DT_NOPREFIX);
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}

void CTickStockSimulate::DrawList(CDC* dc, const RECT& rc) {
  if (ShowsList()) {
    VURBaseWnd::DrawList(dc, rc);
    return;
  }
  if (m_scrollBar.m_hWnd) m_scrollBar.ShowWindow(SW_HIDE);
  RECT client;
  GetClientRect(&client);
  DrawNotice(dc, client);
}

void CTickStockSimulate::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme || !GetStockKey()) return;
  if (ShowsList()) {
    VURBaseWnd::DrawBackground(dc, scale);
    return;
  }
  RECT client;
  GetClientRect(&client);
  DrawNotice(dc, client);
}
