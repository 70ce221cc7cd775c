#include "core/ImportData.h"

#include "core/CsvText.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/field_info.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "errors/error_texts.h"
#include "ui/FieldText.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/money_range.h"
#include "value/parse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

bool isNumberType(FieldType type)
{
    switch (type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        return true;
    default:
        return false;
    }
}

bool isTextType(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo || type == FieldType::Unknown;
}

// A number as the field stores it; nothing when the field cannot hold it (a
// whole number outside its type's range, an amount beyond what money holds),
// which the engine refused as an overflow.
std::optional<Variant> numberValue(double d, FieldType type)
{
    if (!std::isfinite(d)) return std::nullopt;
    switch (type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        const std::optional<long long> whole = wholeNumber(d);
        if (!whole || !fitsFieldRange(Variant(*whole), type)) return std::nullopt;
        return Variant(*whole);
    }
    case FieldType::Currency: {
        ::Currency c;
        if (!fitsInMoney([&] { c = ::Currency::fromDouble(d); })) return std::nullopt;
        return Variant(c);
    }
    case FieldType::Single:
        if (std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
        return Variant(d);
    default:
        return Variant(d);
    }
}

// Whether a text's first character may be a symbol before its number ("R",
// "$"): a digit, a sign or a separator is part of the number itself, so a
// text that begins with one and does not read as a number is no number
// (its tail would be another: "1-2" is not -2, "1 000" not 0).
bool leadsWithSymbol(const QString &text)
{
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    return !c.isDigit() && !QStringLiteral("+-.,").contains(c) && c != Locale::decimalSeparator() &&
           c != Locale::groupSeparator();
}

// A number from text: the regional rules (an amount with the currency symbol),
// else the text without the symbol that leads it ("R12.50", "$7").
std::optional<Variant> numberFromText(const QString &text, const FieldInfo &field)
{
    double d = 0;
    if (field.type == FieldType::Currency) {
        if (auto v = fieldValueFromText(text, FieldTextRule{field.type, field.required, field.allowZeroLength});
            v && !v->isNull())
            return v;
    } else if (vb::TryParseNumber(text, d)) {
        return numberValue(d, field.type);
    }
    const QString trimmed = text.trimmed();
    if (!leadsWithSymbol(trimmed)) return std::nullopt;
    const QString rest = trimmed.mid(1);
    if (rest.isEmpty()) return std::nullopt;
    // An amount is read as money, exact to its last decimal, never through a double.
    if (::Currency c; field.type == FieldType::Currency) {
        if (vb::TryParseNumber(rest, c)) return Variant(c);
        return std::nullopt;
    }
    if (vb::TryParseNumber(rest, d)) return numberValue(d, field.type);
    return std::nullopt;
}

