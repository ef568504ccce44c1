// Shell links: a command line (or a second instance's hand-off) of comma-separated pieces whose
// second piece names a link kind and whose third is a symbol, such as "x,tick,2330.TW". The
// parser turns it into a record; a link that arrives while nobody is logged in waits in the
// process-wide pending record until the login, and is run once then (CShellCmdAction).
//
// Everything here runs on the UI thread.
#pragma once
#include <string>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

// One parsed link; a plain record copied by value. A new record is empty (all zero).
struct CShellCmdData {
  int m_nValid = 0;  // 1 when the record holds a command
  int m_nGroup = 0;  // every parsed link has group 2
  int m_nCmd = 0;    // 9 tick, 10 k, 11 baseinfo, 12 industry
  CString m_strParam;  // the symbol exactly as the third piece gave it
};

// Link kinds of group 2.
enum {
  SHELLCMD_GROUP_LINK = 2,
  SHELLCMD_TICK = 9,
  SHELLCMD_KLINE = 10,
  SHELLCMD_BASEINFO = 11,
  SHELLCMD_INDUSTRY = 12,
};

// Splits the text at every comma (empty pieces dropped, pieces not trimmed); at least three
// pieces, the second, lower-cased, one of "tick", "k", "baseinfo", "industry". The first piece
// is free and pieces after the third are ignored. FALSE leaves *pOut untouched.
BOOL ParseShellCmd(LPCSTR szText, CShellCmdData* pOut);

// The symbol grammar a link's symbol must follow before anything opens it: 1 to 19 characters,
// letters, digits and ". * _ - # & ^", such as "2330.TW", "0005.hk", "FITX*1.TF"; never "." nor
// anything holding "..".
BOOL IsShellCmdSymbol(const CString& strSymbol);

// The pending record: created empty on first use, kept for the life of the process; NULL only
// when it cannot be created (the setter and the clearer then do nothing).
CShellCmdData* GetPendingShellCmd();
// Copies the record into the pending one (replacing an earlier pending link).
void SetPendingShellCmd(const CShellCmdData* pData);
// Empties the pending record.
void ClearPendingShellCmd();
