/*
 * Creates up to three order-entry bars lazily as child windows and forwards calls to the one in
 * slot m_current. OnCreate fills the context slots, and SwitchTo makes a slot's bar on its first
 * use, then only hides and shows it. Most requests go through CurrentBar and do nothing or return
 * 0 while it is null, whereas sizes, volume presets and account refills go to every bar already
 * made. Host and settings are plain pointers that are tested before use and not deleted here.
 */
#include "miratholm/trade/quick/CQuickBarWnd4.h"

#include "clientlibs/goxTrade/CDealMgr.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNAMIC(CQuickBarWnd4, CWnd)

BEGIN_MESSAGE_MAP(CQuickBarWnd4, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_KEYDOWN()
  ON_COMMAND_RANGE(CQuickBarWnd4::kCmdStockBar, CQuickBarWnd4::kCmdEmptyBar, OnBarCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CQuickBarWnd4::kCmdStockBar, CQuickBarWnd4::kCmdEmptyBar, OnUpdateBarCommand)
  ON_MESSAGE(kMsgQuickBarSymbol, OnBarSymbol)
  ON_MESSAGE(kMsgQuickBarSideBar, OnBarSideBar)
  ON_MESSAGE(kMsgQuickBarFocus, OnBarFocus)
END_MESSAGE_MAP()

CQuickBarWnd4::~CQuickBarWnd4() { ReleaseBars(); }

QTBarCtx4* CQuickBarWnd4::MakeContext(int kind, int creationValue) {
  return QTBarCtxHelper::GetQTBarCtx4(kind, creationValue);
}

int CQuickBarWnd4::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Creating the window again must not leak the contexts of an earlier creation.
  ReleaseBars();
  // A simulated trade API has its own stock bar.
  CDealMgr* deal = DealMgr();
  // Without a deal manager the ordinary stock bar is chosen.
  const BOOL sim = deal && deal->IsTradeSimType(0);
  m_contexts[0] = MakeContext(0, sim ? kQTBarStockSim : kQTBarStock);
  m_contexts[1] = MakeContext(1, kQTBarFuture);
  m_contexts[2] = MakeContext(2, kQTBarOption);
  m_contexts[3] = nullptr;
  // Must be set before SwitchTo, which otherwise returns at once.
  m_hasContexts = TRUE;
  m_current = 0;
  SwitchTo(kCmdStockBar + static_cast<UINT>(m_current));
  return 0;
}

// Runs from OnDestroy and again from the destructor; the pointers are nulled through the
// reference, so the second run finds nothing to delete.
void CQuickBarWnd4::ReleaseBars() {
  for (QTBarCtx4*& ctx : m_contexts) {
    if (!ctx) continue;
    if (ctx->m_bar) {
      // The window goes before its C++ object, while the object can still handle its own
      // destruction messages.
      if (ctx->m_bar->GetSafeHwnd()) ctx->m_bar->DestroyWindow();
      delete ctx->m_bar;
      ctx->m_bar = nullptr;
    }
    delete ctx;
    ctx = nullptr;
  }
  m_hasContexts = FALSE;
}

void CQuickBarWnd4::OnDestroy() {
  // WM_DESTROY reaches a parent before its children are destroyed, so the bars' windows still
  // exist here.
  ReleaseBars();
  CWnd::OnDestroy();
}

CQuickBarBase4* CQuickBarWnd4::CurrentBar() const {
  QTBarCtx4* ctx = Context(m_current);
  return ctx ? ctx->m_bar : nullptr;
}

