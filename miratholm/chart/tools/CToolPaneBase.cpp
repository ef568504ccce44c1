/*
 * Gives chart windows their side of the drawing tools: it routes window messages to the frame's
 * tool manager, keeps the mouse capture in step with the tool's answers, and draws, erases and
 * restyles the stored objects. A message goes through RouteMouseToTool or RouteKeyToTool, and the
 * code the tool returns decides on capture and on whether default handling follows. The objects
 * live in the settings set of the parent pane and are reached through GetToolList, which first
 * turns the set to this chart's key. After an erase, BroadcastToolMsg makes other charts with the
 * same key read their list again.
 */
#include "miratholm/chart/tools/CToolPaneBase.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolDataFile.h"
#include "miratholm/chart/tools/ToolDialogs.h"
#include "miratholm/chart/tools/Tools.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/input.h"

// Writes a value with a fixed number of decimals, so 1234.5 with 2 gives "1234.50". to_chars
// ignores the locale, so the decimal sign is a point. The buffer holds the worst case: a sign, 309
// digits, the point and 20 decimals make 331 characters. Values that are not finite, and decimals
// outside 0 to 20, go through Format instead.
void FormatToolValue(double value, int decimals, CString* out) {
  if (!out) return;
  char text[400];
  if (std::isfinite(value) && decimals >= 0 && decimals <= 20) {
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) {
      out->SetString(text, static_cast<int>(r.ptr - text));
      return;
    }
  }
  out->Format("%.*f", decimals, value);
}

IMPLEMENT_DYNAMIC(CToolPaneBase, CWnd)

BEGIN_MESSAGE_MAP(CToolPaneBase, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
  ON_WM_CANCELMODE()
  ON_MESSAGE(kMsgToolPaneActivated, OnToolPaneActivated)
  ON_MESSAGE(kMsgToolDataChanged, OnToolDataChanged)
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(kCmdToolColors, kCmdToolLine, OnToolStyleCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdToolColors, kCmdToolLine, OnUpdateToolStyleCommand)
END_MESSAGE_MAP()

CToolPaneBase::~CToolPaneBase() = default;

// ---- Surface defaults ----------------------------------------------------------------------

int CToolPaneBase::FindAreaByName(const CString& name, BOOL exact) {
  CString want = name;
  if (!exact) NormalizeAreaName(want);
  const int n = GetAreaCount();
  for (int i = 0; i < n; ++i) {
    CString have;
    if (!GetAreaName(i, &have)) continue;
    if (!exact) NormalizeAreaName(have);
    // The exact search compares names as they stand; the loose one compares normalized names
    // without regard to case. The first match wins.
    if (exact ? have == want : strcasecmp(have, want) == 0) return i;
  }
  return -1;
}

// Finds the area under a point; right and bottom edges are outside. With nearest, x does not
// count, and a point above the first area or below the last belongs to that area. With areas at y
// 0 to 100 and 110 to 200, y 250 gives the last one, but y 105, in the gap, gives -1. On -1 the
// output is not written.
int CToolPaneBase::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest) {
  if (!pt) return -1;
  const int n = GetAreaCount();
  int first = -1, last = -1;
  for (int i = 0; i < n; ++i) {
    CToolAreaInfo info;
    if (!GetAreaInfo(i, &info)) continue;
    const RECT& r = info.rect;
    if (first < 0) first = i;
    last = i;
    const BOOL inY = pt->y >= r.top && pt->y < r.bottom;
    if (inY && (nearest || (pt->x >= r.left && pt->x < r.right))) {
      if (out) *out = info;
      return i;
    }
  }
  if (!nearest || first < 0) return -1;
  CToolAreaInfo top, bottom;
  GetAreaInfo(first, &top);
  GetAreaInfo(last, &bottom);
  const int area = pt->y < top.rect.top ? first : pt->y >= bottom.rect.bottom ? last : -1;
  if (area >= 0 && out) *out = area == first ? top : bottom;
  return area;
}

// NULL when the parent is not a pane; the object list is then out of reach, and reading, adding
// and removing do nothing.
CPaneModeSet* CToolPaneBase::GetModeDataSet() {
  auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
  return pane ? pane->GetModeDataSet() : nullptr;
}

