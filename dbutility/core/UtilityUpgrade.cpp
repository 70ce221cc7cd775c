#include "core/UtilityUpgrade.h"

#include "core/UtilityLog.h"

#include "schema/schema_upgrade.h"

#include "base/tav_error.h"

QString templateKindName(TemplateKind kind)
{
    switch (kind) {
    case TemplateKind::Company:
        return QStringLiteral("Company");
    case TemplateKind::Reports:
        return QStringLiteral("Reports");
    case TemplateKind::History:
        return QStringLiteral("History");
    }
    return {};
}

std::optional<TemplateKind> templateKindNamed(const QString &text)
{
    const QString t = text.trimmed();
    for (const TemplateKind kind : {TemplateKind::Company, TemplateKind::Reports, TemplateKind::History})
        if (t.compare(templateKindName(kind), Qt::CaseInsensitive) == 0) return kind;
    return std::nullopt;
}

OwnTemplate::OwnTemplate(TemplateKind kind)
    : m_caption(QStringLiteral("%1 template").arg(templateKindName(kind)))
{
    if (!m_dir.isValid())
        throw TavError(75, QStringLiteral("No temporary folder for the template: %1").arg(m_dir.errorString()));
    m_path = m_dir.filePath(templateKindName(kind) + QStringLiteral(".MDB"));
    createTemplateDatabase(kind, m_path);
}

UpgradePlan planUpgrade(const QString &path, const QDateTime &now)
{
    UpgradePlan plan;
    plan.version = fileTemplateVersion(path);
    const QString v = QString::number(plan.version);
    const QString current = QString::number(kSchemaVersion);
    switch (templateStatus(plan.version)) {
    case TemplateStatus::Current:
        plan.message = QStringLiteral("%1 is already at template version %2: nothing to upgrade.").arg(path, current);
        break;
    case TemplateStatus::NotFromTemplates:
        plan.message = QStringLiteral("%1 was not built from the templates: it cannot be upgraded.").arg(path);
        break;
    case TemplateStatus::TooOld:
        plan.message = QStringLiteral("%1 is of template version %2, older than %3, the oldest this program "
                                      "upgrades. It was left unchanged.")
                               .arg(path, v, QString::number(kOldestUpgradableVersion));
        break;
    case TemplateStatus::TooNew:
        plan.message = QStringLiteral("%1 is of template version %2, newer than this program's %3. It was left "
                                      "unchanged.")
                               .arg(path, v, current);
        break;
    case TemplateStatus::Upgradable:
        plan.canUpgrade = true;
        plan.backupPath = upgradeBackupPath(path, plan.version, now);
        plan.message = QStringLiteral("Upgrade %1 from template version %2 to %3?\n\nA copy of it as it is will be "
                                      "kept as %4.")
                               .arg(path, v, current, plan.backupPath);
        break;
    }
    return plan;
}

UpgradeReport upgradeFile(const QString &path, TemplateKind kind, const UpgradePlan &plan)
{
    UpgradeReport report;
    auto line = [&](const QString &text) {
        report.lines << text;
        utilityLog({text});
    };
    line(QStringLiteral("Upgrading %1 from template version %2").arg(path).arg(plan.version));
    const UpgradeOutcome out = upgradeDatabaseFile(path, kind, plan.backupPath);
    if (out.result == UpgradeOutcome::Result::Upgraded || out.result == UpgradeOutcome::Result::StepFailed) {
        line(QStringLiteral("Copy kept as %1").arg(out.backupPath));
        for (int v = out.fromVersion; v < out.version; ++v)
            line(QStringLiteral("Template version %1 to %2 - OK").arg(v).arg(v + 1));
    }
    const QString why = out.error ? out.error->description() : QString();
    switch (out.result) {
    case UpgradeOutcome::Result::Upgraded:
        report.ok = true;
        line(QStringLiteral("%1 is now at template version %2.").arg(path).arg(out.version));
        break;
    case UpgradeOutcome::Result::InUse:
        line(QStringLiteral("%1 is in use%2: it was left unchanged.")
                     .arg(path, out.user.isEmpty() ? QString() : QStringLiteral(" by ") + out.user));
        break;
    case UpgradeOutcome::Result::BackupFailed:
        line(QStringLiteral("The copy %1 could not be made (%2): %3 was left unchanged.").arg(plan.backupPath, why, path));
        break;
    case UpgradeOutcome::Result::StepFailed:
        line(QStringLiteral("Template version %1 to %2 failed: %3. %4 was left at template version %1.")
                     .arg(out.version)
                     .arg(out.version + 1)
                     .arg(why, path));
        break;
    case UpgradeOutcome::Result::Refused:
        line(QStringLiteral("%1 cannot be upgraded: %2. It was left unchanged.").arg(path, why));
        break;
    }
    return report;
}
