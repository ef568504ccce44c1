// The point-and-figure chart as a surface of the drawing tools: one area ("3", the grid) in which
// a visible column stands for a bar and a box price for a value. A column is found again by its
// date and its sequence among the columns of that date.
#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/COXChartWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"

// Gives 0 when the window has no settings, so callers can compare the frequency or pass it on
// without a null check.
int COXChartWnd::ChartFreq() {
  CKChartModeData* settings = GetModeData();
  return settings ? settings->GetFreq() : 0;
}

// The area methods answer only on a grid of at least three rows and three columns; on a smaller
// one, hit tests and anchor lookups fail.
BOOL COXChartWnd::HasToolGrid() const { return m_nRows >= 3 && m_nCols >= 3; }

// The upper bound for a bar index here: the window can hold fewer columns than fit, or none.
// Callers that clamp to VisibleColumns() - 1 must first check for zero, since std::clamp needs a
// low bound not above the high one.
int COXChartWnd::VisibleColumns() const { return std::min(m_data.GetVisibleCount(), m_nCols); }

// The price at the foot of the last row shown. m_nViewTop is the price at the head of row 0, so
// with a view top of 1100000, boxes of 2000, top row 5 and 20 rows it is 1100000 - 2000 * 25 =
// 1050000. It is held at zero.
int COXChartWnd::ViewBottomPrice() const {
  return std::max(0, m_nViewTop - m_data.GetBoxSize() * (m_nTopRow + m_nRows));
}

// nTime carries the column's sequence within its date, not a time of day; the lookups below
// compare it as such. Where no column exists at the index, the index and value are still stored
// and the rest is zero.
void COXChartWnd::FillColumnPos(int index, double value, CToolChartPos* out) const {
  const COXColumn* col = m_data.GetVisibleColumn(index);
  out->nBar = index;
  out->dValue = value;
  out->nDate = col ? col->date : 0;
  out->nTime = col ? col->sequence : 0;
  out->anBarValue[0] = col ? col->open : 0;
  out->anBarValue[1] = col ? col->top : 0;
  out->anBarValue[2] = col ? col->bottom : 0;
  out->anBarValue[3] = col ? col->close : 0;
}

BOOL COXChartWnd::GetAreaRect(RECT* out, int) {
  if (!out || !HasToolGrid()) return FALSE;
  *out = m_rcGrid;
  return TRUE;
}

BOOL COXChartWnd::GetAreaName(int area, CString* out) {
  if (!out || area != 0) return FALSE;
  *out = "3";
  return TRUE;
}

// A null out turns the call into a plain test of whether the area exists, as DrawGridTools uses
// it.
BOOL COXChartWnd::GetAreaInfo(int area, CToolAreaInfo* out) {
  if (area != 0 || !HasToolGrid() || !GetModeData()) return FALSE;
  if (out) {
    *out = CToolAreaInfo();
    out->rect = m_rcGrid;
    out->anScale[0] = m_rcGrid.left;
    out->anScale[1] = m_rcGrid.top;
    // The left edge of the last cell, not the grid's right edge: with left 0, cells of 8 and 50
    // columns it is 392.
    out->anScale[2] = m_rcGrid.left + GetCellSize() * (m_nCols - 1);
    out->anScale[3] = m_rcGrid.bottom;
    out->nFreq = ChartFreq();
  }
  return TRUE;
}

// Returns the area's index, so 0 is a hit and -1 a miss. PtInRect leaves out the right and bottom
// edges.
int COXChartWnd::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL) {
  if (!pt || !HasToolGrid() || !GetModeData() || !CRect(m_rcGrid).PtInRect(*pt)) return -1;
  if (out) GetAreaInfo(0, out);
  return 0;
}

// Points outside the grid are accepted and taken to the nearest column and row, so callers that
// care must hit-test first. With cells of 8 and the grid at 0, x = 43 gives column 5 and x = -20
// gives column 0.
BOOL COXChartWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  if (area != 0 || !pt || !out || !HasToolGrid() || !m_data.IsReady() || VisibleColumns() <= 0) return FALSE;
  const int c = GetCellSize();
  const int col = std::clamp(static_cast<int>((pt->x - m_rcGrid.left) / c), 0, VisibleColumns() - 1);
  const int row = std::clamp(static_cast<int>((pt->y - m_rcGrid.top) / c), 0, m_nRows - 1);
  // The row under the point counts from the first row shown; adding m_nTopRow counts it from
  // m_nViewTop.
  FillColumnPos(col, RowPrice(row + m_nTopRow), out);
  return TRUE;
}

