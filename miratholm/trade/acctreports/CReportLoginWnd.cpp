#include "miratholm/trade/acctreports/CReportLoginWnd.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CReportFinanceQueryView.h"
#include "miratholm/trade/acctreports/CReportStoreQueryView.h"
#include "miratholm/trade/acctreports/CReportFXOPTOI.h"
#include "miratholm/trade/acctreports/CReportMatchViewFX.h"
#include "miratholm/trade/acctreports/CReportTransQuery.h"
#include "miratholm/trade/acctreports/CReportView.h"
#include "platform/mfc/CDC.h"

namespace {

// A text into a request field of width bytes: at most width - 1 characters, the rest zeros.
void PutField(char* field, size_t width, const CString& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.GetString(), std::min(width - 1, static_cast<size_t>(text.GetLength())));
}

CString EditText(CEdit& edit) {
  CString text;
  if (edit.GetSafeHwnd() != nullptr) edit.GetWindowText(text);
  return text;
}

void LogLine(const char* line) { GoxMainLog()(256).Write("%s", line); }

UINT NoticeMessage(WPARAM kind) {
  switch (kind) {
    case 1: return 50276;
    case 2: case 9: return 50308;
    case 3: return 57607;
    case 4: return 57606;
    case 5: return 50304;
    default: return 0;
  }
}

UINT StatusMessage(int status) {
  switch (status) {
    case 7: return 50300;
    case 8: return 50301;
    case 9: return 50302;
    case 10: return 57604;
    case 12: return 50303;
    default: return 0;
  }
}

}  // namespace

CString ReportText(UINT nId) {
  CString text;
  text.LoadString(nId);
  return text;
}

void ReadReportService(CString* title, CString* branch) {
  title->Empty();
  branch->Empty();
  VORN_DRIX_INFO info;
  if (!VornIsLogin() || !VornGetDrixInfo(&info)) return;
  *title = info.strTitle;
  *branch = info.strBranchID;
}

void JoinReportNotices(HWND hWnd, BOOL bJoin) {
  CStockMgr* stocks = CStockMgr::Get();
  if (stocks == nullptr || hWnd == nullptr) return;
  if (bJoin) stocks->AddNotifyWnd(hWnd);
  else stocks->RemoveNotifyWnd(hWnd);
}

// ---- The edits ---------------------------------------------------------------------------------

BOOL CReportLoginEdit::PreTranslateMessage(MSG* pMsg) {
  auto* panel = dynamic_cast<CReportLoginWnd*>(GetParent());
  if (panel != nullptr && pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_RETURN) return panel->PreTranslateMessage(pMsg);
    if (pMsg->wParam != VK_ESCAPE) panel->SetTyped();
  }
  return CEdit::PreTranslateMessage(pMsg);
}

COLORREF CReportLoginWnd::GetBackColor() {
  CColorScheme* scheme = GetSafeHwnd() != nullptr ? GetPaintHost()->GetColorScheme(this) : nullptr;
  return scheme != nullptr ? scheme->GetColor(20) : RGB(236, 240, 246);
}

COLORREF CReportLoginWnd::GetInkColor() {
  CColorScheme* scheme = GetSafeHwnd() != nullptr ? GetPaintHost()->GetColorScheme(this) : nullptr;
  return scheme != nullptr ? scheme->GetColor(335) : RGB(20, 40, 80);
}

// ---- The buttons -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CReportLoginButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CReportLoginButton::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bPressed = TRUE;
  Invalidate(TRUE);
  CButton::OnLButtonDown(nFlags, point);
}

void CReportLoginButton::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bPressed = FALSE;
  Invalidate(TRUE);
  CButton::OnLButtonUp(nFlags, point);
}

void CReportLoginButton::OnSetFocus(CWnd* pOldWnd) {
  m_bFocused = TRUE;
  Invalidate();
  CButton::OnSetFocus(pOldWnd);
}

void CReportLoginButton::OnKillFocus(CWnd* pNewWnd) {
  m_bFocused = FALSE;
  Invalidate();
  CButton::OnKillFocus(pNewWnd);
}

void CReportLoginButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* dc = lpDrawItemStruct != nullptr ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
  if (dc == nullptr) return;
  auto* panel = dynamic_cast<CReportLoginWnd*>(GetParent());
  const CRect rc(lpDrawItemStruct->rcItem);
  dc->SetBkMode(TRANSPARENT);
  dc->FillSolidRect(rc, panel != nullptr ? panel->GetBackColor() : ::GetSysColor(COLOR_BTNFACE));
  const BOOL disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
  dc->SetTextColor(disabled ? ::GetSysColor(COLOR_GRAYTEXT) : panel != nullptr ? panel->GetInkColor() : ::GetSysColor(COLOR_BTNTEXT));
  CFont* old = dc->SelectObject(GetFont());
  CString text;
  GetWindowText(text);
  CRect inner = rc;
  dc->DrawText(text, inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old != nullptr) dc->SelectObject(old);
  // Flat in the grey of the text, sunken while pressed, raised with the focus.
  switch (GetDrawState()) {
    case 1: dc->Draw3dRect(rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT)); break;
    case 2: dc->Draw3dRect(rc, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW)); break;
    default: dc->Draw3dRect(rc, ::GetSysColor(COLOR_GRAYTEXT), ::GetSysColor(COLOR_GRAYTEXT)); break;
  }
}

// ---- The panel ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CReportLoginWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_BN_CLICKED(CReportLoginWnd::kOk, OnOkButton)
ON_BN_CLICKED(CReportLoginWnd::kPwdPage, OnPwdPageButton)
ON_BN_CLICKED(CReportLoginWnd::kClear, OnClearButton)
ON_EN_CHANGE(CReportLoginWnd::kAccount, OnAccountChange)
ON_MESSAGE(WM_DRIX_NOTIFY, OnNotify482)
ON_MESSAGE(kMsgReportLoginFocus, OnFocusMsg)
ON_MESSAGE(kMsgReportLoginCancel, OnCancelMsg)
ON_MESSAGE(kMsgReportStyleChanged, OnStyleChanged)
ON_MESSAGE(kMsgReportDisplayChanged, OnDisplayChanged)
END_MESSAGE_MAP()

CReportLoginWnd::CReportLoginWnd() = default;

CReportLoginWnd::~CReportLoginWnd() {
  if (m_bBusy) DrixRelease(m_nHandle);
}

int CReportLoginWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The font manager's text font at the largest size of its size table.
  LOGFONT lf{};
  lf.lfHeight = -kLoginFontSize;
  lf.lfCharSet = DEFAULT_CHARSET;
  CFontRef* ref = nullptr;
  if (CFontMgr2* fonts = GetFontMgr(); fonts != nullptr && fonts->GetTextFont(fonts->GetMaxFontSize2(), &ref) &&
                                       ref != nullptr && ref->GetHFont() != nullptr)
    ::GetObject(ref->GetHFont(), sizeof lf, &lf);
  m_font.CreateFontIndirect(&lf);
  // Each edit sits in a bordered frame one pixel wider all round.
  for (int i = 0; i < 4; ++i)
    if (!m_frames[i].Create("", WS_CHILD | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), this, kFrameFirst + i)) return -1;
  for (int i = 0; i < 4; ++i) {
    const DWORD style = WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (i > 0 ? ES_PASSWORD : 0);
    if (!m_edits[i].Create(style, CRect(0, 0, 0, 0), this, kAccount + i)) return -1;
    m_edits[i].SetFont(&m_font);
  }
  // The account has seven digits; a password is taken as long as the user types it.
  m_edits[0].SetLimitText(7);
  for (int i = 1; i < 4; ++i) m_edits[i].SetLimitText(64);
  const struct {
    CButton* button;
    UINT id, text;
  } buttons[] = {{&m_ok, kOk, 50248}, {&m_pwdPage, kPwdPage, 50249}, {&m_clear, kClear, 50250}};
  for (const auto& b : buttons) {
    if (!b.button->Create(ReportText(b.text), WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, b.id))
      return -1;
    b.button->SetFont(&m_font);
  }
  return 0;
}

