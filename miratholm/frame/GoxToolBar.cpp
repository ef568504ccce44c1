/*
 * Builds the toolbars of the main frame from lists of command ids, putting whole sets of controls
 * where a group id stands. LoadButtons empties the bar and passes each id to OnCreateControl,
 * which builds a group's real controls while a plain button is still added for the id itself;
 * RemoveGroupPlaceholders then takes those buttons out. One built flag per group ties these steps
 * together, and the accessors look controls up by id instead of keeping pointers. The derived bars
 * hook in by overriding RemoveGroupPlaceholders, the last step that changes the bar's content, and
 * add, hide or reorder their own controls there.
 */
#include "miratholm/frame/GoxToolBar.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "miratholm/common/controls/CListComboPair.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/frame/FunctionMenus.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/ToolbarButtonsSheet.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/user/menu.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {

constexpr int kFavoriteEntryFirst = 25311;

}  // namespace

// ---- The toolbar ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGoxToolBar, CXTPToolBar)

BEGIN_MESSAGE_MAP(CGoxToolBar, CXTPToolBar)
  ON_WM_RBUTTONDOWN()
  ON_MESSAGE(kDataNotice, OnDataNotice)
END_MESSAGE_MAP()

CGoxToolBar::CGoxToolBar() = default;
// Defined here and not in the header because m_pSelector is a unique_ptr to CListComboPair, which
// the header only forward-declares. Destroying it needs the complete type that this file includes.
CGoxToolBar::~CGoxToolBar() = default;

// Only the switch to or from mode 2 acts at once. Mode 1 is read while a button is being made, so
// buttons already on the bar keep their style until they are loaded again; set the mode before
// LoadButtons.
void CGoxToolBar::SetCaptionMode(int nMode) {
  m_nCaptionMode = nMode;
  ShowTextBelowIcons(nMode == 2);
}

BOOL CGoxToolBar::IsGroupBuilt(UINT nHead) const {
  switch (nHead) {
    case kGroupSymbolLists: return m_bListsBuilt;
    case kGroupSymbolEntry: return m_bSymbolBuilt;
    case kGroupPaneMode: return m_bPaneModeBuilt;
    case kGroupFavoriteGroups: return m_bBookmarkBuilt;
    default: return FALSE;
  }
}

// Example: {0, 6001, 0, 5021, 6002}. The first 0 has no effect because 6001 is the bar's first
// control. The second marks the placeholder 5021, and once its group is built that line moves to
// combo 5023, so the bar reads 6001, a group line, 5023, 6002.
BOOL CGoxToolBar::LoadButtons(const std::vector<UINT>& ids) {
  // Must come before the ids are walked: it clears the built flags, and with a flag still set
  // OnCreateControl would skip the group and leave its controls off the refilled bar.
  RemoveGroupControls();
  GetControls()->RemoveAll();
  BOOL group = FALSE;
  for (UINT id : ids) {
    if (id == 0) {
      group = TRUE;
      // The mark waits for the next control that is really added. Several zeros in a row count as
      // one, and a zero at the end of the list does nothing.
      continue;
    }
    XTP_COMMANDBARS_CREATECONTROL request = {static_cast<int>(id), "", xtpControlButton, this, nullptr, TRUE, xtpButtonAutomatic};
    // The return value is not needed here. An override may answer through pControl or buttonStyle
    // in the request, and both are looked at below.
    OnCreateControl(&request);
    CXTPControl* control = request.pControl ? GetControls()->Add(request.pControl, static_cast<int>(id))
                                            : GetControls()->Add(xtpControlButton, static_cast<int>(id));
    // Leaves the group mark set, so the line goes to the next control that can be made.
    if (!control) continue;
    if (request.buttonStyle != xtpButtonAutomatic) control->SetStyle(request.buttonStyle);
    // A group's placeholder hands its group line to the group's first control when it goes.
    if (group && GetControlCount() > 1) control->SetBeginGroup(TRUE);
    group = FALSE;
  }
  // A virtual call: a derived bar adjusts its own content here, after the groups are complete and
  // before the layout is asked for.
  RemoveGroupPlaceholders();
  DelayLayout();
  return TRUE;
}

