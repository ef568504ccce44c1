#include "miratholm/docview/CFixViewWnd.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <pugixml.hpp>

#include "clientlibs/HalpProxy/HalpHtmlData.h"
#include "clientlibs/HalpProxy/HalpInfoData.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/StyleSheetText.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/TextUtil.h"
#include "platform/win32/codepage.h"
#include "clientlibs/goxStock/CParamParser.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/docview/CGoxPrintDialog.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/common/system/BrowserLauncher.h"
#include "platform/gdi/printqueue.h"
#include "platform/mfc/CPrintDialog.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CFixViewWnd, CTextViewWnd)

namespace {

// The last document size the scroll-area check saw, shared by every fixed view.
CSize g_lastScrollArea(0, 0);

constexpr UINT kHtmlId = 6501;
// The page's control posts this when a document completes.
constexpr UINT kDocCompleteMsg = WM_APP + 0x2F1;
constexpr int kRecordSize = 130;

// The integer after the first double quote of a token ("V1=\"12\"" gives 12).
int QuotedValue(const CString& token) {
  const int q = token.Find('"');
  return q < 0 ? -1 : std::atoi(token.Mid(q + 1));
}

CString Escape(const std::string& text) {
  CString out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case 0: out += ' '; break;
      default: out += c; break;
    }
  }
  return out;
}

constexpr UINT kCmdFontLarger = 6105;
constexpr UINT kCmdFontSmaller = 6106;
constexpr UINT kCmdFontDefault = 6107;

// A script string literal of code-page text: every character beyond ASCII and every one that
// could end the literal or the script is an escape, so the script itself is plain ASCII.
CString ScriptLiteral(const CString& text) {
  const std::string u = AcpToUtf8(static_cast<LPCSTR>(text));
  CString out = "\"";
  for (size_t i = 0; i < u.size();) {
    unsigned c = static_cast<unsigned char>(u[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= 0x3F >> extra;
    ++i;
    for (; extra > 0 && i < u.size(); --extra, ++i) c = (c << 6) | (static_cast<unsigned char>(u[i]) & 0x3F);
    CString piece;
    if (c >= 0x10000) {
      c -= 0x10000;
      piece.Format("\\u%04x\\u%04x", 0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF));
    } else if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == '\'') {
      piece.Format("\\u%04x", c);
    } else {
      piece = static_cast<char>(c);
    }
    out += piece;
  }
  return out + "\"";
}

// The body element of a page ("<body ...>...</body>"), the whole text wrapped in one when it has
// none.
CString BodyElement(const CString& html) {
  CString lower = html;
  lower.MakeLower();
  const int start = lower.Find("<body");
  const int end = lower.Find("</body>");
  if (start < 0 || end < start) return "<body>" + html + "</body>";
  return html.Mid(start, end + 7 - start);
}

}  // namespace

BEGIN_MESSAGE_MAP(CFixViewWnd, CTextViewWnd)
  ON_WM_SIZE()
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(0x46E, OnSymbolListChange)
  ON_MESSAGE(kDocCompleteMsg, OnDocComplete)
  ON_COMMAND_RANGE(kCmdFontLarger, kCmdFontDefault, OnFontSize)
  ON_UPDATE_COMMAND_UI(kCmdFontLarger, OnUpdateFontSize)
  ON_UPDATE_COMMAND_UI(kCmdFontSmaller, OnUpdateFontSize)
  ON_UPDATE_COMMAND_UI(kCmdFontDefault, OnUpdateFontSize)
END_MESSAGE_MAP()

CFixViewWnd::CFixViewWnd() { m_strLoadingHtml.LoadString(37002); }

CFixViewWnd::~CFixViewWnd() { g_lastScrollArea = CSize(0, 0); }

void RegisterFixViews() {
  SetModuleViewClass(2, RUNTIME_CLASS(CFixViewWnd));
  SetModuleViewClass(22, RUNTIME_CLASS(CFixViewExWnd));
}

CSize CFixViewWnd::LastScrollArea() { return g_lastScrollArea; }