// A date with its time of day as the program writes a general date (the SQL
// window's export): the regional short date, a blank and the time, with or
// without seconds, on the 24-hour clock or with the regional AM/PM
// ("12/15/2026 10:30:00 AM").
std::optional<Variant> importDateTimeFromText(const QString &text)
{
    const QString t = text.trimmed();
    for (qsizetype blank = t.lastIndexOf(QLatin1Char(' ')); blank > 0;
         blank = t.lastIndexOf(QLatin1Char(' '), blank - 1)) {
        vb::Date day;
        if (!Locale::parseShortDate(t.left(blank), day)) continue;
        QString clock = t.mid(blank + 1).trimmed();
        for (const auto &[regional, plain] :
             {std::pair{Locale::amText(), QStringLiteral("AM")}, std::pair{Locale::pmText(), QStringLiteral("PM")}})
            if (!regional.isEmpty() && clock.endsWith(regional, Qt::CaseInsensitive))
                clock = clock.left(clock.size() - regional.size()).trimmed() + QLatin1Char(' ') + plain;
        for (const char *format : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"}) {
            const QTime time = QTime::fromString(clock, QString::fromLatin1(format));
            if (time.isValid())
                return Variant(vb::Date::fromSeconds(day.seconds() + time.msecsSinceStartOfDay() / 1000));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// The field as the import reads its values: one declared NUMERIC or DECIMAL
// (a table made in the SQL window, outside the program's own types) holds
// numbers, and takes them as a Double does rather than as the text they came as.
FieldInfo importTarget(const FieldInfo &field)
{
    FieldInfo target = field;
    const QString declared = field.declaredType.toUpper();
    if (field.type == FieldType::Unknown &&
        (declared.contains(QLatin1String("NUMERIC")) || declared.contains(QLatin1String("DECIMAL"))))
        target.type = FieldType::Double;
    return target;
}

// What a missing or blank value writes.
Variant blankValue(const FieldInfo &field)
{
    if (isNumberType(field.type)) return *numberValue(0, field.type);
    if (field.type == FieldType::Boolean) return Variant(false);
    return Variant::null();
}

// A value for the "Continue" question's text.
QString shown(const Variant &v)
{
    if (v.isNull() || v.isEmpty()) return QStringLiteral("Null");
    if (v.isText()) {
        QString t = v.toText();
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + t + QLatin1Char('"');
    }
    return v.toText();
}

// The values one record writes, and how the question shows them.
struct ImportRow {
    Binds values;
    QStringList written;
};

// Reads one record's values into row; the "Continue" question's text when a
// value is no value of its field.
QString importRowValues(const std::vector<Variant> &record, const std::vector<ImportColumn> &columns,
                        const std::vector<const FieldInfo *> &targets, ImportRow &row)
{
    row = ImportRow{};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int at = columns[i].source;
        const Variant *value = at >= 0 && size_t(at) < record.size() ? &record[size_t(at)] : nullptr;
        const std::optional<Variant> v = importValue(value, *targets[i]);
        if (!v)
            return importQuestionText(
                    QStringLiteral("%1 is no value for the field %2.").arg(shown(*value), targets[i]->name),
                    row.written.join(QStringLiteral(", ")));
        // The field's own limits (a text longer than its size, nothing
        // in a required field), as the table view holds them.
        try {
            checkFieldValue(*targets[i], *v);
        } catch (const TavError &e) {
            return importQuestionText(QStringLiteral("%1 (%2)").arg(e.description(), targets[i]->name),
                                      row.written.join(QStringLiteral(", ")));
        }
        row.values.push_back(*v);
        row.written << shown(*v);
    }
    return QString();
}

// How a dBase table's texts are decoded, from the code page its header
// (language driver 3 or 87) or its .cpg file names; any other is read byte
// for byte as Latin-1.
enum class DbaseText { Latin1, WindowsAnsi, Utf8 };

DbaseText dbaseTextOf(DBFHandle dbf)
{
    const char *page = DBFGetCodePage(dbf);
    if (!page) return DbaseText::Latin1;
    const QString p = QString::fromLatin1(page).trimmed().toUpper();
    if (p == QLatin1String("LDID/87") || p == QLatin1String("LDID/3") || p.contains(QLatin1String("1252")))
        return DbaseText::WindowsAnsi;
    if (p == QLatin1String("UTF-8") || p == QLatin1String("UTF8") || p == QLatin1String("65001"))
        return DbaseText::Utf8;
    return DbaseText::Latin1;
}

QString dbaseString(const char *bytes, DbaseText coding)
{
    switch (coding) {
    case DbaseText::WindowsAnsi:
        return windowsAnsiText(QByteArray(bytes));
    case DbaseText::Utf8:
        return QString::fromUtf8(bytes);
    case DbaseText::Latin1:
        break;
    }
    return QString::fromLatin1(bytes);
}

// The memo file beside a dBase table (<name>.DBT, or FoxPro's <name>.FPT, any
// letter case), whose memo fields hold only a block number. dBase III ends a
// memo with 1A 1A in blocks of 512 bytes; dBase IV names its block size in the
// header and heads each memo with FF FF 08 00 and the memo's length (header
// included); FoxPro names its block size at byte 6 and heads each memo with
// its type and length, big-endian.
class MemoFile {
public:
    explicit MemoFile(const QString &tablePath)
    {
        const QFileInfo table(tablePath);
        for (const QFileInfo &f : table.dir().entryInfoList(QDir::Files)) {
            if (f.completeBaseName().compare(table.completeBaseName(), Qt::CaseInsensitive) != 0) continue;
            if (f.suffix().compare(QLatin1String("DBT"), Qt::CaseInsensitive) == 0) m_path = f.absoluteFilePath();
            if (m_path.isEmpty() && f.suffix().compare(QLatin1String("FPT"), Qt::CaseInsensitive) == 0) {
                m_path = f.absoluteFilePath();
                m_fox = true;
            }
        }
    }

    // The memo of a block number; throws when the memo file cannot be read.
    QByteArray memo(qint64 block)
    {
        if (block <= 0) return QByteArray();
        if (!m_read) read();
        const qint64 at = block * m_blockSize;
        if (at >= m_bytes.size()) return QByteArray();
        if (m_fox) return m_bytes.mid(at + 8, bigEndian(at + 4, 4));
        if (m_bytes.mid(at, 4) == QByteArray("\xff\xff\x08\x00", 4)) {
            const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + at + 4);
            const qint64 length = qint64(p[0]) | qint64(p[1]) << 8 | qint64(p[2]) << 16 | qint64(p[3]) << 24;
            return m_bytes.mid(at + 8, std::max<qint64>(0, length - 8));
        }
        const qint64 end = m_bytes.indexOf('\x1a', at);
        return m_bytes.mid(at, end < 0 ? -1 : end - at);
    }

private:
    void read()
    {
        QFile file(m_path);
        if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
            throw TavError(3051, errorDescription(3051), m_path.isEmpty() ? QStringLiteral("*.DBT") : m_path);
        m_bytes = file.readAll();
        m_read = true;
        if (m_fox && m_bytes.size() >= 8) {
            if (const qint64 size = bigEndian(6, 2); size > 0) m_blockSize = size;
        } else if (!m_fox && m_bytes.size() >= 22) {
            const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData());
            if (const int size = p[20] | p[21] << 8; size > 0) m_blockSize = size;
        }
    }
    qint64 bigEndian(qint64 at, int n) const
    {
        qint64 v = 0;
        for (int i = 0; i < n && at + i < m_bytes.size(); ++i) v = v << 8 | uchar(m_bytes[at + i]);
        return v;
    }
    QString m_path;
    bool m_fox = false;
    QByteArray m_bytes;
    qint64 m_blockSize = 512;
    bool m_read = false;
};

} // namespace