// A group id answers TRUE even when its group already stands, so asking twice builds nothing
// twice. pControl is left untouched, which is why the caller still adds a plain button for the
// group id; RemoveGroupPlaceholders depends on finding it.
BOOL CGoxToolBar::OnCreateControl(XTP_COMMANDBARS_CREATECONTROL* pRequest) {
  if (!pRequest) return FALSE;
  const UINT id = static_cast<UINT>(pRequest->nID);
  if (std::find(m_buttonIds.begin(), m_buttonIds.end(), id) == m_buttonIds.end()) m_buttonIds.push_back(id);
  const int kind = FindToolButtonKind(id);
  if (kind == 0) return FALSE;
  if (kind == 2) {
    switch (id) {
      case kGroupSymbolLists:
        if (!m_bListsBuilt) m_bListsBuilt = BuildSymbolListsGroup();
        break;
      case kGroupSymbolEntry:
        if (!m_bSymbolBuilt) m_bSymbolBuilt = BuildSymbolEntryGroup();
        break;
      case kGroupPaneMode:
        if (!m_bPaneModeBuilt) m_bPaneModeBuilt = BuildPaneModeGroup();
        break;
      case kGroupFavoriteGroups:
        // The flag is assigned inside the condition so that it is already TRUE when the message
        // goes out. SendMessage returns only after the frame has handled it, and
        // FillBookmarkCategoryCombo and SetBookmarkCategorySel do nothing while the flag is FALSE.
        if (!m_bBookmarkBuilt && (m_bBookmarkBuilt = BuildFavoriteGroupsGroup()) != FALSE)
          // The frame fills it with the favourite groups and chooses the current one.
          if (CWnd* site = GetSite(); site && site->GetSafeHwnd()) site->SendMessage(WM_COMMAND, kFavoriteGroupCombo, 0);
        break;
      default: break;
    }
    return TRUE;
  }
  // Outside mode 1 a plain button is reported as not handled and keeps the automatic style of the
  // request.
  if (m_nCaptionMode != 1) return FALSE;
  pRequest->buttonStyle = xtpButtonIconAndCaption;
  return TRUE;
}

void CGoxToolBar::RemoveGroupPlaceholders() {
  for (UINT head : {kGroupSymbolLists, kGroupSymbolEntry, kGroupPaneMode, kGroupFavoriteGroups}) {
    // A group that was not built keeps its plain button.
    if (!IsGroupBuilt(head)) continue;
    // Walks from the end, so a removal does not shift the controls still to be visited.
    for (int i = GetControlCount() - 1; i >= 0; --i) {
      CXTPControl* control = GetControl(i);
      if (control && control->GetID() == static_cast<int>(head) && control->GetType() == xtpControlButton) {
        // The group's first control takes the placeholder's group line.
        if (control->GetBeginGroup())
          if (CXTPControl* first = GroupFirstControl(head)) first->SetBeginGroup(TRUE);
        GetControls()->Remove(control);
      }
    }
  }
}

// The ids here must name the control that each group's builder adds first, for example 5002 for
// group 5001 and 5013 for group 5011. Otherwise the group line would land in the middle of the
// group.
CXTPControl* CGoxToolBar::GroupFirstControl(UINT nHead) const {
  switch (nHead) {
    case kGroupSymbolLists: return FindById<CXTPControl>(kSymbolListsLabel);
    case kGroupSymbolEntry: return FindById<CXTPControl>(kSymbolCombo);
    case kGroupPaneMode: return FindById<CXTPControl>(kPaneModeCombo);
    case kGroupFavoriteGroups: return FindById<CXTPControl>(kFavoriteGroupCombo);
    default: return nullptr;
  }
}

