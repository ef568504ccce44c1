// The output PlaySound uses when the process installs none: the system's sound device.
#pragma once

#include "platform/media/mmsystem.h"

// Plays a clip (a null clip stops what plays) on the device $GOX_SOUND_DEVICE names, "default"
// unless set; "none", or a machine without the sound library or device, plays nothing and
// answers FALSE for a clip.
BOOL PlayOnSoundDevice(const SoundClip* clip, DWORD flags);
