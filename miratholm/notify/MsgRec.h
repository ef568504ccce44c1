// The message history: every instant message kept on disk, one XML file per day of the
// message's time in the data root's MsgRec folder (MSGREC<yyyymmdd>.xml), so that the message
// list shows the messages of the last days, also those of earlier sessions. A file:
//   <?xml version="1.0" encoding="big5"?>   ("gb2312" for a language other than "TW")
//   <MsgRec>
//     <Msg IDType=".." ID=".." AppID=".."><Source/><SeqNo/><Title/><Content/><Link/><Time/></Msg> ...
//   </MsgRec>
// Texts are the code page's bytes as the messages carry them; Time is "YYYY/MM/DD HH:MM:SS".
#pragma once

#include <string>

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"

struct MsgRecID {
  CString ID, IDType, AppID;
};

struct MsgRecData {
  CString Title, Content, Link, Source, SeqNo;
  COleDateTime Time;
  MsgRecID Identity;
};

// The history folder ("<data root>/MsgRec", created when missing).
std::string MsgRecFolder();
void CreateMsgRecFolder();

// bLoad TRUE: deletes what records holds, then appends a new MsgRecData (the caller's) for
// every message of every history file (files that do not parse are skipped). bLoad FALSE:
// appends every record to the file of its day (a record without a valid time gets the present
// time, in the record itself); the records stay the caller's. lang chooses the declared
// encoding ("TW" or empty: big5). A day file is replaced whole or not at all; one that does not
// parse is set aside as "<name>.damaged" ("-2", "-3" ... when taken) and the day starts anew.
void ExchangeMsgRecFiles(BOOL bLoad, CPtrArray* records, LPCSTR lang);
// The same in another folder.
void ExchangeMsgRecFilesIn(const std::string& folder, BOOL bLoad, CPtrArray* records, LPCSTR lang);
