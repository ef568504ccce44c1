// The quote pane's printed report and its image at a scale.
#include <algorithm>
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/layout/PrintDialogSource.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPrintDialog.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kPrintRise = 28;
constexpr int kPrintFall = 29;

bool IsLeftAligned(int field) {
  static const int kLeft[] = {1, 2, 81, 99, 100, 134, 135, 155, 156, 157, 164, 1000};
  return std::find(std::begin(kLeft), std::end(kLeft), field) != std::end(kLeft);
}

}  // namespace

BOOL CQuotePaneWnd::GetPrintScale(int* scale) {
  *scale = 3;
  return TRUE;
}

int CQuotePaneWnd::GetPrintPageCount(int scale, int left, int top, int right, int bottom, int, int) {
  CClientDC dc(this);
  const int pages = PreparePrint(&dc, scale, RECT{left, top, right, bottom});
  m_print.job = !m_print.keys.empty();
  return pages;
}

void CQuotePaneWnd::ResetPrintState() {
  m_print = PrintState();
  m_printFont.reset();
}

int CQuotePaneWnd::PreparePrint(CDC* dc, int scale, const RECT& area) {
  ResetPrintState();
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pStockList || !m_pTitle || !m_pTextFont || !dc || scale < 1) return 1;
  m_print.scale = scale;
  m_print.area = area;
  // The text font, scaled for the device.
  LOGFONT lf{};
  if (m_pTextFont->GetHFont() && ::GetObject(m_pTextFont->GetHFont(), sizeof(lf), &lf) > 0) {
    lf.lfHeight = (lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight) * scale;
    m_printFont = std::make_unique<CFont>();
    if (!m_printFont->CreateFontIndirect(&lf)) m_printFont.reset();
  }
  const int fontHeight = m_pTextFont->GetHeight();
  m_print.rowHeight = scale * (fontHeight + 20);
  m_print.rows = m_nRowCount;
  // A page lower than one row still prints one row per page.
  m_print.rowsPerPage = std::max(1, static_cast<int>((area.bottom - area.top) / m_print.rowHeight));
  m_print.pagesDown = std::max(1, (m_print.rows + m_print.rowsPerPage - 1) / m_print.rowsPerPage);

  // Columns: the first title level's fields at their widths, never narrower than their titles.
  CUIntArray* widths = settings->GetColumnWidths();
  CClientDC screen(this);
  for (int c = 0; c < m_pTitle->GetCount(); ++c) {
    m_print.keys.push_back(m_pTitle->GetFieldAt(0, c));
    int w = widths && c < widths->GetSize() ? static_cast<int>(widths->GetAt(c)) : 0;
    const int title = m_pTextFont->CalcTextSizeCached(&screen, GetTitleFieldName(0, c)).cx + 20;
    m_print.widths.push_back(std::max(w, title));
  }
  m_print.breaks.push_back(0);
  int total = 1;
  for (size_t i = 0; i < m_print.widths.size(); ++i) {
    total += scale * m_print.widths[i];
    if (total >= area.right - area.left && i > 0 && static_cast<int>(i) != m_print.breaks.back()) {
      m_print.breaks.push_back(static_cast<int>(i));
      total = 1 + scale * m_print.widths[i];
    }
  }
  m_print.pagesAcross = static_cast<int>(m_print.breaks.size());
  m_print.breaks.push_back(static_cast<int>(m_print.keys.size()));

  // Every row's data first, with the request's progress shown; then every row's values, once:
  // the whole list is pooled for the time of the report.
  if (char* symbols = m_pStockList->BuildSymbolText(nullptr)) {
    CBackProcProgressDlg progress(nullptr);
    if (progress.StartRequest(symbols)) progress.DoModal();
    delete[] symbols;
  }
  CString all;
  for (const CQuoteRow& row : m_rows)
    if (IsSymbolRow(row, static_cast<int>(m_listSymbols.size()))) {
      all += row.strSymbol;
      all += ",";
    }
  const int printList = m_poolKeys.AddQuoteListWithData(all, 1, 0, 1);
  for (const CQuoteRow& row : m_rows) {
    if (!IsSymbolRow(row, static_cast<int>(m_listSymbols.size()))) continue;
    CStockKey* key = m_poolKeys.GetPoolStockKey(row.strSymbol);
    if (!key) continue;
    key->UpdateQuote();
    std::vector<CString>& texts = m_print.texts[row.nStockIndex];
    for (int field : m_print.keys) {
      CString text;
      COLORREF color = 0;
      int value = static_cast<int>(0x80000000u);
      GetQuoteCellText(this, key, nullptr, &m_listSymbols, row.nStockIndex, field, &text, &color, &value,
                       m_pColorScheme, 0);
      texts.push_back(text);
      if (field == 78 && !m_print.changes.count(row.nStockIndex)) {
        CString change;
        m_print.changes[row.nStockIndex] = static_cast<int>(key->GetFieldString(78, change, 1));
      }
    }
  }
  m_poolKeys.RemoveQuoteListWithData(printList);
  return std::max(1, m_print.pagesAcross * m_print.pagesDown);
}