void CGoxToolBar::RemoveGroupControls() {
  // By id: the bar may hold controls made anew from a saved arrangement.
  std::vector<UINT> going;
  if (m_bListsBuilt) going.insert(going.end(), {kSymbolListsLabel, kListCategoryCombo, kListCombo, kListButton});
  if (m_bSymbolBuilt)
    for (UINT id = kSymbolCombo; id <= kLastSymbolButton; ++id) going.push_back(id);
  if (m_bPaneModeBuilt) going.push_back(kPaneModeCombo);
  if (m_bBookmarkBuilt) going.push_back(kFavoriteGroupCombo);
  for (int i = GetControlCount() - 1; i >= 0; --i)
    if (std::find(going.begin(), going.end(), static_cast<UINT>(GetControl(i)->GetID())) != going.end())
      GetControls()->Remove(i);
  // The pair was attached to the combos just removed, so it goes with them. BuildSymbolListsGroup
  // makes a new one.
  m_pSelector.reset();
  m_bListsBuilt = m_bSymbolBuilt = m_bPaneModeBuilt = m_bBookmarkBuilt = FALSE;
}

template <class T>
T* CGoxToolBar::AddGroupControl(T* pControl, UINT nId) {
  GetControls()->Add(pControl, static_cast<int>(nId));
  return pControl;
}

int CGoxToolBar::WideCharWidth(CDC* pDC) const {
  // A fresh device context does not carry the bar's font, so the text is measured with the paint
  // font selected. The old font goes back before the caller releases the context.
  CFont* old = pDC->SelectObject(GetPaintManager()->GetRegularFont());
  const int width = pDC->GetTextExtent(CString(ACP("國"))).cx;  // "國"
  pDC->SelectObject(old);
  return width;
}

// The controls appear on the bar in the order they are added here: label, category combo, list
// combo, button. Both combos must exist before Attach, and the pair must be attached before it can
// fill them.
BOOL CGoxToolBar::BuildSymbolListsGroup() {
  CXTPControl* label = GetControls()->Add(xtpControlLabel, kSymbolListsLabel);
  label->SetCaption(ResourceStringFirstLine(kSymbolListsLabel));
  label->SetBeginGroup(TRUE);
  auto* categories = AddGroupControl(new CToolbarComboBox, kListCategoryCombo);
  auto* lists = AddGroupControl(new CToolbarComboBox, kListCombo);
  CXTPControl* button = GetControls()->Add(xtpControlButton, kListButton);
  if (m_nCaptionMode == 1) button->SetStyle(xtpButtonIconAndCaption);
  m_pSelector = std::make_unique<CListComboPair>();
  m_pSelector->Attach(categories, lists);
  // Sized for the widest source a pane offers.
  m_pSelector->FillGroupCombo(1);
  CWindowDC dc(this);
  const int wide = WideCharWidth(&dc);
  CFont* old = dc.SelectObject(GetPaintManager()->GetRegularFont());
  // Has to run between the two fills: the widths are meant for the content of source 1, which the
  // second fill replaces. The minimum passed is eight wide characters.
  AutoSizeComboDropDown(categories, &dc, TRUE, 8 * wide);
  AutoSizeComboDropDown(lists, &dc, TRUE, 8 * wide);
  dc.SelectObject(old);
  // Empty until the frame fills it for the active pane.
  m_pSelector->FillGroupCombo(0);
  return TRUE;
}

// Adds the box 5013 and then the buttons 5014 to 5017. RemoveGroupControls walks the same unbroken
// id range, so a new control of this group needs an id inside it.
BOOL CGoxToolBar::BuildSymbolEntryGroup() {
  auto* combo = AddGroupControl(new CLuskSymbolComboBox, kSymbolCombo);
  if (auto* frame = dynamic_cast<CMainFrame*>(GetSite())) {
    // The lambda keeps a plain pointer to the frame, so the frame has to outlive the box. On a bar
    // whose site is not a CMainFrame no query is set.
    combo->SetActivePaneModeQuery([frame] { return frame->GetActivePaneMode(); });
  }
  combo->SetDropDownItemCount(20);
  combo->SetCaption(ResourceStringFirstLine(kSymbolEntryCaption));
  combo->SetStyle(xtpButtonCaption);
  combo->SetBeginGroup(TRUE);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetPaintManager()->GetRegularFont());
  // Room for a code with its suffix and a name of ten wide characters.
  CString sample;
  sample.Format("%s %s", "XXXXXXXXXXX.XX", ACP("國國國國國國國國國國"));
  combo->SetDropDownWidth(dc.GetTextExtent(sample).cx);
  // The caption is part of the measured text, so it must have been set before this. The box gets
  // room for the caption, five wide characters and the width of a scroll thumb for the arrow.
  combo->SetWidth(::GetSystemMetrics(SM_CXHTHUMB) + dc.GetTextExtent(combo->GetCaption() + ACP("國國國國國")).cx);
  dc.SelectObject(old);
  for (UINT id = kFirstSymbolButton; id <= kLastSymbolButton; ++id) {
    CXTPControl* button = GetControls()->Add(xtpControlButton, static_cast<int>(id));
    if (m_nCaptionMode == 1) button->SetStyle(xtpButtonIconAndCaption);
  }
  return TRUE;
}

