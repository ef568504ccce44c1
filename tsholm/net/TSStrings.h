// The string table of the library: the broker code and texts (2000-2003) and the client error
// texts E001-E009 (4000-4008), in the active code page.
#pragma once

// The text of a string id, or "" for an id the table does not have. Stable for the process.
const char* TSLoadString(int id);

// Ids of the client error texts.
enum TSStringId {
  IDS_TS_BROKERCODE = 2000,
  IDS_TS_BROKERNAME = 2001,
  IDS_TS_TEXT_A = 2002,
  IDS_TS_TEXT_B = 2003,
  IDS_TS_E002 = 4000,  // HTTP status other than 200
  IDS_TS_E001 = 4001,  // network
  IDS_TS_E003 = 4002,  // not XML
  IDS_TS_E004 = 4003,  // unexpected data
  IDS_TS_E005 = 4004,
  IDS_TS_E006 = 4005,  // encryption
  IDS_TS_E007 = 4006,  // decompression
  IDS_TS_E008 = 4007,  // decryption
  IDS_TS_E009 = 4008,  // other transport failure
};
