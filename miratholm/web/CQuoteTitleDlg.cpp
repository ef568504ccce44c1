/*
 * Keeps one selected title id, m_strTitleID, in step with a combo box, an edit button and a
 * read-only list of field names. Combo positions equal the manager's positions, so a position is
 * turned back into an id through the manager. FillCombo first replaces an id the manager does not
 * know, and the edit button and field list are refreshed after it because they depend on the
 * outcome. The settings copy gets the id in OnOK alone, so Cancel leaves its title id as it was.
 */
#include "miratholm/web/CQuoteTitleDlg.h"

#include <memory>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/user/dialogtemplate.h"

namespace {

// The static flag makes the registration happen once per process, however many dialogs are built.
void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 230, 150, ACP("選擇欄位標題"));
  t.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("標題:"), 7, 9, 30, 8)
      .ComboBox(static_cast<int>(CQuoteTitleDlg::kIdCombo), 40, 7, 120, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
      .PushButton(static_cast<int>(CQuoteTitleDlg::kIdNew), ACP("新增..."), 164, 6, 14, 14)
      .PushButton(static_cast<int>(CQuoteTitleDlg::kIdEdit), ACP("編輯..."), 181, 6, 14, 14)
      .LText(static_cast<int>(CQuoteTitleDlg::kIdFrame), "", 7, 26, 216, 94)
      .EditText(static_cast<int>(CQuoteTitleDlg::kIdFields), 10, 29, 210, 88,
                ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL)
      .DefPushButton(IDOK, ACP("確定"), 119, 128, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 173, 128, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(CQuoteTitleDlg::kTemplate), t);
}

// A title of the manager by id or position, owned here.
std::unique_ptr<CGoxTitle> TitleByID(CGoxTitleMgr* mgr, const CString& id) {
  // GetTitle hands back an object that this side must delete. A failed call may have set t as
  // well, so that path deletes it too; deleting null does nothing.
  CGoxTitle* t = nullptr;
  if (mgr == nullptr || id.IsEmpty() || !mgr->GetTitle(id.GetString(), &t)) {
    delete t;
    return nullptr;
  }
  return std::unique_ptr<CGoxTitle>(t);
}

std::unique_ptr<CGoxTitle> TitleByIndex(CGoxTitleMgr* mgr, int index) {
  CGoxTitle* t = nullptr;
  // The test for a negative index also covers the combo's -1 for "nothing selected".
  if (mgr == nullptr || index < 0 || !mgr->GetTitle(index, &t)) {
    delete t;
    return nullptr;
  }
  return std::unique_ptr<CGoxTitle>(t);
}

}  // namespace

BEGIN_MESSAGE_MAP(CQuoteTitleDlg, CDialog)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CQuoteTitleDlg::kIdCombo, OnSelChange)
  ON_BN_CLICKED(CQuoteTitleDlg::kIdNew, OnNewTitle)
  ON_BN_CLICKED(CQuoteTitleDlg::kIdEdit, OnEditTitle)
END_MESSAGE_MAP()

CQuoteTitleDlg::CQuoteTitleDlg(CWnd* pParent, const CQuoteModeData* settings, CGoxTitleMgr* titles)
    : CDialog(kTemplate, pParent), m_pParent(pParent), m_pTitles(titles) {
  // The template must be known before the dialog window is created, which happens after
  // construction.
  RegisterTemplate();
  // Without settings the id stays empty, and MakeSelectedValid later puts the default in its
  // place.
  if (settings) {
    m_data.CopyFrom(settings);
    m_strTitleID = m_data.GetTitleListID();
  }
}

CGoxTitleMgr* CQuoteTitleDlg::Titles() const {
  if (m_pTitles) return m_pTitles;
  CStockMgr* stocks = CStockMgr::Get();
  return stocks ? stocks->GetTitleMgr() : nullptr;
}

