// CReportHelper: the shared operations of an account report window, one helper embedded in each
// window: the strip measures, the figure bands of the fills and of the credit summary, the
// account's maintenance ratio at live prices (the one value the helper holds, 0 until computed),
// the user-information entries the bands follow, and the grids' column menu. UI thread only.
#pragma once
#include <functional>
#include <set>
#include <vector>

#include "miratholm/common/controls/CReportSummaryPanel.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CCaptionValuePanel.h"
#include "miratholm/trade/acctreports/CReportFontSet.h"
#include "miratholm/trade/acctreports/CReportLayoutHandler.h"
#include "platform/mfc/afxwin.h"

class CReportHelper {
 public:
  // The account's maintenance ratio as a fraction (1.5 is 150 %); 0 until computed.
  double GetMaintenanceRatio() const { return m_dMaintenanceRatio; }

  // The larger of the height of a double-byte character in the first text font and of "W" in
  // the first digit font (the second pair for ...2); 0 without a window.
  int GetReportLineHeight(CWnd* pWnd, const CReportFontSet& fonts) const;
  int GetReportLineHeight2(CWnd* pWnd, const CReportFontSet& fonts) const;
  // The width of a double-byte character in the first text font; of "8" in the first digit font.
  int GetReportCharWidth(CWnd* pWnd, const CReportFontSet& fonts) const;
  int GetReportDigitWidth(CWnd* pWnd, const CReportFontSet& fonts) const;
  // The width of the text in the font; 0 for an empty text or without a window.
  int GetTextWidth(CWnd* pWnd, const CString& text, CFont* pFont) const;

  // The grid's column menu at the point: "all columns" (499), a line per column not excluded
  // (500 + its position, checked while shown) and "fit" (498). A choice shows or hides the
  // columns, fits them and sets *pChanged (the window then keeps the layout); the last shown
  // column stays shown.
  void ShowColumnMenu(CPoint pt, BOOL* pChanged, CAuthMatchReportCtrl* pGrid, const std::set<int>& excluded,
                      const std::function<CString(int)>& caption) const;
  // What a choice of that menu does (the menu's answer); FALSE for no choice of it.
  BOOL ApplyColumnMenuChoice(UINT nChoice, CAuthMatchReportCtrl* pGrid, const std::set<int>& excluded) const;
  enum { kMenuFit = 498, kMenuAll = 499, kMenuColumn = 500 };

  // A switch of the report colour style: every cell of the grid's rows (group rows' children
  // too) that keeps its colours by style shows those of the style now set; the rows stay as
  // they are. Nothing without the grid's window, its records or a colour set.
  void ApplyColorStyle(CXTPReportControl* pControl, ReportColorStylePtr colors) const;

  // The account's ratio from the credit positions at their live prices: financed purchases
  // count their value over their loan, short sales their collateral and deposit over their
  // value. Kept and returned; without a divisor the kept ratio stays as it was; no positions
  // give 0.
  double CalcMaintenanceRatio(const std::vector<CreditPosition>& credit);
  // The credit band's eight texts: the account text; F with G in brackets; E and the kept ratio,
  // both in percent ("166.25% (170.40%)"); A; B; the status's name; C; D. Without figures (a
  // negative status) every figure is "--" and the status empty.
  void CreditSummaryTexts(const CreditSummary& summary, const CString& account, CString out[8]) const;
  // The credit band: the eight texts in the given colour, three, two and three a column,
  // captions from UI string 50020 on, a status that calls for action (1 or 2) in red; nothing
  // without a DC or a summary.
  void DrawCreditSummaryBand(CDC* pDC, CReportSummaryPanel& band, const CreditSummary* summary, const CRect& rc,
                             const CString& account, COLORREF text, const CReportFontSet& fonts) const;
  // The fill band: the day's margin fills' amounts with their shares beside them, captions from
  // UI string 50011 on, coloured by the handler's summary colours (a net below 0 as a loss);
  // nothing without a DC or a handler.
  void DrawFillSummaryBand(CDC* pDC, CReportLayoutHandler* pLayout, CCaptionValuePanel& band,
                           const std::vector<ReportMessageFill>& fills, const CRect& rc, ReportColorStylePtr colors,
                           const CReportFontSet& fonts) const;
  // The band's two rows ("%.0f"): the amounts, then the shares. Under the login server's sign
  // rule ("NetRule" 1) both nets turn round, in the summary too. FALSE without a summary; a
  // missing row is skipped.
  static BOOL FormatFillSummaryTexts(MarginFillSummary* summary, CString first[6], CString second[6]);
  static BOOL FormatFillSummaryTexts(MarginFillSummary* summary, int netRule, CString first[6], CString second[6]);
  // The value of a user-information entry: what follows its first ">" up to the next "<"
  // (untrimmed); "<NetRule>1</NetRule>" gives "1".
  static CString GetUserInfoValue(const CString& info);
  // Whether the user may see futures financing figures: the login's "ShowFutureFin" entry for a
  // window of a main frame (shown when the login names none); TRUE outside a main frame.
  static BOOL IsShowFutureFin(CWnd* pWnd);
  // The entry's value: the figures show for 1 and for an empty value, not for any other number.
  static BOOL ShowFutureFinValue(const CString& value);

 private:
  double m_dMaintenanceRatio = 0.0;
};
