// The option pane's painting: the grid's header and rows (its call and put cells by column),
// the quote line, the month tabs and the header and rows of the chain.

#include "miratholm/panes/option/COptionPaneWnd.h"

#include <functional>

#include "miratholm/panes/option/COptContractWnd.h"
#include "miratholm/panes/option/COptQuotePaneWnd.h"
#include "miratholm/panes/option/CSpreadQuoteGridWnd.h"
#include "miratholm/panes/option/OptionProducts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "clientlibs/goxExcelAp/goxExcelAp.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/sheets/option/COptionModePropertySheet.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

#include "miratholm/panes/option/OptionPaneShared.h"

using namespace option_pane;

// ---- Painting ---------------------------------------------------------------------------------

void COptionPaneWnd::Draw(CDC* dc) {
  if (!dc) return;
  RECT client;
  GetClientRect(&client);
  if (client.right <= client.left || client.bottom <= client.top) return;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!scheme) {
    dc->FillSolidRect(&client, RGB(0, 0, 0));
    return;
  }
  dc->FillSolidRect(&client, scheme->GetColor(kColBack));
  COptionModeData* md = GetOptionModeData();
  if (!md || !IsReady()) return;
  CFontRef* digit = md->GetFont(1);
  CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  if (m_chain.Months().empty()) {
    dc->SetTextColor(scheme->GetColor(kColTitle));
    CString text = Acp("沒有選擇權資料: ");
    text += m_underlying.c_str();
    DrawCell(dc, text, m_rcToolbar, DT_LEFT);
    return;
  }
  // The spot's line, then the linked symbol's (the parity columns' futures while they show).
  DrawQuoteLine(dc, scheme, m_rcSpotInfo, UnderlyingKey(), nullptr, true);
  if (m_rcLinkedInfo.right > m_rcLinkedInfo.left) {
    CStockKey* linked = LinkedLineKey();
    CStockKey* price = linked;
    CString read;
    // The linked symbol's prices are those of its read id when it has one.
    if (linked && !m_showArbitrage && linked->GetReadID(read) && !read.IsEmpty())
      if (CStockKey* k = m_poolUnderlying.GetPoolStockKey(read)) price = k;
    DrawQuoteLine(dc, scheme, m_rcLinkedInfo, linked, price, false);
  }
  DrawMonthTabs(dc, scheme);
  if (IsSpreadView()) {
    dc->SetTextColor(scheme->GetColor(kColText));
    if (m_rcSpreadLabel.right > m_rcSpreadLabel.left) DrawCell(dc, ResText(43455), m_rcSpreadLabel, DT_LEFT);
    return;
  }
  if (m_gridMode) {
    DrawGridHeader(dc, scheme);
    DrawGridRows(dc, scheme);
    return;
  }
  DrawHeader(dc, scheme);
  DrawRows(dc, scheme);
  DrawRowButtons(dc, scheme);
  if (m_rcAtmLabel.right > m_rcAtmLabel.left)
    if (CFontRef* f = md->GetLargerFont(0)) {
      // In bold: the chain's parity figures are not to be trusted while it shows.
      LOGFONT lf{};
      CFont bold;
      if (f->GetFont()) f->GetFont()->GetLogFont(&lf);
      lf.lfWeight = FW_BOLD;
      bold.CreateFontIndirect(&lf);
      CFontSelector label(dc, &bold);
      dc->FillSolidRect(&m_rcAtmLabel, scheme->GetColor(kColBack));
      dc->SetTextColor(scheme->GetColor(452));
      RECT r = m_rcAtmLabel;
      dc->DrawText(ResText(43460), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void COptionPaneWnd::Paint(CDC* dc, int scale) {
  if (!dc) return;
  Draw(dc);
  // Each shown child at its place in the pane, cut at the pane's bottom edge.
  RECT client;
  GetClientRect(&client);
  auto place = [&](CWnd* child, const std::function<void()>& draw) {
    if (!child || !child->GetSafeHwnd() || !child->IsWindowVisible()) return;
    CRect rc;
    child->GetWindowRect(&rc);
    ScreenToClient(&rc);
    if (rc.top >= client.bottom || rc.IsRectEmpty()) return;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(rc.left, rc.top, rc.right, std::min<int>(rc.bottom, client.bottom));
    dc->OffsetViewportOrg(rc.left, rc.top);
    draw();
    dc->RestoreDC(saved);
  };
  for (COptQuotePaneWnd* q : {m_callQuote, m_putQuote}) place(q, [&] { q->Paint(dc, scale); });
  place(m_contract.get(), [&] { m_contract->Draw(dc); });
  for (COptionGridWnd* g : {&m_gridCall, &m_gridPut}) place(g, [&] { g->DrawAll(dc); });
  if (COptionGridWnd* g = m_gridSpread.get()) place(g, [&] { g->DrawAll(dc); });
  for (COptionArrowButton& b : m_arrows)
    place(&b, [&] {
      CRect rc;
      b.GetClientRect(&rc);
      b.Draw(dc, rc);
    });
  for (CGoxCustomizeComboBox* combo : {&m_cbProduct, &m_cbGroup, &m_cbSideCall, &m_cbSidePut, &m_cbLinked, &m_cbGap})
    place(combo, [&] { combo->Printing(dc); });
  place(&m_scrollBar, [&] { m_scrollBar.Printing(dc); });
}

// The caption strip above the grids names the sides; the middle column's head names the
// strikes (or, in grid mode, the strike whose months the columns are).
void COptionPaneWnd::DrawGridHeader(CDC* dc, CColorScheme* scheme) {
  // The middle cell on the pane's face, the sides' cells in the side header colour.
  dc->FillSolidRect(&m_rcHeader, scheme->GetColor(kColBack));
  for (const RECT* side : {&m_rcHeadCall, &m_rcHeadPut})
    if (side->right > side->left) dc->FillSolidRect(side, scheme->GetColor(kColSideHeader));
  // A one-sided view names its side in the side switch that stands over the caption.
  dc->SetTextColor(scheme->GetColor(kColHeaderText));
  // A side's caption needs more than 32 pixels; a longer one than fits ends in "...".
  if (!IsSideSwitchShown() && m_rcHeadCall.right - m_rcHeadCall.left > 32)
    DrawCell(dc, ResText(43401) + " " + ResText(43407), m_rcHeadCall, DT_CENTER | DT_END_ELLIPSIS);
  if (!IsSideSwitchShown() && m_rcHeadPut.right - m_rcHeadPut.left > 32)
    DrawCell(dc, ResText(43402) + " " + ResText(43408), m_rcHeadPut, DT_CENTER | DT_END_ELLIPSIS);
  dc->SetTextColor(scheme->GetColor(kColText));
  // A chain by month lists strikes, a chain by strike months.
  CString caption = ResText(m_chainType == 2 ? 43403 : 43404);
  if (m_gridMode)
    caption = m_month >= 0 && m_month < static_cast<int>(m_chain.Months().size())
                  ? CString(m_chain.Months()[static_cast<size_t>(m_month)].Text().c_str())
                  : CString();
  const RECT mid = {m_rcGrid.left, m_rcHeader.top, m_rcGrid.right, m_rcHeader.bottom};
  DrawCell(dc, caption, mid, DT_CENTER | DT_END_ELLIPSIS);
}

// Grid mode: the middle column names the field of each row.
void COptionPaneWnd::DrawGridRows(CDC* dc, CColorScheme* scheme) {
  if (RowCount() == 0) return;
  const int fields = static_cast<int>(m_columns.size());
  for (int i = m_top, y = m_rcBody.top; i < fields && y + m_rowHeight <= m_rcBody.bottom; ++i, y += m_rowHeight) {
    const RECT name = {m_rcGrid.left, y, m_rcGrid.right, y + m_rowHeight};
    dc->FillSolidRect(&name, MiddleCellColor(scheme, i - m_top));
    dc->SetTextColor(scheme->GetColor(kColText));
    DrawCell(dc, ColumnTitle(m_columns[static_cast<size_t>(i)]), name, DT_CENTER);
  }
}

void COptionPaneWnd::DrawMonthTabs(CDC* dc, CColorScheme* scheme) {
  m_monthTabs.clear();
  if (!IsSpreadView()) return;  // the group selector stands in the tabs' place
  const int top = m_rcToolbar.top + m_rowHeight;
  int x = std::max(m_tabsLeft, static_cast<int>(m_rcToolbar.left) + 2);
  // In the spread view the tabs end where its controls begin.
  const int right = IsSpreadView() && m_spreadLeft > 0 ? m_spreadLeft - 4 : m_rcToolbar.right;
  for (size_t i = 0; i < m_chain.Months().size(); ++i) {
    const CString label(m_chain.Months()[i].Text().c_str());
    const int width = std::max(static_cast<int>(dc->GetTextExtent(label).cx) + 16, 60);
    RECT tab = {x, top + 1, std::min(x + width, right), top + m_rowHeight - 1};
    const bool active = static_cast<int>(i) == m_month;
    dc->FillSolidRect(&tab, active ? Mix(scheme->GetColor(kColBack), scheme->GetColor(kColTitle), 35)
                                   : Mix(scheme->GetColor(kColBack), scheme->GetColor(kColTitle), 12));
    dc->SetTextColor(active ? scheme->GetColor(kColBack) : scheme->GetColor(kColTitle));
    RECT text = tab;
    dc->DrawText(label, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    m_monthTabs.push_back(tab);
    x += width + 4;
  }
}

void COptionPaneWnd::DrawHeader(CDC* dc, CColorScheme* scheme) { DrawGridHeader(dc, scheme); }

// The strikes between the grids, row for row with them: the at-the-money strike marked, the
// row the detail windows show framed.
void COptionPaneWnd::DrawRows(CDC* dc, CColorScheme* scheme) {
  const int n = RowCount();
  if (n == 0 || m_rcGrid.right <= m_rcGrid.left) return;
  const OptionMonth& month = m_chain.Months()[static_cast<size_t>(m_month)];
  const int atm = m_chain.AtTheMoneyRow(m_month, AtTheMoneyPrice());
  const COLORREF back = scheme->GetColor(kColBack);
  for (int r = m_top, y = m_rcBody.top; r < n && y + m_rowHeight <= m_rcBody.bottom; ++r, y += m_rowHeight) {
    const OptionChainRow& row = month.rows[static_cast<size_t>(r)];
    const RECT strikeCell = {m_rcGrid.left, y, m_rcGrid.right, y + m_rowHeight};
    dc->FillSolidRect(&strikeCell, r == atm ? Mix(back, scheme->GetColor(kColText), 40) : MiddleCellColor(scheme, r - m_top));
    if (m_contract && r == SelectedRow()) {
      CBrush mark(scheme->GetColor(kColText));
      dc->FrameRect(&strikeCell, &mark);
    }
    dc->SetTextColor(r == atm ? back : scheme->GetColor(kColText));
    DrawCell(dc, row.label.empty() ? StrikeText(row.strike) : CString(row.label.c_str()), strikeCell, DT_CENTER);
  }
}