bool isDbaseImportPath(const QString &path)
{
    // The file's own name: a folder named "x.dbf" holds no dBase table by that.
    return QFileInfo(path).fileName().endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive);
}

ImportSource readTextImportSource(const QString &path)
{
    QFile file(path);
    if (!file.exists()) throw TavError(53, errorDescription(53), path);
    if (!file.open(QIODevice::ReadOnly)) throw TavError(75, errorDescription(75), path);
    const QString text = csvFileText(file.readAll());
    std::vector<bool> endsWithComma;
    const std::vector<QStringList> records = parseCsvRecords(text, &endsWithComma);
    ImportSource source;
    // The first line names the fields, even when it is blank (one field
    // without a name): the record under it is data, never taken for the names.
    const bool blankFirstLine = text.startsWith(QLatin1Char('\r')) || text.startsWith(QLatin1Char('\n'));
    if (blankFirstLine)
        source.fields = QStringList{QString()};
    else if (records.empty())
        return source;
    else
        source.fields = records.front();
    for (std::size_t i = blankFirstLine ? 0 : 1; i < records.size(); ++i) {
        std::vector<Variant> record;
        for (const QString &text : records[i]) record.emplace_back(text);
        // A comma that ends the line opens no field: the field after it is
        // missing (no value), as in a line that leaves it out, not blank.
        if (endsWithComma[i]) record.back() = Variant::null();
        source.records.push_back(std::move(record));
    }
    return source;
}

ImportSource readDbaseImportSource(const QString &path)
{
    DBFHandle dbf = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!dbf) throw TavError(3051, errorDescription(3051), path);
    // Closed on every way out (a memo file that cannot be read throws).
    const std::unique_ptr<std::remove_pointer_t<DBFHandle>, void (*)(DBFHandle)> closer(dbf, DBFClose);
    ImportSource source;
    const int fieldCount = DBFGetFieldCount(dbf);
    const DbaseText coding = dbaseTextOf(dbf);
    std::vector<DBFFieldType> types;
    for (int f = 0; f < fieldCount; ++f) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        types.push_back(DBFGetFieldInfo(dbf, f, name, &width, &decimals));
        source.fields << QString::fromLatin1(name);
    }
    MemoFile memos(path);
    const int recordCount = DBFGetRecordCount(dbf);
    for (int r = 0; r < recordCount; ++r) {
        if (DBFIsRecordDeleted(dbf, r)) continue;
        std::vector<Variant> record;
        for (int f = 0; f < fieldCount; ++f) {
            if (DBFIsAttributeNULL(dbf, r, f)) {
                record.push_back(Variant::null());
                continue;
            }
            const QString text = dbaseString(DBFReadStringAttribute(dbf, r, f), coding).trimmed();
            if (DBFGetNativeFieldType(dbf, f) == 'M') {
                const QByteArray memo = memos.memo(text.toLongLong());
                record.push_back(memo.isEmpty() ? Variant::null() : Variant(dbaseString(memo.constData(), coding)));
                continue;
            }
            switch (types[size_t(f)]) {
            case FTInteger:
            case FTDouble:
                // The file holds its numbers with a decimal point on every
                // desktop; the C library's reading would follow the desktop's
                // language and stop at the point where that writes a comma.
                record.emplace_back(vb::Val(text));
                break;
            case FTLogical:
                record.emplace_back(text.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) ||
                                    text.startsWith(QLatin1Char('Y'), Qt::CaseInsensitive));
                break;
            case FTDate: {
                vb::Date d;
                const QString iso = QStringLiteral("%1-%2-%3").arg(text.left(4), text.mid(4, 2), text.mid(6, 2));
                record.push_back(text.size() == 8 && vb::Date::fromIso(iso, d) ? Variant(d) : Variant::null());
                break;
            }
            default:
                record.emplace_back(text);
            }
        }
        source.records.push_back(std::move(record));
    }
    return source;
}

