/*
 * Queries the fills of the selected account and shows them as a paged grid with a summary band.
 * MakeRequest sends the query and ParseResult turns the answer into m_fills and m_summary, the
 * state that the rows and the painted figures are drawn from. Changing the page sends no query: it
 * rebuilds the columns and then arranges the held fills anew through AddFillPageRecords. Column
 * visibility and sort live in one profile string with a section per page, read by BuildColumns and
 * written by SaveLayout. Stock and futures accounts share this path, and IsFutOpt picks the
 * request, the parser and the captions.
 */
#include "miratholm/trade/reports/CReportMatchView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/reports/CReportOIView.h"
#include "miratholm/trade/reports/ReportFrame.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CReportMatchView, CViewTitleBase)

void RegisterReportViewClasses() {
  // The volatile elements force the two stores to be kept, and with them the references to both
  // classes, even though nothing reads the array.
  [[maybe_unused]] static CRuntimeClass* volatile classes[2];
  classes[0] = RUNTIME_CLASS(CReportMatchView);
  classes[1] = RUNTIME_CLASS(CReportOIView);
}

namespace {

// The report's texts are written here in UTF-8; the windows show the program's code page.
CString Text(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

constexpr char kLayoutSection[] = "ReportViewProperty";

// The grid's columns by item index: key, caption, width, right-aligned.
struct ColumnDef {
  const char* key;
  const char* caption;
  int width;
  bool right;
};
// The position in this table is the column's item index, and other code uses it by number:
// MakeTexts fills cells 0 to 10, and BuildColumns treats index 0 and the last index specially. A
// column inserted in the middle shifts them, so those places must change with it.
const ColumnDef kColumns[] = {
    {"TIME", "成交時間", 80, false}, {"NO", "委託書號", 80, false}, {"BS", "買賣", 44, false},
    {"ID", "商品代號", 80, false},   {"NAME", "商品名稱", 100, false}, {"QTY", "成交量", 70, true},
    {"PRICE", "成交價", 80, true},   {"AMT", "成交金額", 100, true}, {"FEE", "手續費", 70, true},
    {"TAX", "交易稅", 70, true},     {"CNT", "筆數", 44, true},
};
constexpr int kColumnCount = static_cast<int>(sizeof kColumns / sizeof kColumns[0]);

// Each page's stored-layout name and title.
const char* PageName(int page) {
  // These names pick the page's section in the stored layout, so renaming one cuts that page off
  // from what was saved under the old name. Page 1 and numbers outside 2 to 5, such as the initial
  // 0, take the default.
  switch (page) {
    case 2: return "CMatchQueryData";
    case 3: return "CMatchTradeMergerData";
    case 4: return "CMatchArrangeByAuthNoData";
    case 5: return "CMatchStatisticsByBSData";
    default: return "CMatchSortDataTime";
  }
}
const char* PageTitle(int page) {
  switch (page) {
    case 2: return "成交查詢";
    case 3: return "成交彙總（依委託）";
    case 4: return "成交明細（依委託書號）";
    case 5: return "成交統計（依買賣）";
    default: return "委託成交（依時間）";
  }
}

// The format must take exactly one double, since the value is passed on as a variadic argument.
CString Grouped(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return COrderUtil::ConvertNumber(text, -1);
}
CString Count(long long value) {
  CString text;
  text.Format("%lld", value);
  return COrderUtil::ConvertNumber(text, -1);
}
CString PriceText(double price) {
  CString text;
  // 12.50 loses one zero and becomes 12.5. 100.00 goes through 100.0 and 100. to 100, and there
  // the trimming ends, because without a point the zeros belong to the number itself; otherwise
  // 100 would shrink to 1.
  text.Format("%.2f", price);
  // Whole prices without their zeros, others with at most two decimals.
  while (text.Find('.') >= 0 && (text.Right(1) == "0" || text.Right(1) == ".")) {
    const bool dot = text.Right(1) == ".";
    text = text.Left(text.GetLength() - 1);
    if (dot) break;
  }
  return text;
}
// A side other than B or S gives an empty cell.
CString SideText(char side) { return side == 'B' ? Text("買") : side == 'S' ? Text("賣") : CString(); }

// The cells' texts of a page row, by column: the row's own strings where a cell shows one as it
// is, the texts made for it otherwise.
struct RowTexts {
  // The cells are bare pointers into these strings or into the row's own, so a RowTexts is usable
  // only while both it and its FillReportRow are alive and unchanged.
  CString made[kColumnCount];
  LPCTSTR cells[kColumnCount] = {};
};

// A NaN also matches another NaN of the same bits here, which == would never allow, so its text
// can be reused too.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A row's cells' texts. With `prev` (the row before it in the same group, and that row's texts,
// which it takes over) a cell whose value is the same takes the text already made: the fills of
// one order share its side and mostly their quantity, fee and tax, so a group formats each of
// them once rather than once a fill. Doubles compare by their bits, so that a -0 is never shown
// as a 0 made before it.
void MakeTexts(const FillReportRow& row, bool bGroup, const FillReportRow* prev, RowTexts* prevTexts, RowTexts* out) {
  // prev and prevTexts must be both null or both set: the comparisons below test only p before
  // they read prev.
  CString* t = out->made;
  CString* p = prevTexts ? prevTexts->made : nullptr;
  // Taking over moves the string out of the previous row's texts, so that row's record has to be
  // built before this runs for the next row. An empty previous text is made again, since it may be
  // one that was never filled.
  auto make = [&](int k, bool same, auto text) {
    if (p && same && !p[k].IsEmpty()) t[k] = std::move(p[k]);
    else t[k] = text();
  };
  make(2, p && prev->cSide == row.cSide, [&] { return SideText(row.cSide); });
  make(5, p && prev->nQty == row.nQty, [&] { return Count(row.nQty); });
  // A side's sum spans symbols: an average price of it would mean nothing.
  if (bGroup && row.strSymbol.IsEmpty()) t[6] = CString();
  else make(6, p && SameBits(prev->dPrice, row.dPrice), [&] { return PriceText(row.dPrice); });
  make(7, p && SameBits(prev->dAmount, row.dAmount), [&] { return Grouped("%.0f", row.dAmount); });
  make(8, p && SameBits(prev->dFee, row.dFee), [&] { return Grouped("%.0f", row.dFee); });
  make(9, p && prev->nTax == row.nTax, [&] { return Count(row.nTax); });
  // A plain row shows its count only when it stands for several fills: a merged order of 3 fills
  // shows 3, a single fill shows nothing. Group rows show it even for one.
  if (bGroup || row.nFills > 1) make(10, p && prev->nFills == row.nFills, [&] { return Count(row.nFills); });
  else t[10] = CString();
  // The pointers are taken after the strings are final, because assigning to a string may move its
  // buffer. The four lines after the loop must follow it: they replace the pointers to the empty
  // made texts of columns 0, 1, 3 and 4 with the row's own strings.
  for (int k = 0; k < kColumnCount; ++k) out->cells[k] = t[k].GetString();
  out->cells[0] = row.strTime;
  out->cells[1] = row.strOrderNo;
  out->cells[3] = row.strSymbol;
  out->cells[4] = row.strName;
}

// A grid record of a page row and its texts; group rows carry their rows as children.
CXTPReportRecord* RecordOf(const FillReportRow& row, const RowTexts& texts) {
  // The record is not deleted here: it is handed to the caller, which adds it to a parent record
  // or to the grid.
  auto* rec = new CXTPReportRecord;
  for (LPCTSTR t : texts.cells) rec->AddItem(new CXTPReportRecordItemText(t));
  if (row.children.empty()) return rec;
  CXTPReportRecords* childs = rec->GetChilds();
  // Two buffers take turns so that a row's texts and its predecessor's exist together without one
  // set per child: child 0 fills made[0], child 1 reads made[0] and fills made[1], child 2 reads
  // made[1] and fills made[0] again.
  RowTexts made[2];
  for (size_t i = 0; i < row.children.size(); ++i) {
    const bool first = i == 0;
    // Children are made as plain rows even under a group, so their price is shown and their count
    // stays blank for a single fill.
    MakeTexts(row.children[i], false, first ? nullptr : &row.children[i - 1], first ? nullptr : &made[(i + 1) % 2],
              &made[i % 2]);
    childs->Add(RecordOf(row.children[i], made[i % 2]));
  }
  return rec;
}

// A grid record of a page row.
CXTPReportRecord* MakeRecord(const FillReportRow& row, bool bGroup) {
  // The texts stay in this frame until RecordOf returns, as the cells it reads point into them.
  RowTexts texts;
  MakeTexts(row, bGroup, nullptr, nullptr, &texts);
  return RecordOf(row, texts);
}

}  // namespace

// Only appends records. The caller empties the grid first and calls Populate afterwards, as
// ShowRows does. The page number is normalised here, so a raw value may be passed.
void AddFillPageRecords(CXTPReportControl& grid, int nPage, const std::vector<ReportFill>& fills) {
  const int page = NormalizeFillPage(nPage);
  const bool grouped = page == 4 || page == 5;
  for (const FillReportRow& row : BuildFillPage(page, fills)) grid.AddRecord(MakeRecord(row, grouped));
}

BEGIN_MESSAGE_MAP(CReportMatchView, CViewTitleBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(kReportPageButtonId, OnPageButton)
END_MESSAGE_MAP()

CReportMatchView::CReportMatchView() {
  m_bAutoQuery = true;
  SetTitleText(Text("成交回報"));
}

const std::vector<CString>& CReportMatchView::ColumnKeys() {
  // Built once on the first call and in the order of kColumns, so that key i belongs to the column
  // with item index i.
  static const std::vector<CString> keys = [] {
    std::vector<CString> k;
    for (const ColumnDef& c : kColumns) k.emplace_back(c.key);
    return k;
  }();
  return keys;
}

CString CReportMatchView::LayoutName() const { return PageName(m_nPage); }
CString CReportMatchView::GetPageTitle() const { return Text(PageTitle(m_nPage)); }

void CReportMatchView::SetTradeType(DWORD dwType) {
  // Has to be read before the base class stores the new type, or a change between stock and
  // futures could not be seen.
  const BOOL wasFutOpt = IsFutOpt();
  CViewTitleBase::SetTradeType(dwType);
  SetTitleText(Text(IsFutOpt() ? "期權成交回報" : "成交回報"));
  if (wasFutOpt != IsFutOpt()) {
    // The held fills were read by the other market's parser and would appear under the wrong
    // captions, so they are dropped. A change between two types that are both not 1 keeps them.
    ClearData();
    if (GetSafeHwnd() != nullptr) ShowActiveService();
  }
}

int CReportMatchView::OnCreate(LPCREATESTRUCT lpcs) {
  // The base class creates its part first. Returning -1 from here or from a failed child window
  // below makes the creation of the whole window fail.
  if (CViewTitleBase::OnCreate(lpcs) == -1) return -1;
  // The page is the main frame's, shared with the frame's other fill reports.
  if (const IReportFrame* frame = ReportFrameOf(this)) m_nPage = NormalizeFillPage(frame->GetReportFillPage());
  // A negative height asks for the character height without internal leading. The bold font reuses
  // the structure with only weight and height changed.
  LOGFONT lf{};
  lf.lfHeight = -13;
  lf.lfCharSet = DEFAULT_CHARSET;
  m_font.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  lf.lfHeight = -15;
  m_boldFont.CreateFontIndirect(&lf);
  // Created with an empty rectangle, as Layout gives the grid and the button their places once a
  // size arrives.
  if (!m_grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), this, kFillReportGridId))
    return -1;
  if (!m_pageButton.Create(Text("下一頁"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                           kReportPageButtonId))
    return -1;
  // Needs both the grid window and the page number set above: without the window it returns at
  // once, and the page decides which layout is read.
  BuildColumns();
  return 0;
}

void CReportMatchView::BuildColumns() {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  // The columns are made anew for the page, so a visibility or sort that was not saved is lost
  // here.
  m_grid.GetColumns()->Clear();
  CWinApp* app = AfxGetApp();
  const CString stored = app != nullptr ? app->GetProfileString(kLayoutSection, "CReportMatchView", "") : CString();
  const ColumnLayout layout = ParseLayoutSection(stored, LayoutName(), ColumnKeys());
  for (int i = 0; i < kColumnCount; ++i) {
    auto* col = new CXTPReportColumn(i, Text(kColumns[i].caption), kColumns[i].width);
    col->SetAlignment(kColumns[i].right ? DT_RIGHT : DT_LEFT);
    // The count column belongs to the pages that sum fills.
    const bool sums = m_nPage >= 3;
    // A column shows only if the stored layout and the page both allow it. On page 2 the count
    // column stays hidden even when the layout has it visible, and on page 5 the time column is
    // hidden because a sum per side has no single time.
    col->SetVisible(layout.visible[(size_t)i] && (i != kColumnCount - 1 || sums) && (i != 0 || m_nPage != 5));
    m_grid.AddColumn(col);
  }
  // A negative key means that no sort is stored. A positive direction is ascending, matching the 1
  // and -1 that SaveLayout writes.
  if (layout.nSortKey >= 0)
    m_grid.GetColumns()->SetSortColumn(m_grid.GetColumns()->Find(layout.nSortKey), layout.nSortDir > 0);
}

void CReportMatchView::SaveLayout() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || m_grid.GetSafeHwnd() == nullptr) return;
  ColumnLayout layout;
  CXTPReportColumns* cols = m_grid.GetColumns();
  // Goes by item index and not by position on screen, so the flags line up with ColumnKeys
  // whatever order the columns stand in. A column that is not found counts as visible.
  for (int i = 0; i < kColumnCount; ++i) {
    CXTPReportColumn* col = cols->Find(i);
    layout.visible.push_back(col == nullptr || col->IsVisible());
  }
  CXTPReportColumnOrder* order = cols->GetSortOrder();
  // Only the first column of the sort order is kept; further ones are not stored.
  if (order != nullptr && order->GetCount() > 0) {
    layout.nSortKey = order->GetAt(0)->GetItemIndex();
    layout.nSortDir = order->GetAt(0)->IsSortedIncreasing() ? 1 : -1;
  }
  // The string also holds the other pages' sections, so it is read again and only this page's
  // section is replaced before it is written back.
  const CString stored = app->GetProfileString(kLayoutSection, "CReportMatchView", "");
  app->WriteProfileString(kLayoutSection, "CReportMatchView",
                          ReplaceLayoutSection(stored, BuildLayoutSection(LayoutName(), ColumnKeys(), layout), LayoutName()));
}

