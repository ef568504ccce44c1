/*
 * Builds the small layout dialogs from templates made in memory, so each constructor registers its
 * template before a window can be created from the id. The order dialog edits a list of names and
 * a parallel list of old indexes, and hands renaming to a name dialog that calls back into it for
 * approval. The paste and user settings dialogs copy their controls into members on OK, so Cancel
 * leaves the members alone. The link picker instead captures the mouse and runs its own message
 * loop, in which every mouse message is turned into a screen point and sorted by what lies under
 * it.
 */
#include "miratholm/layout/LayoutDialogs.h"

#include <algorithm>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/passquit.h"
#include "platform/win32/codepage.h"

namespace {

// The constructors of the order, name and paste dialogs call this, and the static flag lets the
// first call register all three. The flag has no lock, which is enough while dialogs are made on
// the UI thread alone.
void RegisterTemplates() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate order(0, 0, 200, 150, ACP("排序"));
  order.Font(9, "MS Shell Dlg")
      .ListBox(COrderDlg::kList, 7, 7, 130, 100, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .PushButton(COrderDlg::kUp, ACP("上移"), 143, 7, 50, 14)
      .PushButton(COrderDlg::kDown, ACP("下移"), 143, 25, 50, 14)
      .PushButton(COrderDlg::kRename, ACP("改名"), 143, 43, 50, 14)
      .DefPushButton(IDOK, ACP("確定"), 89, 130, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 143, 130, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kOrderDialog), order);
  DialogTemplate name(0, 0, 186, 52, ACP("重新命名"));
  name.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("名稱:"), 7, 9, 30, 8)
      .EditText(CEntryNameDlg::kEdit, 40, 7, 139, 14, ES_AUTOHSCROLL)
      .DefPushButton(IDOK, ACP("確定"), 75, 31, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 129, 31, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kEntryNameDialog), name);
  DialogTemplate paste(0, 0, 170, 92, ACP("貼上窗格"));
  paste.Font(9, "MS Shell Dlg")
      .RadioButton(CPasteCellDlg::kFirstChoice, ACP("附加所有標籤"), 7, 7, 150, 10, WS_GROUP | WS_TABSTOP)
      .RadioButton(CPasteCellDlg::kFirstChoice + 1, ACP("新增為一個標籤"), 7, 21, 150, 10)
      .RadioButton(CPasteCellDlg::kFirstChoice + 2, ACP("取代整個窗格"), 7, 35, 150, 10)
      .RadioButton(CPasteCellDlg::kFirstChoice + 3, ACP("取代目前標籤"), 7, 49, 150, 10)
      .DefPushButton(IDOK, ACP("確定"), 59, 71, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 113, 71, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kPasteDialog), paste);
}

}  // namespace

// ---- Order ----

COrderDlg::COrderDlg(const std::vector<CString>& names, int current, CWnd* parent)
    : CDialog(kOrderDialog, parent), m_names(names), m_nCurrent(current), m_nSel(current) {
  RegisterTemplates();
  // Starts as the identity, so three names give {0, 1, 2}. From here on m_order and m_names must
  // be changed together, because entry i of one describes entry i of the other.
  for (int i = 0; i < static_cast<int>(names.size()); ++i) m_order.push_back(i);
}

// Searches for the old index rather than the name, so a rename does not lose the active item. With
// m_nCurrent 1 and the order {1, 2, 0} the result is 0. An index that is not in the list, as with
// no names at all, also gives 0.
int COrderDlg::GetCurrent() const {
  for (int i = 0; i < static_cast<int>(m_order.size()); ++i)
    if (m_order[static_cast<size_t>(i)] == m_nCurrent) return i;
  return 0;
}

// Rebuilds the list box from m_names and sets the buttons to match the selection. Without a window
// it does nothing, which lets Select and MoveSelection work on the lists alone; OnInitDialog then
// shows the result.
void COrderDlg::FillList() {
  if (m_hWnd == nullptr) return;
  CWnd* list = GetDlgItem(kList);
  if (list == nullptr) return;
  list->SendMessage(LB_RESETCONTENT);
  for (const CString& name : m_names) list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
  // The reset above dropped the list box's selection, so it is put back from m_nSel. LB_SETCURSEL
  // sends no LBN_SELCHANGE, so this does not come back through OnCommand into Select.
  list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(m_nSel));
  const int count = static_cast<int>(m_names.size());
  // With three names, selection 0 enables only down, 1 enables both and 2 enables only up. A
  // selection outside the list, such as -1, disables both, and rename with them.
  if (CWnd* up = GetDlgItem(kUp)) up->EnableWindow(m_nSel > 0 && m_nSel < count);
  if (CWnd* down = GetDlgItem(kDown)) down->EnableWindow(m_nSel >= 0 && m_nSel + 1 < count);
  if (CWnd* rename = GetDlgItem(kRename)) rename->EnableWindow(m_nSel >= 0 && m_nSel < count);
}

