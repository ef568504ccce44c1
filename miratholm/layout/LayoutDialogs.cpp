#include "miratholm/layout/LayoutDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kStrBadSeconds = 59337;

void RegisterTemplates() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate rotation(0, 0, 170, 70, ACP("輪播設定"));
  rotation.Font(9, "MS Shell Dlg")
      .CheckBox(CRotationDlg::kCheck, ACP("輪播"), 7, 8, 100, 10)
      .LText(-1, ACP("間隔秒數:"), 7, 26, 50, 8)
      .EditText(CRotationDlg::kSeconds, 60, 24, 50, 14, ES_AUTOHSCROLL | ES_NUMBER)
      .DefPushButton(IDOK, ACP("確定"), 59, 49, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 113, 49, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kRotationDialog), rotation);
  DialogTemplate order(0, 0, 200, 150, ACP("排序"));
  order.Font(9, "MS Shell Dlg")
      .ListBox(COrderDlg::kList, 7, 7, 130, 100, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .PushButton(COrderDlg::kUp, ACP("上移"), 143, 7, 50, 14)
      .PushButton(COrderDlg::kDown, ACP("下移"), 143, 25, 50, 14)
      .EditText(COrderDlg::kName, 7, 111, 130, 14, ES_AUTOHSCROLL)
      .PushButton(COrderDlg::kRename, ACP("改名"), 143, 111, 50, 14)
      .DefPushButton(IDOK, ACP("確定"), 89, 130, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 143, 130, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kOrderDialog), order);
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

// ---- Rotation ----

CRotationDlg::CRotationDlg(BOOL rotate, int seconds, CWnd* parent)
    : CDialog(kRotationDialog, parent), m_bRotate(rotate), m_nSeconds(seconds) {
  RegisterTemplates();
}

BOOL CRotationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(kCheck, m_bRotate ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemInt(kSeconds, static_cast<UINT>(std::max(0, m_nSeconds)), FALSE);
  return TRUE;
}

void CRotationDlg::OnOK() {
  CString text;
  if (CWnd* edit = GetDlgItem(kSeconds)) edit->GetWindowText(text);
  text.Trim();
  char* end = nullptr;
  const long seconds = std::strtol(text.GetString(), &end, 10);
  if (text.IsEmpty() || (end && *end) || seconds < 1 || seconds > kMaxRotateSeconds) {
    GetCommonHost()->AppMessageBoxId(this, kStrBadSeconds, MB_OK);
    if (CWnd* edit = GetDlgItem(kSeconds)) edit->SetFocus();
    return;
  }
  m_bRotate = IsDlgButtonChecked(kCheck) == BST_CHECKED;
  m_nSeconds = static_cast<int>(seconds);
  EndDialog(IDOK);
}

// ---- Order ----

COrderDlg::COrderDlg(const std::vector<CString>& names, int current, CWnd* parent)
    : CDialog(kOrderDialog, parent), m_names(names), m_nCurrent(current), m_nSel(current) {
  RegisterTemplates();
  for (int i = 0; i < static_cast<int>(names.size()); ++i) m_order.push_back(i);
}

int COrderDlg::GetCurrent() const {
  for (int i = 0; i < static_cast<int>(m_order.size()); ++i)
    if (m_order[static_cast<size_t>(i)] == m_nCurrent) return i;
  return 0;
}

void COrderDlg::FillList() {
  if (m_hWnd == nullptr) return;
  CWnd* list = GetDlgItem(kList);
  if (list == nullptr) return;
  list->SendMessage(LB_RESETCONTENT);
  for (const CString& name : m_names) list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
  list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(m_nSel));
  SetDlgItemText(kName, m_nSel >= 0 && m_nSel < static_cast<int>(m_names.size()) ? m_names[static_cast<size_t>(m_nSel)] : CString());
}

BOOL COrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillList();
  return TRUE;
}

void COrderDlg::Select(int pos) {
  if (pos < 0 || pos >= static_cast<int>(m_names.size())) return;
  m_nSel = pos;
  FillList();
}

void COrderDlg::MoveSelection(int step) {
  const int to = m_nSel + step;
  if (m_nSel < 0 || to < 0 || to >= static_cast<int>(m_names.size())) return;
  std::swap(m_names[static_cast<size_t>(m_nSel)], m_names[static_cast<size_t>(to)]);
  std::swap(m_order[static_cast<size_t>(m_nSel)], m_order[static_cast<size_t>(to)]);
  m_nSel = to;
  FillList();
}

