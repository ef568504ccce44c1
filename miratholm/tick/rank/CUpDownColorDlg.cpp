/*
 * Works in three stages: the radio choice sits in m_nMode, the colours shown sit in the two
 * owner-drawn boxes, and the result sits in m_crUp and m_crDown. OK turns the first two into the
 * third through TakeResult. Dropping a box down posts a private message, on which OpenPopup
 * replaces the box's list with a palette pop-up; the answer returns through WindowProc to
 * OnPopupResult. Both boxes use palette 0, so it must be set before a pop-up can open.
 */
#include "miratholm/tick/rank/CUpDownColorDlg.h"

#include <cstdio>

#include "clientlibs/goxUI/CMyXTColorPopup.h"
#include "platform/mfc/CDC.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The constructor calls this, so the template is registered before a dialog can be created from
// it; the static flag limits that to once per process.
void RegisterTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 186, 110, ACP("漲跌顏色"));
  t.Font(9, "MS Shell Dlg")
      .RadioButton(CUpDownColorDlg::kRedUp, ACP("紅漲綠跌"), 10, 10, 80, 10, WS_GROUP)
      .RadioButton(CUpDownColorDlg::kGreenUp, ACP("綠漲紅跌"), 10, 26, 80, 10)
      .RadioButton(CUpDownColorDlg::kCustom, ACP("自訂"), 10, 42, 80, 10)
      .LText(-1, ACP("上漲顏色:"), 24, 60, 44, 8)
      .ComboBox(CUpDownColorDlg::kUpCombo, 72, 58, 60, 60, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
      .LText(-1, ACP("下跌顏色:"), 24, 76, 44, 8)
      .ComboBox(CUpDownColorDlg::kDownCombo, 72, 74, 60, 60, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
      .DefPushButton(IDOK, ACP("確定"), 74, 92, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 128, 92, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(CUpDownColorDlg::kTemplate), t);
}

// A COLORREF keeps red in its low byte, so 255 (0x0000FF) is pure red and 65280 (0x00FF00) pure
// green.
constexpr COLORREF kRed = 255, kGreen = 65280;
// Opens the pop-up once the box's own list has been asked to open (it is closed first).
constexpr UINT kMsgOpenPopup = WM_USER + 0x162;

}  // namespace

// ---- The colour box ------------------------------------------------------------------------

void CColorComboBox::SetColor(COLORREF c) {
  m_crColor = c;
  // The constructor sets colours before the box has a window; the first paint then picks them up.
  if (m_hWnd) Invalidate(FALSE);
}