BOOL COrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillList();
  return TRUE;
}

void COrderDlg::Select(int pos) {
  // This also drops LB_ERR (-1), which LB_GETCURSEL answers when no entry is selected, so the
  // previous selection stays.
  if (pos < 0 || pos >= static_cast<int>(m_names.size())) return;
  m_nSel = pos;
  FillList();
}

// Exchanges the selected entry with the one step places away and lets the selection follow it. The
// callers pass -1 or 1; a larger step would swap two distant entries and not shift those between
// them.
void COrderDlg::MoveSelection(int step) {
  const int to = m_nSel + step;
  // At either end the move is ignored: with three names, selection 2 and step 1 give to = 3, which
  // is not below 3.
  if (m_nSel < 0 || to < 0 || to >= static_cast<int>(m_names.size())) return;
  std::swap(m_names[static_cast<size_t>(m_nSel)], m_names[static_cast<size_t>(to)]);
  std::swap(m_order[static_cast<size_t>(m_nSel)], m_order[static_cast<size_t>(to)]);
  m_nSel = to;
  FillList();
}

BOOL COrderDlg::RenameSelection(const CString& name) {
  CString trimmed = name;
  // Trimmed before the comparison, so " C" collides with an existing "C" and a name of blanks
  // counts as empty.
  trimmed.Trim();
  if (m_nSel < 0 || m_nSel >= static_cast<int>(m_names.size())) return FALSE;
  // An empty name, or one another entry has, would leave two the user cannot tell apart.
  const bool taken = std::find(m_names.begin(), m_names.end(), trimmed) != m_names.end() &&
                     m_names[static_cast<size_t>(m_nSel)] != trimmed;
  // The search also finds the selected entry itself; the second half of taken lets its own
  // unchanged name through.
  if (trimmed.IsEmpty() || taken) {
    constexpr UINT kIdsNameTaken = 59325;
    // Without a window the box gets no parent, since this method can be called before the dialog
    // is created.
    GetCommonHost()->AppMessageBoxId(m_hWnd ? this : nullptr, kIdsNameTaken, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // Only the name changes. m_order stays as it is, because the entry keeps its position.
  m_names[static_cast<size_t>(m_nSel)] = trimmed;
  FillList();
  return TRUE;
}

// The result of DoModal is not needed: the name dialog calls RenameSelection while it is still
// open, so by the time it closes with OK the name is already stored. Cancel stores nothing.
void COrderDlg::OpenRenameDialog() {
  if (m_nSel < 0 || m_nSel >= static_cast<int>(m_names.size())) return;
  CEntryNameDlg dlg(m_names[static_cast<size_t>(m_nSel)], [this](const CString& name) { return RenameSelection(name); },
                    this);
  dlg.DoModal();
}

// ---- The entry's name ----

CEntryNameDlg::CEntryNameDlg(const CString& name, std::function<BOOL(const CString&)> accept, CWnd* parent)
    : CDialog(kEntryNameDialog, parent), m_name(name), m_accept(std::move(accept)) {
  RegisterTemplates();
}

BOOL CEntryNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* edit = GetDlgItem(kEdit)) {
    edit->SetWindowText(m_name);
    // Selects the whole text, so that typing replaces the offered name.
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move the
    // focus to its own default control.
    return FALSE;
  }
  return TRUE;
}

// Closes only when the accept function agrees, and until then m_name keeps the old name. Without
// an accept function every text is taken, an empty one included.
void CEntryNameDlg::OnOK() {
  CString text;
  if (CWnd* edit = GetDlgItem(kEdit)) edit->GetWindowText(text);
  if (m_accept && !m_accept(text)) {
    // Refused (and said so): the user tries another.
    if (CWnd* edit = GetDlgItem(kEdit)) {
      edit->SetWindowText("");
      edit->SetFocus();
    }
    return;
  }
  // The accept function was given the text as typed and trims its own copy, so the same trimming
  // is repeated here to make GetName agree with the stored name.
  text.Trim();
  m_name = text;
  EndDialog(IDOK);
}