BOOL COXChartWnd::FormatAreaValue(int area, double value, CString* out) {
  CStockKey* key = GetStockKey();
  if (area != 0 || !out || !key) return FALSE;
  // Prices are held in ten-thousandths: 1005000 with two decimals reads 100.50.
  out->Format("%.*f", key->GetDecimalPt(), value * 0.0001);
  return TRUE;
}

// Without clamp, a position outside the columns or prices shown fails and out stays untouched.
// With clamp it is drawn to the nearest edge and the call succeeds, provided there is a grid with
// columns.
BOOL COXChartWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  if (area != 0 || !out || !pos || !HasToolGrid() || !m_data.IsReady() || VisibleColumns() <= 0) return FALSE;
  const int c = GetCellSize(), box = std::max(1, m_data.GetBoxSize());
  const int topPrice = m_nViewTop - box * m_nTopRow;
  if (!clamp && (pos->nBar < 0 || pos->nBar >= VisibleColumns() || pos->dValue < ViewBottomPrice() ||
                 pos->dValue > topPrice))
    return FALSE;
  int x = m_rcGrid.left + c / 2 + c * pos->nBar;
  // The division is done in double, so a value between two box lines lands inside its cell: 5000
  // below topPrice with boxes of 2000 and cells of 8 is 2.5 * 8 = 20 pixels down. The x above is
  // the middle of the cell.
  int y = m_rcGrid.top + static_cast<int>((topPrice - pos->dValue) / box * c);
  const int firstX = m_rcGrid.left + c / 2, lastX = firstX + c * (VisibleColumns() - 1);
  const int bottomY = m_rcGrid.top + c * m_nRows;
  const BOOL inside = x >= firstX && x <= lastX && y >= m_rcGrid.top && y <= bottomY;
  if (clamp) {
    x = std::clamp(x, firstX, lastX);
    y = std::clamp(y, static_cast<int>(m_rcGrid.top), bottomY);
  }
  *out = {x, y};
  return clamp || inside;
}

// Searches the visible columns only, so an anchor scrolled out of view is not found. inRange is
// cleared first and is therefore valid on every return.
BOOL COXChartWnd::ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out,
                                BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  if (area != 0 || !out || freq != ChartFreq() || !m_data.IsReady() || !HasToolGrid()) return FALSE;
  const int p = static_cast<int>(value);
  for (int i = 0; i < VisibleColumns(); ++i) {
    const COXColumn* col = m_data.GetVisibleColumn(i);
    if (!col) continue;
    // A date of -10 asks for a column by price: the leftmost one whose boxes span it. Otherwise
    // date and sequence must both match, as several columns can share a date.
    const bool match = date == -10 ? (col->bottom <= p && p <= col->top) : (col->date == date && col->sequence == time);
    if (!match) continue;
    FillColumnPos(i, p, out);
    // Found by price, the position keeps the date and sequence it was asked with.
    if (date == -10) {
      out->nDate = date;
      out->nTime = time;
    }
    if (inRange) *inRange = TRUE;
    return TRUE;
  }
  return FALSE;
}

void COXChartWnd::OnInspectorMoved(int area, const CToolChartPos* pos) {
  if (area != 0 || !pos || !HasToolGrid() || !m_data.IsReady() || VisibleColumns() <= 0) return;
  // The column positions carry the column's sequence where bars carry their time.
  const COXColumn* last = nullptr;
  // Empty slots at the right are passed over. If no column is found, last stays null and following
  // is switched off.
  for (int i = VisibleColumns() - 1; i >= 0 && !last; --i) last = m_data.GetVisibleColumn(i);
  SetFollowLastBar(last && last->date == pos->nDate && last->sequence == pos->nTime);
}

