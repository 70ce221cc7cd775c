#pragma once
// The run-time error every layer raises: the original's error number, its text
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
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    long m_number;
    QString m_description;
    QString m_source;
    std::string m_what;
};
