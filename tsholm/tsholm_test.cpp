// The shared library as the trade API loads it: by its Windows name, with one export.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win32/modules.h"
#include "clientlibs/TSBoundary/ITSObject.h"

namespace {

std::string LibraryFolder() {
  const char* binary = std::getenv("GOX_BINARY_DIR");
  return std::string(binary ? binary : "..") + "/lib";
}

TEST(SharedLibrary, LoadsByItsWindowsNameAndExportsOnlyGetTSObject) {
  setenv("GOX_LIBRARY_PATH", LibraryFolder().c_str(), 1);
  HMODULE module = LoadLibraryA("tsholm.dll");
  ASSERT_NE(module, nullptr);
  auto get = reinterpret_cast<PFN_GetTSObject>(reinterpret_cast<void (*)()>(GetProcAddress(module, "GetTSObject")));
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get(nullptr), 0);
  ITSObject* first = nullptr;
  ITSObject* second = nullptr;
  EXPECT_EQ(get(&first), 1);
  EXPECT_EQ(get(&second), 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  char code[16];
  EXPECT_EQ(first->GetBrokerCode(code, sizeof code), 1);
  EXPECT_STREQ(code, "Holm");
  EXPECT_EQ(first->ExecutePage(2, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);  // no Init yet

  // Nothing else leaks out: the library's own classes stay hidden, and the platform and client
  // libraries it calls are the process's own, not copies inside it.
  void* handle = dlopen((LibraryFolder() + "/libtsholm.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  for (const char* hidden : {"_ZN19CTradeServiceObject8InstanceEv", "_Z9UrlEscapeSt17basic_string_viewIcSt11char_traitsIcEE"})
    EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden;
  for (const char* shared : {"_Z13InternetOpenAPKcjS0_S0_j", "_Z20CryptAcquireContextAPmPKcS1_jj", "_Z6Jorl2AiPKvPPcPi",
                             "_Z13RegOpenKeyExAP6HKEY__PKcjjPS0_"}) {
    void* own = dlsym(handle, shared);
    ASSERT_NE(own, nullptr) << shared;
    Dl_info info{};
    ASSERT_NE(dladdr(own, &info), 0) << shared;
    EXPECT_EQ(std::string(info.dli_fname).find("libtsholm"), std::string::npos) << shared << " in " << info.dli_fname;
  }
  dlclose(handle);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