BOOL CGoxToolBar::BuildPaneModeGroup() {
  auto* combo = AddGroupControl(new CToolbarComboBox, kPaneModeCombo);
  combo->SetRowLimit(16);
  combo->SetCaption(ResourceStringFirstLine(kPaneModeCaption));
  combo->SetStyle(xtpButtonCaption);
  // The result of the fill becomes the group's built flag, so the group counts as built only when
  // the combo could be filled.
  return FillPaneModeCombo(this, combo);
}

// The combo is left without rows here. OnCreateControl asks the frame for them as soon as this
// returns TRUE.
BOOL CGoxToolBar::BuildFavoriteGroupsGroup() {
  auto* combo = AddGroupControl(new CTipComboBox, kFavoriteGroupCombo);
  combo->SetStyle(xtpButtonAutomatic);
  combo->ResetContent();
  CClientDC dc(this);
  const int wide = WideCharWidth(&dc);
  CFont* old = dc.SelectObject(GetPaintManager()->GetRegularFont());
  AutoSizeComboDropDown(combo, &dc, TRUE, 6 * wide);
  dc.SelectObject(old);
  return TRUE;
}

INT_PTR CGoxToolBar::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  const INT_PTR hit = CXTPToolBar::OnToolHitTest(point, pTI);
  return hit == 9400 ? -1 : hit;
}

// The order of the tests matters. On a bar other than 7000, Escape ends at the second test with 1,
// even while the symbol box is composing. On bar 7000, Escape gives 2 during composition and 0
// otherwise. Return is tested for composition on every bar.
int CGoxToolBar::ProcessSpecialKey(XTPSpecialKey key) {
  // The arrow keys belong to the boxes, never to moving between the bar's controls.
  if (key == xtpKeyNext || key == xtpKeyPrev) return TRUE;
  if (key == xtpKeyEscape && GetBarID() != kFloatingSymbolBar) return TRUE;
  if (key == xtpKeyEscape || key == xtpKeyReturn) {
    if (CSymbolComboBox* combo = m_bSymbolBuilt ? GetSymbolCombo() : nullptr; combo && combo->IsComposing()) return 2;
  }
  return FALSE;
}

CWnd* CGoxToolBar::GetSymbolComboEdit() const {
  CSymbolComboBox* combo = m_bSymbolBuilt ? GetSymbolCombo() : nullptr;
  return combo ? combo->GetEditCtrl() : nullptr;
}

// When a saved arrangement has replaced the combos, the pair still points to the former ones.
// Comparing its pointers with the controls found by id now keeps callers from filling boxes that
// have left the bar. The null test stops two absent combos from counting as a match.
CListComboPair* CGoxToolBar::GetGroupSelector() const {
  const bool bound = m_pSelector && m_pSelector->GetGroupCombo() != nullptr &&
                     m_pSelector->GetGroupCombo() == GetListCategoryCombo() && m_pSelector->GetListCombo() == GetListCombo();
  return bound ? m_pSelector.get() : nullptr;
}

BOOL CGoxToolBar::RefillPaneModeCombo() {
  CToolbarComboBox* combo = m_bPaneModeBuilt ? GetPaneModeCombo() : nullptr;
  return combo && FillPaneModeCombo(this, combo);
}

