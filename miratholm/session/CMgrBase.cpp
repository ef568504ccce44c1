#include "miratholm/session/CMgrBase.h"

#include <atomic>

#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxwin.h"

namespace {
std::atomic<UINT> g_lastWindowId{0};
}  // namespace

BEGIN_MESSAGE_MAP(CMgrBase, CWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMgrBase::~CMgrBase() {
  if (m_hWnd != nullptr) DestroyWindow();
  FreeBlock();
}

void CMgrBase::FreeBlock() {
  if (m_pBlock != nullptr && m_pfnFreeBlock != nullptr) m_pfnFreeBlock(m_pBlock);
  m_pBlock = nullptr;
  m_pfnFreeBlock = nullptr;
}

BOOL CMgrBase::InitPre(BOOL* pOk) {
  if (pOk != nullptr) *pOk = 1;
  return TRUE;
}

BOOL CMgrBase::InitPos(CWnd* pParent) {
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) return TRUE;
  if (pParent != nullptr && !::IsWindow(pParent->GetSafeHwnd())) return FALSE;
  if (pParent == nullptr) pParent = GetPaintHost()->FindOwnerFrame(nullptr);
  m_pParent = pParent;
  UINT id = ++g_lastWindowId;
  return Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), pParent, id);
}

BOOL CMgrBase::TermPre() { return TRUE; }

BOOL CMgrBase::TermPos() {
  m_bClosing = 1;
  return 1;
}

BOOL CMgrBase::Connect(int, int) { return TRUE; }
int CMgrBase::GetConnState() { return 0; }
void CMgrBase::SetConnState(int) {}
LRESULT CMgrBase::OnDataNotify(WPARAM, LPARAM) { return 0; }
int CMgrBase::FilterMsg(int) { return 0; }
void CMgrBase::IdleProc() {}

void CMgrBase::OnDestroy() { Default(); }

UINT CMgrBase::PeekNextWindowId() { return g_lastWindowId.load() + 1; }