void CReportLoginWnd::OnDestroy() {
  WipePasswords();
  CWnd::OnDestroy();
}

void CReportLoginWnd::SetTitle(const CString& title) {
  m_strTitle = title;
  static const UINT kCaptions[2][4] = {{50242, 50243, 0, 0}, {50244, 50245, 50246, 50247}};
  for (int i = 0; i < 4; ++i) m_captions[i] = kCaptions[m_nMode][i] != 0 ? ReportText(kCaptions[m_nMode][i]) : CString();
  Layout();
}

void CReportLoginWnd::ClearEntries() {
  for (auto& e : m_edits)
    if (e.GetSafeHwnd() != nullptr) e.SetWindowText("");
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CReportLoginWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx > 0 && cy > 0) {
    Layout();
    Invalidate();
  }
}

// A centred form: the title frame, then one row per field (caption left of the centre, edit
// right of it, as wide as the wider of the first two captions), then the three buttons one row
// below the last row shown, the page button in the middle under the title frame.
void CReportLoginWnd::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_font);
  auto measure = [&](const CString& text) {
    CRect r(0, 0, 0, 0);
    dc.DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE);
    return r.Size();
  };
  const CSize title = measure(m_strTitle), c1 = measure(m_captions[0]), c2 = measure(m_captions[1]), c3 = measure(m_captions[2]);
  const int w = std::max<int>(c1.cx, c2.cx);
  const int h = std::max<int>(c1.cy, c2.cy);
  const int cx = (client.left + client.right) / 2;
  m_rcTitle = CRect(cx - w, client.top + h, cx + w, client.top + h + h + title.cy);
  const int heights[4] = {c1.cy, c2.cy, c3.cy, c3.cy};
  const int rows = m_nMode == 1 ? 4 : 2;
  CRect edits[4];
  int above = m_rcTitle.bottom;
  for (int i = 0; i < 4; ++i) {
    const int top = above + h;
    m_rcCaption[i] = CRect(cx - w, top, cx, top + heights[i]);
    edits[i] = CRect(cx, top, cx + w, top + heights[i]);
    above = m_rcCaption[i].bottom;
    if (m_frames[i].GetSafeHwnd() != nullptr) {
      CRect frame = edits[i];
      frame.InflateRect(1, 1);
      m_frames[i].MoveWindow(frame);
      m_frames[i].ShowWindow(i < rows ? SW_SHOW : SW_HIDE);
    }
    if (m_edits[i].GetSafeHwnd() != nullptr) {
      m_edits[i].MoveWindow(edits[i]);
      if (m_frames[i].GetSafeHwnd() != nullptr)
        m_edits[i].SetWindowPos(&m_frames[i], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      m_edits[i].ShowWindow(i < rows ? SW_SHOW : SW_HIDE);
    }
  }
  // The buttons one row height under the last row shown, their room following their texts.
  const CRect& last = edits[rows - 1];
  CString texts[3];
  CButton* buttons[] = {&m_ok, &m_pwdPage, &m_clear};
  for (int i = 0; i < 3; ++i)
    if (buttons[i]->GetSafeHwnd() != nullptr) buttons[i]->GetWindowText(texts[i]);
  const CSize t1 = measure(texts[0]), t2 = measure(texts[1]), t3 = measure(texts[2]);
  const int p = t3.cy / 2;
  const int c = (m_rcTitle.left + m_rcTitle.right) / 2;
  const int top = last.bottom + last.Height(), bottom = top + t2.cy + 2 * p;
  const CRect middle(c - t2.cx / 2 - p, top, c + t2.cx / 2 + p, bottom);
  int g3 = (m_rcTitle.right - c) - 3 * p - t2.cx / 2 - t3.cx;
  if (g3 <= 0) g3 = t2.cx / 4;
  int g1 = (c - m_rcTitle.left) - 3 * p - t2.cx / 2 - t1.cx;
  if (g1 <= 0) g1 = t2.cx / 4;
  const CRect right(middle.right + g3, top, middle.right + g3 + t3.cx + 2 * p, bottom);
  const CRect left(middle.left - g1 - (t1.cx + 2 * p), top, middle.left - g1, bottom);
  const CRect places[3] = {left, middle, right};
  for (int i = 0; i < 3; ++i)
    if (buttons[i]->GetSafeHwnd() != nullptr) buttons[i]->MoveWindow(places[i]);
  m_nRowHeight = h;
  dc.SelectObject(old);
}

