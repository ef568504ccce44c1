/*
 * Makes a list box paint its rows as command bar controls by replacing its window procedure.
 * XTPDrawListBoxAsControls hangs a ListPainter on the window as a property; ListPainterProc looks
 * it up for each message and sends painting to PaintRows, which builds a temporary button for each
 * visible row and has the paint manager draw it. The window owns the painter from then on, and
 * WM_NCDESTROY frees it.
 */
#include "platform/xtp/XTPControlListBox.h"

#include <memory>
#include <string>

#include "platform/controls/controls.h"
#include "platform/xtp/CXTPFrameWnd.h"
#include "platform/xtp/CXTPMDIFrameWnd.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/XTPDrawHelpers.h"

namespace {

// The property also tells a second call that the list box is already subclassed.
const char* kPainterProp = "XTPListPainter";

struct ListPainter {
  WNDPROC old = nullptr;
  // Only the handle is kept; the command bars are looked up from it at each paint.
  HWND hFrame = nullptr;
  XTPListBoxRowHook fnRow;
};

CString RowText(HWND h, int row) {
  const LRESULT n = ::SendMessageA(h, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (n <= 0) return CString();
  // One more than the length, for the terminator LB_GETTEXT writes: a text of 5 characters needs
  // 6.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  ::SendMessageA(h, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(s.data()));
  return CString(s.c_str());
}

// The control a row shows, as the header says.
void MakeRowControl(CXTPCommandBars* bars, UINT id, const CString& text, const XTPListBoxRowHook& fnRow,
                    CXTPControlButton* row) {
  CXTPControl* found = nullptr;
  // On the bars themselves before inside their pop-ups (menu items carry no tooltips).
  for (BOOL popups : {FALSE, TRUE})
    for (int type = xtpControlButton; bars && type <= xtpControlLabel && !found; ++type)
      for (int i = 0; i < bars->GetCount() && !found; ++i)
        found = bars->GetAt(i)->GetControls()->FindControl(static_cast<XTPControlType>(type), static_cast<int>(id), FALSE, popups);
  if (found && found->GetType() == xtpControlButton) {
    row->Copy(found);
    row->SetCaption(found->GetTooltip());
  } else {
    row->SetID(static_cast<int>(id));
    if (found) {
      row->SetIconId(found->GetIconId());
      row->SetCaption(found->GetTooltip());
    }
    row->SetStyle(found ? xtpButtonIcon : xtpButtonCaption);
  }
  // Copy may bring over a disabled or hidden state from the bar, but a row in the list is shown as
  // available in any case.
  row->SetEnabled(TRUE);
  row->SetHideFlags(0);
  // The hook runs after the defaults and before the fallback below, so a caption it clears becomes
  // the row's text.
  if (fnRow) fnRow(id, found != nullptr, row);
  if (row->GetCaption().IsEmpty()) row->SetCaption(text);
}

void PaintRows(HWND h, ListPainter* painter, CDC* dc) {
  CRect client;
  ::GetClientRect(h, &client);
  CXTPCommandBars* bars = XTPFindCommandBars(painter->hFrame);
  CXTPPaintManager* pm = bars ? bars->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
  // Its destructor copies the picture to dc on leaving this function, which is before the caller's
  // EndPaint.
  CXTPBufferDC buffer(dc->GetSafeHdc(), client);
  // If the buffer could not be made, the rows are drawn straight to dc.
  CDC* out = buffer.GetSafeHdc() ? static_cast<CDC*>(&buffer) : dc;
  pm->FillListBox(out, client);
  const int count = static_cast<int>(::SendMessageA(h, LB_GETCOUNT, 0, 0));
  const int cur = static_cast<int>(::SendMessageA(h, LB_GETCURSEL, 0, 0));
  const BOOL multiple = (::GetWindowLongA(h, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  for (int i = static_cast<int>(::SendMessageA(h, LB_GETTOPINDEX, 0, 0)); i >= 0 && i < count; ++i) {
    RECT r = {};
    if (::SendMessageA(h, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) == LB_ERR) break;
    if (r.top >= client.bottom) break;
    // With multiple selection LB_GETCURSEL gives only the focused row, so each row is asked for
    // its own state.
    const BOOL selected = multiple ? ::SendMessageA(h, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 : i == cur;
    CXTPControlButton row;
    MakeRowControl(bars, static_cast<UINT>(::SendMessageA(h, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)), RowText(h, i),
                   painter->fnRow, &row);
    pm->DrawListBoxControl(out, &row, CRect(r), selected, TRUE, bars);
  }
}

LRESULT CALLBACK ListPainterProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* painter = static_cast<ListPainter*>(::GetPropA(h, kPainterProp));
  if (!painter) return ::DefWindowProcA(h, m, w, l);
  // Copied out because WM_NCDESTROY deletes the painter and still has to call the old procedure.
  const WNDPROC old = painter->old;
  switch (m) {
    case WM_ERASEBKGND: return 1;  // the painting fills the background
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(h, &ps);
      PaintRows(h, painter, CDC::FromHandle(hdc));
      ::EndPaint(h, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      // Here the caller supplies the device context in wParam, so there is no BeginPaint.
      PaintRows(h, painter, CDC::FromHandle(reinterpret_cast<HDC>(w)));
      return 0;
    case WM_NCDESTROY: {
      ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      ::RemovePropA(h, kPainterProp);
      delete painter;
      return ::CallWindowProcA(old, h, m, w, l);
    }
    default: return ::CallWindowProcA(old, h, m, w, l);
  }
}

}  // namespace

CXTPCommandBars* AFX_CDECL XTPFindCommandBars(HWND hWnd) {
  // GetParent gives the owner for a pop-up window, so the walk also leaves dialogs. A handle
  // without a permanent CWnd gives null, both casts fail and the walk goes on.
  for (HWND h = hWnd; h; h = ::GetParent(h)) {
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (auto* frame = dynamic_cast<CXTPFrameWnd*>(w)) return frame->GetCommandBars();
    if (auto* mdi = dynamic_cast<CXTPMDIFrameWnd*>(w)) return mdi->GetCommandBars();
  }
  return nullptr;
}

BOOL AFX_CDECL XTPDrawListBoxAsControls(HWND hListBox, HWND hFrame, XTPListBoxRowHook fnRow) {
  if (!hListBox || !::IsWindow(hListBox)) return FALSE;
  if (auto* painter = static_cast<ListPainter*>(::GetPropA(hListBox, kPainterProp))) {
    // Subclassing again would store ListPainterProc as its own old procedure and recurse without
    // end, so only the settings change.
    painter->hFrame = hFrame;
    painter->fnRow = std::move(fnRow);
  } else {
    auto made = std::make_unique<ListPainter>();
    made->hFrame = hFrame;
    made->fnRow = std::move(fnRow);
    ::SetPropA(hListBox, kPainterProp, made.get());
    // The property is set before the swap, because the new procedure finds its painter through it.
    made->old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hListBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListPainterProc)));
    // The window now owns the painter.
    made.release();
  }
  // The rows as high as a drawn control needs.
  CXTPCommandBars* bars = XTPFindCommandBars(hFrame);
  CXTPPaintManager* pm = bars ? bars->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
  HDC screen = ::GetDC(hListBox);
  CXTPControlButton probe;
  probe.SetCaption("X");
  // Only the returned size is used, to set the row height.
  const CSize need = pm->DrawListBoxControl(CDC::FromHandle(screen), &probe, CRect(0, 0, 100, 20), FALSE, FALSE, bars);
  ::ReleaseDC(hListBox, screen);
  if (need.cy > 0) ::SendMessageA(hListBox, LB_SETITEMHEIGHT, 0, MAKELPARAM(need.cy, 0));
  ::InvalidateRect(hListBox, nullptr, TRUE);
  return TRUE;
}