// Falls back to white when there is no paint host or it has no colour scheme.
COLORREF CToolPaneBase::GetSchemeColor(int id) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  return scheme ? scheme->GetColor(id) : RGB(255, 255, 255);
}

void CToolPaneBase::InitNewObjectStyle(CFontSetting* font) {
  if (font) font->SetFontSize(10);
}

void CToolPaneBase::FitObjectFont(CFontSetting* font, int paneSize) {
  if (!font) return;
  font->SetFontSize(paneSize);
  // At most four steps down, and fewer when the font reports that it can shrink no further.
  for (int step = 0; step < 4 && font->CanShrinkFont(); ++step) font->ShrinkFont();
}

// Tells whether a tool suits this pane; a negative type asks about the current tool. The pane must
// also be the active one.
BOOL CToolPaneBase::CanUseTool(int type) {
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr) return FALSE;
  std::shared_ptr<CTool> tool = type < 0 ? mgr->GetCurrentTool() : mgr->FindTool(type);
  if (!tool || !IsActivePane()) return FALSE;
  const int t = tool->GetPaneMask(), p = GetPaneKindMask();
  // Exactly one of these three bits in the tool's mask makes that bit a demand on the pane. A tool
  // with several of them, such as mask 0x3417, lands in the default case and demands none.
  switch (t & 0x3400) {
    case 0x1000:
      if (!(p & 0x1000)) return FALSE;
      break;
    case 0x2000:
      if (!(p & 0x2000)) return FALSE;
      break;
    case 0x400:
      if (!(p & 0x400)) return FALSE;
      break;
    default: break;
  }
  // The tool must cover each low bit the pane has: with tool mask 0x3417 a pane with 0x04 passes
  // and one with 0x08 fails. A tool whose mask is 0 fits nowhere.
  return (p & ~t & 0xFF) == 0 && t != 0;
}

// ---- Binding and routing -------------------------------------------------------------------

CDrawToolMgr* CToolPaneBase::GetToolMgr() { return CDrawToolMgr::FromWindow(this); }

void CToolPaneBase::BindCurrentTool() {
  if (CDrawToolMgr* mgr = GetToolMgr()) mgr->BindTool(this);
}

void CToolPaneBase::ReleaseTool() {
  // The manager goes first, because ReleaseWnd ends the tool's drag only while this chart still
  // holds the capture.
  if (CDrawToolMgr* mgr = GetToolMgr()) mgr->ReleaseWnd(this);
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bToolCapture = 0;
}

void CToolPaneBase::AttachCurrentTool(BOOL attach) {
  CDrawToolMgr* mgr = GetToolMgr();
  std::shared_ptr<CTool> tool = mgr ? mgr->GetCurrentTool() : nullptr;
  // A looser test than CanUseTool: one shared mask bit is enough, and the pane need not be active.
  if (tool && (tool->GetPaneMask() & GetPaneKindMask())) mgr->SetToolWnd(this, attach);
}

int CToolPaneBase::GetToolAreaIndex() {
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr) return -1;
  const int area = mgr->GetToolArea(this);
  if (area >= 0) return area;
  // With no area from the tool, the first one the chart can describe is used; -1 remains when
  // there is none.
  for (int i = 0; i < GetAreaCount(); ++i)
    if (GetAreaInfo(i, nullptr)) return i;
  return area;
}

// Passes on a new last value. When the inspector is the current tool and this chart can host it,
// the tool gets the value directly. Otherwise the date and time are resolved to a bar position and
// the frame is asked to move its inspector, but not when that position is out of range.
void CToolPaneBase::NotifyToolLastValue(int area, double value, int date, int time) {
  CDrawToolMgr* mgr = GetToolMgr();
  if (auto* inspector = dynamic_cast<CInspectorTool*>(mgr ? mgr->GetCurrentTool().get() : nullptr);
      inspector && SupportsInspectorTool()) {
    inspector->OnLastValue(this, TRUE, value, date, time);
    return;
  }
  CToolChartPos pos;
  BOOL inRange = FALSE;
  if (ResolveAnchor(area, GetToolFreq(), date, time, value, &pos, &inRange) && inRange) MoveInspector(area, pos);
}