void CGoxToolBar::FillBookmarkCategoryCombo(const std::vector<CString>& texts) {
  CTipComboBox* combo = m_bBookmarkBuilt ? GetBookmarkCategoryCombo() : nullptr;
  if (!combo) return;
  combo->ResetContent();
  // The index is stored at the row AddString reports, so the data still names the entry in texts
  // if the combo places a row elsewhere than at the end.
  for (size_t i = 0; i < texts.size(); ++i) combo->SetItemData(combo->AddString(texts[i]), i);
}

CString CGoxToolBar::GetBookmarkCategoryText(int nRow) const {
  CTipComboBox* combo = m_bBookmarkBuilt ? GetBookmarkCategoryCombo() : nullptr;
  return combo && nRow >= 0 ? combo->GetLBText(nRow) : CString();
}

int CGoxToolBar::GetBookmarkCategorySel() const {
  CTipComboBox* combo = m_bBookmarkBuilt ? GetBookmarkCategoryCombo() : nullptr;
  return combo ? combo->GetCurSel() : -1;
}

void CGoxToolBar::SetBookmarkCategorySel(int nRow) {
  if (CTipComboBox* combo = m_bBookmarkBuilt ? GetBookmarkCategoryCombo() : nullptr) combo->SetCurSel(nRow);
}

BOOL CGoxToolBar::IsFloatingToolBar(CXTPCommandBar* pBar) {
  return pBar && pBar->GetSafeHwnd() && pBar->GetPosition() == xtpBarFloating;
}

int CGoxToolBar::FindFavouritesControlIndex(CXTPCommandBar* pBar) {
  if (!pBar) return -1;
  for (int i = 0; i < pBar->GetControlCount(); ++i)
    if (pBar->GetControl(i)->GetID() == kFavoriteEntryFirst) return i;
  return -1;
}

// The old font object is deleted first, because a CFont can take a new handle only when it holds
// none. After a failure pFont is therefore left without a font, not with its former one.
BOOL CGoxToolBar::SetToolbarFont(CFont* pFont) {
  if (pFont == nullptr) return FALSE;
  pFont->DeleteObject();
  HDC screen = ::GetDC(nullptr);
  int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  if (dpi <= 0) dpi = 96;
  LOGFONT lf = {};
  // The negative sign asks for a character height rather than a cell height. Adding 36, half of
  // 72, rounds the division: 96 dpi gives 900 / 72 = 12, and 100 dpi gives 936 / 72 = 13, where
  // the exact value is 12.5.
  lf.lfHeight = -((9 * dpi + 36) / 72);  // 9 points, rounded to the nearest pixel
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  const CString& face = GetFontMgr()->GetSystemFaceName();
  // Copies at most one byte less than the field holds. The structure was zeroed above, so a long
  // face name is cut and still ends in a null.
  std::strncpy(lf.lfFaceName, face.GetString(), sizeof(lf.lfFaceName) - 1);
  return pFont->CreateFontIndirect(&lf);
}

void CGoxToolBar::OnRButtonDown(UINT, CPoint point) {
  if (CXTPCommandBars* bars = GetCommandBars()) {
    // The point arrives in client coordinates, while a pop-up menu is placed in screen
    // coordinates.
    ClientToScreen(&point);
    bars->ContextMenu(this, point);
  }
}

LRESULT CGoxToolBar::OnDataNotice(WPARAM wParam, LPARAM lParam) {
  // Groups of type 1 or 3 changed: the pair reads them again, keeping its choice.
  const auto* data = reinterpret_cast<const uint16_t*>(lParam);
  // lParam is read as a pointer only after wParam has matched, since its meaning depends on the
  // notice.
  if ((wParam == 13 || wParam == 14) && data && (*data == 1 || *data == 3))
    if (CListComboPair* pair = GetGroupSelector()) pair->LoadGroups(*data, TRUE);
  return 0;
}

// ---- The symbol toolbar and the full-screen toolbar ---------------------------------------------

IMPLEMENT_DYNCREATE(VIdevUvadAzo, CGoxToolBar)

