#include "miratholm/web/CF10ProfileView.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CF10ProfileView, CHtmlViewWnd)

BEGIN_MESSAGE_MAP(CF10ProfileView, CHtmlViewWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(0x601, OnLinkSymbol)
  ON_MESSAGE(0x464, OnProfileDataNotify)
  ON_MESSAGE(0x605, OnProfileRefresh)
  ON_COMMAND(6204, OnPrevSymbol)
  ON_COMMAND(6205, OnNextSymbol)
  ON_UPDATE_COMMAND_UI(6204, OnUpdateStep)
  ON_UPDATE_COMMAND_UI(6205, OnUpdateStep)
  ON_COMMAND_RANGE(6477, 6478, OnOpenSymbolPage)
  ON_MESSAGE(0x604, OnColorSetChange)
  ON_COMMAND_RANGE(6105, 6107, OnFontSizeCmd)
  ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontSizeCmd)
  ON_UPDATE_COMMAND_UI(6113, OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI(6117, OnUpdateDisabled)
  ON_COMMAND(6118, OnAddSymbolToList)
  ON_COMMAND(6123, OnAddSymbolToList)
  ON_UPDATE_COMMAND_UI(6118, OnUpdateEnabled)
  ON_MESSAGE(WM_STOCKMGR_SESSION, OnSymbolListChanged)
END_MESSAGE_MAP()

namespace {

constexpr int kStripFontSize = 15;
const char kDocFlag[] = ";SetSymbolToDoc";

// The strip's font of a face (empty: the default text face); NULL when it cannot be made.
CFontRef* StripFontOf(const CString& face) {
  CFontMgr2* fonts = GetFontMgr();
  CFontRef* font = nullptr;
  if (fonts == nullptr) return nullptr;
  if (!face.IsEmpty() && fonts->GetFontRefByFace(face, kStripFontSize, FALSE, &font)) return font;
  return fonts->GetTextFont(kStripFontSize, &font) ? font : nullptr;
}

CString StripDocFlag(const CString& list) {
  const int at = list.Find(kDocFlag);
  return at >= 0 ? list.Left(at) : list;
}

CString LoadUiString(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The template's "%s" gets the symbol and its two "%d" the numbers; nothing else of the template
// is read as a format.
CString FillTemplate(const CString& tmpl, const CString& symbol, int x, int y) {
  CString out = tmpl;
  int at = out.Find("%s");
  if (at >= 0) out = out.Left(at) + symbol + out.Mid(at + 2);
  for (int n : {x, y}) {
    at = out.Find("%d");
    if (at < 0) break;
    CString num;
    num.Format("%d", n);
    out = out.Left(at) + num + out.Mid(at + 2);
  }
  return out;
}

std::vector<CString> SplitList(const CString& text) {
  std::vector<CString> out;
  int pos = 0;
  while (pos <= text.GetLength()) {
    int next = text.Find(',', pos);
    if (next < 0) next = text.GetLength();
    CString piece = text.Mid(pos, next - pos);
    piece.Trim();
    if (!piece.IsEmpty()) out.push_back(piece);
    pos = next + 1;
  }
  return out;
}

}  // namespace

CString& CF10ProfileView::SharedListID() {
  static CString list;
  return list;
}

CF10ProfileView::CF10ProfileView() { m_strMode = "0001"; }

CF10ProfileView::~CF10ProfileView() = default;

// ---- Address operations ---------------------------------------------------------------------

void CF10ProfileView::PrepareNavigateUrl(CString& url) {
  if (url.IsEmpty()) return;
  url.Replace("http-F10", "http");
  TakeListIDFromUrl(url);
  url.Replace("amp;", "");
}

void CF10ProfileView::TakeListIDFromUrl(CString& url) {
  const int bar = url.Find('|');
  if (bar < 0) return;
  const CString head = url.Left(bar), rest = url.Mid(bar);
  const int amp = rest.Find('&');
  if (amp < 0) return;
  const CString list = StripDocFlag(rest.Mid(1, amp - 1));
  if (!list.IsEmpty()) SharedListID() = list;
  url = head + rest.Mid(amp);
}

void CF10ProfileView::CutListIDFromUrl(CString& url) {
  const int bar = url.Find('|');
  if (bar < 0) return;
  CString list = url.Mid(bar + 1);
  const int amp = list.Find('&');
  if (amp >= 0) list = list.Left(amp);
  const int comma = list.Find(',');
  if (comma >= 0) list = list.Mid(comma + 1);
  list = StripDocFlag(list);
  if (!list.IsEmpty()) SharedListID() = list;
  url = url.Left(bar);
}

void CF10ProfileView::MakeF10Url(CString& url) {
  if (url.Find("-F10") < 0) {
    const int at = url.Find("http");
    if (at >= 0) url = url.Left(at) + "http-F10" + url.Mid(at + 4);
  }
  InsertListID(url, SharedListID());
}

BOOL CF10ProfileView::InsertListID(CString& url, const CString& list) {
  if (list.IsEmpty() || url.Find('|') >= 0 || url.Find("@symbolid=") < 0) return FALSE;
  int at = url.Find("@funcid");
  if (at < 0) {
    url += "|" + list;
    return TRUE;
  }
  if (at > 0 && url[at - 1] == '&') --at;
  url = url.Left(at) + "|" + list + url.Mid(at);
  return TRUE;
}

CString CF10ProfileView::StripMarket(const CString& symbol) {
  const int dot = symbol.Find('.');
  return dot >= 0 ? symbol.Left(dot) : symbol;
}

CString CF10ProfileView::ParseQuerySymbol(const CString& rawQuery, const CString& prevList, CString& list) {
  CString query = rawQuery;
  query.Trim();
  list = prevList;
  CString symbol;
  if (query.IsEmpty()) return symbol;
  const int sid = query.Find("@symbolid=");
  if (sid < 0) {
    const int b = query.Find("b=");
    if (b < 0) return symbol;
    symbol = query.Mid(b + 2);
    const int bar = symbol.Find('|');
    if (bar >= 0) symbol = symbol.Left(bar);
    const int first = symbol.IsEmpty() ? -1 : query.Find(symbol);
    const CString after = first >= 0 ? query.Mid(first + symbol.GetLength()) : CString();
    const int afterBar = after.Find('|');
    if (afterBar >= 0) list = after.Mid(afterBar + 1);
    else if (after.Find(',') >= 0) list = after;
    return symbol;
  }
  CString value = query.Mid(sid + 10);
  const int amp = value.Find('&');
  if (amp >= 0) value = value.Left(amp);
  const int bar = value.Find('|');
  if (bar < 0) {
    symbol = value;
    const int func = symbol.Find("@funcid");
    if (func > 0) symbol = symbol.Left(func - 1);
    return symbol;
  }
  symbol = value.Left(bar);
  list = value.Mid(bar + 1);
  const int semi = list.Find(';');
  if (semi > 0) list = list.Left(semi);
  return symbol;
}

// ---- The view -------------------------------------------------------------------------------

int CF10ProfileView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CHtmlViewWnd::OnCreate(lpcs) == -1) return -1;
  if (!m_wndQuote.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kStripId))
    return -1;
  m_wndQuote.SetSource(nullptr, StripFontOf(m_strTextFace));
  LoadStockKey(ParseDocumentSymbol());
  return 0;
}

