// The window system of the platform layer (Win32's USER): windows, messages, painting, input,
// scroll bars, clipboard, monitors, and the display back-end interface.
#pragma once

#include "platform/user/winuser.h"
#include "platform/user/window.h"
#include "platform/user/message.h"
#include "platform/user/paint.h"
#include "platform/user/input.h"
#include "platform/user/scrollbar.h"
#include "platform/user/clipboard.h"
#include "platform/user/monitor.h"
#include "platform/user/backend.h"
#include "platform/user/menu.h"
#include "platform/user/accel.h"
#include "platform/user/msgbox.h"
#include "platform/user/dialog.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/mdi.h"