void CReportLoginWnd::OnPaint() {
  // An empty account edit offers the account kept from the last report login again.
  const ReportLogin kept = GetReportLogin(this);
  if (m_edits[0].GetSafeHwnd() != nullptr && m_edits[0].GetWindowTextLength() == 0 && !kept.account.IsEmpty())
    m_edits[0].SetWindowText(kept.account);
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, GetBackColor());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetInkColor());
  CPen pen(PS_SOLID, 1, GetInkColor());
  CPen* oldPen = dc.SelectObject(&pen);
  // The frame line runs half a row above the title frame's edges.
  const int lift = m_nRowHeight / 2;
  dc.MoveTo(m_rcTitle.left, m_rcTitle.top - lift);
  dc.LineTo(m_rcTitle.right, m_rcTitle.top - lift);
  dc.LineTo(m_rcTitle.right, m_rcTitle.bottom - lift);
  dc.LineTo(m_rcTitle.left, m_rcTitle.bottom - lift);
  dc.LineTo(m_rcTitle.left, m_rcTitle.top - lift);
  dc.SelectObject(oldPen);
  // The hint under the buttons, centred on the panel, in the device's own font.
  const CString hintText = m_nMode == 0 ? ReportText(50251) : m_nMode == 1 ? ReportText(50252) : CString();
  CRect ok;
  if (m_ok.GetSafeHwnd() != nullptr) {
    m_ok.GetWindowRect(&ok);
    ScreenToClient(&ok);
  }
  const CRect hint(client.CenterPoint().x - dc.GetTextExtent(hintText).cx / 2, ok.bottom + 80, client.right, client.bottom);
  dc.DrawText(hintText, CRect(hint), DT_LEFT | DT_TOP);
  CFont* old = dc.SelectObject(&m_font);
  CRect title = m_rcTitle;
  dc.DrawText(m_strTitle, title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const int rows = m_nMode == 1 ? 4 : 2;
  for (int i = 0; i < rows; ++i) {
    CRect r = m_rcCaption[i];
    dc.DrawText(m_captions[i], r, DT_LEFT | DT_TOP | DT_SINGLELINE);
  }
  dc.SelectObject(old);
}

void CReportLoginWnd::Tell(UINT nId) { GetCommonHost()->AppMessageBoxId(this, nId, 0); }

void CReportLoginWnd::OnOK() {
  if (m_bBusy) return;
  m_bTyped = FALSE;
  CString account = EditText(m_edits[0]), normal;
  if (NormalizeReportAccount(account, normal)) m_edits[0].SetWindowText(normal);
  account = normal;
  if (account.IsEmpty()) {
    Tell(57605);
    SetFocusIndex(1);
    return;
  }
  CWnd* focus = CWnd::GetFocus();
  const HWND f = focus != nullptr ? focus->GetSafeHwnd() : nullptr;
  if (m_nMode == 0) {
    // Enter in the account edit of an empty password moves on to the password.
    if (f == m_edits[0].GetSafeHwnd() && m_edits[1].GetWindowTextLength() == 0) {
      SetFocusIndex(2);
      return;
    }
  } else {
    // The change walks from the focused field: nothing to walk from without one.
    if (f == nullptr) return;
    for (int i = 0; i < 3; ++i) {
      if (f == m_edits[i].GetSafeHwnd() && m_edits[i + 1].GetWindowTextLength() == 0) {
        SetFocusIndex(i + 2);
        return;
      }
    }
    CString fresh = EditText(m_edits[2]), confirm = EditText(m_edits[3]);
    const BOOL same = fresh == confirm;
    WipeText(fresh);
    WipeText(confirm);
    if (!same) {
      Tell(50277);
      SetFocusIndex(4);
      return;
    }
  }
  m_strAccount = account;
  SendRequest();
}

