// The main frame's colour table commands: the symbol colours (6419) of the quote library's symbol
// kinds and the field colours (6420) of the title manager's quote fields. Each builds the rows
// from the system parameters' colour list (three values per row, else the defaults), offers the
// colour scheme's palettes, runs its dialog and on OK stores the colours in the scheme and the
// system parameters, saves them, has every main frame read them again and tells the login
// server (call 25). Neither opens while another modal dialog is up.
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/panes/sector/ColorTableDlgs.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CStringArray.h"

namespace {

constexpr int kPaletteSize = 64;
constexpr UINT kStrNoSymbolKinds = 37015, kStrNoFields = 37016;
constexpr int kLoginCallColorsChanged = 25;

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The text of the rows' colours, three per row in row order.
CString ColorsText(const std::vector<ColorTableRow>& rows) {
  CString text;
  for (const ColorTableRow& r : rows)
    for (COLORREF c : r.colors) {
      CString v;
      v.Format("%d,", static_cast<int>(c));
      text += v;
    }
  if (!text.IsEmpty()) text.Delete(text.GetLength() - 1);
  return text;
}

// The scheme's palette of a colour column (up to 64 colours; white, black, black without one).
void OfferPalettes(CColorTableDlg& dlg, CColorScheme* scheme, bool fields) {
  for (int c = 0; c < 3; ++c) {
    std::vector<COLORREF> colours(kPaletteSize, static_cast<COLORREF>(-4));
    if (scheme) scheme->LoadSymbolColors(kPaletteSize, colours.data(), c);
    std::vector<COLORREF> offered;
    for (COLORREF v : colours)
      if (v != static_cast<COLORREF>(-4)) offered.push_back(v);
    if (offered.empty()) offered = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    const COLORREF def = fields ? CColorTableDlg::kNone : (c == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    dlg.SetColorChoice(c, static_cast<int>(offered.size()), offered.data(), def);
  }
}

// Every main frame's scheme reads the list again.
BOOL CALLBACK ReloadOne(HWND hWnd, LPARAM fields) {
  if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(hWnd))) {
    if (fields) frame->GetFrameColorScheme()->ReloadFieldColors();
    else frame->GetFrameColorScheme()->ReloadSymbolColors();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  return TRUE;
}

void ReloadFrameColorLists(BOOL fields) {
  ::EnumWindows(ReloadOne, fields);
  VornCall("", -1, kLoginCallColorsChanged, "");
}

}  // namespace

void CMainFrame::OnSymbolColors() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CStockKey::AddInfoData(6);
  CPtrArray* kinds = CStockKey::GetInfoArray(6);
  if (kinds == nullptr || kinds->GetSize() == 0) {
    // Nothing to colour: the message pane says so.
    if (const int pane = m_wndStatusBar.CommandToIndex(0); pane >= 0) m_wndStatusBar.SetPaneText(pane, Text(kStrNoSymbolKinds));
    return;
  }
  CColorScheme* scheme = GetFrameColorScheme();
  CUIntArray saved;
  DecodeNumberList(GetSysParam().GetSymbolColorList(), saved);
  const bool useSaved = saved.GetSize() == 3 * kinds->GetSize();
  std::vector<ColorTableRow> rows;
  for (INT_PTR i = 0; i < kinds->GetSize(); ++i) {
    const auto* kind = static_cast<const CStringArray*>(kinds->GetAt(i));
    ColorTableRow r;
    r.name = kind && kind->GetSize() > 1 ? kind->GetAt(1) : CString();
    r.key = static_cast<int>(i);
    for (int c = 0; c < 3; ++c)
      r.colors[c] = useSaved ? static_cast<COLORREF>(saved[3 * i + c]) : CColorTableDlg::ResetColor(scheme, static_cast<int>(i), c);
    rows.push_back(r);
  }
  CSymbolColorDlg dlg(this);
  dlg.SetScheme(scheme);
  dlg.SetRows(static_cast<int>(rows.size()), rows.data());
  OfferPalettes(dlg, scheme, false);
  if (dlg.DoModal() != IDOK) return;
  const CString text = ColorsText(dlg.Rows());
  GetSysParam().SetSymbolColorList(text);
  GetSysParam().Save();
  ReloadFrameColorLists(FALSE);
}

void CMainFrame::OnFieldColors() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CStockMgr* mgr = CStockMgr::Get();
  CGoxTitleMgr* titles = mgr ? mgr->GetTitleMgr() : nullptr;
  if (titles == nullptr || titles->GetFieldCount() <= 0) {
    if (const int pane = m_wndStatusBar.CommandToIndex(0); pane >= 0) m_wndStatusBar.SetPaneText(pane, Text(kStrNoFields));
    return;
  }
  const int n = titles->GetFieldCount();
  CUIntArray saved;
  DecodeNumberList(GetSysParam().GetFieldColorList(), saved);
  const bool useSaved = saved.GetSize() == 3 * n;
  std::vector<ColorTableRow> rows;
  for (int f = 1; f <= n; ++f) {
    ColorTableRow r;
    titles->GetFieldName(f, r.name);
    r.key = f;
    for (int c = 0; c < 3; ++c) r.colors[c] = useSaved ? static_cast<COLORREF>(saved[3 * (f - 1) + c]) : CColorTableDlg::kNone;
    rows.push_back(r);
  }
  CFieldColorDlg dlg(this);
  dlg.SetScheme(GetFrameColorScheme());
  dlg.SetTitleMgr(titles);
  dlg.SetRows(static_cast<int>(rows.size()), rows.data());
  OfferPalettes(dlg, GetFrameColorScheme(), true);
  if (dlg.DoModal() != IDOK) return;
  GetSysParam().SetFieldColorList(ColorsText(dlg.Rows()));
  GetSysParam().Save();
  ReloadFrameColorLists(TRUE);
}
