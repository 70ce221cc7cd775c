#pragma once
// The rows of [Company Setup], read for an explicit company and branch.
//
// Every reader names the row it needs: postings and document prints the
// document's branch, company-wide options and report headings the company's
// main branch ("000"). A CompanySettings keeps a copy of its row and reads it
// again when the database has changed since (a commit by another connection,
// seen through PRAGMA data_version, or a change made on this connection).
// Nothing here moves a shared cursor.

#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class Database;

// The main branch of a company.
inline const QString MainBranchCode = QStringLiteral("000");
// The first company of a database.
inline const QString FirstCompanyCode = QStringLiteral("00");

// A branch code as it is stored and looked up: trimmed, blank (or Null) gives
// "000", shorter codes are left-padded with "0" to three characters. With
// allMeansMain, the list entry "All" (any letter case) also gives "000".
QString NormaliseBranchCode(const QString &text, bool allMeansMain = false);
QString NormaliseBranchCode(const Variant &value, bool allMeansMain = false);
// A company code: trimmed, blank gives "00", shorter codes left-padded with "0" to two.
QString NormaliseCompanyCode(const QString &text);

// What a connection's contents were when a copy was taken: another connection's
// commit changes data_version, this connection's own writes change its total
// change count. A copy is fresh while both are unchanged.
struct DatabaseStamp {
    std::int64_t dataVersion = -1;
    std::int64_t ownChanges = -1;
    static DatabaseStamp of(Database &db, const QString &schema = QStringLiteral("main"));
    bool operator==(const DatabaseStamp &) const = default;
};

class CompanySettings {
public:
    // The row of company and branch (both normalised) in db.
    CompanySettings(std::shared_ptr<Database> db, const QString &companyCode,
                    const QString &branchCode = MainBranchCode);

    const QString &companyCode() const { return m_company; }
    const QString &branchCode() const { return m_branch; }

    // True when the row exists.
    bool exists() const;
    // A field of the row by name (ignoring case); Null when the row does not
    // exist; error 3265 for a field the table does not have.
    Variant value(const QString &field) const;
    QString text(const QString &field) const;  // Null -> ""
    bool flag(const QString &field) const;     // Null -> False
    vb::Date date(const QString &field) const; // Null -> the zero date

    // The fields start-up and the posting periods read.
    bool InSetupMode() const { return flag(QStringLiteral("InSetupMode")); }
    vb::Date EndOfFinPeriod() const { return date(QStringLiteral("EndOfFinPeriod")); }
    QString CompanyName() const { return text(QStringLiteral("CompanyName")); }
    QString Branchname() const { return text(QStringLiteral("Branchname")); }

    // Writes one field of the row (a short write of its own); the copy is read
    // again at the next use. False when the row does not exist.
    bool setValue(const QString &field, const Variant &value);
    // Writes one field into every row of the company (a company-wide column:
    // the control accounts, the VAT accounts, InSetupMode), in one short
    // transaction, so every branch row holds the same value. The number of rows
    // written; error 3265 for a field the table does not have.
    int setCompanyWide(const QString &field, const Variant &value);

    // Forgets the copy: the next use reads the row again.
    void invalidate() { m_loaded = false; }

    // Keeps the copy once read for the rest of this object's life, without
    // asking the database whether it changed: for one posting, whose set-up
    // values are those of its start (its own writes to the row are counters,
    // read with statements of their own). A write through this object still
    // reads the row again at the next use.
    void hold() { m_held = true; }

    Database &database() const { return *m_db; }

    // True when [Company Setup] of db has no row at all.
    static bool tableIsEmpty(Database &db);

private:
    void load() const;

    std::shared_ptr<Database> m_db;
    QString m_company;
    QString m_branch;
    mutable bool m_loaded = false;
    bool m_held = false;
    mutable bool m_exists = false;
    mutable DatabaseStamp m_stamp;
    mutable std::map<QString, Variant> m_fields; // keyed by lower-case name
};

// The company's main-branch row beside a posting's held row of its document
// branch: that same object when the document is on the main branch, else a
// held copy of the main row made in own.
CompanySettings &heldMainRow(CompanySettings &branchRow, std::unique_ptr<CompanySettings> &own);
