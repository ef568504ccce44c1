// Order signing through the certificate plug-in (libcaholm.so loaded by name, the web component's
// PKCS#7 signature with a 2048-bit RSA customer key from scripts/sim-ca), beside OpenSSL's own
// RSA-2048 signing of a SHA-256 digest with the same key, and `openssl speed rsa2048`'s sign rate,
// all in the same run. Goal: 1,000 signed orders a second; the ratio to OpenSSL's rate is what the
// plug-in, the components, the store look-ups and the PKCS#7 wrapping cost.
//
//   build/<dir>/bin/bench_caholm
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "clientlibs/TSBoundary/ICAPlugin.h"
#include "platform/com/oleauto.h"
#include "platform/win32/modules.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

const char kSigner[] = "A123456789";
const char kPin[] = "sim-holm-pin";

std::string Source() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return source ? source : GOX_SOURCE_DIR_DEFAULT;
}

// A private data root and registry with sim-ca's certificates, and an initialised plug-in.
struct Rig {
  ICAPlugin* plugin = nullptr;
  EVP_PKEY* key = nullptr;
  std::string home;
  bool ok = false;

  Rig() {
    home = gox::test::MakeTempDir("bench_caholm_");
    if (home.empty()) return;
    setenv("MIRATHOLM_HOME", (home + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    if (std::system((Source() + "/scripts/sim-ca --home '" + home + "/home' >/dev/null").c_str()) != 0) return;
    std::string lib = std::string(ProgramBinaryFolder()) + "/../lib/";
    void* caholm = dlopen((lib + "libcaholm.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!caholm) return;
    auto get = reinterpret_cast<PFN_GetCAPlugin>(dlsym(caholm, "GetCAPlugin"));
    if (!get || get(&plugin) != 1 || !plugin->Init(nullptr)) return;
    FILE* f = std::fopen((home + "/home/Certificates/MY/" + kSigner + ".p12").c_str(), "rb");
    if (!f) return;
    PKCS12* p12 = d2i_PKCS12_fp(f, nullptr);
    std::fclose(f);
    X509* cert = nullptr;
    if (!p12 || !PKCS12_parse(p12, kPin, &key, &cert, nullptr)) return;
    X509_free(cert);
    PKCS12_free(p12);
    ok = true;
  }
  ~Rig() {
    if (plugin) plugin->Release();
    EVP_PKEY_free(key);
    if (!home.empty()) std::system(("rm -rf '" + home + "'").c_str());
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

std::string Order(long i) {
  char text[96];
  std::snprintf(text, sizeof text, "A123|2330|B|%ld|580.00|L|R|%08ld", 1 + i % 50, i);
  return text;
}

void BM_PluginSignOrder(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok) return state.SkipWithError("no plug-in or certificates");
  long i = 0;
  for (auto _ : state) {
    char* signature = nullptr;
    std::string order = Order(i++);
    if (!rig.plugin->SignData(kSigner, kPin, "", order.c_str(), &signature)) return state.SkipWithError("refused");
    benchmark::DoNotOptimize(signature);
    std::free(signature);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["orders_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["goal_per_s"] = 1000;
}
BENCHMARK(BM_PluginSignOrder)->UseRealTime()->MinTime(2.0);

// What `openssl speed rsa2048` times: an RSA-2048 signature of a SHA-256 digest.
void BM_OpenSSLRsa2048Sign(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok) return state.SkipWithError("no key");
  long i = 0;
  for (auto _ : state) {
    std::string order = Order(i++);
    unsigned char sig[256];
    size_t n = sizeof sig;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, rig.key);
    EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(order.data()), order.size());
    EVP_MD_CTX_free(ctx);
    benchmark::DoNotOptimize(sig);
  }
  state.counters["signs_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenSSLRsa2048Sign)->UseRealTime()->MinTime(2.0);

// OpenSSL's own tool, once: its machine-readable line "+F2:<n>:2048:<signs/s>:<verifies/s>".
void BM_OpenSSLSpeedRsa2048(benchmark::State& state) {
  double signs = 0;
  for (auto _ : state) {
    FILE* p = popen("openssl speed -seconds 2 -mr rsa2048 2>/dev/null", "r");
    if (!p) return state.SkipWithError("no openssl");
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
      unsigned k = 0, bits = 0;
      double s = 0, v = 0;
      if (std::sscanf(line, "+F2:%u:%u:%lf:%lf", &k, &bits, &s, &v) == 4 && bits == 2048) signs = s;
    }
    pclose(p);
  }
  state.counters["speed_signs_per_s"] = signs;
}
BENCHMARK(BM_OpenSSLSpeedRsa2048)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
