/*
 * Keeps one history scheduler for the whole process and drives it through free functions that
 * share a single static record. Creation builds the data source and the dialog that reads from it;
 * starting, stopping, showing and reloading have no effect until then. Destruction empties the
 * record, so a later creation starts afresh.
 */
#include "miratholm/app/AppSched.h"

#include <memory>

#include "miratholm/app/GoxApp.h"
#include "miratholm/sched/BackHistSource.h"
#include "miratholm/session/ConfigChangeNotice.h"
#include "miratholm/sched/HistScheduleDlg.h"
#include "platform/win32/pathmap.h"

namespace {

struct SessionScheduler {
  HWND session = nullptr;
  std::unique_ptr<CQuoteBackHistSource> source;
  // Holds a raw pointer to source, so it is declared after it and destroyed before it.
  std::unique_ptr<CHistScheduleDlg> dialog;
  bool placed = false;  // centred once, when the user first opens it; later where the user left it
};

SessionScheduler& The() {
  static SessionScheduler s;
  return s;
}

}  // namespace

void CreateSessionScheduler(HWND session, const std::string& settingsKey) {
  SessionScheduler& s = The();
  // A second call keeps the existing dialog, its settings key and its session window.
  if (s.dialog) return;
  std::string root = GetDataRoot();
  while (!root.empty() && root.back() == '/') root.pop_back();
  s.session = session;
  s.source = std::make_unique<CQuoteBackHistSource>(nullptr, root + "/HistData");
  s.dialog = std::make_unique<CHistScheduleDlg>();
  s.dialog->m_configPath = root + "/Configuration.xml";
  s.dialog->m_storeKey = settingsKey;
  s.dialog->m_source = s.source.get();
  SetConfigChangeHandler([](const std::string& notice) {
    const auto* app = dynamic_cast<CgoxApp*>(AfxGetApp());
    if (app != nullptr) ReloadSessionScheduler(notice, app->Identity().product);
  });
}

BOOL ReloadSessionScheduler(const std::string& notice, const std::string& product) {
  SessionScheduler& s = The();
  const size_t comma = notice.find(',');
  // With "ABC,x,y" the product is "ABC" and "x,y" goes to the dialog; without a comma the whole
  // notice is compared and the dialog gets an empty string.
  if (!s.dialog || product.empty() || notice.substr(0, comma) != product) return FALSE;
  s.dialog->ReloadHistSchedule(comma == std::string::npos ? "" : notice.c_str() + comma + 1);
  return TRUE;
}

void StartSessionScheduler() {
  SessionScheduler& s = The();
  if (s.dialog) s.dialog->StartHistScheduler(s.session ? CWnd::FromHandle(s.session) : nullptr);
}

void StopSessionScheduler() {
  SessionScheduler& s = The();
  if (!s.dialog) return;
  s.dialog->StopHistScheduler();
  // Posted, so the dialog handles the cancel later from the message loop, not inside this call.
  if (s.dialog->GetSafeHwnd()) s.dialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

BOOL ShowSessionScheduler() {
  SessionScheduler& s = The();
  if (!s.dialog || !s.dialog->GetSafeHwnd()) return FALSE;
  if (!s.placed) {
    // Made hidden at start-up; first shown over what its owner names (the main frame in use).
    s.dialog->CenterWindow();
    s.placed = true;
  }
  s.dialog->ShowWindow(SW_SHOW);
  s.dialog->SetForegroundWindow();
  return TRUE;
}

void DestroySessionScheduler() {
  SessionScheduler& s = The();
  if (s.dialog) {
    s.dialog->StopHistScheduler();
    if (s.dialog->GetSafeHwnd()) s.dialog->DestroyWindow();
  }
  SetConfigChangeHandler(nullptr);
  // The dialog goes before the source it points to.
  s.dialog.reset();
  s.placed = false;
  s.source.reset();
  s.session = nullptr;
}

CHistScheduleDlg* SessionSchedulerDialog() { return The().dialog.get(); }
