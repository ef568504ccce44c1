/*
 * Runs the HTTP fetcher, the file fetcher and the download thread against a real server on the
 * loopback address, inside a temporary home folder. The fixture makes a new TestServer for each
 * test, so request counts and the special first answer of some routes start afresh. A typical test
 * plants or provokes a partial file, downloads a route, then compares the installed file with the
 * Range headers the server saw, the messages a NotifyWindow collected and the UpgradeInfo block.
 * The server answers on its own threads, so the request lists and the release flag are guarded by
 * one mutex.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "miratholm/common/net/CHttpDownloadThread.h"
#include "miratholm/common/net/CHttpFetcher.h"
#include "miratholm/common/net/CHttpFileFetcher.h"
#include "miratholm/common/system/TempHomeTest.h"
#include "platform/user/user.h"

namespace {

constexpr size_t kSize = 100000;
const char kLastModified[] = "Tue, 02 Jan 2024 03:04:05 GMT";
constexpr time_t kLastModifiedEpoch = 1704164645;

std::string Body() {
  std::string b(kSize, '\0');
  // 7 * i alone would repeat every 256 bytes; the i / 251 term shifts the pattern, so data written
  // at a wrong offset shows. Byte 0 is 0, while byte 256 is (1792 + 1) & 255 = 1.
  for (size_t i = 0; i < kSize; i++) b[i] = char((i * 7 + i / 251) & 0xff);
  return b;
}

// A small HTTP server on 127.0.0.1 with the answers a download meets: ranges answered or
// ignored, a broken first transfer, a stalled one, errors, missing headers.
class TestServer {
 public:
  TestServer() : body_(Body()) {
    // Ranges are answered by the routes themselves, exactly as each route means to.
    server_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
      // With parsed ranges left in the request, httplib would cut the content itself. Clearing
      // them leaves the Range header readable, which is what Note and Ranged use. The handler gets
      // a const request, hence the cast.
      const_cast<httplib::Request&>(req).ranges.clear();
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get("/file.bin", [this](const httplib::Request& q, httplib::Response& r) {
      Note(q);
      Ranged(q, r, true);
    });
    server_.Get("/norange.bin", [this](const httplib::Request& q, httplib::Response& r) {
      Note(q);
      Ranged(q, r, false);
    });
    server_.Get("/gone.bin", [this](const httplib::Request& q, httplib::Response& r) {
      Note(q);
      r.status = 404;
    });
    server_.Get("/error.bin", [this](const httplib::Request& q, httplib::Response& r) {
      Note(q);
      r.status = 500;
    });
    server_.Get("/empty.bin", [this](const httplib::Request& q, httplib::Response& r) {
      Note(q);
      r.set_header("Last-Modified", kLastModified);
      r.set_content("", "application/octet-stream");
    });
    server_.Get("/nolm.bin", [this](const httplib::Request& q, httplib::Response& r) {
      Note(q);
      r.set_content(body_, "application/octet-stream");
    });
    server_.Get("/broken.bin", [this](const httplib::Request& q, httplib::Response& r) {
      // The first request gets the broken transfer and later ones an ordinary ranged answer, so a
      // second download can complete the first.
      if (Note(q) > 1) return Ranged(q, r, true);
      r.set_header("Last-Modified", kLastModified);
      // The full size is announced although fewer bytes follow, so the client can tell that the
      // body was cut short.
      r.set_content_provider(kSize, "application/octet-stream", [this](size_t off, size_t, httplib::DataSink& sink) {
        if (off >= 30000) return false;  // the connection drops after 30000 bytes
        sink.write(body_.data() + off, 30000 - off);
        return true;
      });
    });
    server_.Get("/stall.bin", [this](const httplib::Request& q, httplib::Response& r) {
      if (Note(q) > 1) return Ranged(q, r, true);
      r.set_header("Last-Modified", kLastModified);
      r.set_content_provider(kSize, "application/octet-stream", [this](size_t off, size_t, httplib::DataSink& sink) {
        // 20480 bytes are two full steps of 10240, the step in which progress is reported, so the
        // client reports 20480 before it is left waiting.
        if (off < 20480) {
          sink.write(body_.data() + off, 20480 - off);
          return true;
        }
        std::unique_lock<std::mutex> lock(m_);
        // The wait gives up the mutex, so other requests can still be noted meanwhile. The 20
        // seconds bound the hold if nobody calls Release.
        cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
        return false;
      });
    });
    server_.Get("/slow.bin", [this](const httplib::Request& q, httplib::Response& r) {
      Note(q);
      r.set_header("Last-Modified", kLastModified);
      r.set_content_provider(kSize, "application/octet-stream", [this](size_t off, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // pieces trickle in
        // 100000 bytes in pieces of 4000 make 25 calls, about 50 ms at the least. The pieces do
        // not line up with the client's 10240 byte steps.
        sink.write(body_.data() + off, std::min<size_t>(4000, kSize - off));
        return true;
      });
    });
    server_.Get("/echo", [this](const httplib::Request& q, httplib::Response& r) {
      Note(q);
      // The answer shows the headers as they arrived on the wire plus the protocol version, with a
      // bar between them; a missing header leaves its place empty.
      std::string seen = q.get_header_value("X-First") + "|" + q.get_header_value("X-Second") + "|" + q.version;
      r.set_header("X-Answer", "forty two");
      r.set_header("X-Long", std::string(2000, 'L'));
      r.set_content(seen, "text/plain");
    });
    // Binding comes before the thread starts, so the port is known to Url as soon as the
    // constructor returns. The wait below it makes sure that stop() in the destructor meets a
    // running server.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestServer() {
    // A handler held by the stall route has to be woken first, or stopping and joining would wait
    // until its time runs out.
    Release();
    server_.stop();
    thread_.join();
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_);
    // The flag stays set, so a stall that begins after this call ends at once.
    released_ = true;
    cv_.notify_all();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The Range header of each request of a path, in order ("" when none was sent).
  std::vector<std::string> Ranges(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_);
    return ranges_[path];
  }
  const std::string& body() const { return body_; }

 private:
  // Records the request's Range header and returns how many requests this path has had, the
  // current one included. Routes that behave differently the first time test for a result above 1.
  int Note(const httplib::Request& q) {
    std::lock_guard<std::mutex> lock(m_);
    ranges_[q.path].push_back(q.get_header_value("Range"));
    return (int)ranges_[q.path].size();
  }
  // Answers 200 with the whole body, 206 with the rest of it, or 416. "bytes=30000-" gives 206
  // with "bytes 30000-99999/100000" and 70000 bytes.
  void Ranged(const httplib::Request& q, httplib::Response& r, bool honour) {
    r.set_header("Last-Modified", kLastModified);
    std::string range = q.get_header_value("Range");
    if (!honour || range.empty()) return r.set_content(body_, "application/octet-stream");
    // Skips the six characters of "bytes="; stoul then stops at the dash, so "30000-" reads as
    // 30000. Only the open-ended form is understood: an end position would be ignored.
    size_t from = std::stoul(range.substr(6));
    // A client that already holds all 100000 bytes asks from 100000, one past the last byte, and
    // lands here.
    if (from >= kSize) {
      r.status = 416;
      return;
    }
    r.status = 206;
    r.set_header("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(kSize - 1) + "/" + std::to_string(kSize));
    r.set_content(body_.substr(from), "application/octet-stream");
  }

  std::string body_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex m_;
  std::condition_variable cv_;
  bool released_ = false;
  std::map<std::string, std::vector<std::string>> ranges_;
};

// A window that collects the download notifications posted to it.
class NotifyWindow {
 public:
  NotifyWindow() {
    // The static initializer runs once per process, so a second NotifyWindow does not register the
    // class again.
    static const char* cls = [] {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "DownloadNotifyTest";
      RegisterClassA(&wc);
      return "DownloadNotifyTest";
    }();
    hwnd_ = CreateWindowExA(0, cls, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }
  ~NotifyWindow() { DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }
  // Everything posted so far, as (wParam, lParam).
  std::vector<std::pair<WPARAM, LPARAM>> Take() {
    MSG m;
    while (PeekMessageA(&m, hwnd_, WM_DOWNLOAD_NOTIFY, WM_DOWNLOAD_NOTIFY, PM_REMOVE)) got_.push_back({m.wParam, m.lParam});
    return got_;
  }
  // Waits (the worker runs on its own) until a notification of that kind arrived.
  bool WaitFor(WPARAM kind, LPARAM atLeast = 0) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20); std::chrono::steady_clock::now() < end;) {
      for (auto& p : Take())
        if (p.first == kind && p.second >= atLeast) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  HWND hwnd_;
  std::vector<std::pair<WPARAM, LPARAM>> got_;
};

class FetcherTest : public mira::test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    std::filesystem::create_directories(root_ + "/Download");
    ASSERT_TRUE(fetcher_.OpenSession());
    // The same table that SettingsAndDates checks gives 0 ms for this rate.
    fetcher_.SetRateLimit(102400);  // no pacing in tests
  }
  void TearDown() override {
    fetcher_.CloseSession();
    TempHomeTest::TearDown();
  }
  std::string Posix(const std::string& name) { return root_ + "/Download/" + name; }
  // The fetcher takes Windows paths; C:\Download is the folder that Posix reaches under root_, so
  // both helpers name the same file.
  static std::string Win(const std::string& name) { return "C:\\Download\\" + name; }
  // A temporary file as an interrupted download leaves it.
  void LeaveTemp(const std::string& name, size_t bodyBytes, bool withHeader) {
    std::string bytes;
    if (withHeader) {
      UpgradeInfo h;
      InitUpgradeInfo(&h);
      h.dwDone = (uint32_t)bodyBytes;
      h.dwTotal = kSize;
      // State 1 marks a started but unfinished download; a finished one has 2.
      h.dwState = 1;
      bytes.assign((const char*)&h, sizeof(h));
    }
    bytes += server_.body().substr(0, bodyBytes);
    WriteFile(Posix(name) + ".melk!", bytes);
  }
  // Returns 0 when the file does not exist, which no expected time here equals.
  static time_t MTime(const std::string& posix) {
    struct stat st;
    return stat(posix.c_str(), &st) == 0 ? st.st_mtime : 0;
  }

  // Declared before the fetcher, so it is destroyed after it and outlives its connections.
  TestServer server_;
  CHttpFileFetcher fetcher_;
};

TEST_F(FetcherTest, FetchKeepsStatusHeadersAndBody) {
  CHttpFetcher f;
  ASSERT_TRUE(f.OpenSession());
  f.SetRequestHeader("X-First", "1");
  f.SetRequestHeader("X-Second", "2");
  f.SetRequestHeader("X-First", "one");  // same name: new value, same place
  // The line break in the value must not become a header of its own: the echoed X-Second below has
  // to remain 2.
  f.SetRequestHeader("X-Evil", "a\r\nX-Second: injected");
  f.SetRequestHeader("", "ignored");
  EXPECT_EQ(f.Fetch(server_.Url("/echo").c_str(), "", ""), 200);
  // HTTP/1.0 is the version the fetcher itself puts into its request line.
  EXPECT_EQ(std::string((const char*)f.GetData(), f.GetDataLength()), "one|2|HTTP/1.0");
  // Asked for in lower case though sent as X-Answer: the lookup ignores case.
  EXPECT_EQ(f.GetResponseHeader("x-answer"), CString("forty two"));
  EXPECT_EQ(f.GetResponseHeader("X-Long").GetLength(), 2000) << "a long header block is read whole";
  EXPECT_TRUE(f.GetResponseHeader("X-None").IsEmpty());
  // The bytes of a second fetch are appended; Reset empties them.
  f.RemoveRequestHeader("X-First");
  EXPECT_EQ(f.Fetch(server_.Url("/echo").c_str(), "", ""), 200);
  // The second answer is "|2|HTTP/1.0", as X-First is gone, and it follows the first one directly
  // in the buffer.
  EXPECT_EQ(std::string((const char*)f.GetData(), f.GetDataLength()), "one|2|HTTP/1.0|2|HTTP/1.0");
  f.Reset();
  EXPECT_EQ(f.GetDataLength(), 0u);
  EXPECT_EQ(f.GetStatusCode(), 0);
  EXPECT_TRUE(f.GetResponseHeader("X-Answer").IsEmpty());
  EXPECT_EQ(f.Fetch("ftp://127.0.0.1/x", "", ""), 0);
  EXPECT_EQ(f.Fetch("http://127.0.0.1:1/x", "", ""), 0) << "no server: no status";
}

// The result is 2 for http and https, 1 for ftp and 0 for anything else. A space in the path is
// escaped, but an existing %2F stays as it is, so nothing is escaped twice. Without a port in the
// URL the scheme's own is given, such as 443 for https.
TEST_F(FetcherTest, CrackUrl) {
  const struct {
    const char* url;
    int kind;
    const char* host;
    const char* path;
    int port;
    INTERNET_SCHEME scheme;
  } cases[] = {
      {"http://host:8080/a b/c.exe?x=1&y=%2F", 2, "host", "/a%20b/c.exe?x=1&y=%2F", 8080, INTERNET_SCHEME_HTTP},
      {"https://host/f.bin", 2, "host", "/f.bin", 443, INTERNET_SCHEME_HTTPS},
      {"https://host:8443/f.bin", 2, "host", "/f.bin", 8443, INTERNET_SCHEME_HTTPS},
      {"ftp://host/f.bin", 1, "host", "/f.bin", 21, INTERNET_SCHEME_FTP},
  };
  CHttpFetcher f;
  for (const auto& c : cases) {
    CString host, path;
    INTERNET_PORT port = 0;
    INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
    EXPECT_EQ(f.CrackUrl(c.url, &host, &path, &port, &scheme), c.kind) << c.url;
    EXPECT_EQ(host, CString(c.host)) << c.url;
    EXPECT_EQ(path, CString(c.path)) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
    EXPECT_EQ(scheme, c.scheme) << c.url;
  }
  // The outputs may be null, at least for URLs that are refused.
  for (const char* bad : {"mailto:a@b.c", "no url", ""}) EXPECT_EQ(f.CrackUrl(bad, nullptr, nullptr, nullptr), 0) << bad;
}

TEST_F(FetcherTest, DownloadInstallsTheFileAndReportsProgressInOrder) {
  NotifyWindow w;
  ASSERT_EQ(fetcher_.SetNotifyWindow(w.hwnd()), w.hwnd());
  ASSERT_EQ(fetcher_.Download(server_.Url("/file.bin").c_str(), Win("a.bin").c_str(), 0), DOWNLOAD_OK);
  EXPECT_EQ(ReadFile(Posix("a.bin")), server_.body());
  EXPECT_FALSE(std::filesystem::exists(Posix("a.bin.melk!")));
  EXPECT_EQ(MTime(Posix("a.bin")), kLastModifiedEpoch) << "the server's time, for the next up-to-date test";

  std::vector<std::pair<WPARAM, LPARAM>> want = {{1, (LPARAM)kLastModifiedEpoch}, {2, (LPARAM)kSize}, {3, 0}};
  // Nine full steps, 10240 to 92160, are followed by the rest of 7840 bytes reported as 100000.
  // With the three opening messages that makes 13.
  for (size_t done = 10240; done < kSize; done += 10240) want.push_back({3, (LPARAM)done});
  want.push_back({3, (LPARAM)kSize});
  EXPECT_EQ(w.Take(), want);
  EXPECT_EQ(server_.Ranges("/file.bin"), std::vector<std::string>{""});

  // The same file again: up to date, nothing transferred or posted.
  UpgradeInfo info;
  InitUpgradeInfo(&info);
  strcpy(info.szCaller, "item-7");
  fetcher_.SetHeaderBlock(&info);
  // The file on disk already has the server's size and time from the first download. The header
  // block is still filled in as for a finished one, though no byte was transferred.
  ASSERT_EQ(fetcher_.Download(server_.Url("/file.bin").c_str(), Win("a.bin").c_str(), 0), DOWNLOAD_OK);
  // Take returns the whole history, so an unchanged size means that no message was added.
  EXPECT_EQ(w.Take().size(), want.size());
  EXPECT_EQ(info.dwState, 2u);
  EXPECT_EQ(info.dwDone, kSize);
  EXPECT_EQ(info.dwTotal, kSize);
  EXPECT_STREQ(info.szTime, CTime(kLastModifiedEpoch).Format("%Y%m%d%H%M%S"));
  EXPECT_STREQ(info.szPath, Win("a.bin").c_str());
  EXPECT_STREQ(info.szCaller, "item-7") << "the caller's text is never changed";
}

TEST_F(FetcherTest, ResumesWithARangeAndKeepsTheHeaderBlock) {
  // Runs once with a bare partial file and once with one that begins with an UpgradeInfo block.
  for (bool withHeader : {false, true}) {
    std::string name = withHeader ? "h.bin" : "plain.bin";
    LeaveTemp(name, 30000, withHeader);
    UpgradeInfo info;
    InitUpgradeInfo(&info);
    // The block must match the layout of the temporary file: a null pointer goes with the bare
    // one.
    fetcher_.SetHeaderBlock(withHeader ? &info : nullptr);
    ASSERT_EQ(fetcher_.Download(server_.Url("/file.bin").c_str(), Win(name).c_str(), 0), DOWNLOAD_OK) << name;
    EXPECT_TRUE(fetcher_.WasResumed());
    EXPECT_EQ(ReadFile(Posix(name)), server_.body()) << name;
    EXPECT_FALSE(std::filesystem::exists(Posix(name) + ".melk!"));
    if (withHeader) {
      EXPECT_EQ(info.dwDone, kSize);
      EXPECT_EQ(info.dwState, 2u);
      EXPECT_STREQ(info.szPath, Win(name).c_str());
    }
    std::filesystem::remove(Posix(name));
  }
  // Both layouts give the same offset: the bytes of the header block are not counted as downloaded
  // data.
  EXPECT_EQ(server_.Ranges("/file.bin"), (std::vector<std::string>{"bytes=30000-", "bytes=30000-"}));
}

// The route answers 200 with the whole body in spite of the Range header. Appending that to the
// 30000 bytes present would give 130000, so the partial data has to be given up.
TEST_F(FetcherTest, AServerThatIgnoresTheRangeGetsTheFileWrittenAnew) {
  LeaveTemp("n.bin", 30000, true);
  UpgradeInfo info;
  InitUpgradeInfo(&info);
  fetcher_.SetHeaderBlock(&info);
  ASSERT_EQ(fetcher_.Download(server_.Url("/norange.bin").c_str(), Win("n.bin").c_str(), 0), DOWNLOAD_OK);
  EXPECT_FALSE(fetcher_.WasResumed());
  EXPECT_EQ(server_.Ranges("/norange.bin"), std::vector<std::string>{"bytes=30000-"});
  EXPECT_EQ(ReadFile(Posix("n.bin")), server_.body());
}

// Refused arguments count as file errors, failed requests as network errors. After a failure with
// a 416 or 404 answer the partial file goes, since its offset is of no more use; after a 500 it
// stays for another attempt.
TEST_F(FetcherTest, FailuresLeaveOrDropTheTemporaryFileAsTheyShould) {
  const struct {
    const char* path;
    size_t tempBytes;  // a temporary file left before (0: none)
    bool tempKept;
  } cases[] = {
      {"/file.bin", kSize, false},   // 416: the range is past the end, start over
      {"/gone.bin", 30000, false},   // 404 to a Range request
      {"/error.bin", 30000, true},   // 500
      {"/nolm.bin", 0, false},       // no Last-Modified
      {"/empty.bin", 0, false},      // Content-Length 0
  };
  for (const auto& c : cases) {
    // Drops the slash and adds a letter, so "/gone.bin" is saved as "fgone.bin" and no two cases
    // share a file.
    std::string name = std::string("f") + (c.path + 1);
    if (c.tempBytes) LeaveTemp(name, c.tempBytes, false);
    EXPECT_EQ(fetcher_.Download(server_.Url(c.path).c_str(), Win(name).c_str(), 0), DOWNLOAD_NET_ERROR) << c.path;
    EXPECT_FALSE(std::filesystem::exists(Posix(name))) << "nothing installed: " << c.path;
    if (c.tempBytes) {
      EXPECT_EQ(std::filesystem::exists(Posix(name) + ".melk!"), c.tempKept) << c.path;
    }
    if (c.tempKept) {
      EXPECT_EQ(std::filesystem::file_size(Posix(name) + ".melk!"), c.tempBytes);
    }
  }
  EXPECT_EQ(fetcher_.Download("", Win("x.bin").c_str(), 0), DOWNLOAD_FILE_ERROR);
  EXPECT_EQ(fetcher_.Download("ftp://127.0.0.1/x", Win("x.bin").c_str(), 0), DOWNLOAD_FILE_ERROR);
  EXPECT_EQ(fetcher_.Download(server_.Url("/file.bin").c_str(), "  ", 0), DOWNLOAD_FILE_ERROR);
  EXPECT_EQ(fetcher_.Download("http://127.0.0.1:1/file.bin", Win("x.bin").c_str(), 0), DOWNLOAD_NET_ERROR);
}

// First download: 30000 bytes arrive, then the connection drops. Second download: it asks for the
// rest and completes the file.
TEST_F(FetcherTest, ABrokenTransferResumesOnTheNextDownload) {
  UpgradeInfo info;
  InitUpgradeInfo(&info);
  fetcher_.SetHeaderBlock(&info);
  EXPECT_EQ(fetcher_.Download(server_.Url("/broken.bin").c_str(), Win("b.bin").c_str(), 0), DOWNLOAD_NET_ERROR);
  EXPECT_FALSE(std::filesystem::exists(Posix("b.bin")));
  // 30000 is two steps of 10240 and 9520 bytes of a third, so a step that was cut short is counted
  // and kept too.
  EXPECT_EQ(info.dwDone, 30000u);
  EXPECT_EQ(info.dwState, 1u);
  std::string temp = ReadFile(Posix("b.bin") + ".melk!");
  // With a header block set, the temporary file is the block followed by the data. The installed
  // file must hold the data alone, as the last check of this test shows.
  ASSERT_EQ(temp.size(), sizeof(UpgradeInfo) + 30000);
  const UpgradeInfo* stored = (const UpgradeInfo*)temp.data();
  EXPECT_EQ(stored->dwDone, 30000u) << "the count is written into the file's header";
  EXPECT_EQ(stored->dwTotal, kSize);
  EXPECT_TRUE(IsUpgradeInfo(stored));

  ASSERT_EQ(fetcher_.Download(server_.Url("/broken.bin").c_str(), Win("b.bin").c_str(), 0), DOWNLOAD_OK);
  EXPECT_EQ(server_.Ranges("/broken.bin"), (std::vector<std::string>{"", "bytes=30000-"}));
  EXPECT_EQ(ReadFile(Posix("b.bin")), server_.body());
}

TEST_F(FetcherTest, TheReplacedVersionIsKeptAsTheOneBackup) {
  WriteFile(Posix("a.exe"), "old version");
  // utimes takes the access time and then the modification time; the second one names the backup,
  // 03:04:05 on 2 January 2024 becoming a20240102030405.exe.
  struct timeval tv[2] = {{CTime(2024, 1, 2, 3, 4, 5).GetTime(), 0}, {CTime(2024, 1, 2, 3, 4, 5).GetTime(), 0}};
  ASSERT_EQ(utimes(Posix("a.exe").c_str(), tv), 0);
  WriteFile(root_ + "/Backup/a20230101000000.exe", "older");
  // Belongs to another program file, so replacing a.exe must leave it alone while the older backup
  // of a goes.
  WriteFile(root_ + "/Backup/b20230101000000.exe", "another file");
  ASSERT_TRUE(fetcher_.SetBackupFolder("C:\\Backup"));
  ASSERT_EQ(fetcher_.Download(server_.Url("/file.bin").c_str(), Win("a.exe").c_str(), 0), DOWNLOAD_OK);
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(root_ + "/Backup")) names.push_back(e.path().filename().string());
  // The directory iterator gives no fixed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a20240102030405.exe", "b20230101000000.exe"}));
  EXPECT_EQ(ReadFile(root_ + "/Backup/a20240102030405.exe"), "old version");
  EXPECT_EQ(ReadFile(Posix("a.exe")), server_.body());
}

// Only growth and the final count are checked, not the single steps, because the trickling pieces
// need not fill a step.
TEST_F(FetcherTest, ASlowServerWithPacingStillGivesTheWholeFile) {
  NotifyWindow w;
  CHttpFileFetcher paced;  // the default pacing: 7 ms a chunk
  ASSERT_TRUE(paced.OpenSession());
  paced.SetNotifyWindow(w.hwnd());
  ASSERT_EQ(paced.Download(server_.Url("/slow.bin").c_str(), Win("slow.bin").c_str(), 0), DOWNLOAD_OK);
  EXPECT_EQ(ReadFile(Posix("slow.bin")), server_.body());
  std::vector<std::pair<WPARAM, LPARAM>> got = w.Take();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), std::make_pair((WPARAM)3, (LPARAM)kSize));
  // Below 0, so that a first progress message of 0 passes the strict comparison.
  LPARAM last = -1;
  for (auto& p : got)
    if (p.first == 3) {
      EXPECT_GT(p.second, last) << "progress only grows";
      last = p.second;
    }
}

TEST_F(FetcherTest, AMoveThatKeepsFailingEndsAndSaysSo) {
  // A folder that is not empty cannot be replaced by moving a file onto it, so every attempt to
  // install fails.
  std::filesystem::create_directories(Posix("locked.bin") + "/inside");  // a folder where the file should go
  fetcher_.SetInstallRetry(3, 0);
  EXPECT_EQ(fetcher_.Download(server_.Url("/file.bin").c_str(), Win("locked.bin").c_str(), 0), DOWNLOAD_FILE_ERROR);
  // No header block is set, so the size is that of the data alone; the finished transfer survives
  // the failed move.
  EXPECT_EQ(std::filesystem::file_size(Posix("locked.bin") + ".melk!"), kSize) << "the download is kept";
}

TEST_F(FetcherTest, SettingsAndDates) {
  CHttpFileFetcher f;
  EXPECT_EQ(f.GetPacingInterval(), 7);
  // The expected intervals equal 80000 / rate rounded down: 80000 / 10240 is 7.8 and gives 7, and
  // 80000 / 102400 gives 0.
  const std::pair<int, int> rates[] = {{10240, 7}, {5120, 15}, {102400, 0}, {1, 80000}};
  for (auto [rate, ms] : rates) EXPECT_EQ(f.SetRateLimit(rate), ms) << rate;
  EXPECT_EQ(f.SetRateLimit(0), -1);
  EXPECT_EQ(f.GetPacingInterval(), 80000) << "0 changes nothing";

  EXPECT_FALSE(f.SetBackupFolder(""));
  EXPECT_TRUE(f.SetBackupFolder("C:\\NewBackup"));
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/NewBackup"));
  // A folder that exists already is accepted; one whose parent is missing, as below, is not
  // created.
  EXPECT_TRUE(f.SetBackupFolder("C:\\NewBackup"));
  EXPECT_FALSE(f.SetBackupFolder("C:\\No\\Such\\Parent"));
  // The value is no window's handle, so it is refused and null comes back, where a real window is
  // returned as given.
  EXPECT_EQ(f.SetNotifyWindow(reinterpret_cast<HWND>(0x12345)), nullptr);

  // The first three rows are the same moment in the three date forms of HTTP; the last of them
  // pads a one-digit day with a space. Text that cannot be read gives 0.
  const std::pair<const char*, time_t> dates[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
      {"Sun Nov  6 08:49:37 1994", 784111777},
      {kLastModified, kLastModifiedEpoch},
      {"not a date", 0},
      {"", 0},
  };
  for (auto [text, t] : dates) EXPECT_EQ(CHttpFileFetcher::ParseHttpDate(text).GetTime(), t) << text;

  UpgradeInfo info;
  // Filled with junk first, so a field that InitUpgradeInfo forgot would not pass as zero by
  // chance.
  memset(&info, 0x55, sizeof(info));
  InitUpgradeInfo(&info);
  EXPECT_EQ(memcmp((const char*)&info + 564, "FINLORE!", 8), 0);
  EXPECT_EQ(info.dwDone + info.dwTotal + info.dwState, 0u);
  // The struct is written to temporary files as raw bytes, so a moved field would make files left
  // by an earlier run unreadable.
  EXPECT_EQ(offsetof(UpgradeInfo, szPath), 52u);
}

TEST_F(FetcherTest, TheWorkerReportsDoneOrFailedAfterItsProgress) {
  NotifyWindow w;
  // Both jobs post to one window and write one target. The second fails, and the file installed by
  // the first must still be there at the end.
  for (const char* path : {"/file.bin", "/error.bin"}) {
    CHttpDownloadThread dl;
    EXPECT_FALSE(dl.Start()) << "no job";
    EXPECT_FALSE(dl.SetJob("", Win("w.bin").c_str(), 0));
    ASSERT_TRUE(dl.SetJob(server_.Url(path).c_str(), Win("w.bin").c_str(), 0));
    dl.SetNotifyWindow(w.hwnd());
    dl.SetRateLimit(102400);
    ASSERT_TRUE(dl.OpenSession());
    ASSERT_TRUE(dl.Start());
    bool ok = std::string(path) == "/file.bin";
    ASSERT_TRUE(w.WaitFor(ok ? DOWNLOAD_NOTIFY_DONE : DOWNLOAD_NOTIFY_FAILED)) << path;
    dl.Stop();
    EXPECT_FALSE(dl.IsRunning());
    dl.CloseSession();
  }
  std::vector<std::pair<WPARAM, LPARAM>> got = w.Take();
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got.front().first, 1u);
  EXPECT_EQ(got[1].first, 2u);
  auto done = std::find(got.begin(), got.end(), std::make_pair((WPARAM)DOWNLOAD_NOTIFY_DONE, (LPARAM)0));
  ASSERT_NE(done, got.end());
  // The list begins with a kind 1 message, so the element before the found one exists.
  EXPECT_EQ(*(done - 1), std::make_pair((WPARAM)3, (LPARAM)kSize)) << "done comes after the last progress";
  EXPECT_EQ(got.back(), std::make_pair((WPARAM)DOWNLOAD_NOTIFY_FAILED, (LPARAM)0));
  EXPECT_EQ(ReadFile(Posix("w.bin")), server_.body());
}

TEST_F(FetcherTest, AStoppedWorkerIsJoinedAndItsDownloadResumes) {
  NotifyWindow w;
  UpgradeInfo info;
  InitUpgradeInfo(&info);
  {
    CHttpDownloadThread dl;
    ASSERT_TRUE(dl.SetJob(server_.Url("/stall.bin").c_str(), Win("s.bin").c_str(), 0));
    dl.SetHeaderBlock(&info);
    dl.SetNotifyWindow(w.hwnd());
    dl.SetRateLimit(102400);
    dl.SetStopTimeout(100);  // the server holds the transfer: the stop must end the read
    ASSERT_TRUE(dl.OpenSession());
    ASSERT_TRUE(dl.Start());
    EXPECT_FALSE(dl.Start()) << "one worker at a time";
    // Waits until two full steps have arrived; from then on the server sends nothing, so the stop
    // meets a worker blocked in a read.
    ASSERT_TRUE(w.WaitFor(DOWNLOAD_NOTIFY_PROGRESS, 20480));
    EXPECT_TRUE(dl.IsRunning());
    dl.Stop();
    EXPECT_FALSE(dl.IsRunning());
    dl.CloseSession();
  }
  // The worker has ended by now, so this list is final. Kinds 1 to 3 are the opening and progress
  // messages.
  for (auto& p : w.Take()) EXPECT_TRUE(p.first <= 3) << "a stopped worker posts neither done nor failed";
  EXPECT_FALSE(std::filesystem::exists(Posix("s.bin")));
  EXPECT_EQ(info.dwDone, 20480u);
  server_.Release();

  // A different fetcher object continues the work, using the temporary file and the block the
  // worker left behind.
  fetcher_.SetHeaderBlock(&info);
  ASSERT_EQ(fetcher_.Download(server_.Url("/stall.bin").c_str(), Win("s.bin").c_str(), 0), DOWNLOAD_OK);
  EXPECT_EQ(server_.Ranges("/stall.bin"), (std::vector<std::string>{"", "bytes=20480-"}));
  EXPECT_EQ(ReadFile(Posix("s.bin")), server_.body());
}

// A download whose caller asks it to stop says so: it is not reported as success.
class StoppingFetcher : public CHttpFileFetcher {
 public:
  // The first question is answered with no and later ones with yes, so the download gets through
  // one step before it stops.
  BOOL IsStopRequested() override { return ++asked >= 2; }
  int asked = 0;
};

TEST_F(FetcherTest, AStopIsReportedAsAStop) {
  StoppingFetcher f;
  ASSERT_TRUE(f.OpenSession());
  f.SetRateLimit(102400);
  EXPECT_EQ(f.Download(server_.Url("/file.bin").c_str(), Win("stop.bin").c_str(), 0), DOWNLOAD_STOPPED);
  EXPECT_FALSE(std::filesystem::exists(Posix("stop.bin")));
  // Exactly one step of 10240 bytes was written between the two questions, and it is kept for a
  // resume.
  EXPECT_EQ(std::filesystem::file_size(Posix("stop.bin") + ".melk!"), 10240u);
}

}  // namespace
