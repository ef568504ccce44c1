// The handlers of shell links: a registry from group and command number to the handler that
// opens the link's view of its symbol in a main frame (the tick page, the K-line page, the
// base-information or the industry web page). Built once, on first use, and never changed.
//
// The handlers reach the main frame, the menu configuration and the application's macros through
// the common helpers' host (CommonHost.h), and the symbol's area code (stock field 136) through
// the quote library's static key. A symbol that does not follow the symbol grammar opens
// nothing, and the URL templates of the menu configuration are filled by substituting their
// "%s" conversions only: nothing from a link is ever used as a format.
#pragma once
#include <functional>
#include <map>

#include "miratholm/common/system/ShellCmd.h"

class CMainFrame;

class CShellCmdAction {
 public:
  using Handler = std::function<bool(CShellCmdData*, CMainFrame*)>;

  static CShellCmdAction* Instance();

  // Runs the handler registered for the record's group and command; false for a NULL record or
  // one without a handler. m_nValid is the callers' test, not looked at here.
  bool Execute(CShellCmdData* pData, CMainFrame* pFrame);

  // Each: false without a frame or with an empty or ill-formed symbol; true once opening began.
  bool OnTick(CShellCmdData* pData, CMainFrame* pFrame);
  bool OnKLine(CShellCmdData* pData, CMainFrame* pFrame);
  bool OnBaseInfo(CShellCmdData* pData, CMainFrame* pFrame);
  bool OnIndustry(CShellCmdData* pData, CMainFrame* pFrame);

  virtual ~CShellCmdAction() = default;

 private:
  CShellCmdAction();
  CShellCmdAction(const CShellCmdAction&) = delete;
  CShellCmdAction& operator=(const CShellCmdAction&) = delete;

  std::map<int, std::map<int, Handler>> m_handlers;
};

// The URL template with its first nArgs "%s" conversions replaced by the arguments in order and
// "%%" by "%"; every other "%" sequence stays as it is.
CString FillUrlTemplate(const CString& strTemplate, const CString* pArgs, int nArgs);
// The base-information address before its macros: the template without its "&c=%s" (and
// "&amp;c=%s") parts, filled with the area code and the symbol.
CString BuildBaseInfoUrl(CString strTemplate, const CString& strArea, const CString& strSymbol);
