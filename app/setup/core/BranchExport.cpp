#include "setup/core/BranchExport.h"

#include "setup/core/DataMaintenanceStore.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "db/transaction.h"
#include "value/conversions.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

const QString kDest = QStringLiteral("dest");

// The columns sent, in order (the ID is not: the receiving table numbers its rows).
QStringList columnsOf(ExportTable table)
{
    switch (table) {
    case ExportTable::Drs:
        return QStringLiteral("BranchCode,CompanyCode,Code,Date,Transaction,Type,Amount,ForexAmount,Rep,AuditTrail,"
                              "User,Desc,Time,Period,AgeCurr,Age30Days,Age60Days,Age90Days,Age120Days,PeriodCleared,"
                              "Paid,Allocate")
                .split(u',');
    case ExportTable::Crs:
        return QStringLiteral("BranchCode,CompanyCode,Code,Date,Transaction,Type,Amount,ForexAmount,Rep,AuditTrail,"
                              "User,Desc,Time,Period,AgeCurr,Age30Days,Age60Days,Age90Days,Age120Days,PeriodCleared,"
                              "SuppAmount,Paid,Clear,Allocate,PeriodReconciled")
                .split(u',');
    case ExportTable::Led:
        return QStringLiteral("BranchCode,CompanyCode,Code,Date,Transaction,Type,Amount,User,Desc,Period,AuditTrail")
                .split(u',');
    case ExportTable::CostLed:
        return QStringLiteral("BranchCode,LedgCode,CostLedgCode,CostLedgCategoryCode,TransactionDate,TransactionRef,"
                              "Type,Amount,User,Description,Period,CostCentre")
                .split(u',');
    }
    return {};
}

MsgRequest refusal(const QString &title, const QString &text)
{
    return MsgRequest{title, text, MsgIcon::Exclamation, MsgButtons::OK, 0};
}

bool sameFile(const QString &a, const QString &b)
{
    const auto key = [](const QString &p) {
        const QFileInfo info(p);
        const QString c = info.canonicalFilePath();
        return QDir::cleanPath(c.isEmpty() ? info.absoluteFilePath() : c);
    };
    return key(a) == key(b);
}

// Detaches the receiving file on every path.
struct Attached {
    Database &db;
    ~Attached()
    {
        try {
            db.detach(kDest);
        } catch (const TavError &) {
            // Already gone with a failed attach.
        }
    }
};

// After a commit that failed. SQLite commits each file of a transaction over
// WAL files on its own, the company file first: the receiving file can fail
// (its disk full) after the company file kept the new last ID, and the rows
// would then never be sent. The stored ID is made to agree with what arrived:
// put back when the appended rows are not in the receiving table, moved on
// when they are. Its own failure leaves the commit's error to be reported.
void settleFailedBranchExport(Database &db, const QString &dtable, std::int64_t lastAppended, const QString &field,
                              const Variant &storedBefore, std::int64_t maxId)
{
    try {
        const bool arrived =
                db.scalar(QStringLiteral("SELECT count(*) FROM ") + dtable + QStringLiteral(" WHERE ID = ?"),
                          {Variant(lastAppended)})
                        .toLongLong() > 0;
        DataMaintenanceStore::setValue(db, field, arrived ? Variant(maxId) : storedBefore);
    } catch (const TavError &) {
        // The commit's own error is reported; nothing more can be put right.
    }
}

} // namespace

QString exportTableName(ExportTable table)
{
    switch (table) {
    case ExportTable::Drs:
        return QStringLiteral("DrsTrans");
    case ExportTable::Crs:
        return QStringLiteral("CrsTrans");
    case ExportTable::Led:
        return QStringLiteral("LedTrans");
    case ExportTable::CostLed:
        return QStringLiteral("CostLedgerTrans");
    }
    return {};
}

QString exportBranchCode(int branch) { return branch == 2 ? QStringLiteral("001") : QStringLiteral("000"); }

QString exportSettingsField(ExportTable table, int branch)
{
    static const char *const kinds[] = {"Drs", "Crs", "Led", "CostLed"};
    return QStringLiteral("Branch%1%2ID").arg(branch).arg(QLatin1String(kinds[int(table)]));
}

QString exportPathField(int branch) { return QStringLiteral("Branch%1Path").arg(branch); }

std::int64_t exportFromId(const QString &boxText)
{
    const double n = TextToNumber(Variant(boxText));
    // 2^63 is the first double beyond the IDs' range.
    constexpr double kBeyond = 9223372036854775808.0;
    if (std::isnan(n)) return 0;
    if (n >= kBeyond) return std::numeric_limits<std::int64_t>::max();
    if (n < -kBeyond) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(n);
}

std::optional<MsgRequest> exportFromQuestion(std::int64_t box, std::int64_t stored)
{
    // Below the stored ID the export refuses: nothing to ask.
    if (box <= stored) return std::nullopt;
    const QString cost =
            QStringLiteral("The rows after ID %1 up to ID %2 would never be exported.").arg(stored).arg(box);
    // Enter answers No: rows are left behind only on a clear Yes.
    return MsgRequest{QStringLiteral("Export"),
                      QStringLiteral("Export from ID %1? The last exported ID is %2.\n\n").arg(box).arg(stored) + cost,
                      MsgIcon::Question,
                      MsgButtons::YesNo,
                      0,
                      vbNo};
}