void CFixViewWnd::UpdateScrollArea() {
  if (!m_pHtml || !::IsWindow(m_pHtml->m_hWnd)) return;
  CString size;
  if (!m_pHtml->RunScript("(function(){var e=document.documentElement;"
                          "return e?e.scrollWidth+','+e.scrollHeight:'0,0';})()",
                          &size, 2000))
    return;
  const int comma = size.Find(',');
  const CSize doc(std::atoi(size.Left(comma < 0 ? 0 : comma)), std::atoi(comma < 0 ? "0" : size.Mid(comma + 1).GetString()));
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty() || doc == g_lastScrollArea) return;
  g_lastScrollArea = doc;
  // One pixel narrower and back: the page takes its scroll bars again.
  m_pHtml->SetWindowPos(nullptr, 0, 0, std::max(1, client.Width() - 1), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  m_pHtml->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

BOOL CFixViewWnd::Print() {
  if (!m_pHtml || !::IsWindow(m_pHtml->m_hWnd)) return FALSE;
  CGoxPrintDialog dlg(FALSE, TRUE, PD_HIDEPRINTTOFILE | PD_NOSELECTION | PD_NOPAGENUMS, this);
  dlg.m_nOrientation = GetDefaultPrinterOrientation();
  if (dlg.DoModal() != IDOK) return FALSE;
  HDC handle = dlg.CreatePrinterDC();
  if (handle == nullptr) return FALSE;
  CDC dc;
  dc.Attach(handle);
  CRect client;
  m_pHtml->GetClientRect(&client);
  const bool toFile = dlg.m_strPrinter.IsEmpty();
  CString title = m_strSymbol;
  if (CgoxDoc* doc = GetDocument()) title = doc->GetTitle();
  DOCINFOA info{sizeof(info), title.IsEmpty() ? "Page" : title.GetString(),
                toFile && !dlg.m_strOutput.IsEmpty() ? dlg.m_strOutput.GetString() : nullptr, nullptr, 0};
  BOOL ok = client.Width() > 0 && dc.StartDoc(&info) > 0;
  if (ok) {
    // The page as it shows, as large as the paper's width allows between margins of a 20th.
    const int horz = dc.GetDeviceCaps(HORZRES), margin = horz / 20;
    const int scale = std::max(1, (horz - 2 * margin) / client.Width());
    ok = dc.StartPage() > 0;
    if (ok) {
      const CPoint old = dc.SetViewportOrg(margin, margin);
      m_pHtml->Printing(&dc, scale);
      dc.SetViewportOrg(old);
      ok = dc.EndPage() > 0;
    }
    if (ok) {
      ok = dc.EndDoc() > 0;
      if (!ok && !toFile && !PrintQueueLastError().empty())
        AfxMessageBox(Utf8ToAcp(PrintQueueLastError()).c_str(), MB_OK | MB_ICONERROR);
    } else {
      dc.AbortDoc();
    }
  }
  dc.Detach();
  return ok;
}

void CFixViewWnd::OnPrint(CDC* pDC, int, int, CPrintInfo*) {
  if (pDC != nullptr && m_pHtml && ::IsWindow(m_pHtml->m_hWnd)) m_pHtml->Printing(pDC, 1);
}

BOOL CFixViewWnd::CreateContent() {
  // A module document names the symbol in its address's query.
  if (m_strSymbol.IsEmpty())
    if (CgoxDoc* doc = GetDocument()) {
      m_strSymbol = doc->GetUrlQuery();
      m_strSymbol.Trim();
    }
  auto html = std::make_unique<CGoxHtmlCtrl>();
  // The template pages are changed cell by cell in their live document: the web engine's.
  html->EnableScript();
  if (GetPaintHost()) m_font.ResetFontSize();
  CRect client;
  GetClientRect(&client);
  if (!html->Create(this, client, kHtmlId)) return FALSE;
  html->SetCompleteNotify(m_hWnd, kDocCompleteMsg);
  html->SetHtml("<html><body></body></html>");
  m_pHtml = std::move(html);
  return TRUE;
}

void CFixViewWnd::DestroyContent() {
  if (m_pHtml && ::IsWindow(m_pHtml->m_hWnd)) m_pHtml->DestroyWindow();
  m_pHtml.reset();
}

BOOL CFixViewWnd::Redraw() {
  if (!m_pHtml) return FALSE;
  if (m_bTemplate) return ApplyStyle();
  if (!m_strHtml.IsEmpty()) m_pHtml->SetHtml(m_strHtml);
  return TRUE;
}

BOOL CFixViewWnd::ShowHtml(const CString& strHtml) {
  if (!m_pHtml || strHtml.IsEmpty()) return FALSE;
  m_strHtml = strHtml;
  m_bRestorePending = FALSE;
  return m_pHtml->SetHtml(strHtml);
}

BOOL CFixViewWnd::ReadPageLayout() {
  BYTE* records = nullptr;
  int count = 0;
  if (!m_pKey || !m_pKey->ReadExtendAttr(&records, &count) || !records || count <= 0) return FALSE;
  for (int i = 0; i < count; ++i) {
    const BYTE* rec = records + static_cast<size_t>(i) * kRecordSize;
    int16_t kind;
    std::memcpy(&kind, rec, 2);
    if (kind <= 200 || kind > 300) continue;
    char text[129];
    std::memcpy(text, rec + 2, 128);
    text[128] = 0;
    CString all(text);
    int pos = 0;
    for (CString token = all.Tokenize(" ", pos); !token.IsEmpty(); token = all.Tokenize(" ", pos)) {
      static const char* const kNames[] = {"Type", "V1", "V2", "V3", "V4"};
      int* const fields[] = {&m_nType, &m_nPageNo, &m_nInfoId, &m_nColumns, &m_nRows};
      for (int k = 0; k < 5; ++k) {
        if (token.Find(kNames[k]) < 0) continue;
        *fields[k] = QuotedValue(token);
        break;
      }
    }
    break;
  }
  if (m_nPageNo < 0) return FALSE;
  return m_pKey->GetFixPageAttr(m_nPageNo, &m_attr);
}

BOOL CFixViewWnd::Subscribe() {
  Unsubscribe();
  if (m_strSymbol.IsEmpty()) return FALSE;
  CStockMgr* mgr = CStockMgr::Get();
  CStockKey* key = nullptr;
  if (!mgr || !mgr->CreateFixPageStockKey(m_strSymbol, &key) || !key) return FALSE;
  m_pKey.reset(key);
  if (!ReadPageLayout()) return FALSE;
  if (m_nInfoId > 0) {
    if (!CStockKey::AddInfoData(m_nInfoId)) return FALSE;
    m_nInfoAdded = m_nInfoId;
  }
  return m_pKey->AddFixPage(m_nPageNo, 1);
}

void CFixViewWnd::Unsubscribe() {
  if (m_pKey && m_nPageNo >= 0) m_pKey->RemoveFixPage(m_nPageNo);
  if (m_nInfoAdded > 0) CStockKey::RemoveInfoData(m_nInfoAdded);
  m_nInfoAdded = -1;
  m_pKey.reset();
  m_nType = m_nPageNo = m_nInfoId = m_nColumns = m_nRows = -1;
  m_attr = FixPageAttr{0, 0, 0};
  m_page.clear();
}

void CFixViewWnd::UpdateData() {
  g_lastScrollArea = CSize(0, 0);
  if (m_pKey) m_pKey->UpdateData(1);
}

BOOL CFixViewWnd::LayoutPage() {
  if (!m_pHtml || !::IsWindow(m_pHtml->m_hWnd)) return FALSE;
  CRect client;
  GetClientRect(&client);
  m_pHtml->MoveWindow(&client);
  return TRUE;
}

BOOL CFixViewWnd::Reload() {
  LayoutPage();
  if (!m_pKey) Subscribe();
  if (!m_pKey || m_nPageNo < 0 || m_attr.nCount <= 0) {
    ShowHtml(m_strLoadingHtml.IsEmpty() ? CString("<html><body></body></html>") : m_strLoadingHtml);
    return TRUE;
  }
  // A page with a template waits for it: its cells are never shown as plain text.
  if (m_nInfoId > 0 && !LoadTemplate()) return TRUE;
  char* buffer = nullptr;
  const int n = m_pKey->ReadFixPageField(m_nPageNo, 0, m_attr.nCount, &buffer);
  if (n > 0) SetPageText(buffer, m_attr.nCount, nullptr);
  UpdateScrollArea();
  return TRUE;
}

void CFixViewWnd::OnInitialUpdate() {
  SetDocTitle();
  Reload();
}

CString CFixViewWnd::DocTitleFor(const CString& address, const CString& symbol, const SymbolInfo* info) {
  if (info && info->szName[0]) return CString(info->szName, static_cast<int>(strnlen(info->szName, sizeof info->szName)));
  return address + "-" + symbol;
}

void CFixViewWnd::SetDocTitle() {
  CgoxDoc* doc = GetDocument();
  if (!doc) return;
  // The symbol's name as the symbol lists know it, else the page's address and the symbol.
  SymbolInfo info{};
  CStockMgr* stocks = CStockMgr::Get();
  CGoxSymbolListMgr* lists = stocks ? stocks->GetSymbolListMgr() : nullptr;
  const BOOL known = lists && !m_strSymbol.IsEmpty() && lists->GetSymbolInfo(m_strSymbol, &info);
  doc->SetTitle(DocTitleFor(doc->GetAddress(), m_strSymbol, known ? &info : nullptr));
}

void CFixViewWnd::OnActivateFrame(BOOL bActive) {
  // A view out of sight holds no subscription: the quote service stops sending its page.
  if (!bActive) {
    Unsubscribe();
    return;
  }
  if (m_bChangedHidden) {
    m_bChangedHidden = false;
    OnInitialUpdate();
    return;
  }
  Subscribe();
}

LRESULT CFixViewWnd::OnSymbolListChange(WPARAM wParam, LPARAM lParam) {
  // The symbol tables were loaded again: a view that could not make its key tries once more.
  const auto* value = reinterpret_cast<const int32_t*>(lParam);
  if (wParam == 0 && value != nullptr && *value == 0 && !m_pKey && Subscribe()) Reload();
  return 0;
}

BOOL CFixViewWnd::SetPageText(const char* pData, int nLength, const char* pIds) {
  const int size = std::max(1, static_cast<int>(m_attr.nSize));
  const size_t bytes = static_cast<size_t>(std::max(0, static_cast<int>(m_attr.nCount))) * static_cast<size_t>(size);
  if (m_page.size() != bytes) m_page.assign(bytes, ' ');
  if (!pData || nLength <= 0) return FALSE;
  if (m_bTemplate) return ShowCells(pData, nLength, pIds);
  if (m_nInfoId > 0) return FALSE;  // the page waits for its template
  if (pIds && *pIds) {
    // One cell per id, in order.
    CString ids(pIds);
    int pos = 0, k = 0;
    for (CString id = ids.Tokenize(",", pos); !id.IsEmpty() && k < nLength; id = ids.Tokenize(",", pos), ++k) {
      const int cell = std::atoi(id) - 1;
      if (cell < 0 || static_cast<size_t>(cell + 1) * static_cast<size_t>(size) > bytes) continue;
      std::memcpy(m_page.data() + static_cast<size_t>(cell) * static_cast<size_t>(size),
                  pData + static_cast<size_t>(k) * static_cast<size_t>(size), static_cast<size_t>(size));
    }
  } else {
    const size_t n = std::min(bytes, static_cast<size_t>(nLength) * static_cast<size_t>(size));
    std::memcpy(m_page.data(), pData, n);
  }
  return ShowHtml(BuildPageHtml());
}

CString CFixViewWnd::BuildPageHtml() const {
  const size_t width = m_nColumns > 0 ? static_cast<size_t>(m_nColumns) : std::max<size_t>(1, m_page.size());
  CString body;
  for (size_t at = 0; at < m_page.size(); at += width) body += Escape(m_page.substr(at, width)) + "\n";
  return "<html><body class=\"t01\"><pre>" + body + "</pre></body></html>";
}

BOOL CFixViewWnd::OnPageData(int nKind, const char* pData) {
  if (!pData || !m_pKey) return FALSE;
  if (!m_pKey->OnHalpSDataNotify(nKind, reinterpret_cast<LPARAM>(pData)) || !m_pKey->IsFixPageUpdated(m_nPageNo))
    return FALSE;
  char ranges[HALP_NOTIFY_SIZE - 22 + 1];
  std::memcpy(ranges, pData + 22, sizeof ranges - 1);
  ranges[sizeof ranges - 1] = 0;
  const int size = std::max(1, static_cast<int>(m_attr.nSize));
  if (ranges[0]) {
    CParamParser parser;
    parser.fnParseParam(ranges);
    for (int i = 0; i < parser.fnGetLength(); ++i) {
      int start = 0, count = 0;
      if (!parser.fnGetParamPair(i, start, count)) continue;
      char* buffer = nullptr;
      const int n = m_pKey->ReadFixPageField(m_nPageNo, start, count, &buffer);
      if (n <= 0) continue;
      // The changed cells go into the page one by one.
      CString ids;
      for (int c = 0; c < n / size; ++c) {
        CString one;
        one.Format("%d", start + c + 1);
        ids += (c ? "," : "") + one;
      }
      SetPageText(buffer, n / size, ids);
    }
    return TRUE;
  }
  char* buffer = nullptr;
  const int n = m_pKey->ReadFixPageField(m_nPageNo, 0, m_attr.nCount, &buffer);
  if (n <= 0) return FALSE;
  return SetPageText(buffer, m_attr.nCount, nullptr);
}

LRESULT CFixViewWnd::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  const int kind = static_cast<int>(wParam);
  if (kind == HALPS_EXCHCHANGE) {
    // A new market day: the page is read afresh, at once or when the view is shown again.
    if (!IsWindowVisible()) {
      m_bChangedHidden = true;
    } else {
      Subscribe();
      Reload();
    }
    return 1;
  }
  if (kind == HALPS_EXCHSYMBOLCHANGE) {
    // A view whose symbol the quote service did not know yet waits for it to be listed.
    if (!lParam || m_pKey) return 0;
    if (!IsWindowVisible()) {
      m_bChangedHidden = true;
      return 0;
    }
    return SymbolListed(reinterpret_cast<const char*>(lParam), m_strSymbol) && Subscribe() ? (Reload(), 1) : 0;
  }
  if (kind == HALPS_INFOCHANGE && lParam) {
    int16_t id;
    std::memcpy(&id, reinterpret_cast<const void*>(lParam), sizeof id);
    if (m_nInfoId <= 0 || id != m_nInfoId) return 0;
    if (!IsWindowVisible()) {
      m_bChangedHidden = true;
      return 0;
    }
    // A new template: the page is built again from it.
    m_bTemplate = FALSE;
    Reload();
    return 1;
  }
  if (kind != HALPS_FIXPAGE || !lParam) return 0;
  if (!IsWindowVisible()) {
    m_bChangedHidden = true;
    return 0;
  }
  const BOOL taken = OnPageData(kind, reinterpret_cast<const char*>(lParam));
  UpdateScrollArea();
  return taken ? 1 : 0;
}

