// PlaySound over our resources: the WAVE resource is the file of the resource folder's "wave"
// folder with the resource's id (platform/gdi/resource.h), a sound file is read whole.
#include "platform/media/mmsystem.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gdi/resource.h"
#include "platform/media/sound_device.h"
#include "platform/user/monitor.h"

namespace {

std::mutex g_outMu;
SoundOutput g_output;

DWORD Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Le16(const uint8_t* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

bool ReadSoundFile(const char* path, std::vector<uint8_t>* out) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  uint8_t buf[16384];
  size_t n;
  bool ok = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    out->insert(out->end(), buf, buf + n);
    if (out->size() > (size_t{64} << 20)) {  // no sound of ours is that long
      ok = false;
      break;
    }
  }
  std::fclose(f);
  return ok;
}

BOOL Deliver(const SoundClip* clip, DWORD flags) {
  std::lock_guard<std::mutex> lock(g_outMu);
  if (!g_output) return PlayOnSoundDevice(clip, flags);
  return g_output(clip, flags);
}

}  // namespace

void SetSoundOutput(SoundOutput output) {
  std::lock_guard<std::mutex> lock(g_outMu);
  g_output = std::move(output);
}

BOOL ParseWaveSound(const uint8_t* data, size_t size, SoundClip* clip) {
  if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return FALSE;
  SoundClip found;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= size) {
    const DWORD len = Le32(data + at + 4);
    const size_t body = at + 8;
    if (len > size - body) return FALSE;  // a chunk running past the image
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      if (len < 16 || Le16(data + body) != 1) return FALSE;  // PCM only
      found.channels = Le16(data + body + 2);
      found.samplesPerSec = Le32(data + body + 4);
      found.bitsPerSample = Le16(data + body + 14);
      if (found.channels == 0 || found.samplesPerSec == 0 || found.bitsPerSample == 0) return FALSE;
      haveFormat = true;
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      if (!haveFormat) return FALSE;
      found.samples = data + body;
      found.size = len;
      if (clip != nullptr) *clip = found;
      return TRUE;
    }
    at = body + len + (len & 1);  // chunks are word aligned
  }
  return FALSE;
}

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
  if (sound == nullptr) return Deliver(nullptr, flags);  // a null sound stops what plays
  if ((flags & SND_PURGE) != 0) Deliver(nullptr, flags);
  std::vector<uint8_t> file;
  const uint8_t* image = nullptr;
  size_t size = 0;
  if ((flags & SND_RESOURCE) == SND_RESOURCE) {
    if (HRSRC res = FindResourceA(module, sound, "WAVE")) {
      image = static_cast<const uint8_t*>(LockResource(LoadResource(module, res)));
      size = SizeofResource(module, res);
    }
  } else if ((flags & SND_MEMORY) != 0) {
    // A memory image carries its size in its RIFF header.
    image = reinterpret_cast<const uint8_t*>(sound);
    size = Le32(image + 4) + size_t{8};
  } else if ((flags & SND_ALIAS) == 0 && ReadSoundFile(sound, &file)) {
    image = file.data();
    size = file.size();
  }
  SoundClip clip;
  if (image != nullptr && ParseWaveSound(image, size, &clip) && Deliver(&clip, flags)) return TRUE;
  // A sound that cannot be found or played gives way to the default sound unless told not to.
  if ((flags & SND_NODEFAULT) == 0) ::MessageBeep(0);
  return FALSE;
}