void CF10ProfileView::OnDestroy() {
  m_wndQuote.SetSource(nullptr, nullptr);
  if (m_wndQuote.GetSafeHwnd()) m_wndQuote.DestroyWindow();
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  m_pStockKey.reset();
  CHtmlViewWnd::OnDestroy();
}

void CF10ProfileView::PrintView(CDC* pDC, int nKind) {
  PrintScaled(pDC, nKind, [this](CDC* dc, int f) { DrawForPrint(dc, f); });
}

void CF10ProfileView::DrawForPrint(CDC* pDC, int scale) {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (pDC == nullptr) return;
  CRect client;
  GetClientRect(&client);
  static CMemDCCache cache;
  CDC* mem = cache.GetMemDC(client.Width(), client.Height(), TRUE);
  CDC* dc = mem ? mem : pDC;
  // Offsets are device units: on the device itself its mapping scales the client by scale.
  const int f = mem ? 1 : std::max(1, scale);
  auto at = [&](CWnd* child) {
    CRect rc;
    child->GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc.TopLeft();
  };
  if (m_wndQuote.GetSafeHwnd()) {
    const CPoint p = at(&m_wndQuote);
    const CPoint old = dc->OffsetViewportOrg(p.x * f, p.y * f);
    m_wndQuote.Draw(dc);
    dc->SetViewportOrg(old);
  }
  if (ctrl && ctrl->GetSafeHwnd()) {
    const CPoint p = at(ctrl);
    const CPoint old = dc->OffsetViewportOrg(p.x * f, p.y * f);
    ctrl->Printing(dc, 1);
    dc->SetViewportOrg(old);
  }
  if (mem) BlitInTiles(pDC, mem, 0, 0, client.Width(), client.Height(), FALSE);
}

