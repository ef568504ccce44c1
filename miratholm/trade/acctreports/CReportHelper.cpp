/*
 * Measures text, fills and draws the two summary bands, runs the column menu and restyles rows for
 * the report windows. CalcMaintenanceRatio has to run before the credit band is drawn, because
 * CreditSummaryTexts prints the ratio it left in the helper. The fill band goes from the fills
 * through a summary to texts, and the login's sign rule may change that summary on the way, before
 * colours are picked. ShowColumnMenu only builds and tracks the menu; ApplyColumnMenuChoice
 * carries out the choice.
 */
#include "miratholm/trade/acctreports/CReportHelper.h"

#include "miratholm/trade/acctreports/CTreeReportHeader.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/reports/ReportRows.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/win32/codepage.h"

namespace {

// The extent of the text in the font on the window's client DC; (0, 0) without either.
CSize Extent(CWnd* pWnd, const CString& text, CFont* pFont) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || pFont == nullptr || text.IsEmpty()) return CSize(0, 0);
  CClientDC dc(pWnd);
  CFont* old = dc.SelectObject(pFont);
  const CSize size = dc.GetTextExtent(text);
  // The caller's font is taken out again before the DC is released, so it stays free for its owner
  // to delete.
  dc.SelectObject(old);
  return size;
}

// A double-byte character of the code page: the widest and tallest a report's text holds.
const CString& WideChar() {
  // Converted on the first call and kept, so later measurements reuse the same text.
  static const CString text = Utf8ToAcp("\xE5\x9C\x8B").c_str();  // U+570B
  return text;
}

int LineHeight(CWnd* pWnd, CFont* text, CFont* digits) {
  return std::max(Extent(pWnd, WideChar(), text).cy, Extent(pWnd, "W", digits).cy);
}

CString Grouped(double value) {
  CString text;
  // Rounded to a whole number before ConvertNumber sees it: 1234.6 goes in as "1235".
  text.Format("%.0f", value);
  return COrderUtil::ConvertNumber(text, -1);
}

CString Whole(double value) {
  CString text;
  text.Format("%.0f", value);
  return text;
}

// A user-information entry of the login server; FALSE when the login names none.
BOOL UserInfoEntry(const char* key, CString* value) {
  char info[1024] = {};
  if (!VornGetUserInfo(24, info, sizeof info, key)) return FALSE;
  // Ends the text even if the call filled the whole buffer, so that it can be read as a string.
  info[sizeof info - 1] = '\0';
  *value = CReportHelper::GetUserInfoValue(info);
  return TRUE;
}

}  // namespace

int CReportHelper::GetReportLineHeight(CWnd* pWnd, const CReportFontSet& fonts) const {
  return LineHeight(pWnd, fonts.GetTextFont(), fonts.GetDigitFont());
}

int CReportHelper::GetReportLineHeight2(CWnd* pWnd, const CReportFontSet& fonts) const {
  return LineHeight(pWnd, fonts.GetTextFont2(), fonts.GetDigitFont2());
}

int CReportHelper::GetReportCharWidth(CWnd* pWnd, const CReportFontSet& fonts) const {
  return Extent(pWnd, WideChar(), fonts.GetTextFont()).cx;
}

int CReportHelper::GetReportDigitWidth(CWnd* pWnd, const CReportFontSet& fonts) const {
  return Extent(pWnd, "8", fonts.GetDigitFont()).cx;
}

int CReportHelper::GetTextWidth(CWnd* pWnd, const CString& text, CFont* pFont) const { return Extent(pWnd, text, pFont).cx; }

