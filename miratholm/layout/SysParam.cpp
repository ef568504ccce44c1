/*
 * Holds the program's one CSysParam, built on the first call.
 */
#include "miratholm/layout/SysParam.h"

CSysParam& GetSysParam() {
  static CSysParam param;
  return param;
}