void CF10ProfileView::OnResize(int cx, int cy) {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!ctrl || !ctrl->GetSafeHwnd() || !m_wndQuote.GetSafeHwnd()) return;
  int h = 16;
  if (CFontRef* font = StripFontOf(m_strTextFace)) {
    CClientDC dc(this);
    h = static_cast<int>(font->CalcTextSize(&dc, "國").cy);
  }
  h += 6;
  m_wndQuote.MoveWindow(0, 0, cx, std::min(h, cy));
  ctrl->MoveWindow(0, std::min(h, cy), cx, std::max(0, cy - h));
}

CString CF10ProfileView::ParseDocumentSymbol() {
  m_strPrevListID = SharedListID();
  CgoxDoc* doc = GetDocument();
  if (!doc) return CString();
  CString list;
  const CString symbol = ParseQuerySymbol(doc->GetUrlInfo().GetQuery(), m_strPrevListID, list);
  list = StripDocFlag(list);
  if (!list.IsEmpty()) SharedListID() = list;
  return symbol;
}

void CF10ProfileView::SetPaneFaces(const CString& strTextFace, const CString& strDigitFace) {
  m_strTextFace = strTextFace;
  m_strDigitFace = strDigitFace;
  m_wndQuote.SetSource(m_pStockKey.get(), StripFontOf(m_strTextFace));
  m_wndQuote.SetDigitFont(m_strDigitFace.IsEmpty() ? nullptr : StripFontOf(m_strDigitFace));
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    if (rc.Width() > 0 && rc.Height() > 0) OnResize(rc.Width(), rc.Height());
  }
}

BOOL CF10ProfileView::LoadStockKey(const CString& symbol) {
  m_wndQuote.SetSource(nullptr, StripFontOf(m_strTextFace));
  m_pStockKey.reset();
  CStockMgr* mgr = CStockMgr::Get();
  CStockKey* key = nullptr;
  if (symbol.IsEmpty() || !mgr || !mgr->CreateStockKey(symbol, &key, 1) || !key) {
    if (m_wndQuote.GetSafeHwnd()) m_wndQuote.Invalidate(FALSE);
    return FALSE;
  }
  m_pStockKey.reset(key);
  m_pStockKey->UpdateQuote();
  m_wndQuote.SetSource(m_pStockKey.get(), StripFontOf(m_strTextFace));
  if (m_wndQuote.GetSafeHwnd()) m_wndQuote.Invalidate(FALSE);
  return TRUE;
}

BOOL CF10ProfileView::HasProfileRight() {
  // The market data must know the symbol, the user's tick modes for its kind offer the profile,
  // and the user may see the symbol's exchange.
  CStockMgr* stocks = CStockMgr::Get();
  if (m_pStockKey == nullptr || stocks == nullptr || !IsProfileOffered(m_pStockKey->GetSymbolType(), m_pStockKey->GetSubType()))
    return FALSE;
  int authorised = 0;
  stocks->CheckSymbolExchAuth(m_strSymbol, &authorised);
  return authorised != 0;
}

BOOL CF10ProfileView::IsProfileOffered(int symbolType, int subType) {
  CString modes;
  // A plain text search, as the table is written.
  return GetUserMenuConfig().GetTickModes(symbolType, subType, modes) && modes.Find("27") >= 0 ? TRUE : FALSE;
}

void CF10ProfileView::ShowNoRightPage() {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!ctrl) return;
  CString page;
  page.Format("<html><head><style>%s</style></head><body><P class=\"t10\">%s</P></body></html>",
              GetFontStyle().GetString(), LoadUiString(kStrNoRight).GetString());
  ctrl->SetHtml(page);
}

void CF10ProfileView::OnInitialUpdate() {
  CChildViewWnd::OnInitialUpdate();
  LoadPage();
}