BOOL CFixViewWnd::SymbolListed(const char* pData, const CString& symbol) {
  if (!pData || symbol.IsEmpty()) return FALSE;
  int32_t count = 0;
  std::memcpy(&count, pData + HALP_SYMCHANGE_COUNT, sizeof count);
  if (count < 1 || count > HALP_SYMCHANGE_MAX) return FALSE;
  // The ids stand one after another in fields of 19 bytes; the text from the first field ends
  // the scan.
  const char* first = pData + HALP_SYMCHANGE_SYMBOLS;
  const size_t end = strnlen(first, static_cast<size_t>(HALP_SYMCHANGE_MAX) * 19);
  const size_t n = static_cast<size_t>(symbol.GetLength());
  for (int i = 0; i < count && static_cast<size_t>(i) * 19 < end; ++i) {
    const char* field = first + static_cast<size_t>(i) * 19;
    if (n <= 19 && strncasecmp(field, symbol, n) == 0) return TRUE;
  }
  return FALSE;
}

void CFixViewWnd::OnSize(UINT nType, int cx, int cy) {
  CTextViewWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  LayoutPage();
}

// ---- The template page ----

BOOL CFixViewWnd::ReadInfoDataText(CString& strText) {
  strText.Empty();
  if (m_nInfoId < 0) return FALSE;
  char* buffer = nullptr;
  int length = 0;
  // Data still on its way reads as none; its arrival (notice 11) loads the page again.
  if (!HalpGetInfoData(m_nInfoId, &buffer, &length) || !buffer) return FALSE;
  if (length > 0 && buffer[0]) strText = CString(buffer, length);
  HalpFreeInfoData(buffer);
  return !strText.IsEmpty();
}

