#include "miratholm/common/system/QuoteMessageRelay.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {
std::atomic<IQuoteMessageSink*> g_sink{nullptr};
}

void SetQuoteMessageSink(IQuoteMessageSink* sink) { g_sink = sink; }

int RelayQuoteMessage(int type, const void* data, int size) {
  if (type < 0 || type > 2 || size < 0 || (data == nullptr && size > 0)) return 0;
  IQuoteMessageSink* sink = g_sink.load();
  if (sink == nullptr) return 0;
  // At least one byte, so that an empty message is still a block the handler can free.
  char* block = new (std::nothrow) char[size > 0 ? size : 1];
  if (block == nullptr) return 0;
  if (size > 0) std::memcpy(block, data, static_cast<size_t>(size));
  return sink->OnQuoteMessage(type, block, size);
}

void FreeQuoteMessageBlock(void* block) { delete[] static_cast<char*>(block); }