void CReportHelper::ShowColumnMenu(CPoint pt, BOOL* pChanged, CAuthMatchReportCtrl* pGrid, const std::set<int>& excluded,
                                   const std::function<CString(int)>& caption) const {
  // Cleared first, so a return before the menu is shown, or a menu closed without a choice,
  // reports no change.
  if (pChanged != nullptr) *pChanged = FALSE;
  if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr || pGrid->GetColumns() == nullptr) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  CXTPReportColumns* columns = pGrid->GetColumns();
  const int count = columns->GetCount();
  if (count > 0) {
    // Excluded columns don't count here: with only an excluded column hidden, the "all" line is
    // still checked.
    BOOL anyHidden = FALSE;
    for (int i = 0; i < count; ++i)
      if (excluded.count(i) == 0 && !columns->GetAt(i)->IsVisible()) anyHidden = TRUE;
    menu.AppendMenu(MF_STRING | (anyHidden ? 0 : MF_CHECKED), kMenuAll, ReportText(50001));
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    // Grouped titles name a column with its groups.
    const auto* tree = dynamic_cast<const CTreeReportHeader*>(pGrid->GetReportHeader());
    for (int i = 0; i < count; ++i) {
      if (excluded.count(i) != 0) continue;
      CXTPReportColumn* col = columns->GetAt(i);
      // The grouped header's caption wins, then the caller's function, then the column's own
      // caption. The function is asked by item index, while the menu id below is built from the
      // position i; the two differ once columns have been moved.
      const CString text = tree != nullptr ? tree->GetColumnFullCaption(i) : caption ? caption(col->GetItemIndex()) : col->GetCaption();
      menu.AppendMenu(MF_STRING | (col->IsVisible() ? MF_CHECKED : 0), static_cast<UINT_PTR>(kMenuColumn + i), text);
    }
    menu.AppendMenu(MF_SEPARATOR, 0, "");
  }
  menu.AppendMenu(MF_STRING, kMenuFit, ReportText(50002));
  // The toolkit's pop-up, as the command bars draw theirs; the choice comes back, nothing is sent.
  const UINT chosen = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, pt.x, pt.y, pGrid);
  menu.DestroyMenu();
  // A menu closed without a choice gives 0, which ApplyColumnMenuChoice refuses, so *pChanged
  // stays FALSE.
  if (ApplyColumnMenuChoice(chosen, pGrid, excluded) && pChanged != nullptr) *pChanged = TRUE;
}

BOOL CReportHelper::ApplyColumnMenuChoice(UINT nChoice, CAuthMatchReportCtrl* pGrid, const std::set<int>& excluded) const {
  if (pGrid == nullptr || pGrid->GetColumns() == nullptr) return FALSE;
  CXTPReportColumns* columns = pGrid->GetColumns();
  const int count = columns->GetCount();
  auto listed = [&](int i) { return excluded.count(i) == 0; };
  if (nChoice == kMenuAll) {
    // Every listed column shown when one was hidden, else every listed column hidden (the
    // header's menu brings them back).
    BOOL anyHidden = FALSE;
    for (int i = 0; i < count; ++i)
      if (listed(i) && !columns->GetAt(i)->IsVisible()) anyHidden = TRUE;
    for (int i = 0; i < count; ++i)
      if (listed(i)) columns->GetAt(i)->SetVisible(anyHidden);
  } else if (nChoice >= kMenuColumn && nChoice < static_cast<UINT>(kMenuColumn + count) &&
             listed(static_cast<int>(nChoice) - kMenuColumn)) {
    // With six columns the ids 500 to 505 are in range, and 503 toggles the column at position 3.
    // The id of an excluded column is refused, even though the menu never lists it.
    CXTPReportColumn* col = columns->GetAt(static_cast<int>(nChoice) - kMenuColumn);
    col->SetVisible(!col->IsVisible());
  } else if (nChoice != kMenuFit) {
    // Reached by ids that belong to no line of the menu. kMenuFit changes no column and goes on to
    // the fit below.
    return FALSE;
  }
  if (pGrid->GetSafeHwnd() != nullptr) {
    pGrid->Populate();
    pGrid->BestFitColumns(TRUE, -1, 10);
  }
  return TRUE;
}