void CToolPaneBase::MoveInspector(int area, const CToolChartPos& pos) {
  if (CDrawToolMgr* mgr = GetToolMgr()) mgr->InspectAt(this, area, pos);
}

void CToolPaneBase::RefreshToolAfterData(BOOL full) {
  CDrawToolMgr* mgr = GetToolMgr();
  if (mgr && mgr->IsCurrentToolBoundTo(this)) mgr->RefreshAfterData(this, full);
}

void CToolPaneBase::RefreshToolStatus() {
  if (CDrawToolMgr* mgr = GetToolMgr()) mgr->RefreshStatusText(this);
}

// Searches the window itself, then its direct visible children, and only then the levels below
// them. The two loops keep a near chart ahead of a deeper one; a hidden child is skipped with
// everything inside it.
CToolPaneBase* CToolPaneBase::InspectorSurfaceOf(CWnd* wnd) {
  if (!wnd || !wnd->GetSafeHwnd()) return nullptr;
  if (auto* self = dynamic_cast<CToolPaneBase*>(wnd); self && self->SupportsInspectorTool()) return self;
  // A visible child, or one inside a visible child (a chart in a pane's split window).
  for (HWND h = ::GetWindow(wnd->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(h)) continue;
    auto* child = dynamic_cast<CToolPaneBase*>(CWnd::FromHandlePermanent(h));
    if (child && child->SupportsInspectorTool()) return child;
  }
  for (HWND h = ::GetWindow(wnd->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    CWnd* child = ::IsWindowVisible(h) ? CWnd::FromHandlePermanent(h) : nullptr;
    if (CToolPaneBase* inner = child ? InspectorSurfaceOf(child) : nullptr) return inner;
  }
  return nullptr;
}

BOOL CToolPaneBase::IsActivePane() {
  CDrawToolMgr* mgr = GetToolMgr();
  // Without a frame that tells, the chart's own pane counts as the active one.
  return mgr && (!mgr->isActivePane || mgr->isActivePane(this));
}

// Turns the tool's answer into capture changes. FALSE means the message was not handled, and the
// mouse handlers then call Default.
BOOL CToolPaneBase::ApplyToolCaptureCode(int code) {
  switch (code) {
    case kToolHandled: return TRUE;
    case kToolTakeCapture:
      // The flag prevents a second SetCapture when the tool asks again during the same drag.
      if (!m_bToolCapture) {
        SetCapture();
        m_bToolCapture = 1;
      }
      return TRUE;
    case kToolReleaseCapture:
      // Capture is let go only if this window has it, so another window's capture is left alone;
      // the flag is cleared in both cases.
      if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
      m_bToolCapture = 0;
      return TRUE;
    default: return FALSE;
  }
}

void CToolPaneBase::DropFigureOfAnotherKey(CDrawToolMgr* mgr) {
  const CString key = GetToolDataKey();
  if (key == m_strRouteKey) return;
  // A figure begun before the chart turned to another symbol holds that symbol's bars and
  // prices: it is dropped, not finished on this one.
  if (!m_strRouteKey.IsEmpty() && mgr->IsCurrentToolBoundTo(this)) OnCancelMode();
  // The first message merely records the key, as there is no earlier symbol whose figure could be
  // under way.
  m_strRouteKey = key;
}

BOOL CToolPaneBase::RouteMouseToTool(UINT message, UINT flags, int x, int y) {
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr) return FALSE;
  // This has to come before the bind: the old symbol's figure is dropped first, and the press then
  // starts a new one.
  DropFigureOfAnotherKey(mgr);
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) BindCurrentTool();
  // A tool the charts do not host (the data inspector of the frame) leaves the chart its mouse.
  if (!mgr->GetCurrentTool()) return FALSE;
  // During a capture the fitness test is skipped, so the tool still gets the button release that
  // ends its drag even if the pane is no longer active.
  if (!m_bToolCapture && !CanUseTool(-1)) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return FALSE;
  }
  return ApplyToolCaptureCode(mgr->OnMouseMessage(this, message, flags, x, y));
}

