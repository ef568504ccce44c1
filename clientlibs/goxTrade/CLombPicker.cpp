/*
 * Fills a drop-down list for a grid cell, shows it under the cell's button and reports the chosen
 * value back to the grid. OnPick drives it: the provider supplies the raw data, the subclass's
 * BuildEntries turns that into entries, and the popup window is then placed and painted. A click
 * ends in Pick, which stores the value and sends WM_LOMB_PICKER_PICK to the grid. Texts and values
 * are parallel lists, so an index means the same row in both. The volume picker builds lots or
 * counts, the price picker a price ladder or quote texts.
 */
#include "clientlibs/goxTrade/CLombPicker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/mfc/CDC.h"

namespace {

// OnPick sizes the window, OnPaint places the rows and OnLButtonUp finds the clicked row with this
// one height, so the three stay in step.
constexpr int kEntryHeight = 18;
constexpr int kMostShown = 21;

}  // namespace

BEGIN_MESSAGE_MAP(CLombPicker, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CLombPicker::CLombPicker(CWnd* pGrid, int nType) : m_pGrid(pGrid), m_nType(nType) {}

CLombPicker::~CLombPicker() {
  if (GetSafeHwnd()) DestroyWindow();
}

CString CLombPicker::GetEntryText(int i) const { return i >= 0 && i < GetCount() ? m_texts[i] : CString(); }
CString CLombPicker::GetEntryValue(int i) const { return i >= 0 && i < GetCount() ? m_values[i] : CString(); }

// Entries are unique by value, compared as FindValue does: once "12.5" is listed, "12.50" is
// dropped together with its text. The first one added keeps its place.
void CLombPicker::AddEntry(const CString& text, const CString& value) {
  if (value.IsEmpty() || value == "--" || FindValue(value) >= 0) return;
  m_texts.push_back(text);
  m_values.push_back(value);
}

void CLombPicker::ClearEntries() {
  m_texts.clear();
  m_values.clear();
}

// Text that is wholly a number also matches by amount, so "12.50" finds "12.5"; other text must
// match exactly. Returns -1 for blank text or no match.
int CLombPicker::FindValue(const CString& strText) const {
  const CString typed = CString(strText).Trim();
  if (typed.IsEmpty()) return -1;
  char* end = nullptr;
  const double v = std::strtod(typed.GetString(), &end);
  const bool number = end != nullptr && *end == '\0';
  for (int i = 0; i < GetCount(); ++i)
    if (m_values[i] == typed || (number && std::atof(m_values[i].GetString()) == v)) return i;
  return -1;
}

BOOL CLombPicker::OnPick(const CRect& rcButton, const CString& strText) {
  ClearEntries();
  m_nSelected = -1;
  // The row fills the picker first (its prices, its lot); 0 means it has nothing to offer.
  if (m_pProvider != nullptr && m_pProvider->ProvidePickerData(this) == 0) {
    Hide();
    return FALSE;
  }
  BuildEntries(strText);
  if (GetCount() == 0) {
    Hide();
    return FALSE;
  }
  // The index is only valid for the entries just built, so it is looked up after BuildEntries.
  m_nSelected = FindValue(strText);
  if (m_pGrid == nullptr) return TRUE;  // the entries are kept for the caller, nothing is shown
  if (m_pGrid->GetSafeHwnd() == nullptr) return FALSE;
  // The popup is created on first use and afterwards only hidden and shown again.
  if (GetSafeHwnd() == nullptr &&
      !CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), "", WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                m_pGrid->GetSafeHwnd(), nullptr))
    return FALSE;
  const int shown = std::min(GetCount(), kMostShown);
  const int width = std::max(rcButton.Width(), 96);
  // Right-aligned with the button and directly below it; the extra 2 pixels hold the top and
  // bottom border, so 5 entries give 5 * 18 + 2 = 92.
  SetWindowPos(nullptr, rcButton.right - width, rcButton.bottom, width, shown * kEntryHeight + 2,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate();
  return TRUE;
}

void CLombPicker::Hide() {
  if (GetSafeHwnd() != nullptr) ShowWindow(SW_HIDE);
}

BOOL CLombPicker::Pick(int i) {
  if (i < 0 || i >= GetCount()) return FALSE;
  m_strText = m_values[i];
  // The list is hidden and the text stored before the grid hears of the pick, since SendMessage
  // runs the grid's handler at once and that handler gets this picker as LPARAM.
  Hide();
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd())
    m_pGrid->SendMessage(WM_LOMB_PICKER_PICK, 1, reinterpret_cast<LPARAM>(this));
  return TRUE;
}

