#include "miratholm/layout/settings/sheets/CAlertListBox.h"

#include <cstddef>
#include <cstring>

#include "platform/mfc/CDC.h"

namespace {

const CAlertDefRecord* RecordOf(const CListBox& list, UINT item) {
  const DWORD_PTR data = list.GetItemData(static_cast<int>(item));
  return data && data != static_cast<DWORD_PTR>(LB_ERR) ? reinterpret_cast<const CAlertDefRecord*>(data) : nullptr;
}

}  // namespace

COLORREF AlertTextColor(const CAlertDefRecord* record, BOOL enabled) {
  const int cls = record ? record->nDisplayClass : -1;
  if (cls == 0) return RGB(255, 0, 0);
  if (cls == 1) return RGB(23, 123, 47);
  return enabled ? ::GetSysColor(COLOR_WINDOWTEXT) : RGB(128, 128, 128);
}

void CAlertListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CString text;
  const CAlertDefRecord* record = nullptr;
  if (static_cast<int>(dis->itemID) >= 0) {
    GetText(static_cast<int>(dis->itemID), text);
    record = RecordOf(*this, dis->itemID);
  }
  const COLORREF oldText = dc->SetTextColor(AlertTextColor(record, IsWindowEnabled()));
  const COLORREF oldBack = dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
  CRect rc(dis->rcItem);
  if (dis->itemState & ODS_SELECTED) {
    dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    dc->FillSolidRect(&rc, ::GetSysColor(COLOR_HIGHLIGHT));
  } else {
    dc->FillSolidRect(&rc, oldBack);
  }
  dc->DrawText(text, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

void CAlertListBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  CString text;
  if (static_cast<int>(mis->itemID) >= 0 && GetSafeHwnd()) GetText(static_cast<int>(mis->itemID), text);
  CClientDC dc(this);
  mis->itemHeight = static_cast<UINT>(2 * dc.GetTextExtent(text.IsEmpty() ? CString(" ") : text).cy);
}

int CAlertListBox::CompareItem(LPCOMPAREITEMSTRUCT cis) {
  // Sorted owner-drawn lists with strings compare the texts handed in as item data.
  const char* a = reinterpret_cast<const char*>(cis->itemData1);
  const char* b = reinterpret_cast<const char*>(cis->itemData2);
  const int r = std::strcmp(b ? b : "", a ? a : "");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

void CAlertCheckListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (static_cast<int>(dis->itemID) < 0 || !(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  const BOOL enabled = IsWindowEnabled();
  const COLORREF oldText = dc->SetTextColor(AlertTextColor(RecordOf(*this, dis->itemID), enabled));
  const COLORREF oldBack = dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
  if (enabled && (dis->itemState & ODS_SELECTED)) {
    dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
  }
  CString text;
  GetText(static_cast<int>(dis->itemID), text);
  CRect rc(dis->rcItem);
  dc->ExtTextOut(rc.left + 2, rc.top + 3, ETO_OPAQUE | ETO_CLIPPED, &rc, text, nullptr);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
  if (::GetFocus() == m_hWnd && (dis->itemState & ODS_SELECTED)) dc->DrawFocusRect(&rc);
}

void CAlertCheckListBox::PreSubclassWindow() {
  CCheckListBox::PreSubclassWindow();
  if (!m_hWnd || (GetStyle() & LBS_OWNERDRAWVARIABLE)) return;
  CClientDC dc(this);
  CFont* font = GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const int text = static_cast<int>(dc.GetTextExtent(CString("Ag")).cy);
  if (old) dc.SelectObject(old);
  const int needed = text + 3 + 1;
  if (GetItemHeight(0) < needed) SetItemHeight(0, static_cast<UINT>(needed));
}
