// The report control's shared vocabulary: the parent notification codes, the argument blocks
// handed to records, items and the paint manager while drawing, clicking and editing, and the
// few enumerations of its settings.
//
// Notifications reach the control's parent as WM_NOTIFY with the control's id; the header of
// each is an XTP_NM_REPORTRECORDITEM (row, item, column, hyperlink index and point, any of which
// may be empty) except XTP_NM_REPORT_GETITEMMETRICS, whose block is XTP_NM_REPORTITEMMETRICS.
#pragma once

#include "platform/mfc/afxwin.h"
#include "platform/controls/commctrl.h"

class CXTPReportControl;
class CXTPReportRow;
class CXTPReportGroupRow;
class CXTPReportRecord;
class CXTPReportRecordItem;
class CXTPReportColumn;
class CFont;
class CDC;

// Parent notifications. NM_CLICK, NM_DBLCLK and NM_RCLICK carry the row and item under the mouse.
#define XTP_NM_REPORT_HEADER_RCLICK (NM_FIRST - 51)      // right click on the header; pt in screen coordinates
#define XTP_NM_REPORT_FOCUS_CHANGING (NM_FIRST - 52)     // the focused row is about to change; non-zero result refuses
#define XTP_NM_REPORT_CHECKED (NM_FIRST - 53)            // an item's check box was toggled by the user
#define XTP_NM_REPORT_HYPERLINK (NM_FIRST - 54)          // a hyperlink of an item was clicked (nHyperlink)
#define XTP_NM_REPORT_COLUMNORDERCHANGED (NM_FIRST - 55) // a column was dragged to another place
#define XTP_NM_REPORT_SORTORDERCHANGED (NM_FIRST - 56)   // a header click changed the sort order
#define XTP_NM_REPORT_VALUECHANGED (NM_FIRST - 57)       // an item's value was changed by in-place editing
#define XTP_NM_REPORT_INPLACEBUTTONDOWN (NM_FIRST - 58)  // an in-place button of the edited item was pressed
#define XTP_NM_REPORT_SELCHANGED (NM_FIRST - 59)         // the set of selected rows changed
#define XTP_NM_REPORT_ROWEXPANDED (NM_FIRST - 60)        // a tree row was expanded or collapsed
#define XTP_NM_REPORT_GETITEMMETRICS (NM_FIRST - 61)     // before an item is drawn: the parent may change its metrics
#define XTP_NM_REPORT_COLUMNWIDTHCHANGED (NM_FIRST - 62) // a column was resized by the user
#define XTP_NM_REPORT_GROUPORDERCHANGED (NM_FIRST - 63)  // a column was dragged into, within or out of the group-by area

// The colour value that means "the paint manager's default".
#define XTP_REPORT_COLOR_DEFAULT ((COLORREF)-1)
// A column or item without an icon.
#define XTP_REPORT_NOICON (-1)

enum XTPReportGridStyle {
  xtpReportGridNoLines = 0,
  xtpReportGridSmallDots = 1,
  xtpReportGridLargeDots = 2,
  xtpReportGridDashes = 3,
  xtpReportGridSolid = 4,
};

enum XTPReportColumnStyle {
  xtpReportColumnShaded = 0,
  xtpReportColumnFlat = 1,
  xtpReportColumnExplorer = 2,
  xtpReportColumnOffice2003 = 3,
};

// What is under a point of the control (CXTPReportControl::HitTestArea).
enum XTPReportHitTestArea {
  xtpReportHitTestUnknown = 0,
  xtpReportHitTestHeader = 1,
  xtpReportHitTestGroupBox = 2,
  xtpReportHitTestBodyRows = 3,
  xtpReportHitTestFooter = 4,
};

// What one item is drawn with: filled by the item, then the record, then the parent.
struct XTP_REPORTRECORDITEM_METRICS {
  CFont* pFont = nullptr;                            // NULL: the paint manager's text font
  COLORREF clrForeground = XTP_REPORT_COLOR_DEFAULT;
  COLORREF clrBackground = XTP_REPORT_COLOR_DEFAULT;
  CString strText;                                   // the text to draw (the caption unless changed)
  int nColumnAlignment = -1;                         // DT_ flags; -1: the column's
  int nItemIcon = XTP_REPORT_NOICON;
  void Reset() {
    pFont = nullptr;
    clrForeground = clrBackground = XTP_REPORT_COLOR_DEFAULT;
    strText.Empty();
    nColumnAlignment = -1;
    nItemIcon = XTP_REPORT_NOICON;
  }
};

// One item being drawn.
struct XTP_REPORTRECORDITEM_DRAWARGS {
  CDC* pDC = nullptr;
  CXTPReportControl* pControl = nullptr;
  CXTPReportRow* pRow = nullptr;
  CXTPReportColumn* pColumn = nullptr;
  CXTPReportRecordItem* pItem = nullptr;
  CRect rcItem;
  int nTextAlign = DT_LEFT;  // DT_ alignment flags of the text
};

// One item addressed by an edit or a notification.
struct XTP_REPORTRECORDITEM_ARGS {
  XTP_REPORTRECORDITEM_ARGS() = default;
  XTP_REPORTRECORDITEM_ARGS(CXTPReportControl* control, CXTPReportRow* row, CXTPReportColumn* column);
  CXTPReportControl* pControl = nullptr;
  CXTPReportRow* pRow = nullptr;
  CXTPReportColumn* pColumn = nullptr;
  CXTPReportRecordItem* pItem = nullptr;
  CRect rcItem;
};

// One item clicked.
struct XTP_REPORTRECORDITEM_CLICKARGS : XTP_REPORTRECORDITEM_ARGS {
  CPoint ptClient;
};

struct XTP_NM_REPORTRECORDITEM {
  NMHDR hdr;
  CXTPReportRow* pRow;
  CXTPReportRecordItem* pItem;
  CXTPReportColumn* pColumn;
  int nHyperlink;
  POINT pt;
};

struct XTP_NM_REPORTITEMMETRICS {
  NMHDR hdr;
  XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs;
  XTP_REPORTRECORDITEM_METRICS* pItemMetrics;
};