BOOL CFixViewWnd::ParseTemplateXml(LPCSTR szXml, CString& strHtml) {
  strHtml.Empty();
  if (!szXml || !*szXml) return FALSE;
  // The XML comes in the code page; the parser reads UTF-8.
  const std::string xml = AcpToUtf8(szXml);
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_cdata)) return FALSE;
  const pugi::xml_node root = doc.document_element();
  const pugi::xml_node first = root ? root.first_child() : pugi::xml_node();
  if (!first) return FALSE;
  std::string text;
  if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) {
    text = first.value();
  } else {
    for (pugi::xml_node n = first.first_child(); n; n = n.next_sibling())
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
  }
  strHtml = Utf8ToAcp(text).c_str();
  return TRUE;
}

BOOL CFixViewWnd::SetTemplate(const CString& strHtml) {
  if (!m_pHtml || !::IsWindow(m_pHtml->m_hWnd) || strHtml.IsEmpty()) return FALSE;
  m_strHeadText.Empty();
  m_strBody = BodyElement(strHtml);
  m_cells.clear();
  return TRUE;
}

void CFixViewWnd::BuildStyleText(CString& strStyle) {
  strStyle.Empty();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!scheme) return;
  CString block;
  scheme->GetBlockText(block);
  // The block is the sheet's rules alone: it goes into the page's head in a style element.
  strStyle = StyleElement(block, m_font.FontSize(), GetFontMgr());
}