// The id less kCmdStockBar is the slot: 30337 gives 2, the options bar.
void CQuickBarWnd4::SwitchTo(UINT id) {
  if (id < kCmdStockBar || id > kCmdEmptyBar || !m_hasContexts) return;
  if (CQuickBarBase4* shown = CurrentBar(); shown && shown->GetSafeHwnd()) shown->ShowWindow(SW_HIDE);
  QTBarCtx4* ctx = Context(static_cast<int>(id - kCmdStockBar));
  if (!ctx) return;  // the empty slot: the bar is hidden, nothing else changes
  // Set before the bar is made: if creation fails below, CurrentBar returns null and requests to
  // it give 0.
  m_current = static_cast<int>(id - kCmdStockBar);
  if (!ctx->m_bar) {
    CObject* made = ctx->BarClass() ? ctx->BarClass()->CreateObject() : nullptr;
    // The class comes from the context at run time, so the cast is made only after the type check;
    // an object of another class is deleted.
    auto* bar = made && made->IsKindOf(RUNTIME_CLASS(CQuickBarBase4)) ? static_cast<CQuickBarBase4*>(made) : nullptr;
    if (!bar) {
      delete made;
      return;
    }
    if (!bar->CtxCreate(ctx->CreationValue(), this)) {
      delete bar;
      return;
    }
    // Stored only once its window exists, so a failed creation leaves the slot empty and a later
    // switch into it tries again.
    ctx->m_bar = bar;
    CRect rc;
    GetClientRect(&rc);
    // Sized while still hidden, so that Initialize runs at the strip's size and the bar first
    // appears in place.
    bar->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    bar->Initialize();
  }
  ctx->m_bar->ShowWindow(SW_SHOW);
  // Repeated at each switch, as is the font and side-panel state, which ApplyFontAndSideBar gives
  // to the current bar alone.
  ctx->m_bar->SetVolArray(m_volumes);
  ApplyFontAndSideBar();
  Invalidate();
}

void CQuickBarWnd4::OnBarCommand(UINT id) {
  if (id != kCmdStockBar + static_cast<UINT>(m_current)) SwitchTo(id);
}

void CQuickBarWnd4::OnUpdateBarCommand(CCmdUI* cmd) {
  cmd->Enable(TRUE);
  cmd->SetCheck(cmd->m_nID == kCmdStockBar + static_cast<UINT>(m_current) ? 1 : 0);
}

BOOL CQuickBarWnd4::ShowKindSymbol(int kind, const CString& symbol) {
  if (kind < 0 || kind > 2) return FALSE;
  // Does nothing when the kind is already current, so its bar stays up without being hidden and
  // shown again.
  OnBarCommand(kCmdStockBar + static_cast<UINT>(kind));
  CQuickBarBase4* bar = CurrentBar();
  if (!bar) return FALSE;
  bar->ShowSymbol(symbol);
  return TRUE;
}

int CQuickBarWnd4::LookupSymbol(CString& symbol, int& kind) {
  CQuickBarBase4* bar = CurrentBar();
  return bar ? bar->LookupSymbol(symbol, kind) : 0;
}

int CQuickBarWnd4::GetAccount(AccInfo* info) {
  CQuickBarBase4* bar = CurrentBar();
  return bar ? bar->GetAccount(info) : 0;
}

int CQuickBarWnd4::FillOrder(COrder* order) {
  CQuickBarBase4* bar = CurrentBar();
  return bar ? bar->FillOrder(order) : 0;
}

void CQuickBarWnd4::SetVolumes(CUIntArray& volumes) {
  // The copy serves bars made later: SwitchTo hands it to them.
  m_volumes.Copy(volumes);
  for (QTBarCtx4* ctx : m_contexts)
    if (ctx && ctx->m_bar) ctx->m_bar->SetVolArray(m_volumes);
  ApplyFontAndSideBar();
}

void CQuickBarWnd4::ApplyFontAndSideBar() {
  CQuickBarBase4* bar = CurrentBar();
  if (!bar) return;
  const int sideBar = m_settings ? m_settings->SideBar() : 1;
  bar->ChangeFontAndShowHide(sideBar, m_settings ? m_settings->FontSize() : 1);
  bar->ShowSidePanelToggle(sideBar ? TRUE : FALSE);
}

void CQuickBarWnd4::ResetOrderFields() {
  CQuickBarBase4* bar = CurrentBar();
  if (!bar || !m_settings) return;
  int volume = m_settings->KindVolume(m_current == 0 ? 0 : m_current == 2 ? 2 : 1);
  if (volume < 0) volume = -1;
  // A value GetLastOrder does not write reaches the bar as set here.
  int offset = 4, cond = 32, tt = 0, ot = 0;
  m_settings->GetLastOrder(&offset, &cond, &tt, &ot);
  bar->SetOrderFields(volume, offset, cond, tt, ot);
}

