// What the signal pane's two sources share: the alert catalogue's definition kind and the markets
// it is asked over, and the alert ids a pane's settings name.
#pragma once

#include <vector>

#include "platform/mfc/CString.h"

class CSignalModeData;

namespace signal_pane {

constexpr int kAlertDefKind = 21;
constexpr int kAlertMarkets[] = {1, 7, 8};

// The settings' alert ids, each once, in their order; none for no settings.
std::vector<CString> IdsOf(CSignalModeData* settings);

}  // namespace signal_pane
