#include <algorithm>
#include <cstdlib>
#include <vector>

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CCommentTextDlg.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/Tools.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/user/input.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColFrame = 282;

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

std::function<INT_PTR(CCommentTextDlg&)> CCommentTool::runDialog;

// ---- The tool ------------------------------------------------------------------------------

BOOL CCommentTool::DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2,
                             const RECT* area, BOOL xorMode) {
  if (x1 == x2 || y1 == y2) return FALSE;
  const RECT box = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(area);
  dc->SelectStockObject(NULL_BRUSH);
  CPen frame(PS_SOLID, 1, chart->GetSchemeColor(kColFrame));
  if (xorMode) {
    dc->SetROP2(R2_NOT);
  } else {
    dc->SelectObject(&frame);
  }
  dc->Rectangle(&box);
  if (!xorMode) DrawCommentText(chart, dc, obj, box);
  dc->RestoreDC(saved);
  return TRUE;
}

// A stored comment is its text alone: the frame shows only while it is placed.
void CCommentTool::DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn*) {
  POINT pts[2] = {};
  RECT area;
  if (!ObjectPoints(chart, obj, 2, pts, &area, nullptr)) return;
  RECT box = {std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
              std::max(pts[0].y, pts[1].y)};
  box.left = std::max(box.left, area.left);
  box.top = std::max(box.top, area.top);
  box.right = std::min(box.right, area.right);
  box.bottom = std::min(box.bottom, area.bottom);
  if (box.left >= box.right || box.top >= box.bottom) return;
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&area);
  DrawCommentText(chart, dc, obj, box);
  dc->RestoreDC(saved);
}

void CCommentTool::DrawCommentText(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, const RECT& box) {
  if (obj.strText.IsEmpty()) return;
  CFont font;
  // Only the size and the style: the face is the system's default, which has the CJK glyphs.
  LOGFONT lf = {};
  // The comment's own size in points at the device's pixels an inch (a printer's too); the size
  // comes with the stored drawings, so it is held to the sizes the edit dialog offers.
  const int dpi = dc->GetDeviceCaps(LOGPIXELSY) > 0 ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
  lf.lfHeight = -(std::clamp(obj.nFontSize, 6, 72) * dpi + 36) / 72;
  lf.lfWeight = obj.nFontStyle > 0 && (obj.nFontStyle & 1) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = obj.nFontStyle > 0 && (obj.nFontStyle & 2) ? 1 : 0;
  lf.lfUnderline = obj.nFontStyle > 0 && (obj.nFontStyle & 4) ? 1 : 0;
  font.CreateFontIndirect(&lf);
  const int saved = dc->SaveDC();
  dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(obj.crText);
  RECT text = box;
  dc->IntersectClipRect(&text);
  const UINT align = obj.nAlign == 1 ? DT_CENTER : obj.nAlign == 2 ? DT_RIGHT : DT_LEFT;
  CString shown = obj.strText;
  shown.Replace("\r\n", "\n");
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  const int height = std::max(1, static_cast<int>(tm.tmHeight));
  // Line by line down the box, as long as a whole line still fits.
  RECT line = text;
  for (const CString& part : WrapText(dc, shown, text.right - text.left)) {
    if (line.bottom - line.top < height) break;
    CString drawn = part;
    dc->DrawText(drawn, &line, DT_NOPREFIX | DT_SINGLELINE | align);
    line.top += height;
  }
  dc->RestoreDC(saved);
}

std::vector<CString> CCommentTool::WrapText(CDC* dc, const CString& text, int width) {
  std::vector<CString> lines;
  if (!dc || width <= 0 || text.IsEmpty()) return lines;
  const char* s = text;
  const int n = text.GetLength();
  int start = 0;
  while (start <= n) {
    int end = start;
    while (end < n && s[end] != '\n') ++end;
    // One piece [start, end): broken where it is wider than the box.
    int from = start;
    do {
      int cut = from, fits = from;
      while (cut < end) {
        const int next = cut + ((static_cast<unsigned char>(s[cut]) & 0x80) && cut + 1 < end ? 2 : 1);
        const CSize sz = dc->GetTextExtent(s + from, next - from);
        if (sz.cx > width) break;
        fits = cut = next;
      }
      // Not even one character fits: the box shows nothing more.
      if (fits == from && from < end) return lines;
      lines.emplace_back(s + from, fits - from);
      from = fits;
    } while (from < end);
    start = end + 1;
  }
  return lines;
}

BOOL CCommentTool::HitShape(CToolPaneBase*, const CToolObject&, POINT a, POINT b, const RECT& area, POINT pt) {
  // The box between the two points, its right and bottom edges left out.
  const RECT box = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return Inside(area, pt) && Inside(box, pt);
}

BOOL CCommentTool::OnSetCursor(CToolPaneBase* chart, UINT hit, UINT message) {
  if (m_bNoCursor) return TRUE;
  return CBaseTool::OnSetCursor(chart, hit, message);
}

