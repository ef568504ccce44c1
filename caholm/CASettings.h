// The brokerage's and the certificate authority's settings for the plug-in, read from
// CAKeys.ini: $GOX_CAKEYS when set, else CAKeys.ini of the data root, else caholm/CAKeys.ini of
// the program's resources ($MIRATHOLM_RESOURCES, $GOX_SOURCE_DIR/resources, or the installed
// share/miratholm beside the plug-in's lib folder). None is built in: a missing file or key is
// an empty text.
//
//   [Brokerage]
//   BusinessNo=<eight digits>       the brokerage's business number
//   HashKey=<20 letters>            the default hash key of the enrolment request
//   [HashKeys]
//   Key1=<14 lowercase letters>     the hash key of hash key numbers 1 and 3
//   Key2=<34 letters>               the hash key of hash key numbers 2 and 4
#pragma once

#include <string>

struct CASettings {
  std::string businessNo, defaultHashKey, hashKey1, hashKey2;
  // Read on every call, so a changed file is seen at once.
  static CASettings Load();
};