BOOL CToolPaneBase::RouteKeyToTool(UINT message, UINT key, UINT repeat, UINT flags) {
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr || !mgr->IsCurrentToolBoundTo(this)) return FALSE;
  DropFigureOfAnotherKey(mgr);
  BindCurrentTool();
  if (CanUseTool(-1) || m_bToolCapture) {
    const BOOL handled = ApplyToolCaptureCode(mgr->OnKeyMessage(this, message, key, repeat, flags));
    // While the mouse is captured, keys the tool did not handle are kept from the window as well.
    return handled || m_bToolCapture;
  }
  // A drawing tool is chosen: these keys do not reach the pane.
  return mgr->GetCurrentToolType() != 0 && (key == 32 || key == 13 || key == 8);
}

LRESULT CToolPaneBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The inspector is told that the cursor left, with no point, so that it does not go on tracking
  // the last one. The base class still gets the message.
  if (message == WM_MOUSELEAVE && !m_bToolCapture)
    if (CDrawToolMgr* mgr = GetToolMgr(); mgr && mgr->IsInspectorSelected() && mgr->GetCurrentTool())
      mgr->GetCurrentTool()->OnMouseMsg(this, WM_MOUSELEAVE, 0, kToolNoPoint, kToolNoPoint);
  return CWnd::WindowProc(message, wParam, lParam);
}

void CToolPaneBase::OnLButtonDown(UINT flags, CPoint pt) {
  if (!RouteMouseToTool(WM_LBUTTONDOWN, flags, pt.x, pt.y)) Default();
}
void CToolPaneBase::OnLButtonDblClk(UINT flags, CPoint pt) {
  // The second press of a quick double click is a press for the tools.
  if (!RouteMouseToTool(WM_LBUTTONDOWN, flags, pt.x, pt.y)) Default();
}
void CToolPaneBase::OnLButtonUp(UINT flags, CPoint pt) {
  if (!RouteMouseToTool(WM_LBUTTONUP, flags, pt.x, pt.y)) Default();
}
void CToolPaneBase::OnRButtonDown(UINT flags, CPoint pt) {
  if (!RouteMouseToTool(WM_RBUTTONDOWN, flags, pt.x, pt.y)) Default();
}
void CToolPaneBase::OnRButtonUp(UINT flags, CPoint pt) {
  if (!RouteMouseToTool(WM_RBUTTONUP, flags, pt.x, pt.y)) Default();
}
void CToolPaneBase::OnMouseMove(UINT flags, CPoint pt) {
  if (!RouteMouseToTool(WM_MOUSEMOVE, flags, pt.x, pt.y)) Default();
}
void CToolPaneBase::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // A surface with no tools to serve is not a place keys go to.
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr) return;
  if (mgr->IsCurrentToolBoundTo(this)) BindCurrentTool();
  if (!RouteKeyToTool(WM_KEYDOWN, key, repeat, flags)) Default();
}
void CToolPaneBase::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (!RouteKeyToTool(WM_KEYUP, key, repeat, flags)) Default();
}
void CToolPaneBase::OnChar(UINT key, UINT repeat, UINT flags) {
  if (RouteKeyToTool(WM_CHAR, key, repeat, flags)) return;
  // Typing goes on to the window only while no drawing tool is chosen.
  if (CDrawToolMgr* mgr = GetToolMgr(); mgr && mgr->GetCurrentToolType() == 0) Default();
}

BOOL CToolPaneBase::OnSetCursor(CWnd*, UINT hit, UINT message) {
  // The tool's cursor or none: a chart that wants a cursor of its own sets it before this.
  CDrawToolMgr* mgr = GetToolMgr();
  if (mgr && CanUseTool(-1)) return mgr->OnSetCursor(this, hit, message);
  return FALSE;
}

void CToolPaneBase::OnContextMenu(CWnd*, CPoint) {
  // No context menu during a drag.
  if (!m_bToolCapture) Default();
}

// Ends a figure under way. It serves the system's cancel message and also DropFigureOfAnotherKey,
// when the chart's key changes. The tool is told before the capture goes.
void CToolPaneBase::OnCancelMode() {
  if (CDrawToolMgr* mgr = GetToolMgr()) mgr->AbortTracking(this);
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bToolCapture = 0;
}

void CToolPaneBase::OnDestroy() {
  // The release has to happen here, while the window still exists: SetToolWnd refuses a dead
  // window and needs a device context of the chart to erase the feedback.
  if (CDrawToolMgr* mgr = GetToolMgr())
    if (mgr->IsCurrentToolBoundTo(this)) mgr->ReleaseWnd(this);
  m_bToolCapture = 0;
  CWnd::OnDestroy();
}