int VIdevUvadAzo::SessionDisplayMode() {
  ICommonHost* host = GetCommonHost();
  return host != nullptr && host->HasApp() ? host->GetDisplayMode(nullptr) : 0;
}

// Loading makes new controls that are visible by default, so the display mode has to be applied
// again after each load.
void VIdevUvadAzo::RemoveGroupPlaceholders() {
  CGoxToolBar::RemoveGroupPlaceholders();
  ApplyDisplayMode();
}

void VIdevUvadAzo::ApplyDisplayMode() {
  // The simple display mode works on the pages it is given: no new, open or save, and trading
  // has its own desktop.
  const BOOL shown = SessionDisplayMode() != 1;
  // Sets the visibility both ways, so a call after the mode has changed also brings the buttons
  // back. The inner loop does not stop at a match and so reaches every control with the id.
  for (UINT id : {6001u, 6002u, 6003u, 6260u})
    for (int i = 0; i < GetControlCount(); ++i)
      if (CXTPControl* control = GetControl(i); control != nullptr && control->GetID() == static_cast<int>(id))
        control->SetVisible(shown);
  DelayLayout();
}

IMPLEMENT_DYNCREATE(CFullScreenToolBar, CGoxToolBar)

BEGIN_MESSAGE_MAP(CFullScreenToolBar, CGoxToolBar)
  ON_WM_RBUTTONDOWN()
  ON_COMMAND_RANGE(6440, 6442, OnWindowCommand)
END_MESSAGE_MAP()

void CFullScreenToolBar::OnRButtonDown(UINT, CPoint) {}

void CFullScreenToolBar::OnWindowCommand(UINT nID) {
  if (CWnd* site = GetSite(); site && site->GetSafeHwnd()) site->SendMessage(WM_COMMAND, nID, 0);
}

// ---- The match-report toolbar and the web toolbar ---------------------------------------------

namespace {

// The report pages' commands (module number + 6267), their pop-up, and the report view's own
// buttons in the bar's order: 7121 the next report, 7122 the report's other mode, 7123 the tick
// panes beside it, then the font sizes (6105 larger, 6106 smaller, 6107 default).
constexpr UINT kReportPageBase = 6267;
constexpr UINT kCmdFirstReportButton = 6275, kCmdLastReportButton = 6280;
constexpr UINT kCmdReportPagesPopup = 6290;
constexpr DWORD_PTR kReportButtonTag = 6267;
constexpr UINT kMatchReportViewButtons[] = {7121, 7122, 7123, 6105, 6106, 6107};
// The pop-up before them and its menu resource (one pop-up whose title is the button's caption).
constexpr UINT kCmdReportStylePopup = 6286;
constexpr UINT kIdReportStyleMenu = 14;
constexpr DWORD kFlagManualUpdate = 0x8, kFlagNoMovable = 0x10;

// The text of a report page's string: its second line when it has one, else the whole text.
CString SecondLine(const CString& text) {
  const int first = text.Find('\n');
  if (first < 0) return text;
  CString rest = text.Mid(first + 1);
  const int next = rest.Find('\n');
  return next < 0 ? rest : rest.Left(next);
}

}  // namespace

IMPLEMENT_DYNCREATE(CMatchReportToolBar, CGoxToolBar)

BEGIN_MESSAGE_MAP(CMatchReportToolBar, CGoxToolBar)
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CMatchReportToolBar::OnRButtonDown(UINT, CPoint) {}

