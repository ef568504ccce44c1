// A document host for the tests of this folder: the main frame reopens URLs in the same
// document (as the template reuses a desktop's document), dialogs answer as told, messages are
// counted instead of shown.
#pragma once
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocHost.h"
#include "platform/user/winuser.h"
#include "platform/win32/pathmap.h"

class DocTestHost : public IDocHost {
 public:
  DocTestHost() { SetDocHost(this); }
  ~DocTestHost() override { SetDocHost(nullptr); }

  CgoxDoc* OpenUrlInDocument(CgoxDoc* pDoc, const CString& strUrl, int) override {
    ++opens;
    opened.push_back(std::string((LPCSTR)strUrl));
    if (failOpens) return nullptr;
    pDoc->LeaveCurrentRecord();
    return pDoc->OnOpenDocument(strUrl) ? pDoc : nullptr;
  }
  int AskSave(CgoxDoc*, const CString& strText) override {
    asked.push_back(std::string((LPCSTR)strText));
    return answer;
  }
  int ShowMessage(CgoxDoc*, UINT nId, UINT, LPCSTR, LPCSTR) override {
    messages.push_back(nId);
    return IDOK;
  }
  BOOL RunPageSaveDialog(CgoxDoc*, CString& strPath, BOOL& bSystem) override {
    ++dialogs;
    if (savePath.empty()) return FALSE;
    strPath = savePath.c_str();
    bSystem = saveAsSystem;
    return TRUE;
  }
  void UpdateFrameCounts(CgoxDoc* pDoc) override { frameTitles.push_back(std::string((LPCSTR)pDoc->GetTitle())); }
  int GetActiveDesktopID(CgoxDoc*) override { return desktop; }
  BOOL IsCurrentViewInPrintPreview(CgoxDoc*) override { return preview; }
  BOOL AddToRecentList(CgoxDoc*) override {
    ++recent;
    return TRUE;
  }
  int GetMainFrameMonitorWidth(CgoxDoc*) override { return monitorWidth; }
  BOOL LoadMenuConfigDoc(CXmlDoc& doc) override { return !configXml.empty() && doc.LoadStringA(configXml.c_str()); }
  CString GetFullMenuKey() override { return fullMenuKey.c_str(); }
  CString GetSalesMenuVersion() override { return salesMenu.c_str(); }
  BOOL IsSupportUJKExch() override { return ujk; }
  BOOL ujk = FALSE;
  BOOL IsSymbolExchAuthorized(const CString&) override { return exchAuthorized; }
  BOOL exchAuthorized = FALSE;
  // Copies as the login library does: cut to the buffer.
  BOOL GetUserInfo(int nItem, char* pBuf, int nSize) override {
    if (nItem != 11 || userInfo11.empty() || nSize <= 0) return FALSE;
    const size_t n = std::min(userInfo11.size(), (size_t)nSize - 1);
    memcpy(pBuf, userInfo11.data(), n);
    pBuf[n] = 0;
    return TRUE;
  }

  CWnd* GetChildViewWnd(CgoxDoc*) override { return childView; }
  CgoxDoc* GetCurrentDoc(CgoxDoc* pDoc) override { return currentDoc ? currentDoc : pDoc; }

  int opens = 0;
  std::vector<std::string> opened;  // what each open was asked for
  CWnd* childView = nullptr;        // every document's hosted window
  CgoxDoc* currentDoc = nullptr;    // the frame's front document; the asking one when NULL
  bool failOpens = false;
  int answer = IDNO;
  std::vector<std::string> asked;
  std::vector<UINT> messages;
  std::vector<std::string> frameTitles;  // the document's title at each frame title update
  int dialogs = 0;
  std::string savePath;
  BOOL saveAsSystem = FALSE;
  int desktop = 0;
  BOOL preview = FALSE;
  int recent = 0;
  int monitorWidth = 0;
  std::string configXml, fullMenuKey, salesMenu, userInfo11;
};

// The data root's user page folder, made when missing (program path, no trailing separator).
inline CString UserPageFolder() {
  const std::string root = GetDataRoot();
  ::mkdir((root + "/User").c_str(), 0700);
  ::mkdir((root + "/User/Page").c_str(), 0700);
  return CString(WinPathFromPosix(root + "/User/Page").c_str());
}
