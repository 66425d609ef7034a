// placeholder, replaced by the configuration reader
#include "config/Config.h"
void ReadConfig(Config& config, std::string) { config.clear(); }
bool ParseConfigLine(const std::string&, std::string&, ConfigValue&) { return false; }
void DumpConfig(Config) {}