void CQuotePaneWnd::PrintCell(CDC* dc, const RECT& cell, int field, const CString& text, int change) {
  dc->Draw3dRect(&cell, kBlack, kBlack);
  RECT inner{cell.left + 3 * m_print.scale, cell.top + 1, cell.right - 3 * m_print.scale, cell.bottom - 1};
  CString shown = text;
  if (field == 78) {
    if (change == static_cast<int>(0x80000000u) || change < -100000) {
      shown = "--";
    } else if (change == 0) {
      shown = "0.00";
    } else if (m_pColorScheme) {
      // A triangle left of the text: up for a rise, down for a fall.
      const int side = (inner.bottom - inner.top) / 3;
      const int textWidth = dc->GetTextExtent(shown).cx;
      const int x = inner.right - textWidth - side - m_print.scale * 2, y = (inner.top + inner.bottom) / 2;
      POINT up[3] = {{x, y + side / 2}, {x + side, y + side / 2}, {x + side / 2, y - side / 2}};
      POINT down[3] = {{x, y - side / 2}, {x + side, y - side / 2}, {x + side / 2, y + side / 2}};
      CBrush brush(m_pColorScheme->GetColor(change > 0 ? kPrintRise : kPrintFall));
      CBrush* old = dc->SelectObject(&brush);
      dc->Polygon(change > 0 ? up : down, 3);
      dc->SelectObject(old);
    }
  }
  const COLORREF oldColor = dc->SetTextColor(kBlack);
  dc->DrawText(shown, &inner,
               DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (IsLeftAligned(field) ? DT_LEFT : DT_RIGHT));
  dc->SetTextColor(oldColor);
}

void CQuotePaneWnd::PrintPage(CDC* dc, int page) {
  if (m_print.keys.empty() || page < 1 || !dc) return;
  const int block = (page - 1) / m_print.pagesDown;
  if (block + 1 >= static_cast<int>(m_print.breaks.size())) return;
  const int firstRow = ((page - 1) % m_print.pagesDown) * m_print.rowsPerPage;
  const int firstCol = m_print.breaks[static_cast<size_t>(block)];
  const int endCol = m_print.breaks[static_cast<size_t>(block) + 1];
  CFont* old = m_printFont ? dc->SelectObject(m_printFont.get()) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  const int left = m_print.area.left;
  int y = m_print.area.top;
  int right = left;
  for (int c = firstCol; c < endCol; ++c) right += m_print.scale * m_print.widths[static_cast<size_t>(c)];
  // The header row.
  int x = left;
  for (int c = firstCol; c < endCol; ++c) {
    const int w = m_print.scale * m_print.widths[static_cast<size_t>(c)];
    RECT cell{x, y, x + w, y + m_print.rowHeight};
    PrintCell(dc, cell, m_print.keys[static_cast<size_t>(c)] == 78 ? -1 : m_print.keys[static_cast<size_t>(c)],
              GetTitleFieldName(0, c), 0);
    x += w;
  }
  y += m_print.rowHeight;
  for (int r = firstRow; r < firstRow + m_print.rowsPerPage && r < m_print.rows; ++r, y += m_print.rowHeight) {
    const CQuoteRow& row = m_rows[static_cast<size_t>(r)];
    if (row.IsGroupRow() || row.nStockIndex < 0) {
      RECT band{left, y, right, y + m_print.rowHeight};
      PrintCell(dc, band, 1, row.strText, 0);
      continue;
    }
    auto it = m_print.texts.find(row.nStockIndex);
    if (it == m_print.texts.end()) continue;
    auto change = m_print.changes.find(row.nStockIndex);
    x = left;
    for (int c = firstCol; c < endCol; ++c) {
      const int w = m_print.scale * m_print.widths[static_cast<size_t>(c)];
      RECT cell{x, y, x + w, y + m_print.rowHeight};
      PrintCell(dc, cell, m_print.keys[static_cast<size_t>(c)], it->second[static_cast<size_t>(c)],
                change == m_print.changes.end() ? 0 : change->second);
      x += w;
    }
  }
  if (old) dc->SelectObject(old);
}

