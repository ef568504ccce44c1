#include "platform/xtp/CXTPCommandBars.h"

#include <algorithm>
#include <cstdlib>

#include "platform/mfc/CMenu.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/XTPDragFrame.h"

IMPLEMENT_DYNCREATE(CXTPCommandBars, CCmdTarget)

CXTPCommandBars::CXTPCommandBars() : m_pImageManager(new CXTPImageManager) {}

CXTPCommandBars::~CXTPCommandBars() {
  RemoveAll();
  m_pImageManager->InternalRelease();
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const { return CXTPPaintManager::XTPPaintManager(); }

CXTPToolBar* CXTPCommandBars::Add(LPCTSTR lpszName, XTPBarPosition barPosition, CRuntimeClass* pToolbarClass) {
  CRuntimeClass* cls = pToolbarClass ? pToolbarClass : RUNTIME_CLASS(CXTPToolBar);
  if (!cls->IsDerivedFrom(RUNTIME_CLASS(CXTPToolBar))) return nullptr;
  auto* bar = static_cast<CXTPToolBar*>(cls->CreateObject());
  if (!bar) return nullptr;
  bar->m_pCommandBars = this;
  bar->m_strTitle = lpszName ? lpszName : "";
  bar->m_barPosition = barPosition == xtpBarPopup || barPosition == xtpBarNone ? xtpBarTop : barPosition;
  m_bars.push_back(bar);
  bar->CreateBarWindow();
  RecalcFrameLayout();
  return bar;
}

CXTPMenuBar* CXTPCommandBars::SetMenu(LPCTSTR lpszName, UINT nID) {
  if (!m_pMenuBar) {
    m_pMenuBar = new CXTPMenuBar;
    m_pMenuBar->m_pCommandBars = this;
    m_pMenuBar->m_strTitle = lpszName ? lpszName : "";
    m_bars.insert(m_bars.begin(), m_pMenuBar);
    // The bar takes the place of the frame's own menu.
    if (m_pSite && m_pSite->GetSafeHwnd()) ::SetMenu(m_pSite->GetSafeHwnd(), nullptr);
    m_pMenuBar->CreateBarWindow();
  }
  if (nID) m_pMenuBar->LoadMenuBar(nID);
  RecalcFrameLayout();
  return m_pMenuBar;
}

CXTPToolBar* CXTPCommandBars::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_bars[static_cast<size_t>(nIndex)] : nullptr;
}

CXTPToolBar* CXTPCommandBars::GetToolBar(UINT nID) const {
  for (CXTPToolBar* b : m_bars)
    if (b->GetBarID() == nID) return b;
  return nullptr;
}

void CXTPCommandBars::Remove(CXTPToolBar* pToolBar) {
  auto it = std::find(m_bars.begin(), m_bars.end(), pToolBar);
  if (it == m_bars.end()) return;
  LeaveRow(pToolBar);
  m_bars.erase(std::find(m_bars.begin(), m_bars.end(), pToolBar));
  if (pToolBar == m_pMenuBar) m_pMenuBar = nullptr;
  if (m_pDragBar == pToolBar) CancelCustomizeDrag();
  if (m_pDropBar == pToolBar) m_pDropBar = nullptr;
  if (m_pDragControl && m_pDragControl->GetParent() == pToolBar) m_pDragControl = nullptr;
  delete pToolBar;
  RecalcFrameLayout();
}

void CXTPCommandBars::RemoveAll() {
  std::vector<CXTPToolBar*> old;
  old.swap(m_bars);
  m_pMenuBar = nullptr;
  m_pDragControl = nullptr;
  m_pDragBar = m_pDropBar = nullptr;
  for (CXTPToolBar* b : old) delete b;
}

void CXTPCommandBars::ShowToolBar(UINT nID, BOOL bShow) {
  if (CXTPToolBar* b = GetToolBar(nID)) b->SetVisible(bShow);
}

void CXTPCommandBars::RecalcFrameLayout(BOOL bDelay) {
  auto* frame = dynamic_cast<CFrameWnd*>(m_pSite);
  if (!frame || !frame->GetSafeHwnd()) return;
  if (bDelay) frame->DelayRecalcLayout();
  else frame->RecalcLayout();
}

void CXTPCommandBars::UpdateCommandBars() {
  for (CXTPToolBar* b : m_bars)
    if (b->IsVisible()) b->OnUpdateCmdUI();
}

void CXTPCommandBars::FillExpandBar(CXTPToolBar* pToolBar, CXTPPopupBar* pExpandBar) {
  if (!pToolBar || !pExpandBar) return;
  for (int i = 0; i < pToolBar->GetControlCount(); ++i) {
    CXTPControl* c = pToolBar->GetControl(i);
    if (c->GetHideFlags() != xtpHideWrap) continue;
    if (CXTPControl* clone = pExpandBar->GetControls()->AddClone(c)) clone->SetHideFlags(0);
  }
}

