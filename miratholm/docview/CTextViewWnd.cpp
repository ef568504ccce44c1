/*
 * Runs a hosted view through a fixed life cycle and keeps a character grid, with helpers for page
 * numbers and page bytes. Creation registers the window, builds the content and subscribes;
 * destruction undoes these in reverse, and two private messages lead to the redraw and reload
 * hooks. The grid needs SetFontFace before SetSize, because the window size comes from the
 * measured cell. WriteText then edits the stored lines, which Draw paints, and WriteTeleCells
 * feeds it page bytes one row at a time.
 */
#include "miratholm/docview/CTextViewWnd.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CTextViewWnd, CChildViewWnd)
IMPLEMENT_DYNAMIC(CTextScreenWnd, CStatic)

namespace {
constexpr UINT kMsgColorSet = 0x604;
constexpr UINT kMsgRefresh = 0x605;

COLORREF SchemeColor(CWnd* pWnd, int nId, COLORREF fallback) {
  CColorScheme* s = GetPaintHost()->GetColorScheme(pWnd);
  return s ? s->GetColor(nId) : fallback;
}
}  // namespace

// ---- CTextViewWnd ----

BEGIN_MESSAGE_MAP(CTextViewWnd, CChildViewWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_MESSAGE(kMsgColorSet, OnColorSetChange)
  ON_MESSAGE(kMsgRefresh, OnRefresh)
  ON_UPDATE_COMMAND_UI(6203, OnUpdateAlwaysOn)
END_MESSAGE_MAP()

CTextViewWnd::CTextViewWnd() = default;
CTextViewWnd::~CTextViewWnd() = default;

int CTextViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
  BOOL registered = TRUE;
  // Without a stock manager creation goes on unregistered, but a manager that refuses the window
  // makes it fail. m_registered records a real registration, so OnDestroy takes back only what was
  // added.
  if (CStockMgr* mgr = CStockMgr::Get()) {
    registered = mgr->AddNotifyWnd(m_hWnd);
    m_registered = registered != FALSE;
  }
  if (!registered || !CreateContent()) return -1;
  Subscribe();
  return 0;
}

void CTextViewWnd::OnDestroy() {
  Unsubscribe();
  DestroyContent();
  if (m_registered) {
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
    m_registered = false;
  }
  CChildViewWnd::OnDestroy();
}

void CTextViewWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  CBitmap bitmap;
  if (client.Width() > 0 && client.Height() > 0 && mem.CreateCompatibleDC(&dc) &&
      bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(&client, SchemeColor(this, 20, ::GetSysColor(COLOR_WINDOW)));
    Draw(&mem);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // The bitmap is declared after mem and so destroyed before it; it must be out of the DC by
    // then.
    mem.SelectObject(old);
    return;
  }
  dc.FillSolidRect(&client, SchemeColor(this, 20, ::GetSysColor(COLOR_WINDOW)));
  Draw(&dc);
}

LRESULT CTextViewWnd::OnColorSetChange(WPARAM, LPARAM) {
  Redraw();
  return 0;
}

LRESULT CTextViewWnd::OnRefresh(WPARAM, LPARAM) {
  UpdateData();
  Reload();
  return 0;
}

void CTextViewWnd::OnUpdateAlwaysOn(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---- CTextScreenWnd ----

BEGIN_MESSAGE_MAP(CTextScreenWnd, CStatic)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CTextScreenWnd::CTextScreenWnd() = default;
CTextScreenWnd::~CTextScreenWnd() = default;

BOOL CTextScreenWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Without a border the window rectangle equals the client area, so SetSize can use the plain
  // grid size.
  cs.style &= ~(WS_BORDER | WS_TABSTOP);
  return CStatic::PreCreateWindow(cs);
}

BOOL CTextScreenWnd::SetFontFace(LPCSTR szFace) {
  if (!::IsWindow(m_hWnd)) return FALSE;
  m_pFont.reset();
  auto font = std::make_unique<CFont>();
  if (!font->CreateFont(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, szFace ? szFace : ""))
    return FALSE;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(font.get());
  TEXTMETRIC tm{};
  const BOOL measured = dc.GetTextMetrics(&tm);
  if (old) dc.SelectObject(old);
  // A failed measurement keeps the previous cell size, at first 8 by 16. The window itself follows
  // a new cell size only at the next SetSize.
  if (measured && tm.tmAveCharWidth > 0 && tm.tmHeight > 0) {
    m_nCharWidth = tm.tmAveCharWidth;
    m_nLineHeight = tm.tmHeight + tm.tmExternalLeading;
  }
  m_pFont = std::move(font);
  return TRUE;
}