int CCommentTool::OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) {
  return CDrawingTool::OnKeyMsg(chart, message, key, repeat, flags);
}

INT_PTR CCommentTool::Run(CCommentTextDlg& dlg) {
  m_bEditing = 1;
  // The dialog leaves the US layout active; the user's own comes back after it.
  char layout[KL_NAMELENGTH] = {};
  const BOOL known = GetKeyboardLayoutName(layout);
  const INT_PTR answer = runDialog ? runDialog(dlg) : goxDoModal(&dlg);
  if (known) LoadKeyboardLayout(layout, KLF_ACTIVATE);
  m_bEditing = 0;
  return answer;
}

void CCommentTool::UpdatePreview(CToolPaneBase* chart, const CString& text, int size, int align, COLORREF colour,
                                 int style, int position) {
  std::vector<CToolObject>* list = chart ? chart->GetToolList() : nullptr;
  if (!list || list->empty()) return;
  const int at = position < 0 ? static_cast<int>(list->size()) - 1 : position;
  if (at >= static_cast<int>(list->size()) || (*list)[at].nType != kToolComment) return;
  CToolObject& o = (*list)[at];
  o.strText = text;
  o.nFontSize = size;
  o.nAlign = align;
  o.crText = colour;
  o.nFontStyle = style;
  chart->Invalidate(FALSE);
  chart->UpdateWindow();
}

void CCommentTool::ApplyCommentStyle(CWnd* chart, const CString& text, int size, int align, COLORREF colour, int style,
                                     int index) {
  UpdatePreview(dynamic_cast<CToolPaneBase*>(chart), text, size, align, colour, style, index);
}

void CCommentTool::AfterCommit(CToolPaneBase* chart) {
  std::vector<CToolObject>* list = chart->GetToolList();
  if (!list || list->empty()) return;
  const int last = static_cast<int>(list->size()) - 1;
  // The placing is over: the dialog's own clicks must not reach the chart as a new box.
  chart->ApplyToolCaptureCode(kToolReleaseCapture);
  m_p1 = m_p2 = {kToolNoPoint, kToolNoPoint};
  // A new comment: the dialog's own defaults, its placeholder shown.
  CCommentTextDlg dlg(chart);
  dlg.SetChart(chart);
  dlg.SetCommentTool(this);
  // Under another modal dialog the box is taken back as if the dialog were cancelled.
  CModalDialogGuard guard;
  const INT_PTR answer = guard.CanShowDialog(chart) ? Run(dlg) : IDCANCEL;
  list = chart->GetToolList();
  if (!list || static_cast<int>(list->size()) <= last) return;
  if (answer == IDOK) {
    UpdatePreview(chart, dlg.GetText(), dlg.GetFontSize(), dlg.GetAlignment(), dlg.GetColor(), dlg.GetStyleFlags(), last);
    chart->SaveToolList();
  } else if (answer == IDCANCEL) {
    std::vector<int> one = {last};
    chart->RemoveToolObjects(&one);
  } else {
    // The dialog could not run: the comment stays with its empty text.
    m_bNoCursor = 1;
    chart->ReloadToolList();
  }
  chart->BroadcastToolMsg(chart->GetToolDataKey());
  chart->Invalidate(FALSE);
}

int CCommentTool::EditComment(CToolPaneBase* chart, int position) {
  std::vector<CToolObject>* list = chart ? chart->GetToolList() : nullptr;
  if (!list || position < 0 || position >= static_cast<int>(list->size())) return 0;
  const CToolObject o = (*list)[position];
  if (o.nType != kToolComment) return 0;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(chart)) return 0;
  CCommentTextDlg dlg(chart);
  dlg.SetChart(chart);
  dlg.SetCommentTool(this);
  dlg.SetColor(o.crText);
  dlg.SetFontSize(o.nFontSize);
  dlg.SetText(o.strText);
  dlg.SetStyleFlags(std::max(o.nFontStyle, 0));
  dlg.SetAlignment(std::max(o.nAlign, 0));
  dlg.SetCommentIndex(position);
  const INT_PTR answer = Run(dlg);
  if (answer == IDOK) {
    UpdatePreview(chart, dlg.GetText(), dlg.GetFontSize(), dlg.GetAlignment(), dlg.GetColor(), dlg.GetStyleFlags(),
                  position);
    chart->SaveToolList();
    chart->BroadcastToolMsg(chart->GetToolDataKey());
  } else if (answer == IDCANCEL) {
    // Every preview is taken back: the list is read from the tab's text again.
    chart->ReloadToolList();
  } else if (answer == -1) {
    // The dialog could not run: the tool leaves the cursor alone from now on.
    m_bNoCursor = 1;
    return 0;
  } else {
    chart->Invalidate(FALSE);
    return 1;
  }
  chart->Invalidate(FALSE);
  return 0;
}
