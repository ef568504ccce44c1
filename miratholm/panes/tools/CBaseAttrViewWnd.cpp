#include "miratholm/panes/tools/CBaseAttrViewWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr int kColBack = 20;
constexpr int kFontSize = 15;
constexpr int kModule = 7;

CFontRef* TextFont() {
  CFontRef* font = nullptr;
  if (GetFontMgr() && GetFontMgr()->GetTextFont(kFontSize, &font)) return font;
  return nullptr;
}

}  // namespace

void RegisterFundamentalsView() { SetModuleViewClass(kModule, RUNTIME_CLASS(CBaseAttrViewWnd)); }

IMPLEMENT_DYNCREATE(CBaseAttrViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CBaseAttrViewWnd, CChildViewWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_COMMAND_RANGE(kCmdPrev, kCmdNext, OnStep)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdPrev, kCmdNext, OnUpdateStep)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(0x601, OnShowSymbol)
END_MESSAGE_MAP()

CBaseAttrViewWnd::CBaseAttrViewWnd() = default;

CBaseAttrViewWnd::~CBaseAttrViewWnd() = default;

CString CBaseAttrViewWnd::UrlSymbol(const CString& query) {
  std::string q = query.GetString();
  const size_t pg = q.find(";PG,");
  if (pg != std::string::npos) q = q.substr(pg + 4);
  const size_t bar = q.find('|');
  return CString(q.substr(0, bar).c_str());
}

CString CBaseAttrViewWnd::UrlList(const CString& url) {
  std::string u = url.GetString();
  const size_t pg = u.find(";PG,");
  if (pg != std::string::npos) u = u.substr(pg);
  const size_t bar = u.find('|');
  return bar == std::string::npos ? CString() : CString(u.substr(bar + 1).c_str());
}

int CBaseAttrViewWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CChildViewWnd::OnCreate(cs) == -1) return -1;
  if (!m_field.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kFieldId)) return -1;
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CBaseAttrViewWnd::OnDestroy() {
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  m_field.SetSource(nullptr, nullptr);
  m_pKey.reset();
  CChildViewWnd::OnDestroy();
}

int CBaseAttrViewWnd::FieldHeight() {
  CClientDC dc(this);
  CFontRef* font = TextFont();
  return (font ? static_cast<int>(font->CalcTextSize(&dc, "國").cy) : 16) + 8;
}

void CBaseAttrViewWnd::Place() {
  if (!m_field.m_hWnd) return;
  RECT c;
  GetClientRect(&c);
  m_field.MoveWindow(0, 0, c.right, std::min(static_cast<int>(c.bottom), FieldHeight()));
}

void CBaseAttrViewWnd::OnSize(UINT type, int cx, int cy) {
  CChildViewWnd::OnSize(type, cx, cy);
  Place();
}

void CBaseAttrViewWnd::OnPaint() {
  CPaintDC paint(this);
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  RECT c;
  GetClientRect(&c);
  paint.FillSolidRect(&c, scheme ? scheme->GetColor(kColBack) : RGB(0, 0, 0));
}

BOOL CBaseAttrViewWnd::ShowSymbol(const CString& symbol) {
  m_field.SetSource(nullptr, TextFont());
  m_pKey.reset();
  m_symbol = symbol;
  CStockMgr* mgr = CStockMgr::Get();
  CStockKey* key = nullptr;
  if (symbol.IsEmpty() || !mgr || !mgr->CreateStockKey(symbol, &key, 1) || !key) {
    Invalidate(FALSE);
    return FALSE;
  }
  m_pKey.reset(key);
  m_pKey->UpdateQuote();
  m_field.SetSource(m_pKey.get(), TextFont());
  Place();
  Invalidate(FALSE);
  return TRUE;
}

void CBaseAttrViewWnd::LoadFromUrl() {
  CgoxDoc* doc = GetDocument();
  if (!doc) return;
  m_list.clear();
  const CString list = UrlList(doc->GetUrlInfo().GetUrl());
  std::string rest = list.GetString();
  for (size_t at; !rest.empty(); rest = at == std::string::npos ? "" : rest.substr(at + 1)) {
    at = rest.find(',');
    const std::string s = rest.substr(0, at);
    if (!s.empty()) m_list.push_back(s);
  }
  ShowSymbol(UrlSymbol(doc->GetUrlQuery()));
}

void CBaseAttrViewWnd::OnInitialUpdate() { LoadFromUrl(); }

void CBaseAttrViewWnd::OnActivateFrame(BOOL bActive) {
  if (bActive) {
    if (!m_pKey) ShowSymbol(m_symbol.IsEmpty() && GetDocument() ? UrlSymbol(GetDocument()->GetUrlQuery()) : m_symbol);
  } else {
    m_field.SetSource(nullptr, TextFont());
    m_pKey.reset();
  }
}

BOOL CBaseAttrViewWnd::GetActiveSymbol(CString& strSymbol) {
  strSymbol = m_symbol;
  return !m_symbol.IsEmpty();
}

void CBaseAttrViewWnd::OnStep(UINT id) {
  if (m_list.empty()) return;
  const auto it = std::find(m_list.begin(), m_list.end(), std::string(m_symbol.GetString()));
  const int n = static_cast<int>(m_list.size());
  int i = it == m_list.end() ? -1 : static_cast<int>(it - m_list.begin());
  i = id == kCmdNext ? (i + 1) % n : (i <= 0 ? n - 1 : i - 1);
  ShowSymbol(CString(m_list[static_cast<size_t>(i)].c_str()));
}

void CBaseAttrViewWnd::OnUpdateStep(CCmdUI* cmd) { cmd->Enable(m_list.size() > 1); }

LRESULT CBaseAttrViewWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (m_pKey && m_pKey->OnHalpSDataNotify(kind, data) && m_field.m_hWnd)
    m_field.Invalidate(FALSE);
  return 0;
}

LRESULT CBaseAttrViewWnd::OnShowSymbol(WPARAM wParam, LPARAM) {
  const char* symbol = reinterpret_cast<const char*>(wParam);
  if (symbol && *symbol) ShowSymbol(CString(symbol));
  return 0;
}