BOOL CReportMatchView::ToggleColumn(int nItem) {
  CXTPReportColumn* col = m_grid.GetSafeHwnd() != nullptr ? m_grid.GetColumns()->Find(nItem) : nullptr;
  if (col == nullptr) return FALSE;
  // Only hiding can be refused: with one column left the count is 1 and nothing changes, which
  // keeps a header to click on. Showing a column skips this check.
  if (col->IsVisible()) {
    int shown = 0;
    for (int i = 0; i < m_grid.GetColumns()->GetCount(); ++i) shown += m_grid.GetColumns()->GetAt(i)->IsVisible() ? 1 : 0;
    if (shown <= 1) return FALSE;
  }
  col->SetVisible(!col->IsVisible());
  // Must follow SetVisible, since SaveLayout reads the visibility back from the grid's columns.
  SaveLayout();
  m_grid.Populate();
  if (m_nPage == 4 || m_nPage == 5) m_grid.ExpandAll();
  return TRUE;
}

BOOL CReportMatchView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Saves and then goes on, so the base class still gets the sort notification.
  if (hdr != nullptr && hdr->idFrom == kFillReportGridId && hdr->code == XTP_NM_REPORT_SORTORDERCHANGED) SaveLayout();
  // A right click on the header: the column menu, a checked item a shown column.
  if (hdr != nullptr && hdr->idFrom == kFillReportGridId && hdr->code == XTP_NM_REPORT_HEADER_RCLICK) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    CMenu menu;
    if (menu.CreatePopupMenu()) {
      // Command ids are the item index plus one, because TrackPopupMenu returns 0 when the menu is
      // dismissed. Column 0 is therefore command 1, and chosen - 1 leads back to it.
      for (int i = 0; i < kColumnCount; ++i)
        if (CXTPReportColumn* col = m_grid.GetColumns()->Find(i))
          menu.AppendMenu(MF_STRING | (col->IsVisible() ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1), col->GetCaption());
      const int chosen = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, nm->pt.x, nm->pt.y, this));
      menu.DestroyMenu();
      if (chosen > 0) ToggleColumn(chosen - 1);
    }
    *pResult = 1;
    return TRUE;
  }
  return CViewTitleBase::OnNotify(wParam, lParam, pResult);
}

