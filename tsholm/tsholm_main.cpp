// The one export of libtsholm.so. Everything else in the library is hidden.
#include "clientlibs/TSBoundary/ITSObject.h"
#include "tsholm/service/CTradeServiceObject.h"

extern "C" __attribute__((visibility("default"))) int GetTSObject(ITSObject** object) {
  if (!object) return 0;
  *object = &CTradeServiceObject::Instance();
  return 1;
}
