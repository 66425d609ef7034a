// placeholder
#include "config/RunLog.h"
void RunLog(std::string) {}
void ResetRunLogForTesting() {}
