/*
 * Loads a filter page into an HTML control and passes what the user submits there to another
 * window. The filter lives in three strings: the constructor presets them, a history entry may
 * replace them, and the parent receives them before the page is loaded. A submission is then
 * checked, sent on synchronously and stored, and the page can ask for the stored filter at any
 * time. Colour and font changes refresh the style and reach the page as an OnSetCSS event.
 */
#include "miratholm/tick/child/CChequeRateHtmlWnd.h"

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CNavHistory.h"
#include "miratholm/docview/CgoxDoc.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickChartChequeRateHtmlWnd, CHtmlViewWnd)
IMPLEMENT_DYNCREATE(VURChequeRateDetailHtmlWnd, CTickChartChequeRateHtmlWnd)

BEGIN_MESSAGE_MAP(CTickChartChequeRateHtmlWnd, CHtmlViewWnd)
  ON_MESSAGE(0x604, OnColorSet)
  ON_COMMAND_RANGE(6105, 6107, OnFontCmd)
  ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontCmd)
END_MESSAGE_MAP()

namespace {
// The LPARAM points to a CString on the sender's stack. It is valid only while SendMessage runs,
// so a receiver must copy the text, and the message must not be posted.
constexpr UINT kFilterMsg = 0x700;
constexpr UINT kStrBadRange = 60311, kStrNoCategory = 60309, kStrNoKind = 60310;
}  // namespace

CTickChartChequeRateHtmlWnd::CTickChartChequeRateHtmlWnd()
    : m_strRange("10,1,30"), m_strCategories("1,2,3,4"), m_strKinds("1,2") {}

CString CTickChartChequeRateHtmlWnd::BuildUrl() {
  return GetCommonHost()->ExpandMacros("http://[Mirat.HTMLSERVER]/miratweb/goxv1.aspx?a=S&c=10", nullptr);
}

void CTickChartChequeRateHtmlWnd::SetFilterTexts(const CString& range, const CString& categories,
                                                 const CString& kinds) {
  m_strRange = range;
  m_strCategories = categories;
  m_strKinds = kinds;
}

CString CTickChartChequeRateHtmlWnd::GetFilterText() const {
  if (m_strRange.IsEmpty() || m_strCategories.IsEmpty() || m_strKinds.IsEmpty()) return CString();
  return m_strRange + "-" + m_strCategories + "-" + m_strKinds;
}

BOOL CTickChartChequeRateHtmlWnd::RestoreFilterTexts(const CString& kept) {
  CString pieces[3];
  int n = 0;
  // "10,1,30-1,2-1" has 13 characters: the pieces run from 0 to 7, 8 to 11 and 12 to 13, then
  // start becomes 14 and the loop ends. The pieces stay in locals until the count is known, so a
  // refused text leaves the members alone.
  for (int start = 0; start <= kept.GetLength();) {
    int end = kept.Find('-', start);
    if (end < 0) end = kept.GetLength();
    if (end > start) {
      if (n == 3) return FALSE;
      pieces[n++] = kept.Mid(start, end - start);
    }
    start = end + 1;
  }
  if (n != 3) return FALSE;
  SetFilterTexts(pieces[0], pieces[1], pieces[2]);
  return TRUE;
}

UINT CTickChartChequeRateHtmlWnd::CheckFilter(const CString& range, const CString& categories, const CString& kinds) {
  // SpanIncluding returns the leading run of allowed characters, so a shorter result means a
  // foreign one: "10,1,30" passes, while "10-30" stops after two of its five characters. The first
  // failing test decides the message.
  if (range.IsEmpty() || range.SpanIncluding("0123456789,").GetLength() != range.GetLength()) return kStrBadRange;
  if (categories.IsEmpty()) return kStrNoCategory;
  if (kinds.IsEmpty()) return kStrNoKind;
  return 0;
}

void CTickChartChequeRateHtmlWnd::ApplyFilter(const CString& range, const CString& categories, const CString& kinds) {
  // The two classes store at different moments. With KeepsRefusedFilter() the texts are stored
  // before the check and survive a refusal. Otherwise they are stored only after the send, so
  // while the target handles the message GetFilterText() still gives the previous filter, and the
  // handler must use the text it was sent.
  if (KeepsRefusedFilter()) SetFilterTexts(range, categories, kinds);
  if (const UINT wrong = CheckFilter(range, categories, kinds)) {
    GetCommonHost()->AppMessageBoxId(this, wrong, MB_OK | MB_ICONWARNING);
    return;
  }
  CString text = range + "-" + categories + "-" + kinds;
  // Without a live target nothing is sent, but the submission still counts as accepted and is
  // stored.
  if (CWnd* target = GetFilterTarget(); target && target->m_hWnd)
    target->SendMessage(kFilterMsg, 0, reinterpret_cast<LPARAM>(&text));
  if (!KeepsRefusedFilter()) SetFilterTexts(range, categories, kinds);
}

