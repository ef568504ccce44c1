/*
 * Hosts a browser control that fills the view and reloads its page with freshly made headers.
 * OnCreate opens the browser on a blank page, DoPropExchange supplies the address, and each
 * OnInitialUpdate builds the headers and navigates. The unique_ptr owns the browser object, while
 * its window is destroyed explicitly before the object goes.
 */
#include "miratholm/trade/view/CViewCustomHome.h"

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUtil/CEncryptEngine.h"
#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "miratholm/common/store/TradeScreenKeys.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "platform/xtp/XTPDrawHelpers.h"
#include "platform/xtp/CXTPPropExchange.h"

IMPLEMENT_DYNCREATE(CViewCustomHome, CViewBase)

namespace {

constexpr char kBlank[] = "about:blank";
// The seed text mixed into the code is a setting of the installation, never a constant here.
constexpr char kSettingsSection[] = "CustomHome";
constexpr char kSeedSetting[] = "SeedText";

CString SeedSetting() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->GetProfileString(kSettingsSection, kSeedSetting, "") : CString();
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewCustomHome, CViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
END_MESSAGE_MAP()

CViewCustomHome::CViewCustomHome() = default;

CViewCustomHome::~CViewCustomHome() = default;

int CViewCustomHome::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // A view without its browser still lives: it only shows no page.
  CreateBrowser(this, CString());
  return 0;
}

void CViewCustomHome::OnDestroy() {
  // The browser's window is taken down while its parent still exists.
  DestroyBrowser();
  CWnd::OnDestroy();
}

void CViewCustomHome::OnSize(UINT nType, int cx, int cy) {
  CViewBase::OnSize(nType, cx, cy);
  // A size message can come before the browser exists, and a minimised window reports a size of
  // zero; both are ignored.
  if (cx > 0 && cy > 0 && m_pBrowser && m_pBrowser->GetSafeHwnd()) m_pBrowser->MoveWindow(0, 0, cx, cy);
}

BOOL CViewCustomHome::CreateBrowser(CWnd* pParent, const CString& strUrl) {
  // Dropping the previous browser first keeps the view to one at a time.
  DestroyBrowser();
  if (pParent == nullptr) pParent = GetParentFrame();
  if (pParent == nullptr) return FALSE;
  CRect rc;
  pParent->GetClientRect(&rc);
  auto browser = std::make_unique<CGoxHtmlCtrl>();
  if (!browser->Create(pParent, rc, kCustomHomeBrowserId)) return FALSE;
  // The member is set only after the window was created, so a failed creation leaves the view
  // without a browser.
  m_pBrowser = std::move(browser);
  // The result is the navigation's, so FALSE is also possible with a living browser.
  return m_pBrowser->Navigate2(strUrl.IsEmpty() ? kBlank : strUrl, 2, nullptr, nullptr, nullptr, 0);
}

void CViewCustomHome::DestroyBrowser() {
  if (m_pBrowser && m_pBrowser->GetSafeHwnd()) m_pBrowser->DestroyWindow();
  m_pBrowser.reset();
}

void CViewCustomHome::DoPropExchange(CXTPPropExchange* pPX) {
  // Once an address is set, later exchanges change neither it nor the service type.
  if (pPX == nullptr || !pPX->IsLoading() || !m_strUrl.IsEmpty()) return;
  PX_String(pPX, TradeScreenKey::ViewUrl, m_strUrl, "");
  PX_DWord(pPX, TradeScreenKey::ServiceType, m_dwServiceType, 0);
  // The blank page also counts as an address, so the guard above turns away the next exchange.
  if (m_strUrl.IsEmpty()) m_strUrl = kBlank;
}

void CViewCustomHome::PaintBackground(CDC* pDC, const CRect& rc) {
  CXTPDrawHelpers::GradientFill(pDC, rc, GetColor(6), GetColor(4), FALSE);
}

CString CViewCustomHome::FormatHeaders(const CString& strUser, const CString& strTime, const CString& strCode) {
  CString headers;
  headers.Format("%s: %s\r\n%s: %s\r\n%s: %s\r\n", "Morv-USER", strUser.GetString(), "Morv-TIME", strTime.GetString(),
                 "Morv-CODE", strCode.GetString());
  return headers;
}

CString CViewCustomHome::MakeCode(const CString& strUser, const CString& strTime, const CString& strSeedText) {
  if (strSeedText.IsEmpty()) return CString();
  CEncryptEngine engine;
  if (engine.Init() != ENC_OK) return CString();
  CEncryptSeed seed;
  // The time text is part of the seed, so the code depends on the time as well as on the user.
  if (engine.GenSeed(strTime + strSeedText, seed) != ENC_OK) return CString();
  CString cipher;
  if (engine.EncryptMessage(seed, strUser, cipher) < 0) return CString();
  char* encoded = CUrlEncoder::Encode(cipher);
  // Copied into a CString before the encoder's buffer is freed.
  const CString code = encoded != nullptr ? CString(encoded) : CString();
  CUrlEncoder::Free(encoded);
  return code;
}

CString CViewCustomHome::BuildHeaders() const {
  CString user;
  if (CDealMgr* deal = DealMgr()) {
    if (ITSObject* ts = deal->GetTSObject(deal->GetActServiceTSID())) {
      // The user text is capped at 511 characters; without a service object it stays empty.
      user = ts->GetLoginUID().Left(511);
      // Gives back the reference GetTSObject handed out.
      ts->Release();
    }
  }
  char time[1024] = "";
  // A failed call may have left something in the buffer, so it is emptied again.
  if (!VornGetUserInfo(13, time, sizeof time)) time[0] = 0;
  // The code is made from the same user and time texts that travel beside it, so the three headers
  // belong together.
  return FormatHeaders(user, time, MakeCode(user, time, SeedSetting()));
}

BOOL CViewCustomHome::NavigateTo(const CString& strUrl, const CString& strHeaders) {
  return m_pBrowser && m_pBrowser->GetSafeHwnd() ? m_pBrowser->Navigate2(strUrl, 2, nullptr, strHeaders, nullptr, 0) : FALSE;
}

void CViewCustomHome::OnInitialUpdate() {
  CViewBase::OnInitialUpdate();
  CRect rc;
  GetWindowRect(&rc);
  // A view without area or browser loads nothing, and no headers are built for it.
  if (rc.IsRectEmpty() || !m_pBrowser) return;
  // Every showing of the tab loads the page again with the headers of this moment.
  NavigateTo(m_strUrl.IsEmpty() ? CString(kBlank) : m_strUrl, BuildHeaders());
}