BOOL CFixViewWnd::ApplyStyle() {
  if (!m_pHtml || m_strBody.IsEmpty()) return FALSE;
  CString style, page;
  BuildStyleText(style);
  WrapHtmlPage(m_strHeadText + style, m_strBody, &page);
  m_strHtml = page;
  // Cells written before the new document stands would go into the old one and be lost: until
  // the engine reports it complete they are only kept, then all go in at once. Waiting for it
  // here would hold the whole program while the engine loads.
  m_bRestorePending = TRUE;
  if (!m_pHtml->SetHtml(page)) {
    m_bRestorePending = FALSE;
    return FALSE;
  }
  return TRUE;
}

LRESULT CFixViewWnd::OnDocComplete(WPARAM, LPARAM) {
  // A notice from a page the styled one replaced comes while the engine still loads: the styled
  // page's own follows.
  if (!m_bRestorePending || !m_pHtml || m_pHtml->IsLoading()) return 0;
  m_bRestorePending = FALSE;
  // The page was loaded anew: the cells it held go back in.
  std::vector<std::pair<CString, std::pair<CString, int>>> cells(m_cells.begin(), m_cells.end());
  if (!cells.empty()) WriteCells(cells);
  return 1;
}

BOOL CFixViewWnd::LoadTemplate() {
  CString text, html;
  if (!ReadInfoDataText(text) || !ParseTemplateXml(text, html) || html.IsEmpty()) return FALSE;
  if (!SetTemplate(html)) return FALSE;
  m_bTemplate = TRUE;
  if (!ApplyStyle()) {
    m_bTemplate = FALSE;
    return FALSE;
  }
  return TRUE;
}

