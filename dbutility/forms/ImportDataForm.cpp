#include "forms/ImportDataForm.h"
#include "ui/Controls.h"

#include "forms/FileChoice.h"

#include "base/tav_error.h"
#include "db/field_info.h"
#include "db/sql_names.h"
#include "ui/Twips.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("External Data Import");

// A file that could not be read: why, and which file.
void showUnreadable(const TavError &e, const QString &path)
{
    Msg::show(kTitle, QStringLiteral("%1\n\n%2").arg(e.description(), path), MsgIcon::Exclamation);
}

// No file, or none yet, at the path to import from.
void showInvalidImportPath()
{
    Msg::show(QStringLiteral("Invalid Path To Text File"),
              QStringLiteral("The path that you have selected does not contain a valid file"), MsgIcon::Exclamation);
}

} // namespace

void openImportData(QWidget *parent, Database &db, const QString &table)
{
    // One import window: shown again, rows and all, for its own table; for
    // another table (or database) it makes way for a new one.
    static QPointer<ImportDataForm> open;
    if (open && open->parentWidget() == parent && &open->database() == &db &&
        open->table().compare(table, Qt::CaseInsensitive) == 0) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    if (open) open->close();
    auto *window = new ImportDataForm(db, table, parent);
    open = window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlag(Qt::Window);
    window->show();
    window->activateWindow();
}

