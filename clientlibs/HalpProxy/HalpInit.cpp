/*
 * Keeps the start-up state in one process-wide record behind a mutex and enforces the order
 * HalpInit, HalpInitData, HalpRegisterClassFactory: the later two return FALSE when the step
 * before has not succeeded. The server-OK flag is independent of that chain. HalpFiniData undoes
 * the data steps and HalpEndStartUp the rest.
 */
#include <mutex>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"

namespace {

struct StartUp {
  std::mutex mu;
  bool initialised = false;
  std::string folder, dataSet, appId, language;
  bool classFactory = false;
  bool serverOK = false;
};

StartUp& S() {
  static StartUp* s = new StartUp;  // outlives static destructors
  return *s;
}

}  // namespace

BOOL HalpInit(HINSTANCE, LPCSTR szFolder, LPCSTR szText1, LPCSTR szText2) {
  if (!szFolder || !*szFolder || !szText1 || !*szText1 || !szText2 || !*szText2) return FALSE;
  std::lock_guard<std::mutex> lock(S().mu);
  S().initialised = true;
  S().folder = szFolder;
  return TRUE;
}

int HalpProcessCmdLine(LPCSTR, BOOL*, int* pResult) {
  // The library takes no switches of its own: the start-up goes on with its data.
  if (pResult) *pResult = 0;
  return 1;
}

BOOL HalpInitData(LPCSTR szDataSet, LPCSTR szAppID, LPCSTR szLanguage) {
  std::lock_guard<std::mutex> lock(S().mu);
  if (!S().initialised || !szDataSet || !*szDataSet) return FALSE;
  S().dataSet = szDataSet;
  S().appId = szAppID ? szAppID : "";
  S().language = szLanguage ? szLanguage : "";
  return TRUE;
}

BOOL HalpRegisterClassFactory() {
  std::lock_guard<std::mutex> lock(S().mu);
  // A non-empty data set is the sign that HalpInitData succeeded, since it refuses an empty one.
  if (S().dataSet.empty()) return FALSE;
  S().classFactory = true;
  return TRUE;
}

BOOL HalpServerOK() {
  std::lock_guard<std::mutex> lock(S().mu);
  S().serverOK = true;
  return TRUE;
}

BOOL HalpIsServerOK() {
  std::lock_guard<std::mutex> lock(S().mu);
  return S().serverOK ? TRUE : FALSE;
}

void HalpFiniData() {
  std::lock_guard<std::mutex> lock(S().mu);
  // initialised and folder stay set, so HalpInitData can run again without a new HalpInit.
  S().serverOK = false;
  S().dataSet.clear();
  S().appId.clear();
  S().language.clear();
  S().classFactory = false;
}

std::string HalpGetDataSet() {
  std::lock_guard<std::mutex> lock(S().mu);
  return S().dataSet;
}

void HalpEndStartUp() {
  // HalpFiniData takes the same non-recursive mutex, so it must return before the lock below is
  // taken.
  HalpFiniData();
  std::lock_guard<std::mutex> lock(S().mu);
  S().initialised = false;
  S().folder.clear();
}
