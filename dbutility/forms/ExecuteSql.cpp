#include "forms/ExecuteSql.h"

#include "core/QueryExport.h"
#include "core/SqlRunner.h"
#include "forms/FileChoice.h"

#include "base/tav_error.h"
#include "db/recordset.h"
#include "ui/FormFields.h"
#include "ui/RecordBinder.h"
#include "ui/RecordsetModel.h"
#include "ui/Twips.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kProgramTitle = QStringLiteral("TavDBUtility");

QPointer<ExecuteSql> &openWindow()
{
    static QPointer<ExecuteSql> window;
    return window;
}

void showFileFailure(const QString &title, const TavError &e)
{
    Msg::show(title, QStringLiteral("%1\n\n%2").arg(e.description(), e.source()), MsgIcon::Exclamation);
}

const QString kScriptFilter = QStringLiteral("Script Files|*.SCR");
// The name the script dialogs open with, and the extension of a name typed without one.
const QString kScriptPattern = QStringLiteral("*.scr");
const QString kScriptExtension = QStringLiteral("scr");

} // namespace

void openSqlWindow(QWidget *parent, Database &db)
{
    QPointer<ExecuteSql> &window = openWindow();
    if (!window) {
        window = new ExecuteSql(db, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowFlag(Qt::Window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    window->instruction()->setFocus();
}

ExecuteSql::ExecuteSql(Database &db, QWidget *parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("ExecuteSQL"));
    setWindowTitle(QStringLiteral("Execute SQL"));
    resize(708, 393);

    auto *open = new QPushButton(QStringLiteral("Open Script"), this);
    open->setObjectName(QStringLiteral("btnOpenScript"));
    auto *save = new QPushButton(QStringLiteral("Save Script"), this);
    save->setObjectName(QStringLiteral("btnSaveScript"));
    m_populateGrid = new QCheckBox(QStringLiteral("SELECT Query populates grid"), this);
    m_populateGrid->setObjectName(QStringLiteral("chkPopulateGrid"));
    m_populateGrid->setChecked(true);
    auto *run = new QPushButton(QStringLiteral("Execute"), this);
    run->setObjectName(QStringLiteral("BExecute"));
    auto *exportButton = new QPushButton(QStringLiteral("Export"), this);
    exportButton->setObjectName(QStringLiteral("btnExport"));

    m_instruction = new QPlainTextEdit(this);
    m_instruction->setObjectName(QStringLiteral("SQLInstruction"));
    m_instruction->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_instruction->setPlaceholderText(QStringLiteral("SQLite statements, one a line"));
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    m_model = new RecordsetModel(m_grid);
    m_grid->setModel(m_model);
    // The data control under the grid: it holds the latest grid query's
    // records and moves the grid's current row with its arrows.
    m_binder = new RecordBinder(nullptr, this);
    connect(m_binder, &RecordBinder::repositioned, this, [this] {
        if (!m_recordset || m_recordset->eof() || m_recordset->bof()) return;
        const int row = m_model->rowOf(m_recordset->bookmark());
        if (row >= 0 && row != m_grid->currentIndex().row())
            m_grid->setCurrentIndex(m_model->index(row, qMax(0, m_grid->currentIndex().column())));
    });
    auto *dataControl = new QWidget(this);
    dataControl->setObjectName(QStringLiteral("Data1"));
    auto *dataRow = new QHBoxLayout(dataControl);
    dataRow->setContentsMargins(0, 0, 0, 0);
    addDataControlButtons(dataRow, m_binder);
    dataRow->addStretch(1);
    m_result = new QPlainTextEdit(this);
    m_result->setObjectName(QStringLiteral("SQLResult"));
    m_result->setReadOnly(true);
    m_result->setUndoRedoEnabled(false);
    m_result->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(save);
    buttons->addWidget(m_populateGrid);
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(exportButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    // The instruction and result boxes keep their designed heights; a taller
    // window gives its height to the grid, a wider one its width to them all.
    m_instruction->setFixedHeight(twipsToPixels(1575));
    m_result->setFixedHeight(twipsToPixels(792));
    layout->addWidget(m_instruction);
    layout->addWidget(m_grid, 1);
    layout->addWidget(dataControl);
    layout->addWidget(m_result);
    // A row clicked in the grid is the data control's current record.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_recordset || !current.isValid()) return;
                const Bookmark at = m_model->bookmarkAt(current.row());
                if (at != 0 && (m_recordset->eof() || m_recordset->bof() || m_recordset->bookmark() != at))
                    m_binder->moveTo(at);
            });

    connect(open, &QPushButton::clicked, this, &ExecuteSql::openScript);
    connect(save, &QPushButton::clicked, this, &ExecuteSql::saveScript);
    connect(run, &QPushButton::clicked, this, &ExecuteSql::execute);
    connect(exportButton, &QPushButton::clicked, this, &ExecuteSql::exportRecords);
    m_instruction->setFocus();
}

ExecuteSql::~ExecuteSql()
{
    m_binder->detach();
    m_model->setRecordset(nullptr);
}

void ExecuteSql::appendResults(const QStringList &lines)
{
    if (lines.isEmpty()) return;
    // Every line is added as a line break and its text, so the box begins with
    // an empty line. The lines go in at the end of the box in one insertion,
    // so a long script's results cost no more than their own length.
    QTextCursor end(m_result->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    m_result->moveCursor(QTextCursor::End);
}

void ExecuteSql::execute()
{
    const QString text = m_instruction->toPlainText();
    if (text.trimmed().isEmpty()) return;
    SqlRunOutcome outcome;
    // Each statement's lines go into the result box, painted there, as soon
    // as the statement has run: a long script shows how far it has come.
    qsizetype shown = 0;
    const auto showLine = [this, &shown](const QString &line) {
        appendResults({line});
        ++shown;
        m_result->viewport()->repaint();
    };
    {
        // The hourglass is for statements and for the customer code change
        // (its own pointer); the other command words run their procedures
        // with the pointer as it is. It is gone before any message box.
        const SqlCommandWord word = findCommandWord(text);
        WaitCursor wait(word == SqlCommandWord::None || word == SqlCommandWord::ChangeDebtorCodes);
        outcome = runSqlText(m_db, text, m_populateGrid->isChecked(), showLine);
        if (!outcome.gridSql.isEmpty()) {
            try {
                auto recordset = std::make_unique<Recordset>(m_db, outcome.gridSql, RecordsetType::Snapshot);
                m_binder->detach();
                m_model->setRecordset(recordset.get());
                m_recordset = std::move(recordset);
                m_binder->setRecordset(m_recordset.get());
                m_gridSql = outcome.gridSql;
            } catch (const TavError &e) {
                outcome.lines << sqlErrorLine(outcome.gridSql, e.number(), e.description());
            }
        }
    }
    const qsizetype length = m_instruction->toPlainText().size();
    QTextCursor caret = m_instruction->textCursor();
    if (outcome.selectionStart >= 0) caret.setPosition(int(qBound<qsizetype>(0, outcome.selectionStart, length)));
    caret.setPosition(int(qBound<qsizetype>(0, outcome.caret, length)),
                      outcome.selectionStart >= 0 ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    m_instruction->setTextCursor(caret);
    if (outcome.replaceResults)
        m_result->setPlainText(outcome.lines.join(QLatin1Char('\n')));
    else
        appendResults(outcome.lines.mid(shown));
    // The customer code change says nothing when it has gone through.
    if (outcome.codeChange && !outcome.codeChange->ok)
        Msg::show(kProgramTitle, outcome.codeChange->message, MsgIcon::None, MsgButtons::OK);
}

void ExecuteSql::exportRecords()
{
    const QString title = QStringLiteral("No Records To Export");
    if (!m_recordset) {
        Msg::show(title, QStringLiteral("First create a select query to create a record set!"), MsgIcon::Exclamation);
        return;
    }
    try {
        if (!queryHasRecords(m_db, m_gridSql)) {
            Msg::show(title, QStringLiteral("No Records to export!"), MsgIcon::Exclamation);
            return;
        }
        const std::optional<QString> path =
                chooseFile({QStringLiteral("Select Path To Export File To Create"), QStringLiteral("Text Files|*.CSV"),
                            false, QStringLiteral("*.csv"), QStringLiteral("csv")},
                           this);
        if (!path) return;
        const bool names = Msg::question(QStringLiteral("Export Field Names"),
                                         QStringLiteral("Export field names as first record?"));
        appendQueryToCsv(m_db, m_gridSql, *path, names);
    } catch (const TavError &e) {
        showFileFailure(QStringLiteral("Export"), e);
    }
}

void ExecuteSql::openScript()
{
    const std::optional<QString> path = chooseFile({QStringLiteral("Select Path To Script File To Open"), kScriptFilter,
                                                    false, kScriptPattern, kScriptExtension},
                                                   this);
    if (!path) return;
    try {
        const QString text = readScriptFile(*path);
        m_instruction->setPlainText(m_instruction->toPlainText() + text);
        m_instruction->moveCursor(QTextCursor::End);
    } catch (const TavError &e) {
        showFileFailure(QStringLiteral("Open Script"), e);
    }
}

void ExecuteSql::saveScript()
{
    const std::optional<QString> path = chooseFile(
            {QStringLiteral("Name to save script file as :"), kScriptFilter, true, kScriptPattern, kScriptExtension},
            this);
    if (!path) return;
    if (QFileInfo::exists(*path) && !Msg::question(QStringLiteral("Overwrite Existing File"),
                                                   QStringLiteral("File %1 Exists!\n\nOverwrite?").arg(*path))) {
        Msg::show(QStringLiteral("Script Not Saved"), QStringLiteral("Script NOT saved!"), MsgIcon::Exclamation);
        return;
    }
    try {
        writeScriptFile(*path, m_instruction->toPlainText());
        Msg::show(QStringLiteral("Script Saved"), QStringLiteral("Script Saved Successfully"), MsgIcon::Information);
    } catch (const TavError &e) {
        showFileFailure(QStringLiteral("Save Script"), e);
    }
}
