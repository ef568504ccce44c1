// The plug-in's string resources (traditional Chinese), in the active code page.
#pragma once

#include "platform/mfc/CString.h"

enum : unsigned {
  IDS_CA_NO_SIGN_DATA = 1,
  IDS_CA_NO_MEMORY = 2,
  IDS_CA_MEMORY = 5008,
  IDS_CA_NO_MODULES = 5010,
  IDS_CA_NO_SIGNER_ID = 5011,
  IDS_CA_NO_DATA = 5012,
  IDS_CA_NO_SIGNER_KEY = 5013,
  IDS_CA_BAD_SIGNER_ID = 5022,
  IDS_CA_BASE64 = 5801,
  IDS_CA_EXPIRED = 5802,
  IDS_CA_NOT_YET_VALID = 5804,
  IDS_CA_BAD_PIN = 5812,
  IDS_CA_NO_COMPONENT = 5815,
  IDS_CA_NOT_SELECTED = 5816,
  IDS_CA_SIGN_FAILED = 5817,
  IDS_CA_CERT_EXISTS = 5818,
  IDS_CA_NO_RENEW = 5819,
  IDS_CA_PLEASE_APPLY = 5820,
};

// The text of a string id; empty for an unknown id.
CString CAString(unsigned id);
