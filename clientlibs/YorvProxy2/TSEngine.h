// The trade-service library as the request library drives it: loaded by name, called from one
// thread at a time, given the Init document of the service each call is for. Kept apart from
// the trade API's own interfaces: the library's object has an interface of the same name.
#pragma once

#include <string>
#include <vector>

class IYorvLotSize;

struct TSEngineAccount {
  std::string id, u0, u1, u3, password, u6;
  int kind = 1;
};

struct TSEngineCall {
  int market = 0, command = 0;
  std::vector<TSEngineAccount> accounts;
  std::string ca[5];  // CA1, CA2, CA5, CA0, CA3
  std::vector<std::vector<std::string>> rows;
  // The password must reach the brokerage whatever the service's password level (a login).
  bool checkPassword = false;
  // A page of the brokerage called by name (the library's any-page command) instead of the
  // market's command.
  std::string page;
};

struct TSEngineAnswer {
  int ok = 0;  // the library's answer: 1 code 0, 2 code 100, 0 otherwise
  std::string xml, code, errCode, desc, serverTime;
};

class TSEngine {
 public:
  // Loads the library ("tsholm.dll", that is libtsholm.so) once; false when it cannot.
  static bool Load();
  static bool IsLoaded();
  // Runs one call for the service whose Init document is initXml; the library is initialised
  // again when the last call was for another document. Thread-safe (calls are serialised); a
  // background call (the pushes' reads) waits while a call that is not is waiting.
  static TSEngineAnswer Execute(const std::string& initXml, int marketFlags, const TSEngineCall& call,
                                bool background = false);
  // The lot-size interface the library's provider asks (NULL: the library's 1000 a lot).
  static void SetLotSize(IYorvLotSize* lots);
  // What the library's provider (held from its load on) answers for a symbol.
  static int LotSize(const char* symbol, void* context);
  // The calls waiting for their turn, background or not.
  static int Waiting(bool background);
};
