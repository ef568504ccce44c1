// Precompiled header of the platform layer: the standard headers nearly every file pulls in,
// plus the Windows types. Keep it to headers that change rarely.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "platform/win32/wintypes.h"
