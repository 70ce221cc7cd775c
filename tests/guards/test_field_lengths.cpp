// The boxes and grid cells limited to their fields name fields that hold text.
//
// LimitFieldLengths(db, table, {{box, field}, ...}) and
// cellFieldLengths(db, table, columns, {{column, field}, ...}) take a box's or
// a cell's most characters from its field's size in the table's structure. A
// table or field misspelt, or a number field named in place of a text field,
// leaves the box or the cell without a limit (the boxes with "Cannot Size
// Fields" when the window opens), and a clerk's typing can again go past what
// the column holds, failing the write. Every such call in the windows' sources
// whose table and fields are written as literals is read and checked against
// the company template: the table exists and each field holds text (a text
// field of a size, or a memo, which needs no limit). A table or the boxes
// given as a value (a list built beforehand) leave what they name unchecked.
//
// The scan reads the code with comments and literals blanked
// (sqlscan::codeOnly) for the call's shape, and the literals at the same
// places of the source text.

#include "planted_tree.h"
#include "sql_scan.h"
#include "tav_test.h"

#include "db/database.h"
#include "db/field_info.h"
#include "schema/schema_builder.h"

#include "base/tav_error.h"

#include <QDir>
#include <QRegularExpression>

namespace {

struct LengthCall {
    QString file;
    int line = 0;
    QStringList tables; // the literals of the table argument (two for a choice between tables)
    QStringList fields; // the field of each {control, field} pair written with a literal
};

// The end of the bracketed run that starts at `open` (its closing bracket), in code-only text; -1 when unclosed.
qsizetype fieldLengthsClosing(const QString &code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'(' || c == u'{' || c == u'[') ++depth;
        if (c == u')' || c == u'}' || c == u']')
            if (--depth == 0) return i;
    }
    return -1;
}

// The top-level comma-separated parts of code[begin, end), as [begin, end) ranges.
std::vector<std::pair<qsizetype, qsizetype>> fieldLengthsParts(const QString &code, qsizetype begin, qsizetype end)
{
    std::vector<std::pair<qsizetype, qsizetype>> parts;
    int depth = 0;
    qsizetype start = begin;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = code[i];
        if (c == u'(' || c == u'{' || c == u'[') ++depth;
        if (c == u')' || c == u'}' || c == u']') --depth;
        if (c == u',' && depth == 0) {
            parts.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (start < end) parts.emplace_back(start, end);
    return parts;
}

// The contents of the string literals of text[begin, end).
QStringList fieldLengthsLiterals(const QString &text, qsizetype begin, qsizetype end)
{
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QStringList out;
    auto it = literal.globalMatch(text.mid(begin, end - begin));
    while (it.hasNext()) out << it.next().captured(1);
    return out;
}

QList<LengthCall> fieldLengthCalls(const QString &root, const QStringList &folders)
{
    static const QRegularExpression call(QStringLiteral(R"(\b(LimitFieldLengths|cellFieldLengths)\s*\()"));
    QList<LengthCall> calls;
    const QDir base(root);
    for (const QString &rel : sqlscan::sourceFiles(root, folders)) {
        const QString text = sqlscan::readText(base.filePath(rel));
        const QString code = sqlscan::codeOnly(text);
        auto it = call.globalMatch(code);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype open = m.capturedEnd() - 1;
            const qsizetype close = fieldLengthsClosing(code, open);
            if (close < 0) continue;
            const auto args = fieldLengthsParts(code, open + 1, close);
            if (args.size() < 2) continue;
            LengthCall c;
            c.file = rel;
            c.line = int(text.left(m.capturedStart()).count(u'\n')) + 1;
            c.tables = fieldLengthsLiterals(text, args[1].first, args[1].second);
            if (c.tables.isEmpty()) continue; // a declaration, the binder's form, or a table given as a value
            const std::size_t listAt = m.captured(1) == QLatin1String("cellFieldLengths") ? 3 : 2;
            if (args.size() > listAt) {
                const auto [listBegin, listEnd] = args[listAt];
                const QString list = code.mid(listBegin, listEnd - listBegin).trimmed();
                if (list.startsWith(u'{')) {
                    const qsizetype outer = code.indexOf(u'{', listBegin);
                    const qsizetype outerEnd = fieldLengthsClosing(code, outer);
                    for (const auto &[pairBegin, pairEnd] : fieldLengthsParts(code, outer + 1, outerEnd)) {
                        const qsizetype inner = code.indexOf(u'{', pairBegin);
                        if (inner < 0 || inner >= pairEnd) continue;
                        const auto pair = fieldLengthsParts(code, inner + 1, fieldLengthsClosing(code, inner));
                        if (pair.size() < 2) continue;
                        const QStringList named = fieldLengthsLiterals(text, pair.back().first, pair.back().second);
                        if (!named.isEmpty()) c.fields << named.front();
                    }
                }
            }
            calls << c;
        }
    }
    return calls;
}

