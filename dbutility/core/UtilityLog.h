#pragma once
// The utility's log "TavUtils.Txt": one file in the configuration folder that
// every run appends to. It is the error log of the utility's run (ErrorLog),
// so HandleError's lines land in it too. Every line is one quoted record: each
// text item in double quotes, each number bare, items separated by a comma.

#include <QString>
#include <QVariantList>

// The log's path: "TavUtils.Txt" in platform::windowsDirectory().
QString utilityLogPath();

// Opens the log for appending (created when missing) as the run's error log.
// Raises the file errors of ErrorLog::open.
void openUtilityLog();

// One quoted-record line of the items: a QString is quoted (inner double quotes
// doubled, so the line reads back as written), a number is written bare.
QString utilityLogRecord(const QVariantList &items);

// Appends the record of the items to the open log (nothing when none is open).
void utilityLog(const QVariantList &items);
