#include "miratholm/panes/wizard/CWizTickPages.h"

#include <algorithm>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;
using Page = CWizTickLayoutPage;
using SymbolPage = CWizTickSymbolPage;

constexpr int kKinds = 45;
constexpr UINT kKindNameBase = 39050;
constexpr UINT kLayoutTipBase = 43600;
constexpr UINT kLayoutBitmap = 54;
constexpr UINT kSearchTip = 43610;

void RegisterTemplates() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 190, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg");
    for (int i = 0; i < 5; ++i) t.PushButton(Page::kFirstLayout + i, "", 7 + 54 * i, 7, 46, 46);
    t.LText(-1, ACP("視窗:"), 7, 63, 30, 8)
        .ComboBox(Page::kKind, 40, 61, 110, 160, kList)
        .LText(Page::kSeparator1, "", 7, 78, 266, 8)
        .CheckBox(Page::kShowTab, ACP("顯示頁籤"), 7, 91, 60, 10)
        .RadioButton(Page::kAlignTop, ACP("上方"), 70, 91, 40, 10, WS_GROUP)
        .RadioButton(Page::kAlignBottom, ACP("下方"), 112, 91, 40, 10)
        .CheckBox(Page::kRotate, ACP("頁籤輪播, 每"), 7, 107, 64, 10)
        .EditText(Page::kCycleTime, 74, 105, 36, 13)
        .LText(-1, ACP("秒"), 114, 107, 12, 8)
        .CheckBox(Page::kShowTitle, ACP("顯示標題列"), 7, 123, 60, 10)
        .CheckBox(Page::kShowGroupInfo, ACP("顯示類股"), 80, 123, 52, 10)
        .LText(Page::kSeparator2, "", 7, 136, 266, 8);
    AddFontRow(t, 148, Page::kFontSize, Page::kTextFace, Page::kDigitFace, kList);
    AddFrame(t);
    DialogTemplate sym(0, 0, 280, 120, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    sym.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("商品:"), 7, 9, 30, 8)
        .EditText(SymbolPage::kSymbol, 40, 7, 110, 13)
        .PushButton(SymbolPage::kSearch, "", 152, 7, 14, 13)
        .RadioButton(SymbolPage::kLocked, ACP("固定商品"), 172, 8, 50, 10, WS_GROUP)
        .RadioButton(SymbolPage::kFollows, ACP("連動商品"), 224, 8, 50, 10)
        .LText(-1, ACP("清單:"), 7, 29, 30, 8)
        .EditText(SymbolPage::kListName, 40, 27, 110, 13, ES_READONLY)
        .PushButton(SymbolPage::kPickList, "...", 152, 27, 14, 13)
        .CheckBox(SymbolPage::kRotate, ACP("商品輪播, 每"), 7, 49, 64, 10)
        .EditText(SymbolPage::kCycleTime, 74, 47, 36, 13)
        .LText(-1, ACP("秒"), 114, 49, 12, 8)
        .CheckBox(SymbolPage::kShowSymbolID, ACP("顯示商品代碼"), 7, 67, 80, 10);
    AddFrame(sym);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(Page::kTemplate), t) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(SymbolPage::kTemplate), sym);
  }();
  (void)registered;
}

// The kind a layout offers first: the chart alone, the quote table beside or below the chart, or
// time and sales where the layout shows both itself; 0 for no layout.
int DefaultKind(int layout) {
  switch (layout) {
    case 1: return 1;
    case 2: case 3: return 2;
    case 4: case 5: return 3;
    default: return 0;
  }
}

// Whether the layout leaves the kind to its free slot.
bool Offers(int layout, int kind) {
  if (kind == 1 && layout != 1) return false;
  if (kind == 2 && (layout == 4 || layout == 5)) return false;
  return true;
}

bool SelectData(CComboBox& box, int data) {
  for (int i = 0; i < box.GetCount(); ++i) {
    if (static_cast<int>(box.GetItemData(i)) == data) {
      box.SetCurSel(i);
      return true;
    }
  }
  return false;
}

}  // namespace