void CQuotePaneWnd::PrintPage(CDC* dc, int scale, int page, const CRect& cell, int x, int y) {
  // A job that did not ask for the pages (the whole desktop's page) prints the picture, never a
  // report left from an earlier job.
  if (dc == nullptr || !m_print.job || m_print.keys.empty()) {
    CPaneWnd::PrintPage(dc, scale, page, cell, x, y);
    return;
  }
  // The report was laid out in device units: the job's scaling of the page's picture is left
  // aside for it.
  const int saved = dc->SaveDC();
  dc->SetMapMode(MM_TEXT);
  dc->SetWindowOrg(0, 0);
  const int width = m_print.area.right - m_print.area.left, height = m_print.area.bottom - m_print.area.top;
  const int left = std::max(0, (dc->GetDeviceCaps(HORZRES) - width) / 2) - m_print.area.left;
  const int top = std::max(0, (dc->GetDeviceCaps(VERTRES) - height) / 2) - m_print.area.top;
  dc->SetViewportOrg(left, top);
  PrintPage(dc, page);
  dc->RestoreDC(saved);
  if (page >= m_print.pagesAcross * m_print.pagesDown) m_print.job = false;
}

BOOL CQuotePaneWnd::PrintReportPages(CDC& printer) {
  int scale = 1;
  GetPrintScale(&scale);
  scale = std::max(1, scale * printer.GetDeviceCaps(LOGPIXELSX) / 300);
  // Margins of 150 and 200 device units at 300 dots per inch.
  const int mx = 150 * printer.GetDeviceCaps(LOGPIXELSX) / 300, my = 200 * printer.GetDeviceCaps(LOGPIXELSY) / 300;
  const RECT area{mx, my, printer.GetDeviceCaps(HORZRES) - mx, printer.GetDeviceCaps(VERTRES) - my};
  const int pages = PreparePrint(&printer, scale, area);
  for (int page = 1; page <= pages; ++page) {
    if (printer.StartPage() <= 0) return FALSE;
    PrintPage(&printer, page);
    if (printer.EndPage() <= 0) return FALSE;
  }
  return TRUE;
}

BOOL CQuotePaneWnd::PrintReport(CPrintDialog* dlg, CString* why) {
  if (why) why->Empty();
  std::unique_ptr<CPrintDialog> own;
  if (dlg == nullptr) {
    // The printer as the document views choose it: a CUPS queue or the PDF file printer.
    own = NewPrintDialog(this);
    if (own->DoModal() != IDOK) return FALSE;
    dlg = own.get();
  }
  return PrintDocument(*dlg, GetTitle(TRUE), [this](CDC& dc) { return PrintReportPages(dc); }, why);
}

BOOL CQuotePaneWnd::PrintToPdf(LPCSTR path) {
  CPrintDialog file(FALSE);
  file.m_nPaperSize = DMPAPER_A4;
  file.m_strOutput = path;
  return PrintReport(&file);
}

void CQuotePaneWnd::Paint(CDC* dc, int scale) {
  if (!GetQuoteModeData() || !dc) return;
  CRect client;
  GetClientRect(&client);
  CDC mem;
  CBitmap bitmap;
  CDC* target = dc;
  // At scale 1 the image goes straight into the DC; a scaled one is painted once and stretched,
  // but on a printer, whose mapping scales what is drawn, straight too, so that the text is text.
  const bool printer = dc->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER;
  if (scale > 1 && !printer && mem.CreateCompatibleDC(dc) && bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
    mem.SelectObject(&bitmap);
    target = &mem;
  }
  // The band and the gaps; the grids paint their own areas.
  const int saved = target->SaveDC();
  for (CQuoteGridWnd* grid : m_grids) {
    if (!grid->m_hWnd || !grid->IsWindowVisible()) continue;
    CRect rc;
    grid->GetWindowRect(&rc);
    ScreenToClient(&rc);
    target->ExcludeClipRect(&rc);
  }
  Draw(target);
  target->RestoreDC(saved);
  // The grids where they stand.
  for (CQuoteGridWnd* grid : m_grids) {
    if (!grid->m_hWnd || !grid->IsWindowVisible()) continue;
    CRect rc;
    grid->GetWindowRect(&rc);
    ScreenToClient(&rc);
    const POINT old = target->SetViewportOrg(rc.left, rc.top);
    grid->DrawAll(target);
    target->SetViewportOrg(old.x, old.y);
  }
  if (target == &mem)
    dc->StretchBlt(0, 0, client.Width() * scale, client.Height() * scale, &mem, 0, 0, client.Width(), client.Height(),
                   SRCCOPY);
}
