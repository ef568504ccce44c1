// The trade-service field cipher: a text (such as a password) that a trade-service page takes
// enciphered, made with the encryption engine under a key shared with the brokerage.
#pragma once

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "platform/mfc/CString.h"

// The shared key of a service: FieldKey of the [Keys] section of the service's key file (its
// configuration's KeyFile, else $GOX_TSKEYS, else TSKeys.ini in the data root); "" when none.
CString TradeServiceFieldKey(ITSObject* object);
// Another value of that section ("" when none).
CString TradeServiceKey(ITSObject* object, LPCSTR name);

// Enciphers plain under key (the service's shared key when key is empty, given as sharedKey),
// seeded with the day's date (yyyymmdd) when withDate is set, URL-encoded when urlEncode is set.
// seed receives the seed's text. FALSE (out untouched) without a key or when the engine fails.
BOOL EncryptTradeServiceField(LPCSTR plain, CString& seed, CString& out, const CString& key, BOOL withDate,
                              BOOL urlEncode, const CString& sharedKey = CString());