BOOL COrderDlg::RenameSelection(const CString& name) {
  CString trimmed = name;
  trimmed.Trim();
  if (m_nSel < 0 || m_nSel >= static_cast<int>(m_names.size())) return FALSE;
  // An empty name, or one another entry has, would leave two the user cannot tell apart.
  const bool taken = std::find(m_names.begin(), m_names.end(), trimmed) != m_names.end() &&
                     m_names[static_cast<size_t>(m_nSel)] != trimmed;
  if (trimmed.IsEmpty() || taken) {
    constexpr UINT kIdsNameTaken = 59325;
    GetCommonHost()->AppMessageBoxId(m_hWnd ? this : nullptr, kIdsNameTaken, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* edit = m_hWnd ? GetDlgItem(kName) : nullptr) edit->SetFocus();
    return FALSE;
  }
  m_names[static_cast<size_t>(m_nSel)] = trimmed;
  FillList();
  return TRUE;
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
    case kRename: {
      CString text;
      if (CWnd* edit = GetDlgItem(kName)) edit->GetWindowText(text);
      RenameSelection(text);
      return TRUE;
    }
    case kList:
      if (code == LBN_SELCHANGE) {
        if (CWnd* list = GetDlgItem(kList)) Select(static_cast<int>(list->SendMessage(LB_GETCURSEL)));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- Paste ----

CPasteCellDlg::CPasteCellDlg(CWnd* parent, int choice) : CDialog(kPasteDialog, parent), m_nChoice(choice) { RegisterTemplates(); }

BOOL CPasteCellDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(kFirstChoice, kFirstChoice + 3, kFirstChoice + std::clamp(m_nChoice, 0, 3));
  return TRUE;
}

void CPasteCellDlg::OnOK() {
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(kFirstChoice + i) == BST_CHECKED) m_nChoice = i;
  EndDialog(IDOK);
}

// ---- Link set-up ----

// The picture of the page's cells in the link set-up.
class CLinkPreviewWnd : public CWnd {
 public:
  explicit CLinkPreviewWnd(CLinkSetupDlg* dlg) : m_pDlg(dlg) {}

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CColorScheme* scheme = GetPaintHost()->GetColorScheme(m_pDlg->GetView());
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNSHADOW));
    const std::vector<CRect> cells = m_pDlg->CellRects(rc.Width(), rc.Height());
    CPageViewWnd* view = m_pDlg->GetView();
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
      CPaneFrame* frame = view->GetPaneFrame(i);
      CPaneModeSet* set = frame ? frame->GetActiveModeSet() : nullptr;
      const int group = set ? set->GetSyncID() : -1;
      const COLORREF fill = group >= 0 && scheme ? scheme->GetColor(group + 3) : RGB(255, 255, 255);
      dc.FillSolidRect(&cells[static_cast<size_t>(i)], fill);
      if (group >= 0) {
        CString text;
        text.Format("%d", group + 1);
        RECT r = cells[static_cast<size_t>(i)];
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      }
    }
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT, CPoint point) {
    m_pDlg->ToggleCell(m_pDlg->CellAt(point));
    Invalidate(FALSE);
  }
  // A quick second click toggles the cell again.
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
  DECLARE_MESSAGE_MAP()

 private:
  CLinkSetupDlg* m_pDlg;
};

BEGIN_MESSAGE_MAP(CLinkPreviewWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

void RegisterLinkTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate link(0, 0, 230, 150, ACP("連動設定"));
  link.Font(9, "MS Shell Dlg")
      .LText(CLinkSetupDlg::kPreview, "", 7, 7, 150, 115, SS_SUNKEN)
      .ListBox(CLinkSetupDlg::kGroups, 163, 7, 60, 115, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
      .DefPushButton(IDOK, ACP("確定"), 119, 129, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 173, 129, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kLinkDialog), link);
}

}  // namespace

CLinkSetupDlg::CLinkSetupDlg(CPageViewWnd* view, CPaneFrame* active) : CDialog(kLinkDialog, view), m_pView(view) {
  RegisterLinkTemplate();
  for (int i = 0; view && i < view->GetPaneCount(); ++i)
    if (CPaneFrame* frame = view->GetPaneFrame(i))
      for (int t = 0; t < frame->GetTabCount(); ++t) m_saved.emplace_back(frame->GetModeSet(t), frame->GetModeSet(t)->GetSyncID());
  CPageData* page = view ? view->GetActivePage() : nullptr;
  CPaneModeSet* set = active ? active->GetActiveModeSet() : nullptr;
  if (page && set && set->GetSyncID() == -1) {
    const int group = page->GetFreeSyncID();
    for (int t = 0; t < active->GetTabCount(); ++t) active->GetModeSet(t)->SetSyncID(group);
    active->Invalidate(FALSE);
  }
  if (set && set->GetSyncID() >= 0) m_nGroup = set->GetSyncID();
}

CLinkSetupDlg::~CLinkSetupDlg() = default;