// ---- Symbol and watch list ----

BEGIN_MESSAGE_MAP(CWizTickSymbolPage, CModePropertyPage)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizTickSymbolPage::kSearch, OnSymbolSearch)
  ON_EN_KILLFOCUS(CWizTickSymbolPage::kSymbol, OnSymbolKillFocus)
  ON_BN_CLICKED(CWizTickSymbolPage::kPickList, OnChooseList)
  ON_BN_CLICKED(CWizTickSymbolPage::kShowSymbolID, OnShowSymbolID)
  ON_BN_CLICKED(CWizTickSymbolPage::kRotate, OnRotate)
  ON_BN_CLICKED(CWizTickSymbolPage::kLocked, OnLock)
  ON_BN_CLICKED(CWizTickSymbolPage::kFollows, OnLock)
END_MESSAGE_MAP()

CWizTickSymbolPage::CWizTickSymbolPage() : CModePropertyPage(kTemplate, kTitle) {
  RegisterTemplates();
  m_btnSearch.SetNoFocus(FALSE);
}

void CWizTickSymbolPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  m_nShowSymbolID = d->GetShowSymbolID();
  m_nRotate = d->GetSymbolRotate();
  m_nCycleTime = d->GetSymbolCycleTime();
  m_nLock = d->IsSymbolLocked() ? 1 : 0;
}

void CWizTickSymbolPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  d->SetSymbolID(m_strSymbol, FALSE, FALSE);
  d->SetShowSymbolID(m_nShowSymbolID);
  d->SetSymbolRotate(m_nRotate);
  int value = 0;
  if (m_spCycleTime.GetSafeHwnd() && m_spCycleTime.GetValue(value)) m_nCycleTime = value;
  if (m_nRotate) d->SetSymbolCycleTime(m_nCycleTime);
  d->SetLockSymbol(m_nLock);
  d->GetListID(TRUE)->SetData(m_listID.GetType(), m_listID.GetID(), TRUE);
}

void CWizTickSymbolPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSearch, m_btnSearch);
  DDX_Control(pDX, kSymbol, m_edSymbol);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kLocked, m_rdLocked);
  DDX_Control(pDX, kFollows, m_rdFollows);
  DDX_Control(pDX, kPickList, m_btnList);
  DDX_Control(pDX, kRotate, m_chkRotate);
  DDX_Control(pDX, kShowSymbolID, m_chkShowSymbolID);
  DDX_Control(pDX, kCycleTime, m_spCycleTime);
  if (!pDX->m_bSaveAndValidate) {
    DDX_SpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_nCycleTime);
  } else if (m_nRotate) {
    // The range is checked on what the box holds, so a typed value cannot leave the page.
    int shown = m_nCycleTime;
    DDX_SpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, shown);
    DDV_MinMaxSpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, shown);
  }
}

int CWizTickSymbolPage::OnCreate(LPCREATESTRUCT lpcs) {
  if (CModePropertyPage::OnCreate(lpcs) == -1) return -1;
  return m_tip.Create(this) ? 0 : -1;
}

void CWizTickSymbolPage::OnDestroy() {
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  CModePropertyPage::OnDestroy();
}

BOOL CWizTickSymbolPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_tip.GetSafeHwnd()) m_tip.AddWindowTool(&m_btnSearch, SheetString(kSearchTip));
  m_btnSearch.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
  m_btnSearch.SetDisplayStyle(2);
  m_pLists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  HideFrame(this);
  ResetControls();
  return TRUE;
}

// Finish and Cancel answer Alt+K and Alt+C.
BOOL CWizTickSymbolPage::OnSetActive() {
  const BOOL active = CModePropertyPage::OnSetActive();
  CWnd* sheet = GetParent();
  const std::pair<int, const char*> keys[] = {{ID_WIZFINISH, "&K"}, {IDCANCEL, "&C"}};
  for (const auto& [id, key] : keys) {
    CWnd* button = sheet ? sheet->GetDlgItem(id) : nullptr;
    if (!button) continue;
    CString text;
    button->GetWindowText(text);
    if (text.Find(key) >= 0) continue;
    text += CString("(") + key + ")";
    button->SetWindowText(text);
  }
  return active;
}

void CWizTickSymbolPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

bool CWizTickSymbolPage::TextUnchanged(CString* out) {
  CString text;
  m_edSymbol.GetWindowText(text);
  if (out) *out = text;
  return text.CompareNoCase(m_strShown) == 0;
}

void CWizTickSymbolPage::ApplySymbolText(const CString& text) {
  CString id, shown;
  if (ResolveSymbolBox(this, text, m_edSymbol, id, shown)) {
    m_strSymbol = id;
    m_strShown = shown;
  }
  if (CModeData* d = GetWorkingCopy()) d->SetSymbolID(m_strSymbol, FALSE, FALSE);
}

BOOL CWizTickSymbolPage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x') &&
      m_btnSearch.GetSafeHwnd() && m_btnSearch.IsWindowEnabled()) {
    OnSymbolSearch();
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_edSymbol.GetSafeHwnd()) {
    CString text;
    if (!TextUnchanged(&text)) {
      m_bSuppress = TRUE;
      ApplySymbolText(text);
      m_edSymbol.SetFocus();
      m_bSuppress = FALSE;
    }
    return TRUE;
  }
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

// Leaving with a changed text resolves it once; the focus loss of the page switch then does not.
BOOL CWizTickSymbolPage::OnKillActive() {
  CString text;
  if (TextUnchanged(&text) && !text.IsEmpty()) {
    m_bSuppress = FALSE;
  } else {
    m_bSuppress = TRUE;
    if (!text.IsEmpty()) ApplySymbolText(text);
  }
  return CModePropertyPage::OnKillActive();
}

void CWizTickSymbolPage::OnCancel() {
  m_bSuppress = TRUE;
  CModePropertyPage::OnCancel();
}

void CWizTickSymbolPage::OnSymbolSearch() {
  m_bSuppress = TRUE;
  CString text;
  // The button over the symbol already shown opens the search empty.
  ApplySymbolText(TextUnchanged(&text) ? CString() : text);
  m_bSuppress = FALSE;
}

void CWizTickSymbolPage::OnSymbolKillFocus() {
  if (m_bSuppress) return;
  CWnd* to = CWnd::GetFocus();
  if (!to || to->GetDlgCtrlID() == IDCANCEL) return;
  CString text;
  if (TextUnchanged(&text)) return;
  if (text.IsEmpty()) {
    m_edSymbol.SetWindowText("");
    return;
  }
  ApplySymbolText(text);
  m_edSymbol.SetFocus();
}

// The chosen list shows at once; the settings take it on Finish.
void CWizTickSymbolPage::OnChooseList() {
  if (PickSymbolListInto(this, m_listID, 0, FALSE)) ShowListName();
}

void CWizTickSymbolPage::ShowListName() {
  CString name;
  if (m_pLists) {
    const int type = m_listID.GetType();
    if (type == 1 || type == 6) {
      m_pLists->GetGoxSymbolListName(m_listID.GetID(), name, type);
    } else if (type == 2) {
      m_pLists->GetGroupName(1, m_listID.GetID(), name, 1);
    }
  }
  m_edList.SetWindowText(name);
}

void CWizTickSymbolPage::OnShowSymbolID() { m_nShowSymbolID = ButtonChecked(m_chkShowSymbolID); }

void CWizTickSymbolPage::OnRotate() {
  m_nRotate = ButtonChecked(m_chkRotate);
  m_spCycleTime.EnableWindow(m_nRotate != 0);
}

void CWizTickSymbolPage::OnLock() {
  m_nLock = ButtonChecked(m_rdLocked) ? 1 : 1 - ButtonChecked(m_rdFollows);
}

