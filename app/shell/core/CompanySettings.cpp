#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/engine_errors.h"
#include "db/sql_names.h"
#include "db/transaction.h"

#include <sqlite3.h>

QString NormaliseBranchCode(const QString &text, bool allMeansMain)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return MainBranchCode;
    if (allMeansMain && t.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0) return MainBranchCode;
    if (t.size() >= 3) return t;
    return t.rightJustified(3, QLatin1Char('0'));
}

QString NormaliseBranchCode(const Variant &value, bool allMeansMain)
{
    if (value.isNull() || value.isEmpty()) return MainBranchCode;
    return NormaliseBranchCode(value.toText(), allMeansMain);
}

QString NormaliseCompanyCode(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return FirstCompanyCode;
    if (t.size() >= 2) return t;
    return t.rightJustified(2, QLatin1Char('0'));
}

DatabaseStamp DatabaseStamp::of(Database &db, const QString &schema)
{
    DatabaseStamp s;
    if (schema.isEmpty() || schema.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0)
        s.dataVersion = db.dataVersion();
    else
        s.dataVersion = db.scalar(QStringLiteral("PRAGMA %1.data_version").arg(sqlName(schema))).toLongLong();
    s.ownChanges = sqlite3_total_changes64(db.handle());
    return s;
}

CompanySettings::CompanySettings(std::shared_ptr<Database> db, const QString &companyCode, const QString &branchCode)
        : m_db(std::move(db)), m_company(NormaliseCompanyCode(companyCode)), m_branch(NormaliseBranchCode(branchCode))
{}

void CompanySettings::load() const
{
    if (m_loaded && m_held) return;
    const DatabaseStamp now = DatabaseStamp::of(*m_db);
    if (m_loaded && now == m_stamp) return;
    m_fields.clear();
    m_exists = false;
    // The connection's prepared statement of the table's columns as of the
    // main file's schema version, named in its text: after a change of the
    // columns (an upgrade) the next read prepares a statement of its own, whose
    // columns and their declared types are the new ones.
    Statement &st = m_db->cached(QStringLiteral("SELECT * FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ? "
                                                "-- schema %1")
                                         .arg(m_db->schemaVersion()));
    st.bindAll({m_company, m_branch});
    try {
        const bool found = st.step();
        m_exists = found;
        // Without a row the column names still tell a missing field from a missing row.
        for (int c = 0; c < st.columnCount(); ++c)
            m_fields[st.columnName(c).toLower()] = found ? st.value(c) : Variant::null();
    } catch (...) {
        st.reset();
        m_fields.clear();
        m_exists = false;
        throw;
    }
    st.reset();
    m_stamp = now;
    m_loaded = true;
}

bool CompanySettings::exists() const
{
    load();
    return m_exists;
}

Variant CompanySettings::value(const QString &field) const
{
    load();
    const auto it = m_fields.find(field.toLower());
    if (it == m_fields.end()) throwTavError(3265, field);
    return it->second;
}

QString CompanySettings::text(const QString &field) const
{
    const Variant v = value(field);
    return v.isNull() || v.isEmpty() ? QString() : v.toText();
}

bool CompanySettings::flag(const QString &field) const
{
    const Variant v = value(field);
    return v.isNull() || v.isEmpty() ? false : v.toBool();
}

vb::Date CompanySettings::date(const QString &field) const
{
    const Variant v = value(field);
    return v.isNull() || v.isEmpty() ? vb::Date() : v.toDate();
}

bool CompanySettings::setValue(const QString &field, const Variant &value)
{
    load();
    const auto it = m_fields.find(field.toLower());
    if (it == m_fields.end()) throwTavError(3265, field);
    // The column name comes from the table itself (the key found above), never from the caller's text.
    const int changed =
            m_db->execute(QStringLiteral("UPDATE [Company Setup] SET %1 = ? WHERE CompanyCode = ? AND BranchCode = ?")
                                  .arg(sqlName(it->first)),
                          {value, m_company, m_branch});
    m_loaded = false;
    return changed > 0;
}

int CompanySettings::setCompanyWide(const QString &field, const Variant &value)
{
    load();
    const auto it = m_fields.find(field.toLower());
    if (it == m_fields.end()) throwTavError(3265, field);
    Transaction t(*m_db);
    const int changed = m_db->execute(
            QStringLiteral("UPDATE [Company Setup] SET %1 = ? WHERE CompanyCode = ?").arg(sqlName(it->first)),
            {value, m_company});
    t.commit();
    m_loaded = false;
    return changed;
}

CompanySettings &heldMainRow(CompanySettings &branchRow, std::unique_ptr<CompanySettings> &own)
{
    branchRow.hold();
    if (branchRow.branchCode() == MainBranchCode) return branchRow;
    if (!own) {
        own = std::make_unique<CompanySettings>(branchRow.database().shared_from_this(), branchRow.companyCode());
        own->hold();
    }
    return *own;
}

bool CompanySettings::tableIsEmpty(Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Company Setup]")).toLongLong() == 0;
}
