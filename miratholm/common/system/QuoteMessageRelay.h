// The relay of the quote library's message events. The library calls its event callback on its
// own thread with a buffer that lives only during the call; RelayQuoteMessage (the callback the
// quote-data module registers with HalpAddMsgEvent while connected) copies the payload and
// hands the copy to the quote-data module, which handles it on the UI thread.
#pragma once
#include "platform/win32/wintypes.h"

// The message by which the quote-data module's window receives a relayed event of type 0:
// wParam the copied block, lParam its size.
constexpr UINT WM_RELAYED_QUOTE_MESSAGE = 0x0400 + 121;

// What the quote-data module offers the relay. Each handler takes ownership of the block (freed
// with FreeQuoteMessageBlock) and returns 1: type 0 posts WM_RELAYED_QUOTE_MESSAGE to the
// module's window, types 1 and 2 queue a task on its UI-thread task queue. Called on the
// library's thread.
class IQuoteMessageSink {
 public:
  virtual ~IQuoteMessageSink() = default;
  virtual int OnQuoteMessage(int type, void* block, int size) = 0;
};

// The module installs itself when it is made and removes itself (NULL) before it goes away.
void SetQuoteMessageSink(IQuoteMessageSink* sink);

// Types 0, 1 and 2: the handler's result for a copy of the payload; 0 for another type, without
// a module, for a negative size or when no copy can be made (the message is dropped).
int RelayQuoteMessage(int type, const void* data, int size);

void FreeQuoteMessageBlock(void* block);
