// The multimedia system's sound call: PlaySound of a WAVE sound named by a resource, a file or
// held in memory. Sounds go to the system's sound device (platform/media/sound_device.h) unless
// the process installs an output of its own (SetSoundOutput); without a device a sound is checked
// and not played (FALSE).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/win32/wintypes.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_NOWAIT 0x00002000
#define SND_ALIAS 0x00010000
#define SND_FILENAME 0x00020000
#define SND_RESOURCE 0x00040004

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
#define PlaySound PlaySoundA

// One WAVE sound as it goes to the output: its format and its sample bytes.
struct SoundClip {
  WORD channels = 0;
  DWORD samplesPerSec = 0;
  WORD bitsPerSample = 0;
  const uint8_t* samples = nullptr;
  size_t size = 0;
};

// The output takes a clip (its bytes live only for the call) with the call's flags, or a null clip
// to stop what plays (SND_PURGE); it answers FALSE when it cannot play. Installing an empty
// function goes back to the system's sound device.
using SoundOutput = std::function<BOOL(const SoundClip* clip, DWORD flags)>;
void SetSoundOutput(SoundOutput output);

// The format and samples of a RIFF WAVE image, FALSE when it is none (PCM only).
BOOL ParseWaveSound(const uint8_t* data, size_t size, SoundClip* clip);