MsgRequest exportBelowStoredRefusal(std::int64_t box, std::int64_t stored)
{
    return refusal(QStringLiteral("Export"),
                   QStringLiteral("The last exported ID is %2: the rows after ID %1 up to ID %2 were exported already "
                                  "and the branch's company would hold them twice. Nothing was sent.")
                           .arg(box)
                           .arg(stored));
}

MsgRequest exportMovedRefusal(std::int64_t seen, std::int64_t stored)
{
    return refusal(QStringLiteral("Export"),
                   QStringLiteral("Another export has moved the last exported ID from %1 to %2. Nothing was sent.")
                           .arg(seen)
                           .arg(stored));
}

BranchExportResult exportBranchTransactions(Database &db, const BranchExportRequest &r,
                                            const std::function<void()> &beforeCommit)
{
    BranchExportResult result;
    const QString path = r.receivingPath.trimmed();
    const QString table = exportTableName(r.table);
    if (path.isEmpty()) {
        result.refusal = refusal(QStringLiteral("No Branch Database Specified"),
                                 QStringLiteral("You must specify the path and file name of the company that "
                                                "receives branch %1")
                                         .arg(exportBranchCode(r.branch)));
        return result;
    }
    if (!QFileInfo(path).isFile()) {
        result.refusal =
                refusal(QStringLiteral("Invalid Branch Database"), QStringLiteral("%1 does not exist.").arg(path));
        return result;
    }
    if (sameFile(path, db.path())) {
        result.refusal = refusal(QStringLiteral("Invalid Branch Database"),
                                 QStringLiteral("%1 is this company's own database: the branch's transactions go to "
                                                "the branch's own company database.")
                                         .arg(path));
        return result;
    }
    const QStringList columns = columnsOf(r.table);
    const QString qtable = sqlName(table);
    const QString dtable = kDest + QLatin1Char('.') + qtable;

    try {
        db.attach(path, kDest);
    } catch (const TavError &) {
        result.refusal = refusal(QStringLiteral("Invalid Branch Database"),
                                 QStringLiteral("%1 is not a company database.").arg(path));
        return result;
    }
    Attached attached{db};
    {
        Statement cols(db, QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"));
        cols.bindAll({Variant(table), Variant(kDest)});
        QStringList have;
        while (cols.step()) have << cols.readText(0).toLower();
        for (const QString &c : columns + QStringList{QStringLiteral("ID")})
            if (!have.contains(c.toLower())) {
                result.refusal = refusal(QStringLiteral("Invalid Branch Database"),
                                         QStringLiteral("%1 has no table %2 with the column %3.").arg(path, table, c));
                return result;
            }
    }

    // The source rows: the branch's, of every company in the file, from < ID <= M.
    // The last exported ID is one per file and table, not per company: rows of
    // another company left behind under it would never be sent.
    const QString where = QStringLiteral(" WHERE s.BranchCode = ? AND s.ID > ? AND s.ID <= ?");
    QStringList sent; // the values sent, branch "001" written as "000"
    QStringList qcols;
    for (const QString &c : columns) {
        qcols << sqlName(c);
        sent << (c == QLatin1String("BranchCode") ? QStringLiteral("'000'") : QStringLiteral("s.") + sqlName(c));
    }

    // One transaction over both files: the rows appended (the receiving table
    // numbers them itself, in source ID order) and the highest ID stored are
    // committed by the one COMMIT.
    Transaction tr(db);
    const QString field = exportSettingsField(r.table, r.branch);
    if (r.storedSeen) {
        const std::int64_t stored = DataMaintenanceStore::value(db, field).toLongLong();
        if (stored != *r.storedSeen) {
            result.refusal = exportMovedRefusal(*r.storedSeen, stored);
            return result;
        }
    }
    const Variant storedBefore = DataMaintenanceStore::value(db, field);
    // Rows up to the stored ID were sent: a box below it would send them twice.
    if (r.fromId < storedBefore.toLongLong()) {
        result.refusal = exportBelowStoredRefusal(r.fromId, storedBefore.toLongLong());
        return result;
    }
    const std::int64_t maxId = db.scalar(QStringLiteral("SELECT IFNULL(max(ID), 0) FROM ") + qtable).toLongLong();
    const Binds binds{Variant(exportBranchCode(r.branch)), Variant(r.fromId), Variant(maxId)};
    result.rowsSent = db.execute(QStringLiteral("INSERT INTO ") + dtable + QStringLiteral(" (") +
                                         qcols.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                                         sent.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + qtable +
                                         QStringLiteral(" AS s") + where + QStringLiteral(" ORDER BY s.ID"),
                                 binds);
    // The receiving ID of the last row appended: after a failed commit it
    // tells whether the rows arrived.
    const std::int64_t lastAppended =
            result.rowsSent > 0 ? db.scalar(QStringLiteral("SELECT max(ID) FROM ") + dtable).toLongLong() : 0;
    if (beforeCommit) beforeCommit();
    DataMaintenanceStore::setValue(db, field, Variant(maxId));
    try {
        tr.commit();
    } catch (const TavError &) {
        tr.rollback();
        if (result.rowsSent > 0) settleFailedBranchExport(db, dtable, lastAppended, field, storedBefore, maxId);
        throw;
    }
    result.lastId = maxId;
    return result;
}
