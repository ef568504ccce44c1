// The back-end's flows against scripted components: which component signs for a signer, the
// state numbers, the error record's texts, and the enrolment request. The store "MY" holds the
// certificates of scripts/sim-ca in this program's data root.
#include "caholm/CCABackend.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "caholm/CASettings.h"
#include "caholm/CAStrings.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace {

// What the scripted web component answers, and what it was asked.
struct Script {
  // The scripted answer texts, as raw JSON. A test rewrites one between two calls to change what
  // the component says next.
  std::string state, select, sign, invoke;
  // Calls counted since the last SetUp, which assigns a new Script; the tests use them to tell a
  // routing query from a signing.
  int stateQueries = 0, signs = 0;
  std::string url;
} g_script;

// Builds a fresh BSTR for each call, which then belongs to the caller. SysAllocStringLen counts
// UTF-16 units, not bytes, so the converted length is passed as it is.
BSTR Answer(const std::string& text) {
  std::u16string w = AcpToUtf16(text);
  return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}
// errCode is a number here and in the select, sign and invoke answers, whereas the state answer
// carries it as a string. The back-end tells the two apart, so the scripts must keep each form.
BSTR FakeInit(BSTR, BSTR) { return Answer("{\"errCode\":0}"); }
BSTR FakeState(BSTR, BSTR) {
  ++g_script.stateQueries;
  return Answer(g_script.state);
}
BSTR FakeSelect(BSTR, BSTR, BSTR, int) { return Answer(g_script.select); }
BSTR FakeSign(BSTR, int) {
  ++g_script.signs;
  return Answer(g_script.sign);
}
BSTR FakeInvoke(int, int, BSTR url) {
  // The length comes from the BSTR itself rather than from a terminator. The whole address is
  // kept, so a test can compare it, or find it empty when nothing was sent.
  g_script.url = Utf16ToAcp(std::u16string_view(url, SysStringLen(url)));
  return Answer(g_script.invoke);
}
// Completes the table of six entry points; no test here scripts or counts its answer.
BSTR FakePkcs1(BSTR, int) { return Answer("{}"); }

