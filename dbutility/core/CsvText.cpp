#include "core/CsvText.h"

#include "value/format.h"

namespace {

QString quoted(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

bool needsQuotes(const QString &text)
{
    for (const QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) return true;
    return false;
}

} // namespace

QString csvField(const Variant &value, bool textField)
{
    const QString text = (value.isNull() || value.isEmpty()) ? QString() : vb::CStr(value);
    if (textField || needsQuotes(text)) return (value.isNull() && !textField) ? QString() : quoted(text);
    return text;
}

QString csvName(const QString &name) { return quoted(name); }

std::vector<QStringList> parseCsvRecords(const QString &text)
{
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool inQuotes = false;
    bool anything = false; // the current record has begun
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            anything = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
            anything = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            if (!anything) continue; // an empty line holds no record
            record << field;
            records.push_back(record);
            record.clear();
            field.clear();
            anything = false;
        } else {
            field += c;
            anything = true;
        }
    }
    if (anything) {
        record << field;
        records.push_back(record);
    }
    return records;
}
