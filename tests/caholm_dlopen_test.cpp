// libcaholm.so driven as the trade API drives it: loaded by name, objects from its one export,
// the caller's own default-constructed out-parameters, signatures freed by the caller. The
// certificates come from scripts/sim-ca in this program's data root; a signed order goes to the
// brokerage double, which verifies the signature and refuses a revoked or expired certificate.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "clientlibs/TSBoundary/ICAPlugin.h"
#include "clientlibs/TSBoundary/ITSObject.h"
#include "platform/com/oleauto.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/registry.h"
#include "platform/win32/winerror.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/brokerage/BrokerageSignature.h"

namespace {

const char* const kValid = "A123456789";
const char* const kRevoked = "R123456789";
const char* const kExpired = "E123456789";
const char* const kPin = "sim-holm-pin";
const char* const kRevokedPin = "sim-holm-pin-revoked";
const char* const kExpiredPin = "sim-holm-pin-expired";

std::string Source() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return source ? source : "..";
}

std::string Acp(const char* utf8) { return Utf8ToAcp(utf8); }

class CaholmFromOutside : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string command = Source() + "/scripts/sim-ca --home '" + GetDataRoot() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    library_ = dlopen("libcaholm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    get_ = reinterpret_cast<PFN_GetCAPlugin>(dlsym(library_, "GetCAPlugin"));
    ASSERT_NE(get_, nullptr);
  }

  void SetUp() override {
    ASSERT_NE(get_, nullptr);
    ASSERT_EQ(get_(&plugin_), 1);
  }
  void TearDown() override {
    if (plugin_) plugin_->Release();
  }

  static void* library_;
  static PFN_GetCAPlugin get_;
  ICAPlugin* plugin_ = nullptr;
};

void* CaholmFromOutside::library_ = nullptr;
PFN_GetCAPlugin CaholmFromOutside::get_ = nullptr;

