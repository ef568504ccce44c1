// The quote object's automation server: a second, nameless quote module that the connection
// manager registers last. It starts the server library ("HalpQuoteObj") only when gox.ini
// [RT] QuoteAPI is not 0; a missing library or entry point leaves the program without the
// server, which is no failure of the start-up.
#pragma once
#include <string>

#include "miratholm/session/CMgrBase.h"
#include "platform/win32/modules.h"

class CMgrHalpQuote : public CMgrBase {
 public:
  // iniPath: gox.ini of the program folder; programFolder: the folder handed to the library.
  CMgrHalpQuote(std::string iniPath, std::string programFolder);
  ~CMgrHalpQuote() override;

  BOOL InitPre(BOOL* pContinue) override;
  BOOL InitPos(CWnd* pParent) override { return TRUE; }  // no window
  BOOL TermPre() override { return TRUE; }
  BOOL TermPos() override;

  // Whether the server library is loaded (between a start that found it and TermPos).
  BOOL IsLibraryLoaded() const { return m_hLib != nullptr; }

 private:
  BOOL QuoteApiOn() const;

  std::string m_iniPath, m_folder;
  HMODULE m_hLib = nullptr;
};
