// The lot size of a symbol as the trade-service library asks for it (its order pages turn lots
// into shares); the trade manager implements it. Kept apart from YorvProxy2.h so that the side
// that drives the trade-service library can take it without the trade API's own interfaces.
#pragma once

class IYorvLotSize {
 public:
  // context: the library's own, passed through.
  virtual int GetLotSize(const char* symbol, void* context) = 0;

 protected:
  ~IYorvLotSize() = default;
};

// Hands the interface (not owned; NULL: none) to the trade-service library: its pages then ask
// it for each symbol, and take 1000 shares a lot without it. Kept until YorvPFini.
void SetIYorvLotSize(IYorvLotSize* pLotSize);