TEST_F(CaholmFromOutside, ExportObjectsAndTheirSlots) {
  EXPECT_EQ(get_(nullptr), 0);

  // No error yet: the caller's own default-constructed out-parameters stay empty. The last
  // error is the process's, so an earlier test's refusal may stand; the calls below add none.
  CString text;
  int code{};
  const BOOL pending = plugin_->GetLastError(&text, &code);
  if (!pending) {
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(code, 0);
  }

  ICAPlugin* second = nullptr;
  ASSERT_EQ(get_(&second), 1);
  EXPECT_NE(second, plugin_);

  const GUID other = {0x12345678, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
  struct Case { const GUID* iid; HRESULT hr; } cases[] = {
      {&IID_ICAPluginUnknown, S_OK}, {&IID_ICAPlugin, S_OK}, {&other, E_NOINTERFACE}};
  for (const Case& c : cases) {
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(second->QueryInterface(*c.iid, &out), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(out, second);
      EXPECT_EQ(second->Release(), 1u);  // the reference QueryInterface added
    } else {
      EXPECT_EQ(out, nullptr);
    }
  }
  EXPECT_EQ(second->QueryInterface(IID_ICAPlugin, nullptr), E_POINTER);
  EXPECT_EQ(second->AddRef(), 2u);
  EXPECT_EQ(second->Release(), 1u);

  // Requests: the stored text is the process's, whichever object stores it.
  WebCAInfoRequest store{};
  store.type = CA_INFO_STORED_TEXT;
  store.value = 1;
  std::snprintf(store.text2, sizeof store.text2, "user-7");
  EXPECT_EQ(second->WebCAInfo(&store), 1);
  EXPECT_EQ(second->Release(), 0u);
  WebCAInfoRequest read{};
  read.type = CA_INFO_STORED_TEXT;
  EXPECT_EQ(plugin_->WebCAInfo(&read), 1);
  EXPECT_STREQ(read.text2, "user-7");
  WebCAInfoRequest kept{};
  kept.type = CA_INFO_STORED_TEXT;
  std::snprintf(kept.text2, sizeof kept.text2, "mine");
  EXPECT_EQ(plugin_->WebCAInfo(&kept), 1);
  EXPECT_STREQ(kept.text2, "mine");
  for (int type : {1, 2, 3, 5, 6, 9}) {
    WebCAInfoRequest r{};
    r.type = type;
    r.value = 77;
    EXPECT_EQ(plugin_->WebCAInfo(&r), 0) << type;
    EXPECT_EQ(r.value, 77);
  }
  EXPECT_EQ(plugin_->WebCAInfo(nullptr), 0);
  EXPECT_EQ(plugin_->Invoke("a", "b"), 0);
  char* signature = nullptr;
  CString holder;
  EXPECT_EQ(plugin_->SignWithCallback(kValid, kPin, "", nullptr, &holder, &signature), 0);
  EXPECT_EQ(signature, nullptr);
  EXPECT_EQ(plugin_->GetLastError(&text, &code), pending);  // a null source records nothing
}

TEST_F(CaholmFromOutside, InitReadiesBothComponentsOnce) {
  // The web component sits beside the plug-in and registers the signing component it brings.
  HKEY key = nullptr;
  const char* server = "CLSID\\{BE728D04-7C9B-4863-92DF-434104020000}\\InprocServer32";
  // Registered already when an earlier test of this process readied the components (they are
  // readied once a process): then the registration stands, else Init makes it.
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, server, 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
  // The last error is the process's: Init records none of its own (an earlier test's refusal
  // stays what it was).
  CString before, text;
  int beforeCode{}, code{};
  const BOOL hadError = plugin_->GetLastError(&before, &beforeCode);
  EXPECT_EQ(plugin_->Init("certificate data"), 1);
  EXPECT_EQ(plugin_->Init(nullptr), 1);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, server, 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(plugin_->GetLastError(&text, &code), hadError);
  EXPECT_EQ(text, before);
  EXPECT_EQ(code, beforeCode);
}

TEST_F(CaholmFromOutside, SignsWithTheValidCertificateAndRefusesTheOthers) {
  ASSERT_EQ(plugin_->Init(nullptr), 1);
  const std::string data = "2330|B|3|580|" + std::string(kValid);
  struct Case { const char* signer; const char* pin; bool signs; const char* error; } cases[] = {
      {kValid, kPin, true, ""},
      {kValid, "wrong", false, "(5071)"},     // web component: the key does not open the file
      {kRevoked, kRevokedPin, false, "憑證已廢止(5072)"}, // signing component: on the revocation list
      {kExpired, kExpiredPin, false, "憑證已過期(5013)"}, // signing component: expired
      {kValid, "", false, "SignerKey Null"},
  };
  for (const Case& c : cases) {
    char* signature = nullptr;
    int ok = plugin_->SignData(c.signer, c.pin, "", data.c_str(), &signature);
    CString text;
    int code{};
    plugin_->GetLastError(&text, &code);
    EXPECT_EQ(ok, c.signs ? 1 : 0) << c.signer << " " << text;
    if (c.signs) {
      ASSERT_NE(signature, nullptr);
      sim::SignatureCheck check = sim::VerifyOrderSignature(signature, c.signer, data);
      EXPECT_TRUE(check.ok()) << check.message;
      std::free(signature);
    } else {
      EXPECT_EQ(signature, nullptr);
      EXPECT_EQ(code, -4);
      // The user reads the component's reason in the code page's Chinese, its code after it.
      EXPECT_NE(std::string(text).find(Utf8ToAcp(c.error)), std::string::npos) << c.signer << " " << text;
    }
  }

  // The callback form signs the source's text, left in the caller's holder.
  struct Source final : ISignSource {
    BOOL GetStdSignString(CString* holder) override {
      *holder = "sign-check-text";
      return TRUE;
    }
  } source;
  // A source without a text, and one that throws.
  struct Empty final : ISignSource {
    BOOL GetStdSignString(CString*) override { return FALSE; }
  } empty;
  struct Throws final : ISignSource {
    BOOL GetStdSignString(CString*) override { throw 7; }
  } throws;
  struct Refusal { ISignSource* source; int code; std::string text; } refusals[] = {
      {&empty, -1, Acp("無法取得簽章資料")}, {&throws, -4, "GetStdSignString error!!"}};
  for (const Refusal& r : refusals) {
    CString holder, text;
    char* signature = nullptr;
    int code{};
    EXPECT_EQ(plugin_->SignWithCallback(kValid, kPin, "", r.source, &holder, &signature), 0);
    EXPECT_EQ(signature, nullptr);
    EXPECT_TRUE(plugin_->GetLastError(&text, &code));
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(std::string(text), r.text);
  }
  CString holder;
  char* signature = nullptr;
  ASSERT_EQ(plugin_->SignWithCallback(kValid, kPin, "", &source, &holder, &signature), 1);
  EXPECT_STREQ(holder, "sign-check-text");
  EXPECT_TRUE(sim::VerifyOrderSignature(signature, kValid, "sign-check-text").ok());
  std::free(signature);
}

TEST_F(CaholmFromOutside, CertificateStatesAndAFailedQueryIsNoState) {
  ASSERT_EQ(plugin_->Init(nullptr), 1);
  struct Case { const char* signer; const char* pin; int days; int answer; int state; } cases[] = {
      {kValid, kPin, 30, 1, 1},      // valid for a year
      {kValid, kPin, 400, 1, -1},    // expires within 400 days
      {kExpired, kExpiredPin, 30, 1, -2},
      {"Z000000000", "x", 30, 1, 0}, // no certificate
      {kValid, "wrong", 30, 0, 0},   // the selection failed: not "valid"
  };
  for (const Case& c : cases) {
    WebCAInfoRequest r{};
    r.type = CA_INFO_CERT_STATE;
    std::snprintf(r.text1, sizeof r.text1, "%s", c.signer);
    std::snprintf(r.text2, sizeof r.text2, "%s", c.pin);
    r.value = c.days;
    EXPECT_EQ(plugin_->WebCAInfo(&r), c.answer) << c.signer << " " << c.days;
    EXPECT_EQ(r.value, c.state) << c.signer << " " << c.days;
    if (c.state == 1 || c.state == -1) {
      EXPECT_STREQ(r.text1, "1000");  // the first serial number sim-ca issues
      EXPECT_EQ(std::strlen(r.text2), 19u) << r.text2;  // "YYYY-MM-DD hh:mm:ss"
    }
    // The signer key never comes back in a text.
    EXPECT_EQ(std::string(r.text1).find(c.pin), std::string::npos);
    EXPECT_EQ(std::string(r.text2).find(c.pin), std::string::npos);
  }
}

// Signs with a PKCS#12 file directly, as a client that bypasses the components would.
std::string SignWithFile(const char* signer, const char* pin, const std::string& data) {
  std::string path = GetDataRoot() + "/Certificates/MY/" + signer + ".p12";
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  PKCS12* p12 = d2i_PKCS12_fp(f, nullptr);
  std::fclose(f);
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* chain = nullptr;
  std::string out;
  if (p12 && PKCS12_parse(p12, pin, &key, &cert, &chain)) {
    BIO* in = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
    if (CMS_ContentInfo* cms = CMS_sign(cert, key, chain, in, CMS_BINARY)) {
      unsigned char* der = nullptr;
      int n = i2d_CMS_ContentInfo(cms, &der);
      std::string b64(static_cast<size_t>(4 * ((n + 2) / 3)) + 1, '\0');
      b64.resize(static_cast<size_t>(
          EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), der, n)));
      out = b64;
      OPENSSL_free(der);
      CMS_ContentInfo_free(cms);
    }
    BIO_free(in);
  }
  EVP_PKEY_free(key);
  X509_free(cert);
  sk_X509_pop_free(chain, X509_free);
  PKCS12_free(p12);
  return out;
}

