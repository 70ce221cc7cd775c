#pragma once
// The upgrade of a database file built from an older version of the templates
// (PRAGMA user_version below kSchemaVersion) in place, one template version at
// a time. The one procedure serves every program that opens such files (the
// main program's start-up, the database utility); it asks nothing: the caller
// asks the user first and shows the outcome.
//
// Each raise of kSchemaVersion comes with its step, kept beside the templates:
// schema/upgrade/<kind>/to<n>.sql turns a file of version n-1 into version n
// (run through generateSql, so it is written in the templates' vocabulary), and
// codeSteps() in schema_upgrade.cpp holds a step that must convert values in
// code. A kind without a step for a version has nothing to change in it. A
// history file takes the company steps, then its own (history/).
//
// The upgrade of one file:
//   1. no other program works in it: a live row of Sessions (sessions.h)
//      refuses it naming that user; then the file is opened exclusively (a
//      program without a session row holding it refuses it too);
//   2. a copy of the file as it is, beside it (upgradeBackupPath), made through
//      that exclusive connection with the backup API; an existing file of that
//      name is never replaced; no copy, no upgrade;
//   3. the steps from the file's version to kSchemaVersion, each in its own
//      transaction that also sets PRAGMA user_version, so a failure leaves the
//      file whole at the last version completed, and the copy untouched.

#include "schema/schema_builder.h"

#include "base/tav_error.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// The oldest template version this program upgrades.
inline constexpr int kOldestUpgradableVersion = 7;

// What a file's template version means to this program.
enum class TemplateStatus {
    Current,          // kSchemaVersion
    NotFromTemplates, // 0: left to the checks that follow
    Upgradable,       // kOldestUpgradableVersion .. kSchemaVersion - 1
    TooOld,           // 1 .. kOldestUpgradableVersion - 1: refused
    TooNew,           // above kSchemaVersion: refused (3265), left unchanged
};
TemplateStatus templateStatus(int version);

// The template version of a file, read without changing it (a read-only
// connection of its own); the opening errors of the database layer otherwise.
int fileTemplateVersion(const QString &path);

// The copy kept beside a file before it is upgraded:
// "<path>.v<version>.<yyyy-MM-dd-HHmmss>.bak".
QString upgradeBackupPath(const QString &path, int version, const QDateTime &when);

// The SQL steps and code steps that make a file of `kind` at version `from` one
// version newer, run on db inside the caller's transaction (user_version not set).
void runUpgradeStep(Database &db, TemplateKind kind, int from);

struct UpgradeOutcome {
    enum class Result {
        Upgraded,     // the file is at kSchemaVersion
        InUse,        // another program works in the file: nothing changed, no copy made
        BackupFailed, // the copy could not be made: nothing changed
        StepFailed,   // a step failed: the file is whole at `version`, the copy kept
        Refused,      // the file is of no upgradable version, or cannot be opened
    };
    Result result = Result::Upgraded;
    int fromVersion = 0;
    int version = 0;    // the file's version now
    QString backupPath; // the copy (made when Upgraded or StepFailed)
    QString user;       // InUse: the user of the live session (empty when the holder is not known)
    std::optional<TavError> error; // what failed (every result but Upgraded)
    bool ok() const { return result == Result::Upgraded; }
};

// Upgrades the file at path, of the given kind, to kSchemaVersion, keeping its
// copy at backupPath (see above). Never throws for what it was asked to do: the
// outcome says what happened.
UpgradeOutcome upgradeDatabaseFile(const QString &path, TemplateKind kind, const QString &backupPath);

// Tests: called inside every step's transaction after the step has run (its
// kind and the version it upgrades from); what it throws fails that step. An
// empty function removes it.
void setUpgradeStepHook(std::function<void(Database &, TemplateKind, int from)> hook);
