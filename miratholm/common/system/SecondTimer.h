// The session's once-a-second callback, offered to the windows below the application: the frame
// manager drives its clients from its refresh tick, so a window that keeps time-limited marks
// (changed cells, flashing values) needs no timer of its own. The frame manager installs itself
// as the host at its start; until then (and after its end) a client is simply not called.
//
// All of it runs on the UI thread.
#pragma once

class ISecondTimerClient {
 public:
  virtual ~ISecondTimerClient() = default;
  virtual void OnSecondTimer() = 0;
};

class ISecondTimerHost {
 public:
  virtual ~ISecondTimerHost() = default;
  virtual void AddSecondTimerClient(ISecondTimerClient* pClient) = 0;
  virtual void RemoveSecondTimerClient(ISecondTimerClient* pClient) = 0;
};

// Installs the host (NULL removes it); the caller keeps it alive while installed.
void SetSecondTimerHost(ISecondTimerHost* pHost);
ISecondTimerHost* GetSecondTimerHost();

// A client joins (or leaves) the installed host's set; without a host nothing happens.
void AddSecondTimerClient(ISecondTimerClient* pClient);
void RemoveSecondTimerClient(ISecondTimerClient* pClient);
