/*
 * Shows and edits the tick pane's general settings on a CTickModeData working copy: symbol, watch
 * list, layout, the kind in the layout's free slot, tabs, fonts and two rotation times. Controls
 * are bound in DoDataExchange, filled by ResetControls and written back by Commit. The symbol and
 * the check boxes for both rotations and the symbol ID reach the working copy as soon as they
 * change, while the other choices wait in the controls or in m_listID for Commit. The chosen
 * layout decides which kinds the combo offers. Symbol lookups run through ResolveBusy under
 * m_bBusy, the flag that also silences the focus handler during a cancel.
 */
#include "miratholm/layout/settings/sheets/tick/CTickGeneralPage.h"

#include <algorithm>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The message map below repeats several of these ids as plain numbers, so change both together.
// The layout ids 1103..1107 must stay consecutive: picture i has id kFirstLayout + i and stands
// for layout i + 1.
enum : int {
  kSearch = 1101, kPickList = 1102, kFirstLayout = 1103, kLastLayout = 1107, kSymbol = 1121, kListName = 1122,
  kCycleTime = 1123, kSymbolCycleTime = 1124, kSeparator1 = 1141, kSeparator2 = 1142, kLocked = 1161,
  kUnlocked = 1162, kAlignTop = 1163, kAlignBottom = 1164, kShowTab = 1181, kShowTitle = 1182, kRotate = 1183,
  kSymbolRotate = 1184, kShowSymbolID = 1185, kShowGroupInfo = 1186, kSubchart = 1242, kFontSize = 1243,
  kTextFace = 1244, kDigitFace = 1245,
};
// Kinds run from 1 to 45, and a kind's name is string kKindNameBase + kind, so kind 7 is string
// 39057.
constexpr int kKinds = 45;
constexpr UINT kKindNameBase = 39050;
// Counted from the picture index, not the layout number: layout 1 has tip 43600 and layout 5 has
// tip 43604.
constexpr UINT kLayoutTipBase = 43600;
constexpr UINT kSearchTip = 43610;
constexpr UINT kDigitFaceDefault = 36022;
constexpr UINT kLayoutBitmap = 54;

// The page's layout, registered once under its resource number.
void RegisterTemplate() {
  // The static initializer runs on the first call alone, so building further pages doesn't
  // register the template again.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 214, ACP("一般"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    t.Font(9, "MS Shell Dlg");
    AddSymbolRows(t, {kSymbol, kSearch, kLocked, kUnlocked, kListName, kPickList, kShowSymbolID, kSeparator1})
        .PushButton(kFirstLayout, "", 7, 51, 46, 46)
        .PushButton(kFirstLayout + 1, "", 61, 51, 46, 46)
        .PushButton(kFirstLayout + 2, "", 115, 51, 46, 46)
        .PushButton(kFirstLayout + 3, "", 169, 51, 46, 46)
        .PushButton(kFirstLayout + 4, "", 223, 51, 46, 46)
        .LText(-1, ACP("視窗:"), 7, 105, 30, 8)
        .ComboBox(kSubchart, 40, 103, 110, 160, list)
        .CheckBox(kShowTitle, ACP("顯示標題列"), 160, 104, 60, 10)
        .CheckBox(kShowGroupInfo, ACP("顯示類股"), 222, 104, 52, 10)
        .CheckBox(kShowTab, ACP("顯示頁籤"), 7, 120, 60, 10)
        .RadioButton(kAlignTop, ACP("上方"), 70, 120, 40, 10, WS_GROUP)
        .RadioButton(kAlignBottom, ACP("下方"), 112, 120, 40, 10)
        .LText(kSeparator2, "", 7, 133, 266, 8);
    AddFontRow(t, 144, kFontSize, kTextFace, kDigitFace, list)
        .CheckBox(kRotate, ACP("頁籤輪播, 每"), 7, 168, 64, 10)
        .EditText(kCycleTime, 74, 166, 36, 13)
        .LText(-1, ACP("秒"), 114, 168, 12, 8)
        .CheckBox(kSymbolRotate, ACP("商品輪播, 每"), 140, 168, 64, 10)
        .EditText(kSymbolCycleTime, 207, 166, 36, 13)
        .LText(-1, ACP("秒"), 247, 168, 12, 8);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_TICK_GENERAL_PAGE), t) != FALSE;
  }();
  (void)registered;
}

