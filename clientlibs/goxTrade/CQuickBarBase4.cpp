/*
 * Builds the child controls of an order-entry bar, keeps them laid out and turns their contents
 * into an order. A context from GetQTBarCtx4 names the bar class; CtxCreate opens the window,
 * which runs OnCreate and so fills the account list. User actions arrive in OnCommand and go to
 * the parent by SendMessage. GetOrderFields, GetAccount and GetEnteredSymbol read the controls,
 * and FillOrder joins their results. m_dealKind decides which accounts are listed, whether the
 * offset field exists and which symbols an order accepts.
 */
#include "clientlibs/goxTrade/CQuickBarBase4.h"

#include <cctype>
#include <cstring>
#include <string>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNAMIC(CQuickBarBase4, CWnd)
IMPLEMENT_DYNCREATE(CQuickStockBar4, CQuickBarBase4)
IMPLEMENT_DYNCREATE(CQuickFutureBar4, CQuickBarBase4)
IMPLEMENT_DYNCREATE(CQuickOptionBar4, CQuickBarBase4)

namespace {
// Indexed by the condition list's selection, so the order must match the ROD, IOC, FOK strings
// added in OnCreate.
constexpr int kConds[3] = {'R', 'I', 'F'};
// Indexed the same way by the offset list's selection: its third entry, index 2, stands for the
// value 3.
constexpr int kOffsets[3] = {0, 1, 3};  // new, close, auto
constexpr int kMaxVolume = 999999;

BOOL ValueMatchesKind(int creationValue, int kind) {
  switch (kind) {
    case 0: return creationValue == kQTBarStockSim || creationValue == kQTBarStock;
    case 1: return creationValue == kQTBarFuture;
    case 2: return creationValue == kQTBarOption;
    default: return FALSE;
  }
}

int IndexOf(const int (&values)[3], int value) {
  for (int i = 0; i < 3; ++i)
    if (values[i] == value) return i;
  return -1;
}
}  // namespace

BEGIN_MESSAGE_MAP(CQuickBarBase4, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CString QTBarCtxHelper::OrderSymbolOf(const CString& text) {
  CString s = text;
  s.Trim();
  s.MakeUpper();
  // The order of the two suffix tests does not matter: the last three characters of "6488.TWO" are
  // "TWO", not ".TW".
  if (s.Right(3) == ".TW") return s.Left(s.GetLength() - 3);
  if (s.Right(4) == ".TWO") return s.Left(s.GetLength() - 4);
  if (s.Right(3) != ".TF") return s;
  // The quote service names the index futures by their index ("FITX", "FIMTX"), the order
  // forms by their contract root; the options keep theirs.
  const CString id = s.Left(s.GetLength() - 3);
  if (id.Left(5) == "FIMTX") return "MXF" + id.Mid(5);
  if (id.Left(4) == "FITX") return "TXF" + id.Mid(4);
  return id;
}

// The argument is rewritten before any check, so it is changed even when the result is -1; a
// caller that must keep its text passes a copy, as LookupSymbol does.
int QTBarCtxHelper::SymbolKind(CString& symbol) {
  symbol = OrderSymbolOf(symbol);
  if (symbol.IsEmpty() || symbol.GetLength() > 16 || !COrderUtil::IsValidSymbol(symbol)) return -1;
  for (int i = 0; i < symbol.GetLength(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(symbol[i]))) return -1;
  // Stock codes start with a digit; the options of the index carry its option root.
  if (std::isdigit(static_cast<unsigned char>(symbol[0]))) return 0;
  // Whatever starts with a letter and not with "TXO" counts as futures: "TXO22000A7" gives 2,
  // "TXFA7" gives 1.
  return symbol.Left(3) == "TXO" ? 2 : 1;
}

// The creation value is not checked against the kind here; CtxCreate refuses a pair that does not
// match.
QTBarCtx4* QTBarCtxHelper::GetQTBarCtx4(int dealKind, int creationValue) {
  switch (dealKind) {
    case 0: return new QTBarCtx4(creationValue, RUNTIME_CLASS(CQuickStockBar4));
    case 1: return new QTBarCtx4(creationValue, RUNTIME_CLASS(CQuickFutureBar4));
    case 2: return new QTBarCtx4(creationValue, RUNTIME_CLASS(CQuickOptionBar4));
    default: return nullptr;
  }
}

// The creation value also serves as the child window's control id. OnCreate runs inside
// CWnd::Create, so on success the fields already exist, and a -1 from OnCreate makes this return
// 0.
int CQuickBarBase4::CtxCreate(int creationValue, CWnd* parent) {
  if (!parent || !parent->GetSafeHwnd() || !ValueMatchesKind(creationValue, m_dealKind)) return 0;
  m_creationValue = creationValue;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, static_cast<UINT>(creationValue))
             ? 1
             : 0;
}