BOOL COrderDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case kUp:
      MoveSelection(-1);
      return TRUE;
    case kDown:
      MoveSelection(1);
      return TRUE;
    case kRename:
      OpenRenameDialog();
      return TRUE;
    case kList:
      if (code == LBN_SELCHANGE) {
        // The list box has already moved its selection when this notification arrives, so m_nSel
        // is brought into line from it.
        if (CWnd* list = GetDlgItem(kList)) Select(static_cast<int>(list->SendMessage(LB_GETCURSEL)));
        return TRUE;
      }
      break;
    default:
      break;
  }
  // OK, Cancel and the other list notifications are left to the base class.
  return CDialog::OnCommand(wParam, lParam);
}

// ---- Paste ----

CPasteCellDlg::CPasteCellDlg(CWnd* parent, int choice) : CDialog(kPasteDialog, parent), m_nChoice(choice) { RegisterTemplates(); }

BOOL CPasteCellDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The clamp guards only the button that is shown: a choice of 7 checks the fourth button, and -1
  // the first. m_nChoice itself stays unclamped until OK reads the buttons.
  CheckRadioButton(kFirstChoice, kFirstChoice + 3, kFirstChoice + std::clamp(m_nChoice, 0, 3));
  return TRUE;
}

// The choice is the offset of the checked button from kFirstChoice, so 1163 gives 2. If no button
// is checked the earlier choice stays.
void CPasteCellDlg::OnOK() {
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(kFirstChoice + i) == BST_CHECKED) m_nChoice = i;
  EndDialog(IDOK);
}

// ---- Link picker ----

namespace {

void RegisterLinkTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate link(0, 0, 150, 52, ACP("連動設定"));
  link.Font(9, "MS Shell Dlg")
      .LText(CPaneLinkPickerDlg::kText, ACP("請點選要連動的視窗"), 7, 7, 136, 18)
      .DefPushButton(IDOK, ACP("完成"), 50, 31, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kLinkDialog), link);
}

// The range holds client-area mouse messages only. The WM_NC... messages lie outside it, which is
// why Handle lists some of them separately.
bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

}  // namespace

HCURSOR CPaneLinkPickerDlg::FrameCursor(CPageViewWnd* view) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(view);
  // A view without a colour scheme gets the cursor of style 0.
  const int style = scheme ? scheme->GetStyle() : 0;
  return ::LoadCursorA(nullptr, MAKEINTRESOURCEA(style == 0 ? 996 : style == 1 ? 997 : 998));
}

CPaneLinkPickerDlg::CPaneLinkPickerDlg(CPageViewWnd* view, CPaneFrame* source)
    : CDialog(kLinkDialog, view), m_pView(view), m_pSource(source) {
  RegisterLinkTemplate();
  CPageData* page = view ? view->GetActivePage() : nullptr;
  CPaneModeSet* set = source ? source->GetActiveModeSet() : nullptr;
  // A sync id of -1 means unlinked. The group is given to every tab of the source cell here in the
  // constructor, so it is in place even if the picker is never started. A source that already has
  // a group keeps it.
  if (page && set && set->GetSyncID() == -1) {
    const int group = page->GetFreeSyncID();
    for (int t = 0; t < source->GetTabCount(); ++t) source->GetModeSet(t)->SetSyncID(group);
    source->Invalidate(FALSE);
  }
  if (set) m_nGroup = set->GetSyncID();
}

// Returns the first visible pane frame whose window contains the screen point, or null between and
// outside the cells.
CPaneFrame* CPaneLinkPickerDlg::FrameAt(POINT screen) const {
  if (m_pView == nullptr) return nullptr;
  for (int i = 0; i < m_pView->GetPaneCount(); ++i) {
    CPaneFrame* frame = m_pView->GetPaneFrame(i);
    if (frame == nullptr || frame->m_hWnd == nullptr || !frame->IsWindowVisible()) continue;
    CRect rc;
    frame->GetWindowRect(&rc);
    if (rc.PtInRect(screen)) return frame;
  }
  return nullptr;
}

// The picker's own window is tested before the cells, because it can lie over them and a click on
// it must not link the cell beneath.
CPaneLinkPickerDlg::Spot CPaneLinkPickerDlg::SpotAt(POINT screen) const {
  if (m_hWnd && IsWindowVisible()) {
    CRect rc;
    GetWindowRect(&rc);
    if (rc.PtInRect(screen)) {
      // While the mouse is captured, presses arrive as client messages without a hit code, so the
      // window is asked for the code directly. WM_NCHITTEST takes screen coordinates, so the point
      // needs no conversion.
      const LRESULT hit = const_cast<CPaneLinkPickerDlg*>(this)->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
      if (hit == HTCAPTION) return kCaption;
      if (hit == HTCLOSE) return kCloseBox;
      if (CWnd* button = GetDlgItem(IDOK)) {
        CRect br;
        button->GetWindowRect(&br);
        if (button->IsWindowVisible() && br.PtInRect(screen)) return kButton;
      }
      return kNowhere;
    }
  }
  return FrameAt(screen) ? kFrame : kNowhere;
}

