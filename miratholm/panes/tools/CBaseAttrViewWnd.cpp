#include "miratholm/panes/tools/CBaseAttrViewWnd.h"

#include <algorithm>

#include <cstdio>
#include <cstring>

#include "clientlibs/HalpProxy/HalpHtmlData.h"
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
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColText = 21;
constexpr char kProfile[] = "Profile";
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
  if (!m_page.Create(this, CRect(0, 0, 0, 0), kPageId)) return -1;
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CBaseAttrViewWnd::OnDestroy() {
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  m_field.SetSource(nullptr, nullptr);
  m_pKey.reset();
  if (!m_profileSymbol.IsEmpty()) HalpRemoveHtmlData(m_profileSymbol, kProfile, "");
  m_profileSymbol.Empty();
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
  const int h = std::min(static_cast<int>(c.bottom), FieldHeight());
  m_field.MoveWindow(0, 0, c.right, h);
  if (m_page.m_hWnd) m_page.MoveWindow(0, h, c.right, std::max(static_cast<int>(c.bottom) - h, 0));
}

std::string CBaseAttrViewWnd::FundamentalsPage(const std::string& body, COLORREF back, COLORREF text, int pt) {
  char style[256];
  std::snprintf(style, sizeof style,
                "body{margin:6px;background:#%02x%02x%02x;color:#%02x%02x%02x;font-size:%dpt}"
                "table{border-collapse:collapse}th{text-align:left;padding:2px 12px 2px 0}td{padding:2px 0}",
                GetRValue(back), GetGValue(back), GetBValue(back), GetRValue(text), GetGValue(text), GetBValue(text),
                std::max(pt, 6));
  const std::string content = body.empty() ? Utf8ToAcp("<p>沒有基本資料</p>") : body;
  return std::string("<html><head><style>") + style + "</style></head><body>" + content + "</body></html>";
}

void CBaseAttrViewWnd::LoadPage() {
  if (!m_page.m_hWnd) return;
  // The library keeps the profile of the symbol shown, and tells when it changes.
  if (m_profileSymbol.CompareNoCase(m_symbol) != 0) {
    if (!m_profileSymbol.IsEmpty()) HalpRemoveHtmlData(m_profileSymbol, kProfile, "");
    m_profileSymbol = HalpAddHtmlData(m_symbol, kProfile, "", 0) ? m_symbol : CString();
  }
  m_body.clear();
  char* data = nullptr;
  int length = 0;
  if (!m_symbol.IsEmpty() && HalpGetHtmlData(m_symbol, kProfile, "", &data, &length, "") && data && length > 0)
    m_body.assign(data, static_cast<size_t>(length));
  HalpFreeHtmlData(data);
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  CFontRef* font = TextFont();
  const int pt = font ? std::max(font->GetHeight() * 3 / 4, 8) : 11;
  m_page.SetHtml(FundamentalsPage(m_body, scheme ? scheme->GetColor(kColBack) : RGB(0, 0, 0),
                                  scheme ? scheme->GetColor(kColText) : RGB(255, 255, 255), pt)
                     .c_str());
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
  LoadPage();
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
  // The service changed the profile shown: the page is read again.
  if (kind == HALPS_HTMLDATA && data) {
    const char* rec = reinterpret_cast<const char*>(data);
    if (m_symbol.CompareNoCase(CString(rec, static_cast<int>(strnlen(rec, 20)))) == 0 &&
        std::strncmp(rec + 20, kProfile, 17) == 0)
      LoadPage();
    return 0;
  }
  if (m_pKey && m_pKey->OnHalpSDataNotify(kind, data) && m_field.m_hWnd)
    m_field.Invalidate(FALSE);
  return 0;
}

LRESULT CBaseAttrViewWnd::OnShowSymbol(WPARAM wParam, LPARAM) {
  const char* symbol = reinterpret_cast<const char*>(wParam);
  if (symbol && *symbol) ShowSymbol(CString(symbol));
  return 0;
}