void CReportLoginWnd::SendRequest() {
  CString title, branch;
  ReadReportService(&title, &branch);
  CString password = EditText(m_edits[1]);
  BOOL sent = FALSE;
  unsigned long handle = 0;
  if (m_nMode == 0) {
    LogLine("Send Login account Message to Server");
    DrixParamVerify p{};
    PutField(p.szTitle, sizeof p.szTitle, title);
    PutField(p.szBranch, sizeof p.szBranch, branch);
    PutField(p.szAccount, sizeof p.szAccount, m_strAccount);
    PutField(p.szUser, sizeof p.szUser, ReportUserName());
    // The password goes whole with the request; the record's own field stays empty.
    sent = DrixVerifyCode(&p, password, &handle);
  } else {
    LogLine("Send Modify account Message to Server");
    DrixParamChangePwd p{};
    PutField(p.szTitle, sizeof p.szTitle, title);
    PutField(p.szBranch, sizeof p.szBranch, branch);
    PutField(p.szAccount, sizeof p.szAccount, m_strAccount);
    CString fresh = EditText(m_edits[2]);
    sent = DrixChangePwdCodes(&p, password, fresh, &handle);
    WipeText(fresh);
  }
  WipeText(password);
  WipePasswords();
  if (!sent) {
    Tell(50276);
    SetFocusIndex(1);
    return;
  }
  m_nHandle = handle;
  m_bBusy = TRUE;
  for (CButton* b : {&m_ok, &m_pwdPage, &m_clear}) b->EnableWindow(FALSE);
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(ReportText(50275).GetString()));
}

void CReportLoginWnd::WipePasswords() {
  for (int i = 1; i < 4; ++i) {
    if (m_edits[i].GetSafeHwnd() == nullptr) continue;
    // Overwrite what the edit holds before emptying it.
    const int n = m_edits[i].GetWindowTextLength();
    if (n > 0) m_edits[i].SetWindowText(CString('*', n));
    m_edits[i].SetWindowText("");
  }
}

LRESULT CReportLoginWnd::OnRequestNotify(WPARAM wParam, LPARAM lParam) {
  LogLine("Get Server Notify");
  if (!m_bBusy || static_cast<unsigned long>(lParam) != m_nHandle) return 0;
  int focus = 1;
  if (wParam != DRIX_NOTICE_ANSWER) {
    if (const UINT id = NoticeMessage(wParam)) Tell(id);
    EndRequest(focus);
    return 1;
  }
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
  int status = -1;
  if (m_nMode == 0) {
    IDrixVerify* answer = nullptr;
    if (DrixGetInterfaceVerify(m_nHandle, &answer) && answer != nullptr) {
      if (const DrixVerifyResult* r = answer->GetResult()) status = r->nStatus;
      else Tell(50273);
    }
  } else {
    IDrixChangePasswd* answer = nullptr;
    if (DrixGetInterfaceChangePasswd(m_nHandle, &answer) && answer != nullptr) status = answer->GetStatus();
  }
  if (status == DRIX_STATUS_OK) {
    if (m_nMode == 0) {
      SetReportLogin(this, ReportLogin{m_strAccount, TRUE});
    } else {
      Tell(50309);
    }
    m_edits[0].SetWindowText("");
    EndRequest(focus);
    if (CWnd* parent = GetParent()) parent->PostMessage(kMsgReportLoginDone, 0, 0);
    return 1;
  }
  if (status == DRIX_STATUS_LOCKED) focus = 2;
  if (const UINT id = StatusMessage(status)) Tell(id);
  EndRequest(focus);
  return 1;
}

void CReportLoginWnd::EndRequest(int nFocus) {
  DrixRelease(m_nHandle);
  m_bBusy = FALSE;
  for (CButton* b : {&m_ok, &m_pwdPage, &m_clear}) b->EnableWindow(TRUE);
  SetFocusIndex(nFocus);
}