ImportDataForm::ImportDataForm(Database &db, QString table, QWidget *parent)
        : QWidget(parent), m_db(db), m_table(std::move(table))
{
    setObjectName(QStringLiteral("ImportData"));
    setWindowTitle(kTitle);
    resize(twipsToPixels(7548), twipsToPixels(3264));
    for (const FieldInfo &f : tableFields(m_db, sqlName(m_table))) m_fieldNames << f.name;

    auto *heading = new QLabel(QStringLiteral("Match up imported fields to Database Fields"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    auto *open = new QPushButton(QStringLiteral("Open Input File"), this);
    open->setObjectName(QStringLiteral("btnOpenTxtFile"));
    auto *run = new QPushButton(QStringLiteral("Import As Specified"), this);
    run->setObjectName(QStringLiteral("btnImportAsSelected"));
    // Both buttons at their laid-out 1812 x 252 twips, as wide and as high as
    // the longer caption needs where the desktop's font wants more.
    const int buttonWidth = std::max({twipsToPixels(1812), open->sizeHint().width(), run->sizeHint().width()});
    const int buttonHeight = std::max({twipsToPixels(252), open->sizeHint().height(), run->sizeHint().height()});
    open->setFixedSize(buttonWidth, buttonHeight);
    run->setFixedSize(buttonWidth, buttonHeight);

    // The rows stand on a canvas that the frame clips and scrolls.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Picture3"));
    m_rows = new QWidget(scroll);
    m_rows->setObjectName(QStringLiteral("Picture1"));
    auto *mapTo = new QLabel(QStringLiteral("Map To Field"), m_rows);
    mapTo->setObjectName(QStringLiteral("Label2"));
    mapTo->move(twipsToPixels(2520), twipsToPixels(60));
    mapTo->adjustSize();
    m_rows->resize(twipsToPixels(7272), twipsToPixels(900));
    scroll->setWidget(m_rows);

    auto *top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(open);
    top->addWidget(run);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);

    connect(open, &QPushButton::clicked, this, &ImportDataForm::openInputFile);
    connect(run, &QPushButton::clicked, this, &ImportDataForm::importAsSpecified);
}

void ImportDataForm::openInputFile()
{
    const std::optional<QString> path =
            chooseFile({QStringLiteral("Select text file to import"),
                        QStringLiteral("Comma Separated Text|*.CSV|Text|*.TXT|DBase Files|*.DBF|All Files|*.*"), false,
                        QStringLiteral("*.CSV"), QStringLiteral("CSV")},
                       this);
    if (!path) return;
    if (!QFileInfo(*path).isFile()) {
        showInvalidImportPath();
        return;
    }
    // A second file replaces the rows of the first; one that cannot be read
    // is said so and leaves the rows, and the file they map, as they were.
    try {
        m_source = readImportSource(*path);
    } catch (const TavError &e) {
        showUnreadable(e, *path);
        return;
    }
    m_path = *path;
    layOutRows();
}

void ImportDataForm::layOutRows()
{
    for (QLabel *l : m_labels) delete l;
    for (QComboBox *c : m_combos) delete c;
    m_labels.clear();
    m_combos.clear();
    // Row k (from 1) at k row heights: the 260 twips laid out, or a combo's
    // own height where that is taller.
    const int n = int(m_source.fields.size());
    int pitch = twipsToPixels(260);
    for (int k = 1; k <= n; ++k) {
        auto *label = new QLabel(m_source.fields[k - 1], m_rows);
        label->setObjectName(QStringLiteral("lblImportFieldValue_%1").arg(k));
        auto *combo = new QComboBox(m_rows);
        combo->setObjectName(QStringLiteral("cmbDBFieldName_%1").arg(k));
        makeEditable(combo);
        combo->addItems(m_fieldNames);
        combo->setCurrentIndex(-1);
        combo->setEditText(kDontImport);
        pitch = std::max(pitch, combo->sizeHint().height() + 2);
        m_labels.push_back(label);
        m_combos.push_back(combo);
    }
    // The source names stand 1212 twips wide at 1320, ending at the combos.
    // A name that needs more takes the empty room left of the column (the
    // whole column moves left alike, down to the frame's edge), so that the
    // administrator reads which field each row is before mapping it; one
    // longer still shows its start and its end, whole in its tip.
    const int labelRight = twipsToPixels(1320) + twipsToPixels(1212);
    int labelLeft = twipsToPixels(1320);
    for (const QLabel *label : m_labels) labelLeft = std::min(labelLeft, labelRight - label->sizeHint().width());
    labelLeft = std::max(labelLeft, twipsToPixels(120));
    for (QLabel *label : m_labels) {
        const QString name = label->text();
        const int room =
                labelRight - labelLeft - (label->sizeHint().width() - label->fontMetrics().horizontalAdvance(name));
        if (label->sizeHint().width() > labelRight - labelLeft) {
            label->setToolTip(name);
            label->setText(label->fontMetrics().elidedText(name, Qt::ElideMiddle, room));
        }
    }
    for (int k = 1; k <= n; ++k) {
        QComboBox *combo = m_combos[size_t(k - 1)];
        m_labels[size_t(k - 1)]->setGeometry(labelLeft, k * pitch, labelRight - labelLeft, combo->sizeHint().height());
        combo->setGeometry(twipsToPixels(2520), k * pitch, twipsToPixels(2232), combo->sizeHint().height());
        m_labels[size_t(k - 1)]->show();
        combo->show();
    }
    m_rows->resize(twipsToPixels(7272), n * pitch + twipsToPixels(900));
    if (!m_combos.empty()) m_combos.front()->setFocus();
}

void ImportDataForm::importAsSpecified()
{
    // No file chosen yet (or the last choice could not be read): nothing to import.
    if (m_path.isEmpty()) {
        showInvalidImportPath();
        return;
    }
    // The file as it is now: the clerk may have corrected it since the rows
    // were laid out. The rows map its fields by position.
    try {
        m_source = readImportSource(m_path);
    } catch (const TavError &e) {
        showUnreadable(e, m_path);
        return;
    }
    std::vector<ImportColumn> columns;
    for (int k = 0; k < rowCount(); ++k) {
        const QString target = m_combos[size_t(k)]->currentText().trimmed();
        if (target != kDontImport) columns.push_back({k, target});
    }
    // One warning for each record with too many fields, shown before the
    // import begins so that no box stands open inside its transaction.
    for (int i = inconsistentRecords(m_source); i > 0; --i)
        Msg::show(QStringLiteral("Data Source Inconsistency"),
                  QStringLiteral("The source file for the data to be imported is not consistent!\nThe number of fields "
                                 "is not the same for all records - check the resulting data that has been imported!"),
                  MsgIcon::Exclamation);
    ImportResult result;
    try {
        WaitCursor wait;
        result = importRecords(m_db, m_table, m_source, columns, [&wait](const QString &text) {
            wait.off();
            const bool yes = Msg::question(kImportQuestionTitle, text);
            wait.on();
            return yes;
        });
    } catch (const TavError &e) {
        const QString what =
                e.source().isEmpty() ? e.description() : QStringLiteral("%1\n\n%2").arg(e.description(), e.source());
        Msg::show(kTitle, what, MsgIcon::Exclamation);
        return;
    }
    if (!result.completed) return;
    Msg::show(QStringLiteral("Import Complete"), QStringLiteral("Import Complete!"), MsgIcon::Information);
    close();
}
