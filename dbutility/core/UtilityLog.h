#pragma once
// The utility's log "TavUtils.Txt": one file in the configuration folder that
// every run appends to.

#include <QString>

// The log's path: "TavUtils.Txt" in platform::windowsDirectory().
QString utilityLogPath();