// The tool is released and bound again before it is given the last column's value, and the refresh
// comes after that. The value is the end the column moves towards: the top for kind 1, the bottom
// otherwise.
void COXChartWnd::OnSubChartChange(BOOL anchor) {
  const int visible = VisibleColumns();
  if (anchor && m_data.IsReady() && visible > 0) {
    const COXColumn* col = m_data.GetVisibleColumn(visible - 1);
    if (col) {
      ReleaseTool();
      BindCurrentTool();
      NotifyToolLastValue(0, col->kind == 1 ? col->top : col->bottom, col->date, col->sequence);
      RefreshToolAfterData(TRUE);
    }
  }
  SetFollowLastBar(anchor);
}

// A non-zero bars moves by columns and takes the value from the column reached, ignoring steps.
// With bars zero the value moves by whole boxes, a positive steps lowering it: 1005000 less one
// box of 2000 is 1003000.
BOOL COXChartWnd::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) {
  if (area != 0 || !pos || !out || !HasToolGrid() || !m_data.IsReady() || VisibleColumns() <= 0) return FALSE;
  int index = pos->nBar + bars;
  if (index < 0) {
    // A step past the left edge scrolls the window by one column and stays on the edge cell,
    // unless the oldest column is already the first one shown.
    if (!(m_data.IsAtOldest() && m_data.GetFirstVisible() == 0)) ScrollColumns(-1);
    index = 0;
  } else if (index >= VisibleColumns()) {
    int newer = 0;
    // A zero count alone decides nothing here: the newest history must also be held. Otherwise the
    // window scrolls on by one.
    if (!(m_data.IsAtNewest() && m_data.GetNewerCount(&newer) && newer == 0)) ScrollColumns(1);
    index = VisibleColumns() - 1;
  }
  // Looked up after the scrolling above, because the same index then stands for another column.
  const COXColumn* col = m_data.GetVisibleColumn(index);
  if (!col) return FALSE;
  const int box = std::max(1, m_data.GetBoxSize());
  double value = bars ? (col->kind == 1 ? col->top : col->bottom) : static_cast<int>(pos->dValue - box * steps);
  // A value beyond the rows shown moves the rows to it: a column reached by a column step comes
  // into view whole where it can (an O column with its bottom at the view's foot, an X column
  // with its top at the view's head); a row step brings the value just into view.
  const int topPrice = m_nViewTop - box * m_nTopRow, bottomPrice = ViewBottomPrice();
  // Counted from m_nViewTop, not from the first row shown: 40000 below it with boxes of 2000 is
  // row 20. ScrollRows takes a difference, hence the m_nTopRow subtracted from each target row
  // below.
  const int row = static_cast<int>((m_nViewTop - value) / box);
  const bool oColumn = bars != 0 && col->kind == 0, xColumn = bars != 0 && col->kind == 1;
  if (value > topPrice) {
    // A value above the whole price range is cut to the top line shown instead of scrolling. For
    // an O column at row 20 with 15 rows, the new top row is 6, which makes row 20 the last one
    // shown.
    if (value > m_nViewTop) value = topPrice;
    else ScrollRows((oColumn ? (row < m_nRows ? 0 : row - m_nRows + 1) : row) - m_nTopRow);
  } else if (value <= bottomPrice) {
    // With 15 rows and a value at row 20, a row step makes 5 the top row, so the value lies on the
    // foot line of the last row; an O column takes 6 and an X column takes 20.
    if (value < m_nViewBottom - box) value = bottomPrice;
    else
      ScrollRows((xColumn ? row : oColumn ? (row < m_nRows ? 0 : row - m_nRows + 1) : (row <= m_nRows ? 0 : row - m_nRows)) -
                 m_nTopRow);
  }
  FillColumnPos(index, value, out);
  // A stepped position carries the column's high and low where a pointed one has its top and
  // bottom box prices.
  out->anBarValue[1] = col->high;
  out->anBarValue[2] = col->low;
  int newer = 0;
  // The count is asked again because the scrolling above may have changed it. Following needs both
  // the last visible column and nothing newer behind it.
  SetFollowLastBar(m_data.GetNewerCount(&newer) && newer == 0 && index == VisibleColumns() - 1);
  return TRUE;
}