// The parts are put in at index 0 from right to left. The finished bar reads: pop-up 6290, the
// report buttons, pop-up 6286, then 7121, 7122, 7123, 6105, 6106, 6107, then the loaded buttons.
// Changing the order of the steps changes the order on the bar. Each part is removed before it is
// added, so running this again leaves no duplicates.
void CMatchReportToolBar::RemoveGroupPlaceholders() {
  CGoxToolBar::RemoveGroupPlaceholders();
  CXTPControls* controls = GetControls();
  if (controls == nullptr) return;
  // Of the symbol entry the box and its first button stay, at the bar's right end.
  for (UINT id = kFirstSymbolButton + 1; id <= kLastSymbolButton; ++id)
    while (CXTPControl* c = controls->FindControl(static_cast<int>(id))) controls->Remove(c);
  for (UINT id : {static_cast<UINT>(kSymbolCombo), static_cast<UINT>(kFirstSymbolButton)})
    if (CXTPControl* c = controls->FindControl(static_cast<int>(id))) c->SetFlags(xtpFlagRightAlign | kFlagManualUpdate | kFlagNoMovable);
  // Walked backwards because each button goes in at the front: 6107 is added first and 7121 last,
  // which leaves 7121 leftmost.
  for (auto it = std::rbegin(kMatchReportViewButtons); it != std::rend(kMatchReportViewButtons); ++it) {
    while (CXTPControl* c = controls->FindControl(static_cast<int>(*it))) controls->Remove(c);
    CXTPControl* c = controls->Add(xtpControlButton, static_cast<int>(*it), nullptr, 0);
    if (c == nullptr) continue;
    c->SetStyle(xtpButtonIcon);
    c->SetBeginGroup(TRUE);
  }
  while (CXTPControl* c = controls->FindControl(static_cast<int>(kCmdReportStylePopup))) controls->Remove(c);
  auto* styles = static_cast<CXTPControlPopup*>(
      controls->Add(CXTPControlPopup::CreateControlPopup(xtpControlPopup), static_cast<int>(kCmdReportStylePopup), nullptr, 0));
  if (styles != nullptr) {
    styles->SetStyle(xtpButtonCaption);
    styles->SetTooltip("");
    // A missing menu leaves the pop-up without items.
    CMenu menu;
    if (menu.Attach(UserLoadResourceMenu(kIdReportStyleMenu))) {
      // With exactly one pop-up in the resource, its title becomes the caption and its items fill
      // the button's menu. In any other case the whole menu is used and no caption is set.
      CMenu* sub = menu.GetMenuItemCount() == 1 ? menu.GetSubMenu(0) : nullptr;
      if (sub != nullptr) {
        CString title;
        menu.GetMenuString(0, title, MF_BYPOSITION);
        styles->SetCaption(title);
      }
      styles->SetCommandBar(sub != nullptr ? sub : &menu);
      menu.DestroyMenu();
    }
  }
  // Must stay last, as it inserts before everything placed so far.
  RebuildReportButtons();
}