// The kind a layout offers first: the chart alone, the quote table beside or below the chart, or
// time and sales where the layout shows both itself; 0 for no layout.
int DefaultKind(int layout) {
  // Each default has to pass Offers for the same layout, or FillSubchartList would find no entry
  // to select.
  switch (layout) {
    case 1: return 1;
    case 2: case 3: return 2;
    case 4: case 5: return 3;
    default: return 0;
  }
}

// Whether the layout leaves the kind to its free slot.
bool Offers(int layout, int kind) {
  // Kind 1 belongs to layout 1 alone, and layouts 4 and 5 also drop kind 2. Layout 2 therefore
  // offers 2..45 and layout 4 offers 3..45.
  if (kind == 1 && layout != 1) return false;
  if (kind == 2 && (layout == 4 || layout == 5)) return false;
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTickGeneralPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1101, OnSearch)
  ON_BN_CLICKED(1102, OnPickList)
  ON_CONTROL_RANGE(BN_CLICKED, 1103, 1107, OnLayout)
  ON_BN_CLICKED(1181, OnShowTab)
  ON_BN_CLICKED(1183, OnRotate)
  ON_BN_CLICKED(1184, OnSymbolRotate)
  ON_BN_CLICKED(1185, OnShowSymbolID)
  ON_EN_KILLFOCUS(1121, OnSymbolKillFocus)
END_MESSAGE_MAP()

CTickGeneralPage::CTickGeneralPage() : CModePropertyPage(IDD_TICK_GENERAL_PAGE) {
  // The template has to exist under its id before the sheet creates this page's window.
  RegisterTemplate();
  m_btnSearch.SetNoFocus(FALSE);
}

// Null when there is no working copy or it is of another type; callers test for that before using
// it.
CTickModeData* CTickGeneralPage::Data() const { return dynamic_cast<CTickModeData*>(GetWorkingCopy()); }

// Runs for both directions of UpdateData. The range checks of the two times depend on the rotation
// flags in the working copy, not on the check boxes, which is why OnRotate and OnSymbolRotate
// store their flag at once.
void CTickGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSearch, m_btnSearch);
  DDX_Control(pDX, kPickList, m_btnList);
  DDX_Control(pDX, kSymbol, m_edSymbol);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kCycleTime, m_spCycleTime);
  DDX_Control(pDX, kSymbolCycleTime, m_spSymbolCycleTime);
  DDX_Control(pDX, kLocked, m_rdLocked);
  DDX_Control(pDX, kUnlocked, m_rdUnlocked);
  DDX_Control(pDX, kAlignTop, m_rdAlignTop);
  DDX_Control(pDX, kAlignBottom, m_rdAlignBottom);
  DDX_Control(pDX, kShowTab, m_chkShowTab);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kRotate, m_chkRotate);
  DDX_Control(pDX, kSymbolRotate, m_chkSymbolRotate);
  DDX_Control(pDX, kShowSymbolID, m_chkShowSymbolID);
  DDX_Control(pDX, kShowGroupInfo, m_chkShowGroupInfo);
  DDX_Control(pDX, kSubchart, m_cbSubchart);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  CTickModeData* d = Data();
  DDX_SpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_nCycleTime);
  // With rotation off the time box is disabled, so this check is left out and a stale number there
  // can't hold the user up.
  if (d && d->GetRotate()) DDV_MinMaxSpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_nCycleTime);
  DDX_SpinBox(pDX, kSymbolCycleTime, m_spSymbolCycleTime, 3, 180, 0, m_nSymbolCycleTime);
  if (d && d->GetSymbolRotate()) {
    DDV_MinMaxSpinBox(pDX, kSymbolCycleTime, m_spSymbolCycleTime, 3, 180, 0, m_nSymbolCycleTime);
  }
}

