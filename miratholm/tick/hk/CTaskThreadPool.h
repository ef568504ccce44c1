// The program's task thread pool is one of the common global service objects.
#pragma once
#include "miratholm/common/system/CTaskThreadPool.h"
// The login-information text and its cache (GetLoginInfoCache, ReadLoginInfoText) live with the
// service-host setting of the docking panes, which reads them.
#include "miratholm/layout/CHostSetting.h"
