#pragma once
// The administrator's upgrade of a company, reports or history file of an
// older template version, through the one upgrade of the templates
// (schema_upgrade.h, the same the main program's start-up runs): what it will
// do, and what it did, as lines for the screen and the utility's log.

#include "schema/schema_builder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// The kind the administrator names: "Company", "Reports" or "History" (any
// letter case, blanks around ignored); nothing for any other text.
std::optional<TemplateKind> templateKindNamed(const QString &text);
// The kind's name as the administrator types it: "Company", "Reports", "History".
QString templateKindName(TemplateKind kind);

// The program's own template of a kind (its generated SQL), built into a
// temporary folder that goes with this object, also when building fails (the
// constructor then throws the TavError).
class OwnTemplate {
public:
    explicit OwnTemplate(TemplateKind kind);
    const QString &path() const { return m_path; }
    // What the administrator sees in place of the temporary path: "Company template".
    const QString &caption() const { return m_caption; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_caption;
};

struct UpgradePlan {
    bool canUpgrade = false; // an older file this program upgrades
    int version = 0;         // the file's template version now
    QString backupPath;      // the dated copy kept beside it (when canUpgrade)
    QString message;         // the question to ask (canUpgrade), else why nothing is done
};

// Looks at the file without changing it. A file that cannot be read raises the
// opening errors of the database layer.
UpgradePlan planUpgrade(const QString &path, const QDateTime &now);

struct UpgradeReport {
    bool ok = false;
    QStringList lines; // one per step completed, then the result
};

// Runs the upgrade of the plan: each step in its own transaction, the copy first.
// The lines also go to the utility's log.
UpgradeReport upgradeFile(const QString &path, TemplateKind kind, const UpgradePlan &plan);
