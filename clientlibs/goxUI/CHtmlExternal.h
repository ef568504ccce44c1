// CHtmlExternal: the external object of the HTML control, what page script reaches through
// window.external when the control runs scripts. The control maps each script method of the same
// name to one operation; arguments arrive as text (numbers read with atoi), and an operation's
// out-text, flag or number is the script call's result. Every operation has a harmless default,
// so an owner implements only what it serves.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"

class CHtmlExternal {
 public:
  virtual ~CHtmlExternal() = default;

  virtual void OnPageTitleChange(const CString& url, const CString& title) {}
  virtual void SetPageInfo(const CString& area, const CString& symbolId, const CString& mode) {}
  virtual void FindSymbol(int mode, int, int, CString& symbol) {}
  virtual void OpenLink(const CString& url, const CString& flag) {}
  virtual void PostLinkUrl(const CString& url) {}
  virtual void AddSymbolToGroup(const CString& symbol) {}
  virtual void EnterSymbolText(const CString& text) {}
  virtual void SetDesktopValues(const CString& first, const CString& second, const CString& third) {}
  virtual void GetDesktopValue(int index, CString& value) {}
  virtual void SetPrevNextSymbols(const CString& prev, const CString& next) {}
  virtual void GetViewSize(CString& size) {}
  virtual void OnPageNotify(int, int) {}
  virtual void OnDocumentComplete(const CString& url) {}
  virtual void OnBeforeNavigate(const CString& url, DWORD flags, const CString& targetFrame, const CString& headers,
                                const CString& postData, BOOL* pCancel) {}
  virtual void IsViewActive(BOOL* pActive) { *pActive = FALSE; }
  virtual void ShowSymbolMenu(const CString& symbol) {}
  virtual void SetNamedValue(const CString& key, const CString& value) {}
  virtual void GetNamedValue(const CString& key, CString& value) {}
  virtual void OnWriteLog(const CString& text) {}
  virtual void GetHtmlData(const CString& a, const CString& b, const CString& c, CString& data) {}
  virtual void AddHtmlData(const CString& a, const CString& b, const CString& c) {}
  virtual void RemoveHtmlData(const CString& a, const CString& b, const CString& c) {}
  virtual void ClearHtmlData(const CString& a, const CString& b, const CString& c) {}
  virtual void GetLoginValue(const CString& name, const CString& arg, int flag, CString& value) {}
  virtual int SetStyleMode(const CString& a, const CString& b) { return 0; }
  virtual void OpenSymbolUrl(const CString& url) {}
  virtual void PostGroupLink(const CString& param) {}
  virtual void HostHookA(const CString&, const CString&, const CString&) {}
  virtual void HostHookB(const CString&, const CString&, const CString&, const CString&) {}
  virtual void RegistryValueExists(const CString& path, BOOL* pExists) { *pExists = FALSE; }
  virtual void DownloadFile(int, const CString& url, int, BOOL* pDone) { *pDone = FALSE; }
  virtual void UpdateScrollBars() {}
  virtual BOOL AddQuoteList(const CString& list) { return FALSE; }
  virtual BOOL AddSymbols(const CString& symbol, const CString& tickKinds) { return FALSE; }
  virtual void RemoveQuoteList() {}
  virtual void RemoveSymbol(const CString& symbol) {}
  virtual BOOL GetQuoteListData(const CString& symbols, const CString& fields, CString& data) { return FALSE; }
  virtual BOOL GetTickData(const CString& symbol, const CString& fields, const CString& range, CString& data) {
    return FALSE;
  }
  virtual void OpenTypedUrl(const CString& param) {}
  virtual void HostHookC(const CString&, const CString&, const CString&) {}
  virtual void HostHookD(const CString&, const CString&, const CString&, const CString&) {}
  virtual void GetSymbolLists(int, CString& lists) {}
  virtual void RequestLinkGroup(const int* pGroup) {}
  virtual void UserHookA(const CString&) {}
  virtual void UserHookB(const CString&, const CString&) {}
  virtual void UserHookC(const CString&, CString&) {}
  virtual void RequestHtmlMenu(const CString& groupKey, const CString& menuKey) {}
  virtual void SetMenuPaneText(const CString& text) {}
  virtual void SetMenuReplacements(const CString& list) {}
  virtual void SetMenuPaneText2(const CString& text) {}
  virtual void GetSymbolName(const CString& symbol, CString& name) {}
  virtual BOOL CallNamed(const CString& name, const CString& url, CString& result) { return FALSE; }
  virtual BOOL QueryHookA(const CString&, const CString&) { return TRUE; }
  virtual BOOL QueryHookB(const CString&, const CString&) { return TRUE; }
  virtual BOOL QueryHookC(const CString&, const CString&) { return TRUE; }
  virtual BOOL QueryHookD(const CString&, const CString&) { return TRUE; }
  virtual BOOL QueryHookE(const CString&, const CString&) { return TRUE; }
  virtual void OpenInBrowser(const CString& url, int) {}
  // A filter page submits its filter (range, classes, kinds) and asks for the one it shows.
  virtual void ApplyFilter(const CString& range, const CString& categories, const CString& kinds) {}
  virtual void GetFilter(CString& filter) {}
  // A know-your-customer page: the customer data was sent (the session ends so that the user
  // logs in again), another address to show (JSON {"Params": [address]}), a message for the
  // user, the page's window to the front, an address for the outside browser.
  virtual BOOL OnKycSubmit() { return FALSE; }
  virtual BOOL OnKycNavigate(const CString& json) { return FALSE; }
  virtual BOOL OnAlert(const CString& text) { return FALSE; }
  virtual BOOL OnBringToFront() { return FALSE; }
  virtual void OnOpenBrowser(const CString& url) {}

  // A page the control does not trust (its host is not one of the trusted hosts) called the
  // object: the call was refused and got nothing.
  virtual void OnRefusedCall(const CString& url, const CString& name) {}
};

// A script call of window.external.name(args...) made into the operation of that name; the answer
// is the call's result text. *pKnown is FALSE for a name that is no operation (the answer is empty).
CString DispatchHtmlExternal(CHtmlExternal& ext, const CString& name, const std::vector<CString>& args,
                             BOOL* pKnown = nullptr);