std::vector<CRect> CLinkSetupDlg::CellRects(int cx, int cy) const {
  std::vector<CRect> rects;
  CPageSplitWnd* split = m_pView ? m_pView->GetActiveSplitWnd() : nullptr;
  if (split == nullptr) return rects;
  CRect client;
  split->GetClientRect(&client);
  if (client.Width() <= 0 || client.Height() <= 0) return rects;
  for (int i = 0; i < split->GetPaneCount(); ++i) {
    const CRect r = split->GetPaneRect(i);
    CRect scaled(r.left * cx / client.Width(), r.top * cy / client.Height(), r.right * cx / client.Width(), r.bottom * cy / client.Height());
    scaled.DeflateRect(1, 1);
    rects.push_back(scaled);
  }
  return rects;
}

int CLinkSetupDlg::CellAt(POINT pt) const {
  if (!m_preview || m_preview->m_hWnd == nullptr) return -1;
  CRect rc;
  m_preview->GetClientRect(&rc);
  const std::vector<CRect> cells = CellRects(rc.Width(), rc.Height());
  for (int i = 0; i < static_cast<int>(cells.size()); ++i)
    if (cells[static_cast<size_t>(i)].PtInRect(pt)) return i;
  return -1;
}

void CLinkSetupDlg::SetGroup(int group) {
  m_nGroup = std::clamp(group, -1, 8);
  if (CWnd* list = m_hWnd ? GetDlgItem(kGroups) : nullptr) list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(m_nGroup + 1));
}

void CLinkSetupDlg::SetCellGroup(int cell, int group) {
  CPaneFrame* frame = m_pView ? m_pView->GetPaneFrame(cell) : nullptr;
  if (frame == nullptr) return;
  for (int t = 0; t < frame->GetTabCount(); ++t) frame->GetModeSet(t)->SetSyncID(group);
  frame->Invalidate(FALSE);
}

void CLinkSetupDlg::ToggleCell(int cell) {
  CPaneFrame* frame = m_pView ? m_pView->GetPaneFrame(cell) : nullptr;
  CPaneModeSet* set = frame ? frame->GetActiveModeSet() : nullptr;
  if (set == nullptr) return;
  SetCellGroup(cell, set->GetSyncID() == m_nGroup ? -1 : m_nGroup);
  if (m_preview && m_preview->m_hWnd) m_preview->Invalidate(FALSE);
}

BOOL CLinkSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* place = GetDlgItem(kPreview)) {
    CRect rc;
    place->GetWindowRect(&rc);
    ScreenToClient(&rc);
    place->ShowWindow(SW_HIDE);
    m_preview = std::make_unique<CLinkPreviewWnd>(this);
    m_preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rc, this, kPreview + 100);
  }
  if (CWnd* list = GetDlgItem(kGroups)) {
    CString none;
    none.LoadString(59338);
    list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.IsEmpty() ? "-" : none.GetString()));
    for (int g = 0; g < 9; ++g) {
      CString text;
      text.Format("%d", g + 1);
      list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
  }
  SetGroup(m_nGroup);
  return TRUE;
}

BOOL CLinkSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kGroups && HIWORD(wParam) == LBN_SELCHANGE) {
    if (CWnd* list = GetDlgItem(kGroups)) m_nGroup = static_cast<int>(list->SendMessage(LB_GETCURSEL)) - 1;
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CLinkSetupDlg::OnCancel() {
  for (auto& [set, group] : m_saved) set->SetSyncID(group);
  for (int i = 0; m_pView && i < m_pView->GetPaneCount(); ++i)
    if (CPaneFrame* frame = m_pView->GetPaneFrame(i)) frame->Invalidate(FALSE);
  CDialog::OnCancel();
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
  for (int i = 0; i < CPaneUserSettingsDlg::kBoxCount; ++i) t.CheckBox(CPaneUserSettingsDlg::kFirstBox + i, ACP(labels[i]), 7, 7 + 14 * i, 140, 10);
  t.DefPushButton(IDOK, ACP("確定"), 49, 99, 50, 14).PushButton(IDCANCEL, ACP("取消"), 103, 99, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kPaneUserDialog), t);
}

}  // namespace

CPaneUserSettingsDlg::CPaneUserSettingsDlg(CWnd* parent, int mode) : CDialog(kPaneUserDialog, parent), m_nMode(mode) { RegisterUserTemplate(); }

BOOL CPaneUserSettingsDlg::IsBoxEnabled(int box) const {
  switch (box) {
    case 3: return m_nMode == 1;
    case 4: return m_nMode == 10;
    case 5: return m_nMode == 1 || m_nMode == 10;
    default: return box >= 0 && box < kBoxCount;
  }
}

void CPaneUserSettingsDlg::SetValue(int box, BOOL on) {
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
