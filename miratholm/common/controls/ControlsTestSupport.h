// Support of the control tests: the headless display they run on, and the pictures they take of
// their windows.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

namespace controlstest {

// Starts the headless display for the test program.
inline bool StartHeadlessDisplay() {
  char arg0[] = "controls_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  return DisplayInit(2, argv) != FALSE;
}

// A paint host that gives every window one colour scheme.
struct SchemeHost : IPaintHost {
  CColorScheme scheme;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
};

// The start of a test of scheme-coloured controls: English strings, the headless display, the
// control classes, the shipped colour styles with the style in the host's scheme, and the host
// installed (the test removes it with SetPaintHost(nullptr)). Any host with a `scheme` will do.
template <class Host>
bool StartSchemeControlsTest(Host& host, int style) {
  SetResourceLanguage("en");
  if (!StartHeadlessDisplay()) return false;
  ControlsRegisterClasses();
  if (!CColorScheme::LoadColorsetResource(kColorsetResourceId)) return false;
  host.scheme.LoadStyle(style);
  SetPaintHost(&host);
  return true;
}

// Takes the window's picture as the PNG file `name`: kept in the folder GOX_SHOT_DIR names, else
// written to a private temporary folder and removed again. False when the picture failed.
inline bool TakeWindowPicture(HWND hWnd, const char* name) {
  const char* keep = std::getenv("GOX_SHOT_DIR");
  if (keep != nullptr && *keep != '\0') return DisplayScreenshot(hWnd, (std::string(keep) + "/" + name).c_str()) != FALSE;
  const std::string dir = gox::test::MakeTempDir("controls_picture_");
  if (dir.empty()) return false;
  const std::string path = dir + "/" + name;
  const bool taken = DisplayScreenshot(hWnd, path.c_str()) != FALSE;
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
  return taken;
}

}  // namespace controlstest
