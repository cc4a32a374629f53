/*
 * Passes life-cycle lines to the log, tied to the CoreLogEnable switch.
 */
#include "framework/Singleton.h"

namespace Zeph::Private {

void CoreLog(const std::string& msg, Logs::Color color) { Logs::Log(msg, Logs::Settings::CoreLogEnable, color); }

}  // namespace Zeph::Private
