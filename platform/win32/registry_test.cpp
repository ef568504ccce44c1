#include "platform/win32/registry.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pwd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/atomicfile.h"
#include "platform/win32/kernel_testutil.h"
#include "platform/win32/setaside.h"

namespace gox::test {
namespace {

class Registry : public KernelTest {
 protected:
  HKEY Create(const char* path, REGSAM sam = KEY_ALL_ACCESS, DWORD* disp = nullptr) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, &k, disp),
              ERROR_SUCCESS);
    return k;
  }
  std::vector<std::string> ConfigFiles() {
    std::vector<std::string> out;
    DIR* d = opendir((config_ + "/miratholm").c_str());
    if (!d) return out;
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') out.push_back(e->d_name);
    closedir(d);
    return out;
  }
};

TEST_F(Registry, ValuesRoundTripByType) {
  HKEY k = Create("Software\\Mirat\\Test");
  DWORD dw = 0x12345678;
  const char sz[] = "Big5 \xB3\x5C text";
  const char multi[] = "one\0two\0";
  const BYTE bin[] = {0, 1, 2, 255};
  ASSERT_EQ(RegSetValueExA(k, "Str", 0, REG_SZ, reinterpret_cast<const BYTE*>(sz), sizeof sz), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, "Num", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dw), 4), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, "Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, "Bin", 0, REG_BINARY, bin, sizeof bin), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("def"), 4), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(k, "Short", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dw), 2), ERROR_INVALID_PARAMETER);
  RegCloseKey(k);

  // Another handle, names in other cases.
  HKEY r;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\mirat\\TEST", 0, KEY_READ, &r), ERROR_SUCCESS);
  struct Case {
    const char* name;
    DWORD type;
    std::string data;
  } cases[] = {
      {"str", REG_SZ, std::string(sz, sizeof sz)},
      {"NUM", REG_DWORD, std::string(reinterpret_cast<const char*>(&dw), 4)},
      {"multi", REG_MULTI_SZ, std::string(multi, sizeof multi)},
      {"bin", REG_BINARY, std::string(reinterpret_cast<const char*>(bin), sizeof bin)},
      {"", REG_SZ, std::string("def", 4)},
  };
  for (const Case& c : cases) {
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(r, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.data.size());
    std::string buf(size, '\0');
    DWORD small = size - 1;
    EXPECT_EQ(RegQueryValueExA(r, c.name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf.data()), &small), ERROR_MORE_DATA);
    EXPECT_EQ(small, size);  // the size needed
    ASSERT_EQ(RegQueryValueExA(r, c.name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf.data()), &size), ERROR_SUCCESS);
    EXPECT_EQ(buf, c.data) << c.name;
  }
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExA(r, "none", nullptr, nullptr, reinterpret_cast<BYTE*>(&dw), &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegSetValueExA(r, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dw), 4), ERROR_ACCESS_DENIED);
  char text[16];
  DWORD cb = sizeof text;
  EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\Mirat\\Test", "Num", RRF_RT_REG_SZ, nullptr, text, &cb), 1630);
  cb = sizeof text;
  EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\Mirat\\Test", "", RRF_RT_REG_SZ, nullptr, text, &cb), ERROR_SUCCESS);
  EXPECT_STREQ(text, "def");
  RegCloseKey(r);
  HKEY none;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nothing", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(uintptr_t(0x999999))), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, KeysCreateEnumerateAndDelete) {
  DWORD disp = 0;
  HKEY a = Create("Software\\Tree\\A", KEY_ALL_ACCESS, &disp);
  EXPECT_EQ(disp, DWORD(REG_CREATED_NEW_KEY));
  RegCloseKey(Create("software\\tree\\a", KEY_ALL_ACCESS, &disp));
  EXPECT_EQ(disp, DWORD(REG_OPENED_EXISTING_KEY));
  RegCloseKey(Create("Software\\Tree\\B\\Deep"));
  RegCloseKey(Create("Software\\Tree\\C"));
  HKEY t;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tree", 0, KEY_READ, &t), ERROR_SUCCESS);
  DWORD subkeys = 0, values = 9;
  ASSERT_EQ(RegQueryInfoKeyA(t, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                             nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 3u);
  EXPECT_EQ(values, 0u);
  std::vector<std::string> names;
  char name[8];
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof name;
    LONG r = RegEnumKeyExA(t, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(r, ERROR_SUCCESS);
    EXPECT_EQ(cch, strlen(name));
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));  // in the order of creation
  DWORD cch = 1;
  EXPECT_EQ(RegEnumKeyExA(t, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  // A read handle cannot make new keys below it, but opens existing ones through RegCreateKeyEx.
  HKEY x;
  EXPECT_EQ(RegCreateKeyExA(t, "New", 0, nullptr, 0, KEY_READ, nullptr, &x, nullptr), ERROR_ACCESS_DENIED);
  ASSERT_EQ(RegCreateKeyExA(t, "A", 0, nullptr, 0, KEY_READ, nullptr, &x, nullptr), ERROR_SUCCESS);
  RegCloseKey(x);

  EXPECT_EQ(RegDeleteKeyA(t, "B"), ERROR_ACCESS_DENIED);  // it has a sub-key
  EXPECT_EQ(RegDeleteKeyA(t, "none"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(a, ""), ERROR_SUCCESS);  // a key deletes itself
  DWORD v = 1;
  EXPECT_EQ(RegSetValueExA(a, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_KEY_DELETED);
  RegCloseKey(a);
  EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree\\B"), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(RegEnumKeyExA(t, 1, name, &(cch = sizeof name), nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);  // a root stays
  RegCloseKey(t);

  HKEY w = Create("Software\\Vals");
  for (const char* n : {"z", "y", "x"}) RegSetValueExA(w, n, 0, REG_SZ, reinterpret_cast<const BYTE*>(n), 2);
  EXPECT_EQ(RegDeleteValueA(w, "Y"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(w, "Y"), ERROR_FILE_NOT_FOUND);
  std::vector<std::string> vals;
  for (DWORD i = 0;; ++i) {
    DWORD n = sizeof name, type, cb = 0;
    LONG r = RegEnumValueA(w, i, name, &n, nullptr, &type, nullptr, &cb);
    if (r == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(cb, 2u);
    vals.push_back(name);
  }
  EXPECT_EQ(vals, (std::vector<std::string>{"z", "x"}));
  RegCloseKey(w);
}

// A writer killed wherever it is: what it flushed is kept, and of the rest at most the last
// moments are lost (the store holds v0..vN for some N), never the file.
TEST_F(Registry, ValuesSurviveAWriterKilledMidWrite) {
  for (bool flush : {true, false}) {
    SCOPED_TRACE(flush ? "flushing each value" : "values left to the flusher");
    HKEY old;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &old) == ERROR_SUCCESS) {
      RegDeleteTreeA(old, "KillTest");
      RegFlushKey(old);
      RegCloseKey(old);
    }
    HANDLE out = nullptr;
    HANDLE child = StartChild("regwriter", flush ? std::vector<std::string>{"flush"} : std::vector<std::string>{}, &out);
    ASSERT_NE(child, nullptr);
    std::vector<std::string> written;
    std::string line;
    while (written.size() < 60 && ReadLine(out, &line)) written.push_back(line);
    ASSERT_TRUE(TerminateProcess(child, 9));  // SIGKILL, wherever the writer is
    while (ReadLine(out, &line)) written.push_back(line);
    EXPECT_EQ(WaitForSingleObject(child, 20000), WAIT_OBJECT_0);
    CloseHandle(child);
    CloseHandle(out);
    ASSERT_GE(written.size(), 60u);

    HKEY k;
    LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KillTest", 0, KEY_READ, &k);
    if (flush) {
      ASSERT_EQ(opened, ERROR_SUCCESS);
    }
    size_t kept = 0;
    if (opened == ERROR_SUCCESS) {
      for (size_t i = 0; i < written.size(); ++i) {
        DWORD v = 0, cb = 4;
        if (RegQueryValueExA(k, written[i].c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &cb) != ERROR_SUCCESS)
          break;
        EXPECT_EQ(v, DWORD(i));
        ++kept;
      }
      DWORD values = 0;
      ASSERT_EQ(RegQueryInfoKeyA(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                                 nullptr, nullptr),
                ERROR_SUCCESS);
      EXPECT_GE(values, kept);  // the writer may have stored one it had no time to report
      EXPECT_LE(values, kept + 1);
      RegCloseKey(k);
    }
    if (flush) {
      EXPECT_EQ(kept, written.size());
    }
    for (const std::string& f : ConfigFiles()) EXPECT_EQ(f.find("damaged"), std::string::npos) << f;
  }
}

// Many changes, then another process reads the store: it sees all of them, whichever of the two
// wrote them and however it ended (the writer of the second case ends with exit()).
TEST_F(Registry, ManyChangesReachAnotherProcess) {
  constexpr DWORD kCount = 300;
  // This process writes, a child reads at once (it waits for the write of the file).
  HKEY k = Create("Software\\Mine");
  for (DWORD i = 0; i < kCount; ++i)
    ASSERT_EQ(RegSetValueExA(k, ("v" + std::to_string(i)).c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&i), 4),
              ERROR_SUCCESS);
  RegCloseKey(k);
  HANDLE out = nullptr;
  HANDLE child = StartChild("regdump", {"Software\\Mine"}, &out);
  ASSERT_NE(child, nullptr);
  std::vector<std::string> lines;
  std::string line;
  while (ReadLine(out, &line)) lines.push_back(line);
  EXPECT_EQ(WaitForSingleObject(child, 20000), WAIT_OBJECT_0);
  CloseHandle(child);
  CloseHandle(out);
  ASSERT_EQ(lines.size(), size_t(kCount));
  for (DWORD i = 0; i < kCount; ++i) EXPECT_EQ(lines[i], "v" + std::to_string(i) + "=" + std::to_string(i));

  // A child writes and exits; this process reads.
  child = StartChild("regbatch", {std::to_string(kCount)}, &out);
  ASSERT_NE(child, nullptr);
  ReadAllFrom(out);
  EXPECT_EQ(WaitForSingleObject(child, 20000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(child, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(child);
  CloseHandle(out);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Batch", 0, KEY_READ, &k), ERROR_SUCCESS);
  for (DWORD i = 0; i < kCount; ++i) {
    DWORD v = ~0u, cb = 4;
    ASSERT_EQ(RegQueryValueExA(k, ("v" + std::to_string(i)).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &cb),
              ERROR_SUCCESS);
    EXPECT_EQ(v, i);
  }
  RegCloseKey(k);
}

// Two threads write at once, each its own key and both one shared key: every value lands, in
// this process and in the file another process reads.
TEST_F(Registry, ConcurrentWritersLoseNothing) {
  constexpr DWORD kCount = 200;
  auto writer = [](std::string mine, std::string tag) {
    HKEY own = nullptr, shared = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, mine.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &own, nullptr);
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &shared, nullptr);
    for (DWORD i = 0; i < kCount; ++i) {
      std::string name = "v" + std::to_string(i);
      RegSetValueExA(own, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&i), 4);
      RegSetValueExA(shared, (tag + name).c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&i), 4);
    }
    RegCloseKey(own);
    RegCloseKey(shared);
  };
  std::thread a(writer, "Software\\A", "a");
  std::thread b(writer, "Software\\B", "b");
  a.join();
  b.join();
  struct Case {
    const char* key;
    size_t values;
  } cases[] = {{"Software\\A", kCount}, {"Software\\B", kCount}, {"Software\\Shared", 2 * kCount}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    HANDLE out = nullptr;
    HANDLE child = StartChild("regdump", {c.key}, &out);
    ASSERT_NE(child, nullptr);
    std::vector<std::string> lines;
    std::string line;
    while (ReadLine(out, &line)) lines.push_back(line);
    EXPECT_EQ(WaitForSingleObject(child, 20000), WAIT_OBJECT_0);
    CloseHandle(child);
    CloseHandle(out);
    EXPECT_EQ(lines.size(), c.values);
    for (const std::string& l : lines) {
      size_t eq = l.find('=');
      ASSERT_NE(eq, std::string::npos) << l;
      size_t digits = l.find_first_of("0123456789");
      EXPECT_EQ(l.substr(digits, eq - digits), l.substr(eq + 1)) << l;
    }
  }
}

TEST_F(Registry, ADamagedStoreIsSetAsideNotEmptied) {
  HKEY k = Create("Software\\Keep");
  ASSERT_EQ(RegFlushKey(k), ERROR_SUCCESS);
  RegCloseKey(k);
  std::string store = RegistryStorePath();
  std::string good = ReadPosix(store);
  FILE* f = fopen(store.c_str(), "wb");  // a store cut short, as a broken disk might leave it
  fwrite(good.data(), 1, good.size() / 2, f);
  fclose(f);
  std::string damaged = ReadPosix(store);
  TakeSetAsideNotes();
  testing::internal::CaptureStderr();
  HKEY x;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Keep", 0, KEY_READ, &x), ERROR_FILE_NOT_FOUND);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("damaged"), std::string::npos);
  std::string aside;
  for (const std::string& n : ConfigFiles())
    if (n.find("registry.dat.damaged-") == 0) aside = n;
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(ReadPosix(config_ + "/miratholm/" + aside), damaged);
  // The program is told too, for its log and its status bar: what was set aside, and that the
  // settings start over.
  const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].file, store);
  EXPECT_EQ(notes[0].aside.substr(notes[0].aside.rfind('/') + 1), aside);
  EXPECT_NE(SetAsideNoteText(notes[0]).find("new registry store"), std::string::npos) << SetAsideNoteText(notes[0]);
  // The registry goes on with a new store.
  RegCloseKey(Create("Software\\After"));
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\After", 0, KEY_READ, &x), ERROR_SUCCESS);
  RegCloseKey(x);
}

