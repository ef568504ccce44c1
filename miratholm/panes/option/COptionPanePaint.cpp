// The option pane's painting: the grid's header and rows (its call and put cells by column),
// the quote line, the month tabs and the header and rows of the chain.

#include "miratholm/panes/option/COptionPaneWnd.h"

#include <functional>

#include "miratholm/panes/option/COptContractWnd.h"
#include "miratholm/panes/option/COptQuotePaneWnd.h"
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
  DrawQuoteLine(dc, scheme, UnderlyingKey(), m_rcSpot, Acp("現貨"));
  // With the parity columns the line names the futures they compare with, after its selector.
  if (IsLinkedSelectorShown() && !IsSpreadView() && m_linkedRight > m_rcFutures.left) {
    const RECT line = {m_linkedRight, m_rcFutures.top, m_rcFutures.right, m_rcFutures.bottom};
    DrawQuoteLine(dc, scheme, ArbFuturesKey(), line, CString());
  } else {
    DrawQuoteLine(dc, scheme, FuturesKey(), m_rcFutures, Acp("期貨"));
  }
  DrawMonthTabs(dc, scheme);
  if (IsSpreadView()) {
    dc->SetTextColor(scheme->GetColor(kColText));
    if (m_rcSpreadLabel.right > m_rcSpreadLabel.left) DrawCell(dc, ResText(43455), m_rcSpreadLabel, DT_LEFT);
    DrawSpreadHeader(dc, scheme);
    DrawSpreadRows(dc, scheme);
    return;
  }
  if (m_gridMode) {
    DrawGridHeader(dc, scheme);
    DrawGridRows(dc, scheme);
    return;
  }
  DrawHeader(dc, scheme);
  DrawRows(dc, scheme);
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
  for (CGoxCustomizeComboBox* combo : {&m_cbProduct, &m_cbGroup, &m_cbSideCall, &m_cbSidePut, &m_cbLinked, &m_cbGap})
    place(combo, [&] { combo->Printing(dc); });
  place(&m_scrollBar, [&] { m_scrollBar.Printing(dc); });
}

void COptionPaneWnd::DrawGridHeader(CDC* dc, CColorScheme* scheme) {
  const COLORREF band = Mix(scheme->GetColor(kColBack), scheme->GetColor(kColTitle), 18);
  dc->FillSolidRect(&m_rcHeader, band);
  const int l = m_rcHeader.left, t = m_rcHeader.top, h = m_rowHeight;
  const RECT callCap = {l, t, l + m_callWidth, t + h};
  const RECT midCap = {l + m_callWidth, t, l + m_callWidth + m_strikeWidth, t + 2 * h};
  const RECT putCap = {midCap.right, t, midCap.right + m_putWidth, t + h};
  dc->SetTextColor(scheme->GetColor(kColUp));
  if (!IsSideSwitchShown()) DrawCell(dc, Acp("買權 Call"), callCap, DT_CENTER);
  dc->SetTextColor(scheme->GetColor(kColDown));
  if (!IsSideSwitchShown()) DrawCell(dc, Acp("賣權 Put"), putCap, DT_CENTER);
  // The middle column names the strike whose months the columns are.
  dc->SetTextColor(scheme->GetColor(kColTitle));
  const CString strike = m_month >= 0 && m_month < static_cast<int>(m_chain.Months().size())
                             ? CString(m_chain.Months()[static_cast<size_t>(m_month)].label.c_str())
                             : CString();
  DrawCell(dc, strike, midCap, DT_CENTER);
  const int n = RowCount();
  if (n == 0) return;
  const OptionMonth& group = m_chain.Months()[static_cast<size_t>(m_month)];
  for (int c = 0; c < n; ++c) {
    const OptionChainRow& row = group.rows[static_cast<size_t>(c)];
    const CString label = row.label.empty() ? StrikeText(row.strike) : CString(row.label.c_str());
    const RECT a = {l + m_callWidth * c / n, t + h, l + m_callWidth * (c + 1) / n, t + 2 * h};
    const RECT b = {putCap.left + m_putWidth * c / n, t + h, putCap.left + m_putWidth * (c + 1) / n, t + 2 * h};
    if (m_callWidth > 0) DrawCell(dc, label, a, DT_RIGHT);
    if (m_putWidth > 0) DrawCell(dc, label, b, DT_RIGHT);
  }
}