// The signing component: signs "COMPONENT-SIG" unless told to fail.
class FakeSigning final : public IDispatch {
 public:
  HRESULT QueryInterface(const IID&, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  // The count never frees anything: the object is a member of the fixture, which ends its life, so
  // Release may reach any number without a delete.
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT Invoke(DISPID id, const IID&, LCID, WORD, DISPPARAMS* p, VARIANT* r, EXCEPINFO*, UINT*) override {
    // Clears the result first, so an id without a branch below, or the selection, comes back as an
    // empty VARIANT. The caller must pass a result even for calls whose answer it ignores.
    VariantInit(r);
    if (id == HOLMSEC_GetErrorCode) {
      r->vt = VT_I4;
      r->lVal = error;
    } else if (id == HOLMSEC_GetErrorMsg) {
      r->vt = VT_BSTR;
      r->bstrVal = Answer("component says no");
    } else if (id == HOLMSEC_SelectSignerEx2) {
      selectArgs = p->cArgs;
    } else if (id == HOLMSEC_SignPkcs7) {
      ++signs;
      r->vt = VT_BSTR;
      // A refusal shows as an empty signature while Invoke still returns S_OK; the reason has to
      // be fetched with the error code and error text calls.
      r->bstrVal = Answer(error ? "" : "COMPONENT-SIG");
    }
    return S_OK;
  }
  // Starts at 1 for the fixture's own hold on the object.
  ULONG refs = 1;
  // Set by a test to make signing fail; it stays set, as SetUp does not touch the component.
  LONG error = 0;
  UINT selectArgs = 0;
  int signs = 0;
};

// Quotes the code because the state answer's errCode must be a string: a bare 0 is rejected as
// "WebCAQueryState 2. ". isCertExist is left unquoted for the same reason, as the text "yes" is
// rejected too.
std::string State(const char* action, bool exists, const char* code = "0") {
  return std::string("{\"errCode\":\"") + code + "\",\"suggestAction\":\"" + action +
         "\",\"isCertExist\":" + (exists ? "true" : "false") + "}";
}

// "YYYYMMDDhhmmss" of now + seconds, local time.
std::string Nta(long long seconds) {
  time_t t = std::time(nullptr) + static_cast<time_t>(seconds);
  struct tm tm {};
  localtime_r(&t, &tm);
  // Fourteen digits and the terminator need 15 bytes.
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
  return text;
}

// A selection answer for a certificate that ends the given seconds from now; a negative number
// gives one already expired, so -86400 ended a day ago.
std::string Select(long long seconds) { return "{\"errCode\":0,\"sn\":\"0a1b\",\"nta\":\"" + Nta(seconds) + "\"}"; }

// The expected texts are written as UTF-8 in this source, while the error record holds them in the
// ANSI code page, so they are converted before comparing.
std::string Acp(const char* utf8) { return Utf8ToAcp(utf8); }

// The back-end is one object per process, so the fixture has to clear it and replace its
// components around each test instead of creating a new one.
class Backend : public ::testing::Test {
 protected:
  // Fills the certificate store once for the whole suite. The tests share it, so one that adds a
  // certificate must remove it again.
  static void SetUpTestSuite() {
    const char* source = std::getenv("GOX_SOURCE_DIR");
    std::string command = std::string(source ? source : "..") + "/scripts/sim-ca --home '" + GetDataRoot() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // Sets up a signer whose certificate exists, needs no action and runs for 400 more days, so a
  // test scripts only what differs. Some tests also call this by hand to start over between cases.
  void SetUp() override {
    g_script = Script{};
    g_script.state = State("None", true);
    g_script.select = Select(400 * 86400LL);
    g_script.sign = "{\"errCode\":0,\"signature\":\"WEB-SIG\"}";
    g_script.invoke = "{\"errCode\":0,\"errMsg\":\"\"}";
    CCABackend::WebComponent web;
    web.initWeb = FakeInit;
    web.queryState = FakeState;
    web.invoke = FakeInvoke;
    web.selectSigner = FakeSelect;
    web.signPkcs7 = FakeSign;
    web.signPkcs1 = FakePkcs1;
    b().ResetForTest();
    b().UseComponentsForTest(web, &signing_);
  }
  // The back-end outlives the fixture and holds a reference to signing_, so it must let go here,
  // before the member is destroyed.
  void TearDown() override { b().UseComponentsForTest(CCABackend::WebComponent{}, nullptr); }

  static CCABackend& b() { return CCABackend::Instance(); }
  // Uses r.value in both directions: it goes in as the number of days and comes back as the state.
  // The return value of WebCAInfo goes to answer, because a state of 0 can mean either no
  // certificate or a failed query.
  int StateOf(const char* signer, int days, int* answer = nullptr) {
    WebCAInfoRequest r{};
    r.type = CA_INFO_CERT_STATE;
    std::snprintf(r.text1, sizeof r.text1, "%s", signer);
    std::snprintf(r.text2, sizeof r.text2, "key");
    r.value = days;
    int a = b().WebCAInfo(&r);
    if (answer) *answer = a;
    return r.value;
  }

  FakeSigning signing_;
};

TEST_F(Backend, WithoutTheWebComponentInitFailsAlthoughTheSigningComponentIsThere) {
  // mkdtemp writes the final name into this array, so it must be writable, and the returned
  // pointer refers to it.
  char tmpl[] = "/tmp/caholm-empty-XXXXXX";
  const char* empty = mkdtemp(tmpl);
  ASSERT_NE(empty, nullptr);
  b().UseComponentsForTest(CCABackend::WebComponent{}, &signing_);
  CCABackend::SetComponentFolderForTest(empty);
  EXPECT_EQ(b().Init(), 0);
  EXPECT_EQ(b().LastErrorCode(), -1);
  EXPECT_EQ(std::string(b().LastErrorText()), std::string(CAString(IDS_CA_NO_MODULES)));
  // The folder is a static setting that would otherwise carry over into later tests.
  CCABackend::SetComponentFolderForTest("");
  rmdir(empty);
}

TEST_F(Backend, TheStateOfTheFirstSignatureChoosesTheComponent) {
  struct Case { const char* name; std::string state; const char* signer; bool signs; const char* signature; bool web; };
  Case cases[] = {
      {"renew: web component", State("Renew", true), "A123456789", true, "WEB-SIG", true},
      {"none: web component", State("None", true), "A123456789", true, "WEB-SIG", true},
      {"apply with a valid store certificate: signing component", State("Apply", false), "A123456789", true,
       "COMPONENT-SIG", false},
      {"apply without one: signing component, no entry", State("Apply", false), "Z000000000", true, "COMPONENT-SIG",
       false},
  };
  for (const Case& c : cases) {
    // Empties the routing map and the counters; without this the first case would route A123456789
    // and the later ones would never look at their own state.
    SetUp();
    g_script.state = c.state;
    CString signature;
    EXPECT_EQ(b().Sign(c.signer, "key", "data", signature), c.signs ? 1 : 0) << c.name;
    EXPECT_STREQ(signature, c.signature) << c.name;
    auto it = b().WebCASigners().find(c.signer);
    // A missing entry and an entry of false count alike here: both mean the signer is not routed
    // to the web component.
    EXPECT_EQ(it != b().WebCASigners().end() && it->second, c.web) << c.name;
  }
  EXPECT_EQ(signing_.selectArgs, 7u);  // (key, null, null, 0, null, 270, 0)

  // Once routed, a signer is not queried again.
  SetUp();
  CString signature;
  // Costs two state queries, one to choose the component and one inside the web signing; the
  // second signature costs one, which makes three.
  ASSERT_EQ(b().Sign("A123456789", "key", "one", signature), 1);
  ASSERT_EQ(b().Sign("A123456789", "key", "two", signature), 1);
  EXPECT_EQ(g_script.stateQueries, 3);  // each web signing asks; only the first also ran the state query
  EXPECT_EQ(g_script.signs, 2);
}

TEST_F(Backend, AWebSigningWithoutACertificateRemembersTheAction) {
  CString signature;
  // This success is needed first. An unrouted signer with an "Apply" state would go to the signing
  // component, which signs, and the failures below would not arise.
  ASSERT_EQ(b().Sign("A123456789", "key", "data", signature), 1);  // routed to the web component
  struct Case { const char* action; const char* code; const char* pending; std::string text; } cases[] = {
      {"Renew", "0", "RenewCert", ""},
      {"Apply", "0", "ApplyCert", ""},
      {"Apply", "5013", "ApplyCert", Acp("憑證已過期!請申請憑證或聯繫客服人員!") + "(5013)"},
  };
  // The remembered action is the suggested one with "Cert" added, and a later failure overwrites
  // it: "RenewCert" gives way to "ApplyCert". With code 0 the signing still fails with -4, but the
  // text is empty; 5013 adds its own text and number.
  for (const Case& c : cases) {
    g_script.state = State(c.action, false, c.code);
    CString out;
    EXPECT_EQ(b().Sign("A123456789", "key", "data", out), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(b().LastErrorCode(), -4);
    EXPECT_EQ(std::string(b().LastErrorText()), c.text);
    EXPECT_EQ(b().PendingActions().at("A123456789"), c.pending);
  }
}

TEST_F(Backend, ComponentErrorsBecomeTheirTexts) {
  CString signature;
  // Routes the signer to the web component, so the failures below come from the scripted sign
  // answers. Codes 5071 and 5112 share one text, and 9999 shows the text for a code without its
  // own. A field of the wrong type is reported like a missing one.
  ASSERT_EQ(b().Sign("A123456789", "key", "data", signature), 1);
  struct Case { const char* answer; std::string text; } cases[] = {
      {"{\"errCode\":5071}", Acp("密碼錯誤") + "(5071)"},
      {"{\"errCode\":5112}", Acp("密碼錯誤") + "(5112)"},
      {"{\"errCode\":5061}", Acp("簽章失敗") + "(5061)"},
      {"{\"errCode\":9999}", Acp("尚未到達憑證啟用時間!憑證異常請聯繫客服人員!") + "(9999)"},
      {"{\"errCode\":0,\"signature\":\"\"}", "Sign Result is Empty!!"},
      {"{\"errCode\":0,\"signature\":7}", "SignPkcs7 Json parse Error, json name: signature"},
      {"{\"errCode\":\"0\"}", "SignPkcs7 Json parse Error, json name: errCode"},
      {"not json", "SignPkcs7 Result JSON Parser Error!!"},
  };
  for (const Case& c : cases) {
    g_script.sign = c.answer;
    CString out;
    EXPECT_EQ(b().Sign("A123456789", "key", "data", out), 0) << c.answer;
    EXPECT_EQ(b().LastErrorCode(), -4) << c.answer;
    EXPECT_EQ(std::string(b().LastErrorText()), c.text) << c.answer;
  }
  // The state answer's shape.
  struct Shape { std::string answer; const char* text; } shapes[] = {
      {"<html>", "WebCAQueryState 1. Result JsonParse Error!! strRet:<html>"},
      {"{\"errCode\":0,\"suggestAction\":\"None\",\"isCertExist\":true}", "WebCAQueryState 2. "},
      {"{\"errCode\":\"0\",\"isCertExist\":true}", "WebCAQueryState 3. "},
      {"{\"errCode\":\"0\",\"suggestAction\":\"None\",\"isCertExist\":\"yes\"}", "WebCAQueryState 4. "},
  };
  for (const Shape& s : shapes) {
    g_script.state = s.answer;
    CString out;
    EXPECT_EQ(b().Sign("A123456789", "key", "data", out), 0);
    // rfind from position 0 tests for a prefix, so whatever follows the step number in the message
    // is left open.
    EXPECT_EQ(std::string(b().LastErrorText()).rfind(s.text, 0), 0u) << b().LastErrorText();
  }
  // Missing inputs, checked before any call.
  g_script.state = State("None", true);
  struct Input { const char* id; const char* key; const char* data; std::string text; } inputs[] = {
      {"", "key", "data", Acp("系統內部錯誤: SignerID Null")},
      {"A123456789", "", "data", Acp("系統內部錯誤: SignerKey Null")},
      {"A123456789", "key", "", Acp("系統內部錯誤: Null data to sign")},
  };
  // The state is good again and the signer is routed, so the empty input alone can cause the
  // failure.
  for (const Input& in : inputs) {
    CString out;
    EXPECT_EQ(b().Sign(in.id, in.key, in.data, out), 0);
    EXPECT_EQ(std::string(b().LastErrorText()), in.text);
  }
  // The signing component's refusal.
  signing_.error = 5013;
  g_script.state = State("Apply", false);
  CString out;
  EXPECT_EQ(b().Sign("Z000000000", "key", "data", out), 0);  // no entry: signing component
  EXPECT_EQ(std::string(b().LastErrorText()), "component says no(5013)");
}

TEST_F(Backend, StatesFromTheValidityAndAFailedQueryIsNeverValid) {
  // answer is what WebCAInfo returns and value is the state. With 10 days left, asking for 30
  // gives -1 and asking for 5 gives 1. An empty nta is a successful query that found nothing, 1
  // and 0, whereas a missing or malformed nta is a failure, 0 and 0. The "Apply" rows leave the
  // selection empty, since the state then comes from the store certificate.
  struct Case { const char* name; std::string state, select; int days, answer, value; } cases[] = {
      {"10 days ahead, 30", State("None", true), Select(10 * 86400LL), 30, 1, -1},
      {"10 days ahead, 5", State("None", true), Select(10 * 86400LL), 5, 1, 1},
      {"past", State("Renew", true), Select(-86400LL), 30, 1, -2},
      {"empty nta", State("None", true), "{\"errCode\":0,\"nta\":\"\"}", 30, 1, 0},
      {"apply: valid store certificate", State("Apply", false), "", 30, 1, 1},
      {"apply: within 400 days", State("Apply", false), "", 400, 1, -1},
      {"state answer not JSON", "oops", Select(400 * 86400LL), 30, 0, 0},
      {"selection refused", State("None", true), "{\"errCode\":5071}", 30, 0, 0},
      {"selection not JSON", State("None", true), "oops", 30, 0, 0},
      {"no nta", State("None", true), "{\"errCode\":0,\"sn\":\"01\"}", 30, 0, 0},
      {"bad nta", State("None", true), "{\"errCode\":0,\"nta\":\"2026\"}", 30, 0, 0},
  };
  for (const Case& c : cases) {
    g_script.state = c.state;
    g_script.select = c.select;
    // Neither outcome uses this number, so it cannot be mistaken for an answer.
    int answer = -7;
    EXPECT_EQ(StateOf("A123456789", c.days, &answer), c.value) << c.name;
    EXPECT_EQ(answer, c.answer) << c.name;
    if (c.answer == 0) {
      EXPECT_NE(b().LastErrorCode(), 0) << c.name;
    }
  }
  g_script.state = State("None", true);
  g_script.select = Select(10 * 86400LL);
  StateOf("A123456789", 30);
  EXPECT_STREQ(b().CertSerial(), "0a1b");
  // Only the length is checked, as the date moves with the clock; 19 characters is the length of a
  // date with its time, against 10 for the store lookup's date alone.
  EXPECT_EQ(b().CertExpiry().GetLength(), 19);
}

TEST_F(Backend, StoreCertificatesOfTheSigner) {
  // A second, expired certificate of the valid signer (another run of sim-ca issues it).
  char tmpl[] = "/tmp/caholm-store-XXXXXX";
  // The second run gets its own home, so it cannot replace the certificates the suite already
  // issued.
  const char* tmp = mkdtemp(tmpl);
  ASSERT_NE(tmp, nullptr);
  const char* source = std::getenv("GOX_SOURCE_DIR");
  std::string run = std::string(source ? source : "..") + "/scripts/sim-ca --home '" + tmp +
                    "' --id V1 --revoked-id V2 --expired-id A123456789 >/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  // Copied under another file name, so it stands beside the valid certificate of the same signer
  // instead of overwriting it.
  std::string copy = std::string("cp '") + tmp + "/Certificates/MY/A123456789.p12' '" + GetDataRoot() +
                     "/Certificates/MY/A123456789-old.p12' && rm -rf '" + tmp + "'";
  ASSERT_EQ(std::system(copy.c_str()), 0);

  struct Case { const char* signer; int days, state; } cases[] = {
      {"A123456789", 30, 1}, {"A123456789", 400, -1},  // an expired one beside: never -2
      {"E123456789", 30, -2}, {"Z000000000", 30, 0},   {"", 30, 0},
      {"R123456789", 30, 0},  // revoked by the authority's list: as if absent
  };
  for (const Case& c : cases) EXPECT_EQ(b().CheckStoreCertificate(c.signer, c.days), c.state) << c.signer;
  // Read after the loop, so the empty signer's text has to outlast the query for R123456789 that
  // follows it.
  EXPECT_EQ(std::string(b().LastErrorText()), Acp("系統內部錯誤: SignerID　格式錯誤"));
  // Asked again because the loop ended on another signer; the serial must be that of the valid
  // certificate, not of the expired copy.
  EXPECT_EQ(b().CheckStoreCertificate("A123456789", 30), 1);
  EXPECT_STREQ(b().CertSerial(), "1000");
  EXPECT_EQ(b().LookupStoreCertificate("A123456789"), 1);  // subject "TW<id>1"
  EXPECT_EQ(b().CertExpiry().GetLength(), 10);              // "%Y/%m/%d"
  // Unlike the state check, which answers -2 for this signer, the lookup answers 0 for an expired
  // certificate.
  EXPECT_EQ(b().LookupStoreCertificate("E123456789"), 0);
  EXPECT_EQ(b().LookupStoreCertificate("R123456789"), 0);
  // The store is shared by the suite, so the extra certificate must not stay behind.
  std::remove((GetDataRoot() + "/Certificates/MY/A123456789-old.p12").c_str());
}

std::string Hex(const unsigned char* d, size_t n) {
  std::string s;
  // Two digits and the terminator.
  char two[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", d[i]);
    s += two;
  }
  return s;
}

// SHA-256 of the text's UTF-16LE code units (ASCII here), as the authority checks it.
std::string Identify(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    // The zero high byte is right for ASCII only. "12" becomes the bytes 31 00 32 00, with no mark
    // in front and no terminator behind.
    bytes += '\0';
  }
  unsigned char d[32];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha256(), nullptr);
  return Hex(d, n);
}

std::string Query(const std::string& url, const char* name) {
  std::string key = std::string(name) + "=";
  size_t at = url.find(key);
  // A value no parameter here has, so a missing parameter is not confused with an empty one.
  if (at == std::string::npos) return "?";
  at += key.size();
  size_t end = url.find("&", at);
  // ReturnParams may hold "&": it is read as the text up to "&MemberNo=".
  if (std::string(name) == "ReturnParams") end = url.find("&MemberNo=", at);
  // The last parameter has no "&" after it, so its value runs to the end of the text.
  return url.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST_F(Backend, EnrolmentRequests) {
  WebCAInfoRequest params{};
  params.type = CA_INFO_ENROL_PARAMS;
  std::snprintf(params.text1, sizeof params.text1, "wEbCaInFo");
  // The parts between "#" are stored by position: 0 holds "x", 1 the version, 2 the key number,
  // and 3 the hash key found for that number.
  std::snprintf(params.text2, sizeof params.text2, "BusinessNo=x#Ver=1.0#KeyNo=2");
  EXPECT_EQ(b().WebCAInfo(&params), 1);
  EXPECT_EQ(b().EnrolmentParams().at(0), "x");
  EXPECT_EQ(b().EnrolmentParams().at(2), "2");
  EXPECT_EQ(b().EnrolmentParams().at(3), "SimHolmCertificateAuthorityHashKey");  // the second key
  // The marker word matches in any case, as above, but another word is refused.
  std::snprintf(params.text1, sizeof params.text1, "Other");
  EXPECT_EQ(b().WebCAInfo(&params), 0);

  // Sends "#"-separated parts: member, return parameters and key in text1; address, function and
  // two more in text2. The reply overwrites both text1 and value. WebCAInfo returns 1 even when
  // the request is refused, so a caller must look at value to learn the outcome.
  auto request = [&](const char* text1, const char* text2, int* value) {
    WebCAInfoRequest r{};
    r.type = CA_INFO_ENROL_REQUEST;
    std::snprintf(r.text1, sizeof r.text1, "%s", text1);
    std::snprintf(r.text2, sizeof r.text2, "%s", text2);
    EXPECT_EQ(b().WebCAInfo(&r), 1);
    *value = r.value;
    return std::string(r.text1);
  };

  // Defaults for all four without a prior type 7; the digest puts the key number before the
  // verify number, the query after; the return parameters go unescaped.
  b().ResetForTest();
  g_script.state = State("Apply", false);
  int value = 0;
  std::string query = request("A123456789#a=1&b=2#key", "https://ra.example/reg?#ApplyCert#7#9", &value);
  EXPECT_EQ(value, 1);
  // The test cannot know this number beforehand, so it takes it from the result and builds the
  // expected query and digest around it.
  std::string verify = Query(query, "VerifyNo");
  ASSERT_EQ(verify.size(), 14u);
  // The digest covers the bare values joined without names or separators: 12345678, 1.0, 3, the
  // verify number, the return parameters, the member, the function and last the hash key. The 7
  // and 9 of the input appear in neither.
  EXPECT_EQ(query, "BusinessNo=12345678&ApiVersion=1.0&VerifyNo=" + verify +
                       "&HashKeyNo=3&ReturnParams=a=1&b=2&MemberNo=A123456789&RAFunc=ApplyCert&IdentifyNo=" +
                       Identify("123456781.03" + verify + "a=1&b=2A123456789ApplyCertSimBrokerageHashKeyA"));
  EXPECT_EQ(g_script.url, "https://ra.example/reg?" + query);

  // A key number without a built-in key falls back to the default hash key.
  std::snprintf(params.text1, sizeof params.text1, "WebCAInfo");
  // Other names in front of "=" do no harm, because the position alone decides; the digest below
  // therefore begins with x, 1.0 and 5.
  std::snprintf(params.text2, sizeof params.text2, "a=x#b=1.0#c=5");
  ASSERT_EQ(b().WebCAInfo(&params), 1);
  EXPECT_EQ(b().EnrolmentParams().at(3), "");
  query = request("A123456789#r#key", "u#ApplyCert#0#0", &value);
  verify = Query(query, "VerifyNo");
  EXPECT_EQ(Query(query, "IdentifyNo"), Identify("x1.05" + verify + "rA123456789ApplyCertSimBrokerageHashKeyA"));

  // An empty function takes the remembered action once, then "ApplyCert".
  b().ResetForTest();
  CString signature;
  g_script.state = State("None", true);
  // Routes the signer first, so the failed web signing that follows leaves "RenewCert" behind for
  // the request to pick up.
  ASSERT_EQ(b().Sign("A123456789", "key", "data", signature), 1);
  g_script.state = State("Renew", false);
  ASSERT_EQ(b().Sign("A123456789", "key", "data", signature), 0);
  query = request("A123456789#r#key", "u##0#0", &value);
  EXPECT_EQ(Query(query, "RAFunc"), "RenewCert");
  // The same request again: the first one used up the remembered action, so the default takes its
  // place although the state still says "Renew".
  query = request("A123456789#r#key", "u##0#0", &value);
  EXPECT_EQ(Query(query, "RAFunc"), "ApplyCert");

  // Refusals before sending, the authority's refusal, and a failed state query.
  struct Refusal { std::string state; const char* function; std::string text; int value; } refusals[] = {
      {State("None", true), "applycert", Acp("憑證已存在，無需申請"), 0},
      {State("None", true), "RenewCert", Acp("憑證不須延展"), 0},
      {State("Apply", false), "RenewCert", Acp("請申請憑證"), 0},
      {"oops", "ApplyCert", "", 0},
  };
  // value stays 0 for these refusals and the reason comes back in text1; the lower-case
  // "applycert" shows that the function is matched in any case. After a failed state query the
  // text is empty.
  for (const Refusal& r : refusals) {
    g_script.state = r.state;
    // Cleared so that an address left by an earlier request cannot hide that nothing was sent.
    g_script.url.clear();
    EXPECT_EQ(request("A123456789#r#key", (std::string("u#") + r.function + "#0#0").c_str(), &value), r.text);
    EXPECT_EQ(value, r.value);
    EXPECT_TRUE(g_script.url.empty());
  }
  g_script.state = State("Apply", false);
  g_script.invoke = "{\"errCode\":7001,\"errMsg\":\"refused\"}";
  EXPECT_EQ(request("A123456789#r#key", "u#ApplyCert#0#0", &value), "refused(7001)");
  // Here value carries the authority's own code, not 0, so only 1 means success.
  EXPECT_EQ(value, 7001);

  // A successful renewal routes the signer to the web component without a new state query.
  b().ResetForTest();
  g_script.state = State("Renew", true);
  g_script.invoke = "{\"errCode\":0,\"errMsg\":\"\"}";
  request("A123456789#r#key", "u#RenewCert#0#0", &value);
  ASSERT_EQ(value, 1);
  // Taken after the request, so that the request's own state queries do not count.
  int queries = g_script.stateQueries;
  ASSERT_EQ(b().Sign("A123456789", "key", "data", signature), 1);
  EXPECT_STREQ(signature, "WEB-SIG");
  EXPECT_EQ(g_script.stateQueries, queries + 1);  // the web signing's own query only
}

}  // namespace

// The plug-in of an installation, or of a program started outside the source tree, finds the
// brokerage's settings among the program's resources when the data root has none.
TEST(CASettingsFile, FoundInTheResourcesWhenTheDataRootHasNone) {
  // The process number keeps the folders of test programs running side by side apart.
  const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/casettings-" + std::to_string(getpid());
  std::system(("mkdir -p '" + dir + "/caholm'").c_str());
  if (FILE* f = std::fopen((dir + "/caholm/CAKeys.ini").c_str(), "w")) {
    std::fputs("[Brokerage]\nBusinessNo=87654321\n[HashKeys]\nKey1=abc\n", f);
    std::fclose(f);
  }
  const std::string dataRootFile = GetDataRoot() + "/CAKeys.ini";
  // Moved aside rather than deleted, and put back below; while it is there, the resources would
  // not be consulted.
  std::rename(dataRootFile.c_str(), (dataRootFile + ".aside").c_str());
  const char* oldSource = std::getenv("GOX_SOURCE_DIR");
  // Copied now, because the pointer from getenv may no longer be valid once the variable is
  // removed.
  const std::string savedSource = oldSource ? oldSource : "";
  unsetenv("GOX_SOURCE_DIR");
  unsetenv("GOX_CAKEYS");
  setenv("MIRATHOLM_RESOURCES", dir.c_str(), 1);
  // Has to run while the changed environment and the moved file are in place; both are undone
  // straight after it.
  const CASettings s = CASettings::Load();
  unsetenv("MIRATHOLM_RESOURCES");
  if (oldSource) setenv("GOX_SOURCE_DIR", savedSource.c_str(), 1);
  std::rename((dataRootFile + ".aside").c_str(), dataRootFile.c_str());
  std::system(("rm -rf '" + dir + "'").c_str());
  EXPECT_EQ("87654321", s.businessNo);
  EXPECT_EQ("abc", s.hashKey1);
}
