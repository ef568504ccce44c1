// Downloads a URL into a target file through a temporary file (the target's path with ".melk!"
// appended): an interrupted download resumes with a Range request, a target that already
// matches the server's Last-Modified time and size is not downloaded again, the transfer is
// paced, the previous target can be kept in a backup folder, and the result is moved into place
// (with the server's Last-Modified time as its modification time, which is what the next
// up-to-date test compares).
//
// With a header block (UpgradeInfo) the temporary file starts with that 576-byte block, so the
// update dialog can offer to resume what it finds in its Download folder.
//
// The file is only ever installed at the target path the caller gave; nothing the server sends
// names a file. Progress goes to the notify window as WM_DOWNLOAD_NOTIFY (posted, never sent).
#pragma once
#include <atomic>
#include <cstdint>

#include "miratholm/common/net/CHttpFetcher.h"
#include "platform/mfc/CTime.h"

// wParam: 1 last-modified time (seconds since 1970), 2 total size, 3 body bytes in the temporary
// file, 4 the worker's download failed, 5 it is done (or was already up to date).
#define WM_DOWNLOAD_NOTIFY 0x5A8

enum {
  DOWNLOAD_NOTIFY_TIME = 1,
  DOWNLOAD_NOTIFY_TOTAL = 2,
  DOWNLOAD_NOTIFY_PROGRESS = 3,
  DOWNLOAD_NOTIFY_FAILED = 4,
  DOWNLOAD_NOTIFY_DONE = 5,
};

// Results of Download.
enum {
  DOWNLOAD_OK = 0,         // downloaded and moved into place, or already up to date
  DOWNLOAD_FILE_ERROR = -1,  // bad URL or target, a temporary file or target that cannot be written
  DOWNLOAD_NET_ERROR = -2,   // connection, request or answer failure, a body that ended early
  DOWNLOAD_STOPPED = -3,     // a stop was requested: the temporary file is kept for resuming
};

#pragma pack(push, 1)
// The header block of a temporary download file: a file format, little-endian, fixed offsets.
struct UpgradeInfo {
  uint32_t dwDone;     // 0: body bytes present in the temporary file
  uint32_t dwTotal;    // 4: size of the complete file
  char szTime[16];     // 8: last-modified time, "%Y%m%d%H%M%S"
  char szCaller[28];   // 24: the caller's own text; never changed here
  char szPath[512];    // 52: the target path
  char szMarker[8];    // 564: "FINLORE!" (no terminator)
  uint32_t dwState;    // 572: 0 nothing yet, 1 part of the body, 2 complete and in place
};
#pragma pack(pop)
static_assert(sizeof(UpgradeInfo) == 576, "the header block is 576 bytes");

// Zeroes the block and writes the marker.
void InitUpgradeInfo(UpgradeInfo* pInfo);
// TRUE when the block carries the marker.
BOOL IsUpgradeInfo(const UpgradeInfo* pInfo);

class CHttpFileFetcher : public CHttpFetcher {
 public:
  CHttpFileFetcher();
  ~CHttpFileFetcher() override;

  // FALSE here; the download thread answers its stop flag. Asked once per chunk.
  virtual BOOL IsStopRequested();

  // The caller's block (it must outlive the download), or NULL for none.
  void SetHeaderBlock(UpgradeInfo* pInfo) { m_pPriHdr = pInfo; }
  UpgradeInfo* GetHeaderBlock() const { return m_pPriHdr; }
  // FALSE for an empty folder (nothing changes); an existing folder is kept (TRUE); otherwise it
  // is created, and kept when that worked.
  BOOL SetBackupFolder(LPCSTR szFolder);
  // Kept only when it names an existing window; returns what was kept.
  HWND SetNotifyWindow(HWND hWnd);
  // The pacing interval becomes 81920000 / (rate x 1024) ms per 10240-byte chunk and is returned
  // (10240 kbit/s: 7, 5120: 15, 102400: 0, which never sleeps); 0 gives -1 and changes nothing.
  int SetRateLimit(int nKbitPerSecond);
  int GetPacingInterval() const { return m_nPacingMs.load(); }
  // Moving the finished file into place is tried nAttempts times, nDelayMs apart (5 and 10000
  // unless changed), so a locked target can never hold a download for ever.
  void SetInstallRetry(int nAttempts, int nDelayMs);

  // DOWNLOAD_OK, _FILE_ERROR, _NET_ERROR or _STOPPED (see above). nUnused has no effect.
  int Download(LPCSTR szUrl, LPCSTR szTargetPath, int nUnused);

  // The steps of Download. Last-Modified in the RFC 1123 form ("Sun, 06 Nov 1994 08:49:37 GMT"),
  // also the RFC 850 form (two-digit year) and asctime's; the result is the UTC instant.
  static CTime ParseHttpDate(LPCSTR szText);
  // Backs the old target up, removes it and moves the temporary file in; TRUE when the file is
  // in place.
  BOOL InstallFile(CTime timeLastModified);
  // One attempt at the move; TRUE on failure (the form its retry loop asks).
  BOOL XferFile();

  const CString& GetTargetPath() const { return m_sFileSave; }
  const CString& GetTempPath() const { return m_sTempSave; }
  BOOL WasResumed() const { return m_bResumed; }

 protected:
  void Post(WPARAM wParam, LPARAM lParam);
  void CloseRequest(HINTERNET hRequest);
  void FillHeader(uint32_t done, uint32_t total, CTime time, uint32_t state);

  std::atomic<int> m_nPacingMs;
  CString m_sTempSave;
  CString m_sFileSave;
  CString m_sUrl;
  CString m_sBackupFolder;
  uint32_t m_nReceived;       // bytes received in this call
  uint32_t m_nOffset;         // body bytes in the temporary file
  uint32_t m_nTotal;          // size of the complete file
  uint32_t m_nContentLength;  // of this answer
  BOOL m_bResumed;
  HWND m_hNotify;
  UpgradeInfo* m_pPriHdr;
  int m_nInstallAttempts;
  int m_nInstallDelayMs;
  // The open connection of a running download, so that another thread can abort it.
  std::atomic<HINTERNET> m_hConnect;
};
