#include "clientlibs/GoxJSON/GoxJSON.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/win32/codepage.h"

namespace {

// A copy of a value with every string and member name converted by `convert`.
template <class Convert>
Json::Value Converted(const Json::Value& v, Convert convert) {
  switch (v.type()) {
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      v.getString(&begin, &end);
      std::string s = convert(std::string_view(begin, (size_t)(end - begin)));
      return Json::Value(s.data(), s.data() + s.size());
    }
    case Json::arrayValue: {
      Json::Value out(Json::arrayValue);
      for (Json::ArrayIndex i = 0; i < v.size(); ++i) out.append(Converted(v[i], convert));
      return out;
    }
    case Json::objectValue: {
      Json::Value out(Json::objectValue);
      for (auto it = v.begin(); it != v.end(); ++it) {
        const char* kEnd = nullptr;
        const char* kBegin = it.memberName(&kEnd);
        std::string key = convert(std::string_view(kBegin, (size_t)(kEnd - kBegin)));
        out[key] = Converted(*it, convert);
      }
      return out;
    }
    default:
      return v;
  }
}

std::string ToAcp(std::string_view utf8) { return Utf8ToAcp(utf8); }
std::string ToUtf8(std::string_view acp) { return AcpToUtf8(acp); }

// Writing throws only when memory runs out (jsoncpp's writers accept any value); that is no
// different from any other allocation, so it is not caught here.
CString Write(const Json::Value& root, const char* indentation) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = indentation;
  builder["emitUTF8"] = true;  // non-ASCII text as characters, converted below
  builder["commentStyle"] = "None";
  std::string utf8 = Json::writeString(builder, Converted(root, ToUtf8));
  utf8.push_back('\n');
  std::string acp = Utf8ToAcp(utf8);
  return CString(acp.data(), (int)acp.size());
}

}  // namespace

BOOL GoxJsonParse(LPCSTR text, Json::Value& root, BOOL collectComments, CString* errors) {
  if (errors != nullptr) errors->Empty();
  if (text == nullptr) text = "";
  auto fail = [errors](const std::string& utf8Message) {
    if (errors != nullptr) {
      std::string message = Utf8ToAcp(utf8Message);
      *errors = CString(message.data(), (int)message.size());
    }
    return FALSE;
  };
  // jsoncpp throws rather than report some damage (nesting deeper than its stack limit): a
  // damaged file or answer is a parse failure like any other, never the end of the process.
  try {
    std::string utf8 = AcpToUtf8(text);
    Json::Reader reader;
    Json::Value parsed;
    if (!reader.parse(utf8.data(), utf8.data() + utf8.size(), parsed, collectComments != FALSE))
      return fail(reader.getFormattedErrorMessages());
    root = Converted(parsed, ToAcp);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return TRUE;
}

BOOL GoxJsonParse(const CString& text, Json::Value& root, BOOL collectComments, CString* errors) {
  return GoxJsonParse((LPCSTR)text, root, collectComments, errors);
}

BOOL GoxJsonParseUtf8(std::string_view text, Json::Value& root, std::string* errors) {
  std::string message;
  // As above: jsoncpp throws on nesting deeper than its stack limit.
  try {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    const char* begin = text.empty() ? "" : text.data();
    if (reader->parse(begin, begin + text.size(), &parsed, &message)) {
      root = std::move(parsed);
      if (errors != nullptr) errors->clear();
      return TRUE;
    }
  } catch (const std::exception& e) {
    message = e.what();
  }
  if (errors != nullptr) *errors = message;
  return FALSE;
}

CString GoxJsonWriteStyled(const Json::Value& root) { return Write(root, "   "); }

CString GoxJsonWriteFast(const Json::Value& root) { return Write(root, ""); }
