#include "miratholm/common/system/GlobalServices.h"

#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/common/system/CMonitorInfo.h"
#include "miratholm/common/system/CTaskThreadPool.h"
#include "miratholm/common/text/RecentSymbols.h"

CMonitorInfo* GetMonitorObject() {
  static CMonitorInfo info;
  return &info;
}

CRecentSymbols* GetRecentSymbols() {
  static CRecentSymbols symbols;
  return &symbols;
}

CString* GetPaneModeTitles() {
  static CString titles[kPaneModeCount];
  return titles;
}

CTaskThreadPool* GetTaskThreadPool() {
  static CTaskThreadPool pool;
  return &pool;
}

CFontSetting* GetBarFontSetting() {
  static CFontSetting setting;
  return &setting;
}

namespace {
// Constructs the objects in their fixed order while the program initialises; each registers its
// destruction at exit right after its construction, so they go in the reverse order.
struct ConstructInOrder {
  ConstructInOrder() {
    GetFontMgr();
    GetPaneModeTitles();
    GetMonitorObject();
    GetSysParam();
    GetRecentSymbols();
    GetTaskThreadPool();
    GetBarFontSetting();
  }
} g_constructInOrder;
}  // namespace