TEST_F(CaholmFromOutside, TheDoubleVerifiesASignedOrderAndRefusesRevokedAndExpired) {
  ASSERT_EQ(plugin_->Init(nullptr), 1);
  void* tsholm = dlopen("libtsholm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(tsholm, nullptr) << dlerror();
  auto getTs = reinterpret_cast<PFN_GetTSObject>(dlsym(tsholm, "GetTSObject"));
  ITSObject* ts = nullptr;
  ASSERT_TRUE(getTs && getTs(&ts) == 1 && ts);

  sim::BrokerageConfig config;
  config.keysFile = Source() + "/resources/tsholm/TSKeys.ini";
  sim::BrokerageServer server(config);
  ASSERT_TRUE(server.Start());
  server.AddAccount({"A123", "pw1", "B01", "C01", "name"});
  server.Ledger().AddAccount("A123", "name", 1000000, "BANK-1");
  server.Ledger().AddStock("2330", "TSMC", 580.0);
  std::string init = "<TSInitData><StockServer>" + server.ServerUrl("query") +
                     "</StockServer><StockServerForTrade>" + server.ServerUrl("trade") +
                     "</StockServerForTrade><HttpTimeout>5</HttpTimeout><KeyFile>" + config.keysFile +
                     "</KeyFile></TSInitData>";
  ASSERT_EQ(ts->Init(init.c_str()), 1);
  ts->SetMarketFlags(31);
  TSAccount account;
  account.u0 = "A123";
  account.password = "pw1";
  account.u1 = "B01";
  account.u3 = "C01";
  account.kind = 1;
  CPtrArray accounts;
  accounts.Add(&account);

  const std::string text = "2330|B|1|580";
  char* signature = nullptr;
  ASSERT_EQ(plugin_->SignData(kValid, kPin, "", text.c_str(), &signature), 1);
  std::string valid = signature;
  std::free(signature);
  struct Case { const char* what; std::string signature; const char* signer; const char* code; } cases[] = {
      {"valid", valid, kValid, nullptr},
      {"revoked", SignWithFile(kRevoked, kRevokedPin, text), kRevoked, BROKERAGE_SIG_REVOKED},
      {"expired", SignWithFile(kExpired, kExpiredPin, text), kExpired, BROKERAGE_SIG_EXPIRED},
      {"other text", valid, kValid, BROKERAGE_SIG_FAILED},
      {"garbage", "bm90IGEgc2lnbmF0dXJl", kValid, BROKERAGE_SIG_UNREADABLE},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.signature.empty()) << c.what;
    size_t before = server.Ledger().Query("SELECT oid FROM orders", {}).size();
    CStringArray row;
    for (const char* v : {"", "0", "0", "1", "2330", "1", "L", "580", "", "", "", "", "0"}) row.Add(v);
    CPtrArray rows;
    rows.Add(&row);
    TSCASign ca;
    ca.CA0 = c.signature.c_str();
    ca.CA1 = c.signer;
    ca.CA2 = std::string(c.what) == "other text" ? "2330|B|9|580" : text.c_str();
    CString result;
    TSStatusBlock status;
    ts->ExecutePage(2, 1, &accounts, &ca, &rows, nullptr, &result, &status);
    size_t after = server.Ledger().Query("SELECT oid FROM orders", {}).size();
    if (!c.code) {
      EXPECT_EQ(after, before + 1) << c.what << result;
    } else {
      EXPECT_EQ(after, before) << c.what;
      EXPECT_NE(std::string(result).find(c.code), std::string::npos) << c.what << result;
    }
  }
  server.Stop();
}

}  // namespace
