// The certificate information requests (WebCAInfo) and the certificate enrolment request that
// the back-end sends through the web component to the certificate authority's registration page.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "caholm/CASettings.h"
#include "caholm/CAStrings.h"
#include "caholm/CCABackend.h"
#include "clientlibs/GoxJSON/GoxJSON.h"
#include "platform/crypto/wincrypt.h"
#include "platform/win32/codepage.h"

namespace {

// A request text: the caller zero-fills the record, but a text that fills its field without a
// NUL is read as its first 2048 bytes.
std::string FieldText(const char (&field)[2049]) { return std::string(field, strnlen(field, sizeof field - 1)); }

// Copies at most 2048 bytes and writes the NUL right after them, so the field stays terminated
// even when the text is longer. A null text becomes an empty field.
void SetField(char (&field)[2049], const char* text) {
  size_t n = strnlen(text ? text : "", sizeof field - 1);
  std::memcpy(field, text ? text : "", n);
  field[n] = 0;
}

// Keeps empty pieces, because callers read the pieces by position: "a##b" gives "a", "" and "b".
// An empty text gives one empty piece, so the result is never an empty vector.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    items.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return items;
}

// A position past the end reads as an empty text, so a short request needs no length check in the
// callers.
std::string Item(const std::vector<std::string>& items, size_t i) { return i < items.size() ? items[i] : std::string(); }

// "name=value": the text between the first "=" and the next "=" or the end.
std::string ItemValue(const std::string& item) {
  // "KeyNo=3" gives "3" and "a=b=c" gives "b". The name is not looked at, and an item without "="
  // gives an empty text.
  size_t eq = item.find('=');
  if (eq == std::string::npos) return {};
  size_t next = item.find('=', eq + 1);
  return item.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
}

// Reads the digits at the front and stops at the first other character: "12x" gives 12, and "x" or
// an empty text gives 0.
int LeadingNumber(const std::string& s) {
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    // Stops before the int can overflow: the largest value that still takes a digit is 100000000,
    // which gives at most 1000000009.
    if (v > 100000000) break;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool SameWord(const std::string& a, const char* b) { return CString(a.c_str()).CompareNoCase(b) == 0; }

// SHA-256 (through the CryptoAPI provider) of the text's UTF-16LE code units, as hex.
std::string IdentifyNumber(const std::string& text) {
  std::u16string w = AcpToUtf16(text);
  std::vector<BYTE> bytes;
  bytes.reserve(w.size() * 2);
  // The low byte goes first whatever the machine's byte order, so "A" is hashed as 41 00.
  for (char16_t c : w) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  HCRYPTPROV prov = 0;
  HCRYPTHASH hash = 0;
  BYTE digest[32] = {};
  DWORD size = sizeof digest;
  // The chain stops at the first failing call. Both handles start at 0, so the clean-up below
  // releases just what was created, and a failure gives an empty text.
  bool ok = CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) &&
            CryptCreateHash(prov, CALG_SHA_256, 0, 0, &hash) &&
            CryptHashData(hash, bytes.data(), static_cast<DWORD>(bytes.size()), 0) &&
            CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0);
  if (hash) CryptDestroyHash(hash);
  if (prov) CryptReleaseContext(prov, 0);
  if (!ok) return {};
  std::string hex;
  // Two hex digits and the NUL; the 32 digest bytes become 64 lowercase characters.
  char two[3];
  for (BYTE b : digest) {
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

}  // namespace

// The record carries both the request and its answer: each case reads the fields it needs and then
// writes over them. A null record or an unknown type returns 0.
int CCABackend::WebCAInfo(WebCAInfoRequest* r) {
  if (!r) return 0;
  switch (r->type) {
    case CA_INFO_STORED_TEXT:
      // With value 0 the stored text fills text2 only when the caller left it empty; with value 1
      // text2 replaces the stored text. Other values change nothing and still return 1.
      if (r->value == 0) {
        if (!r->text2[0]) SetField(r->text2, storedText_);
      } else if (r->value == 1) {
        storedText_ = FieldText(r->text2).c_str();
      }
      return 1;
    case CA_INFO_CERT_STATE: {
      // Both texts are copied out first, because the same fields receive the serial number and the
      // expiry below.
      std::string id = FieldText(r->text1), key = FieldText(r->text2);
      bool failed = false;
      // The value goes in as a number of days and comes back as the certificate state. State 0 can
      // be a real answer, so failure is told apart by the separate flag, which sets the return
      // value.
      r->value = QueryCertState(id.c_str(), key.c_str(), r->value, &failed);
      SetField(r->text1, certSerial_);
      SetField(r->text2, certExpiry_);
      return failed ? 0 : 1;
    }
    case CA_INFO_ENROL_PARAMS:
      if (CString(FieldText(r->text1).c_str()).CompareNoCase("WebCAInfo") != 0) return 0;
      return StoreEnrolmentParams(FieldText(r->text2).c_str());
    case CA_INFO_ENROL_REQUEST: {
      CString output;
      // The outcome of the request goes into the value, while the return value 1 says only that
      // the request type was handled. Text1 receives the output even when the request failed.
      r->value = BuildEnrolmentRequest(FieldText(r->text1).c_str(), FieldText(r->text2).c_str(), output);
      SetField(r->text1, output);
      return 1;
    }
    default:
      return 0;
  }
}

