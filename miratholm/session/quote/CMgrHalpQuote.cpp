/*
 * Runs the quote server library's entry points in a fixed order: initialise, process the command
 * line, register the class factory. InitPre keeps the library handle, and TermPos or the
 * destructor gives it back, so a non-null handle means one release is still owed. The ini setting
 * is read afresh at each start and stop, not cached.
 */
#include "miratholm/session/quote/CMgrHalpQuote.h"

#include <utility>

#include "platform/mfc/CWinApp.h"
#include "platform/win32/environment.h"
#include "platform/win32/profile.h"

namespace {

using InitFn = BOOL (*)(HINSTANCE, LPCSTR, LPCSTR, LPCSTR);
using CmdLineFn = int (*)(LPCSTR, BOOL*, int*);
using RegisterFn = BOOL (*)();
using FiniFn = void (*)();

// An entry point of the library as its own type (through the generic function type, which
// every function pointer converts to and back).
template <class Fn>
Fn Entry(HMODULE lib, const char* name) {
  // Null when the library lacks the name, so callers test the result before calling it.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(lib, name)));
}

constexpr char kLibrary[] = "HalpQuoteObj.dll";
constexpr char kClassId[] = "4CE98AFA-E0E3-5278-6F35-5A44EF716D68";
constexpr char kProgId[] = "HalpQuoteObj.Application";

}  // namespace

CMgrHalpQuote::CMgrHalpQuote(std::string iniPath, std::string programFolder)
    : m_iniPath(std::move(iniPath)), m_folder(std::move(programFolder)) {}

CMgrHalpQuote::~CMgrHalpQuote() {
  if (m_hLib) FreeLibrary(m_hLib);
}

BOOL CMgrHalpQuote::QuoteApiOn() const {
  return GetPrivateProfileIntA("RT", "QuoteAPI", 0, m_iniPath.c_str()) != 0 ? TRUE : FALSE;
}

BOOL CMgrHalpQuote::InitPre(BOOL* pContinue) {
  if (!QuoteApiOn()) return TRUE;
  if (!m_hLib) m_hLib = LoadLibraryA(kLibrary);  // kept loaded for the session
  if (!m_hLib) return TRUE;
  auto init = Entry<InitFn>(m_hLib, "HalpQuoteInit");
  auto cmdLine = Entry<CmdLineFn>(m_hLib, "HalpQuoteProcessCmdLine");
  auto registerFactory = Entry<RegisterFn>(m_hLib, "HalpQuoteRegisterClassFactory");
  // Checked before the first call, so a library lacking one of the three is not left half started.
  if (!init || !cmdLine || !registerFactory) return TRUE;
  if (AfxGetApp() == nullptr) return FALSE;
  if (!init(AfxGetInstanceHandle(), m_folder.c_str(), kClassId, kProgId)) return FALSE;
  // Zero ends the start here as a success, with no class factory registered.
  if (cmdLine(::GetCommandLineA(), pContinue, &m_nCmdLineResult) == 0) return TRUE;
  return registerFactory();
}

BOOL CMgrHalpQuote::TermPos() {
  if (QuoteApiOn() && m_hLib) {
    if (auto fini = Entry<FiniFn>(m_hLib, "HalpQuoteFini")) fini();
    FreeLibrary(m_hLib);
    // Cleared so that the destructor does not free the library a second time.
    m_hLib = nullptr;
  }
  return TRUE;
}
