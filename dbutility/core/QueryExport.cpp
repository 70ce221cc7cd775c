#include "core/QueryExport.h"

#include "core/CsvText.h"

#include "base/tav_error.h"
#include "db/statement.h"
#include "errors/error_texts.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

bool queryHasRecords(Database &db, const QString &sql)
{
    Statement st(db, sql);
    return st.step();
}

int appendQueryToCsv(Database &db, const QString &sql, const QString &path, bool fieldNames)
{
    Statement st(db, sql);
    // The whole export is built first, so a failing query appends nothing.
    QString out;
    const int columns = st.columnCount();
    QStringList fields;
    if (fieldNames) {
        for (int c = 0; c < columns; ++c) fields << csvName(st.columnName(c));
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    int records = 0;
    while (st.step()) {
        fields.clear();
        for (int c = 0; c < columns; ++c) {
            // A computed column has no declared type: the text it gives makes it a Text field.
            const FieldType type = st.columnType(c);
            const bool text = type == FieldType::Text ||
                              (type == FieldType::Unknown && sqlite3_column_type(st.handle(), c) == SQLITE_TEXT);
            fields << csvField(st.value(c), text);
        }
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        ++records;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) throw TavError(75, errorDescription(75), path);
    const QByteArray bytes = out.toUtf8();
    if (file.write(bytes) != bytes.size()) throw TavError(75, errorDescription(75), path);
    return records;
}
