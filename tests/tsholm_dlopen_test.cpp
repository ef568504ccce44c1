// libtsholm.so driven as an outside caller drives it: a program linked against the shared
// platform loads the library by name and hands it the caller's own CStrings and status blocks.
// The library must use the process's one platform runtime: strings it fills are freed by the
// caller, and registry, windows and GDI handles are the same tables on both sides.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/win32/registry.h"
#include "sim/brokerage/BrokerageServer.h"
#include "clientlibs/TSBoundary/ITSObject.h"

namespace {

std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : "..") + "/resources/tsholm/TSKeys.ini";
}

class TsholmFromOutside : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = dlopen("libtsholm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    auto get = reinterpret_cast<PFN_GetTSObject>(dlsym(library_, "GetTSObject"));
    ASSERT_NE(get, nullptr);
    ASSERT_EQ(get(&ts_), 1);
  }

  void SetUp() override {
    ASSERT_NE(ts_, nullptr);
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    config.delayMs = 1500;
    server_ = std::make_unique<sim::BrokerageServer>(config);
    ASSERT_TRUE(server_->Start());
    server_->AddAccount({"A123", "pw1", "B01", "C01", "name"});
    std::string init = "<TSInitData><StockServer>" + server_->ServerUrl("query") + "</StockServer><StockServerForTrade>" +
                       server_->ServerUrl("trade") + "</StockServerForTrade><HttpTimeout>1</HttpTimeout><KeyFile>" +
                       KeyFile() + "</KeyFile></TSInitData>";
    ASSERT_EQ(ts_->Init(init.c_str()), 1);
    ts_->SetMarketFlags(31);
    account_.u0 = "A123";
    account_.password = "pw1";
    account_.u1 = "B01";
    account_.u3 = "C01";
    account_.kind = 1;
    accounts_.Add(&account_);
  }
  void TearDown() override { server_->Stop(); }

  static void* library_;
  static ITSObject* ts_;
  std::unique_ptr<sim::BrokerageServer> server_;
  TSAccount account_;
  CPtrArray accounts_;
  TSCASign ca_;
};

void* TsholmFromOutside::library_ = nullptr;
ITSObject* TsholmFromOutside::ts_ = nullptr;

TEST_F(TsholmFromOutside, DefaultConstructedOutParametersOnSuccessAndOnEachTransportError) {
  server_->SetPageAnswer("eQueryAll2", "<Result ServerTime='20240315 093000'><Data><Row a='1'/></Data></Result>");
  server_->SetPageAnswer("eAnything", "<Result ServerTime='S'><Data k='v'><Row a='1'/></Data></Result>");
  struct Case { sim::BrokerageFault fault; int answer; const char* text; } cases[] = {
      {sim::BrokerageFault::None, 1, "<ServerTime>"},
      {sim::BrokerageFault::Status500, 0, "(E002)"},
      {sim::BrokerageFault::NotXml, 0, "(E003)"},
      {sim::BrokerageFault::CorruptGzip, 0, "(E007)"},
      {sim::BrokerageFault::BadEncKey, 0, "(E008)"},
      {sim::BrokerageFault::Delay, 0, "(E001)"},
      {sim::BrokerageFault::Refuse, 0, "(E001)"},
  };
  for (const Case& c : cases) {
    server_->SetFault(c.fault);
    {
      CString result;
      TSStatusBlock status;
      EXPECT_EQ(ts_->ExecutePage(2, 3, &accounts_, &ca_, nullptr, nullptr, &result, &status), c.answer);
      EXPECT_NE(std::string(result).find(c.text), std::string::npos) << static_cast<int>(c.fault) << result;
    }
    {
      CString result;
      TSStatusBlock status;
      CStringArray row;
      row.Add("q");
      CPtrArray rows;
      rows.Add(&row);
      EXPECT_EQ(ts_->ExecutePage2(6, 5, "eAnything", &accounts_, &rows, nullptr, &result, &status), c.answer);
      EXPECT_NE(std::string(result).find(c.text), std::string::npos) << static_cast<int>(c.fault) << result;
    }
    server_->ClearFaults();
  }

  // The API path: the library fills the caller's block, result and status, then reads an answer.
  CStringArray row;
  row.Add("2330");
  CPtrArray rows;
  rows.Add(&row);
  TSApiBlock block;
  CString prepared;
  TSStatusBlock prepareStatus;
  ASSERT_EQ(ts_->ExecuteApi(2, 1, &accounts_, &ca_, &rows, nullptr, &block, &prepared, &prepareStatus), 1);
  EXPECT_STREQ(block.apiName, "eOrder");
  for (const char* answer : {"<Result ServerTime='X'><Data><Row a='1'/></Data></Result>", "garbage"}) {
    CString result;
    TSStatusBlock status;
    block.headers.RemoveAll();
    block.SetBytes(answer, static_cast<int>(std::strlen(answer)));
    ts_->ExecuteApi3(2, 1, &block, &result, &status);
    EXPECT_FALSE(result.IsEmpty());
  }

  // Strings the library makes and returns are the caller's to free.
  CString method = ts_->GetVornEncryptMethod();
  CString a = ts_->GetResourceTextA();
  CString b = ts_->GetResourceTextB();
  method += a;
  method += b;
}

TEST_F(TsholmFromOutside, RegistryWindowsAndGdiAreTheProcesssOwn) {
  // The library's platform calls resolve to the very functions this program calls.
  for (const char* name : {"_Z16RegQueryValueExAP6HKEY__PKcPjS3_PhS3_", "_Z11FindWindowAPKcS0_",
                           "_Z12DeleteObjectPv"}) {
    void* own = dlsym(RTLD_DEFAULT, name);
    ASSERT_NE(own, nullptr) << name;
    EXPECT_EQ(dlsym(library_, name), own) << name;
  }

  // A value this program writes is read back through the library's registry call.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\GoxDlopenTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  DWORD value = 4242;
  ASSERT_EQ(RegSetValueExA(key, "Shared", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
            ERROR_SUCCESS);
  using QueryFn = LONG (*)(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
  auto query = reinterpret_cast<QueryFn>(dlsym(library_, "_Z16RegQueryValueExAP6HKEY__PKcPjS3_PhS3_"));
  ASSERT_NE(query, nullptr);
  DWORD read = 0, size = sizeof read, type = 0;
  EXPECT_EQ(query(key, "Shared", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
  EXPECT_EQ(read, value);
  RegCloseKey(key);

  // A window this program makes is found through the library's window table.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "GoxDlopenTest";
  RegisterClassA(&wc);
  HWND wnd = CreateWindowExA(0, "GoxDlopenTest", "GoxDlopenTestWindow", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
  ASSERT_NE(wnd, nullptr);
  using FindFn = HWND (*)(LPCSTR, LPCSTR);
  auto find = reinterpret_cast<FindFn>(dlsym(library_, "_Z11FindWindowAPKcS0_"));
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find(nullptr, "GoxDlopenTestWindow"), wnd);
  DestroyWindow(wnd);

  // A bitmap the library makes is a handle of this program's GDI table.
  HBITMAP banner = ts_->LoadBannerBitmap();
  ASSERT_NE(banner, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObject(banner, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 360);
  EXPECT_EQ(info.bmHeight, 48);
  EXPECT_TRUE(DeleteObject(banner));
}

}  // namespace
