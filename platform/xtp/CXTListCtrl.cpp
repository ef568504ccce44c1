/*
 * Adds sorting, a sort arrow and column locking to a list view and its header. A header click
 * arrives in the list's OnNotify, which calls SortList; that has CXTSortClass reorder the rows,
 * records the column and direction, and passes them to the header for its arrow. The header keeps
 * its own copy of the sort state for themed painting. CXTListBase works on the list through a
 * pointer and finds the toolkit header at run time, so its calls also work with a plain header.
 */
#include "platform/xtp/CXTListCtrl.h"

#include <cstdlib>
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/COleDateTime.h"

IMPLEMENT_DYNAMIC(CXTHeaderCtrl, CHeaderCtrl)
IMPLEMENT_DYNAMIC(CXTListCtrl, CListCtrl)

// ---- Header -------------------------------------------------------------------------------------------

CXTHeaderCtrl::CXTHeaderCtrl() = default;

void CXTHeaderCtrl::SetTheme(CXTHeaderTheme* pTheme) {
  // The header now owns the theme and deletes the one it had, so the pointer must come from new
  // and must not be deleted by the caller.
  m_pTheme.reset(pTheme);
  if (GetSafeHwnd()) Invalidate();
}

void CXTHeaderCtrl::DrawThemed(CDC* pDC) {
  if (!m_pTheme || pDC == nullptr || GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  m_pTheme->DrawBackground(pDC, client);
  // The theme draws captions in the DC's current font, so the header's font is selected for the
  // loop and the old one put back after it.
  CFont* old = pDC->SelectObject(GetFont());
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect rc;
    if (!GetItemRect(i, &rc)) continue;
    char text[256] = {};
    HDITEM item{};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = text;
    // Captions longer than 255 characters are cut to fit the buffer.
    item.cchTextMax = sizeof text;
    GetItem(i, &item);
    m_pTheme->DrawItem(pDC, rc, text, item.fmt);
    m_pTheme->DrawDivider(pDC, rc);
    if (i == m_nSortCol) m_pTheme->DrawSortArrow(pDC, rc, m_bSortAsc);
  }
  if (old != nullptr) pDC->SelectObject(old);
}

LRESULT CXTHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pTheme && (message == WM_PAINT || message == WM_PRINTCLIENT)) {
    if (message == WM_PRINTCLIENT) {
      // WM_PRINTCLIENT brings its own DC. WM_PAINT needs the CPaintDC below, which also validates
      // the area; without that the message would keep coming.
      DrawThemed(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      return 0;
    }
    CPaintDC dc(this);
    DrawThemed(&dc);
    return 0;
  }
  // Reports the background as erased, since DrawThemed covers the whole client area; erasing first
  // would only flicker.
  if (m_pTheme && message == WM_ERASEBKGND) return 1;
  return CHeaderCtrl::WindowProc(message, wParam, lParam);
}

int CXTHeaderCtrl::SetSortImage(int iSortCol, BOOL bSortAsc) {
  int old = m_nSortCol;
  m_nSortCol = iSortCol;
  m_bSortAsc = bSortAsc;
  // Without a window the state is still kept, and GetSortedCol returns it.
  if (!GetSafeHwnd()) return old;
  for (int i = 0; i < GetItemCount(); ++i) {
    HDITEM hi = {};
    hi.mask = HDI_FORMAT;
    GetItem(i, &hi);
    // Both arrow flags are cleared before one is set, so no column keeps an old arrow. Moving the
    // sort from column 2 to column 0 writes just those two items; the others keep their format and
    // are skipped.
    int fmt = hi.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
    if (i == iSortCol) fmt |= bSortAsc ? HDF_SORTUP : HDF_SORTDOWN;
    if (fmt != hi.fmt) {
      hi.fmt = fmt;
      SetItem(i, &hi);
    }
  }
  // A themed header draws its arrow from m_nSortCol and not from the item flags, so it needs this
  // repaint.
  Invalidate(FALSE);
  return old;
}

int CXTHeaderCtrl::GetSortedCol(BOOL* pbSortAsc) const {
  if (pbSortAsc) *pbSortAsc = m_bSortAsc;
  return m_nSortCol;
}

void CXTHeaderCtrl::FreezeColumn(int iCol) {
  // Negative indexes are ignored, and freezing a column twice is the same as once, so one
  // ThawColumn frees it.
  if (iCol >= 0) m_frozen.insert(iCol);
}

void CXTHeaderCtrl::ThawColumn(int iCol) { m_frozen.erase(iCol); }

