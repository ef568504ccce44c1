/*
 * Splits a comma-separated link into a CShellCmdData record, tests symbols against a small
 * character set, and keeps one process-wide record for a link that has to wait. ParseShellCmd
 * copies the symbol unchecked; IsShellCmdSymbol is the separate test to pass before the symbol is
 * used in a path.
 */
#include "miratholm/common/system/ShellCmd.h"

#include <new>

#include "miratholm/common/text/StringUtil.h"
#include "platform/mfc/CStringArray.h"

BOOL ParseShellCmd(LPCSTR szText, CShellCmdData* pOut) {
  if (!szText || !pOut) return FALSE;
  CStringArray pieces;
  SplitString(CString(szText), &pieces, ',');
  // "x,,tick,,2330" still yields three pieces and goes on, while "tick,2330" yields two and ends
  // here.
  if (pieces.GetSize() < 3) return FALSE;
  CString kind = pieces[1];
  kind.MakeLower();
  int cmd;
  if (kind == "tick") cmd = SHELLCMD_TICK;
  else if (kind == "k") cmd = SHELLCMD_KLINE;
  else if (kind == "baseinfo") cmd = SHELLCMD_BASEINFO;
  else if (kind == "industry") cmd = SHELLCMD_INDUSTRY;
  else return FALSE;
  pOut->m_nValid = 1;
  pOut->m_nGroup = SHELLCMD_GROUP_LINK;
  pOut->m_nCmd = cmd;
  pOut->m_strParam = pieces[2];
  return TRUE;
}

BOOL IsShellCmdSymbol(const CString& strSymbol) {
  int n = strSymbol.GetLength();
  if (n < 1 || n > 19) return FALSE;
  for (int i = 0; i < n; i++) {
    char c = strSymbol[i];
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '*' ||
              c == '_' || c == '-' || c == '#' || c == '&' || c == '^';
    if (!ok) return FALSE;
  }
  // The symbol goes into page paths and addresses: a dot segment would climb out of them.
  if (strSymbol == "." || strSymbol.Find("..") >= 0) return FALSE;
  return TRUE;
}

// The static is initialised once, so a failed allocation is not retried: later calls return the
// same NULL.
CShellCmdData* GetPendingShellCmd() {
  static CShellCmdData* pending = new (std::nothrow) CShellCmdData();  // kept for the process
  return pending;
}

void SetPendingShellCmd(const CShellCmdData* pData) {
  CShellCmdData* pending = GetPendingShellCmd();
  if (pending && pData) *pending = *pData;
}

void ClearPendingShellCmd() {
  CShellCmdData* pending = GetPendingShellCmd();
  if (!pending) return;
  // The fields are reset in place, so pointers handed out earlier by GetPendingShellCmd still
  // point at the live record.
  pending->m_nValid = 0;
  pending->m_nGroup = 0;
  pending->m_nCmd = 0;
  pending->m_strParam.Empty();
}