// Kinds other than 5 and 6 are passed over. Example: kind 5 with 1000 shares at 60 and first 40000
// adds 60000 to the top and 40000 to the bottom; kind 6 with 1000 shares at 20, first 18000 and
// second 24000 adds 42000 and 20000. The ratio is 102000 / 60000 = 1.7.
double CReportHelper::CalcMaintenanceRatio(const std::vector<CreditPosition>& credit) {
  if (credit.empty()) return 0;
  double top = 0, bottom = 0;
  for (const CreditPosition& p : credit) {
    // A position without a quote counts at price 0.
    const double value = static_cast<double>(p.shares) * (p.price > 0 ? p.price : 0);
    if (p.kind == 5) {
      top += value;
      bottom += p.first;
    } else if (p.kind == 6) {
      top += p.second + p.first;
      bottom += value;
    }
  }
  if (bottom != 0) m_dMaintenanceRatio = top / bottom;
  return m_dMaintenanceRatio;
}

void CReportHelper::CreditSummaryTexts(const CreditSummary& summary, const CString& account, CString out[8]) const {
  const double* v = summary.figures;  // A B C D E F G
  const BOOL shown = summary.status >= 0;
  out[0] = account;
  out[1] = Grouped(v[5]) + " (" + Grouped(v[6]) + ")";
  out[2] = "--";
  // v[4] is already in percent while the kept ratio is a fraction, so only the second is
  // multiplied by 100: 1.704 prints as 170.40. The percent signs come in as %s arguments and need
  // no escaping.
  if (shown) out[2].Format("%.2f%s%.2f%s", v[4], "% (", m_dMaintenanceRatio * 100.0, "%)");
  out[3] = shown ? Grouped(v[0]) : CString("--");
  out[4] = shown ? Grouped(v[1]) : CString("--");
  // Status 0 to 3 picks strings 50357 to 50360; anything higher is held at 3, so 7 also reads
  // 50360.
  out[5] = shown ? ReportText(50357 + static_cast<UINT>(std::min(summary.status, 3))) : CString();
  out[6] = shown ? Grouped(v[2]) : CString("--");
  out[7] = shown ? Grouped(v[3]) : CString("--");
}

void CReportHelper::DrawCreditSummaryBand(CDC* pDC, CReportSummaryPanel& band, const CreditSummary* summary, const CRect& rc,
                                          const CString& account, COLORREF text, const CReportFontSet& fonts) const {
  if (pDC == nullptr || summary == nullptr) return;
  band.SetLayout(3, 8);
  CString texts[8];
  CreditSummaryTexts(*summary, account, texts);
  COLORREF colours[8];
  std::fill(std::begin(colours), std::end(colours), text);
  band.SetTexts(texts, colours);
  // 50358 and 50359 are the names of status 1 and 2 (50357 plus the status). The test compares
  // texts, so the empty text of a negative status counts as plain.
  const BOOL plainStatus = texts[5] != ReportText(50358) && texts[5] != ReportText(50359);
  band.Draw(rc, pDC, fonts.GetTextFont(), fonts.GetDigitFont(), 50020, plainStatus);
}

void CReportHelper::DrawFillSummaryBand(CDC* pDC, CReportLayoutHandler* pLayout, CCaptionValuePanel& band,
                                        const std::vector<ReportMessageFill>& fills, const CRect& rc, ReportColorStylePtr colors,
                                        const CReportFontSet& fonts) const {
  if (pDC == nullptr || pLayout == nullptr) return;
  band.SetShape(3, 6, 1);
  MarginFillSummary sum = SummarizeMarginFills(fills);
  CString money[6], shares[6];
  // The summary goes in by pointer because the sign rule may negate its two nets. The loss colours
  // below test those nets, so this call has to come before them.
  if (!FormatFillSummaryTexts(&sum, money, shares))
    for (int i = 0; i < 6; ++i) money[i] = shares[i] = "0";
  COLORREF colours[6];
  for (int i = 0; i < 6; ++i) colours[i] = pLayout->GetColumnColor(50011 + static_cast<UINT>(i), colors, TRUE);
  // A net that costs the account shows as a loss (the signs as the rule left them).
  if (sum.amount[4] < 0) colours[4] = pLayout->GetColumnColor(50015, colors, FALSE);
  if (sum.amount[5] < 0) colours[5] = pLayout->GetColumnColor(50016, colors, FALSE);
  for (int i = 0; i < 6; ++i) {
    money[i] = COrderUtil::ConvertNumber(money[i], -1);
    shares[i] = COrderUtil::ConvertNumber(shares[i], -1) + " " + ReportText(50017);
  }
  band.SetCells(money, shares, colours);
  band.Draw(rc.left, rc.top, rc.right, rc.bottom, pDC, fonts.GetTextFont(), fonts.GetDigitFont(), 50011);
}

