/*
 * Builds the choices for a cell's drop-down, shows them in a popup and writes the chosen text back
 * into the cell. OnPick lets the provider load the picker's data, has BuildChoices turn that data
 * into texts, then places the popup. A click there becomes a line number for Choose, which looks
 * the cell up again from what SetTarget stored, so SetTarget has to come before a choice. The
 * popup reads the picker's choices and selection through a plain pointer, and the picker owns the
 * popup.
 */
#include "miratholm/trade/grid/CLombPickers.h"

#include <algorithm>
#include <cmath>

#include "miratholm/trade/grid/CLombEditCells.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportInplaceControls.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNAMIC(CLombPicker, CObject)
IMPLEMENT_DYNAMIC(CLombVolPicker, CLombPicker)
IMPLEMENT_DYNAMIC(CLombPricePicker2, CLombPicker)

namespace {

// Painting, hit testing and the popup's height all count in this one line height, so they stay in
// step.
constexpr int kEntryHeight = 18;
constexpr int kMostShown = 21;

// The drop-down: one line per entry, the selected one highlighted, the marked one (the last
// deal) in bold. It never takes the focus, so the cell's editing goes on while it is open.
class CLombPickerList : public CWnd {
 public:
  explicit CLombPickerList(CLombPicker* pPicker) : m_pPicker(pPicker) {}
  void SetMarked(int n) { m_nMarked = n; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  CLombPicker* m_pPicker;
  int m_nMarked = -1;
};

BEGIN_MESSAGE_MAP(CLombPickerList, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

void CLombPickerList::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
  dc.SetBkMode(TRANSPARENT);
  const std::vector<CString>& choices = m_pPicker->GetChoices();
  for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
    CRect line(rc.left, rc.top + i * kEntryHeight, rc.right, rc.top + (i + 1) * kEntryHeight);
    const BOOL selected = i == m_pPicker->GetSelected();
    if (selected) dc.FillSolidRect(&line, ::GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // The mark is a frame drawn after the highlight fill, so it also shows on a selected line.
    if (i == m_nMarked) dc.Draw3dRect(&line, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DSHADOW));
    line.DeflateRect(4, 0);
    dc.DrawText(choices[i], &line, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void CLombPickerList::OnLButtonUp(UINT, CPoint point) {
  // Integer division gives the line: y = 40 is entry 40 / 18 = 2. Negative y is refused first
  // because -5 / 18 truncates to 0 and would pick the top entry; Choose refuses a line past the
  // end.
  if (point.y >= 0) m_pPicker->Choose(point.y / kEntryHeight);
}

// MA_NOACTIVATE still delivers the click, so OnLButtonUp runs although the popup is not activated.
int CLombPickerList::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// The grid's row that shows the record (NULL when it is not shown).
CXTPReportRow* RowOf(CXTPReportControl* grid, CXTPReportRecord* record) {
  CXTPReportRows* rows = grid != nullptr ? grid->GetRows() : nullptr;
  if (rows == nullptr || record == nullptr) return nullptr;
  for (int i = 0; i < rows->GetCount(); ++i)
    if (CXTPReportRow* row = rows->GetAt(i); row != nullptr && row->GetRecord() == record) return row;
  return nullptr;
}

// Compares addresses only and never reads through record, so Choose can ask about a record that
// may already be deleted.
BOOL HoldsRecord(CXTPReportControl* grid, CXTPReportRecord* record) {
  CXTPReportRecords* records = grid != nullptr ? grid->GetRecords() : nullptr;
  if (records == nullptr || record == nullptr) return FALSE;
  for (int i = 0; i < records->GetCount(); ++i)
    if (records->GetAt(i) == record) return TRUE;
  return FALSE;
}

}  // namespace

CLombPicker::~CLombPicker() {
  // The window goes while the list object is still whole, so messages sent during destruction find
  // their handlers.
  if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) m_pList->DestroyWindow();
  delete m_pList;
}

// A picker that does not override this gets no choices, so its OnPick hides the list and returns
// FALSE.
void CLombPicker::BuildChoices(const CString&) {}

BOOL CLombPicker::IsOpen() const { return m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr && m_pList->IsWindowVisible(); }

// The window is kept for the next opening, which is why IsOpen tests visibility as well as
// existence.
void CLombPicker::Hide() {
  if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) m_pList->ShowWindow(SW_HIDE);
}

// Old choices are dropped first, so a refused opening leaves none behind. TRUE means there are
// choices, not that a window is visible: it is also returned without a grid window or when the
// popup can't be created.
BOOL CLombPicker::OnPick(const CRect& rcButton, const CString& strText) {
  m_choices.clear();
  m_nSelected = -1;
  // The row fills the picker first (its prices, its lot); 0 means it has nothing to offer.
  if (m_pProvider != nullptr && m_pProvider->ProvidePickerData(this) == 0) {
    Hide();
    return FALSE;
  }
  BuildChoices(strText);
  if (m_choices.empty()) {
    Hide();
    return FALSE;
  }
  // The match is on text, not on value, so entries must be formatted as the cell shows them. With
  // equal entries the last one is selected.
  const CString typed = CString(strText).Trim();
  for (int i = 0; i < static_cast<int>(m_choices.size()); ++i)
    if (m_choices[i] == typed) m_nSelected = i;
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return TRUE;  // the list is kept, not shown
  if (m_pList == nullptr) m_pList = new CLombPickerList(this);
  if (m_pList->GetSafeHwnd() == nullptr &&
      !m_pList->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), "", WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                         m_pGrid->GetSafeHwnd(), nullptr))
    return TRUE;
  // Set on each opening, because the last deal's position changes with the prices. The static_cast
  // holds because m_pList is only ever created above, as a CLombPickerList.
  if (auto* price = dynamic_cast<CLombPricePicker2*>(this))
    static_cast<CLombPickerList*>(m_pList)->SetMarked(price->GetLastIndex());
  const int shown = std::min<int>(static_cast<int>(m_choices.size()), kMostShown);
  // The popup's right edge lines up with the button's and it grows to the left: a button 20 wide
  // ending at x = 500 gives a list from 404 to 500. The 2 added to the height makes room for the
  // border, so three entries need 3 * 18 + 2 = 56.
  const int width = std::max(rcButton.Width(), 96);
  m_pList->SetWindowPos(nullptr, rcButton.right - width, rcButton.bottom, width, shown * kEntryHeight + 2,
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // A reused window of unchanged size and place would otherwise keep showing the previous choices.
  m_pList->Invalidate();
  return TRUE;
}