void CReportLoginWnd::OnClearButton() {
  ClearEntries();
  WipePasswords();
  // The kept account is forgotten too: it is not offered again.
  SetReportLogin(this, ReportLogin{});
  SetFocusIndex(1);
}

// The change of password: the report login of the panel's main frame ends (the account must be
// proven again afterwards) and the report service's password page opens in that frame (its
// open-address message, 0x5F4), where the configuration names one. A panel outside a main frame
// has no report login to end.
void CReportLoginWnd::OnPwdPageButton() {
  CFrameWnd* owner = GetPaintHost()->FindOwnerFrame(this);
  if (owner == nullptr) return;
  SetReportLogin(this, ReportLogin{});
  CString url;
  if (GetCommonHost()->GetChangePwdFuncUrl(url) && !url.IsEmpty() && owner->GetSafeHwnd() != nullptr)
    owner->SendMessage(kMsgFrameOpenUrl, reinterpret_cast<WPARAM>(&url), 0);
}

LRESULT CReportLoginWnd::OnCancelMsg(WPARAM, LPARAM) {
  if (m_bBusy) {
    // The answer of a cancelled request changes nothing: its handle is gone.
    DrixRelease(m_nHandle);
    m_nHandle = 0;
    m_bBusy = FALSE;
    for (CButton* b : {&m_ok, &m_pwdPage, &m_clear}) b->EnableWindow(TRUE);
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
  } else {
    OnPwdPageButton();
  }
  return 0;
}

void CReportLoginWnd::OnAccountChange() {
  if (!m_edits[0].IsWindowVisible()) return;
  if (CWnd::GetFocus() != &m_edits[0] && (CWnd::GetFocus() == nullptr || CWnd::GetFocus()->GetSafeHwnd() != m_edits[0].GetSafeHwnd()))
    return;
  if (m_bTyped) {
    m_bTyped = FALSE;
    if (m_edits[0].GetWindowTextLength() == 7) SetFocusIndex(2);
    return;
  }
  // A change not typed (pasted, or the kept account offered again): the account is selected.
  SetFocusIndex(1);
}

// The frame's colours changed: the buttons and the panel paint in the new ones.
LRESULT CReportLoginWnd::OnStyleChanged(WPARAM, LPARAM) {
  for (CButton* b : {&m_ok, &m_pwdPage, &m_clear})
    if (b->GetSafeHwnd() != nullptr) b->Invalidate();
  Invalidate();
  return 0;
}

LRESULT CReportLoginWnd::OnDisplayChanged(WPARAM, LPARAM) {
  Invalidate();
  return 0;
}

LRESULT CReportLoginWnd::OnFocusMsg(WPARAM, LPARAM) {
  SetFocusIndex(0);
  return 0;
}

void CReportLoginWnd::SetFocusIndex(int nIndex) {
  if (nIndex != 0) m_nFocus = nIndex;
  else if (m_nFocus >= 5) m_nFocus = 1;
  if (m_nFocus >= 1 && m_nFocus <= 4) {
    CEdit& e = m_edits[m_nFocus - 1];
    if (e.GetSafeHwnd() == nullptr) return;
    e.SetFocus();
    e.SetSel(0, -1);
    e.SendMessage(EM_SCROLLCARET, 0, 0);
  } else {
    CButton* buttons[] = {&m_ok, &m_pwdPage, &m_clear};
    if (buttons[m_nFocus - 5]->GetSafeHwnd() != nullptr) buttons[m_nFocus - 5]->SetFocus();
  }
}