// A store that cannot be written refuses a change at once.
TEST_F(Registry, AFailedSaveLeavesReadsAgreeingWithTheFile) {
  HKEY k = Create("Software\\Fail");
  DWORD one = 1, two = 2, got = 0, size = sizeof(got);
  ASSERT_EQ(RegSetValueExA(k, "A", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), sizeof(one)), ERROR_SUCCESS);
  // A folder where the next save wants its temporary file makes that save fail (even as root).
  std::string blocker = AtomicTempPath(RegistryStorePath());
  ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0);
  EXPECT_NE(RegSetValueExA(k, "A", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), sizeof(two)), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(k, "A", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
  EXPECT_EQ(got, 1u);  // the value the file holds, not the change that was never written
  rmdir(blocker.c_str());
  EXPECT_EQ(RegSetValueExA(k, "A", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), sizeof(two)), ERROR_SUCCESS);
  size = sizeof(got);
  EXPECT_EQ(RegQueryValueExA(k, "A", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
  EXPECT_EQ(got, 2u);
  RegCloseKey(k);
}

// Creating a key that is there already only opens it, so it succeeds on a store that cannot be
// written; a key that is not there is still refused at once.
TEST_F(Registry, CreatingAnExistingKeyOpensItOnAStoreThatCannotBeWritten) {
  HKEY k = Create("Software\\Ro\\Inner");
  RegCloseKey(k);
  std::string blocker = AtomicTempPath(RegistryStorePath());
  ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0);
  HKEY got = nullptr;
  DWORD disp = 0;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\RO\\inner", 0, nullptr, 0, KEY_READ, nullptr, &got, &disp),
            ERROR_SUCCESS);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(got);
  got = nullptr;
  EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Ro\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &got, &disp),
            ERROR_SUCCESS);
  EXPECT_EQ(got, nullptr);
  rmdir(blocker.c_str());
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Ro\\New", 0, KEY_READ, &got), ERROR_SUCCESS);
}

