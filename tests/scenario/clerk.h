#pragma once
// A second (third ...) clerk: the same runner binary started with
// "--clerk <name> --program <kind>", which runs its own copy of the program in
// its own process (the program keeps its user, rights and databases in
// program-wide state, so two clerks cannot share one process). The runner sends
// one command per line as JSON on the clerk's standard input; the clerk answers
// each with one line "@@scenario {"ok":true}" or "@@scenario {"ok":false,
// "error":"..."}" on its standard output. Other output lines of the clerk are
// passed on to the runner's standard error. The clerk's environment (TAV_WINDIR,
// XDG folders, locale) and working folder are the runner's, so both clerks use
// the same TAV.INI and company database.

#include "engine.h"

#include <QProcess>
#include <QString>
#include <cstdio>

namespace scenario {

inline constexpr char kReplyPrefix[] = "@@scenario ";

class ClerkProcess {
public:
    ClerkProcess(QString name, const QString &runnerPath, const QString &programKind, const QString &workDir,
                 int timeoutMs);
    ~ClerkProcess();
    const QString &name() const { return m_name; }

    // Sends a command and waits for the clerk's answer: empty when it passed,
    // else the reason it failed.
    QString send(const Command &c);
    // Asks the clerk to end (its program is ended first) and waits for it.
    void quit();

private:
    QString readReply();
    QString m_name;
    QProcess m_process;
    int m_timeoutMs;
    bool m_dead = false;
};

// The clerk side: commands read from standard input; the answer to each
// command is written when the next one is asked for (or at the end), so that a
// command which opened a modal dialog is answered before the commands that work
// inside the dialog are read.
class PipeSource final : public CommandSource {
public:
    explicit PipeSource(Engine &engine);
    std::optional<Command> next() override;
    // Answers the last command, if it has not been answered.
    void replyPending();

private:
    Engine &m_engine;
    bool m_pending = false;
};

} // namespace scenario