BOOL CReportLoginWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_RETURN) {
      OnOK();
      return TRUE;
    }
    if (pMsg->wParam == VK_MULTIPLY) {
      OnClearButton();
      return TRUE;
    }
    if (pMsg->wParam == VK_TAB) {
      const int rows = m_nMode == 1 ? 4 : 2;
      const BOOL back = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
      // The order: the shown edits, then the three buttons.
      int order[7], n = 0;
      for (int i = 1; i <= rows; ++i) order[n++] = i;
      for (int i = 5; i <= 7; ++i) order[n++] = i;
      int at = -1;
      CWnd* focus = CWnd::GetFocus();
      for (int i = 0; i < n; ++i) {
        const int idx = order[i];
        const HWND h = idx <= 4 ? m_edits[idx - 1].GetSafeHwnd() : (idx == 5 ? m_ok : idx == 6 ? m_pwdPage : m_clear).GetSafeHwnd();
        if (focus != nullptr && focus->GetSafeHwnd() == h) at = i;
      }
      // From a control outside the panel's order Tab starts at the account; Shift+Tab stays.
      if (at < 0) {
        if (!back && focus != nullptr) SetFocusIndex(1);
      } else {
        SetFocusIndex(order[(at + (back ? n - 1 : 1)) % n]);
      }
      return TRUE;
    }
  }
  if (pMsg->message == WM_SYSKEYDOWN) {
    // Alt and the field's letter: account, password, new password (the change page's only).
    const int index = pMsg->wParam == 'A' ? 1 : pMsg->wParam == 'P' ? 2 : pMsg->wParam == 'N' && m_nMode == 1 ? 3 : 0;
    if (index != 0) {
      SetFocusIndex(index);
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// ---- The password page --------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CLoginChDataView, CChildViewWnd)

BEGIN_MESSAGE_MAP(CLoginChDataView, CChildViewWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_DRIX_NOTIFY, OnDrixNotify)
ON_COMMAND(6490, OnEscape)
END_MESSAGE_MAP()

BOOL CLoginChDataView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CChildViewWnd::PreCreateWindow(cs);
}

void CLoginChDataView::OnEscape() {
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.SendMessage(kMsgReportLoginCancel, 0, 0);
}

int CLoginChDataView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
  JoinReportNotices(m_hWnd, TRUE);
  if (!m_panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kPanelId)) return -1;
  m_panel.SetMode(1);
  m_panel.SetTitle(ReportText(42163));
  return 0;
}

void CLoginChDataView::OnDestroy() {
  JoinReportNotices(m_hWnd, FALSE);
  CChildViewWnd::OnDestroy();
}

void CLoginChDataView::OnSize(UINT nType, int cx, int cy) {
  CChildViewWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_panel.GetSafeHwnd() != nullptr) m_panel.MoveWindow(0, 0, cx, cy);
}

LRESULT CLoginChDataView::OnDrixNotify(WPARAM wParam, LPARAM lParam) {
  return m_panel.GetSafeHwnd() != nullptr ? m_panel.OnRequestNotify(wParam, lParam) : 0;
}

BOOL CLoginChDataView::PreTranslateMessage(MSG* pMsg) {
  if (m_panel.GetSafeHwnd() != nullptr) {
    if (pMsg->hwnd == m_panel.m_hWnd || ::IsChild(m_panel.m_hWnd, pMsg->hwnd)) return FALSE;
    if (m_panel.PreTranslateMessage(pMsg)) return TRUE;
  }
  return CChildViewWnd::PreTranslateMessage(pMsg);
}

void RegisterAccountReportViews() {
  SetModuleViewClass(CLoginChDataView::kModule, RUNTIME_CLASS(CLoginChDataView));
  SetModuleViewClass(CReportView::kModule, RUNTIME_CLASS(CReportView));
  SetModuleViewClass(CReportFinanceQueryView::kModule, RUNTIME_CLASS(CReportFinanceQueryView));
  SetModuleViewClass(CReportStoreQueryView::kModule, RUNTIME_CLASS(CReportStoreQueryView));
  SetModuleViewClass(CReportTransQuery::kModule, RUNTIME_CLASS(CReportTransQuery));
  SetModuleViewClass(CReportFXOPTOI::kModule, RUNTIME_CLASS(CReportFXOPTOI));
  SetModuleViewClass(CReportMatchViewFX::kModule, RUNTIME_CLASS(CReportMatchViewFX));
}