// The item's index and state are not looked at: the closed box and its list entry both show
// m_crColor.
void CColorComboBox::DrawItem(LPDRAWITEMSTRUCT item) {
  if (!item || !item->hDC) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  CRect rc(item->rcItem);
  dc->Draw3dRect(&rc, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  rc.DeflateRect(2, 2);
  dc->FillSolidRect(&rc, m_crColor);
  // Drawn after the fill, because the black frame takes the outermost pixels of the filled
  // rectangle.
  dc->Draw3dRect(&rc, RGB(0, 0, 0), RGB(0, 0, 0));
}

// ---- The dialog ----------------------------------------------------------------------------

CUpDownColorDlg::CUpDownColorDlg(CWnd* parent) : CDialog(kTemplate, parent) {
  RegisterTemplate();
  m_cbUp.SetColor(kRed);
  m_cbDown.SetColor(kGreen);
}

void CUpDownColorDlg::SetFields(int count, const FieldRecord* records) {
  if (count <= 0 || !records) return;
  // Copies the records, so the caller's array need not outlive the call; an empty or null list
  // leaves the earlier records in place.
  m_fields.assign(records, records + count);
}

BOOL CUpDownColorDlg::SetPalette(int index, int count, const COLORREF* colours, COLORREF selected) {
  if (index < 0 || index > 2 || count <= 0 || !colours) return FALSE;
  m_palettes[index].assign(colours, colours + count);
  m_selected[index] = selected;
  return TRUE;
}

void CUpDownColorDlg::GetColorTexts(CString& up, CString& down) const {
  // The components are printed one by one because the raw value holds them in reverse: RGB(0x12,
  // 0x34, 0x56) is 0x563412 but must read "123456".
  up.Format("%02X%02X%02X", GetRValue(m_crUp), GetGValue(m_crUp), GetBValue(m_crUp));
  down.Format("%02X%02X%02X", GetRValue(m_crDown), GetGValue(m_crDown), GetBValue(m_crDown));
}

void CUpDownColorDlg::SetCurrentColors(COLORREF up, COLORREF down) {
  // Only an exact pair selects a fixed choice; red up with any down colour but pure green is
  // already custom (2).
  m_nMode = up == kRed && down == kGreen ? 0 : up == kGreen && down == kRed ? 1 : 2;
  if (m_nMode == 2) {
    m_cbUp.SetColor(up);
    m_cbDown.SetColor(down);
  }
}

void CUpDownColorDlg::ChooseMode(UINT id) {
  if (id == kRedUp) {
    m_nMode = 0;
    m_cbUp.SetColor(kRed);
    m_cbDown.SetColor(kGreen);
  } else if (id == kGreenUp) {
    m_nMode = 1;
    m_cbUp.SetColor(kGreen);
    m_cbDown.SetColor(kRed);
  } else if (id == kCustom) {
    // The boxes keep their colours, so custom starts from the pair chosen before it.
    m_nMode = 2;
  }
}

void CUpDownColorDlg::TakeResult() {
  switch (m_nMode) {
    case 0: m_crUp = kRed, m_crDown = kGreen; break;
    case 1: m_crUp = kGreen, m_crDown = kRed; break;
    // Only custom reads the boxes; the fixed choices give their constants whatever the boxes show.
    default: m_crUp = m_cbUp.GetColor(), m_crDown = m_cbDown.GetColor(); break;
  }
}

void CUpDownColorDlg::OnPopupResult(BOOL chosen, COLORREF colour) {
  if (chosen) {
    // m_nPopupCombo was set by OpenPopup; while it is still -1 a reported colour reaches neither
    // box.
    if (m_nPopupCombo == kUpCombo) {
      m_crUp = colour;
      m_cbUp.SetColor(colour);
    } else if (m_nPopupCombo == kDownCombo) {
      m_crDown = colour;
      m_cbDown.SetColor(colour);
    }
  }
  // Sent after the colours are stored, so the parent can read the new values while handling it.
  // The low word is this dialog's own id, not the box's.
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), chosen ? kMsgColorChosen : kMsgColorCancelled),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL CUpDownColorDlg::OpenPopup(int comboId) {
  CColorComboBox& combo = GetCombo(comboId);
  // Checked before m_nPopupCombo changes, so a refused call leaves the last box noted.
  if (!combo.m_hWnd || m_palettes[0].empty()) return FALSE;
  m_nPopupCombo = comboId;
  combo.ShowDropDown(FALSE);
  // The palette lies over where the box's list drops down.
  CRect rc;
  combo.GetDroppedControlRect(&rc);
  rc.DeflateRect(1, 1);
  // Freed here only when Create fails; after a success the dialog keeps no pointer to it.
  auto* popup = new CMyXTColorPopup3(TRUE, 0);
  // No swatch stands for the box's colour: the pop-up offers the palette afresh.
  if (!popup->Create(rc, this, static_cast<int>(m_palettes[0].size()), m_palettes[0].data(), 0, RGB(255, 255, 255))) {
    delete popup;
    return FALSE;
  }
  popup->SetFocus();
  return TRUE;
}

BOOL CUpDownColorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (CColorComboBox* cb : {&m_cbUp, &m_cbDown}) {
    // Subclassing routes the control's drawing to DrawItem; a box that cannot be attached is
    // skipped.
    if (!cb->SubclassDlgItem(cb == &m_cbUp ? kUpCombo : kDownCombo, this)) continue;
    cb->ResetContent();
    // The single selected item gives the box something to draw; DrawItem ignores its text.
    cb->AddString("");
    cb->SetCurSel(0);
  }
  // Needs the three radio ids to be consecutive (1161 to 1163), as the call clears the whole range
  // before checking one.
  CheckRadioButton(kRedUp, kCustom, m_nMode == 0 ? kRedUp : m_nMode == 1 ? kGreenUp : kCustom);
  return TRUE;
}

BOOL CUpDownColorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kRedUp || id == kGreenUp || id == kCustom) {
    ChooseMode(id);
    return TRUE;
  }
  if ((id == kUpCombo || id == kDownCombo) && code == CBN_DROPDOWN) {
    // Posted rather than called, since this notification arrives while the list is still opening;
    // OpenPopup can close it once that has finished.
    PostMessage(kMsgOpenPopup, id, 0);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CUpDownColorDlg::OnOK() {
  // Must come before the base call, which ends the dialog, so that the caller finds the result
  // ready.
  TakeResult();
  CDialog::OnOK();
}

LRESULT CUpDownColorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgColorChosen || message == kMsgColorCancelled) {
    OnPopupResult(message == kMsgColorChosen, static_cast<COLORREF>(wParam));
    return 0;
  }
  if (message == kMsgOpenPopup) {
    OpenPopup(static_cast<int>(wParam));
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
