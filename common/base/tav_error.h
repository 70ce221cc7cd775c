#pragma once
// The run-time error every layer raises: a numbered run-time error (3022 duplicate key, 13 type mismatch, ...), its text
// and where it arose. Procedures that trap errors catch it and hand it to
// HandleError, which decides what happens next.

#include <QString>
#include <exception>
#include <string>

class TavError : public std::exception {
public:
    TavError(long number, QString description, QString source = QString())
            : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
              m_what(QStringLiteral("%1 (%2)").arg(m_description).arg(m_number).toStdString())
    {}

    long number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    const QString &source() const noexcept { return m_source; }
    // The database file the error concerns, when known (empty otherwise): the
    // error handler's message then names it on a line of its own.
    const QString &file() const noexcept { return m_file; }
    TavError &setFile(QString file)
    {
        m_file = std::move(file);
        return *this;
    }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    long m_number;
    QString m_description;
    QString m_source;
    QString m_file;
    std::string m_what;
};

// Runs f; a TavError it raises leaves with `file` attached, unless it names a
// file already (the database a procedure was working on when the layer failed).
template <typename F> decltype(auto) namingFile(const QString &file, F &&f)
{
    try {
        return f();
    } catch (TavError &e) {
        if (e.file().isEmpty()) e.setFile(file);
        throw;
    }
}
