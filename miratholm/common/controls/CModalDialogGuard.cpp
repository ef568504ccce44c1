#include "miratholm/common/controls/CModalDialogGuard.h"

#include <utility>
#include <vector>

#include "miratholm/common/system/CommonHost.h"

namespace {
int g_depth = 0;
std::vector<std::pair<const void*, void (*)(const void*, int)>> g_watchers;

int Moved(int depth) {
  if (depth == 0 || depth == 1) {
    // A watcher may remove itself or another: walk a copy.
    const auto watchers = g_watchers;
    for (const auto& w : watchers) w.second(w.first, depth);
  }
  return depth;
}
// Set while the refusal box is up, so that a handler reached from its message loop adds no other.
int g_refusing = 0;
}  // namespace

CModalDialogGuard::CModalDialogGuard() { Moved(++g_depth); }
CModalDialogGuard::~CModalDialogGuard() { Moved(--g_depth); }

BOOL CModalDialogGuard::CanShowDialog(CWnd* parent) {
  if (g_depth <= 1) return TRUE;
  if (g_refusing != 0) return FALSE;
  g_refusing = 1;
  GetCommonHost()->AppMessageBoxId(parent, IDS_MODAL_DIALOG_OPEN, 0);
  g_refusing = 0;
  return FALSE;
}

int GetModalDialogDepth() { return g_depth; }
int IncModalDialogDepth() { return Moved(++g_depth); }
int DecModalDialogDepth() { return Moved(--g_depth); }

void SetModalDialogWatcher(const void* key, void (*watcher)(const void* key, int depth)) {
  for (auto it = g_watchers.begin(); it != g_watchers.end(); ++it)
    if (it->first == key) {
      g_watchers.erase(it);
      break;
    }
  if (watcher) g_watchers.emplace_back(key, watcher);
}