// A write of the file that fails after the change keeps it: reads see it, RegFlushKey reports the
// failure and writes it once the obstacle is gone.
TEST_F(Registry, AFailedWriteKeepsTheChangeForLater) {
  HKEY k = Create("Software\\Fail");
  DWORD one = 1, two = 2, got = 0, size = sizeof(got);
  ASSERT_EQ(RegSetValueExA(k, "A", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), sizeof(one)), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(k), ERROR_SUCCESS);
  std::string before = ReadPosix(RegistryStorePath());
  EXPECT_EQ(RegSetValueExA(k, "A", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), sizeof(two)), ERROR_SUCCESS);
  std::string blocker = AtomicTempPath(RegistryStorePath());
  ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0);
  EXPECT_NE(RegFlushKey(k), ERROR_SUCCESS);
  EXPECT_EQ(ReadPosix(RegistryStorePath()), before);
  EXPECT_EQ(RegQueryValueExA(k, "A", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
  EXPECT_EQ(got, 2u);
  rmdir(blocker.c_str());
  EXPECT_EQ(RegFlushKey(k), ERROR_SUCCESS);
  EXPECT_NE(ReadPosix(RegistryStorePath()), before);
  RegCloseKey(k);
  HANDLE out = nullptr;
  HANDLE child = StartChild("regdump", {"Software\\Fail"}, &out);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(ReadAllFrom(out), "A=2\n");
  EXPECT_EQ(WaitForSingleObject(child, 20000), WAIT_OBJECT_0);
  CloseHandle(child);
  CloseHandle(out);
}

// Without HOME the store goes under the home folder of the user database, never a shared folder.
TEST_F(Registry, StoreWithoutHomeIsInTheUsersOwnHome) {
  const char* oldHome = getenv("HOME");
  std::string keep = oldHome ? oldHome : "";
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  std::string path = RegistryStorePath();
  if (oldHome) setenv("HOME", keep.c_str(), 1);
  passwd* pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(path, std::string(pw->pw_dir) + "/.config/miratholm/registry.dat");
}

}  // namespace
}  // namespace gox::test