int CQuickBarBase4::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const CRect none(0, 0, 10, 10);
  // A drop-down list's height includes its opened list, hence 120 and 80 here against 10 for the
  // plain fields.
  if (!m_account.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 120), this,
                        kAccountId) ||
      !m_symbol.Create(ES_AUTOHSCROLL | ES_UPPERCASE | WS_BORDER | WS_TABSTOP | WS_CHILD | WS_VISIBLE, none, this, kSymbolId) ||
      !m_volume.Create(ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_CHILD | WS_VISIBLE, none, this, kVolumeId) ||
      !m_cond.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 80), this, kCondId) ||
      !m_sideBarButton.Create(">", BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE, none, this, kQuickBarSideBarId) ||
      !m_sideBarOpen.Create("<", BS_PUSHBUTTON | WS_CHILD, none, this, kQuickBarSideBarOpenId))
    return -1;
  const char* labels[3] = {"帳號", "商品", "數量"};
  for (int i = 0; i < 3; ++i)
    if (!m_labels[i].Create(CString(Utf8ToAcp(labels[i]).c_str()), SS_LEFT | WS_CHILD | WS_VISIBLE, none, this)) return -1;
  m_symbol.LimitText(16);
  // Six digits match kMaxVolume, 999999.
  m_volume.LimitText(6);
  for (const char* c : {"ROD", "IOC", "FOK"}) m_cond.AddString(c);
  m_cond.SetCurSel(0);
  if (HasOffset()) {
    if (!m_offset.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 80), this,
                         kOffsetId))
      return -1;
    for (const char* o : {"新倉", "平倉", "自動"}) m_offset.AddString(CString(Utf8ToAcp(o).c_str()));
    m_offset.SetCurSel(2);
  }
  // The preset buttons start hidden and without a caption; SetVolArray gives them both.
  for (int i = 0; i < kPresets; ++i)
    if (!m_presets[i].Create("", BS_PUSHBUTTON | WS_CHILD, none, this, kPresetId + static_cast<UINT>(i))) return -1;
  RefillAccounts();
  Layout();
  return 0;
}

void CQuickBarBase4::RefillAccounts() {
  if (!m_account.GetSafeHwnd()) return;
  CString kept;
  // The selected text is saved before the list is emptied, so a refill keeps the user's account if
  // the service still lists it.
  if (m_account.GetCurSel() >= 0) m_account.GetLBText(m_account.GetCurSel(), kept);
  m_account.ResetContent();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal ? deal->GetTSObject() : nullptr;
  if (!ts) return;
  const int want = m_dealKind == 0 ? 1 : 2;
  const int n = ts->GetAccCount();
  for (int i = 0; i < n; ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (ts->GetAccount(i, &a) && a.Type == want) m_account.AddString(a.TradeID);
    // The record carries the login's secrets: nothing of it stays on the stack.
    std::memset(&a, 0, sizeof a);
  }
  // GetTSObject's reference is given back on this one path; the earlier return had no object to
  // release.
  ts->Release();
  // When the saved account is gone, or none was chosen, the first entry is selected. A list left
  // empty has no selection, and GetAccount then returns 0.
  const int at = kept.IsEmpty() ? -1 : m_account.FindStringExact(-1, kept);
  if (m_account.GetCount() > 0) m_account.SetCurSel(at >= 0 ? at : 0);
}