void COXChartWnd::FormatStatusText(int area, const CToolChartPos* pos, CString* out) {
  // The column's tip: the symbol's name, the column's date, open, high, low and close.
  CStockKey* key = GetStockKey();
  if (area != 0 || !pos || !out || !key || !m_data.IsReady()) return;
  const COXColumn* col = m_data.GetVisibleColumn(pos->nBar);
  // A position kept from before a scroll may now index a different column; its date and sequence
  // reveal that, and out is left as it was.
  if (!col || col->date != pos->nDate || col->sequence != pos->nTime) return;
  CString format, name, date, p[4];
  format.LoadString(43752);
  key->GetFieldString(SF_NAME, name);
  date.Format("%02d/%02d/%02d", col->date / 10000, col->date / 100 % 100, col->date % 100);
  const int prices[4] = {col->open, col->high, col->low, col->close};
  // Column prices are kept at four decimals and shown with those of the symbol's price step.
  int decimals = 0;
  key->FindSpread(1, &decimals);
  for (int k = 0; k < 4; ++k) p[k].Format("%.*f", decimals, prices[k] * 0.0001);
  // The casts are needed because Format takes variable arguments, and the order must match the
  // placeholders of the string resource.
  out->Format(format, static_cast<LPCSTR>(name), static_cast<LPCSTR>(date), static_cast<LPCSTR>(p[0]),
              static_cast<LPCSTR>(p[1]), static_cast<LPCSTR>(p[2]), static_cast<LPCSTR>(p[3]));
}

// Without settings or a symbol the key is an empty string.
CString COXChartWnd::GetToolDataKey() {
  CKChartModeData* settings = GetModeData();
  CString id;
  if (!settings || !settings->GetSymbolID(&id)) return CString();
  return id;
}

void COXChartWnd::Redraw(int, const CString&) { Invalidate(FALSE); }

// Called once per layer: shapes selects the shape objects, otherwise the tool objects and the
// lines over every area are drawn.
void COXChartWnd::DrawGridTools(CDC* dc, BOOL shapes) {
  if (!dc || !GetAreaInfo(0, nullptr)) return;
  // On screen the drawings stay inside the grid (and its last pixel line); a printout shows them
  // whole.
  const int saved = dc->IsPrinting() ? 0 : dc->SaveDC();
  // The added pixel is needed because a clip rectangle excludes its right and bottom edges. A zero
  // in saved, from printing or a failed SaveDC, skips both the clipping and the restore.
  if (saved) dc->IntersectClipRect(m_rcGrid.left, m_rcGrid.top, m_rcGrid.right + 1, m_rcGrid.bottom + 1);
  if (shapes) DrawShapeObjects(dc, ChartFreq(), "3", nullptr);
  else {
    DrawToolObjects(dc, ChartFreq(), "3", nullptr);
    // The lines drawn over every area (vertical lines, time sections) lie on the one area here.
    DrawAllAreaObjects(dc, ChartFreq(), "3", nullptr);
  }
  if (saved) dc->RestoreDC(saved);
}

void COXChartWnd::InitNewObjectStyle(CFontSetting* font) {
  CKChartModeData* settings = GetModeData();
  if (font && settings) FitObjectFont(font, settings->GetFontSize());
}

CFont* COXChartWnd::GetLabelFont() {
  CKChartModeData* settings = GetModeData();
  CFontRef* f = settings ? settings->GetFont(1) : nullptr;
  return f ? f->GetFont() : nullptr;
}

// value is the text shown while pos sets the height, and a position out of view puts the label at
// the grid's edge.
void COXChartWnd::ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF, BOOL show) {
  if (!show || !m_hWnd || area != 0 || !GetStockKey() || !GetModeData()) {
    if (m_pValueLabel && m_pValueLabel->GetSafeHwnd() && m_pValueLabel->IsWindowVisible()) m_pValueLabel->ShowWindow(SW_HIDE);
    return;
  }
  POINT at;
  if (!AnchorToViewPoint(area, &at, &pos, TRUE)) return;
  CString text;
  text.Format("%.4f", value * 0.0001);
  if (!m_pValueLabel) m_pValueLabel = std::make_unique<CToolYValueWnd>();
  // The object outlives a failed or destroyed window, so the handle is tested apart from the
  // pointer and the window is created again when needed.
  if (!m_pValueLabel->GetSafeHwnd() &&
      !m_pValueLabel->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kValueLabelId))
    return;
  CFont* font = GetLabelFont();
  m_pValueLabel->SetWindowText(text);
  RECT size;
  m_pValueLabel->MeasureText(font, &size);
  // Over the price labels, centred on the value's height; shown at once.
  m_pValueLabel->SetWindowPos(nullptr, m_rcScale.left, at.y - size.bottom / 2, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pValueLabel->ShowTextWithFont(font);
  UpdateWindow();
}