void CLombPicker::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
  dc.SetBkMode(TRANSPARENT);
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr)
    if (CFont* font = m_pGrid->GetFont()) dc.SelectObject(font);
  const int marked = GetMarkedIndex();
  for (int i = 0; i < GetCount(); ++i) {
    CRect line(rc.left, rc.top + i * kEntryHeight, rc.right, rc.top + (i + 1) * kEntryHeight);
    const BOOL selected = i == m_nSelected;
    if (selected) dc.FillSolidRect(&line, ::GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // Drawn after the highlight fill, which would otherwise cover the frame when the marked row is
    // also the selected one.
    if (i == marked) dc.Draw3dRect(&line, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DSHADOW));
    line.DeflateRect(4, 0);
    dc.DrawText(m_texts[static_cast<size_t>(i)], &line, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void CLombPicker::OnLButtonUp(UINT, CPoint point) {
  // A y of 40 gives row 2, and Pick refuses a row past the end. Negative values are stopped here
  // because division rounds towards zero and would make -5 row 0.
  if (point.y >= 0) Pick(point.y / kEntryHeight);
}

// The list is clicked without taking the focus: the cell's editor keeps it.
int CLombPicker::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// ---- Volumes -----------------------------------------------------------------------------------

CLombVolPicker::CLombVolPicker(CWnd* pGrid, int nType, int nFlag) : CLombPicker(pGrid, nType), m_nFlag(nFlag) {}

void CLombVolPicker::BuildEntries(const CString& strText) {
  ClearEntries();
  static const int kCounts[] = {1, 2, 3, 4, 5, 10, 20, 50, 100, 200, 500};
  // A cell of shares (a foreign or emerging stock's, or flag 0) lists whole lots of shares, a
  // smaller minimum lot first; a cell of lots or contracts the counts.
  const bool shares = m_nFlag == 0 || m_nType == 6 || m_nType == 9;
  const long long step = shares ? m_nUnit : 1;
  std::vector<long long> values;
  if (shares && m_nMinLot > 0 && m_nMinLot < step) values.push_back(m_nMinLot);
  for (int n : kCounts) values.push_back(n * step);
  const long long own = std::atoll(CString(strText).Trim().GetString());
  // The cell's own volume joins the list only as a whole multiple of the step: with a unit of
  // 1000, 7000 lands between 5000 and 10000, while 1500 is left out.
  if (own > 0 && own % step == 0) values.push_back(own);
  std::sort(values.begin(), values.end());
  for (long long v : values) {
    // The values are sorted, so the first one above the maximum ends the list; a maximum of 0
    // means no limit.
    if (m_nMax > 0 && v > m_nMax) break;
    CString t;
    t.Format("%lld", v);
    AddEntry(t, t);
  }
}

// ---- Prices ------------------------------------------------------------------------------------

CLombPricePicker2::CLombPricePicker2(CWnd* pGrid, int nType) : CLombPicker(pGrid, nType) {}

// Keeps finite prices above zero, highest first. The sort must precede std::unique, which only
// compares neighbours; with 2 decimals, 10.004 and 10.001 differ by less than 0.005 and become
// one.
void CLombPricePicker2::SetPrices(const std::vector<double>& prices, int nDecimals, double dLast) {
  m_nDecimals = std::clamp(nDecimals, 0, 6);
  m_prices.clear();
  for (double p : prices)
    if (std::isfinite(p) && p > 0) m_prices.push_back(p);
  std::sort(m_prices.begin(), m_prices.end(), [](double a, double b) { return a > b; });
  // Equal up to the shown decimals is one price.
  const double half = 0.5 * std::pow(10.0, -m_nDecimals);
  m_prices.erase(std::unique(m_prices.begin(), m_prices.end(), [half](double a, double b) { return std::fabs(a - b) < half; }),
                 m_prices.end());
  m_dLast = dLast;
}

int CLombPricePicker2::GetLastIndex() const {
  if (m_dLast <= 0) return -1;
  const double half = 0.5 * std::pow(10.0, -m_nDecimals);
  for (int i = 0; i < static_cast<int>(m_prices.size()); ++i)
    if (std::fabs(m_prices[static_cast<size_t>(i)] - m_dLast) < half) return i;
  return -1;
}

void CLombPricePicker2::SetBest5BidAsk(const std::vector<CString>& bids, const std::vector<CString>& asks) {
  m_bids = bids;
  m_asks = asks;
}

void CLombPricePicker2::SetUpDowmPricePreClose(const std::vector<CString>& texts) { m_limits = texts; }

// Prices given through SetPrices replace everything else; the quote texts serve only when there
// are none.
void CLombPricePicker2::BuildEntries(const CString&) {
  ClearEntries();
  if (!m_prices.empty()) {
    for (double p : m_prices) {
      CString text;
      text.Format("%.*f", m_nDecimals, p);
      // The cell shows a price without trailing zeros; so does its list.
      if (text.Find('.') >= 0) {
        text.TrimRight('0');
        text.TrimRight('.');
      }
      AddEntry(text, text);
    }
    return;
  }
  auto at = [](const std::vector<CString>& v, size_t i) { return i < v.size() ? v[i] : CString(); };
  // A bid or ask text may carry its volume after a ';': the entry is the price.
  auto price = [](const CString& t) { return t.Find(';') >= 0 ? t.Left(t.Find(';')) : t; };
  AddEntry(at(m_limits, 0), at(m_limits, 0));
  // Counts down so that the first ask comes last, right above the first bid.
  for (size_t i = std::min<size_t>(m_asks.size(), 5); i-- > 0;) AddEntry(price(m_asks[i]), price(m_asks[i]));
  for (size_t i = 0; i < m_bids.size() && i < 5; ++i) AddEntry(price(m_bids[i]), price(m_bids[i]));
  AddEntry(at(m_limits, 1), at(m_limits, 1));
  AddEntry(at(m_limits, 2), at(m_limits, 2));
  // The provider's "name;price" rows follow, each shown with its name.
  for (const CString& row : m_user) {
    const int semi = row.Find(';');
    if (semi < 0) continue;
    // "Name;12.5" shows as "Name 12.5" and picks 12.5, but is dropped when that price is already
    // listed.
    AddEntry(row.Left(semi) + " " + row.Mid(semi + 1), row.Mid(semi + 1));
  }
}

// The caller owns the returned picker. Flag 1 makes the volume list plain counts, except for types
// 6 and 9, which list shares whatever the flag.
CLombPicker* CreateLombPicker(BOOL bVolume, CWnd* pGrid, int nType) {
  if (bVolume) return new CLombVolPicker(pGrid, nType, 1);
  return new CLombPricePicker2(pGrid, nType);
}
