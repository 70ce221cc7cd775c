#pragma once
// A company database for the diary tests: company "00" ("Tavora Trading",
// branches 000 and 001), customers C1 "First Customer" (000) and C7 "North
// Customer" (001), C1 also in branch 001 under another name, and a customer
// X9 of company "01"; job card "123" of company 00 dated 1 March 2001 and a
// card "123" of company 01. Regional dates dd/MM/yyyy (en_GB).

#include "tav_test.h"

#include "db/database.h"
#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <ostream>


class DiaryTest : public TavTest {
public:
    void SetUp() override;
    void TearDown() override;

    // Adds an appointment; returns its ID.
    std::int64_t add(const vb::Date &from, const vb::Date &to, const QString &customer = QStringLiteral("C1"),
                     const QString &details = QStringLiteral("Visit"), const Variant &jobCardNo = Variant::null());
    QString text(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds).toText(); }
    vb::Date date(const QString &sql, const Binds &binds = {}) { return db->scalar(sql, binds).toDate(); }
    void exec(const QString &sql, const Binds &binds = {}) { db->execute(sql, binds); }

    std::shared_ptr<Database> db;
};
