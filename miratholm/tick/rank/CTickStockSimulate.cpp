/*
 * Keeps the trial-match list in step with the quote notices and chooses, at paint time, between
 * the inherited list and a one-line notice. Both paint entry points ask the same symbol-type test,
 * so background and list agree. Deal resets are handled here and trigger a rebuild of the rows.
 * Other notices of the pane's symbol go to the base class first, after which the watched reference
 * price may be taken afresh.
 */
#include "miratholm/tick/rank/CTickStockSimulate.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/TickListRules.h"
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

void CTickStockSimulate::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  if (!mine) return;
  CStockKey* key = GetStockKey();
  if (!key || kind != HALPS_TICKRESET) {
    VURBaseWnd::OnHalpDataNotify(kind, data, mine);
    // A reload starts the reference price's watch again.
    if (key && kind >= 1 && kind <= HALPS_SUNRISE) m_reference = key->GetField(6);
    return;
  }
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  if (!rec || !TickKeyNames(key).NamedBy(rec)) return;
  // A negative count clamps to 0 and so reads as a record that names no list, which refreshes the
  // rows. With a count of 2 and series 7 and 49, the second matches TickTable() and refreshes them
  // too.
  const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
  bool fresh = n == 0;
  for (int i = 0; i < n; ++i) {
    const int s = rec->GetInt16(24 + 2 * i);
    if (s == TickTable() || s == ExTable()) fresh = true;
  }
  // Checked before the early return on fresh, so a moved price repaints even when the record names
  // only other lists. An invalid reference is not stored; the last one stays for the next
  // comparison.
  const long ref = key->GetField(6);
  if (IsValidPrice(static_cast<int>(ref), key->GetSymbolType(), key->GetSubType()) && ref != m_reference) {
    m_reference = ref;
    if (m_hWnd) Invalidate();
  }
  const long up = key->GetField(10), down = key->GetField(11);
  if (up != m_limitUp || down != m_limitDown) {
    m_limitUp = up;
    m_limitDown = down;
    if (m_hWnd) Invalidate();
  }
  if (!fresh) return;
  // The rebuilt list is read again from its first row.
  RebuildRows(TRUE);
  OnTicksAppended(key->GetSymbolType() == 2);
}

BOOL CTickStockSimulate::ShowsList() {
  CStockKey* key = GetStockKey();
  return key && key->GetSymbolType() == 1;
}

void CTickStockSimulate::DrawNotice(CDC* dc, const RECT& rc) {
  if (!m_pScheme) return;
  // Filled before the font is looked up, so a pane without settings still gets its background.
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
  // The notice takes the whole client area rather than rc, so the scroll bar must not stay on top
  // of it.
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
