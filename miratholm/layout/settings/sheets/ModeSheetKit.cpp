#include "miratholm/layout/settings/sheets/ModeSheetKit.h"

#include <iterator>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "platform/mfc/afxwin.h"

CString SheetString(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CString SelectedComboText(CComboBox& box) {
  CString text;
  if (box.GetCurSel() != CB_ERR) box.GetLBText(box.GetCurSel(), text);
  return text;
}

CString ListItemText(CListBox& box, int index) {
  CString text;
  if (index >= 0 && index < box.GetCount()) box.GetText(index, text);
  return text;
}

void TellSheetUser(CWnd* page, UINT id) {
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(page, id, MB_OK);
}

void FillFontFaceCombos(std::initializer_list<CComboBox*> boxes) {
  CFontMgr2* fonts = GetFontMgr();
  CMapStringToString* faces = fonts ? fonts->GetInstalledFaces() : nullptr;
  for (CComboBox* box : boxes) {
    box->ResetContent();
    if (!faces) continue;
    POSITION pos = faces->GetStartPosition();
    while (pos) {
      CString key, value;
      faces->GetNextAssoc(pos, key, value);
      box->AddString(key);
    }
  }
}

namespace {
void SelectFace(CComboBox& box, const CString& face, const CString& fallback) {
  int at = face.IsEmpty() ? CB_ERR : box.FindString(-1, face);
  if (at == CB_ERR) at = box.FindString(-1, fallback);
  box.SetCurSel(at);
}
}  // namespace

void SelectModeFontFaces(CModeData& d, CComboBox& textFace, CComboBox& digitFace) {
  CFontMgr2* fonts = GetFontMgr();
  const CString systemFace = fonts ? fonts->GetSystemFaceName() : CString();
  SelectFace(textFace, d.GetTextFontFace(), systemFace);
  SelectFace(digitFace, d.GetDigitFontFace(), SheetString(36022));
}

void CommitModeFontFaces(CModeData& d, CComboBox& textFace, CComboBox& digitFace) {
  d.SetTextFontFace(SelectedComboText(textFace));
  d.SetDigitFontFace(SelectedComboText(digitFace));
}

void ShowPageItem(CWnd* page, int id, bool show) {
  if (CWnd* w = page->GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnablePageItem(CWnd* page, int id, bool enable) {
  if (CWnd* w = page->GetDlgItem(id)) w->EnableWindow(enable);
}

void SetMoveButtonImage(CGoxIconButton& button, bool up) {
  button.SetBitmap(55, 16, 16, up ? 3 : 4, RGB(192, 192, 192));
  button.SetDisplayStyle(2);
}

void CPageShortcuts::Create(CPropertySheet* sheet, const std::vector<const char*>& captions) {
  m_count = 0;
  for (const char* caption : captions) {
    if (m_count >= static_cast<int>(std::size(m_buttons))) break;
    m_buttons[m_count].Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), sheet,
                              kFirst + static_cast<UINT>(m_count));
    ++m_count;
  }
}

BOOL CPageShortcuts::OnCommand(CPropertySheet* sheet, UINT id) const {
  if (id < kFirst || id >= kFirst + static_cast<UINT>(m_count)) return FALSE;
  if (static_cast<int>(id - kFirst) < sheet->GetPageCount()) sheet->SetActivePage(static_cast<int>(id - kFirst));
  return TRUE;
}

void ResetCreatedPages(CPropertySheet* sheet) {
  for (int i = 0; i < sheet->GetPageCount(); ++i) {
    auto* page = DYNAMIC_DOWNCAST(CModePropertyPage, sheet->GetPage(i));
    if (!page || !page->GetSafeHwnd()) continue;
    page->LoadFromWorkingCopy();
    page->ResetControls();
  }
}