void COptionPaneWnd::DrawGridRows(CDC* dc, CColorScheme* scheme) {
  const int n = RowCount();
  if (n == 0) return;
  const OptionMonth& group = m_chain.Months()[static_cast<size_t>(m_month)];
  const COLORREF back = scheme->GetColor(kColBack);
  const COLORREF mid = Mix(back, scheme->GetColor(kColTitle), 18);
  const COLORREF even = Mix(back, scheme->GetColor(kColTitle), 6);
  const int l = m_rcBody.left;
  CBrush markBrush(scheme->GetColor(kColHighlight));
  const int fields = static_cast<int>(m_columns.size());
  for (int i = 0, y = m_rcBody.top; i < fields && y + m_rowHeight <= m_rcBody.bottom; ++i, y += m_rowHeight) {
    const UINT f = m_columns[static_cast<size_t>(i)];
    const RECT whole = {l, y, l + m_callWidth + m_strikeWidth + m_putWidth, y + m_rowHeight};
    if (i % 2 == 0) dc->FillSolidRect(&whole, even);
    const RECT name = {l + m_callWidth, y, l + m_callWidth + m_strikeWidth, y + m_rowHeight};
    dc->FillSolidRect(&name, mid);
    dc->SetTextColor(scheme->GetColor(kColTitle));
    DrawCell(dc, ColumnTitle(f), name, DT_CENTER);
    for (int c = 0; c < n; ++c) {
      const OptionChainRow& row = group.rows[static_cast<size_t>(c)];
      const struct {
        bool call;
        int left, width;
        const std::string& id;
      } sides[] = {{true, l, m_callWidth, row.callId}, {false, name.right, m_putWidth, row.putId}};
      for (const auto& side : sides) {
        if (side.width <= 0) continue;
        const RECT cell = {side.left + side.width * c / n, y, side.left + side.width * (c + 1) / n, y + m_rowHeight};
        dc->SetTextColor(CellColor(scheme, OptionKey(side.id), f));
        DrawCell(dc, CellText(c, side.call, f), cell, DT_RIGHT);
        if (IsCellMarked(side.id, f)) {
          const RECT box = {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
          dc->FrameRect(&box, &markBrush);
        }
      }
    }
  }
}

int COptionPaneWnd::GridColumnAt(int x, bool* call) const {
  const int n = RowCount();
  if (n <= 0) return -1;
  const int putLeft = m_callWidth + m_strikeWidth;
  if (x >= 0 && x < m_callWidth) {
    *call = true;
    return std::min(x * n / std::max(m_callWidth, 1), n - 1);
  }
  if (x >= putLeft && x < putLeft + m_putWidth) {
    *call = false;
    return std::min((x - putLeft) * n / std::max(m_putWidth, 1), n - 1);
  }
  return -1;
}

void COptionPaneWnd::DrawQuoteLine(CDC* dc, CColorScheme* scheme, CStockKey* key, const RECT& rc,
                                   const CString& caption) {
  dc->SetTextColor(scheme->GetColor(kColTitle));
  CString line = caption + " ";
  if (!key) {
    DrawCell(dc, line + "--", rc, DT_LEFT);
    return;
  }
  CString id, last, change, volume;
  key->GetID(id);
  key->GetFieldString(SF_PRICE, last);
  key->GetFieldString(SF_CHANGE, change, 1);
  key->GetFieldString(SF_TOTALVOL, volume);
  DrawCell(dc, line + id, rc, DT_LEFT);
  RECT values = rc;
  values.left += (rc.right - rc.left) * 2 / 5;
  dc->SetTextColor(CellColor(scheme, key, SF_PRICE));
  const CString moved = last + "  " + change + "  ";
  DrawCell(dc, moved, values, DT_LEFT);
  // The day's volume follows the price, inside the line's own half.
  values.left += static_cast<int>(dc->GetTextExtent(moved).cx) + 2;
  dc->SetTextColor(scheme->GetColor(kColFlat));
  DrawCell(dc, volume, values, DT_LEFT);
}

void COptionPaneWnd::DrawMonthTabs(CDC* dc, CColorScheme* scheme) {
  m_monthTabs.clear();
  if (m_chainType == 2) return;  // the strike selector stands in the tabs' place
  const int top = m_rcToolbar.top + m_rowHeight;
  int x = std::max(m_tabsLeft, static_cast<int>(m_rcToolbar.left) + 2);
  // In the spread view the tabs end where its controls begin.
  const int right = IsSpreadView() && m_spreadLeft > 0 ? m_spreadLeft - 4 : m_rcToolbar.right;
  for (size_t i = 0; i < m_chain.Months().size(); ++i) {
    const CString label(m_chain.Months()[i].label.c_str());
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

void COptionPaneWnd::DrawHeader(CDC* dc, CColorScheme* scheme) {
  const COLORREF band = Mix(scheme->GetColor(kColBack), scheme->GetColor(kColTitle), 18);
  dc->FillSolidRect(&m_rcHeader, band);
  const int l = m_rcHeader.left, t = m_rcHeader.top, h = m_rowHeight;
  const RECT callCap = {l, t, l + m_callWidth, t + h};
  const RECT strikeCap = {l + m_callWidth, t, l + m_callWidth + m_strikeWidth, t + 2 * h};
  const RECT putCap = {strikeCap.right, t, strikeCap.right + m_putWidth, t + h};
  // A one-sided view names its side in the side switch that stands over the caption.
  dc->SetTextColor(scheme->GetColor(kColUp));
  if (!IsSideSwitchShown()) DrawCell(dc, Acp("買權 Call"), callCap, DT_CENTER);
  dc->SetTextColor(scheme->GetColor(kColDown));
  if (!IsSideSwitchShown()) DrawCell(dc, Acp("賣權 Put"), putCap, DT_CENTER);
  dc->SetTextColor(scheme->GetColor(kColTitle));
  DrawCell(dc, m_chainType == 2 ? Acp("月份") : Acp("履約價"), strikeCap, DT_CENTER);
  const int n = static_cast<int>(m_columns.size());
  std::vector<UINT> putCols = m_columns;
  if (m_showArbitrage)
    for (UINT a = kArbFirst; a <= kArbLast; ++a) putCols.push_back(a);
  // The sorted column's title carries the direction.
  auto title = [&](UINT id, bool call) {
    CString t = ColumnTitle(id);
    if (m_sortState && m_sortColumn == id && m_sortCall == call) t = (m_sortState == 1 ? Acp("▲") : Acp("▼")) + t;
    return t;
  };
  for (int i = 0; i < n; ++i) {
    RECT c = {l + m_callWidth * i / n, t + h, l + m_callWidth * (i + 1) / n, t + 2 * h};
    DrawCell(dc, title(m_columns[static_cast<size_t>(i)], true), c, DT_RIGHT);
  }
  const int pn = static_cast<int>(putCols.size());
  for (int i = 0; i < pn; ++i) {
    RECT c = {putCap.left + m_putWidth * i / pn, t + h, putCap.left + m_putWidth * (i + 1) / pn, t + 2 * h};
    DrawCell(dc, title(putCols[static_cast<size_t>(i)], false), c, DT_RIGHT);
  }
}

void COptionPaneWnd::DrawRows(CDC* dc, CColorScheme* scheme) {
  const int n = RowCount();
  if (n == 0) return;
  const OptionMonth& month = m_chain.Months()[static_cast<size_t>(m_month)];
  const double atmPrice = AtTheMoneyPrice();
  const int atm = m_chain.AtTheMoneyRow(m_month, atmPrice);
  const COLORREF back = scheme->GetColor(kColBack);
  const COLORREF itm = Mix(back, scheme->GetColor(kColTitle), 9);
  const COLORREF mid = Mix(back, scheme->GetColor(kColTitle), 18);
  const int cn = static_cast<int>(m_columns.size());
  std::vector<UINT> putCols = m_columns;
  if (m_showArbitrage)
    for (UINT a = kArbFirst; a <= kArbLast; ++a) putCols.push_back(a);
  const int pn = static_cast<int>(putCols.size());
  const int l = m_rcBody.left;
  for (int r = m_top, y = m_rcBody.top; r < n && y + m_rowHeight <= m_rcBody.bottom; ++r, y += m_rowHeight) {
    const OptionChainRow& row = month.rows[static_cast<size_t>(r)];
    const bool callItm = atmPrice > 0 && row.strike < atmPrice;
    const bool putItm = atmPrice > 0 && row.strike > atmPrice;
    RECT callRow = {l, y, l + m_callWidth, y + m_rowHeight};
    RECT strikeCell = {callRow.right, y, callRow.right + m_strikeWidth, y + m_rowHeight};
    RECT putRow = {strikeCell.right, y, strikeCell.right + m_putWidth, y + m_rowHeight};
    if (callItm) dc->FillSolidRect(&callRow, itm);
    if (putItm) dc->FillSolidRect(&putRow, itm);
    dc->FillSolidRect(&strikeCell, r == atm ? Mix(back, scheme->GetColor(kColTitle), 40) : mid);
    if (m_contract && r == SelectedRow()) {
      // The row the detail windows show.
      CBrush mark(scheme->GetColor(kColTitle));
      const RECT whole = {callRow.left, y, putRow.right, y + m_rowHeight};
      dc->FrameRect(&whole, &mark);
    }
    dc->SetTextColor(r == atm ? back : scheme->GetColor(kColTitle));
    DrawCell(dc, row.label.empty() ? StrikeText(row.strike) : CString(row.label.c_str()), strikeCell, DT_CENTER);
    CStockKey* callKey = OptionKey(row.callId);
    CStockKey* putKey = OptionKey(row.putId);
    CBrush markBrush(scheme->GetColor(kColHighlight));
    // A value that just changed is framed.
    auto frame = [&](const RECT& c, const std::string& id, UINT f) {
      if (!IsCellMarked(id, f)) return;
      const RECT box = {c.left + 1, c.top + 1, c.right - 1, c.bottom - 1};
      dc->FrameRect(&box, &markBrush);
    };
    for (int i = 0; i < cn; ++i) {
      const UINT f = m_columns[static_cast<size_t>(i)];
      RECT c = {l + m_callWidth * i / cn, y, l + m_callWidth * (i + 1) / cn, y + m_rowHeight};
      dc->SetTextColor(CellColor(scheme, callKey, f));
      DrawCell(dc, CellText(r, true, f), c, DT_RIGHT);
      frame(c, row.callId, f);
    }
    for (int i = 0; i < pn; ++i) {
      const UINT f = putCols[static_cast<size_t>(i)];
      RECT c = {putRow.left + m_putWidth * i / pn, y, putRow.left + m_putWidth * (i + 1) / pn, y + m_rowHeight};
      if (f >= kArbFirst) {
        dc->SetTextColor(scheme->GetColor(kColText));
        DrawCell(dc, CellText(r, false, f), c, DT_RIGHT);
        continue;
      }
      dc->SetTextColor(CellColor(scheme, putKey, f));
      DrawCell(dc, CellText(r, false, f), c, DT_RIGHT);
      frame(c, row.putId, f);
    }
  }
}
