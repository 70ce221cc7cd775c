#pragma once
// The company name in the company database's [Company Setup], as the
// configuration program reads and writes it. The company's row is the main
// branch of company "00" when there is one, else the first row in company and
// branch order. Each call opens the database, does its work and closes it, so
// the configuration program never holds a company database open.

#include <QString>

namespace configdb {

// The company's main-branch row written into an empty [Company Setup].
inline const QString FirstCompanyCode = QStringLiteral("00");
inline const QString FirstBranchCode = QStringLiteral("000");
inline const QString FirstBranchName = QStringLiteral("Main Branch");
// Its invoice style, one of the main program's styles with a layout, so that an invoice prints before
// anyone chooses a style.
inline const QString FirstInvoiceType = QStringLiteral("Logo A4 VAT");

struct CompanyNameRead {
    QString name;
};

// Reads the company name of the database at path, writing nothing. When
// [Company Setup] is empty it gives defaultName: the first row is written
// when the configuration is created (writeCompanyName).
// Raises TavError: the database cannot be opened (3024 no such file, 3043 not a
// database ...), there is no [Company Setup] (3078), the name is Null (94).
CompanyNameRead readCompanyName(const QString &path, const QString &defaultName);

// Writes name into the company's row; an empty [Company Setup] gets its first
// row (company "00", branch "000" "Main Branch", invoice style FirstInvoiceType,
// EndOfFinPeriod now) with this name. With keepExistingName, a row that already holds
// a name keeps it (only a Null or blank name is written). Raises TavError on
// failure (nothing written).
void writeCompanyName(const QString &path, const QString &name, bool keepExistingName = false);

} // namespace configdb