// Puts an empty group after the column's own; the count returned covers the first group only. On
// failure groups is left empty.
int COXChartWnd::GetInspectorLinesAt(CPoint pt, std::vector<CInspectGroup>* groups) {
  if (!groups) return 0;
  groups->clear();
  CToolChartPos pos;
  POINT p = pt;
  if (!GetStockKey() || !PointToAnchor(0, &p, &pos)) return 0;
  CInspectGroup items;
  if (!ColumnInspectorItems(pos, &items)) return 0;
  groups->push_back(items);
  groups->push_back(CInspectGroup());
  return static_cast<int>(items.size());
}

int COXChartWnd::GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) {
  if (!out || !pos || area != 0) return 0;
  out->clear();
  CInspectGroup items;
  if (!ColumnInspectorItems(*pos, &items)) return 0;
  for (const CInspectLine& l : items) out->push_back({l.label, l.value, l.color});
  return static_cast<int>(out->size());
}

// Appends to items without clearing them, and all checks come before the first append, so a
// failure adds nothing.
BOOL COXChartWnd::ColumnInspectorItems(const CToolChartPos& pos, CInspectGroup* items) {
  CStockKey* key = GetStockKey();
  if (!key || !items || !m_data.IsReady()) return FALSE;
  const COXColumn* col = m_data.GetVisibleColumn(pos.nBar);
  if (!col || col->date != pos.nDate || col->sequence != pos.nTime) return FALSE;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  const COLORREF color = scheme ? scheme->GetColor(21) : RGB(255, 255, 255);
  auto str = [](UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  };
  CString text;
  text.Format("%02d/%02d/%02d", col->date / 10000, col->date / 100 % 100, col->date % 100);
  items->push_back({str(39003), text, color, CString()});
  const int freq = ChartFreq();
  // Tick and minute columns get a second line with the time and no label: 90015 reads 09:00:15.
  if (CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq)) {
    text.Format("%02d:%02d:%02d", col->time / 10000, col->time / 100 % 100, col->time % 100);
    items->push_back({CString(), text, color, CString()});
  }
  CString name;
  key->GetFieldString(SF_NAME, name);
  items->push_back({str(39016), name, color, CString()});
  const int prices[4] = {col->open, col->high, col->low, col->close};
  int decimals = 0;
  key->FindSpread(1, &decimals);
  for (int k = 0; k < 4; ++k) {
    text.Format("%.*f", decimals, prices[k] * 0.0001);
    // The labels are four consecutive string resources, 41051 to 41054, in the order of the prices
    // array; the two must change together.
    items->push_back({str(41051 + static_cast<UINT>(k)), text, color, CString()});
  }
  // The price pointed at, which need not lie within the column.
  text.Format("%.4f", static_cast<int>(pos.dValue) * 0.0001);
  items->push_back({str(39018), text, color, CString()});
  return TRUE;
}