std::vector<CString> CQuoteTitleDlg::WrapNames(const std::vector<CString>& names, int maxWidth,
                                              const std::function<int(const CString&)>& width) {
  std::vector<CString> lines;
  CString line;
  for (const CString& name : names) {
    if (name.IsEmpty()) continue;
    // With a maxWidth of 10 and one unit per character, "Open", "High" and "Volume" give two
    // lines: "Open High" measures 9 and fits, "Open High Volume" measures 16 and does not.
    const CString longer = line.IsEmpty() ? name : line + " " + name;
    // The first name of a line is taken unmeasured, so an overlong name never causes an empty line
    // to be pushed before it.
    if (line.IsEmpty() || width(longer) <= maxWidth) {
      line = longer;
      continue;
    }
    lines.push_back(line);
    line = name;
  }
  if (!line.IsEmpty()) lines.push_back(line);
  return lines;
}

BOOL CQuoteTitleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The frame control serves only as a place marker: it is hidden, and OnPaint draws a border at
  // its rectangle.
  if (CWnd* frame = GetDlgItem(kIdFrame)) frame->ShowWindow(SW_HIDE);
  m_combo.SubclassDlgItem(kIdCombo, this);
  // The new and edit buttons show their pictures alone (their captions stay their names).
  const struct {
    CGoxIconButton* button;
    UINT id, bitmap;
  } pictures[] = {{&m_new, kIdNew, 5}, {&m_edit, kIdEdit, 6}};
  for (const auto& p : pictures)
    if (p.button->SubclassDlgItem(p.id, this)) {
      p.button->SetBitmap(p.bitmap, 16, 16, 0, RGB(192, 192, 192));
      p.button->SetDisplayStyle(2);
    }
  m_fields.SubclassDlgItem(kIdFields, this);
  // FillCombo comes first because it may change m_strTitleID, which FillFieldList reads, and sets
  // the selection UpdateEditButton reads.
  FillCombo();
  UpdateEditButton();
  FillFieldList();
  return TRUE;
}

void CQuoteTitleDlg::OnPaint() {
  CPaintDC dc(this);
  CWnd* frame = GetDlgItem(kIdFrame);
  if (frame == nullptr) return;
  CRect rc;
  // A hidden window still has its rectangle, given in screen coordinates, hence the conversion
  // before drawing.
  frame->GetWindowRect(&rc);
  ScreenToClient(&rc);
  CBrush brush(::GetSysColor(COLOR_BTNSHADOW));
  dc.FrameRect(&rc, &brush);
}

void CQuoteTitleDlg::MakeSelectedValid() {
  // A manager passed to the constructor takes precedence: stocks is then null, and both the check
  // and the default come from that manager.
  CStockMgr* stocks = m_pTitles ? nullptr : CStockMgr::Get();
  const BOOL valid = stocks ? stocks->IsTitleValid(m_strTitleID) : TitleByID(Titles(), m_strTitleID) != nullptr;
  if (valid) return;
  if (stocks) {
    stocks->GetDefaultTitleID(&m_strTitleID);
    return;
  }
  CGoxTitle* def = nullptr;
  CGoxTitleMgr* mgr = Titles();
  // The id is emptied first, so it stays empty when there is no manager or no default set.
  m_strTitleID.Empty();
  if (mgr && mgr->GetDefault(&def) && def) m_strTitleID = def->GetID();
  delete def;
}

void CQuoteTitleDlg::FillCombo() {
  MakeSelectedValid();
  m_combo.ResetContent();
  CGoxTitleMgr* mgr = Titles();
  const int count = mgr ? mgr->GetCount() : 0;
  int selected = -1;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CGoxTitle> t = TitleByIndex(mgr, i);
    // A title that cannot be read still gets a blank entry. Skipping it would shift the later
    // entries away from their manager positions. The combo must also stay unsorted for the same
    // reason.
    m_combo.AddString(t ? t->GetDispName() : CString());
    if (t && selected < 0 && t->GetID().Compare(m_strTitleID) == 0) selected = i;
  }
  // Without a match selected is still -1, which clears the combo's selection.
  m_combo.SetCurSel(selected);
}

