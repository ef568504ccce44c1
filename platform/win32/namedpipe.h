// Named pipes "\\.\pipe\<name>" over Unix-domain sockets in the user's runtime folder
// ($XDG_RUNTIME_DIR/miratholm-pipes, 0700). Message-mode pipes keep message boundaries
// (SOCK_SEQPACKET): one WriteFile is one message; a ReadFile with a buffer smaller than the
// message returns FALSE with ERROR_MORE_DATA and the rest on the following reads. Byte-mode pipes
// are streams. Operations are blocking (PIPE_WAIT); overlapped I/O is not offered.
//
// Server: CreateNamedPipe creates one instance; instances of one name share the listening
// socket; ConnectNamedPipe waits for the next client (ERROR_PIPE_CONNECTED when one connected
// before the call); DisconnectNamedPipe drops the client and readies the instance for the next.
// Client: CreateFile on the pipe name connects (ERROR_FILE_NOT_FOUND when no server has the
// name, ERROR_PIPE_BUSY when its queue of waiting clients is full); WaitNamedPipe waits until a
// connection can be made. A peer that closed gives ERROR_BROKEN_PIPE (ERROR_NO_DATA on writes).
#pragma once
#include "platform/win32/files.h"
#include "platform/win32/wintypes.h"

#define PIPE_ACCESS_INBOUND 0x00000001
#define PIPE_ACCESS_OUTBOUND 0x00000002
#define PIPE_ACCESS_DUPLEX 0x00000003
#define PIPE_TYPE_BYTE 0x00000000
#define PIPE_TYPE_MESSAGE 0x00000004
#define PIPE_READMODE_BYTE 0x00000000
#define PIPE_READMODE_MESSAGE 0x00000002
#define PIPE_WAIT 0x00000000
#define PIPE_NOWAIT 0x00000001
#define PIPE_ACCEPT_REMOTE_CLIENTS 0x00000000
#define PIPE_REJECT_REMOTE_CLIENTS 0x00000008
#define PIPE_UNLIMITED_INSTANCES 255
#define PIPE_CLIENT_END 0x00000000
#define PIPE_SERVER_END 0x00000001
#define NMPWAIT_USE_DEFAULT_WAIT 0x00000000
#define NMPWAIT_NOWAIT 0x00000001
#define NMPWAIT_WAIT_FOREVER 0xffffffff

// nDefaultTimeOut (ms, 0 = 50) is what WaitNamedPipe with NMPWAIT_USE_DEFAULT_WAIT waits.
// More instances than nMaxInstances: ERROR_PIPE_BUSY. A name that another process serves with
// a live socket: ERROR_ACCESS_DENIED (FILE_FLAG_FIRST_PIPE_INSTANCE semantics are the default).
HANDLE CreateNamedPipeA(LPCSTR lpName, DWORD dwOpenMode, DWORD dwPipeMode, DWORD nMaxInstances, DWORD nOutBufferSize,
                        DWORD nInBufferSize, DWORD nDefaultTimeOut, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
inline constexpr auto& CreateNamedPipe = CreateNamedPipeA;
BOOL ConnectNamedPipe(HANDLE hNamedPipe, LPOVERLAPPED lpOverlapped);
BOOL DisconnectNamedPipe(HANDLE hNamedPipe);
// TRUE at once while a server has the name (its socket queues connections, so one can be made);
// ERROR_FILE_NOT_FOUND at once when no server has it.
BOOL WaitNamedPipeA(LPCSTR lpNamedPipeName, DWORD nTimeOut);
inline constexpr auto& WaitNamedPipe = WaitNamedPipeA;
// lpMode: PIPE_READMODE_MESSAGE needs a message-type pipe (ERROR_INVALID_PARAMETER otherwise);
// the collection settings are accepted and have no effect here.
BOOL SetNamedPipeHandleState(HANDLE hNamedPipe, LPDWORD lpMode, LPDWORD lpMaxCollectionCount,
                             LPDWORD lpCollectDataTimeout);
// Copies without removing; lpBytesLeftThisMessage is the rest of the current message.
BOOL PeekNamedPipe(HANDLE hNamedPipe, LPVOID lpBuffer, DWORD nBufferSize, LPDWORD lpBytesRead,
                   LPDWORD lpTotalBytesAvail, LPDWORD lpBytesLeftThisMessage);
BOOL GetNamedPipeInfo(HANDLE hNamedPipe, LPDWORD lpFlags, LPDWORD lpOutBufferSize, LPDWORD lpInBufferSize,
                      LPDWORD lpMaxInstances);
