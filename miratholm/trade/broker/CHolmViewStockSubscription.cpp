/*
 * Builds a web address for the selected account and opens it in the user's browser, while an
 * embedded HTML window is kept laid out between the title band and the footer. A button click and
 * a WM_TRADE_REQUERY message take the same path: GetPageAddress reads the template from the
 * broker's settings, FormatSubscriptionAddress fills in the account, and OpenSubscriptionPage
 * passes the result on if it is a browser address. Layout hangs on a hidden placeholder: PlacePage
 * moves it under the title band, and PaintBackground reads it to know where the gradient ends.
 */
#include "miratholm/trade/broker/CHolmViewStockSubscription.h"

#include <algorithm>

#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/system/BrowserLauncher.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "platform/mfc/CMapWordToPtr.h"
#include "platform/xtp/XTPDrawHelpers.h"

IMPLEMENT_DYNCREATE(CHolmViewStockSubscription, CViewTitleBase)

namespace {

// Works byte by byte, so a multi-byte character becomes several "%XX" groups. The cast to unsigned
// char matters: byte A4 gives "%A4", where a sign-extended char would print as "%FFFFFFA4".
CString Encoded(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' || c == '_' ||
        c == '~') {
      out += static_cast<char>(c);
    } else {
      CString hex;
      hex.Format("%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

// For example "a?b=%s&n=%s" with account "12-345" gives "a?b=012&n=0000345".
CString FormatSubscriptionAddress(const CString& strTemplate, const CString& strAccount) {
  const int dash = strAccount.Find('-');
  if (strTemplate.IsEmpty() || dash < 0) return CString();
  CString left = strAccount.Left(dash), right = strAccount.Mid(dash + 1);
  while (left.GetLength() < 3) left = "0" + left;
  while (right.GetLength() < 7) right = "0" + right;
  const CString parts[2] = {Encoded(left), Encoded(right)};
  CString out;
  int used = 0;
  for (int i = 0; i < strTemplate.GetLength(); ++i) {
    // Once both parts are used, a further "%s" is copied as text. The length test lets a "%" at
    // the very end be copied without reading past it.
    if (used < 2 && strTemplate[i] == '%' && i + 1 < strTemplate.GetLength() && strTemplate[i + 1] == 's') {
      out += parts[used++];
      ++i;
      continue;
    }
    out += strTemplate[i];
  }
  return out;
}

constexpr UINT kPageWndId = 6934;
constexpr UINT kPagePlaceId = 669;

BEGIN_MESSAGE_MAP(CHolmViewStockSubscription, CViewTitleBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_BN_CLICKED(kQueryButtonId, OnOpenPage)
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryPage)
END_MESSAGE_MAP()

CHolmViewStockSubscription::CHolmViewStockSubscription() { m_bAutoQuery = false; }

// Defined here because unique_ptr needs the complete CGoxHtmlCtrl to delete it, and the header
// only declares that class.
CHolmViewStockSubscription::~CHolmViewStockSubscription() = default;

int CHolmViewStockSubscription::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTitleBase::OnCreate(lpcs) == -1) return -1;
  // The form's placeholder of the page: hidden, it only marks where the page begins.
  m_pagePlace.Create("", WS_CHILD, CRect(0, 0, 0, 0), this, kPagePlaceId);
  m_pPage = std::make_unique<CGoxHtmlCtrl>();
  // The window starts with no size; PlacePage gives it one later. Returning -1 makes the creation
  // of the view itself fail.
  return m_pPage->Create(CRect(0, 0, 0, 0), this, kPageWndId, 0, 0, WS_VISIBLE | WS_CLIPCHILDREN) ? 0 : -1;
}

void CHolmViewStockSubscription::OnDestroy() {
  CViewTitleBase::OnDestroy();
  // WM_DESTROY reaches a parent before its children, so the page may still have its window here.
  // The control object itself lives on until the view is deleted.
  if (m_pPage != nullptr && m_pPage->GetSafeHwnd() != nullptr) m_pPage->DestroyWindow();
}

void CHolmViewStockSubscription::OnSize(UINT nType, int cx, int cy) {
  CViewTitleBase::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  PlacePage();
}

int CHolmViewStockSubscription::UpdateDisplay() {
  PlacePage();
  return TRUE;
}

void CHolmViewStockSubscription::PlacePage() {
  // Layout can be asked for while there is no page window, before OnCreate has made it or after
  // OnDestroy.
  if (m_pPage == nullptr || m_pPage->GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  CWnd* place = GetDlgItem(kPagePlaceId);
  if (place == nullptr) return;
  // The placeholder follows the title band, whose height the title's layout decides.
  if (place == &m_pagePlace) place->MoveWindow(CRect(rc.left, GetTitleHeight(), rc.right, GetTitleHeight()), FALSE);
  CRect mark;
  place->GetWindowRect(&mark);
  ScreenToClient(&mark);
  rc.top = mark.top;
  rc.bottom -= GetFooterWndHeight();
  // In a very low view the footer would reach above the placeholder: height 100, title 80 and
  // footer 30 give top 80 and bottom 70, so the bottom becomes 80 and the page has no height.
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  m_pPage->MoveWindow(rc, TRUE);
}

void CHolmViewStockSubscription::PaintBackground(CDC* pDC, const CRect& rc) {
  CRect band = rc;
  if (CWnd* place = GetDlgItem(kPagePlaceId)) {
    CRect mark;
    place->GetWindowRect(&mark);
    ScreenToClient(&mark);
    // The band ends at the placeholder but not above its own top, so a repaint area lying wholly
    // below gives an empty band and not an inverted one.
    band.bottom = std::max(band.top, std::min(band.bottom, mark.top));
  }
  CXTPDrawHelpers::GradientFill(pDC, band, GetColor(6), GetColor(4), FALSE);
}

void CHolmViewStockSubscription::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CViewTitleBase::SetTradeService(pszServiceId, bConnected);
  if (!bConnected && m_pPage != nullptr && m_pPage->GetSafeHwnd() != nullptr) m_pPage->SetHtml("");
}

CString CHolmViewStockSubscription::GetPageAddress() const {
  CDealMgr* deal = DealMgr();
  const TradeAccount* account = GetSelectedAccount();
  if (deal == nullptr || account == nullptr) return CString();
  const CBrokerServiceInfo* info = GetBrokerServiceInfo(deal->GetActServiceTSID());
  const CString templ = info != nullptr ? info->GetViewSettingText(static_cast<WORD>(GetFooterId()), 2) : CString();
  return FormatSubscriptionAddress(templ, account->strId);
}

BOOL CHolmViewStockSubscription::OpenSubscriptionPage() {
  const CString address = GetPageAddress();
  // The tests run left to right, so the browser is not called for an empty or refused address.
  return !address.IsEmpty() && IsBrowserAddress(address) && OpenUrlInBrowser(address);
}

void CHolmViewStockSubscription::OnOpenPage() { OpenSubscriptionPage(); }

LRESULT CHolmViewStockSubscription::OnRequeryPage(WPARAM, LPARAM) {
  OpenSubscriptionPage();
  return 1;
}