void CXTHeaderCtrl::InitializeHeader(BOOL) {}

BOOL CXTHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMHEADERA*>(lParam);
    // Dragging or double-clicking the divider of a frozen column is refused.
    if ((nm->hdr.code == HDN_BEGINTRACKA || nm->hdr.code == HDN_DIVIDERDBLCLICKA) && IsColFrozen(nm->iItem)) {
      // A TRUE result tells the header not to start the resize, and returning TRUE keeps the
      // message from the base class.
      if (pResult) *pResult = TRUE;
      return TRUE;
    }
  }
  return CHeaderCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- Sorting --------------------------------------------------------------------------------------------

namespace {
// Lives on the stack of Sort and reaches Compare through the sort parameter.
struct SortState {
  std::vector<CString> texts;  // the column's text of each row as it was before sorting
  BOOL asc;
  XTSortType type;
};
}  // namespace

CXTSortClass::CXTSortClass(CListCtrl* pListCtrl, int nCol) : m_pList(pListCtrl), m_nCol(nCol) {}
CXTSortClass::~CXTSortClass() = default;

int CALLBACK CXTSortClass::Compare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort) {
  auto* s = reinterpret_cast<SortState*>(lParamSort);
  // The items' data were set to their row numbers before sorting.
  const CString& a = s->texts[static_cast<size_t>(lParam1)];
  const CString& b = s->texts[static_cast<size_t>(lParam2)];
  int r = 0;
  switch (s->type) {
    case xtSortInt: {
      // Reading stops at the first character that is not part of the number: "12 kg" counts as 12,
      // and text without a leading number as 0.
      long long x = std::atoll(a), y = std::atoll(b);
      r = x < y ? -1 : x > y;
      break;
    }
    case xtSortDecimal: {
      double x = std::atof(a), y = std::atof(b);
      // Compared rather than subtracted, because a difference cut to int would lose fractions.
      // "2.50" comes before "10" here, while as text "10" comes first.
      r = x < y ? -1 : x > y;
      break;
    }
    case xtSortDateTime: {
      COleDateTime x, y;
      x.ParseDateTime(a);
      y.ParseDateTime(b);
      r = x < y ? -1 : (y < x ? 1 : 0);
      break;
    }
    default: r = a.Compare(b); break;
  }
  // Descending only flips the sign, so equal rows stay equal in both directions.
  return s->asc ? r : -r;
}

void CXTSortClass::Sort(BOOL bAsc, XTSortType eType) {
  if (!m_pList || !m_pList->GetSafeHwnd()) return;
  int n = m_pList->GetItemCount();
  // The rows' own data go aside while each row's data is its number, and come back after.
  std::vector<DWORD_PTR> data(static_cast<size_t>(n));
  SortState s{{}, bAsc, eType};
  for (int i = 0; i < n; ++i) {
    data[static_cast<size_t>(i)] = m_pList->GetItemData(i);
    // Texts are copied before sorting because row indexes change while the control sorts, whereas
    // the numbers stored as item data stay with their rows.
    s.texts.push_back(m_pList->GetItemText(i, m_nCol));
    m_pList->SetItemData(i, static_cast<DWORD_PTR>(i));
  }
  m_pList->SortItems(&CXTSortClass::Compare, reinterpret_cast<DWORD_PTR>(&s));
  // Each row still holds its old number, which finds its own data again. Texts b, a, c with data
  // 70, 80, 90 get numbers 0, 1, 2; ascending order leaves 1, 0, 2, and the rows get back 80, 70,
  // 90.
  for (int i = 0; i < n; ++i) m_pList->SetItemData(i, data[static_cast<size_t>(m_pList->GetItemData(i))]);
}

// ---- The list ---------------------------------------------------------------------------------------------

CXTListCtrl::CXTListCtrl() : CXTListBase(this) {}

void CXTListCtrl::PreSubclassWindow() { CListCtrl::PreSubclassWindow(); }

BOOL CXTListCtrl::SubclassHeader(BOOL bBoldFont) {
  // A second call is harmless: the header is already attached and must not be subclassed again.
  if (m_header.GetSafeHwnd()) return TRUE;
  CHeaderCtrl* header = GetHeaderCtrl();
  if (!header || !header->GetSafeHwnd()) return FALSE;
  HWND h = header->GetSafeHwnd();
  if (!m_header.SubclassWindow(h)) return FALSE;
  m_header.InitializeHeader(bBoldFont);
  return TRUE;
}