BOOL CQuoteTitleDlg::TitleAt(int index, CString* id) const {
  std::unique_ptr<CGoxTitle> t = TitleByIndex(Titles(), index);
  if (!t) return FALSE;
  if (id) *id = t->GetID();
  return TRUE;
}

void CQuoteTitleDlg::UpdateEditButton() {
  const int sel = m_combo.GetSafeHwnd() ? m_combo.GetCurSel() : -1;
  if (CWnd* edit = GetDlgItem(kIdEdit)) edit->EnableWindow(sel >= 0 && TitleAt(sel, nullptr));
}

void CQuoteTitleDlg::FillFieldList() {
  if (!m_fields.GetSafeHwnd()) return;
  m_fields.SetWindowText("");
  CGoxTitleMgr* mgr = Titles();
  std::unique_ptr<CGoxTitle> t = TitleByID(mgr, m_strTitleID);
  if (!t) return;
  std::vector<CString> names;
  for (int c = 0; c < t->GetCount(); ++c) {
    GoxTitleField f{};
    if (!t->GetTitleField(c, &f)) continue;
    // One column can carry several field ids; those that are zero or negative, or have no name,
    // add nothing.
    for (int field : f.nField) {
      CString name;
      if (field > 0 && mgr->GetFieldName(field, name) && !name.IsEmpty()) names.push_back(name);
    }
  }
  CRect rc;
  m_fields.GetRect(&rc);
  CClientDC dc(this);
  // A fresh client DC has the system font, so the dialog's font is selected to measure the names
  // as the edit control shows them.
  CFont* old = dc.SelectObject(GetFont());
  const std::vector<CString> lines =
      WrapNames(names, rc.Width(), [&dc](const CString& s) { return static_cast<int>(dc.GetTextExtent(s).cx); });
  if (old) dc.SelectObject(old);
  for (const CString& line : lines) {
    CString text;
    // The edit breaks lines at CR LF.
    text.Format("%s\r\n", line.GetString());
    const int end = m_fields.GetWindowTextLength();
    // An empty selection at the end of the text makes ReplaceSel append.
    m_fields.SetSel(end, end);
    m_fields.ReplaceSel(text);
  }
}

void CQuoteTitleDlg::OnSelChange() {
  const int sel = m_combo.GetCurSel();
  CString id;
  // If the title cannot be read, the previous id stays selected.
  if (sel >= 0 && TitleAt(sel, &id)) m_strTitleID = id;
  UpdateEditButton();
  FillFieldList();
}

void CQuoteTitleDlg::OnNewTitle() {
  CGoxTitleMgr* mgr = Titles();
  if (mgr == nullptr || !mgr->DoTitleNewUI()) return;
  FillCombo();
  // The new set is expected at the manager's last position. SetCurSel sends no CBN_SELCHANGE, so
  // OnSelChange is called directly.
  m_combo.SetCurSel(m_combo.GetCount() - 1);
  OnSelChange();
}

void CQuoteTitleDlg::OnEditTitle() {
  CGoxTitleMgr* mgr = Titles();
  if (mgr == nullptr) return;
  MakeSelectedValid();
  if (!mgr->DoTitleEditUI(m_strTitleID)) return;
  const int sel = m_combo.GetCurSel();
  if (sel >= 0) {
    std::unique_ptr<CGoxTitle> t = TitleByID(mgr, m_strTitleID);
    // A combo entry's text cannot be changed in place, so the entry is removed and put back at the
    // same position. The removal drops the selection, which is then set again.
    m_combo.DeleteString(static_cast<UINT>(sel));
    m_combo.InsertString(sel, t ? t->GetDispName() : CString());
    m_combo.SetCurSel(sel);
  }
  FillFieldList();
}

void CQuoteTitleDlg::OnOK() {
  m_data.SetTitleListID(m_strTitleID);
  EndDialog(IDOK);
}