BOOL CReportHelper::FormatFillSummaryTexts(MarginFillSummary* summary, CString first[6], CString second[6]) {
  CString rule;
  // A login without the entry, or with text that is not a number, gives rule 0 and leaves the
  // signs alone.
  return FormatFillSummaryTexts(summary, UserInfoEntry("NetRule", &rule) ? std::atoi(rule.GetString()) : 0, first, second);
}

BOOL CReportHelper::FormatFillSummaryTexts(MarginFillSummary* summary, int netRule, CString first[6], CString second[6]) {
  if (summary == nullptr) return FALSE;
  // The nets at 4 and 5 are negated in the caller's summary, not in a copy: 1200 becomes -1200
  // there and in the text. Formatting the same summary a second time under rule 1 would turn them
  // back.
  if (netRule == 1)
    for (int i : {4, 5}) {
      summary->amount[i] = -summary->amount[i];
      summary->shares[i] = -summary->shares[i];
    }
  for (int i = 0; i < 6; ++i) {
    if (first != nullptr) first[i] = Whole(summary->amount[i]);
    if (second != nullptr) second[i] = Whole(static_cast<double>(summary->shares[i]));
  }
  return TRUE;
}

CString CReportHelper::GetUserInfoValue(const CString& info) {
  CString value = info;
  const int open = value.Find('>');
  value = open >= 0 ? value.Mid(open + 1) : value;
  // Searched only after the opening tag is cut off; otherwise the "<" at the very start would be
  // found and the value would be empty. Text with no tags comes back whole, and "<A>7" gives "7".
  const int close = value.Find('<');
  return close >= 0 ? value.Left(close) : value;
}

BOOL CReportHelper::IsShowFutureFin(CWnd* pWnd) {
  if (GetPaintHost()->FindOwnerFrame(pWnd) == nullptr) return TRUE;
  CString value;
  // The value is looked at only when the entry was found: no entry shows the figures, while an
  // entry of "0" hides them.
  return !UserInfoEntry("ShowFutureFin", &value) || ShowFutureFinValue(value);
}

BOOL CReportHelper::ShowFutureFinValue(const CString& value) {
  CString text = value;
  text.Trim();
  // Blanks alone count as empty after the trim and show the figures. Text that is not a number
  // reads as 0 and hides them.
  return text.IsEmpty() || std::atoi(text.GetString()) == 1;
}

namespace {

void RestyleRecords(CXTPReportRecords* records, int style) {
  if (records == nullptr) return;
  for (int i = 0; i < records->GetCount(); ++i) {
    CXTPReportRecord* rec = records->GetAt(i);
    if (rec == nullptr) continue;
    // A row draws its colours from the style it shares with the rows of its answer.
    if (auto* row = dynamic_cast<CAuthMatchReportRec*>(rec))
      if (auto shared = std::dynamic_pointer_cast<CReportColorStyle>(row->GetColorStyle())) shared->SetStyle(style);
    // Text cells hold a colour index of their own beside the row's shared style, so both have to
    // be set. Cells of other types are left alone.
    for (int j = 0; j < rec->GetItemCount(); ++j)
      if (auto* item = dynamic_cast<CAuthMatchReportRecordItemText*>(rec->GetItem(j))) item->SetColorIndex(style);
    // Child records are reached through their parent, not through this list, hence the descent at
    // each level.
    if (rec->HasChildren()) RestyleRecords(rec->GetChilds(), style);
  }
}

}  // namespace

void CReportHelper::ApplyColorStyle(CXTPReportControl* pControl, ReportColorStylePtr colors) const {
  if (pControl == nullptr || pControl->GetSafeHwnd() == nullptr || colors == nullptr) return;
  // Changes the stored styles and asks for no redraw itself.
  RestyleRecords(pControl->GetRecords(), colors->GetStyle());
}