BOOL CTickGeneralPage::OnInitDialog() {
  if (CTickModeData* d = Data()) {
    // Set before the base call, whose first data exchange puts these members into the spin boxes.
    m_nCycleTime = d->GetCycleTime();
    m_nSymbolCycleTime = d->GetSymbolCycleTime();
  }
  // The controls are bound before the base fills them from the working copy.
  CPropertyPage::OnInitDialog();
  CBitmap pictures;
  // The pictures are a strip of five 64 x 64 images with black as the transparent colour. Without
  // them the page can't offer layouts, so the whole sheet is cancelled; the command is posted, so
  // it is handled after this function has returned.
  if (!pictures.LoadBitmap(kLayoutBitmap) || !m_images.Create(64, 64, ILC_COLOR24 | ILC_MASK, 5, 0) ||
      m_images.Add(&pictures, RGB(0, 0, 0)) < 0) {
    EndDialog(IDCANCEL);
    if (CWnd* sheet = GetParent()) sheet->PostMessage(WM_COMMAND, IDCANCEL);
    return FALSE;
  }
  const BOOL tips = m_tip.Create(this);
  if (tips) m_tip.AddWindowTool(&m_btnSearch, SheetString(kSearchTip));
  // Swaps each placeholder button of the template for a picture button with the same place and id.
  // A slot whose placeholder is missing stays without a window, hence the GetSafeHwnd tests
  // elsewhere.
  for (int i = 0; i < 5; ++i) {
    CWnd* place = GetDlgItem(kFirstLayout + i);
    if (!place) continue;
    CRect r;
    // The rectangle must be read before the placeholder is destroyed, and in the page's client
    // coordinates, since Create places a child by those.
    place->GetWindowRect(&r);
    ScreenToClient(&r);
    place->ShowWindow(SW_HIDE);
    // Destroyed before the picture is created, so that two children never share the id.
    place->DestroyWindow();
    if (m_icons[i].Create("", WS_CHILD | WS_VISIBLE, r, this, kFirstLayout + i)) {
      m_icons[i].SetImage(&m_images, i, 64, 64);
      if (tips) m_tip.AddWindowTool(&m_icons[i], SheetString(kLayoutTipBase + i));
    }
  }
  // Holds only until ResetControls checks the working copy's layout; without a working copy it
  // stays.
  m_icons[0].SetCheck(TRUE);
  // The separator labels only mark a place: they are hidden here and OnPaint draws the separators
  // by their ids.
  GetDlgItem(kSeparator1)->ShowWindow(SW_HIDE);
  GetDlgItem(kSeparator2)->ShowWindow(SW_HIDE);
  m_btnSearch.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
  m_btnSearch.SetDisplayStyle(2);
  m_edList.SetReadOnly(TRUE);
  // Must be set before ResetControls, which looks up the list's name through it. It may be null;
  // ShowListName then passes on an empty name.
  m_pLists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  LoadFromWorkingCopy();
  ResetControls();
  return TRUE;
}