// One line per table the template lacks and per field that holds no text.
QStringList fieldLengthProblems(Database &db, const QList<LengthCall> &calls)
{
    QStringList problems;
    for (const LengthCall &c : calls) {
        const QString where = c.file + u':' + QString::number(c.line) + QStringLiteral(": ");
        for (const QString &table : c.tables) {
            std::vector<FieldInfo> fields;
            try {
                fields = tableFields(db, table);
            } catch (const TavError &) {
                problems << where + QStringLiteral("no table %1").arg(table);
                continue;
            }
            for (const QString &name : c.fields) {
                const FieldInfo *f = findField(fields, name);
                if (!f)
                    problems << where + QStringLiteral("%1 has no field %2").arg(table, name);
                else if (f->type != FieldType::Memo && (f->type != FieldType::Text || f->size <= 0))
                    problems << where + QStringLiteral("%1.%2 holds no text (%3)").arg(table, name, f->declaredType);
            }
        }
    }
    return problems;
}

class FieldLengthGuard : public PlantedTreeTest {
protected:
    std::shared_ptr<Database> companyTemplate()
    {
        const QString path = tempPath(QStringLiteral("company.db"));
        createCompanyDatabase(path);
        return Database::open(path);
    }
};

} // namespace

TEST_F(FieldLengthGuard, EveryLimitNamesATextFieldOfItsTable)
{
    const QList<LengthCall> calls = fieldLengthCalls(
            sourceDir(), {QStringLiteral("app"), QStringLiteral("config"), QStringLiteral("dbutility")});
    ASSERT_GT(calls.size(), 10); // the reader finds the program's limits at all
    const QStringList problems = fieldLengthProblems(*companyTemplate(), calls);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(FieldLengthGuard, FindsAMisspeltTableOrFieldAndANumberField)
{
    plant(QStringLiteral("app/x/forms/Window.cpp"), QStringLiteral(R"(
void Window::build()
{
    // LimitFieldLengths(*m_db, QStringLiteral("Nowhere"), {{a, QStringLiteral("Code")}});
    LimitFieldLengths(*m_db, QStringLiteral("LedTrans"),
                      {{m_ref, QStringLiteral("Transaction")}, {m_desc, QStringLiteral("Description")}});
    LimitFieldLengths(*m_db, QStringLiteral("LedTran"), {{m_ref, QStringLiteral("Transaction")}});
    LimitFieldLengths(*m_db, kind ? QStringLiteral("Debtors") : QStringLiteral("Creditors"),
                      {{box(QStringLiteral("Code")), QStringLiteral("LedgName")}, {m_limit, QStringLiteral("CreditLimit")}});
    m_grid->setItemDelegate(new FieldLengthDelegate(
            cellFieldLengths(*m_db, QStringLiteral("DrsCrsNonStock"), ColumnCount,
                             {{ColLedgerCode, QStringLiteral("LedgerCode")}, {ColNote, QStringLiteral("Note")}}),
            m_grid));
    LimitFieldLengths(*m_binder, false);
    LimitFieldLengths(*m_db, QStringLiteral("JobCards"), boxes);
    LimitFieldLengths(*m_db, QStringLiteral("InvoiceHistItems"), {{m_details, QStringLiteral("Description")}});
}
)"));
    const QList<LengthCall> calls = fieldLengthCalls(plantedRoot(), {QStringLiteral("app")});
    ASSERT_EQ(calls.size(), 6);
    EXPECT_EQ(calls[0].line, 5);
    EXPECT_EQ(calls[0].fields, (QStringList{QStringLiteral("Transaction"), QStringLiteral("Description")}));
    EXPECT_EQ(calls[2].tables, (QStringList{QStringLiteral("Debtors"), QStringLiteral("Creditors")}));
    EXPECT_EQ(calls[2].fields, (QStringList{QStringLiteral("LedgName"), QStringLiteral("CreditLimit")}));
    // A table given with the boxes as a value: the table alone is checked; a memo needs no limit.
    EXPECT_TRUE(calls[4].fields.isEmpty());
    const QStringList problems = fieldLengthProblems(*companyTemplate(), calls);
    EXPECT_EQ(problems,
              (QStringList{QStringLiteral("app/x/forms/Window.cpp:5: LedTrans has no field Description"),
                           QStringLiteral("app/x/forms/Window.cpp:7: no table LedTran"),
                           QStringLiteral("app/x/forms/Window.cpp:8: Debtors.CreditLimit holds no text (CURRENCY)"),
                           QStringLiteral("app/x/forms/Window.cpp:8: Creditors.CreditLimit holds no text (CURRENCY)"),
                           QStringLiteral("app/x/forms/Window.cpp:11: DrsCrsNonStock has no field Note")}))
            << problems.join(u'\n').toStdString();
}