void CXTPCommandBars::ContextMenu(CXTPToolBar*, CPoint point) {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
  HMENU menu = ::CreatePopupMenu();
  std::vector<CXTPToolBar*> listed;
  for (CXTPToolBar* b : m_bars) {
    if (b == m_pMenuBar) continue;
    listed.push_back(b);
    ::AppendMenuA(menu, MF_STRING | (b->IsVisible() ? MF_CHECKED : 0), listed.size(), b->GetTitle());
  }
  if (!listed.empty()) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(menu, MF_STRING | (m_bCustomizeMode ? MF_CHECKED : 0), XTP_ID_CUSTOMIZE, "&Customize...");
  HWND site = m_pSite->GetSafeHwnd();
  CMenu shown;
  shown.Attach(menu);
  // Drawn as the bars' pop-ups are; its numbered items are the bars' own, no commands of the site.
  UINT cmd = TrackPopupMenu(&shown, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, m_pSite);
  shown.DestroyMenu();
  if (cmd >= 1 && cmd <= listed.size()) listed[cmd - 1]->SetVisible(!listed[cmd - 1]->IsVisible());
  // Through the site, so that a program's own handler of the command decides.
  else if (cmd == XTP_ID_CUSTOMIZE && ::IsWindow(site)) ::SendMessage(site, WM_COMMAND, MAKEWPARAM(XTP_ID_CUSTOMIZE, 0), 0);
}

// ---- State ---------------------------------------------------------------------------------------------

namespace {

// A control's fields in the bar state: "type,id,group,style,hidden,width" under "Control<k>",
// its caption and parameter under values of their own (they may hold commas).
int ControlWidth(CXTPControl* c) {
  if (auto* combo = dynamic_cast<CXTPControlComboBox*>(c)) return combo->GetWidth();
  if (auto* edit = dynamic_cast<CXTPControlEdit*>(c)) return edit->GetWidth();
  return 0;
}

void SetControlWidth(CXTPControl* c, int width) {
  if (width <= 0) return;
  if (auto* combo = dynamic_cast<CXTPControlComboBox*>(c)) combo->SetWidth(width);
  else if (auto* edit = dynamic_cast<CXTPControlEdit*>(c)) edit->SetWidth(width);
}

void SaveControls(CWinApp* app, const CString& section, CXTPToolBar* bar) {
  for (int k = 0; k < bar->GetControlCount(); ++k) {
    CXTPControl* c = bar->GetControl(k);
    CString key, fields;
    key.Format("Control%d", k);
    fields.Format("%d,%d,%d,%d,%d,%d", static_cast<int>(c->GetType()), c->GetID(), c->GetBeginGroup() ? 1 : 0,
                  static_cast<int>(c->GetStyle()), (c->GetHideFlags() & xtpHideGeneric) ? 1 : 0, ControlWidth(c));
    app->WriteProfileString(section, key, fields);
    key.Format("Caption%d", k);
    app->WriteProfileString(section, key, c->GetCaption());
    key.Format("Parameter%d", k);
    app->WriteProfileString(section, key, c->GetParameter());
  }
}

constexpr int kMaxSavedControls = 1000;

struct SavedControl {
  int type = 0, id = 0, group = 0, style = 0, hidden = 0, width = 0;
  CString caption, parameter;
  CXTPControl* copy = nullptr;  // of a control found on the bars, not yet on a bar
};

BOOL ParseControl(const CString& text, SavedControl* out) {
  int fields[6] = {};
  int at = 0, n = 0;
  for (CString part = text.Tokenize(",", at); at >= 0 && n < 6; part = text.Tokenize(",", at)) {
    char* end = nullptr;
    const long v = std::strtol(part, &end, 10);
    if (part.IsEmpty() || !end || *end != '\0' || v < -0x7fffffffL || v > 0x7fffffffL) return FALSE;
    fields[n++] = static_cast<int>(v);
  }
  if (n != 6 || fields[0] <= xtpControlError || fields[0] > xtpControlLabel) return FALSE;
  out->type = fields[0];
  out->id = fields[1];
  out->group = fields[2];
  out->style = fields[3];
  out->hidden = fields[4];
  out->width = fields[5];
  return TRUE;
}

}  // namespace

