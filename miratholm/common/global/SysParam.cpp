#include "miratholm/common/global/SysParam.h"

CSysParam& GetSysParam() {
  static CSysParam param;
  return param;
}
