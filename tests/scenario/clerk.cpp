#include "clerk.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <iostream>
#include <string>

namespace scenario {

ClerkProcess::ClerkProcess(QString name, const QString &runnerPath, const QString &programKind, const QString &workDir,
                           int timeoutMs)
        : m_name(std::move(name)), m_timeoutMs(timeoutMs)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setWorkingDirectory(workDir);
    m_process.start(runnerPath, {QStringLiteral("--clerk"), m_name, QStringLiteral("--program"), programKind});
    if (!m_process.waitForStarted(m_timeoutMs)) m_dead = true;
}

ClerkProcess::~ClerkProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString ClerkProcess::readReply()
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (!line.startsWith(kReplyPrefix)) {
                std::fprintf(stderr, "[clerk %s] %s\n", qPrintable(m_name), line.constData());
                continue;
            }
            const QJsonObject o = QJsonDocument::fromJson(line.mid(int(sizeof(kReplyPrefix)) - 1)).object();
            if (o.value(QStringLiteral("ok")).toBool()) return QString();
            return o.value(QStringLiteral("error")).toString(QStringLiteral("the clerk failed without a reason"));
        }
        if (m_process.state() == QProcess::NotRunning) {
            m_dead = true;
            return QStringLiteral("clerk %1's process ended (exit status %2)").arg(m_name).arg(m_process.exitCode());
        }
        const qint64 left = m_timeoutMs - clock.elapsed();
        if (left <= 0) {
            m_dead = true;
            m_process.kill();
            return QStringLiteral("clerk %1 did not answer within %2 s").arg(m_name).arg(m_timeoutMs / 1000);
        }
        m_process.waitForReadyRead(int(qMin<qint64>(left, 1000)));
    }
}

QString ClerkProcess::send(const Command &c)
{
    if (m_dead) return QStringLiteral("clerk %1's process is not running").arg(m_name);
    QByteArray line = QJsonDocument(c.toJson()).toJson(QJsonDocument::Compact);
    line += '\n';
    m_process.write(line);
    m_process.waitForBytesWritten(m_timeoutMs);
    return readReply();
}

void ClerkProcess::quit()
{
    if (m_dead || m_process.state() == QProcess::NotRunning) return;
    Command q;
    q.verb = QStringLiteral("quit");
    QByteArray line = QJsonDocument(q.toJson()).toJson(QJsonDocument::Compact);
    line += '\n';
    m_process.write(line);
    m_process.waitForBytesWritten(m_timeoutMs);
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(m_timeoutMs)) m_process.kill();
    // Pass on whatever the clerk still wrote.
    const QByteArray rest = m_process.readAllStandardOutput();
    for (const QByteArray &l : rest.split('\n'))
        if (!l.trimmed().isEmpty() && !l.startsWith(kReplyPrefix))
            std::fprintf(stderr, "[clerk %s] %s\n", qPrintable(m_name), l.constData());
    m_dead = true;
}

PipeSource::PipeSource(Engine &engine) : m_engine(engine) {}

void PipeSource::replyPending()
{
    if (!m_pending) return;
    m_pending = false;
    const QString failure = m_engine.takeFailure();
    QJsonObject o;
    o[QStringLiteral("ok")] = failure.isEmpty();
    if (!failure.isEmpty()) o[QStringLiteral("error")] = failure;
    const QByteArray line = QByteArray(kReplyPrefix) + QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

std::optional<Command> PipeSource::next()
{
    replyPending();
    std::string line;
    for (;;) {
        if (!std::getline(std::cin, line)) return std::nullopt;
        if (!line.empty()) break;
    }
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
    Command c = Command::fromJson(o);
    if (c.verb == QLatin1String("quit")) return std::nullopt;
    m_pending = true;
    return c;
}

} // namespace scenario