void CTickGeneralPage::OnPaint() {
  CPaintDC dc(this);
  for (int id : {kSeparator1, kSeparator2}) DrawGroupSeparator(&dc, this, id, 7);
  for (CGoxModeIcon& icon : m_icons) {
    if (!icon.GetSafeHwnd()) continue;
    CRect r;
    icon.GetWindowRect(&r);
    ScreenToClient(&r);
    // Grown by one pixel on each side, so the frame lies on the page around the picture button and
    // isn't covered by it.
    r.InflateRect(1, 1);
    dc.Draw3dRect(&r, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
  }
}

// Shows the working copy's symbol and also changes it: a symbol found through the watch list is
// stored as the pane's own. m_strSymbol and m_strSymbolText are kept in step with the box, because
// Commit writes the first and OnSearch compares against the second.
void CTickGeneralPage::ShowSymbol() {
  CTickModeData* d = Data();
  if (!d) return;
  CString symbol;
  if (!d->GetSymbolID(&symbol)) symbol.Empty();
  // A pane without a symbol shows its watch list's first one (the default list's, the index).
  if (symbol.IsEmpty()) {
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->GetFirstSymbol(&symbol, d->GetListID(TRUE));
  }
  m_strSymbol = symbol;
  if (!symbol.IsEmpty()) d->SetSymbolID(symbol, FALSE, FALSE);
  CString text;
  if (symbol.IsEmpty() || !GetSymbolCodeNameText(symbol, &text)) text.Empty();
  m_strSymbolText = text;
  m_edSymbol.SetWindowText(m_strSymbolText);
}

// Names the list held in m_listID, which may be a pick not yet committed. Types 1 and 6 are looked
// up as symbol lists and type 2 as a group; for other types the name stays empty and ShownListName
// gets just the id to go by.
void CTickGeneralPage::ShowListName() {
  CString name;
  if (m_pLists) {
    const int type = m_listID.GetType();
    if (type == 1 || type == 6) {
      m_pLists->GetGoxSymbolListName(m_listID.GetID(), name, type);
    } else if (type == 2) {
      m_pLists->GetGroupName(1, m_listID.GetID(), name, 0);
    }
  }
  m_edList.SetWindowText(ShownListName(name, m_listID));
}

// Layouts count from 1, so the third picture gives 3. The result 0 means no picture is checked,
// and Commit then keeps the stored layout.
int CTickGeneralPage::CheckedLayout() {
  for (int i = 0; i < 5; ++i) {
    if (m_icons[i].GetSafeHwnd() && m_icons[i].IsChecked()) return i + 1;
  }
  return 0;
}

// Returns the kinds in the order the combo shows them, read from the item data.
std::vector<int> CTickGeneralPage::OfferedKinds() {
  std::vector<int> kinds;
  for (int i = 0; i < m_cbSubchart.GetCount(); ++i) kinds.push_back(static_cast<int>(m_cbSubchart.GetItemData(i)));
  return kinds;
}

// Rebuilds the combo for a layout in three steps: order all kinds, drop those the layout doesn't
// offer, then select one. An interactive change tries to hold on to the kind in keep; otherwise
// the layout's default is selected.
void CTickGeneralPage::FillSubchartList(int layout, int keep, BOOL interactive) {
  std::vector<int> kinds;
  for (int k = 1; k <= kKinds; ++k) kinds.push_back(k);
  // Each pair moves a kind to just before its anchor: a pair {40, 3} would turn 1, 2, 3, 4 into 1,
  // 2, 40, 3, 4. Pairs apply in turn, so a later one sees the moves of the earlier ones.
  for (const auto& [kind, anchor] : CTickModeData::GetKindOrderPairs()) {
    auto from = std::find(kinds.begin(), kinds.end(), kind);
    if (from == kinds.end()) continue;
    kinds.erase(from);
    // Searched after the erase, which shifts the entries and invalidates iterators behind it. If
    // the anchor isn't found, the kind goes to the end.
    auto to = std::find(kinds.begin(), kinds.end(), anchor);
    kinds.insert(to, kind);
  }
  // Filtered after the ordering, so a kind the layout doesn't offer can still serve as an anchor.
  kinds.erase(std::remove_if(kinds.begin(), kinds.end(), [layout](int k) { return !Offers(layout, k); }),
              kinds.end());
  m_cbSubchart.ResetContent();
  for (int k : kinds) {
    // The kind travels as item data at the index AddString returns, so lookups don't depend on an
    // entry's position or text.
    const int at = m_cbSubchart.AddString(SheetString(kKindNameBase + k));
    m_cbSubchart.SetItemData(at, static_cast<DWORD_PTR>(k));
  }
  auto select = [&](int kind) {
    for (int i = 0; i < m_cbSubchart.GetCount(); ++i) {
      if (static_cast<int>(m_cbSubchart.GetItemData(i)) == kind) {
        m_cbSubchart.SetCurSel(i);
        return true;
      }
    }
    return false;
  };
  // Going from layout 1 to 4 with kind 7 selected keeps 7; with kind 1 selected, which layout 4
  // doesn't offer, the selection becomes its default, 3.
  if (interactive && Offers(layout, keep)) {
    select(keep);
    return;
  }
  select(DefaultKind(layout));
}

// Refills the page from the working copy, dropping choices that were not committed. Clearing
// m_bBusy lets the symbol box react to focus loss again.
void CTickGeneralPage::ResetControls() {
  CTickModeData* d = Data();
  if (!d) return;
  m_bBusy = FALSE;
  CFontMgr2* fonts = GetFontMgr();
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  ShowSymbol();
  CheckButton(m_chkShowSymbolID, d->GetShowSymbolID());
  CheckButton(m_chkSymbolRotate, d->GetSymbolRotate());
  m_spSymbolCycleTime.SetRange(3, 180);
  m_spSymbolCycleTime.SetDP(0);
  m_spSymbolCycleTime.SetValue(d->GetSymbolCycleTime());
  m_spSymbolCycleTime.EnableWindow(d->GetSymbolRotate() != 0);
  const BOOL locked = d->IsSymbolLocked();
  CheckButton(m_rdLocked, locked);
  CheckButton(m_rdUnlocked, !locked);
  // Copied into m_listID, so that picking another list leaves the working copy alone until Commit.
  const CListID* list = d->GetListID(TRUE);
  m_listID.SetData(list->GetType(), list->GetID(), FALSE);
  ShowListName();
  const int layout = d->GetEffectiveLayout();
  for (int i = 0; i < 5; ++i) {
    if (m_icons[i].GetSafeHwnd()) m_icons[i].SetCheck(i + 1 == layout);
  }
  FillSubchartList(layout, 0, FALSE);
  // Replaces the default just selected with the stored kind if the layout offers it. With layout 4
  // and a stored kind 2 there is no match, and the default 3 stays.
  for (int i = 0; i < m_cbSubchart.GetCount(); ++i) {
    if (static_cast<int>(m_cbSubchart.GetItemData(i)) == d->GetSubchart()) m_cbSubchart.SetCurSel(i);
  }
  CheckButton(m_chkShowTab, d->GetShowTab());
  m_rdAlignTop.EnableWindow(d->GetShowTab() != 0);
  m_rdAlignBottom.EnableWindow(d->GetShowTab() != 0);
  // Every value other than 1 shows as the bottom choice, so exactly one of the two radio buttons
  // is checked.
  CheckButton(m_rdAlignTop, d->GetTabAlignType() == 1);
  CheckButton(m_rdAlignBottom, d->GetTabAlignType() != 1);
  CheckButton(m_chkShowTitle, d->GetShowTitle());
  CheckButton(m_chkShowGroupInfo, d->GetShowGroupInfo());
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  // An empty stored face means the default: the text combo then shows the system face and the
  // digit combo the entry named by string 36022.
  const CString systemFace = fonts ? fonts->GetSystemFaceName() : CString();
  const CString digitDefault = SheetString(kDigitFaceDefault);
  SelectFaceOr(m_cbTextFace, d->GetTextFontFace().IsEmpty() ? systemFace : d->GetTextFontFace(), systemFace);
  SelectFaceOr(m_cbDigitFace, d->GetDigitFontFace().IsEmpty() ? digitDefault : d->GetDigitFontFace(), digitDefault);
  CheckButton(m_chkRotate, d->GetRotate());
  m_spCycleTime.SetRange(3, 180);
  m_spCycleTime.SetDP(0);
  m_spCycleTime.SetValue(d->GetCycleTime());
  m_spCycleTime.EnableWindow(d->GetRotate() != 0);
}

// Writes the page into the working copy. The two rotation flags and the symbol ID flag are not
// written here, since their click handlers have already stored them.
BOOL CTickGeneralPage::Commit() {
  CTickModeData* d = Data();
  if (!d) return TRUE;
  d->SetSymbolID(m_strSymbol, FALSE, FALSE);
  int value = 0;
  const BOOL symbolCycleRead = m_spSymbolCycleTime.GetValue(value);
  // UpdateData runs the checks of the whole page, not just of this box. The time is stored only if
  // they pass, symbol rotation is on and the box could be read; otherwise the old time stays.
  if (UpdateData(TRUE) && d->GetSymbolRotate() && symbolCycleRead) d->SetSymbolCycleTime(value);
  d->SetLockSymbol(ButtonChecked(m_rdLocked));
  // Changes the working copy's own list id in place, through the pointer GetListID returns.
  d->GetListID(TRUE)->SetData(m_listID.GetType(), m_listID.GetID(), FALSE);
  if (const int layout = CheckedLayout()) d->SetLayout(layout);
  d->SetShowTab(ButtonChecked(m_chkShowTab));
  if (ButtonChecked(m_rdAlignTop)) {
    d->SetTabAlignType(1);
  } else if (ButtonChecked(m_rdAlignBottom)) {
    d->SetTabAlignType(2);
  }
  d->SetShowTitle(ButtonChecked(m_chkShowTitle));
  d->SetShowGroupInfo(ButtonChecked(m_chkShowGroupInfo));
  const int at = m_cbSubchart.GetCurSel();
  // Without a selection the stored kind is kept.
  if (at != CB_ERR) d->SetSubchart(static_cast<int>(m_cbSubchart.GetItemData(at)));
  d->SetFontSize(m_cbFontSize.GetSelSize());
  d->SetTextFontFace(CommittedFace(m_cbTextFace, d->GetTextFontFace()));
  d->SetDigitFontFace(CommittedFace(m_cbDigitFace, d->GetDigitFontFace()));
  const BOOL cycleRead = m_spCycleTime.GetValue(value);
  if (UpdateData(TRUE) && d->GetRotate() && cycleRead) d->SetCycleTime(value);
  return TRUE;
}

// On success the symbol goes into the working copy at once, without waiting for Commit; on failure
// the working copy keeps its old one.
BOOL CTickGeneralPage::ResolveSymbol(const CString& text) {
  if (!ResolveSymbolBox(this, text, m_edSymbol, m_strSymbol, m_strSymbolText)) return FALSE;
  if (CTickModeData* d = Data()) d->SetSymbolID(m_strSymbol, FALSE, FALSE);
  return TRUE;
}

// The common way into ResolveSymbol for keys, the search button, focus loss and leaving the page.
// It hands on m_bBusy, which OnSymbolKillFocus tests so as not to start a second lookup while one
// is under way.
BOOL CTickGeneralPage::ResolveBusy(const CString& text) {
  return ResolveWhileBusy(m_bBusy, [this](const CString& t) { return ResolveSymbol(t); }, text);
}

BOOL CTickGeneralPage::PreTranslateMessage(MSG* pMsg) {
  const auto resolve = [this](const CString& text) { return ResolveBusy(text); };
  // The symbol box, search button and tooltips get the message first; the base sees it only if
  // they didn't use it up.
  if (PreTranslateSymbolPage(pMsg, m_edSymbol, m_btnSearch, resolve, [this] { OnSearch(); }, m_tip)) return TRUE;
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

void CTickGeneralPage::OnSearch() {
  CString text;
  m_edSymbol.GetWindowText(text);
  // The button over the symbol already shown opens the search empty.
  if (text.CompareNoCase(m_strSymbolText) == 0) text.Empty();
  ResolveBusy(text);
}

// The chosen list shows at once; the settings take it when the sheet commits.
void CTickGeneralPage::OnPickList() {
  if (PickSymbolListInto(this, m_listID, 0, FALSE)) ShowListName();
}

void CTickGeneralPage::OnLayout(UINT id) {
  // Turns the button's id into a layout number: 1105 - 1102 = 3. The loop then checks that picture
  // and unchecks the others.
  const int layout = static_cast<int>(id) - (kFirstLayout - 1);
  for (int i = 0; i < 5; ++i) {
    if (m_icons[i].GetSafeHwnd()) m_icons[i].SetCheck(i + 1 == layout);
  }
  // The selected kind must be read before FillSubchartList empties the combo.
  const int at = m_cbSubchart.GetCurSel();
  const int keep = at == CB_ERR ? 0 : static_cast<int>(m_cbSubchart.GetItemData(at));
  FillSubchartList(layout, keep, TRUE);
}

// Only enables or disables the position buttons; Commit stores the check box and the position.
void CTickGeneralPage::OnShowTab() {
  const BOOL on = ButtonChecked(m_chkShowTab);
  m_rdAlignTop.EnableWindow(on);
  m_rdAlignBottom.EnableWindow(on);
}

// The flag must be stored here: DoDataExchange and Commit read it from the working copy to decide
// whether the cycle time is checked and saved, and Commit doesn't write it.
void CTickGeneralPage::OnRotate() {
  if (CTickModeData* d = Data()) d->SetRotate(ButtonChecked(m_chkRotate));
  m_spCycleTime.EnableWindow(ButtonChecked(m_chkRotate));
}

void CTickGeneralPage::OnSymbolRotate() {
  if (CTickModeData* d = Data()) d->SetSymbolRotate(ButtonChecked(m_chkSymbolRotate));
  m_spSymbolCycleTime.EnableWindow(ButtonChecked(m_chkSymbolRotate));
}

// Stored on the click, because Commit doesn't write this flag.
void CTickGeneralPage::OnShowSymbolID() {
  if (CTickModeData* d = Data()) d->SetShowSymbolID(ButtonChecked(m_chkShowSymbolID));
}

void CTickGeneralPage::OnSymbolKillFocus() {
  if (m_bBusy) return;
  CWnd* to = CWnd::GetFocus();
  // GetFocus gives null when the focus went to a window outside this thread. Neither that nor a
  // move to the Cancel button should start a lookup.
  if (!to || to->GetDlgCtrlID() == IDCANCEL) return;
  CString text;
  m_edSymbol.GetWindowText(text);
  if (text.IsEmpty()) return;
  // A text that can't be resolved brings the user back to the box.
  if (!ResolveBusy(text)) m_edSymbol.SetFocus();
}

// Settles the symbol box before the page is left; returning FALSE keeps this page active.
// ShowSymbol is handed along as the way to put the working copy's symbol back into the box.
BOOL CTickGeneralPage::OnKillActive() {
  const auto resolve = [this](const CString& text) { return ResolveBusy(text); };
  if (!LeaveSymbolBox(m_edSymbol, resolve, [this] { ShowSymbol(); })) return FALSE;
  return CModePropertyPage::OnKillActive();
}

void CTickGeneralPage::OnCancel() {
  // Set before the base handles the cancel, so that the symbol box losing focus while the sheet
  // closes doesn't start a lookup.
  m_bBusy = TRUE;
  CModePropertyPage::OnCancel();
}