LRESULT CToolPaneBase::OnToolPaneActivated(WPARAM, LPARAM lParam) {
  auto* pane = dynamic_cast<CPaneWnd*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
  CDrawToolMgr* mgr = GetToolMgr();
  // The pane names its chart, which may sit deeper than the pane's own children (a tick pane's
  // chart inside one of its windows).
  CWnd* chart = pane ? pane->GetChartWnd() : nullptr;
  // Only the chart the activated pane names reacts. If a drawing tool is chosen that cannot work
  // here, the selection tool takes its place; a tool that fits stays chosen.
  if (chart && chart->GetSafeHwnd() == m_hWnd && mgr && mgr->GetCurrentToolType() != 0 && !CanUseTool(-1))
    mgr->SelectTool(0);
  return 1;
}

LRESULT CToolPaneBase::OnToolDataChanged(WPARAM wParam, LPARAM lParam) {
  // The sender's window comes in lParam, so the chart that made the change does not read its own
  // list again.
  if (lParam == kToolMsgSuppress || reinterpret_cast<HWND>(lParam) == m_hWnd) return 0;
  const char* key = reinterpret_cast<const char*>(wParam);
  // Keys are compared without regard to case, and charts of other symbols ignore the message.
  if (!key || strcasecmp(GetToolDataKey(), key) != 0 || !GetModeDataSet()) return 0;
  ReloadToolList();
  Invalidate(FALSE);
  return 0;
}

void CToolPaneBase::BroadcastToolMsg(const CString& key) {
  CWnd* top = GetTopLevelParent();
  if (!top) return;
  // The key travels as a bare pointer. That works because the messages are sent, not posted: they
  // have all returned before the string can go away.
  top->SendMessageToDescendants(kMsgToolDataChanged, reinterpret_cast<WPARAM>(key.GetString()),
                                reinterpret_cast<LPARAM>(m_hWnd), TRUE, FALSE);
}

// ---- The object list -----------------------------------------------------------------------

// The list is the tab's own (the settings set keeps the objects of one key); the set is asked
// to read another key's section when this chart shows another symbol than the set's key, or
// when the chart was told to read the text again.
std::vector<CToolObject>* CToolPaneBase::GetToolList() {
  CPaneModeSet* set = GetModeDataSet();
  const CString key = GetToolDataKey();
  if (!set || key.IsEmpty()) return nullptr;
  // Three things cause a new read: a reload request, a different set after the pane changed, and a
  // set that has meanwhile been turned to another key.
  if (!m_bListLoaded || set != m_pListSet || key != set->GetToolDataKey()) {
    set->SetToolDataKey(key);
    m_pListSet = set;
    m_bListLoaded = TRUE;
  }
  // The set reads the text again whenever the whole text is replaced.
  m_nDamaged = set->GetDamagedToolObjectCount();
  // The vector belongs to the set, not to the chart, so changes made through the pointer are
  // changes to the stored objects.
  return set->GetToolDataList();
}

// Only drops the flag; the text is read at the next GetToolList.
void CToolPaneBase::ReloadToolList() { m_bListLoaded = FALSE; }

void CToolPaneBase::SaveToolList() {
  CPaneModeSet* set = GetModeDataSet();
  // Without a list loaded from this very set there is nothing of this chart to write, so the
  // stored text stays as it is.
  if (!set || !m_bListLoaded || set != m_pListSet) return;
  set->RebuildToolDataCommand();
}

BOOL CToolPaneBase::AddToolObject(const CToolObject& obj) {
  // Called for its effect as well as its answer: it turns the set to this chart's key, without
  // which the object could land in another symbol's list.
  if (!GetToolList()) return FALSE;
  return GetModeDataSet()->AddToolObject(obj);
}

int CToolPaneBase::RemoveToolObjects(const std::vector<int>* positions) {
  // As when adding, the set must be on this chart's key first, since positions count within that
  // key's list.
  if (!GetToolList()) return 0;
  CPaneModeSet* set = GetModeDataSet();
  if (!positions) return set->RemoveToolObjects(nullptr, 0);
  return set->RemoveToolObjects(positions->data(), static_cast<int>(positions->size()));
}