BOOL CTextScreenWnd::SetSize(int nRows, int nColumns) {
  if (!::IsWindow(m_hWnd) || nRows <= 0 || nColumns <= 0) return FALSE;
  // Resizing comes first, so a refused size leaves the old grid whole. With an 8 by 16 cell, 3
  // rows of 10 columns give 80 by 48 pixels.
  if (!SetWindowPos(nullptr, 0, 0, nColumns * m_nCharWidth, nRows * m_nLineHeight,
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
    return FALSE;
  m_nRows = nRows;
  m_nColumns = nColumns;
  m_lines.assign(nRows, CString(' ', nColumns));
  return TRUE;
}

BOOL CTextScreenWnd::WriteText(int nRow, int nColumn, const CString& strText, BOOL bRedraw) {
  if (nRow < 0 || nRow >= m_nRows || nColumn < 0 || nColumn >= m_nColumns || nRow >= (int)m_lines.size())
    return FALSE;
  const int room = m_nColumns - nColumn;
  int n = std::min(strText.GetLength(), room);
  // A double-byte character whose trail byte would fall past the line's end is left out.
  for (int i = 0; i < n; ++i) {
    // With room for 2 bytes and a "B" before a double-byte character, i = 1 finds a lead byte
    // without its trail; n drops to 1 and the cell after the B keeps its old content.
    if (IsDBCSLeadByte((BYTE)strText[i])) {
      if (i + 1 >= n) {
        n = i;
        break;
      }
      ++i;
    }
  }
  CString& line = m_lines[nRow];
  // Exactly n bytes are replaced, so the line keeps its length of m_nColumns.
  CString updated = line.Left(nColumn) + strText.Left(n) + line.Mid(nColumn + n);
  line = updated;
  if (bRedraw) Invalidate(FALSE);
  return TRUE;
}

CString CTextScreenWnd::GetLine(int nRow) const {
  return nRow >= 0 && nRow < (int)m_lines.size() ? m_lines[nRow] : CString();
}

void CTextScreenWnd::Draw(CDC* pDC) {
  const CPoint start = pDC->GetViewportOrg();
  pDC->SetTextColor(SchemeColor(this, 21, RGB(0, 0, 0)));
  pDC->SetBkColor(SchemeColor(this, 20, RGB(255, 255, 255)));
  pDC->SetBkMode(OPAQUE);
  // Each line is drawn at 0,0 while the viewport origin moves down; the starting origin is put
  // back afterwards for the caller. The font is whatever the caller has selected.
  for (const CString& line : m_lines) {
    pDC->TextOut(0, 0, line);
    pDC->OffsetViewportOrg(0, m_nLineHeight);
  }
  pDC->SetViewportOrg(start.x, start.y);
}

// OnPaint fills the whole client area, so a separate erase would only add flicker.
BOOL CTextScreenWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CTextScreenWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, SchemeColor(this, 20, RGB(255, 255, 255)));
  CFont* old = m_pFont ? dc.SelectObject(m_pFont.get()) : nullptr;
  Draw(&dc);
  if (old) dc.SelectObject(old);
}

// ---- Page helpers ----

BOOL NormaliseTelePageId(CString& strText, const CString& strSuffix, const std::function<bool(const CString&)>& listed) {
  CString number = strText;
  const int dot = number.ReverseFind('.');
  if (dot >= 0) {
    CString suffix = number.Mid(dot + 1);
    suffix.MakeUpper();
    // Only the typed suffix is upper-cased, so strSuffix has to be passed in capitals.
    if (suffix != strSuffix) return FALSE;
    number = number.Left(dot);
  }
  if (number.IsEmpty() || number.GetLength() > 4) return FALSE;
  for (int i = 0; i < number.GetLength(); ++i)
    if (number[i] < '0' || number[i] > '9') return FALSE;
  while (number.GetLength() < 4) number = "0" + number;
  const CString symbol = number + "." + strSuffix;
  // The text is rewritten before the directory is asked: with suffix HK, an unlisted 2 comes back
  // as 0002.HK together with FALSE.
  strText = symbol;
  return (listed && listed(symbol)) || number == "9999";
}

BOOL WriteTeleCells(CTextScreenWnd& screen, int nOffset, const char* pData, int nLength) {
  const int columns = screen.GetColumns();
  if (pData == nullptr || nLength <= 0 || columns <= 0 || nOffset < 0) return FALSE;
  int row = nOffset / columns;
  int column = nOffset % columns;
  int done = 0;
  // Bytes past the last row are dropped, and the result is still TRUE.
  while (done < nLength && row < screen.GetRows()) {
    const int n = std::min(nLength - done, columns - column);
    screen.WriteText(row, column, CString(pData + done, n), TRUE);
    done += n;
    column = 0;
    ++row;
  }
  return TRUE;
}