// Handle sets this cursor on each move, since Windows sends no WM_SETCURSOR while the mouse is
// captured.
HCURSOR CPaneLinkPickerDlg::CursorAt(POINT screen) const {
  switch (SpotAt(screen)) {
    case kFrame: return FrameCursor(m_pView);
    case kCaption:
    case kCloseBox:
    case kButton: return ::LoadCursorA(nullptr, IDC_ARROW);
    default: return ::LoadCursorA(nullptr, IDC_NO);
  }
}

// Moves every tab of the cell into the group, then sends the source's list and symbol to its
// active pane. Without a group, m_nGroup is -1 and nothing happens.
void CPaneLinkPickerDlg::Pick(CPaneFrame* frame) {
  CPaneModeSet* set = frame ? frame->GetActiveModeSet() : nullptr;
  if (set == nullptr || m_nGroup < 0) return;
  // A cell already in the group is only redrawn, so clicking it again sends no second list or
  // symbol. The source cell is exempt and goes on, which brings all its tabs into the group.
  if (frame != m_pSource && set->GetSyncID() == m_nGroup) {
    frame->Invalidate(FALSE);
    return;
  }
  for (int t = 0; t < frame->GetTabCount(); ++t)
    if (CPaneModeSet* tab = frame->GetModeSet(t)) tab->SetSyncID(m_nGroup);
  // The group's symbol and list are the source cell's own.
  CModeData* source = m_pSource && m_pSource->GetActiveModeSet() ? m_pSource->GetActiveModeSet()->GetActiveModeData() : nullptr;
  CString symbol;
  if (source) source->GetLinkSymbol(&symbol);
  CListID* list = source && source->HasListID() ? source->GetListID(TRUE) : nullptr;
  CPaneWnd* skip = m_pView ? m_pView->GetActivePaneWnd() : nullptr;
  CPaneWnd* clicked = frame->GetActivePane();
  // The pointer refers to the local string, so the symbol must go out by SendMessage, which
  // returns after the pane has handled it; a posted message would arrive with a dead pointer.
  const WPARAM text = reinterpret_cast<WPARAM>(symbol.GetString());
  if (clicked && clicked != skip) {
    if (list) clicked->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(list), 0);
    if (!symbol.IsEmpty()) clicked->SendMessage(WM_PANE_SHOW_SYMBOL, text, 0);
  }
  // In a multi-sync cell the tabs behind the active one get the symbol too, but not the list.
  if (frame->IsMultiSync() && !symbol.IsEmpty())
    for (int t = 0; t < frame->GetTabCount(); ++t) {
      CPaneWnd* pane = frame->GetPaneWnd(t);
      CPaneModeSet* tab = frame->GetModeSet(t);
      if (pane && pane != clicked && pane != skip && tab && tab->GetSyncID() == m_nGroup) pane->SendMessage(WM_PANE_SHOW_SYMBOL, text, 0);
    }
  frame->Invalidate(FALSE);
}

