// The plug-in library's one export.
#include <new>

#include "caholm/CCAPlugin.h"

extern "C" __attribute__((visibility("default"))) int GetCAPlugin(ICAPlugin** plugin) {
  if (!plugin) return 0;
  auto* object = new (std::nothrow) CCAPlugin;
  if (!object) return 0;
  object->AddRef();
  *plugin = object;
  return 1;
}