void CReportMatchView::NextPage() {
  // The page is set first because BuildColumns and ShowRows both read it, and the columns come
  // before the rows so that these appear under the new page's visibility and sort. The repaint is
  // for the title and the page indicator, which are painted and not child windows.
  m_nPage = NextFillPage(m_nPage);
  if (IReportFrame* frame = ReportFrameOf(this)) frame->SetReportFillPage(m_nPage);
  BuildColumns();
  ShowRows();
  Invalidate(FALSE);
}

void CReportMatchView::OnPageButton() { NextPage(); }

void CReportMatchView::ClearData() {
  // Also works before the window exists, as SetTradeType may call it then: ShowRows returns
  // without a grid, and the repaint is guarded.
  m_fills.clear();
  m_summary = FillSummary();
  ShowRows();
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CReportMatchView::ShowRows() {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  // The bracket keeps the grid from drawing while it is empty or half filled. Populate turns the
  // records into rows, so the groups can be expanded only after it.
  m_grid.BeginUpdate();
  m_grid.ResetContent(FALSE);
  const bool grouped = m_nPage == 4 || m_nPage == 5;
  AddFillPageRecords(m_grid, m_nPage, m_fills);
  m_grid.Populate();
  if (grouped) m_grid.ExpandAll();
  m_grid.EndUpdate();
}

BOOL CReportMatchView::MakeRequest() {
  // ParseResult makes the same choice by IsFutOpt, so the request and the parser must stay paired.
  if (IsFutOpt())
    return SendAccountsRequest(
        [](ITSObject* ts, ITSRequest** request) { return YorvPRequest_TFXQueryMatch(ts, request, nullptr); });
  return SendAccountsRequest(
      [](ITSObject* ts, ITSRequest** request) { return YorvPRequest_QueryMatch(ts, request, nullptr); });
}

int CReportMatchView::ParseResult(ITSResult* pResult) {
  CPtrArray records;
  // An answer that cannot be read leaves the report as it was.
  const BOOL read = IsFutOpt() ? YorvPResult_TFXQueryMatch(pResult, &records) : YorvPResult_QueryMatch(pResult, &records);
  if (pResult == nullptr || !read) return 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  // Emptied first, so that an answer without a server time does not keep the time of the one
  // before.
  m_strServerTime.Empty();
  if (pResult->GetServerTime(&y, &mo, &d, &h, &mi, &sec))
    m_strServerTime.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, sec);
  // Collected aside and moved into m_fills after the loop, so the old fills stay whole until the
  // new list is complete.
  std::vector<ReportFill> fills;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
    COrder order;
    if (rec == nullptr) continue;
    ReportFill f;
    if (IsFutOpt()) {
      // A record that cannot be imported is left out, so the count returned may be lower than the
      // number of records.
      if (!order.ImportFutOptQueryMatchData(rec)) continue;
      f.dFee = static_cast<double>(order.IntAmt[0]);
      f.nTax = order.IntAmt[1];
    } else {
      if (!order.ImportMatchResData(rec)) continue;
      // The fill's amount (7), fee (11) and tax (12).
      const CString amount = rec->Field(7), fee = rec->Field(11), tax = rec->Field(12);
      f.dAmount = amount.IsEmpty() ? 0 : std::atof(amount.GetString());
      f.dFee = fee.IsEmpty() ? 0 : std::atof(fee.GetString());
      f.nTax = tax.IsEmpty() ? 0 : std::atoll(tax.GetString());
    }
    // An order time of 0 leaves the text empty. Other times are shown in the local time zone of
    // the process, and the eight characters with their terminator fit the buffer.
    if (order.OrderTime != 0) {
      std::tm local{};
      localtime_r(&order.OrderTime, &local);
      char buf[16];
      std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
      f.strTime = buf;
    }
    f.strOrderNo = order.OrderNo;
    f.cSide = order.BS;
    f.strSymbol = order.ProdID;
    // A name that only repeats the code is left blank, so the grid does not show the code twice.
    f.strName = order.ProdName != order.ProdID ? order.ProdName : CString();
    f.nQty = order.MatchVol;
    f.dPrice = order.Price;
    // Futures fills carry no amount: price times contracts stands for it.
    if (IsFutOpt()) f.dAmount = order.Price * order.MatchVol;
    fills.push_back(f);
  }
  m_fills = std::move(fills);
  // Summed from the new fills, so it has to come after the move.
  m_summary = SummarizeFills(m_fills);
  ShowRows();
  Invalidate(FALSE);
  return static_cast<int>(m_fills.size());
}

