#pragma once
// A fresh company database from the templates, in a temporary folder that goes
// with it: the fixture the benchmarks fill with their rows.

#include "db/database.h"
#include "schema/schema_builder.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace bench {

struct CompanyFile {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;

    // bigCache: a 64 MB page cache, so large fills and reads are not measured
    // against SQLite's small default cache.
    explicit CompanyFile(const QString &fileName, bool bigCache = true)
    {
        const QString path = dir.filePath(fileName);
        createCompanyDatabase(path);
        db = Database::open(path);
        if (bigCache) db->execute(QStringLiteral("PRAGMA cache_size = -65536"));
    }
};

} // namespace bench
