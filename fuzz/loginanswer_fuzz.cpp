// The login server's login answer (Result/Data: the named items, hosts, rights records, user
// information, extra values, the server group and the report service's entry) as the login
// library reads it, then handed out item by item as the program asks for it. Input: the
// document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "clientlibs/VornProxy/VornProxy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string answer(reinterpret_cast<const char*>(data), size);
  VornFini();  // the previous input's result goes
  if (!VornDefaultLogin(answer.c_str())) return 0;
  char text[512];
  for (int item = 0; item < 32; ++item) VornGetLoginInfo(item, text, sizeof text, nullptr);
  for (int item = 9; item <= 11; ++item) VornGetUserInfo(item, text, sizeof text, nullptr);
  VornGetUserExtraValue(nullptr, "UserConfig", text, sizeof text);
  for (int kind = 0; kind < 3; ++kind) {
    unsigned char* records = nullptr;
    int count = 0;
    if (VornGetLoginInfoAuth(kind, &records, &count)) delete[] records;
  }
  HalpSInfo hosts;
  VornGetHalpSInfo(hosts);
  return 0;
}