int CCABackend::StoreEnrolmentParams(LPCSTR text) {
  std::vector<std::string> items = Split(text ? text : "", '#');
  // The items count by position, not by name: business number, version, hash key number. A missing
  // item is stored empty, which replaces an earlier value and makes BuildEnrolmentRequest use its
  // default.
  for (int i = 0; i < 3; ++i) enrolmentParams_[i] = ItemValue(Item(items, static_cast<size_t>(i)));
  const std::string& number = enrolmentParams_[2];
  CASettings settings = CASettings::Load();
  if (number == "1" || number == "3") enrolmentParams_[3] = settings.hashKey1;
  else if (number == "2" || number == "4") enrolmentParams_[3] = settings.hashKey2;
  else enrolmentParams_[3].clear();
  return 1;
}

// Checks the certificate state, builds the signed query and sends it through the web component. It
// returns 1 on success, 0 on a refusal or a local failure, and otherwise the component's own error
// code. The output then holds the query, a message for the user, or nothing when the state query
// failed.
int CCABackend::BuildEnrolmentRequest(LPCSTR text1, LPCSTR text2, CString& output) {
  output.Empty();
  time_t now = std::time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  // Fourteen digits and the NUL need 15 bytes.
  char verify[16];
  std::strftime(verify, sizeof verify, "%Y%m%d%H%M%S", &tm);

  std::vector<std::string> a = Split(text1 ? text1 : "", '#'), b = Split(text2 ? text2 : "", '#');
  std::string signerId = Item(a, 0), returnParams = Item(a, 1), signerKey = Item(a, 2);
  std::string urlPrefix = Item(b, 0), function = Item(b, 1);
  int first = LeadingNumber(Item(b, 2)), second = LeadingNumber(Item(b, 3));
  CASettings settings = CASettings::Load();
  // A parameter that was never stored and one stored empty both give the fallback.
  auto param = [&](int i, const std::string& fallback) {
    auto it = enrolmentParams_.find(i);
    return it == enrolmentParams_.end() || it->second.empty() ? fallback : it->second;
  };
  std::string business = param(0, settings.businessNo), version = param(1, "1.0"), keyNo = param(2, "3"),
              hashKey = param(3, settings.defaultHashKey);

  bool exists = false;
  CString action;
  // Asks the component afresh instead of using webCASigners_, since the refusals below depend on
  // whether a certificate exists now.
  if (!QueryWebCAState(signerId.c_str(), signerKey.c_str(), exists, action)) return 0;
  if (SameWord(function, "ApplyCert") && exists) {
    output = CAString(IDS_CA_CERT_EXISTS);
    return 0;
  }
  if (SameWord(function, "RenewCert") && action.CompareNoCase("None") == 0) {
    output = CAString(IDS_CA_NO_RENEW);
    return 0;
  }
  if (SameWord(function, "RenewCert") && action.CompareNoCase("Apply") == 0) {
    output = CAString(IDS_CA_PLEASE_APPLY);
    return 0;
  }
  // Without a function the request takes the action that QueryCertState or SignWithWebCA recorded
  // for this signer. The entry is used up here, so a second such request becomes ApplyCert unless
  // an action is recorded again.
  if (function.empty()) {
    auto it = pendingActions_.find(signerId);
    if (it != pendingActions_.end()) {
      function = it->second;
      pendingActions_.erase(it);
    } else {
      function = "ApplyCert";
    }
  }
  // The hash key number comes before the verify number in the digest and after it in the query;
  // the hash key itself is never sent.
  std::string identify =
      IdentifyNumber(business + version + keyNo + verify + returnParams + signerId + function + hashKey);
  std::string query = "BusinessNo=" + business + "&ApiVersion=" + version + "&VerifyNo=" + verify +
                      "&HashKeyNo=" + keyNo + "&ReturnParams=" + returnParams + "&MemberNo=" + signerId +
                      "&RAFunc=" + function + "&IdentifyNo=" + identify;
  // Set before the call, so the caller still gets the query text when the component is not ready
  // or its answer cannot be read.
  output = query.c_str();
  if (!WebComponentReady()) {
    SetErrorString(-4, IDS_CA_NO_MODULES);
    return 0;
  }
  // The fourth piece of text2 is passed as the component's first number and the third piece as its
  // second.
  CString answer = InvokeWeb(second, first, (urlPrefix + query).c_str());
  Json::Value root;
  if (!GoxJsonParse(answer, root, FALSE)) return 0;
  int code = 0;
  // The error code must be a JSON integer here, unlike the answer of WebCAQueryState, which gives
  // it as a string.
  if (!root.isObject() || !root["errCode"].isInt()) {
    SetError(-4, "errCode : Error Json Type");
    return 0;
  }
  code = root["errCode"].asInt();
  if (code != 0) {
    if (!root["errMsg"].isString()) {
      SetError(-4, "errMsg : Error Json Type");
      return 0;
    }
    // The longest int, "(-2147483648)", takes 13 characters and the NUL.
    char codeText[16];
    std::snprintf(codeText, sizeof codeText, "(%d)", code);
    output = (root["errMsg"].asString() + codeText).c_str();
    return code;
  }
  // From now on Sign goes straight to the web component for this signer, without a state query to
  // choose the path.
  if (SameWord(function, "ApplyCert") || SameWord(function, "RenewCert")) webCASigners_[signerId] = true;
  return 1;
}
