// The system's sound device: the ALSA library, loaded when a sound first plays so that the program
// runs, silent, on a machine without it. $GOX_SOUND_DEVICE names the device ("default" unless
// set; "none" plays nothing).
#include "platform/media/sound_device.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The few calls of the ALSA library a sound needs, found by name in the loaded library.
struct Pcm;
struct AlsaCalls {
  int (*open)(Pcm** pcm, const char* name, int stream, int mode) = nullptr;
  int (*setParams)(Pcm*, int format, int access, unsigned channels, unsigned rate, int resample,
                   unsigned latencyUs) = nullptr;
  long (*writei)(Pcm*, const void* buffer, unsigned long frames) = nullptr;
  int (*wait)(Pcm*, int timeoutMs) = nullptr;
  int (*delay)(Pcm*, long* frames) = nullptr;
  int (*drop)(Pcm*) = nullptr;
  int (*close)(Pcm*) = nullptr;
  int (*recover)(Pcm*, int err, int silent) = nullptr;
  using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
  int (*setErrorHandler)(ErrorHandler) = nullptr;
};

constexpr int kPlayback = 0;         // SND_PCM_STREAM_PLAYBACK
constexpr int kOpenNonBlock = 1;     // SND_PCM_NONBLOCK
constexpr int kInterleaved = 3;      // SND_PCM_ACCESS_RW_INTERLEAVED
constexpr unsigned kLatencyUs = 100000;

// The library's own complaints (no card, unknown device) would go to stderr on every sound of a
// machine without a device; the call's result already says the sound did not play.
void QuietErrors(const char*, int, const char*, int, const char*, ...) {}

const AlsaCalls* LoadAlsa() {
  static const AlsaCalls* calls = [] () -> const AlsaCalls* {
    void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    static AlsaCalls c;
    auto find = [lib](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
      return fn != nullptr;
    };
    if (!find(c.open, "snd_pcm_open") || !find(c.setParams, "snd_pcm_set_params") ||
        !find(c.writei, "snd_pcm_writei") || !find(c.wait, "snd_pcm_wait") || !find(c.delay, "snd_pcm_delay") ||
        !find(c.drop, "snd_pcm_drop") ||
        !find(c.close, "snd_pcm_close") || !find(c.recover, "snd_pcm_recover") ||
        !find(c.setErrorHandler, "snd_lib_error_set_handler"))
      return nullptr;  // the library stays loaded: it is the process's for good once in
    c.setErrorHandler(&QuietErrors);
    return &c;
  }();
  return calls;
}

// ALSA's sample format for a PCM sample width, -1 for one it has no name for.
int PcmFormat(WORD bits) {
  switch (bits) {
    case 8: return 1;    // SND_PCM_FORMAT_U8: WAVE's 8-bit samples are unsigned
    case 16: return 2;   // S16_LE
    case 24: return 32;  // S24_3LE
    case 32: return 10;  // S32_LE
    default: return -1;
  }
}

// Plays one sound at a time on a thread of its own, so that an asynchronous sound never holds up
// its caller; a new sound or a stop cuts the one playing short.
class Player {
 public:
  ~Player() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      quit_ = true;
      ++generation_;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  BOOL Play(const AlsaCalls& alsa, const std::string& device, const SoundClip* clip, DWORD flags) {
    std::unique_lock<std::mutex> lock(mu_);
    if (clip == nullptr) {  // stop
      ++generation_;
      cv_.notify_all();
      return TRUE;
    }
    if ((flags & SND_NOSTOP) != 0 && busy_) return FALSE;
    const int format = PcmFormat(clip->bitsPerSample);
    const size_t frameBytes = size_t{clip->channels} * ((clip->bitsPerSample + 7u) / 8u);
    if (format < 0 || frameBytes == 0) return FALSE;
    // Opened here, without waiting for a busy device, so that the caller learns whether it plays.
    Pcm* pcm = nullptr;
    if (alsa.open(&pcm, device.c_str(), kPlayback, kOpenNonBlock) < 0) return FALSE;
    if (alsa.setParams(pcm, format, kInterleaved, clip->channels, clip->samplesPerSec, 1, kLatencyUs) < 0) {
      alsa.close(pcm);
      return FALSE;
    }
    Job job;
    job.pcm = pcm;
    job.bytes.assign(clip->samples, clip->samples + (clip->size - clip->size % frameBytes));
    job.frameBytes = frameBytes;
    job.rate = clip->samplesPerSec;
    job.loop = (flags & SND_LOOP) != 0 && (flags & SND_ASYNC) != 0;
    if (pending_.pcm != nullptr) alsa.close(pending_.pcm);  // never started: a newer one replaces it
    pending_ = std::move(job);
    const unsigned long long mine = ++generation_;
    busy_ = true;
    if (!worker_.joinable()) worker_ = std::thread([this, &alsa] { Run(alsa); });
    cv_.notify_all();
    // A synchronous sound returns when it has played or was cut short.
    if ((flags & SND_ASYNC) == 0) cv_.wait(lock, [&] { return finished_ >= mine || quit_; });
    return TRUE;
  }

