#include "miratholm/common/controls/CModalDialogGuard.h"

#include "miratholm/common/system/CommonHost.h"

namespace {
int g_depth = 0;
// Set while the refusal box is up, so that a handler reached from its message loop adds no other.
int g_refusing = 0;
}  // namespace

CModalDialogGuard::CModalDialogGuard() { ++g_depth; }
CModalDialogGuard::~CModalDialogGuard() { --g_depth; }

BOOL CModalDialogGuard::CanShowDialog(CWnd* parent) {
  if (g_depth <= 1) return TRUE;
  if (g_refusing != 0) return FALSE;
  g_refusing = 1;
  GetCommonHost()->AppMessageBoxId(parent, IDS_MODAL_DIALOG_OPEN, 0);
  g_refusing = 0;
  return FALSE;
}

int GetModalDialogDepth() { return g_depth; }
int IncModalDialogDepth() { return ++g_depth; }
int DecModalDialogDepth() { return --g_depth; }