// The caller's string stays untouched when one of the three texts is empty. The layout message is
// posted, so it is handled after this call has returned to the page.
void CTickChartChequeRateHtmlWnd::GetFilter(CString& filter) {
  const CString text = GetFilterText();
  if (!text.IsEmpty()) filter = text;
  // The page asked: the control lays its page out again, as after a font change.
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl != nullptr && ctrl->GetSafeHwnd() != nullptr) ctrl->PostMessage(0x52D, 0, 0);
}

void CTickChartChequeRateHtmlWnd::OnInitialUpdate() {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!m_hWnd || !ctrl) return;
  // The page's calls come in through this object, so it is attached before Navigate. The filter is
  // restored before that too, so that a loading page which asks for it gets the kept one. A
  // history tag that does not split into three pieces leaves the present texts in force.
  ctrl->SetHtmlExternal(this);
  const CString url = BuildUrl();
  SetCurrentUrl(url);
  CString headers;
  GetUserKey(url, headers);
  UpdateFontStyle();
  ctrl->SetStandingHeaders(headers);
  // Going back to the view brings the filter its history entry kept.
  if (CgoxDoc* doc = GetDocument())
    if (CNavRecord* record = doc->GetNavHistory().GetCurrentRecord()) RestoreFilterTexts(record->GetUrlInfo().GetTag());
  // The list or chart starts from the page's filter.
  CString text = GetFilterText();
  if (CWnd* parent = GetParent(); parent && parent->m_hWnd && !text.IsEmpty())
    parent->SendMessage(kFilterMsg, 0, reinterpret_cast<LPARAM>(&text));
  ctrl->Navigate(url, 0, nullptr, headers, nullptr, 0);
  FireEvent("OnSetCSS");
}

LRESULT CTickChartChequeRateHtmlWnd::OnColorSet(WPARAM, LPARAM) {
  UpdateFontStyle();
  FireEvent("OnSetCSS");
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->Invalidate();
  return 0;
}

void CTickChartChequeRateHtmlWnd::OnFontCmd(UINT id) {
  CFontMgr2* fonts = GetFontMgr();
  const int before = GetFontSize();
  int size = kDefaultFontSize;
  // Without a font manager a step keeps the present size; the default size needs none.
  if (id != 6107) size = fonts ? fonts->StepFontSize(before, id == 6105 ? 1 : -1) : before;
  SetFontSize(size);
  // The size is read back after setting it, so a step that changes nothing causes no new layout.
  if (GetFontSize() == before || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  // The window keeps its size, so no WM_SIZE would come; the layout is run by hand with the
  // present client size.
  OnResize(rc.Width(), rc.Height());
  UpdateFontStyle();
  FireEvent("OnSetCSS");
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->PostMessage(CGoxHtmlCtrl::kMsgRecalcScroll, 0, 0);
}

void CTickChartChequeRateHtmlWnd::OnUpdateFontCmd(CCmdUI* pCmdUI) {
  CFontMgr2* fonts = GetFontMgr();
  if (pCmdUI->m_nID == 6107 || !fonts) pCmdUI->Enable(TRUE);
  else pCmdUI->Enable(fonts->CanStepFontSize(GetFontSize(), pCmdUI->m_nID == 6105));
}

// The base constructor has already set its own presets; these replace them.
VURChequeRateDetailHtmlWnd::VURChequeRateDetailHtmlWnd() { SetFilterTexts("10,1,180", "1,2,3,4,5", "1,2,1"); }

CString VURChequeRateDetailHtmlWnd::BuildUrl() {
  return GetCommonHost()->ExpandMacros("http://[Mirat.HTMLSERVER]/miratweb/goxv1.aspx?a=S&c=12", nullptr);
}

void VURChequeRateDetailHtmlWnd::SetTradeDate(const CString& date) {
  // The date is stored even before the control exists, so GetTradeDate() has it at once; the page
  // hears of it with the first call made after the control is created.
  m_strTradeDate = date;
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!ctrl || !ctrl->GetSafeHwnd()) return;
  FireEvent("chgTradeDateChange", {date});
  ctrl->Invalidate();
}
