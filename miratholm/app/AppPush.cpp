#include "miratholm/app/AppPush.h"

#include <map>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/app/AppNotify.h"

namespace {

// The items of one part of a push record.
std::map<std::string, std::string> Items(const std::string& part) {
  std::map<std::string, std::string> out;
  size_t pos = 0;
  while (pos <= part.size()) {
    size_t next = part.find('\x07', pos);
    if (next == std::string::npos) next = part.size();
    const std::string item = part.substr(pos, next - pos);
    const size_t sep = item.find('\x06');
    if (sep != std::string::npos) out[item.substr(0, sep)] = item.substr(sep + 1);
    pos = next + 1;
  }
  return out;
}

std::string Get(const std::map<std::string, std::string>& m, const char* key) {
  auto it = m.find(key);
  return it == m.end() ? std::string() : it->second;
}

}  // namespace

BOOL ParsePushTextMessage(const std::string& record, PushTextMessage* out) {
  const size_t split = record.find('\x05');
  if (split == std::string::npos) return FALSE;
  const auto body = Items(record.substr(split + 1));
  if (Get(body, "5") != "text") return FALSE;
  const std::string text = Get(body, "13");
  if (text.empty()) return FALSE;
  // The text with "\r\n" line ends, as the pop-up's edit box shows them.
  std::string crlf;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
    crlf += text[i];
  }
  out->text = crlf.c_str();
  out->title = Get(body, "12").c_str();
  out->source.Empty();
  out->url.Empty();
  return TRUE;
}

BOOL CPushTextSink::OnTradeMsg(int nKind, CMsgSymbol* pSymbol) {
  if (nKind != 10 || !pSymbol || !m_session) return FALSE;
  auto msg = std::make_unique<PushTextMessage>();
  if (!ParsePushTextMessage(static_cast<LPCSTR>(pSymbol->m_strInstData), msg.get())) return FALSE;
  // The pop-up is the UI thread's: the message goes there, and is its to delete.
  if (!PostMessageA(m_session, kMsgPushText, 0, reinterpret_cast<LPARAM>(msg.get()))) return FALSE;
  msg.release();
  return TRUE;
}

CPushTextSink& GetPushTextSink() {
  static CPushTextSink sink;
  return sink;
}

LRESULT OnPushTextMessage(LPARAM lParam) {
  std::unique_ptr<PushTextMessage> msg(reinterpret_cast<PushTextMessage*>(lParam));
  if (!msg) return 0;
  CSessionPopups& popups = GetSessionPopups();
  popups.m_message.content = msg->text;
  popups.m_message.title = msg->title;
  popups.m_message.link.Format("%s,%s,%s", msg->source.IsEmpty() ? "DOzovMSG" : static_cast<LPCSTR>(msg->source),
                               static_cast<LPCSTR>(msg->source), static_cast<LPCSTR>(msg->url));
  popups.m_message.showDelay = 0;
  popups.m_message.linkItemId = ID_POPUP_MESSAGE_LINK;
  GoxMainLog()(16).Write("Push Message: %s", static_cast<LPCSTR>(msg->title));
  return popups.ShowMessagePopup() ? 1 : 0;
}