void CXTPCommandBars::LoadControls(CWinApp* app, const std::vector<std::pair<CString, CXTPToolBar*>>& sections) {
  // Every bar's controls are copied before any bar's are replaced: a control may have moved
  // from one bar to another.
  std::vector<std::vector<SavedControl>> all;
  for (const auto& [section, bar] : sections) {
    // A count no bar holds is a damaged state: what it names beyond the limit is not read.
    const int count = std::min(static_cast<int>(app->GetProfileInt(section, "Controls", -1)), kMaxSavedControls);
    std::vector<SavedControl> saved;
    std::vector<CXTPControl*> used;  // controls of the bar already copied for an earlier entry
    for (int k = 0; k < count; ++k) {
      CString key;
      key.Format("Control%d", k);
      SavedControl sc;
      // An entry that does not read back is left out; the others keep their order.
      if (!ParseControl(app->GetProfileString(section, key, ""), &sc)) continue;
      key.Format("Caption%d", k);
      sc.caption = app->GetProfileString(section, key, "");
      key.Format("Parameter%d", k);
      sc.parameter = app->GetProfileString(section, key, "");
      const auto type = static_cast<XTPControlType>(sc.type);
      // The bar's own control of that kind first (each once), then one anywhere on the bars.
      CXTPControl* from = nullptr;
      for (int i = 0; i < bar->GetControlCount() && !from; ++i) {
        CXTPControl* c = bar->GetControl(i);
        if (c->GetID() == sc.id && c->GetType() == type && std::find(used.begin(), used.end(), c) == used.end()) from = c;
      }
      if (from) used.push_back(from);
      for (CXTPToolBar* b : m_bars)
        if (!from) from = b->GetControls()->FindControl(type, sc.id, FALSE, TRUE);
      if (from) sc.copy = from->Clone(TRUE);
      saved.push_back(sc);
    }
    all.push_back(std::move(saved));
  }
  for (size_t n = 0; n < sections.size(); ++n) {
    CXTPToolBar* bar = sections[n].second;
    CXTPControls* controls = bar->GetControls();
    controls->RemoveAll();
    for (SavedControl& sc : all[n]) {
      CXTPControl* c = sc.copy ? controls->Add(sc.copy, sc.id)
                               : controls->Add(static_cast<XTPControlType>(sc.type), sc.id, sc.parameter);
      if (!c) continue;
      c->SetCaption(sc.caption);
      c->SetParameter(sc.parameter);
      c->SetBeginGroup(sc.group != 0);
      if (sc.style >= xtpButtonAutomatic && sc.style <= xtpButtonIconAndCaption) c->SetStyle(static_cast<XTPButtonStyle>(sc.style));
      c->SetHideFlag(xtpHideGeneric, sc.hidden != 0);
      SetControlWidth(c, sc.width);
      c->OnControlMoved();
    }
    bar->SetCustomized(TRUE);
    bar->DelayLayout();
  }
}

void CXTPCommandBars::SaveBarState(LPCTSTR lpszProfileName, BOOL bOnlyCustomized) {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return;
  CString summary;
  summary.Format("%s-Summary", lpszProfileName);
  app->WriteProfileInt(summary, "Bars", GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    CXTPToolBar* b = GetAt(i);
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, i);
    if (b->GetPosition() == xtpBarFloating && b->GetSafeHwnd()) {
      CRect rc;
      b->GetWindowRect(&rc);
      b->m_ptFloat = rc.TopLeft();
    }
    app->WriteProfileInt(section, "BarID", static_cast<int>(b->GetBarID()));
    app->WriteProfileString(section, "Title", b->GetTitle());
    app->WriteProfileInt(section, "Visible", b->IsVisible());
    app->WriteProfileInt(section, "Position", b->GetPosition());
    app->WriteProfileInt(section, "FloatX", b->m_ptFloat.x);
    app->WriteProfileInt(section, "FloatY", b->m_ptFloat.y);
    app->WriteProfileInt(section, "RowJoined", b->m_bRowJoined);
    app->WriteProfileInt(section, "RowOffset", b->m_nRowOffset);
    const BOOL keep = b->IsCustomized() || !bOnlyCustomized;
    // A bar saved without its controls says so, so that controls of an earlier save are not restored.
    app->WriteProfileInt(section, "Controls", keep ? b->GetControlCount() : -1);
    if (keep) SaveControls(app, section, b);
  }
}

void CXTPCommandBars::LoadBarState(LPCTSTR lpszProfileName, BOOL) {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return;
  CString summary;
  summary.Format("%s-Summary", lpszProfileName);
  int count = static_cast<int>(app->GetProfileInt(summary, "Bars", -1));
  if (count <= 0) return;
  std::vector<CXTPToolBar*> order;
  std::vector<std::pair<CString, CXTPToolBar*>> customised;  // bars whose controls the state holds
  // The rows come from the state: bars changing sides here leave no row behind.
  m_bPlacingBar = TRUE;
  for (int i = 0; i < count; ++i) {
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, i);
    UINT id = app->GetProfileInt(section, "BarID", 0);
    CString title = app->GetProfileString(section, "Title", "");
    // A bar is found by its id, or by its title when it has none; bars saved but gone are skipped.
    CXTPToolBar* bar = nullptr;
    for (CXTPToolBar* b : m_bars)
      if (std::find(order.begin(), order.end(), b) == order.end() &&
          (id ? b->GetBarID() == id : (b->GetBarID() == 0 && b->GetTitle() == title)))
        bar = b;
    if (!bar) continue;
    int position = static_cast<int>(app->GetProfileInt(section, "Position", bar->GetPosition()));
    bar->m_ptFloat = CPoint(static_cast<int>(app->GetProfileInt(section, "FloatX", bar->m_ptFloat.x)),
                            static_cast<int>(app->GetProfileInt(section, "FloatY", bar->m_ptFloat.y)));
    if (position >= xtpBarTop && position <= xtpBarFloating) bar->SetPosition(static_cast<XTPBarPosition>(position));
    bar->m_bRowJoined = app->GetProfileInt(section, "RowJoined", FALSE) != 0;
    bar->m_nRowOffset = std::clamp(static_cast<int>(app->GetProfileInt(section, "RowOffset", 0)), 0, 32767);
    if (bar->GetPosition() == xtpBarFloating && bar->GetSafeHwnd())
      bar->SetWindowPos(nullptr, bar->m_ptFloat.x, bar->m_ptFloat.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar->SetVisible(app->GetProfileInt(section, "Visible", TRUE) != 0);
    if (static_cast<int>(app->GetProfileInt(section, "Controls", -1)) >= 0) customised.emplace_back(section, bar);
    order.push_back(bar);
  }
  m_bPlacingBar = FALSE;
  LoadControls(app, customised);
  // The saved order first, the bars the state did not know after them; docked bars are laid out
  // in this order, so their windows follow it.
  for (CXTPToolBar* b : m_bars)
    if (std::find(order.begin(), order.end(), b) == order.end()) order.push_back(b);
  m_bars = order;
  OrderBarWindows();
  RecalcFrameLayout();
}