int CQuickBarBase4::GetAccount(AccInfo* info) {
  if (!info || !m_account.GetSafeHwnd() || m_account.GetCurSel() < 0) return 0;
  CString id;
  m_account.GetLBText(m_account.GetCurSel(), id);
  if (id.IsEmpty()) return 0;
  info->MarketKind = m_dealKind == 0 ? 1 : 2;
  info->AccountId = id;
  info->Account2.Empty();
  return 1;
}

void CQuickBarBase4::SetVolArray(CUIntArray& volumes) {
  int n = 0;
  for (INT_PTR i = 0; i < volumes.GetSize() && n < kPresets; ++i)
    if (volumes[i] > 0 && volumes[i] <= static_cast<UINT>(kMaxVolume)) m_presetValues[n++] = volumes[i];
  // A zero marks an unused button, which is hidden below and ignored by OnCommand.
  for (int i = n; i < kPresets; ++i) m_presetValues[i] = 0;
  if (!m_hWnd) return;
  for (int i = 0; i < kPresets; ++i) {
    m_presets[i].SetWindowText(m_presetValues[i] ? CString(std::to_string(m_presetValues[i]).c_str()) : CString());
    m_presets[i].ShowWindow(m_presetValues[i] ? SW_SHOW : SW_HIDE);
  }
}

int CQuickBarBase4::GetShowReportWidth(int fontSize) {
  (void)fontSize;
  return 0;
}

void CQuickBarBase4::ChangeFontAndShowHide(int sideBar, int fontSize) {
  m_sideBar = sideBar ? 1 : 0;
  // A font size outside 0 to 3 falls back to 1.
  m_fontSize = fontSize >= 0 && fontSize <= 3 ? fontSize : 1;
  Layout();
}

void CQuickBarBase4::ShowSidePanelToggle(BOOL panelShown) {
  if (m_sideBarButton.GetSafeHwnd()) m_sideBarButton.ShowWindow(panelShown ? SW_SHOW : SW_HIDE);
  if (m_sideBarOpen.GetSafeHwnd()) m_sideBarOpen.ShowWindow(panelShown ? SW_HIDE : SW_SHOW);
}

void CQuickBarBase4::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Layout();
}