// Can also be called by itself: it takes away its own controls and puts new ones at the front,
// leaving the rest of the bar in its order. FALSE means that the bar has no controls or that the
// pop-up could not be made; in the second case the new buttons are already in place.
BOOL CMatchReportToolBar::RebuildReportButtons() {
  CXTPControls* controls = GetControls();
  if (controls == nullptr) return FALSE;
  while (CXTPControl* c = controls->FindControl(static_cast<int>(kCmdReportPagesPopup))) controls->Remove(c);
  for (UINT id = kCmdFirstReportButton; id <= kCmdLastReportButton; ++id)
    while (CXTPControl* c = controls->FindControl(static_cast<int>(id))) controls->Remove(c);
  // A page's button may share its id with one of the bar's own (6287, 6288): the tag tells the
  // report buttons of the last build apart.
  for (int i = controls->GetCount() - 1; i >= 0; --i)
    if (CXTPControl* c = controls->GetAt(i); c != nullptr && c->GetTag() == kReportButtonTag) controls->Remove(c);
  // The menu of the frame's user (1500 or 1505); a bar of no frame reads menu 1500.
  const int menuId = dynamic_cast<CMainFrame*>(GetSite()) != nullptr ? CMainFrame::GetChangePwdFuncId() : 1500;
  std::vector<int> types;
  // A page's command id is its type plus 6267, so type 8 is 6275 and type 13 is 6280. Type 14 and
  // types without a string get neither a button nor a menu item.
  for (int t : CMainFrame::GetMatchReportTypes(menuId))
    if (t != 14 && !ResourceStringFirstLine(static_cast<UINT>(t) + kReportPageBase).IsEmpty()) types.push_back(t);
  for (auto it = types.rbegin(); it != types.rend(); ++it) {
    const UINT id = static_cast<UINT>(*it) + kReportPageBase;
    CXTPControl* c = controls->Add(xtpControlButton, static_cast<int>(id), nullptr, 0);
    if (c == nullptr) continue;
    const CString caption = ResourceStringFirstLine(id);
    c->SetStyle(xtpButtonCaption);
    c->SetCaption(caption);
    c->SetTooltip(caption);
    // Without the tag, the next rebuild could not find buttons whose ids lie outside 6275 to 6280,
    // and they would pile up.
    c->SetTag(kReportButtonTag);
  }
  // Added after the page buttons, so that it stands in front of them.
  auto* popup = static_cast<CXTPControlPopup*>(
      controls->Add(CXTPControlPopup::CreateControlPopup(xtpControlPopup), static_cast<int>(kCmdReportPagesPopup), nullptr, 0));
  if (popup == nullptr) return FALSE;
  popup->SetStyle(xtpButtonCaption);
  popup->SetCaption(ResourceStringFirstLine(kCmdReportPagesPopup));
  popup->SetTooltip("");
  CMenu menu;
  // With no page to offer, the pop-up stays on the bar without a menu.
  if (!types.empty() && menu.CreatePopupMenu()) {
    for (int t : types) {
      CString text;
      text.LoadString(static_cast<UINT>(t) + kReportPageBase);
      // The item carries the same id as the page's button, so both send the same command. The
      // button shows the first line of the string and the item the second.
      menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(t) + kReportPageBase, SecondLine(text));
    }
    popup->SetCommandBar(&menu);
  }
  // A bar without a window yet has nothing to lay out.
  if (GetSafeHwnd()) OnRecalcLayout();
  return TRUE;
}

IMPLEMENT_DYNCREATE(CHtmlToolBar, CGoxToolBar)

BEGIN_MESSAGE_MAP(CHtmlToolBar, CGoxToolBar)
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CHtmlToolBar::OnRButtonDown(UINT, CPoint) {}

void CHtmlToolBar::RemoveTopMenus() {
  CXTPControls* controls = GetControls();
  if (controls == nullptr) return;
  for (UINT id = kFirstTopMenu; id < kFirstTopMenu + kMaxTopMenus; ++id) {
    CXTPControl* c = controls->FindControl(static_cast<int>(id));
    // Stopping at the first gap relies on ShowTopMenus giving out ids without holes from 7130
    // upwards.
    if (c == nullptr) break;
    controls->Remove(c);
  }
}

BOOL CHtmlToolBar::ShowTopMenus(const CFunctionMenus& menus, int nMenuKind) {
  CXTPControls* controls = GetControls();
  // These tests come before the removal, so a refused call leaves the present pop-ups standing.
  if (controls == nullptr || !menus.HasConfiguration() || nMenuKind < 0 || nMenuKind > 2) return FALSE;
  RemoveTopMenus();
  // With twelve menus only the first ten are shown, as 7130 to 7139. With none, the old pop-ups
  // are still removed and the result is TRUE.
  const int n = std::min(menus.GetTopMenuCount(), kMaxTopMenus);
  // Each is added at the front, so the last goes first and the bar reads in the menus' order.
  for (int i = n - 1; i >= 0; --i) {
    // Named before it is added: the ids have no strings of their own.
    CXTPControlPopup* popup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
    CString caption;
    caption.Format("%s", menus.GetTopMenuTitle(i).c_str());
    popup->SetCaption(caption);
    popup->SetTooltip(caption);
    popup->SetStyle(xtpButtonCaption);
    // FromHandle wraps the handle without owning it, so nothing here destroys the menu. A top menu
    // without a handle still gets its titled pop-up.
    if (HMENU menu = menus.GetTopMenu(i)) popup->SetCommandBar(CMenu::FromHandle(menu));
    controls->Add(popup, static_cast<int>(kFirstTopMenu) + i, nullptr, 0);
  }
  if (GetSafeHwnd()) OnRecalcLayout();
  return TRUE;
}
