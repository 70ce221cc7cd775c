#pragma once
// A company database in the test's folder with the few stock rows a case needs.

#include "tav_test.h"

#include "db/database.h"
#include "db/statement.h"
#include "schema/schema_builder.h"
#include "shell/core/program_state.h"

#include <QStringList>
#include <initializer_list>
#include <string>
#include <vector>
#include <memory>
#include <utility>

class StockDbTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        programState().reset();
        path = tempPath(QStringLiteral("company.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
    }
    void TearDown() override
    {
        if (db) db->close();
        db.reset();
        programState().reset();
        TavTest::TearDown();
    }

    // Adds a StockMast row; extra is a list of (column, value) pairs.
    std::int64_t addItem(const QString &company, const QString &branch, const QString &code,
                         std::initializer_list<std::pair<const char *, Variant>> extra = {})
    {
        QString names = QStringLiteral("CompanyCode, BranchCode, Code, StockName");
        QString marks = QStringLiteral("?, ?, ?, ?");
        Binds binds{company, branch, code, QStringLiteral("Item ") + code};
        for (const auto &[name, value] : extra) {
            names += QStringLiteral(", [") + QLatin1String(name) + u']';
            marks += QStringLiteral(", ?");
            binds.push_back(value);
        }
        db->execute(QStringLiteral("INSERT INTO StockMast (") + names + QStringLiteral(") VALUES (") + marks +
                            QStringLiteral(")"),
                    binds);
        return db->lastInsertRowId();
    }

    // The rows of a query, columns joined by "|", Null as "<null>" (as
    // std::string, so a failure prints them readably).
    std::vector<std::string> rows(const QString &sql, const Binds &binds = {})
    {
        std::vector<std::string> out;
        Statement st(*db, sql);
        st.bindAll(binds);
        while (st.step()) {
            QStringList cols;
            for (int c = 0; c < st.columnCount(); ++c)
                cols << (st.isNull(c) ? QStringLiteral("<null>") : st.readText(c));
            out.push_back(cols.join(u'|').toStdString());
        }
        return out;
    }
    std::string one(const QString &sql, const Binds &binds = {})
    {
        const std::vector<std::string> r = rows(sql, binds);
        return r.empty() ? std::string("<none>") : r.front();
    }
    using Rows = std::vector<std::string>;

    QString path;
    std::shared_ptr<Database> db;
};
