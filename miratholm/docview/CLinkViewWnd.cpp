#include "miratholm/docview/CLinkViewWnd.h"

#include <cstdlib>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CNavigationViewWnd.h"
#include "miratholm/docview/DesktopFrame.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CLinkViewWnd, CChildViewWnd)

namespace {
constexpr UINT kStrNoGroup = 47262;
}

BOOL ParseLinkViewQuery(const CString& strQuery, LinkViewQuery& q) {
  const int mark = strQuery.Find('?');
  if (mark <= 0) return FALSE;
  const CString group = strQuery.Left(mark);
  CString link = strQuery.Mid(mark + 1);
  const int semi = link.Find(';');
  if (semi == 0) return FALSE;
  CString suffix;
  if (semi > 0) {
    suffix = link.Mid(semi);
    link = link.Left(semi);
  }
  const int comma = group.Find(',');
  if (comma <= 0) return FALSE;
  q.nListType = std::atoi(group.Left(comma));
  q.strGroup = group.Mid(comma + 1);
  q.strSuffix = suffix;
  const int linkComma = link.Find(',');
  if (linkComma > 0) {
    q.nLinkType = std::atoi(link.Left(linkComma));
    q.nColumns = std::atoi(link.Mid(linkComma + 1));
  } else {
    q.nLinkType = std::atoi(link);
    q.nColumns = 4;
  }
  return TRUE;
}

CString FormatLinkViewText(const LinkViewQuery& q, const CString& strCode) {
  CString text;
  text.Format("%d,%s,%s", q.nLinkType == 6 ? q.nListType + 1 : q.nListType, (LPCSTR)q.strGroup, (LPCSTR)strCode);
  return text + q.strSuffix;
}

BEGIN_MESSAGE_MAP(CLinkViewWnd, CChildViewWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CLinkViewWnd::CLinkViewWnd() = default;
CLinkViewWnd::~CLinkViewWnd() = default;

int CLinkViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
  CRect rc;
  GetClientRect(&rc);
  if (!m_panel.Create(this, rc, kGrid)) return -1;
  Refresh();
  return 0;
}

void CLinkViewWnd::OnSize(UINT nType, int cx, int cy) {
  CChildViewWnd::OnSize(nType, cx, cy);
  if (m_panel.m_hWnd && cx > 0 && cy > 0) m_panel.MoveWindow(0, 0, cx, cy);
}

void CLinkViewWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  m_panel.OnKey(nChar);
  CChildViewWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CLinkViewWnd::ApplyLook() {
  if (CColorScheme* s = GetPaintHost()->GetColorScheme(this)) {
    m_panel.SetColors(s->GetStyle(), s->GetColor(20), s->GetColor(336), s->GetColor(337), s->GetColor(335), 255,
                      s->GetColor(331), s->GetColor(330), s->GetColor(333), s->GetColor(332), s->GetColor(334));
  }
  m_panel.Relayout();
}

void CLinkViewWnd::Refresh() {
  CgoxDoc* doc = GetDocument();
  const CString query = doc ? doc->GetUrlQuery() : CString();
  int selected = 0;
  LinkViewQuery q = m_query;
  if (ParseLinkViewQuery(query, q)) {
    m_query = q;
    CString title;
    std::vector<CString> names, codes;
    bool ok = false;
    CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    int handle = 0;
    if (lists && lists->GetGroupHandle(q.nListType, q.strGroup, &handle, 0) && lists->GetGroupName(handle, title)) {
      ok = true;
      for (int i = 0, n = lists->GetGroupCount(q.nListType, handle); i < n; ++i) {
        HalpGroupInfo info{};
        if (!lists->GetGroupInfo(q.nListType, handle, i, &info)) continue;
        names.emplace_back(info.szName);
        codes.emplace_back(info.szID);
      }
    }
    if (ok) {
      bool same = (int)names.size() == m_panel.GetCount();
      for (int i = 0; same && i < (int)names.size(); ++i) {
        CString text;
        m_panel.GetItem(i, &text, nullptr);
        same = text == names[i];
      }
      if (same && m_panel.GetCount() > 0) return;
      m_panel.ClearTexts();
      m_panel.ClearValues();
      m_panel.SetTitle(title);
      for (const CString& n : names) m_panel.AddText(n);
      for (const CString& c : codes) m_panel.AddValue(c);
    } else {
      CString none;
      none.LoadString(kStrNoGroup);
      m_panel.SetTitle(none);
      m_panel.ClearTexts();
      m_panel.ClearValues();
      selected = -1;
    }
  } else {
    m_query.nColumns = 4;
  }
  m_panel.SetCurrent(selected);
  m_panel.SetColumns(m_query.nColumns);
  ApplyLook();
}

CString CLinkViewWnd::OpenItem(int nIndex) {
  CString text, code;
  if (!m_panel.GetItem(nIndex, &text, &code) || code.IsEmpty()) return CString();
  const CString link = FormatLinkViewText(m_query, code);
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->PostLinkCommand(m_query.nLinkType, link);
  return link;
}

BOOL CLinkViewWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMITEMGRID*>(lParam);
  if (nm != nullptr && nm->hdr.idFrom == kGrid) {
    OpenItem(nm->nIndex);
    *pResult = 0;
    return TRUE;
  }
  return CChildViewWnd::OnNotify(wParam, lParam, pResult);
}

void CLinkViewWnd::OnPrint(CDC* pDC, int nKind, int, CPrintInfo* pInfo) {
  if (!m_panel.m_hWnd) return;
  PrintViewPage(this, pDC, nKind, pInfo, [&](int d) { m_panel.Print(pDC, d); });
}