void CQuickBarWnd4::SaveOrderFields() {
  CQuickBarBase4* bar = CurrentBar();
  if (!bar || !m_settings) return;
  // What the bar does not set keeps these.
  int volume = 0, offset = 4, cond = 32, tt = 999, ot = 0;
  bar->GetOrderFields(&volume, &offset, &cond, &tt, &ot);
  // No kind is passed, so the last order is shared by the kinds, unlike the start volume read by
  // kind in ResetOrderFields.
  m_settings->SetLastOrder(volume, offset, cond, tt, ot);
}

int CQuickBarWnd4::GetReportWidth() {
  CQuickBarBase4* bar = CurrentBar();
  return bar && m_settings ? bar->GetShowReportWidth(m_settings->FontSize()) : 0;
}

int CQuickBarWnd4::ForwardValue(int value) {
  CQuickBarBase4* bar = CurrentBar();
  return bar ? bar->TakeValue(value) : 0;
}

void CQuickBarWnd4::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized window reports 0 by 0; the bars keep their last size.
  if (cx <= 0 || cy <= 0) return;
  // Hidden bars are sized too, because SwitchTo sizes a bar only when it makes it.
  for (QTBarCtx4* ctx : m_contexts)
    if (ctx && ctx->m_bar && ctx->m_bar->GetSafeHwnd())
      ctx->m_bar->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// CPaintDC validates the update region; without it Windows would keep sending WM_PAINT.
void CQuickBarWnd4::OnPaint() {
  // The bars cover the strip.
  CPaintDC dc(this);
}

BOOL CQuickBarWnd4::OnEraseBkgnd(CDC* dc) {
  (void)dc;
  // Nonzero tells Windows the background is done, which avoids a flicker behind the bars.
  return TRUE;
}

void CQuickBarWnd4::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  CWnd::OnKeyDown(key, repeat, flags);
  if (m_host && (key == VK_ESCAPE || key == VK_HOME || key == VK_INSERT)) m_host->HandleKey(static_cast<int>(key));
}

LRESULT CQuickBarWnd4::OnBarSymbol(WPARAM wParam, LPARAM lParam) {
  if (!m_host) return 1;
  switch (wParam) {
    case 0: {
      CQuickBarBase4* bar = CurrentBar();
      CString symbol;
      int kind = m_current;
      // Read before the bar is emptied below; kind starts as the current one and the bar may
      // change it.
      if (bar) bar->GetEnteredSymbol(symbol, kind);
      const BOOL clear = lParam ? TRUE : FALSE;
      if (clear && bar) bar->ShowSymbol(CString());
      m_host->SetSymbol(symbol, kind, clear);
      // Focus moves to the ladder only for an entered symbol, not for a clearing one, and only
      // with the key setting on.
      if (m_settings && m_settings->KeyEnable() && !clear) m_host->FocusLadder(1);
      break;
    }
    case 1: m_host->FocusLadderInKeyMode(); break;
    case 2:
      m_host->RequestRefresh();
      m_host->FocusLadderInKeyMode();
      break;
    default: break;
  }
  return 1;
}

LRESULT CQuickBarWnd4::OnBarSideBar(WPARAM, LPARAM) {
  if (!m_host) return 1;
  m_host->ToggleSidePanel(0, CurrentBar());
  m_host->FocusLadderInKeyMode();
  return 1;
}

LRESULT CQuickBarWnd4::OnBarFocus(WPARAM, LPARAM) {
  if (m_host) m_host->FocusLadderInKeyMode();
  return 1;
}

void CQuickBarWnd4::RefillAccounts() {
  for (QTBarCtx4* ctx : m_contexts)
    if (ctx && ctx->m_bar) ctx->m_bar->RefillAccounts();
}

BOOL CQuickBarWnd4::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  const BOOL field = id == CQuickBarBase4::kAccountId || id == CQuickBarBase4::kSymbolId || id == CQuickBarBase4::kVolumeId ||
                     id == CQuickBarBase4::kCondId || id == CQuickBarBase4::kOffsetId;
  // Code 0 is what menu commands carry, so those go on to the base class, which routes the bar
  // commands through the message map. A field's notification ends here even without a host.
  if (field && code != 0) {
    if (m_host) m_host->BarFieldChanged(id, code);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}
