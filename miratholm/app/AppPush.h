// The push road's text messages as the session's message pop-ups: the push-message module hands
// every push to its listeners on its worker thread; a push of the "text" channel is passed to
// the session window (message 1478) and shown there as an instant message. Order and fill pushes
// are the trade road's and are left alone here.
#pragma once
#include <string>

#include "miratholm/session/quote/CMgrMsg.h"
#include "platform/mfc/CString.h"

constexpr UINT kMsgPushText = 1478;

// One text push: its title (the push's time when it has no title), text and optional source and
// address.
struct PushTextMessage {
  CString title, text, source, url;
};

// A push record ("key\x06value" items separated by \x07; a \x05 between header and body) as a text
// message; FALSE for a push of another channel or one without text.
BOOL ParsePushTextMessage(const std::string& record, PushTextMessage* out);

class CPushTextSink : public ITradeMsgSink {
 public:
  // The session window that shows the messages (NULL: the pushes are dropped).
  void SetSessionWnd(HWND hwnd) { m_session = hwnd; }
  BOOL OnTradeMsg(int nKind, CMsgSymbol* pSymbol) override;

 private:
  HWND m_session = nullptr;
};

CPushTextSink& GetPushTextSink();
// The session window's message 1478 (lParam: a PushTextMessage it deletes): the message pop-up.
LRESULT OnPushTextMessage(LPARAM lParam);