void CQuickBarBase4::Layout() {
  // A size message can come before the fields exist, so the symbol field is tested as well as the
  // window.
  if (!m_hWnd || !m_symbol.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  // Three rows: the account and the symbol; the volume, the condition (and the offset) with the
  // side-panel toggle; the volume's presets. Each row shares the width left by its labels.
  const int gap = 4, label = 28, toggle = 20;
  const int rowFor = m_fontSize == 0 ? 26 : m_fontSize == 1 ? 24 : 22;
  const int fit = (rc.Height() - 4 * gap) / 3;
  // Rows shrink to fit a low window: with font size 1 a height of 70 gives (70 - 16) / 3 = 18, so
  // the rows start at 4, 26 and 48. At 12 or less the full row height is used and the lower rows
  // run past the edge.
  const int row = fit > 12 && fit < rowFor ? fit : rowFor;
  const int y[3] = {gap, 2 * gap + row, 3 * gap + 2 * row};
  const int width = rc.Width() > 0 ? rc.Width() : 0;
  auto labelAt = [&](CStatic& l, int x, int yy) { l.MoveWindow(x, yy + 3, label - 2, row - 3); };
  // Row 1.
  int room = width - 2 * label - 3 * gap;
  // At a width of 300, room is 300 - 56 - 12 = 232: the account gets 127 and the symbol the
  // remaining 105, ending one gap before the right edge.
  const int account = room > 0 ? room * 55 / 100 : 0, symbol = room > 0 ? room - account : 0;
  int x = gap;
  labelAt(m_labels[0], x, y[0]);
  x += label;
  m_account.MoveWindow(x, y[0], account, row * 6);
  x += account + gap;
  labelAt(m_labels[1], x, y[0]);
  x += label;
  m_symbol.MoveWindow(x, y[0], symbol, row);
  // Row 2.
  const int fields = HasOffset() ? 3 : 2;
  // The gaps are one at each edge and one after each field. With an offset, a width of 300 leaves
  // 232, or 77 for each of three fields.
  room = width - label - toggle - (fields + 2) * gap;
  const int each = room > 0 ? room / fields : 0;
  x = gap;
  labelAt(m_labels[2], x, y[1]);
  x += label;
  m_volume.MoveWindow(x, y[1], each, row);
  x += each + gap;
  m_cond.MoveWindow(x, y[1], each, row * 4);
  x += each + gap;
  if (HasOffset()) {
    m_offset.MoveWindow(x, y[1], each, row * 4);
    x += each + gap;
  }
  // Both toggles take the same place, since ShowSidePanelToggle shows one and hides the other.
  m_sideBarButton.MoveWindow(width - gap - toggle, y[1], toggle, row);
  m_sideBarOpen.MoveWindow(width - gap - toggle, y[1], toggle, row);
  // Row 3.
  room = width - (kPresets + 1) * gap;
  const int preset = room > 0 ? room / kPresets : 0;
  x = gap;
  for (auto& b : m_presets) {
    b.MoveWindow(x, y[2], preset, row);
    x += preset + gap;
  }
}

BOOL CQuickBarBase4::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  CWnd* parent = GetParent();
  if (id >= kPresetId && id < kPresetId + kPresets && code == BN_CLICKED) {
    const UINT v = m_presetValues[id - kPresetId];
    if (v) m_volume.SetWindowText(CString(std::to_string(v).c_str()));
    // Setting the text moves no focus, so the field sends no EN_KILLFOCUS itself; this one makes
    // the parent see the preset as an edit of the volume.
    if (parent && v) parent->SendMessage(WM_COMMAND, MAKEWPARAM(kVolumeId, EN_KILLFOCUS), reinterpret_cast<LPARAM>(m_volume.GetSafeHwnd()));
    if (parent) parent->SendMessage(kMsgQuickBarFocus);
    return TRUE;
  }
  // Both toggles send the same message without a state; the bar does not change m_sideBar here.
  if ((id == kQuickBarSideBarId || id == kQuickBarSideBarOpenId) && code == BN_CLICKED) {
    if (parent) parent->SendMessage(kMsgQuickBarSideBar);
    return TRUE;
  }
  // The fields' changes go on to the parent as a control's notifications would.
  const bool edited = (id == kVolumeId || id == kSymbolId) && code == EN_KILLFOCUS;
  const bool chosen = (id == kAccountId || id == kCondId || id == kOffsetId) && code == CBN_SELCHANGE;
  if (parent && (edited || chosen)) {
    parent->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CQuickBarBase4::EnterSymbol(BOOL clear) {
  if (CWnd* parent = GetParent()) parent->SendMessage(kMsgQuickBarSymbol, 0, clear ? 1 : 0);
}

void CQuickBarBase4::ShowSymbol(const CString& symbol) {
  if (m_symbol.GetSafeHwnd()) m_symbol.SetWindowText(symbol);
}

int CQuickBarBase4::LookupSymbol(CString& symbol, int& kind) {
  CString s = symbol;
  const int k = QTBarCtxHelper::SymbolKind(s);
  if (k < 0) return 0;
  symbol = s;
  kind = k;
  return 1;
}

// A target is written only when its field holds a valid value, so callers set their defaults
// first. tt and ot have no field and come from the last SetOrderFields.
void CQuickBarBase4::GetOrderFields(int* volume, int* offset, int* cond, int* tt, int* ot) {
  if (!m_hWnd) return;
  BOOL ok = FALSE;
  const UINT v = GetDlgItemInt(kVolumeId, &ok, FALSE);
  if (volume && ok && v > 0 && v <= static_cast<UINT>(kMaxVolume)) *volume = static_cast<int>(v);
  const int c = m_cond.GetCurSel();
  if (cond && c >= 0 && c < 3) *cond = kConds[c];
  if (HasOffset() && offset) {
    const int o = m_offset.GetCurSel();
    if (o >= 0 && o < 3) *offset = kOffsets[o];
  }
  if (tt) *tt = m_tt;
  if (ot) *ot = m_ot;
}

// A volume of 0 or above kMaxVolume leaves the field as it is; only a negative one clears it. An
// unknown condition selects ROD and an unknown offset selects auto, so an offset of 2 reads back
// as 3.
void CQuickBarBase4::SetOrderFields(int volume, int offset, int cond, int tt, int ot) {
  if (!m_hWnd) return;
  if (volume < 0)
    m_volume.SetWindowText("");
  else if (volume > 0 && volume <= kMaxVolume)
    m_volume.SetWindowText(CString(std::to_string(volume).c_str()));
  const int c = IndexOf(kConds, cond);
  m_cond.SetCurSel(c >= 0 ? c : 0);
  if (HasOffset()) {
    const int o = IndexOf(kOffsets, offset);
    m_offset.SetCurSel(o >= 0 ? o : 2);
  }
  m_tt = tt;
  m_ot = ot;
}

// The checks that can fail come before the first write to the order, which is what leaves it
// untouched on a 0 result. Keep new checks above the assignments.
int CQuickBarBase4::FillOrder(COrder* order) {
  if (!order || !m_hWnd) return 0;
  AccInfo acc;
  if (!GetAccount(&acc)) return 0;
  CString symbol;
  int kind = -1;
  // Only a symbol of the bar's own kind goes into an order (a text that is no symbol never).
  if (!GetEnteredSymbol(symbol, kind) || QTBarCtxHelper::SymbolKind(symbol) != m_dealKind) return 0;
  // The volume starts at 0 so that an empty or invalid field, which GetOrderFields leaves alone,
  // is refused below.
  int volume = 0, offset = 3, cond = 'R', tt = m_tt, ot = m_ot;
  GetOrderFields(&volume, &offset, &cond, &tt, &ot);
  if (volume <= 0) return 0;
  if (CDealMgr* deal = DealMgr()) order->TSID = deal->GetActServiceTSID();
  order->AccDeal = acc.AccountId;
  order->AccKey = acc.Account2;
  order->ProdID = symbol;
  order->DealType = m_dealKind;
  order->Vol = volume;
  order->Cond = cond;
  order->Offset = HasOffset() ? offset : 0;
  order->TT = tt;
  order->OT = ot;
  return 1;
}

int CQuickBarBase4::GetEnteredSymbol(CString& symbol, int& kind) {
  if (!m_symbol.GetSafeHwnd()) return 0;
  CString s;
  m_symbol.GetWindowText(s);
  const int k = QTBarCtxHelper::SymbolKind(s);
  // Tested after SymbolKind has trimmed the text, so a field of blanks counts as empty too.
  if (s.IsEmpty()) return 0;
  symbol = s;
  // Text that is no symbol is still returned, under the bar's own kind. This is why FillOrder runs
  // SymbolKind again instead of relying on kind.
  kind = k < 0 ? m_dealKind : k;
  return 1;
}

int CQuickBarBase4::TakeValue(int value) {
  if (value <= 0 || value > kMaxVolume || !m_volume.GetSafeHwnd()) return 0;
  m_volume.SetWindowText(CString(std::to_string(value).c_str()));
  return 1;
}
