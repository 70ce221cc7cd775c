// A window's destructor does no work that can run the program's handlers or
// throw: a destructor may run inside a message box's own event loop (a window
// closed just before is deleted there), and an exception out of it ends the
// process. So no destructor of the windows' code (app/, common/ui,
// common/report (its previews and progress windows), dbutility/, config/,
// their core/ folders left out)
//  - calls its binder other than through detach() (a move, a save, a
//    setRecordset shows a row and emits repositioned, whose handlers read the
//    database: a row another clerk deleted throws there),
//  - emits a signal,
//  - shows a box or calls the error handler,
//  - runs a statement or opens a recordset.
// It lets go of what it holds (detach(), a model's setRecordset(nullptr), a
// disconnect) and leaves the rest to the members' own destructors.
//
// The one exception: the binder's detach() (and the binder's own destructor,
// which calls it) runs one statement, the release of the edit lock the binder
// holds on its row, and catches its failure inside (a lock left behind is
// ignored once the session ends). Comments and literals are no code here (the
// guards' shared scanner blanks them).

#include "planted_tree.h"
#include "sql_scan.h"
#include "tav_test.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

struct Rule {
    QString what;
    QRegularExpression pattern;
};

const QList<Rule> &teardownRules()
{
    static const QList<Rule> rules = {
            {QStringLiteral("calls its binder other than detach()"),
             QRegularExpression(QStringLiteral(R"(\b\w*[bB]inder\w*(\(\))?\s*(->|\.)\s*(?!detach\b)\w+\s*\()"))},
            {QStringLiteral("emits a signal"), QRegularExpression(QStringLiteral(R"(\b(emit|Q_EMIT)\b)"))},
            {QStringLiteral("shows a box or calls the error handler"),
             QRegularExpression(QStringLiteral(R"(\b(Msg::\w+|HandleError|trap|TrapScope)\s*[(<\w])"))},
            {QStringLiteral("runs a statement or opens a recordset"),
             QRegularExpression(QStringLiteral(R"(\b(Statement|Recordset)\b\s*[\w({]|\bexecute\s*\()"))},
    };
    return rules;
}

// "file:line: ~Name what" for every destructor under root/folders that breaks a rule.
QStringList teardownFaults(const QString &root, const QStringList &folders)
{
    // A destructor's definition: Name::~Name() or, in its class, ~Name(), up to its body.
    static const QRegularExpression head(QStringLiteral(R"(~(\w+)\s*\(\s*\)\s*(noexcept\s*)?(override\s*)?(final\s*)?\{)"));
    const QDir base(root);
    QStringList faults;
    for (const QString &folder : folders) {
        for (const QString &file : sqlscan::sourceFiles(root, {folder})) {
            // The procedures of a core/ hold no window (a guard there may undo a pragma).
            if (file.contains(QStringLiteral("/core/"))) continue;
            const QString text = sqlscan::codeOnly(sqlscan::readText(base.filePath(file)));
            auto m = head.globalMatch(text);
            while (m.hasNext()) {
                const QRegularExpressionMatch h = m.next();
                // The body, its braces balanced.
                qsizetype end = h.capturedEnd() - 1;
                for (int depth = 0; end < text.size(); ++end) {
                    if (text[end] == u'{') ++depth;
                    if (text[end] == u'}' && --depth == 0) break;
                }
                const QString body = text.mid(h.capturedEnd(), end - h.capturedEnd());
                const int line = int(text.left(h.capturedStart()).count(u'\n')) + 1;
                for (const Rule &r : teardownRules())
                    if (r.pattern.match(body).hasMatch())
                        faults << QStringLiteral("%1:%2: ~%3 %4")
                                          .arg(file)
                                          .arg(line)
                                          .arg(h.captured(1), r.what);
            }
        }
    }
    return faults;
}

const QStringList kTeardownFolders = {QStringLiteral("app"), QStringLiteral("common/ui"), QStringLiteral("common/report"),
                                      QStringLiteral("dbutility"), QStringLiteral("config")};

class WindowTeardownTest : public PlantedTreeTest {};

} // namespace

TEST_F(WindowTeardownTest, NoDestructorOfTheWindowsRunsTheirHandlersOrTheDatabase)
{
    const QStringList faults = teardownFaults(QStringLiteral(TAV_SOURCE_DIR), kTeardownFolders);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(WindowTeardownTest, PlantedDestructorsThatDoWorkAreFound)
{
    plant(QStringLiteral("app/x/forms/Form.cpp"),
          QStringLiteral("Form::~Form()\n{\n    // m_binder->setRecordset(nullptr) was here\n"
                         "    QObject::disconnect(this);\n    m_binder->detach();\n    if (m_model) m_model->setRecordset(nullptr);\n}\n"
                         "Master::~Master() { m_binder->setRecordset(nullptr); }\n"
                         "Stats::~Stats() noexcept { if (x) { emit gone(); } }\n"
                         "Select::~Select() { Msg::show(QStringLiteral(\"t\")); }\n"
                         "Lines::~Lines()\n{\n    Statement st(*m_db, sql);\n    st.execute();\n}\n"
                         // A literal is no code: neither its words nor a "//" inside it.
                         "Note::~Note() { m_label->setText(QStringLiteral(\"emit execute(\")); }\n"
                         "Link::~Link() { m_url = QStringLiteral(\"http://host\"); emit closed(); }\n"));
    plant(QStringLiteral("app/x/core/Guard.cpp"),
          QStringLiteral("Guard::~Guard() { m_db.execute(QStringLiteral(\"PRAGMA x = OFF\")); }\n"));
    plant(QStringLiteral("app/x/forms/Form.h"),
          QStringLiteral("class Pick : public MdiChild {\n    ~Pick() override { binder()->moveFirst(); }\n};\n"));
    // The report previews hold windows too.
    plant(QStringLiteral("common/report/report_preview.cpp"),
          QStringLiteral("ReportPreview::~ReportPreview() { emit previewClosed(m_title); }\n"));
    // The binder's own destructor releases its edit lock through detach(): the one exception.
    plant(QStringLiteral("common/ui/RecordBinder.cpp"), QStringLiteral("RecordBinder::~RecordBinder() { detach(); }\n"));
    EXPECT_EQ(teardownFaults(plantedRoot(), kTeardownFolders),
              (QStringList{QStringLiteral("app/x/forms/Form.cpp:8: ~Master calls its binder other than detach()"),
                           QStringLiteral("app/x/forms/Form.cpp:9: ~Stats emits a signal"),
                           QStringLiteral("app/x/forms/Form.cpp:10: ~Select shows a box or calls the error handler"),
                           QStringLiteral("app/x/forms/Form.cpp:11: ~Lines runs a statement or opens a recordset"),
                           QStringLiteral("app/x/forms/Form.cpp:17: ~Link emits a signal"),
                           QStringLiteral("app/x/forms/Form.h:2: ~Pick calls its binder other than detach()"),
                           QStringLiteral("common/report/report_preview.cpp:1: ~ReportPreview emits a signal")}));
}