ImportSource readImportSource(const QString &path)
{
    return isDbaseImportPath(path) ? readDbaseImportSource(path) : readTextImportSource(path);
}

int inconsistentRecords(const ImportSource &source)
{
    int count = 0;
    for (const auto &record : source.records)
        if (record.size() > size_t(source.fields.size()) + 1) ++count;
    return count;
}

std::optional<Variant> importValue(const Variant *source, const FieldInfo &declared)
{
    const FieldInfo field = importTarget(declared);
    if (!source || source->isNull() || source->isEmpty()) return blankValue(field);
    if (!source->isText()) {
        // A typed value (a dBase number, date or logical).
        if (isTextType(field.type)) return Variant(vb::CStr(*source));
        // A logical reads as a number as a Yes/No does: True -1, False 0.
        if (isNumberType(field.type) && source->type() == Variant::Type::Boolean)
            return numberValue(source->toBool() ? -1 : 0, field.type);
        if (isNumberType(field.type) && source->type() != Variant::Type::Date)
            return numberValue(source->toDouble(), field.type);
        if (field.type == FieldType::Boolean && source->type() == Variant::Type::Boolean) return *source;
        if (field.type == FieldType::Boolean && source->isNumeric()) return Variant(source->toDouble() != 0);
        if (field.type == FieldType::Date && source->isDate()) return *source;
        return std::nullopt;
    }
    const QString text = source->toText();
    if (text.trimmed().isEmpty()) {
        // A field that is there but blank reads as no truth value; only a
        // field the record lacks is False.
        if (field.type == FieldType::Boolean) return std::nullopt;
        if (isTextType(field.type))
            return fieldValueFromText(text, FieldTextRule{field.type, field.required, field.allowZeroLength});
        return blankValue(field);
    }
    if (isNumberType(field.type)) return numberFromText(text, field);
    std::optional<Variant> value =
            fieldValueFromText(text, FieldTextRule{field.type, field.required, field.allowZeroLength});
    if (!value && field.type == FieldType::Date) value = importDateTimeFromText(text);
    return value;
}

QString importQuestionText(const QString &description, const QString &writing)
{
    return QStringLiteral("%1\n\n%2\n\nContinue Yes / No?").arg(description, writing);
}

ImportResult importRecords(Database &db, const QString &table, const ImportSource &source,
                           const std::vector<ImportColumn> &columns, const ImportQuestion &ask)
{
    if (columns.empty()) throw TavError(5, QStringLiteral("No imported field is mapped to a field of the table."));
    // The table is named as the clerk sees it: bracketed, so that a dot or a
    // blank in the name is part of it.
    const std::vector<FieldInfo> fields = tableFields(db, sqlName(table));
    std::vector<const FieldInfo *> targets;
    QStringList names;
    QStringList marks;
    for (const ImportColumn &c : columns) {
        const FieldInfo *field = findField(fields, c.field);
        if (!field) throw TavError(3265, errorDescription(3265), c.field);
        // The engine would keep one of two values for the same field and drop
        // the other without a word.
        if (std::find(targets.begin(), targets.end(), field) != targets.end())
            throw TavError(3134,
                           QStringLiteral("The field %1 is chosen for more than one imported field.").arg(field->name));
        targets.push_back(field);
        names << sqlName(field->name);
        marks << QStringLiteral("?");
    }
    const QString head =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(sqlName(table), names.join(QStringLiteral(", ")));
    Statement insert(db, head + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));

    // Every record's values first, with no transaction open, so that no
    // question stands open inside one. Yes reads the record again (a lasting
    // failure asks again); No ends the import with nothing written.
    std::vector<ImportRow> rows(source.records.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (QString failure; !(failure = importRowValues(source.records[r], columns, targets, rows[r])).isEmpty();)
            if (!ask(failure)) return ImportResult{};
    // Then all of them in one transaction. A record the engine refuses rolls
    // it back before the question is asked; Yes writes them all again (a lock
    // may have been let go meanwhile), No leaves nothing written.
    for (;;) {
        QString failure;
        {
            Transaction transaction(db);
            for (const ImportRow &row : rows) {
                try {
                    insert.reset();
                    insert.bindAll(row.values);
                    insert.execute();
                } catch (const TavError &e) {
                    failure = importQuestionText(e.description(),
                                                 head + row.written.join(QStringLiteral(", ")) + QLatin1Char(')'));
                    insert.reset();
                    break;
                }
            }
            if (failure.isEmpty()) {
                transaction.commit();
                return ImportResult{true, int(rows.size())};
            }
        }
        if (!ask(failure)) return ImportResult{};
    }
}
