/*
 * Builds the mail command, starts it as a child process, and keeps an attachment on disk in a
 * private temporary folder. The attachment's path is handed to the command as plain text, so its
 * object must outlive the mail program's reading of the file.
 */
#include "miratholm/common/system/DesktopMail.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

std::vector<std::string> DesktopMailArguments(const CString& subject, const CString& body, const std::string& attachment) {
  std::vector<std::string> args = {"xdg-email", "--utf8", "--subject", static_cast<LPCSTR>(subject),
                                   "--body",    static_cast<LPCSTR>(body)};
  if (!attachment.empty()) {
    args.push_back("--attach");
    args.push_back(attachment);
  }
  return args;
}

BOOL StartDesktopMail(const std::vector<std::string>& args) {
  if (args.empty()) return FALSE;
  std::vector<char*> argv;
  // The pointers borrow the strings in args, which stay unchanged until the spawn has returned.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, not -1.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return FALSE;
  // The mail program's opener returns soon; it is reaped off the caller's thread.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return TRUE;
}

BOOL CMailAttachment::Write(const std::string& fileName, const std::string& content) {
  Remove();
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") return FALSE;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/mirat-mail-XXXXXX";
  // mkdtemp writes the chosen name over the X's in pattern and creates the folder with mode 0700.
  if (!mkdtemp(pattern.data())) return FALSE;
  m_folder = pattern;
  const std::string path = m_folder + "/" + fileName;
  FILE* f = std::fopen(path.c_str(), "wbx");
  bool ok = f != nullptr;
  if (f) {
    ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // The close comes first in the test so that it happens even after a short write; it can also
    // report a failed flush.
    ok = std::fclose(f) == 0 && ok;
  }
  if (!ok) {
    // m_path isn't set yet, so Remove wouldn't delete the file, and rmdir needs an empty folder.
    std::remove(path.c_str());
    Remove();
    return FALSE;
  }
  m_path = path;
  return TRUE;
}

void CMailAttachment::Remove() {
  if (!m_path.empty()) std::remove(m_path.c_str());
  if (!m_folder.empty()) rmdir(m_folder.c_str());
  m_path.clear();
  m_folder.clear();
}