// Without an item the record becomes null and the index -1, which makes a later Choose return
// FALSE.
void CLombPicker::SetTarget(const XTP_REPORTRECORDITEM_ARGS& args) {
  m_pTargetGrid = args.pControl;
  m_pTargetRecord = args.pItem != nullptr ? args.pItem->GetRecord() : nullptr;
  m_nTargetItem = args.pItem != nullptr ? args.pItem->GetIndex() : -1;
}

// An index out of range returns before Hide, so an open list stays open; any later failure leaves
// it closed with the cell untouched.
BOOL CLombPicker::Choose(int nIndex) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_choices.size())) return FALSE;
  CXTPReportControl* grid = m_pTargetGrid;
  Hide();
  // The row may have gone, or the grid been filled anew, since the list opened: only a record the
  // grid still holds is touched.
  if (!HoldsRecord(grid, m_pTargetRecord)) return FALSE;
  XTP_REPORTRECORDITEM_ARGS args;
  args.pControl = grid;
  args.pItem = m_pTargetRecord->GetItem(m_nTargetItem);
  // The row may be null for a record the grid holds but does not show; the item rectangle is then
  // left unset and the choice is still written.
  args.pRow = RowOf(grid, m_pTargetRecord);
  args.pColumn = grid->GetColumns() != nullptr ? grid->GetColumns()->Find(m_nTargetItem) : nullptr;
  if (args.pItem == nullptr) return FALSE;
  if (args.pRow != nullptr) args.rcItem = args.pRow->GetItemRect(args.pItem);
  // A copy, so the text stays valid if the edit or the parent's handler opens the picker again and
  // m_choices is rebuilt.
  const CString text = m_choices[nIndex];
  CXTPReportInplaceEdit* edit = grid->GetInplaceEdit();
  if (edit != nullptr && edit->GetSafeHwnd() != nullptr && edit->GetItem() == args.pItem) {
    // While the cell is being edited the choice goes through its editor, as typing does.
    auto* lomb = dynamic_cast<CLombInplaceEdit*>(edit);
    // The flag is up only across the two calls that write the choice. Editors of another class
    // have no such flag and are written the same way.
    if (lomb != nullptr) lomb->m_bPickerUpdate = TRUE;
    edit->SetEditText(text);
    args.pItem->OnValidateEdit(&args);
    if (lomb != nullptr) lomb->m_bPickerUpdate = FALSE;
  } else {
    // With no editor on this cell the item takes the text directly, and the parent's notification
    // and the redraw have to be issued here.
    args.pItem->OnEditChanged(&args, text);
    grid->SendMessageToParent(args.pRow, args.pItem, args.pColumn, (UINT)XTP_NM_REPORT_VALUECHANGED, nullptr);
    grid->RedrawControl();
  }
  return TRUE;
}