void CF10ProfileView::LoadPage() {
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  CgoxDoc* doc = GetDocument();
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!doc || !ctrl) return;
  if (doc->GetUrlInfo().GetScheme() != kSchemeHttpF10) return;
  CString url = doc->GetWebUrl();
  if (url.IsEmpty()) url = doc->GetUrlInfo().GetUrl();
  if (url.Find("-F10") != 4) return;
  PrepareNavigateUrl(url);
  CutListIDFromUrl(url);
  url = GetCommonHost()->ExpandMacros(url, nullptr);
  SetCurrentUrl(url);
  CString headers;
  GetUserKey(url, headers);
  UpdateFontStyle();
  m_strSymbol = ParseDocumentSymbol();
  LoadStockKey(m_strSymbol);
  CRect rc;
  GetClientRect(&rc);
  OnResize(rc.Width(), rc.Height());
  ApplyKeyboardFilter();
  if (HasProfileRight()) {
    ctrl->Navigate(url, 0, nullptr, headers, nullptr, 0);
    FireEvent("OnSetCSS");
  } else {
    ctrl->Navigate("about:blank");
    ShowNoRightPage();
  }
}

CString CF10ProfileView::ProfileUrlFor(const CString& symbol) {
  CString tmpl;
  if (!GetCommonHost()->GetUrlByType(kProfileUrlType, tmpl) || tmpl.IsEmpty()) return CString();
  int x = -1, y = -1;
  if (m_pStockKey) {
    CString t;
    m_pStockKey->GetFieldString(110, t, 0);
    x = t.IsEmpty() ? -1 : atoi(t);
    m_pStockKey->GetFieldString(111, t, 0);
    y = t.IsEmpty() ? -1 : atoi(t);
  }
  CString url = GetCommonHost()->ExpandMacros(FillTemplate(tmpl, symbol, x, y), nullptr);
  return url;
}

void CF10ProfileView::SetSymbol(const CString& symbol) {
  m_strMode.Empty();
  CString url = ProfileUrlFor(symbol);
  if (url.IsEmpty()) return;
  PrepareNavigateUrl(url);
  NavigateTo(url, TRUE, TRUE);
  // The new symbol's page subscribes to its own pieces.
  DropHtmlData();
}

void CF10ProfileView::UpdateDocumentUrl(const CString& symbol) {
  CgoxDoc* doc = GetDocument();
  if (!doc) return;
  CString url = doc->GetUrlInfo().GetUrl();
  if (!m_strSymbol.IsEmpty()) url.Replace(m_strSymbol, symbol);
  MakeF10Url(url);
  CUrlInfo info;
  info.Parse(url);
  doc->SetUrlInfo(info);
  doc->AddToRecentList();
  doc->SetModifiedLevel(0, TRUE, FALSE);
}

void CF10ProfileView::GoToSymbol(const CString& symbol) {
  if (symbol.IsEmpty()) return;
  UpdateDocumentUrl(symbol);
  LoadStockKey(symbol);
  m_strSymbol = symbol;
  if (m_wndQuote.GetSafeHwnd()) m_wndQuote.Invalidate(FALSE);
  if (HasProfileRight()) SetSymbol(symbol);
  else ShowNoRightPage();
}

BOOL CF10ProfileView::StepSymbol(BOOL bNext, CString& symbol) {
  symbol.Empty();
  const std::vector<CString> rows = SplitList(SharedListID());
  const CString current = m_strSymbol.IsEmpty() ? ParseDocumentSymbol() : m_strSymbol;
  if (rows.empty() || current.IsEmpty()) return FALSE;
  const int n = static_cast<int>(rows.size());
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const CString& r) { return r.CompareNoCase(current) == 0; });
  int row = 0;
  if (it != rows.end()) {
    row = static_cast<int>(it - rows.begin()) + (bNext ? 1 : -1);
    if (row >= n) row = 0;
    if (row < 0) row = n - 1;
  }
  symbol = rows[row];
  return TRUE;
}

void CF10ProfileView::OnPrevSymbol() {
  CString s;
  if (StepSymbol(FALSE, s)) GoToSymbol(s);
}

void CF10ProfileView::OnNextSymbol() {
  CString s;
  if (StepSymbol(TRUE, s)) GoToSymbol(s);
}

void CF10ProfileView::OnUpdateStep(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CF10ProfileView::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

LRESULT CF10ProfileView::OnColorSetChange(WPARAM, LPARAM) {
  if (m_wndQuote.GetSafeHwnd()) m_wndQuote.Invalidate();
  UpdateFontStyle();
  FireEvent("OnSetCSS");
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) {
    CStockMgr* stocks = CStockMgr::Get();
    if (CColorScheme* scheme = stocks ? stocks->GetColorScheme() : nullptr) ctrl->SetScrollBarColor(scheme->GetStyle());
    ctrl->Invalidate();
  }
  return 0;
}

