// Codes typed into the symbol box: the short forms of the report codes, the frame's quick codes
// that choose a desktop, commands for the current page view, and symbols written as typed codes.
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageViewWnd.h"

namespace {

// The code set of the frame's quick codes and that of the report codes' short forms.
constexpr int kFrameCodeSet = 2;
constexpr int kReportCodeSet = 6;

int KeyboardVariant() { return GetSysParam().GetKeyBoardType() > 0 ? 1 : 0; }

}  // namespace

BOOL ClassifyTypedCode(const CString& strText, int* pKind) {
  int kind = -1;
  BOOL typed = FALSE;
  const int n = strText.GetLength();
  if (n > 0) {
    if (strText[0] == '.' && n >= 3) {
      kind = 0;
      typed = TRUE;
    } else if (strText[0] == (GetSysParam().GetKeyBoardType() > 0 ? '/' : '*') && n >= 2) {
      kind = n >= 3 ? 1 : 2;
      typed = TRUE;
    }
  }
  if (pKind != nullptr) *pKind = kind;
  return typed;
}

void CMainFrame::ReloadQuickCodes() { m_quickCodes.LoadCodeSet(kFrameCodeSet, KeyboardVariant()); }

BOOL CMainFrame::LookupReportQuickCode(LPCSTR szText, CString& strCode) {
  strCode.Empty();
  CQuickCodeMap codes;
  codes.LoadCodeSet(kReportCodeSet, KeyboardVariant());
  return codes.TranslateCode(szText, strCode);
}

BOOL CMainFrame::IsDrixReportCode(int nCode) {
  ICommonHost* host = GetCommonHost();
  if (!host->HasApp() || host->GetRunMode() == 0) return FALSE;
  switch (nCode) {
    case 891:
    case 893:
    case 895:
    case 981:
    case 983:
    case 985:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CMainFrame::RunTypedCode(const CString& strText, int nKind, int nSourceId) {
  CString key = strText;
  switch (nKind) {
    case 0: {
      const CString rest = strText.Mid(strText.Find('.') + 1);
      if (rest.IsEmpty()) return FALSE;
      // A digit after the dot: the exchange's own code, dot included.
      key = rest[0] >= '0' && rest[0] <= '9' ? strText : rest;
      break;
    }
    case 1: {
      // The current view's hosted window takes the command first.
      auto* view = dynamic_cast<CgoxView*>(GetCurrentView());
      CChildViewWnd* hosted = view != nullptr ? view->GetChildViewWnd() : nullptr;
      if (hosted != nullptr && hosted->HandleTypedCommand(strText)) return TRUE;
      break;
    }
    case 2: {
      int index = -1;
      if (m_quickCodes.Lookup(strText, index)) {
        SendMessage(WM_COMMAND, MAKEWPARAM(kCmdFirstDesktop + index, 0), 0);
        return TRUE;
      }
      break;
    }
    default:
      return TRUE;
  }
  CString symbol;
  if (!ResolveSymbolOrSearch(key, symbol)) return FALSE;
  return OpenSymbolInView(symbol, nSourceId == kCmdSymbolEnterLink);
}