void CWizTickSymbolPage::ResetControls() {
  if (!m_edSymbol.GetSafeHwnd()) return;
  m_bSuppress = FALSE;
  CModeData* d = GetWorkingCopy();
  CString symbol;
  if (d && (!d->GetSymbolID(&symbol) || symbol.IsEmpty())) symbol = "TSE.TW";
  m_strSymbol = symbol;
  if (d) d->SetSymbolID(m_strSymbol, FALSE, FALSE);
  CString shown;
  if (!symbol.IsEmpty() && GetSymbolCodeNameText(symbol, &shown)) {
    m_strShown = shown;
    m_edSymbol.SetWindowText(shown);
  } else {
    m_edSymbol.SetWindowText("");
  }
  CheckButton(m_chkShowSymbolID, m_nShowSymbolID);
  CheckButton(m_chkRotate, m_nRotate);
  m_spCycleTime.EnableWindow(m_nRotate != 0);
  m_spCycleTime.SetValue(m_nCycleTime);
  CheckButton(m_rdLocked, m_nLock);
  CheckButton(m_rdFollows, !m_nLock);
  if (d) {
    const CListID* list = d->GetListID(TRUE);
    m_listID.SetData(list->GetType(), list->GetID(), FALSE);
  }
  ShowListName();
}

// ---- Layout and sub-windows ----

BEGIN_MESSAGE_MAP(CWizTickLayoutPage, CModePropertyPage)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_CONTROL_RANGE(BN_CLICKED, CWizTickLayoutPage::kFirstLayout, CWizTickLayoutPage::kLastLayout, OnLayoutIcon)
  ON_CBN_SELCHANGE(CWizTickLayoutPage::kKind, OnKind)
  ON_CBN_SELCHANGE(CWizTickLayoutPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizTickLayoutPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizTickLayoutPage::kDigitFace, OnDigitFace)
  ON_BN_CLICKED(CWizTickLayoutPage::kShowTab, OnShowTab)
  ON_CONTROL_RANGE(BN_CLICKED, CWizTickLayoutPage::kAlignTop, CWizTickLayoutPage::kAlignBottom, OnAlign)
  ON_BN_CLICKED(CWizTickLayoutPage::kRotate, OnRotate)
  ON_BN_CLICKED(CWizTickLayoutPage::kShowTitle, OnShowTitle)
  ON_BN_CLICKED(CWizTickLayoutPage::kShowGroupInfo, OnShowGroupInfo)
END_MESSAGE_MAP()

CWizTickLayoutPage::CWizTickLayoutPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizTickLayoutPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  m_nFontSize = d->GetFontSize();
  m_nKind = d->GetSubchart();
  // A single view shown for a while opens the page on that layout.
  m_nLayout = d->GetEffectiveLayout();
  m_strTextFace = d->GetTextFontFace();
  m_strDigitFace = d->GetDigitFontFace();
  m_nShowTitle = d->GetShowTitle();
  m_nShowGroupInfo = d->GetShowGroupInfo();
  m_nRotate = d->GetRotate();
  m_nCycleTime = d->GetCycleTime();
  m_nShowTab = d->GetShowTab();
  m_nTabAlign = d->GetTabAlignType();
}

void CWizTickLayoutPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  d->SetLayout(m_nLayout);
  d->SetSubchart(m_nKind);
  d->SetShowTab(m_nShowTab);
  d->SetTabAlignType(m_nTabAlign);
  d->SetRotate(m_nRotate);
  // Without rotation the box may hold anything; the stored cycle time stays.
  int value = 0;
  if (m_spCycleTime.GetSafeHwnd() && m_spCycleTime.GetValue(value)) m_nCycleTime = value;
  if (m_nRotate) d->SetCycleTime(m_nCycleTime);
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->SetDigitFontFace(m_strDigitFace);
  d->SetShowTitle(m_nShowTitle);
  d->SetShowGroupInfo(m_nShowGroupInfo);
}

void CWizTickLayoutPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kKind, m_cbKind);
  DDX_Control(pDX, kShowTab, m_chkShowTab);
  DDX_Control(pDX, kAlignTop, m_rdAlignTop);
  DDX_Control(pDX, kAlignBottom, m_rdAlignBottom);
  DDX_Control(pDX, kRotate, m_chkRotate);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kShowGroupInfo, m_chkShowGroupInfo);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kCycleTime, m_spCycleTime);
  if (!pDX->m_bSaveAndValidate) {
    DDX_SpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_nCycleTime);
  } else if (m_nRotate) {
    // The range is checked on what the box holds, so a typed value cannot leave the page.
    int shown = m_nCycleTime;
    DDX_SpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, shown);
    DDV_MinMaxSpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, shown);
  }
}

int CWizTickLayoutPage::OnCreate(LPCREATESTRUCT lpcs) {
  if (CModePropertyPage::OnCreate(lpcs) == -1) return -1;
  return m_tip.Create(this) ? 0 : -1;
}

void CWizTickLayoutPage::OnDestroy() {
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  CModePropertyPage::OnDestroy();
}

BOOL CWizTickLayoutPage::LoadLayoutImages() {
  if (m_images.GetSafeHandle()) return TRUE;
  CBitmap pictures;
  if (!pictures.LoadBitmap(kLayoutBitmap)) return FALSE;
  if (!m_images.Create(64, 64, ILC_COLOR24 | ILC_MASK, 5, 0)) return FALSE;
  return m_images.Add(&pictures, RGB(0, 0, 0)) >= 0;
}

BOOL CWizTickLayoutPage::CreateLayoutIcon(int i) {
  CWnd* place = GetDlgItem(kFirstLayout + i);
  if (!place) return FALSE;
  CRect r;
  place->GetWindowRect(&r);
  ScreenToClient(&r);
  place->ShowWindow(SW_HIDE);
  place->DestroyWindow();
  if (!m_icons[i].Create("", WS_CHILD | WS_VISIBLE, r, this, static_cast<UINT>(kFirstLayout + i))) return FALSE;
  if (m_tip.GetSafeHwnd()) m_tip.AddWindowTool(&m_icons[i], SheetString(kLayoutTipBase + static_cast<UINT>(i)));
  return TRUE;
}

BOOL CWizTickLayoutPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (!LoadLayoutImages()) {
    // Without its pictures the page cannot be used: the whole wizard ends as cancelled.
    EndDialog(IDCANCEL);
    if (CWnd* sheet = GetParent()) sheet->PostMessage(WM_COMMAND, IDCANCEL);
    return -1;
  }
  for (int i = 0; i < 5; ++i) {
    if (CreateLayoutIcon(i)) m_icons[i].SetImage(&m_images, i, 64, 64);
  }
  if (m_icons[0].GetSafeHwnd()) m_icons[0].SetCheck(TRUE);
  HideFrame(this);
  for (int id : {kSeparator1, kSeparator2}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  ResetControls();
  return TRUE;
}

void CWizTickLayoutPage::OnPaint() {
  CPaintDC dc(this);
  for (int id : {kSeparator1, kSeparator2}) DrawGroupSeparator(&dc, this, id, 7);
  PaintDivider(dc, this);
  for (CGoxModeIcon& icon : m_icons) {
    if (!icon.GetSafeHwnd()) continue;
    CRect r;
    icon.GetWindowRect(&r);
    ScreenToClient(&r);
    r.InflateRect(1, 1);
    dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  }
}

std::vector<int> CWizTickLayoutPage::OfferedKinds() {
  std::vector<int> kinds;
  for (int i = 0; i < m_cbKind.GetCount(); ++i) kinds.push_back(static_cast<int>(m_cbKind.GetItemData(i)));
  return kinds;
}

void CWizTickLayoutPage::FillKindCombo(int layout, BOOL keep, int kind) {
  std::vector<int> kinds;
  for (int k = 1; k <= kKinds; ++k) kinds.push_back(k);
  // Each moved kind stands directly in front of its anchor.
  for (const auto& [moved, anchor] : CTickModeData::GetKindOrderPairs()) {
    auto from = std::find(kinds.begin(), kinds.end(), moved);
    if (from == kinds.end()) continue;
    kinds.erase(from);
    kinds.insert(std::find(kinds.begin(), kinds.end(), anchor), moved);
  }
  kinds.erase(std::remove_if(kinds.begin(), kinds.end(), [layout](int k) { return !Offers(layout, k); }),
              kinds.end());
  m_cbKind.ResetContent();
  for (int k : kinds) {
    const int at = m_cbKind.AddString(SheetString(kKindNameBase + static_cast<UINT>(k)));
    m_cbKind.SetItemData(at, static_cast<DWORD_PTR>(k));
  }
  if (keep && Offers(layout, kind)) {
    SelectData(m_cbKind, kind);
    return;
  }
  SelectData(m_cbKind, DefaultKind(layout));
}

