// A mail started in the desktop's mail program (xdg-email), with the subject, the body and an
// attached file each as an argument of its own: nothing reaches a shell, whatever they hold.
#pragma once
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

// The argument vector of xdg-email for the mail; an empty attachment attaches nothing.
std::vector<std::string> DesktopMailArguments(const CString& subject, const CString& body,
                                              const std::string& attachment = std::string());
// Starts the program args[0] names with the arguments (no shell) and reaps it off the calling
// thread. FALSE when it cannot be started (no mail program).
BOOL StartDesktopMail(const std::vector<std::string>& args);

// A file to attach to a mail, in a folder of its own that only this user may enter (made under
// $TMPDIR, else /tmp). The mail program reads it after xdg-email has returned, so the file lives
// as long as the object: the next mail's attachment or the window's end removes it.
class CMailAttachment {
 public:
  CMailAttachment() = default;
  ~CMailAttachment() { Remove(); }
  CMailAttachment(const CMailAttachment&) = delete;
  CMailAttachment& operator=(const CMailAttachment&) = delete;

  // Writes content under fileName (one name: no folder part) and removes the file written
  // before; FALSE (and nothing kept) when the folder or the file cannot be written.
  BOOL Write(const std::string& fileName, const std::string& content);
  // The file's path; empty when none is kept.
  const std::string& Path() const { return m_path; }
  void Remove();

 private:
  std::string m_folder, m_path;
};