int CReportMatchView::UpdateDisplay() {
  // The rows were already shown by ParseResult; only the time is left to set.
  SetUpdateTime(m_strServerTime);
  return static_cast<int>(m_fills.size());
}

CString CReportMatchView::GetSummaryCaption(int nRow, int nFigure) const {
  static const char* const kCaptions[2][3] = {{"買進股數", "買進金額", "手續費"}, {"賣出股數", "賣出金額", "淨收付"}};
  static const char* const kFutCaptions[2][3] = {{"買進口數", "買進筆數", "手續費"}, {"賣出口數", "賣出筆數", "交易稅"}};
  // Checked before the tables are indexed, so a row or figure out of range gives an empty text.
  if (nRow < 0 || nRow > 1 || nFigure < 0 || nFigure > 2) return CString();
  return Text(IsFutOpt() ? kFutCaptions[nRow][nFigure] : kCaptions[nRow][nFigure]);
}

CString CReportMatchView::GetSummaryValue(int nRow, int nFigure) const {
  // The positions here must match those in GetSummaryCaption. Row 1, figure 2 is the net amount
  // for stocks but the tax for futures.
  const FillSummary& s = m_summary;
  if (nRow < 0 || nRow > 1 || nFigure < 0 || nFigure > 2) return CString();
  if (IsFutOpt()) {
    const CString v[2][3] = {{Count(s.nBuyQty), Count(s.nBuyFills), Grouped("%.0f", s.dFees)},
                             {Count(s.nSellQty), Count(s.nSellFills), Count(s.nTaxes)}};
    return v[nRow][nFigure];
  }
  const CString v[2][3] = {{Count(s.nBuyQty), Grouped("%.0f", s.dBuyAmount), Grouped("%.0f", s.dFees)},
                           {Count(s.nSellQty), Grouped("%.0f", s.dSellAmount), Grouped("%.0f", s.Net())}};
  return v[nRow][nFigure];
}