// Removes objects in one of three ways: all of them, those of one area, or those under a point.
// The loop collects positions and the removal follows in one call, so no index shifts during the
// search. Returns the number removed.
int CToolPaneBase::EraseObjects(int area, const POINT* pt, BOOL all, BOOL wholeArea) {
  CString name;
  GetAreaName(area, &name);
  CDrawToolMgr* mgr = GetToolMgr();
  std::vector<CToolObject>* list = GetToolList();
  if (!mgr || !list) return 0;
  CString normal = name;
  NormalizeAreaName(normal);
  std::vector<int> marked;
  const POINT everywhere = {-1, -1};
  BOOL wholeWindow = FALSE;
  for (int i = 0; i < static_cast<int>(list->size()); ++i) {
    // A copy, because the area name is replaced below for the hit test and the stored object must
    // keep its own.
    CToolObject obj = (*list)[i];
    std::shared_ptr<CTool> tool = mgr->FindTool(obj.nType);
    // An object whose type has no tool could be neither drawn nor hit, so it goes with whatever
    // erase comes along.
    if (!tool) {
      marked.push_back(i);
      continue;
    }
    if (all) {
      tool->HitTestObject(this, &everywhere, obj, TRUE, TRUE);
      marked.push_back(i);
      continue;
    }
    CString objArea = obj.strArea;
    NormalizeAreaName(objArea);
    if (strcasecmp(objArea, normal) == 0) {
      obj.strArea = name;
      if (wholeArea) {
        marked.push_back(i);
        continue;
      }
    } else if (!obj.bAllAreas) {
      continue;
    }
    if (pt && tool->HitTestObject(this, pt, obj, FALSE, TRUE)) {
      marked.push_back(i);
      if (obj.bAllAreas) wholeWindow = TRUE;
    }
  }
  if (marked.empty()) return 0;
  const int removed = RemoveToolObjects(&marked);
  // An object spanning all areas leaves traces outside this one, so the entire window is
  // repainted.
  if (wholeWindow) Invalidate(FALSE);
  if (!wholeArea) Redraw(area, name);
  // Sent after the removal, so that charts of the same key read the shortened list.
  BroadcastToolMsg(GetToolDataKey());
  return removed;
}

// ---- Painting ------------------------------------------------------------------------------

void CToolPaneBase::DrawPass(Pass pass, CDC* dc, int freq, const CString& areaName, CRgn* clip) {
  CDrawToolMgr* mgr = GetToolMgr();
  std::vector<CToolObject>* list = GetToolList();
  if (!mgr || !list || !dc) return;
  CString normal = areaName;
  NormalizeAreaName(normal);
  BOOL changed = FALSE;
  // By reference, because default colours filled in below have to reach the stored object.
  for (CToolObject& obj : *list) {
    const BOOL shape = obj.nType == kToolRect || obj.nType == kToolCircle;
    // The three passes share out the objects without overlap. Those spanning all areas belong to
    // kAllAreas alone, whatever their type; of the rest, rectangles and circles go to kShapes and
    // the others to kOrdinary. A circle with bAllAreas set is thus not drawn with the shapes.
    if (pass == Pass::kAllAreas ? !obj.bAllAreas : (obj.bAllAreas || shape != (pass == Pass::kShapes))) continue;
    if (obj.nFreq != freq) continue;
    // An object stored without colours takes its type's defaults, and keeps them from now on.
    if (obj.crLine == static_cast<COLORREF>(-1) && obj.nType != kToolArrowUp && obj.nType != kToolArrowDown &&
        obj.nType != kToolComment) {
      const int line = ToolDefaultLineColorId(obj.nType), fill = ToolDefaultFillColorId(obj.nType);
      // A negative id means the type has no default line colour; the object then stays without one
      // and nothing is saved.
      if (line >= 0) {
        obj.crLine = GetSchemeColor(line);
        if (fill >= 0) obj.crFill = GetSchemeColor(fill);
        changed = TRUE;
      }
    }
    CString objArea = obj.strArea;
    NormalizeAreaName(objArea);
    const BOOL sameArea = strcasecmp(objArea, normal) == 0;
    // Objects of another area are skipped, except that the all-areas pass over area "2" draws
    // those too. One stored under "3" with bAllAreas set is drawn in the passes over "3" and "2",
    // but not over "4".
    if (!sameArea && !(pass == Pass::kAllAreas && normal == "2")) continue;
    // The copy carries the area name as the chart spells it, so the tool can find the area, while
    // the stored spelling stays.
    CToolObject drawn = obj;
    if (sameArea) drawn.strArea = areaName;
    mgr->DrawObject(drawn.nType, this, dc, &drawn, clip);
  }
  // Saved once after the loop, however many objects took colours; later paints find them set and
  // save nothing.
  if (changed) SaveToolList();
  // Drawn last so that the selection handles lie on top of the objects of this pass.
  if (pass != Pass::kAllAreas) mgr->DrawObject(kToolModify, this, dc, nullptr, clip);
}

