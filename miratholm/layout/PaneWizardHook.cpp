/*
 * Keeps the one runner in a function-local static, built on first use, so installing it during
 * start-up works.
 */
#include "miratholm/layout/PaneWizardHook.h"

#include <utility>

#include "miratholm/layout/settings/CModeData.h"

namespace {
PaneWizardRunner& Runner() {
  static PaneWizardRunner runner;
  return runner;
}
}  // namespace

void SetPaneWizardRunner(PaneWizardRunner runner) { Runner() = std::move(runner); }
const PaneWizardRunner& GetPaneWizardRunner() { return Runner(); }