BOOL CXTListCtrl::SortList(int nCol, BOOL bAscending) {
  if (nCol < 0 || !GetSafeHwnd()) return FALSE;
  CXTSortClass sorter(this, nCol);
  sorter.Sort(bAscending, m_eSortType);
  // Remembered so that OnNotify can tell a second click on the same column from a click on
  // another.
  m_nSortCol = nCol;
  m_bSortAsc = bAscending;
  if (m_header.GetSafeHwnd()) m_header.SetSortImage(nCol, bAscending);
  return TRUE;
}

BOOL CXTListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (m_bAutoSort && m_header.GetSafeHwnd() && hdr->hwndFrom == m_header.GetSafeHwnd() && hdr->code == HDN_ITEMCLICKA) {
    int col = reinterpret_cast<NMHEADERA*>(lParam)->iItem;
    // Clicking the sorted column reverses it, and any other column starts ascending: clicks on 1,
    // 1, 2 sort 1 up, 1 down, 2 up. The notification still goes on to the base class.
    SortList(col, col == m_nSortCol ? !m_bSortAsc : TRUE);
  }
  return CListCtrl::OnNotify(wParam, lParam, pResult);
}

// ---- The lists' common part ----------------------------------------------------------------------------

int CXTListBase::AddColumn(LPCTSTR lpszColHeading, int nWidth, int nFormat) {
  if (!m_pListBase || !m_pListBase->GetSafeHwnd()) return -1;
  CHeaderCtrl* header = m_pListBase->GetHeaderCtrl();
  // The number of existing columns is the index after the last one, so the new column goes to the
  // end.
  const int at = header ? header->GetItemCount() : 0;
  // A negative width is treated like 0. The 16 pixels leave room around the caption: one 40 wide
  // gives a column of 56.
  if (nWidth <= 0) nWidth = m_pListBase->GetStringWidth(lpszColHeading ? lpszColHeading : "") + 16;
  return m_pListBase->InsertColumn(at, lpszColHeading ? lpszColHeading : "", nFormat, nWidth);
}

void CXTListBase::AutoSizeColumn(int nCol) {
  if (!m_pListBase || !m_pListBase->GetSafeHwnd()) return;
  CHeaderCtrl* header = m_pListBase->GetHeaderCtrl();
  const int count = header ? header->GetItemCount() : 0;
  for (int i = 0; i < count; ++i) {
    // A negative nCol lets each column through; an index past the last one matches none and
    // changes nothing.
    if (nCol >= 0 && i != nCol) continue;
    // Not LVSCW_AUTOSIZE_USEHEADER: on the last column that fills the list's remaining width.
    m_pListBase->SetColumnWidth(i, LVSCW_AUTOSIZE);
    char caption[256] = "";
    HDITEMA item = {};
    item.mask = HDI_TEXT;
    item.pszText = caption;
    item.cchTextMax = sizeof(caption);
    if (header->GetItem(i, &item)) {
      const int fit = m_pListBase->GetStringWidth(caption) + 12;
      // The column now fits its texts and is only ever widened for the caption. With texts needing
      // 50 and a caption of 60, fit is 72 and the column grows to 72; with texts needing 90 it
      // stays at 90.
      if (m_pListBase->GetColumnWidth(i) < fit) m_pListBase->SetColumnWidth(i, fit);
    }
  }
}

void CXTListBase::DisableColumnSizing(BOOL bDisable) {
  if (!m_pListBase || !m_pListBase->GetSafeHwnd()) return;
  CHeaderCtrl* header = m_pListBase->GetHeaderCtrl();
  // FromHandlePermanent finds the C++ object attached to the header's window. A header that was
  // not subclassed into the toolkit's class gives null, and the call then has no effect.
  if (auto* xt = dynamic_cast<CXTHeaderCtrl*>(header ? CWnd::FromHandlePermanent(header->GetSafeHwnd()) : nullptr))
    xt->DisableColumnSizing(bDisable);
}

int CXTListBase::SetSortImage(int nSortCol, BOOL bSortAsc) {
  // The list's own record answers when there is no toolkit header. Otherwise the header's answer
  // is returned, which also knows of sorts made through SortList.
  const int previous = m_nListBaseSortCol;
  m_nListBaseSortCol = nSortCol;
  if (!m_pListBase || !m_pListBase->GetSafeHwnd()) return previous;
  CHeaderCtrl* header = m_pListBase->GetHeaderCtrl();
  if (auto* xt = dynamic_cast<CXTHeaderCtrl*>(header ? CWnd::FromHandlePermanent(header->GetSafeHwnd()) : nullptr))
    return xt->SetSortImage(nSortCol, bSortAsc);
  return previous;
}