void CF10ProfileView::RecalcPageScroll() {
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->PostMessage(CGoxHtmlCtrl::kMsgRecalcScroll, 0, 0);
}

void CF10ProfileView::OnFontSizeCmd(UINT id) {
  CFontMgr2* fonts = GetFontMgr();
  const int before = GetFontSize();
  int size = kDefaultFontSize;
  if (id != 6107) size = fonts ? fonts->StepFontSize(before, id == 6105 ? 1 : -1) : before + (id == 6105 ? 1 : -1);
  SetFontSize(size);
  if (GetFontSize() == before) return;
  CRect rc;
  GetClientRect(&rc);
  OnResize(rc.Width(), rc.Height());
  if (m_wndQuote.GetSafeHwnd()) m_wndQuote.Invalidate();
  UpdateFontStyle();
  // Without the right the notice page is made again in the new size.
  if (HasProfileRight()) {
    FireEvent("OnSetCSS");
    RecalcPageScroll();
  } else {
    ShowNoRightPage();
  }
}

void CF10ProfileView::OnUpdateFontSizeCmd(CCmdUI* pCmdUI) {
  CFontMgr2* fonts = GetFontMgr();
  if (pCmdUI->m_nID == 6107 || fonts == nullptr) pCmdUI->Enable(TRUE);
  else pCmdUI->Enable(fonts->CanStepFontSize(GetFontSize(), pCmdUI->m_nID == 6105));
}