BOOL CPaneLinkPickerDlg::Handle(const MSG& msg) {
  if (!m_bRunning) return FALSE;
  if (IsMouseMessage(msg.message)) {
    // The words are signed: under capture a point 10 pixels left of the window arrives as 65526
    // and must be read as -10.
    CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
    if (msg.hwnd) ::ClientToScreen(msg.hwnd, &pt);
    switch (msg.message) {
      case WM_MOUSEMOVE:
        if (m_bDragging) {
          CRect rc;
          GetWindowRect(&rc);
          // Moves the window by the mouse's step since the last message. With left at 100 and the
          // mouse going from 110 to 150, the new left is 100 + 150 - 110 = 140. Then m_dragFrom
          // takes the new point, so the steps add up.
          SetWindowPos(nullptr, rc.left + pt.x - m_dragFrom.x, rc.top + pt.y - m_dragFrom.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          m_dragFrom = pt;
        } else {
          ::SetCursor(CursorAt(pt));
        }
        return TRUE;
      case WM_LBUTTONDOWN:
      // The second of two quick clicks arrives as a double click, and has to count as a press too.
      case WM_LBUTTONDBLCLK:
        switch (SpotAt(pt)) {
          case kCaption:
            m_bDragging = TRUE;
            m_dragFrom = pt;
            break;
          case kCloseBox:
          case kButton: End(); break;
          case kFrame: Pick(FrameAt(pt)); break;
          default: break;
        }
        return TRUE;
      case WM_LBUTTONUP: m_bDragging = FALSE; return TRUE;
      default: return TRUE;  // right and middle buttons, the wheel
    }
  }
  switch (msg.message) {
    case WM_KEYDOWN:
      if (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) {
        End();
        return TRUE;
      }
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK: return TRUE;
    default: break;
  }
  ::TranslateMessage(&msg);
  ::DispatchMessageA(&msg);
  return TRUE;
}

// Clears only the flags. The window and the capture stay until DoModal, or whoever called Start,
// gives them up.
void CPaneLinkPickerDlg::End() {
  m_bRunning = FALSE;
  m_bDragging = FALSE;
}

BOOL CPaneLinkPickerDlg::Start() {
  if (m_hWnd == nullptr && !Create(kLinkDialog, m_pView)) return FALSE;
  ShowWindow(SW_SHOW);
  SetCapture();
  m_bRunning = TRUE;
  return TRUE;
}

// Returns -1 if the window could not be created. The queue is emptied before the capture is
// checked, so input already waiting is still handled. The capture is released only if this window
// still holds it.
INT_PTR CPaneLinkPickerDlg::DoModal() {
  if (!Start()) return -1;
  MSG msg;
  while (m_bRunning && ::IsWindow(m_hWnd)) {
    if (::PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
      Handle(msg);
      continue;
    }
    // A quit for the outer loop, or the mouse taken by another window, ends the picking.
    if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) || ::GetCapture() != m_hWnd) break;
    ::WaitMessage();
  }
  End();
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_hWnd) DestroyWindow();
  return IDOK;
}

// ---- Pane user settings ----

namespace {

void RegisterUserTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  const char* labels[CPaneUserSettingsDlg::kBoxCount] = {"使用自訂字型", "使用自訂商品", "使用自訂清單", "走勢子模式", "技術分析雙商品", "連動下單列"};
  DialogTemplate t(0, 0, 160, 120, ACP("使用者設定"));
  t.Font(9, "MS Shell Dlg");
  // Box i has the id kFirstBox + i and sits at 7 + 14 * i, so the last one starts at 77, above the
  // buttons at 99. The labels must keep the order of the box indexes in IsBoxEnabled.
  for (int i = 0; i < CPaneUserSettingsDlg::kBoxCount; ++i) t.CheckBox(CPaneUserSettingsDlg::kFirstBox + i, ACP(labels[i]), 7, 7 + 14 * i, 140, 10);
  t.DefPushButton(IDOK, ACP("確定"), 49, 99, 50, 14).PushButton(IDCANCEL, ACP("取消"), 103, 99, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kPaneUserDialog), t);
}

}  // namespace

CPaneUserSettingsDlg::CPaneUserSettingsDlg(CWnd* parent, int mode) : CDialog(kPaneUserDialog, parent), m_nMode(mode) { RegisterUserTemplate(); }

// Boxes 0 to 2 are open in every mode. Mode 1 adds 3 and 5, mode 10 adds 4 and 5, and an index
// outside the boxes is never enabled.
BOOL CPaneUserSettingsDlg::IsBoxEnabled(int box) const {
  switch (box) {
    case 3: return m_nMode == 1;
    case 4: return m_nMode == 10;
    case 5: return m_nMode == 1 || m_nMode == 10;
    default: return box >= 0 && box < kBoxCount;
  }
}

void CPaneUserSettingsDlg::SetValue(int box, BOOL on) {
  // A tick for a box the mode does not have is stored as FALSE. OnOK applies the same test, so
  // m_values never holds TRUE for a disabled box.
  if (box >= 0 && box < kBoxCount) m_values[box] = on && IsBoxEnabled(box);
}

BOOL CPaneUserSettingsDlg::GetValue(int box) const { return box >= 0 && box < kBoxCount ? m_values[box] : FALSE; }

BOOL CPaneUserSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < kBoxCount; ++i) {
    CheckDlgButton(kFirstBox + i, m_values[i] ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* box = GetDlgItem(kFirstBox + i)) box->EnableWindow(IsBoxEnabled(i));
  }
  return TRUE;
}

void CPaneUserSettingsDlg::OnOK() {
  for (int i = 0; i < kBoxCount; ++i) m_values[i] = IsDlgButtonChecked(kFirstBox + i) == BST_CHECKED && IsBoxEnabled(i);
  EndDialog(IDOK);
}
