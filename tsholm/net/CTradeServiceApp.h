// The library's application object: it holds the CryptoAPI wrapper and the key material, made
// ready once per process. A failed attempt is tried again on the next call.
#pragma once

#include <mutex>
#include <string>

#include "tsholm/net/CTradeServiceCrypto.h"
#include "tsholm/net/CTradeServiceKeys.h"

class CTradeServiceApp {
 public:
  static CTradeServiceApp& Get();

  // Acquires the provider and loads the key material from keyFile (see
  // CTradeServiceKeys::ResolvePath). TRUE once both are there; the keys are not read again.
  BOOL EnsureCryptoReady(const std::string& keyFile);
  // The wrapper while ready, null otherwise.
  CTradeServiceCrypto* GetCrypto() { return ready_ ? &crypto_ : nullptr; }
  // The key material; empty (not loaded) until ready.
  const CTradeServiceKeys& GetKeys() const { return keys_; }
  // Forgets the keys and releases the provider (tests; the destructor does the same).
  void Shutdown();

 private:
  CTradeServiceApp() = default;

  std::mutex lock_;
  CTradeServiceCrypto crypto_;
  CTradeServiceKeys keys_;
  bool ready_ = false;
};