int CFixViewWnd::WriteCells(const std::vector<std::pair<CString, std::pair<CString, int>>>& cells) {
  if (!m_pHtml || !m_pHtml->IsScriptEnabled() || cells.empty() || m_bRestorePending) return 0;
  CString list;
  for (const auto& [id, cell] : cells) {
    const char* cls = cell.second == 1 ? "tr" : cell.second == 2 ? "tg" : "";
    list += (list.IsEmpty() ? "" : ",") + CString("[") + ScriptLiteral(id) + "," + ScriptLiteral(cell.first) + ",\"" +
            cls + "\"]";
  }
  const CString script = "(function(){var c=[" + list +
                         "],n=0;for(var i=0;i<c.length;++i){var e=document.getElementById(c[i][0]);"
                         "if(!e)continue;e.textContent=c[i][1];e.className=c[i][2];++n;}return String(n);})()";
  CString result;
  if (!m_pHtml->RunScript(script, &result, 5000)) return 0;
  return std::atoi(result);
}

BOOL CFixViewWnd::SetCell(const CString& strId, LPCSTR szText, int nFlag) {
  if (strId.IsEmpty() || !m_bTemplate) return FALSE;
  const std::pair<CString, int> cell(szText ? szText : "", nFlag == 1 || nFlag == 2 ? nFlag : 0);
  // While the page loads the cell is kept and goes in with the others when it stands.
  if (!m_bRestorePending && WriteCells({{strId, cell}}) != 1) return FALSE;
  m_cells[strId] = cell;
  return TRUE;
}

