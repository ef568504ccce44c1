#include "clientlibs/goxTrade/CLombPicker.h"

#include <algorithm>
#include <cstdlib>

namespace tradeapi {

BEGIN_MESSAGE_MAP(CLombPicker, CWnd)
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CLombPicker::CLombPicker(CWnd* pGrid, int nType) : m_pGrid(pGrid), m_nType(nType) {}

CLombPicker::~CLombPicker() {
  if (GetSafeHwnd()) DestroyWindow();
}

CString CLombPicker::GetEntryText(int i) const { return i >= 0 && i < GetCount() ? m_texts[i] : CString(); }
CString CLombPicker::GetEntryValue(int i) const { return i >= 0 && i < GetCount() ? m_values[i] : CString(); }

void CLombPicker::AddEntry(const CString& text, const CString& value) {
  if (value.IsEmpty() || value == "--" || FindValue(value) >= 0) return;
  m_texts.push_back(text);
  m_values.push_back(value);
}

void CLombPicker::ClearEntries() {
  m_texts.clear();
  m_values.clear();
}

int CLombPicker::FindValue(const CString& strText) const {
  const double v = std::atof(strText.GetString());
  for (int i = 0; i < GetCount(); ++i)
    if (m_values[i] == strText || (!strText.IsEmpty() && std::atof(m_values[i].GetString()) == v)) return i;
  return -1;
}

BOOL CLombPicker::OnPick(const CRect& rcButton, const CString& strText) {
  if (m_pProvider != nullptr && !m_pProvider->ProvidePickerData(this)) return FALSE;
  BuildEntries(strText);
  if (GetCount() == 0 || m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return FALSE;
  const int itemHeight = 18, visible = std::min(GetCount(), 13);
  const CRect rc(rcButton.right - 120, rcButton.bottom, rcButton.right, rcButton.bottom + visible * itemHeight + 2);
  if (GetSafeHwnd()) DestroyWindow();
  const DWORD style = WS_POPUP | WS_BORDER | LBS_NOTIFY | LBS_HASSTRINGS | (GetCount() > visible ? WS_VSCROLL : 0);
  if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "ListBox", "", style, rc, m_pGrid, 0)) return FALSE;
  SetFont(m_pGrid->GetFont(), FALSE);
  SendMessage(LB_SETITEMHEIGHT, 0, itemHeight);
  for (const CString& t : m_texts) SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.GetString()));
  SendMessage(LB_SETCURSEL, static_cast<WPARAM>(FindValue(strText)));
  ShowWindow(SW_SHOWNA);
  SetFocus();
  return TRUE;
}

void CLombPicker::Hide() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CLombPicker::Pick(int i) {
  if (i < 0 || i >= GetCount()) return FALSE;
  m_strText = m_values[i];
  Hide();
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd())
    m_pGrid->SendMessage(WM_LOMB_PICKER_PICK, 1, reinterpret_cast<LPARAM>(this));
  return TRUE;
}

UINT CLombPicker::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CLombPicker::OnLButtonUp(UINT, CPoint point) {
  Default();
  CRect rc;
  GetClientRect(&rc);
  if (rc.PtInRect(point)) Pick(static_cast<int>(SendMessage(LB_GETCURSEL)));
}

void CLombPicker::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_RETURN) {
    Pick(static_cast<int>(SendMessage(LB_GETCURSEL)));
    return;
  }
  if (nChar == VK_ESCAPE) {
    Hide();
    return;
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CLombPicker::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  // Closed after the message: a window may not be destroyed inside its own focus change.
  if (GetSafeHwnd()) PostMessage(WM_CLOSE);
}

// ---- Volumes -----------------------------------------------------------------------------------

CLombVolPicker::CLombVolPicker(CWnd* pGrid, int nType, int nFlag) : CLombPicker(pGrid, nType), m_nFlag(nFlag) {}

void CLombVolPicker::BuildEntries(const CString& strText) {
  ClearEntries();
  static const int kLots[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30, 50, 100};
  // A lot-counted cell shows lots; a share-counted cell (a foreign or emerging stock's, or flag 0)
  // multiples of the unit, from the minimum.
  const bool shares = m_nFlag == 0 || m_nType == 6 || m_nType == 9;
  const int step = shares ? m_nUnit : 1;
  const int least = shares ? std::max(m_nMinLot, step) : 1;
  std::vector<int> values;
  for (int lots : kLots) values.push_back(std::max(least, lots * step));
  const int own = std::atoi(strText.GetString());
  if (own >= least && own % step == 0) values.push_back(own);
  std::sort(values.begin(), values.end());
  for (int v : values) {
    CString t;
    t.Format("%d", v);
    AddEntry(t, t);
  }
}

// ---- Prices ------------------------------------------------------------------------------------

CLombPricePicker2::CLombPricePicker2(CWnd* pGrid, int nType) : CLombPicker(pGrid, nType) {}

void CLombPricePicker2::SetBest5BidAsk(const std::vector<CString>& bids, const std::vector<CString>& asks) {
  m_bids = bids;
  m_asks = asks;
}

void CLombPricePicker2::SetUpDowmPricePreClose(const std::vector<CString>& texts) { m_limits = texts; }

void CLombPricePicker2::BuildEntries(const CString&) {
  ClearEntries();
  auto at = [](const std::vector<CString>& v, size_t i) { return i < v.size() ? v[i] : CString(); };
  AddEntry(at(m_limits, 0), at(m_limits, 0));
  for (size_t i = std::min<size_t>(m_asks.size(), 5); i-- > 0;) AddEntry(m_asks[i], m_asks[i]);
  for (size_t i = 0; i < m_bids.size() && i < 5; ++i) AddEntry(m_bids[i], m_bids[i]);
  AddEntry(at(m_limits, 1), at(m_limits, 1));
  AddEntry(at(m_limits, 2), at(m_limits, 2));
}

CLombPicker* CreateLombPicker(BOOL bVolume, CWnd* pGrid, int nType) {
  if (bVolume) return new CLombVolPicker(pGrid, nType, 1);
  return new CLombPricePicker2(pGrid, nType);
}

}  // namespace tradeapi