void CReportMatchView::OnSize(UINT nType, int cx, int cy) {
  CViewTitleBase::OnSize(nType, cx, cy);
  // A minimised or empty window keeps its last rectangles.
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  Layout(cx, cy);
}

void CReportMatchView::Layout(int cx, int cy) {
  const int line = 22;
  CRect area(2, GetTitleHeight() + 2, cx - 2, cy - 2);
  if (area.IsRectEmpty()) area.SetRectEmpty();
  m_rcTitle = area;
  m_rcTitle.bottom = std::min<int>(area.bottom, area.top + line);
  area.top = m_rcTitle.bottom;
  m_rcAccount = area;
  m_rcAccount.bottom = std::min<int>(area.bottom, area.top + line);
  area.top = m_rcAccount.bottom;
  m_rcSummary = area;
  // In a low window the summary starts no higher than the account line's end, so the grid shrinks
  // to nothing before the strips overlap.
  m_rcSummary.top = std::max<int>(area.top, area.bottom - 2 * line);
  area.bottom = m_rcSummary.top;
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.MoveWindow(area);
  if (m_pageButton.GetSafeHwnd() != nullptr)
    m_pageButton.MoveWindow(CRect(m_rcAccount.right - 70, m_rcAccount.top, m_rcAccount.right, m_rcAccount.bottom));
  Invalidate(FALSE);
}