void CLombVolPicker::BuildChoices(const CString&) {
  static const int kCounts[] = {1, 2, 3, 4, 5, 10, 20, 50, 100, 200, 500};
  // A smallest lot equal to the unit or above it is not listed: a minimum of 100 with a unit of
  // 1000 puts "100" ahead of "1000".
  if (m_nMinLot > 0 && m_nMinLot < m_nUnit) {
    CString text;
    text.Format("%d", m_nMinLot);
    m_choices.push_back(text);
  }
  for (int n : kCounts) {
    // Widened before multiplying, since 500 units of a large lot can exceed an int.
    const long long v = static_cast<long long>(n) * m_nUnit;
    // The counts ascend, so the first one above the maximum ends the list: unit 1000 and maximum
    // 30000 give 1000 to 5000, 10000 and 20000, and stop at 50000.
    if (m_nMax > 0 && v > m_nMax) break;
    CString text;
    text.Format("%lld", v);
    m_choices.push_back(text);
  }
}

void CLombPricePicker2::SetPrices(const std::vector<double>& prices, int nDecimals, double dLast) {
  m_prices.clear();
  for (double p : prices)
    if (std::isfinite(p) && p > 0) m_prices.push_back(p);
  // Non-finite prices are already out, as NaN would break the ordering the sort relies on. Sorting
  // has to precede the removal of repeats, because std::unique compares neighbours only.
  std::sort(m_prices.begin(), m_prices.end(), [](double a, double b) { return a > b; });
  // Equal up to the shown decimals is one price.
  const double half = 0.5 * std::pow(10.0, -std::max(0, nDecimals));
  // Of prices that count as one the highest stays: with 2 decimals half is 0.005, so 10.503 and
  // 10.501 become 10.503.
  m_prices.erase(std::unique(m_prices.begin(), m_prices.end(), [half](double a, double b) { return std::fabs(a - b) < half; }),
                 m_prices.end());
  m_nDecimals = std::clamp(nDecimals, 0, 6);
  m_dLast = dLast;
}

// The index is valid for m_choices too, because BuildChoices adds one text per price in the same
// order.
int CLombPricePicker2::GetLastIndex() const {
  if (m_dLast <= 0) return -1;
  const double half = 0.5 * std::pow(10.0, -m_nDecimals);
  for (int i = 0; i < static_cast<int>(m_prices.size()); ++i)
    if (std::fabs(m_prices[i] - m_dLast) < half) return i;
  return -1;
}

void CLombPricePicker2::BuildChoices(const CString&) {
  for (double p : m_prices) {
    CString text;
    text.Format("%.*f", m_nDecimals, p);
    // The cell shows a price without trailing zeros; so does its list.
    if (text.Find('.') >= 0) {
      // Only a text with a decimal point is trimmed: "10.50" becomes "10.5" and "12.00" becomes
      // "12", while "100" shown without decimals would otherwise shrink to "1".
      text.TrimRight('0');
      text.TrimRight('.');
    }
    m_choices.push_back(text);
  }
}
