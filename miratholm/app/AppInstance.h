// One running terminal per edition: an exclusive lock (flock) on "<edition>.lock" in the runtime
// folder ($XDG_RUNTIME_DIR), and beside it the Unix socket "<edition>.sock" on which the running
// instance takes the hand-off of a second start: "1924" (open one more main frame) or
// "ShellCmd:<links>". A connection is read only when its peer runs as the same user
// (SO_PEERCRED); any other is closed unread.
// The runtime folder must be the user's own, written by nobody else (OwnFolderFault): in one that
// another user owns or may write (mode 1777), that user could take the lock and the socket first,
// making every start hand its links over to them. Such a folder is passed over for a private one
// of the data root ("Run", mode 0700); folderNote() says so. A lock file or socket of another
// user is never used: a hand-off goes only to a socket of the user whose listener runs as the
// user.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

#include "miratholm/app/StoppableThread.h"

class CAppInstance {
 public:
  using Handler = std::function<void(const std::string& message)>;
  // runtimeFolder empty: $XDG_RUNTIME_DIR, else the data root's "Run" folder.
  explicit CAppInstance(std::string edition, std::string runtimeFolder = "");
  ~CAppInstance() { Release(); }
  CAppInstance(const CAppInstance&) = delete;
  CAppInstance& operator=(const CAppInstance&) = delete;

  // Takes the lock; false when another process holds it (or it cannot be made: errorText says).
  bool Acquire();
  // The first instance: listens for hand-offs, handing each accepted message to the handler on
  // the listener thread.
  bool Listen(Handler handler);
  // The user whose folder, lock file, socket and hand-offs are trusted (the process's own by
  // default); set before Acquire or Send.
  void SetAcceptedUid(uid_t uid) { m_uid = uid; }
  // Connections taken so far, read or refused.
  int ConnectionsSeen() const { return m_seen->load(); }
  // Whether the peer of a connected Unix socket runs as uid.
  static bool PeerIs(int fd, uid_t uid);
  // Stops the listener (a hand-off being read is cut and dropped) and removes the socket; the
  // lock stays: a later start finds this instance running but hands it nothing (its handler's
  // owner may be gone).
  void StopListening();
  // StopListening, then drops the lock.
  void Release();
  // A second instance: sends the message to the running one; false when nobody listens.
  bool Send(const std::string& message);

  std::string LockPath() const { return m_folder + "/" + m_edition + ".lock"; }
  std::string SocketPath() const { return m_folder + "/" + m_edition + ".sock"; }
  const std::string& errorText() const { return m_error; }
  // False once Acquire found no folder of the user's own (errorText says why): no instance can be
  // told apart, and nothing was locked or sent.
  bool FolderOk() const { return m_folderOk; }
  // Why the runtime folder asked for was passed over for the private one; empty when it was not.
  const std::string& folderNote() const { return m_folderNote; }

 private:
  // What the listener's job uses, held by the job itself: a job that outlives its stop (its
  // handler slow to return) touches nothing of a released or destroyed instance.
  struct Hub;
  // Settles the folder (once): the one asked for when it is the user's own, else the private one.
  bool PickFolder();
  static void Serve(Hub& hub, CStoppableThread& self);
  std::string m_edition, m_folder, m_error, m_folderNote;
  bool m_picked = false, m_folderOk = true;
  int m_lockFd = -1;
  std::atomic<uid_t> m_uid;
  std::shared_ptr<std::atomic<int>> m_seen = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<Hub> m_hub;  // while listening
  CStoppableThread m_listener;
};