BOOL CFixViewWnd::ShowCells(const char* pData, int nCount, const char* pIds) {
  if (!m_bTemplate || nCount <= 0) return FALSE;
  const int size = static_cast<int>(m_attr.nSize);
  if (size < 3) return FALSE;
  if (pData && !*pData && !pIds) pData = nullptr;  // an empty text counts as no data
  std::vector<CString> ids;
  if (pIds && *pIds) {
    CString list(pIds);
    int pos = 0;
    for (CString n = list.Tokenize(",", pos); !n.IsEmpty() && static_cast<int>(ids.size()) < nCount; n = list.Tokenize(",", pos)) {
      n.Trim();
      CString id;
      id.Format("sp%03d", std::atoi(n));
      ids.push_back(id);
    }
  } else {
    for (int e = 0; e < nCount; ++e) {
      CString id;
      id.Format("sp%03d", e + 1);
      ids.push_back(id);
    }
  }
  std::vector<std::pair<CString, std::pair<CString, int>>> cells;
  for (size_t e = 0; e < ids.size(); ++e) {
    CString text;
    int flag = 0;
    if (pData) {
      const char* cell = pData + e * static_cast<size_t>(size);
      text = CString(cell, static_cast<int>(strnlen(cell, static_cast<size_t>(size - 2))));
      int16_t f;
      std::memcpy(&f, cell + size - 2, sizeof f);
      flag = f == 1 || f == 2 ? f : 0;
    }
    cells.push_back({ids[e], {text, flag}});
  }
  // Ids the template lacks are skipped; the rest are kept for the next restyle.
  WriteCells(cells);
  for (const auto& c : cells) m_cells[c.first] = c.second;
  return TRUE;
}

void CFixViewWnd::OnFontSize(UINT nID) {
  BOOL changed = FALSE;
  if (nID == kCmdFontLarger) changed = m_font.EnlargeFont();
  if (nID == kCmdFontSmaller) changed = m_font.ShrinkFont();
  if (nID == kCmdFontDefault) changed = m_font.ResetFontSize();
  if (changed && m_bTemplate) ApplyStyle();
}

void CFixViewWnd::OnUpdateFontSize(CCmdUI* pCmdUI) {
  if (pCmdUI->m_nID == kCmdFontDefault)
    pCmdUI->Enable(TRUE);
  else
    m_font.OnUpdateFontSizeCmd(pCmdUI);
}

// ---- CFixViewExWnd ----

IMPLEMENT_DYNCREATE(CFixViewExWnd, CFixViewWnd)

BOOL CFixViewExWnd::CreateContent() {
  if (!CFixViewWnd::CreateContent()) return FALSE;
  m_pHtml->SetHtmlExternal(this);
  return TRUE;
}

void CFixViewExWnd::OpenLink(const CString& url, const CString&) {
  CStockMgr* mgr = CStockMgr::Get();
  IDesktopFrame* frame = FindDesktopFrame(this);
  CString text = url;
  text.Trim();
  if (mgr == nullptr || frame == nullptr || text.IsEmpty()) return;
  CStockKey* key = nullptr;
  if (!mgr->CreateStockKey(text, &key, 1) || key == nullptr) return;
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  delete key;
  if (type != 31) return;
  if (sub == 1) frame->PostLinkCommand(31, text);
  else if (sub == 0) frame->PostLinkCommand(32, text);
}

// The launcher opens web and mail addresses only, each as one argument.
void CFixViewExWnd::OpenInBrowser(const CString& url, int) { OpenUrlInBrowser(url); }

void CFixViewExWnd::IsViewActive(BOOL* pActive) {
  if (pActive) *pActive = IsOnActiveDesktop();
}

void CFixViewExWnd::ClearHtmlData(const CString& a, const CString& b, const CString& c) { HalpClearHtmlData(a, b, c); }

void CFixViewExWnd::OpenSymbolUrl(const CString& url) {
  ICommonHost* host = GetCommonHost();
  if (url.IsEmpty() || !host) return;
  CString expanded = host->ExpandMacros(url, "");
  host->OpenUrl(nullptr, expanded, 0);
}