void CReportMatchView::PaintBackground(CDC* pDC, const CRect& rc) {
  CViewTitleBase::PaintBackground(pDC, rc);
  CFont* old = pDC->SelectObject(&m_boldFont);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetColor(7));
  const CString indicator = FillPageIndicator(m_nPage);
  // Measured while the bold font is selected, the one it is drawn with. The title's rectangle is
  // then cut short by this width and 4 pixels, so a long title cannot run into the indicator.
  const int w = pDC->GetTextExtent(indicator).cx;
  CRect left = m_rcTitle;
  left.right -= w + 4;
  pDC->DrawText(GetPageTitle(), left, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  pDC->DrawText(indicator, m_rcTitle, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  pDC->SelectObject(&m_font);
  const TradeAccount* account = GetSelectedAccount();
  CString line = Text("帳號：");
  if (account != nullptr) line += account->strDisplay;
  pDC->DrawText(line, m_rcAccount, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  // Two rows of three captioned figures.
  for (int r = 0; r < 2; ++r)
    for (int f = 0; f < 3; ++f) {
      // Integer thirds: a band 303 wide gives cells 101 apart, each ending 8 pixels early as a
      // gap. Caption and value share a cell, one on its left and one on its right.
      const int width = m_rcSummary.Width() / 3;
      CRect cell(m_rcSummary.left + f * width, m_rcSummary.top + r * (m_rcSummary.Height() / 2),
                 m_rcSummary.left + (f + 1) * width - 8, m_rcSummary.top + (r + 1) * (m_rcSummary.Height() / 2));
      pDC->SetTextColor(GetColor(17));
      pDC->DrawText(GetSummaryCaption(r, f), cell, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      pDC->SetTextColor(r == 0 ? RGB(200, 0, 0) : RGB(0, 128, 0));
      pDC->DrawText(GetSummaryValue(r, f), cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
  // The old font goes back in, so the device context does not keep a font that belongs to this
  // view.
  pDC->SelectObject(old);
}
