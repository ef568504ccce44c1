/*
 * Keeps one registered DDE module for the program to look up, and answers each module step without
 * doing any DDE work.
 */
#include "miratholm/session/quote/MgrDDE.h"

#include "clientlibs/GoxLog/GoxLog.h"

namespace {
MgrDDE* g_module = nullptr;
}

MgrDDE* GetMgrDde() { return g_module; }

MgrDDE::MgrDDE() {
  m_strName = "MgrDDE";
  if (!g_module) g_module = this;
}

MgrDDE::~MgrDDE() {
  // Only the registered instance clears the pointer, so destroying another leaves it in place.
  if (g_module == this) g_module = nullptr;
}

// No hidden window: the module has nothing to receive.
BOOL MgrDDE::InitPos(CWnd*) {
  GoxMainLog()(GOXLOG_INFO).Write("MgrDDE: DDE is not available on this system");
  return TRUE;
}

BOOL MgrDDE::TermPre() { return CMgrBase::TermPre(); }

BOOL MgrDDE::TermPos() { return CMgrBase::TermPos(); }

LRESULT MgrDDE::OnDataNotify(WPARAM, LPARAM) { return 0; }