// ---- Pop-up menus -------------------------------------------------------------------------------------

UINT CXTPCommandBars::TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT, CWnd* pWndOwner,
                                     CXTPCommandBars* pCommandBars) {
  CWnd* owner = pWndOwner ? pWndOwner : pWnd;
  if (!pMenu || !pMenu->GetSafeHmenu() || !owner || !owner->GetSafeHwnd()) return 0;
  HWND hOwner = owner->GetSafeHwnd();
  // The menu as a pop-up bar of the toolkit's, so that it is drawn as the bars' pop-ups are; the
  // owner hears the chosen command, not the bar's controls.
  CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(pCommandBars);
  bar->GetControls()->LoadMenu(pMenu);
  UINT cmd = bar->Popup(x, y, (nFlags & ~TPM_RETURNCMD) | TPM_RETURNCMD, owner);
  bar->InternalRelease();
  if (nFlags & TPM_RETURNCMD) return cmd;
  if (cmd && ::IsWindow(hOwner)) ::SendMessage(hOwner, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
  return cmd != 0;
}

UINT CXTPCommandBars::TrackPopupMenu(CXTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT, CWnd* pWndOwner) {
  if (!pPopup) return 0;
  UINT cmd = pPopup->Popup(x, y, nFlags, pWndOwner ? pWndOwner : pWnd);
  return (nFlags & TPM_RETURNCMD) ? cmd : cmd != 0;
}

// ---- Customising ------------------------------------------------------------------------------------

void CXTPCommandBars::SetCustomizeMode(BOOL bMode) {
  bMode = bMode ? TRUE : FALSE;
  if (bMode == m_bCustomizeMode) return;
  CancelCustomizeDrag();
  m_bCustomizeMode = bMode;
  if (!bMode) m_pDragControl = nullptr;
  for (CXTPToolBar* b : m_bars) {
    for (int i = 0; i < b->GetControlCount(); ++i) {
      CXTPControl* c = b->GetControl(i);
      if (auto* combo = dynamic_cast<CXTPControlComboBox*>(c)) combo->ShowDropDown(FALSE);
      // Boxes on the bars take no input while the bars are customised (their clicks reach the bar).
      if (b->GetSafeHwnd()) c->OnControlMoved();
    }
    b->SetSelected(nullptr);
    b->Redraw();
  }
}

void CXTPCommandBars::SetDragControl(CXTPControl* pControl) {
  if (pControl == m_pDragControl) return;
  CXTPCommandBar* old = m_pDragControl ? m_pDragControl->GetParent() : nullptr;
  m_pDragControl = pControl;
  if (old) old->Redraw();
  if (pControl && pControl->GetParent()) pControl->GetParent()->Redraw();
}

void CXTPCommandBars::BeginCustomizeDrag(CXTPControl* pControl, CPoint ptScreen) {
  if (!m_bCustomizeMode || !pControl || !pControl->GetParent() || !pControl->GetParent()->GetSafeHwnd()) return;
  CancelCustomizeDrag();
  SetDragControl(pControl);
  m_pDragBar = pControl->GetParent();
  m_ptDragStart = ptScreen;
  m_bDragMoved = FALSE;
  m_pDragBar->SetCapture();
}

CXTPCommandBar* CXTPCommandBars::HitTestDrop(CPoint ptScreen, int* pnIndex, CRect* prcMark) const {
  HWND hit = ::WindowFromPoint(ptScreen);
  CXTPCommandBar* bar = nullptr;
  for (HWND h = hit; h && !bar; h = ::GetParent(h))
    for (CXTPToolBar* b : m_bars)
      if (b->GetSafeHwnd() == h && b->IsVisible()) {
        bar = b;
        break;
      }
  if (!bar) return nullptr;
  CPoint pt = ptScreen;
  bar->ScreenToClient(&pt);
  const BOOL vertical = bar->GetPosition() == xtpBarLeft || bar->GetPosition() == xtpBarRight;
  // Before the first control that lies after the point in reading order (rows, then along them).
  int index = bar->GetControlCount();
  CRect mark;
  CXTPControl* last = nullptr;
  for (int i = 0; i < bar->GetControlCount(); ++i) {
    CXTPControl* c = bar->GetControl(i);
    if (!c->IsVisible() || c->GetRect().IsRectEmpty()) continue;
    CRect rc = c->GetRect();
    last = c;
    const BOOL before = vertical ? (pt.x < rc.left || (pt.x < rc.right && pt.y < rc.CenterPoint().y))
                                 : (pt.y < rc.top || (pt.y < rc.bottom && pt.x < rc.CenterPoint().x));
    if (before) {
      index = i;
      mark = vertical ? CRect(rc.left, rc.top - 2, rc.right, rc.top) : CRect(rc.left - 2, rc.top, rc.left, rc.bottom);
      break;
    }
  }
  if (index == bar->GetControlCount()) {
    CRect client;
    bar->GetClientRect(&client);
    CRect rc = last ? last->GetRect() : CRect(2, 2, 2, client.bottom - 2);
    if (!last && vertical) rc = CRect(2, 2, client.right - 2, 2);
    mark = vertical ? CRect(rc.left, rc.bottom, rc.right, rc.bottom + 2) : CRect(rc.right, rc.top, rc.right + 2, rc.bottom);
  }
  if (pnIndex) *pnIndex = index;
  if (prcMark) *prcMark = mark;
  return bar;
}

void CXTPCommandBars::OnCustomizeDragMove(CPoint ptScreen) {
  if (!m_pDragBar) return;
  if (!m_bDragMoved && std::abs(ptScreen.x - m_ptDragStart.x) < 4 && std::abs(ptScreen.y - m_ptDragStart.y) < 4) return;
  m_bDragMoved = TRUE;
  CXTPCommandBar* old = m_pDropBar;
  m_pDropBar = HitTestDrop(ptScreen, nullptr, &m_rcDropMark);
  if (old && old != m_pDropBar) old->Redraw();
  if (m_pDropBar) m_pDropBar->Redraw();
  // Off the bars the cursor says the control will go.
  ::SetCursor(::LoadCursor(nullptr, m_pDropBar ? IDC_ARROW : IDC_NO));
}

void CXTPCommandBars::CancelCustomizeDrag() {
  CXTPCommandBar* bar = m_pDragBar;
  CXTPCommandBar* drop = m_pDropBar;
  m_pDragBar = nullptr;
  m_pDropBar = nullptr;
  m_bDragMoved = FALSE;
  if (bar && bar->GetSafeHwnd() && ::GetCapture() == bar->GetSafeHwnd()) ::ReleaseCapture();
  if (drop) drop->Redraw();
}

void CXTPCommandBars::EndCustomizeDrag(CPoint ptScreen, BOOL bCopy) {
  CXTPControl* control = m_pDragControl;
  const BOOL moved = m_bDragMoved || std::abs(ptScreen.x - m_ptDragStart.x) >= 4 || std::abs(ptScreen.y - m_ptDragStart.y) >= 4;
  CancelCustomizeDrag();
  if (!control || !moved) return;  // a plain click only picks the control
  int index = 0;
  CXTPCommandBar* target = HitTestDrop(ptScreen, &index, nullptr);
  CXTPCommandBar* source = control->GetParent();
  if (!target) {
    if (!bCopy && source) {
      m_pDragControl = nullptr;
      source->GetControls()->Remove(control);
      source->SetCustomized(TRUE);
      RecalcFrameLayout();
    }
    return;
  }
  const int from = control->GetIndex();
  if (target == source && !bCopy && (index == from || index == from + 1)) return;
  CXTPControl* copy = target->GetControls()->AddClone(control, index, TRUE);
  if (!copy) return;
  // In front of another control the moved one keeps no group line of its old place.
  if (index == 0) copy->SetBeginGroup(FALSE);
  if (!bCopy && source) {
    m_pDragControl = nullptr;
    source->GetControls()->Remove(control);
    source->SetCustomized(TRUE);
  }
  target->SetCustomized(TRUE);
  SetDragControl(copy);
  copy->OnControlMoved();
  RecalcFrameLayout();
}

// ---- Docking by dragging ----------------------------------------------------------------------------

CXTPDragFrame* CXTPCommandBars::GetDragFrame() {
  if (!m_pDragFrame) m_pDragFrame = std::make_unique<CXTPDragFrame>();
  return m_pDragFrame.get();
}

XTPBarPosition CXTPCommandBars::HitTestDock(CXTPCommandBar* pBar, CPoint pt, CPoint ptGrab, CXTPToolBar** ppBefore,
                                            CRect* prcOutline, CXTPToolBar** ppRow, int* pnOffset) const {
  if (ppBefore) *ppBefore = nullptr;
  if (prcOutline) prcOutline->SetRectEmpty();
  if (ppRow) *ppRow = nullptr;
  if (pnOffset) *pnOffset = 0;
  if (!pBar || !m_pSite || !m_pSite->GetSafeHwnd()) return xtpBarNone;
  CRect client;
  m_pSite->GetClientRect(&client);
  m_pSite->ClientToScreen(&client);
  const int kNear = 10;  // how close to a side's bars (or its edge) a drop docks
  const XTPBarPosition sides[] = {xtpBarTop, xtpBarBottom, xtpBarLeft, xtpBarRight};
  const DWORD allowed[] = {xtpFlagAlignTop, xtpFlagAlignBottom, xtpFlagAlignLeft, xtpFlagAlignRight};
  for (int s = 0; s < 4; ++s) {
    const XTPBarPosition side = sides[s];
    if (!(pBar->GetFlags() & allowed[s])) continue;
    CRect band;
    switch (side) {
      case xtpBarTop: band = CRect(client.left, client.top, client.right, client.top); break;
      case xtpBarBottom: band = CRect(client.left, client.bottom, client.right, client.bottom); break;
      case xtpBarLeft: band = CRect(client.left, client.top, client.left, client.bottom); break;
      default: band = CRect(client.right, client.top, client.right, client.bottom); break;
    }
    std::vector<CXTPToolBar*> onSide;
    for (CXTPToolBar* b : m_bars) {
      if (b->GetPosition() != side || !b->IsVisible() || !b->GetSafeHwnd()) continue;
      CRect rc;
      b->GetWindowRect(&rc);
      band.UnionRect(band, rc);
      if (b != pBar) onSide.push_back(b);
    }
    const BOOL vertical = side == xtpBarLeft || side == xtpBarRight;
    const BOOL in = vertical ? pt.y >= client.top && pt.y < client.bottom && pt.x >= band.left - kNear && pt.x < band.right + kNear
                             : pt.x >= client.left && pt.x < client.right && pt.y >= band.top - kNear && pt.y < band.bottom + kNear;
    if (!in) continue;
    if (JoinRow(pBar, side, pt, ptGrab, client, ppBefore, prcOutline, ppRow, pnOffset)) return side;
    // Before the first bar (in docking order, outermost first) that lies further in than the point.
    CXTPToolBar* before = nullptr;
    for (CXTPToolBar* b : onSide) {
      CRect rc;
      b->GetWindowRect(&rc);
      CPoint c = rc.CenterPoint();
      const BOOL further = side == xtpBarTop ? c.y > pt.y : side == xtpBarBottom ? c.y < pt.y : side == xtpBarLeft ? c.x > pt.x : c.x < pt.x;
      if (further) {
        before = b;
        break;
      }
    }
    if (ppBefore) *ppBefore = before;
    if (prcOutline) {
      // A strip of the bar's thickness where it would go.
      CRect self;
      pBar->GetWindowRect(&self);
      int thick = pBar->GetPosition() == xtpBarLeft || pBar->GetPosition() == xtpBarRight ? self.Width() : self.Height();
      thick = std::clamp(thick, 8, 60);
      CRect at;
      if (before) before->GetWindowRect(&at);
      switch (side) {
        case xtpBarTop: { int y = before ? at.top : band.bottom; *prcOutline = CRect(client.left, y, client.right, y + thick); break; }
        case xtpBarBottom: { int y = before ? at.bottom : band.top; *prcOutline = CRect(client.left, y - thick, client.right, y); break; }
        case xtpBarLeft: { int x = before ? at.left : band.right; *prcOutline = CRect(x, client.top, x + thick, client.bottom); break; }
        default: { int x = before ? at.right : band.left; *prcOutline = CRect(x - thick, client.top, x, client.bottom); break; }
      }
    }
    return side;
  }
  if (!(pBar->GetFlags() & xtpFlagFloating)) return xtpBarNone;
  if (prcOutline) {
    CRect rc;
    pBar->GetWindowRect(&rc);
    // Floating, the bar lays its controls out in one row again.
    CSize want = pBar->GetPosition() == xtpBarFloating ? rc.Size() : pBar->CalcLayout(32767);
    *prcOutline = CRect(CPoint(pt.x - ptGrab.x, pt.y - ptGrab.y), want);
  }
  return xtpBarFloating;
}

BOOL CXTPCommandBars::JoinRow(CXTPCommandBar* pBar, XTPBarPosition side, CPoint pt, CPoint ptGrab, const CRect& client,
                              CXTPToolBar** ppBefore, CRect* prcOutline, CXTPToolBar** ppRow, int* pnOffset) const {
  if (pBar->GetFlags() & xtpFlagStretched) return FALSE;
  const BOOL vertical = side == xtpBarLeft || side == xtpBarRight;
  // The side's rows as they would stand without the bar, in order.
  std::vector<std::vector<CXTPToolBar*>> rows;
  for (CXTPToolBar* b : m_bars) {
    if (b == pBar || b->GetPosition() != side || !b->IsVisible() || !b->GetSafeHwnd()) continue;
    if (!rows.empty() && std::find(rows.back().begin(), rows.back().end(), b) != rows.back().end()) continue;
    std::vector<CXTPToolBar*> row = GetDockRow(b);
    row.erase(std::remove(row.begin(), row.end(), pBar), row.end());
    rows.push_back(row);
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::vector<CXTPToolBar*>& row = rows[r];
    CRect band;
    BOOL stretched = FALSE;
    for (CXTPToolBar* b : row) {
      CRect rc;
      b->GetWindowRect(&rc);
      band.UnionRect(band, rc);
      stretched = stretched || (b->GetFlags() & xtpFlagStretched);
    }
    // Only the middle half of a row joins it; its edges give the bar a row of its own.
    const int lo = vertical ? band.left : band.top, hi = vertical ? band.right : band.bottom;
    const int at = vertical ? pt.x : pt.y, quarter = (hi - lo) / 4;
    if (stretched || at < lo + quarter || at >= hi - quarter) continue;
    CRect self;
    pBar->GetWindowRect(&self);
    // The bar's length in a row: its controls in one line, as a floating bar shows them.
    CSize want = pBar->GetPosition() == xtpBarFloating ? CSize(self.Width(), self.Height()) : pBar->CalcLayout(32767);
    const int len = vertical ? want.cy : want.cx;
    const int origin = vertical ? client.top : client.left;
    const int startAt = std::max(origin, (vertical ? pt.y - ptGrab.y : pt.x - ptGrab.x));
    // In front of the first bar of the row whose middle lies beyond the bar's start.
    CXTPToolBar* before = nullptr;
    for (CXTPToolBar* b : row) {
      CRect rc;
      b->GetWindowRect(&rc);
      if ((vertical ? rc.CenterPoint().y : rc.CenterPoint().x) > startAt) {
        before = b;
        break;
      }
    }
    if (!before && r + 1 < rows.size()) before = rows[r + 1].front();
    if (!before) {
      // In front of the next bar of the side that is not shown (its place stays after the row).
      auto last = std::find(m_bars.begin(), m_bars.end(), row.back());
      for (auto i = last + 1; i != m_bars.end() && !before; ++i)
        if ((*i)->GetPosition() == side && *i != pBar) before = *i;
    }
    if (ppBefore) *ppBefore = before;
    if (ppRow) *ppRow = row.front();
    if (pnOffset) *pnOffset = startAt - origin;
    if (prcOutline)
      *prcOutline = vertical ? CRect(band.left, startAt, band.right, startAt + len) : CRect(startAt, band.top, startAt + len, band.bottom);
    return TRUE;
  }
  return FALSE;
}

void CXTPCommandBars::OrderBarWindows() {
  HWND site = m_pSite ? m_pSite->GetSafeHwnd() : nullptr;
  if (!site) return;
  // Docked bars take their room in the order of their windows: the bars' windows take the
  // places the bars held among the frame's children, in the bars' new order, but always after
  // the status bar, which spans the frame's whole width below bars docked at the sides.
  HWND prev = nullptr, status = nullptr;
  BOOL found = FALSE;
  for (HWND h = ::GetWindow(site, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    for (CXTPToolBar* b : m_bars)
      if (b->GetSafeHwnd() == h && b->GetPosition() != xtpBarFloating) found = TRUE;
    if (!found) prev = h;
    if (::GetDlgCtrlID(h) == AFX_IDW_STATUS_BAR) status = h;
    if (found && status) break;
  }
  if (status && found) {
    // The status bar lies among or after the bars' windows: the bars follow it.
    BOOL after = FALSE;
    for (HWND h = prev ? ::GetWindow(prev, GW_HWNDNEXT) : ::GetWindow(site, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
      if (h == status) after = TRUE;
    if (after) prev = status;
  }
  for (CXTPToolBar* b : m_bars) {
    if (!b->GetSafeHwnd() || b->GetPosition() == xtpBarFloating || b->GetSafeHwnd() == prev) continue;
    ::SetWindowPos(b->GetSafeHwnd(), prev ? prev : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    prev = b->GetSafeHwnd();
  }
}

void CXTPCommandBars::DockCommandBar(CXTPToolBar* pBar, XTPBarPosition position, CXTPToolBar* pBefore, CXTPToolBar* pRow,
                                     int nOffset) {
  auto it = std::find(m_bars.begin(), m_bars.end(), pBar);
  if (it == m_bars.end() || position == xtpBarNone || position == xtpBarPopup) return;
  if (position == xtpBarFloating) {
    if (pBar->GetPosition() == xtpBarFloating) {
      if (pBar->GetSafeHwnd())
        pBar->SetWindowPos(nullptr, pBar->m_ptFloat.x, pBar->m_ptFloat.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      pBar->SetPosition(xtpBarFloating);
    }
    return;
  }
  if (pRow == pBar || (pRow && (pRow->GetPosition() != position || std::find(m_bars.begin(), m_bars.end(), pRow) == m_bars.end())))
    pRow = nullptr;
  // The row it joins, as it stands without the bar.
  LeaveRow(pBar);
  m_bars.erase(std::find(m_bars.begin(), m_bars.end(), pBar));
  std::vector<CXTPToolBar*> row = pRow ? GetDockRow(pRow, FALSE) : std::vector<CXTPToolBar*>();
  // Joining a row, the bar goes in front of one of its bars, else after its last.
  if (!row.empty() && std::find(row.begin(), row.end(), pBefore) == row.end()) {
    auto last = std::find(m_bars.begin(), m_bars.end(), row.back());
    pBefore = last + 1 == m_bars.end() ? nullptr : *(last + 1);
  }
  auto at = std::find(m_bars.begin(), m_bars.end(), pBefore);
  if (!pBefore || at == m_bars.end()) {
    // After the side's last bar.
    at = m_bars.end();
    for (auto i = m_bars.begin(); i != m_bars.end(); ++i)
      if ((*i)->GetPosition() == position) at = i + 1;
  }
  m_bars.insert(at, pBar);
  pBar->m_bRowJoined = FALSE;
  pBar->m_nRowOffset = 0;
  if (!row.empty()) {
    pBar->m_nRowOffset = std::max(0, nOffset);
    // In front of the row's first bar it leads the row; elsewhere it joins the bar before it.
    if (pBefore == row.front()) row.front()->m_bRowJoined = TRUE;
    else pBar->m_bRowJoined = TRUE;
  }
  // The bar's place among the rows is set: its change of side leaves no row behind.
  m_bPlacingBar = TRUE;
  pBar->SetPosition(position);
  m_bPlacingBar = FALSE;
  OrderBarWindows();
  RecalcFrameLayout();
}

void CXTPCommandBars::LeaveRow(CXTPCommandBar* pBar) {
  auto it = std::find(m_bars.begin(), m_bars.end(), pBar);
  if (it == m_bars.end() || m_bPlacingBar) return;
  if (!pBar->m_bRowJoined)
    for (auto next = it + 1; next != m_bars.end(); ++next)
      if ((*next)->GetPosition() == pBar->GetPosition()) {
        (*next)->m_bRowJoined = FALSE;  // it starts the row (or had one of its own already)
        break;
      }
  pBar->m_bRowJoined = FALSE;
}

std::vector<CXTPToolBar*> CXTPCommandBars::GetDockRow(CXTPToolBar* pBar, BOOL bVisible) const {
  std::vector<CXTPToolBar*> row;
  const XTPBarPosition side = pBar ? pBar->GetPosition() : xtpBarNone;
  if (side < xtpBarTop || side > xtpBarRight) return pBar ? std::vector<CXTPToolBar*>{pBar} : row;
  BOOL found = FALSE, lastStretched = FALSE;
  for (CXTPToolBar* b : m_bars) {
    if (b->GetPosition() != side) continue;
    const BOOL stretched = (b->GetFlags() & xtpFlagStretched) != 0;
    if (!b->m_bRowJoined || stretched || lastStretched || row.empty()) {
      if (found) break;
      row.clear();
    }
    lastStretched = stretched;
    if (b == pBar) found = TRUE;
    if (!bVisible || b == pBar || (b->IsVisible() && b->GetSafeHwnd())) row.push_back(b);
  }
  if (!found) row.assign(1, pBar);
  return row;
}

void CXTPCommandBars::LayoutDockRow(const std::vector<CXTPToolBar*>& row, AFX_SIZEPARENTPARAMS* lp) {
  const XTPBarPosition side = row.front()->GetPosition();
  const BOOL vertical = side == xtpBarLeft || side == xtpBarRight;
  const CRect avail(lp->rect);
  const int start = vertical ? avail.top : avail.left, end = vertical ? avail.bottom : avail.right;
  const size_t n = row.size();
  std::vector<int> pos(n), len(n);
  for (size_t i = 0; i < n; ++i) {
    CSize sz = row[i]->CalcLayout(32767);
    len[i] = vertical ? sz.cy : sz.cx;
    // Each at its offset, but never over the bar before it.
    pos[i] = std::max(start + row[i]->m_nRowOffset, i ? pos[i - 1] + len[i - 1] : start);
  }
  // What passes the row's end moves back towards its start, pushing the bars before it.
  int limit = end;
  for (size_t i = n; i-- > 0;) {
    pos[i] = std::min(pos[i], limit - len[i]);
    limit = pos[i];
  }
  // What still does not fit is shortened at the end (its controls wrap or hide there).
  int thick = 0;
  std::vector<int> along(n);
  for (size_t i = 0; i < n; ++i) {
    pos[i] = std::max(pos[i], i ? pos[i - 1] + along[i - 1] : start);
    along[i] = std::max(std::min(len[i], end - pos[i]), 8);
    CSize sz = row[i]->CalcLayout(along[i]);
    thick = std::max<int>(thick, vertical ? sz.cx : sz.cy);
  }
  for (size_t i = 0; i < n; ++i) {
    CRect rc;
    switch (side) {
      case xtpBarTop: rc = CRect(pos[i], avail.top, pos[i] + along[i], avail.top + thick); break;
      case xtpBarBottom: rc = CRect(pos[i], avail.bottom - thick, pos[i] + along[i], avail.bottom); break;
      case xtpBarLeft: rc = CRect(avail.left, pos[i], avail.left + thick, pos[i] + along[i]); break;
      default: rc = CRect(avail.right - thick, pos[i], avail.right, pos[i] + along[i]); break;
    }
    AfxRepositionWindow(lp, row[i]->GetSafeHwnd(), &rc);
  }
  switch (side) {
    case xtpBarTop: lp->rect.top += thick; break;
    case xtpBarBottom: lp->rect.bottom -= thick; break;
    case xtpBarLeft: lp->rect.left += thick; break;
    default: lp->rect.right -= thick; break;
  }
}
