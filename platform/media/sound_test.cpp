#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/media/mmsystem.h"
#include "platform/media/sound_device.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

// A RIFF WAVE image: an optional odd-sized chunk before the format, the PCM format, the data.
std::string Wave(uint16_t format, const std::string& samples, bool oddChunk = false, uint32_t dataLen = 0) {
  std::string body = "WAVE";
  if (oddChunk) {
    body += "LIST";
    Put32(body, 3);
    body += "abc";
    body.push_back('\0');  // pad byte of the odd chunk
  }
  body += "fmt ";
  Put32(body, 16);
  Put16(body, format);
  Put16(body, 1);
  Put32(body, 8000);
  Put32(body, 8000);
  Put16(body, 1);
  Put16(body, 8);
  body += "data";
  Put32(body, dataLen ? dataLen : static_cast<uint32_t>(samples.size()));
  body += samples;
  std::string riff = "RIFF";
  Put32(riff, static_cast<uint32_t>(body.size()));
  return riff + body;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(Sound, WaveImagesGiveTheirFormatAndSamplesOnlyWhenWhole) {
  const struct {
    std::string image;
    bool ok;
  } cases[] = {
      {Wave(1, "\x80\x90\xA0"), true},
      {Wave(1, "\x80\x90\xA0", true), true},          // a padded chunk ahead of the format
      {Wave(3, "\x80\x90\xA0"), false},               // not PCM
      {Wave(1, "\x80\x90\xA0", false, 400), false},   // data running past the image
      {"RIFF\x04\0\0\0WAVX", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SoundClip clip;
    EXPECT_EQ(ParseWaveSound(Bytes(c.image), c.image.size(), &clip), c.ok ? TRUE : FALSE) << c.image.size();
    if (!c.ok) continue;
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.samplesPerSec, 8000u);
    EXPECT_EQ(clip.bitsPerSample, 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(clip.samples), clip.size), "\x80\x90\xA0");
  }
}

TEST(Sound, AResourceSoundReachesTheOutputAndAMissingOneStaysSilent) {
  const std::string dir = gox::test::MakeTempDir("sound");
  ASSERT_FALSE(dir.empty());
  std::filesystem::create_directories(dir + "/wave");
  std::ofstream(dir + "/wave/825.wav", std::ios::binary) << Wave(1, std::string(40, '\x80'));
  std::ofstream(dir + "/wave/826.wav", std::ios::binary) << "RIFF";
  GdiSetResourceDir(dir.c_str());
  std::vector<std::string> heard;  // "stop" or the sample count and flags
  SetSoundOutput([&](const SoundClip* clip, DWORD flags) {
    heard.push_back(clip ? std::to_string(clip->size) + "/" + std::to_string(flags) : "stop");
    return TRUE;
  });
  const DWORD flags = SND_RESOURCE | SND_NOWAIT | SND_PURGE | SND_NODEFAULT | SND_ASYNC;
  EXPECT_TRUE(PlaySoundA(MAKEINTRESOURCE(825), nullptr, flags));
  EXPECT_EQ(heard, (std::vector<std::string>{"stop", "40/" + std::to_string(flags)}));
  heard.clear();
  // A missing or broken resource plays nothing and says so.
  EXPECT_FALSE(PlaySoundA(MAKEINTRESOURCE(827), nullptr, SND_RESOURCE | SND_NODEFAULT));
  EXPECT_FALSE(PlaySoundA(MAKEINTRESOURCE(826), nullptr, SND_RESOURCE | SND_NODEFAULT));
  EXPECT_TRUE(heard.empty());
  // An output that cannot play is a failure too.
  SetSoundOutput([](const SoundClip*, DWORD) { return FALSE; });
  EXPECT_FALSE(PlaySoundA(MAKEINTRESOURCE(825), nullptr, SND_RESOURCE | SND_NODEFAULT));
  // Without a device nothing is played, and the call says so.
  SetSoundOutput(nullptr);
  EXPECT_FALSE(PlaySoundA(MAKEINTRESOURCE(825), nullptr, SND_RESOURCE | SND_NODEFAULT));
  GdiSetResourceDir(nullptr);
  std::filesystem::remove_all(dir);
}

// The system's device: ALSA's "null" device takes samples like a card and discards them, so the
// whole way to a device runs here without one; an unknown device and "none" play nothing.
TEST(Sound, WithoutAnOutputOfItsOwnASoundGoesToTheNamedDevice) {
  void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) GTEST_SKIP() << "no sound library on this machine";
  ::dlclose(lib);
  const std::string wave = Wave(1, std::string(1600, '\x80'));  // a fifth of a second
  const char* before = std::getenv("GOX_SOUND_DEVICE");
  const std::string saved = before ? before : "";
  SetSoundOutput(nullptr);
  const DWORD async = SND_MEMORY | SND_NODEFAULT | SND_ASYNC;
  setenv("GOX_SOUND_DEVICE", "null", 1);
  EXPECT_TRUE(PlaySoundA(wave.c_str(), nullptr, SND_MEMORY | SND_NODEFAULT));  // played through
  EXPECT_TRUE(PlaySoundA(wave.c_str(), nullptr, async | SND_LOOP));
  EXPECT_FALSE(PlaySoundA(wave.c_str(), nullptr, async | SND_NOSTOP));  // one plays already
  EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));                          // the loop stops
  EXPECT_TRUE(PlaySoundA(wave.c_str(), nullptr, SND_MEMORY | SND_NODEFAULT | SND_PURGE));
  // A width the device has no format for is not played.
  std::string odd = Wave(1, std::string(40, '\x80'));
  odd[34] = 12;  // bits per sample
  EXPECT_FALSE(PlaySoundA(odd.c_str(), nullptr, SND_MEMORY | SND_NODEFAULT));
  for (const char* device : {"gox-no-such-device", "none"}) {
    setenv("GOX_SOUND_DEVICE", device, 1);
    EXPECT_FALSE(PlaySoundA(wave.c_str(), nullptr, async)) << device;
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0)) << device;  // nothing to stop is no failure
  }
  if (before) setenv("GOX_SOUND_DEVICE", saved.c_str(), 1);
  else unsetenv("GOX_SOUND_DEVICE");
}

}  // namespace