void CToolPaneBase::DrawShapeObjects(CDC* dc, int freq, const CString& areaName, CRgn* clip) {
  DrawPass(Pass::kShapes, dc, freq, areaName, clip);
}
void CToolPaneBase::DrawToolObjects(CDC* dc, int freq, const CString& areaName, CRgn* clip) {
  DrawPass(Pass::kOrdinary, dc, freq, areaName, clip);
}
void CToolPaneBase::DrawAllAreaObjects(CDC* dc, int freq, const CString& areaName, CRgn* clip) {
  DrawPass(Pass::kAllAreas, dc, freq, areaName, clip);
}

void CToolPaneBase::DrawToolFeedback(CDC* dc) {
  CDrawToolMgr* mgr = GetToolMgr();
  // Feedback is painted only in the chart the tool is bound to, and not while the overlay is off.
  // FALSE asks for drawing, not erasing.
  if (mgr && dc && mgr->IsCurrentToolBoundTo(this) && !m_bOverlayOff) mgr->DrawToolFeedback(this, dc, FALSE);
}

// ---- Style dialogs -------------------------------------------------------------------------

void CToolPaneBase::OnToolStyleCommand(UINT id) {
  CDrawToolMgr* mgr = GetToolMgr();
  auto* modify = mgr ? dynamic_cast<CModifyTool*>(mgr->GetCurrentTool().get()) : nullptr;
  CToolObject style;
  int type = 0;
  // Needs the modify tool to be current with an object selected in this chart; style receives a
  // copy of that object's style.
  if (!modify || !modify->GetSelectedStyle(this, &style, &type)) return;
  // One modal dialog at a time: under another the style dialogs do not open.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  // A handler set in runToolStyleDialog takes the place of the modal loop.
  auto run = [](CDialog& dlg) { return runToolStyleDialog ? runToolStyleDialog(dlg) : goxDoModal(&dlg); };
  if (id == kCmdToolLine) {
    CToolLineDlg dlg(this);
    dlg.SetStyle(style);
    // Anything but OK leaves the object untouched, as the dialog has worked on the copy so far.
    if (run(dlg) != IDOK) return;
    dlg.GetStyle(style);
  } else {
    CToolColorDlg dlg(this);
    const int line = ToolDefaultLineColorId(type), fill = ToolDefaultFillColorId(type);
    // A type without a default colour offers the object's present colour as its default.
    dlg.SetDefaults(line >= 0 ? GetSchemeColor(line) : style.crLine, fill >= 0 ? GetSchemeColor(fill) : style.crFill);
    dlg.SetColors(style);
    // The fill can be edited for rectangles and circles alone.
    dlg.SetFillEditable(type == kToolRect || type == kToolCircle);
    if (run(dlg) != IDOK) return;
    dlg.GetColors(style);
  }
  // One write for both dialogs; fields the dialog did not change go back with the values read at
  // the start.
  modify->SetSelectedStyle(this, style);
}

void CToolPaneBase::OnUpdateToolStyleCommand(CCmdUI* ui) {
  CDrawToolMgr* mgr = GetToolMgr();
  auto* modify = mgr ? dynamic_cast<CModifyTool*>(mgr->GetCurrentTool().get()) : nullptr;
  // With null outputs the call just asks whether an object is selected, the same condition under
  // which the command itself goes on.
  ui->Enable(modify && modify->GetSelectedStyle(this, nullptr, nullptr));
}