void CWizTickLayoutPage::SelectLayoutIcon(int id) {
  for (int i = 0; i < 5; ++i) {
    const bool on = kFirstLayout + i == id;
    if (m_icons[i].GetSafeHwnd()) m_icons[i].SetCheck(on);
    if (on) m_nLayout = i + 1;
  }
}

void CWizTickLayoutPage::ResetControls() {
  if (!m_cbKind.GetSafeHwnd()) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  SelectLayoutIcon(m_nLayout + kFirstLayout - 1);
  FillKindCombo(m_nLayout, FALSE, 0);
  SelectData(m_cbKind, m_nKind);
  CheckButton(m_chkShowTab, m_nShowTab);
  m_rdAlignTop.EnableWindow(m_nShowTab != 0);
  m_rdAlignBottom.EnableWindow(m_nShowTab != 0);
  CheckButton(m_rdAlignTop, m_nTabAlign == 1);
  CheckButton(m_rdAlignBottom, m_nTabAlign == 2);
  CheckButton(m_chkShowTitle, m_nShowTitle);
  CheckButton(m_chkShowGroupInfo, m_nShowGroupInfo);
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(m_nFontSize);
  CFontMgr2* fonts = GetFontMgr();
  SelectFace(m_cbTextFace, m_strTextFace, fonts ? fonts->GetSystemFaceName() : CString());
  SelectFace(m_cbDigitFace, m_strDigitFace, SheetString(kDigitFaceDefault));
  CheckButton(m_chkRotate, m_nRotate);
  m_spCycleTime.EnableWindow(m_nRotate != 0);
  m_spCycleTime.SetValue(m_nCycleTime);
}

void CWizTickLayoutPage::OnLayoutIcon(UINT id) {
  SelectLayoutIcon(static_cast<int>(id));
  const int at = m_cbKind.GetCurSel();
  const int kind = at == CB_ERR ? 0 : static_cast<int>(m_cbKind.GetItemData(at));
  FillKindCombo(static_cast<int>(id) - (kFirstLayout - 1), TRUE, kind);
}

void CWizTickLayoutPage::OnKind() {
  const int at = m_cbKind.GetCurSel();
  if (at != CB_ERR) m_nKind = static_cast<int>(m_cbKind.GetItemData(at));
}

void CWizTickLayoutPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizTickLayoutPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizTickLayoutPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }

// The side radios keep their checks while the strip is off; the side is still written.
void CWizTickLayoutPage::OnShowTab() {
  m_nShowTab = ButtonChecked(m_chkShowTab);
  m_rdAlignTop.EnableWindow(m_nShowTab != 0);
  m_rdAlignBottom.EnableWindow(m_nShowTab != 0);
}

void CWizTickLayoutPage::OnAlign(UINT id) {
  CButton& radio = id == static_cast<UINT>(kAlignTop) ? m_rdAlignTop : m_rdAlignBottom;
  if (ButtonChecked(radio)) m_nTabAlign = id == static_cast<UINT>(kAlignTop) ? 1 : 2;
}

void CWizTickLayoutPage::OnRotate() {
  m_nRotate = ButtonChecked(m_chkRotate);
  m_spCycleTime.EnableWindow(m_nRotate != 0);
}

void CWizTickLayoutPage::OnShowTitle() { m_nShowTitle = ButtonChecked(m_chkShowTitle); }
void CWizTickLayoutPage::OnShowGroupInfo() { m_nShowGroupInfo = ButtonChecked(m_chkShowGroupInfo); }