void CF10ProfileView::OnUpdateEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CF10ProfileView::OnAddSymbolToList() {
  CStockMgr* stocks = CStockMgr::Get();
  if (m_pStockKey == nullptr || stocks == nullptr || m_strSymbol.IsEmpty()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  const CString symbol = m_strSymbol, list = SharedListID();
  CGoxSymbolListMgr::DoSymbolAddUI(stocks->GetSymbolListMgr(), stocks->GetSymbolTableMgr(),
                                   m_wndQuote.GetSafeHwnd() ? m_wndQuote.GetSafeHwnd() : GetSafeHwnd(), symbol, list);
}

LRESULT CF10ProfileView::OnSymbolListChanged(WPARAM wParam, LPARAM lParam) {
  if (wParam != 3 || lParam == 0) return static_cast<LRESULT>(wParam);
  // The change record: its kind at 72, its text after it.
  const auto* rec = reinterpret_cast<const unsigned char*>(lParam);
  int32_t kind = 0;
  std::memcpy(&kind, rec + 72, sizeof kind);
  const char* text = reinterpret_cast<const char*>(rec + 76);
  if (kind != 18 || *text == '\0') return static_cast<LRESULT>(wParam);
  char* end = nullptr;
  const long change = std::strtol(text, &end, 10);
  if (end == text) return 0;
  if (change == 2 || change == 3) LoadPage();
  return 1;
}

void CF10ProfileView::OnOpenSymbolPage(UINT id) {
  if (!m_strSymbol.IsEmpty()) GetCommonHost()->OpenSymbolPage(nullptr, m_strSymbol, id == 6477 ? 1 : 0, -1);
}

LRESULT CF10ProfileView::OnLinkSymbol(WPARAM wParam, LPARAM) {
  const char* text = reinterpret_cast<const char*>(wParam);
  if (text && *text) GoToSymbol(text);
  return 0;
}

LRESULT CF10ProfileView::OnProfileDataNotify(WPARAM wParam, LPARAM lParam) {
  const int kind = static_cast<int>(wParam);
  const char* data = reinterpret_cast<const char*>(lParam);
  if (kind == 39 && data) OnHtmlDataNotify(data);
  if (!m_pStockKey) return 0;
  const int taken = m_pStockKey->OnHalpSDataNotify(wParam, lParam);
  if (!taken) return 0;
  switch (kind) {
    case 1:
    case 2:
      // A new day or changed symbols of the exchange: a shown strip reads its symbol again; a
      // hidden one does so when it is shown (OnActivateFrame).
      if (IsWindowVisible()) LoadStockKey(m_strSymbol);
      else m_byFlag = 1;
      return taken;
    case 3:
    case 4:
    case 5:
      // The key takes these only for its own id or read id.
      if (!data) return taken;
      m_pStockKey->UpdateQuote();
      if (m_wndQuote.GetSafeHwnd()) m_wndQuote.Invalidate(FALSE);
      return 1;
    case 6:
      if (!data) return taken;
      if (m_wndQuote.GetSafeHwnd() && CString(data).CompareNoCase(m_strSymbol) == 0) m_wndQuote.Invalidate(FALSE);
      return 1;
    case 8:
      return 1;
    default:
      return taken;
  }
}

LRESULT CF10ProfileView::OnProfileRefresh(WPARAM wParam, LPARAM lParam) {
  if (m_pStockKey) {
    m_pStockKey->ClearBuffer(1);
    m_pStockKey->UpdateQuote();
    m_pStockKey->UpdateData(15);
  }
  if (m_wndQuote.GetSafeHwnd()) m_wndQuote.Invalidate(FALSE);
  return CHtmlViewWnd::OnRefresh(wParam, lParam);
}

void CF10ProfileView::OnActivateFrame(BOOL bActive) {
  if (bActive) {
    LoadStockKey(m_strSymbol);
    m_byFlag = 0;
  } else {
    m_wndQuote.SetSource(nullptr, StripFontOf(m_strTextFace));
    m_pStockKey.reset();
  }
}

BOOL CF10ProfileView::GetActiveSymbol(CString& symbol) {
  symbol = m_strSymbol;
  return !symbol.IsEmpty();
}

BOOL CF10ProfileView::NavigateUrl(const CString& url, BOOL, BOOL) {
  if (GetPageUrl().IsEmpty()) return FALSE;
  CString copy = url;
  MakeF10Url(copy);
  CUrlInfo info;
  info.Parse(copy);
  if (info.GetScheme() != kSchemeHttpF10) return FALSE;
  ClearPageReport();
  m_strArea.Empty();
  m_strMode.Empty();
  m_strSymbol.Empty();
  if (CgoxDoc* doc = GetDocument()) {
    doc->SetTitle(LoadUiString(40000));
    doc->SetUrlInfo(info);
    doc->PushAndAddToRecentList();
    doc->SetModifiedLevel(0, TRUE, FALSE);
  }
  PrepareNavigateUrl(copy);
  CutListIDFromUrl(copy);
  SetCurrentUrl(copy);
  return TRUE;
}

void CF10ProfileView::OnPageTitleChange(const CString& url, const CString& title) {
  CgoxDoc* doc = GetDocument();
  if (!doc) return;
  SetPageTitleText(title);
  CString page = url;
  if (GetPageUrl().IsEmpty()) {
    doc->SetTitle(title);
    if (page.Find("-F10") < 0) page.Replace("http://", "http-F10://");
    InsertListID(page, SharedListID());
    SetPageUrlText(page);
    CUrlInfo info;
    info.Parse(page);
    doc->SetUrlInfo(info);
    doc->AddToRecentList();
    doc->SetModifiedLevel(0, TRUE, FALSE);
  } else if (GetPageUrl() != url) {
    SetPageUrlText(url);
    doc->SetTitle(title);
    CUrlInfo info;
    info.Parse(url);
    doc->SetUrlInfo(info);
    doc->PushAndAddToRecentList();
    doc->SetModifiedLevel(0, TRUE, FALSE);
  } else {
    doc->SetTitle(title);
    doc->AddToRecentList();
  }
  RecalcPageScroll();
}

void CF10ProfileView::SetPageInfo(const CString& area, const CString& symbolId, const CString& mode) {
  m_strArea = area;
  m_strSymbol = symbolId;
  m_strMode = mode;
}

void CF10ProfileView::OnDocumentComplete(const CString&) {
  CString title = LoadUiString(kStrProfileTitle);
  const CString code = StripMarket(m_strSymbol);
  if (!code.IsEmpty()) {
    CString t;
    t.Format("%s(%s)", title.GetString(), code.GetString());
    title = t;
  }
  if (CgoxDoc* doc = GetDocument()) doc->SetTitle(title);
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->SetFocusToDocument();
  RecalcPageScroll();
}

void CF10ProfileView::GetLoginValue(const CString& name, const CString& arg, int flag, CString& value) {
  if (name == "CSSTYPE") value = GetFontStyle();
  else CHtmlViewWnd::GetLoginValue(name, arg, flag, value);
}

void CF10ProfileView::OpenSymbolUrl(const CString& url) {
  if (url.IsEmpty()) return;
  CString expanded = GetCommonHost()->ExpandMacros(url, m_strSymbol);
  GetCommonHost()->OpenUrl(nullptr, expanded, 0);
}