// Works in two passes: the first finds the anchors and their extent, the second shifts them all by
// one common, limited amount so the object keeps its shape. A negative anchor moves them all,
// otherwise just that one. out is written only on success.
BOOL COXChartWnd::MoveObjectAnchors(int area, const CToolObject& from, int count, int anchor, int bars, double value,
                                    CToolObject* out) {
  const int visible = VisibleColumns();
  if (area != 0 || !out || !HasToolGrid() || !m_data.IsReady() || visible <= 0) return FALSE;
  const int box = std::max(1, m_data.GetBoxSize());
  const double top = m_nViewTop - box * m_nTopRow, bottom = ViewBottomPrice();
  int index[3] = {};
  // The extremes start inverted so the first anchor replaces the indexes; highIndex still at -1
  // afterwards means nothing was selected to move.
  int lowIndex = visible, highIndex = -1;
  double lowValue = top, highValue = bottom;
  for (int i = 0; i < count && i < 3; ++i) {
    if (anchor >= 0 && i != anchor) continue;
    const CToolObjectAnchor& a = from.anchors[i];
    CToolChartPos pos;
    BOOL found = FALSE;
    // One anchor outside the visible columns stops the whole move.
    if (!ResolveAnchor(0, from.nFreq, a.nDate, a.nTime, a.dValue, &pos, &found) || !found) return FALSE;
    index[i] = pos.nBar;
    lowIndex = std::min(lowIndex, pos.nBar);
    highIndex = std::max(highIndex, pos.nBar);
    lowValue = std::min(lowValue, a.dValue);
    highValue = std::max(highValue, a.dValue);
  }
  if (highIndex < 0) return FALSE;
  // The move is cut where the first anchor would leave the columns or the rows shown.
  const int cols = std::clamp(bars, -lowIndex, visible - 1 - highIndex);
  // The price move is first cut to whole boxes towards zero: 5300 with boxes of 2000 becomes 4000.
  // The bounds always include zero, so an anchor already beyond the rows shown is not pulled back
  // and the clamp's limits stay in order.
  const double dv = std::clamp(static_cast<double>(static_cast<int>(value / box) * box), std::min(0.0, bottom - lowValue),
                               std::max(0.0, top - highValue));
  CToolObject moved = from;
  for (int i = 0; i < count && i < 3; ++i) {
    if (anchor >= 0 && i != anchor) continue;
    const COXColumn* col = m_data.GetVisibleColumn(index[i] + cols);
    if (!col) return FALSE;
    CToolObjectAnchor& a = moved.anchors[i];
    a.nDate = col->date;
    a.nTime = col->sequence;
    a.nBar = index[i] + cols;
    a.dValue = a.dValue + dv;
  }
  *out = moved;
  return TRUE;
}

// Tests for a place in the view, edges included; the value need not lie on the column's boxes.
BOOL COXChartWnd::HasBarAt(const CToolChartPos* pos) {
  if (!pos || !m_data.IsReady() || pos->nBar < 0 || pos->nBar >= VisibleColumns()) return FALSE;
  const int box = std::max(1, m_data.GetBoxSize());
  const double top = m_nViewTop - box * m_nTopRow;
  const double bottom = m_nViewTop - box * (m_nTopRow + m_nRows);
  return pos->dValue >= bottom && pos->dValue <= top;
}

// Sets the index alone; the anchor's date and time stay as they were.
BOOL COXChartWnd::OffsetAnchorX(int area, int index, CToolObjectAnchor* anchor) {
  if (area != 0 || !anchor) return FALSE;
  anchor->nBar = index;
  return TRUE;
}

// Shifts the anchor by the difference between the cells under start and end, so grabbing it
// off-centre does not make it jump.
BOOL COXChartWnd::DragAnchor(int area, int flag, const CToolChartPos& anchor, CToolChartPos* out, POINT start,
                             POINT* end) {
  const int visible = VisibleColumns();
  if (flag != 0 || !out || !end || visible <= 0) return FALSE;
  CToolChartPos from, to;
  if (!PointToAnchor(area, &start, &from) || !PointToAnchor(area, end, &to)) return FALSE;
  const int c = GetCellSize(), box = std::max(1, m_data.GetBoxSize());
  int index = anchor.nBar + (to.nBar - from.nBar);
  double value = anchor.dValue + static_cast<int>(to.dValue - from.dValue);
  // A move past the columns or the prices shown is cut there, and so is the point dragged.
  const int heldIndex = std::clamp(index, 0, visible - 1);
  // The caller's end point is pulled back with the index: with 50 columns and cells of 8, index 52
  // is held at 49 and x loses 24 pixels.
  end->x -= (index - heldIndex) * c;
  index = heldIndex;
  const double top = m_nViewTop - box * m_nTopRow, bottom = ViewBottomPrice();
  // ViewBottomPrice is held at zero while top is not, so the larger of the two keeps the upper
  // limit from falling below the lower.
  const double heldValue = std::clamp(value, bottom, std::max(bottom, top));
  // Screen y grows downwards, so a value cut at the top moves the point down: 4000 too high with
  // boxes of 2000 and cells of 8 adds 16 pixels.
  end->y += static_cast<int>((value - heldValue) / box * c);
  value = heldValue;
  FillColumnPos(index, value, out);
  return TRUE;
}
