// How the pane frames reach the pane settings wizard, which sits above the layout: the
// application installs the runner (SetPaneWizardRunner); without one a frame switches modes
// without asking. UI thread only.
#pragma once
#include <functional>
#include <memory>

class CModeData;
class CWnd;

struct PaneWizardRequest {
  CWnd* parent = nullptr;
  // The pane whose settings are edited (its tab's current mode preloads the pane's own object).
  CWnd* pane = nullptr;
  // The mode to start on; 0 leaves the choice to the user on the mode page.
  int mode = 0;
  // The pane's own settings of that mode, or NULL for the mode's defaults.
  const CModeData* current = nullptr;
  // Open on the mode's first settings page rather than on the mode page.
  bool atSettings = false;
};

// What Finish gave: the chosen mode and a settings object of its class; mode 0 (no object) when
// the user cancelled.
struct PaneWizardResult {
  int mode = 0;
  std::unique_ptr<CModeData> data;
};

using PaneWizardRunner = std::function<PaneWizardResult(const PaneWizardRequest&)>;
void SetPaneWizardRunner(PaneWizardRunner runner);
const PaneWizardRunner& GetPaneWizardRunner();