 private:
  struct Job {
    Pcm* pcm = nullptr;
    std::vector<uint8_t> bytes;
    size_t frameBytes = 0;
    unsigned rate = 0;
    bool loop = false;
  };

  void Run(const AlsaCalls& alsa) {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      cv_.wait(lock, [&] { return quit_ || pending_.pcm != nullptr; });
      if (pending_.pcm == nullptr) return;  // quitting with nothing to play
      Job job = std::move(pending_);
      pending_ = Job();
      const unsigned long long mine = generation_;
      lock.unlock();
      PlayJob(alsa, job, mine);
      alsa.drop(job.pcm);
      alsa.close(job.pcm);
      lock.lock();
      if (finished_ < mine) finished_ = mine;
      if (pending_.pcm == nullptr) busy_ = false;
      cv_.notify_all();
      if (quit_) {
        if (pending_.pcm != nullptr) alsa.close(pending_.pcm);
        pending_ = Job();
        return;
      }
    }
  }

  // Writes the sound in slices of a fiftieth of a second and lets the device play out what it
  // holds, looking between steps for a newer sound, a stop or the end of the process. The device
  // stays non-blocking and every wait is bounded, so a stalled or vanished device cannot hold the
  // worker (and with it a synchronous caller or the process's exit) for good.
  void PlayJob(const AlsaCalls& alsa, const Job& job, unsigned long long mine) {
    constexpr int kWaitMs = 50;
    const size_t frames = job.bytes.size() / job.frameBytes;
    const size_t slice = job.rate / 50 + 1;
    int idle = 0;  // waits in a row in which the device took nothing
    do {
      size_t at = 0;
      while (at < frames) {
        if (generation_.load() != mine) return;
        const size_t n = std::min(slice, frames - at);
        long wrote = alsa.writei(job.pcm, job.bytes.data() + at * job.frameBytes, n);
        if (wrote == -EAGAIN) {
          alsa.wait(job.pcm, kWaitMs);
          if (++idle > 40) return;  // two seconds without room: the device does not play
          continue;
        }
        if (wrote < 0) wrote = alsa.recover(job.pcm, static_cast<int>(wrote), 1);
        if (wrote < 0) return;  // the device went away
        idle = 0;
        at += static_cast<size_t>(wrote);
      }
    } while (job.loop && frames > 0);
    // What the device still holds plays out, for at most its latency and a little more.
    for (int i = 0; i < static_cast<int>(kLatencyUs / 1000 / 10) + 10; ++i) {
      long left = 0;
      if (generation_.load() != mine || alsa.delay(job.pcm, &left) < 0 || left <= 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::mutex mu_;
  std::condition_variable cv_;
  std::thread worker_;
  Job pending_;
  std::atomic<unsigned long long> generation_{0};
  unsigned long long finished_ = 0;
  bool busy_ = false;
  bool quit_ = false;
};

}  // namespace

BOOL PlayOnSoundDevice(const SoundClip* clip, DWORD flags) {
  const char* named = std::getenv("GOX_SOUND_DEVICE");
  const std::string device = named != nullptr && *named != '\0' ? named : "default";
  if (device == "none") return clip == nullptr;
  const AlsaCalls* alsa = LoadAlsa();
  if (alsa == nullptr) return clip == nullptr;
  static Player player;
  return player.Play(*alsa, device, clip, flags);
}
