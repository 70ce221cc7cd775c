#include "forms/DatabaseForm.h"

#include "forms/ExecuteSql.h"
#include "forms/ImportDataForm.h"
#include "forms/TableView.h"
#include "forms/TavDBTableStructure.h"
#include "forms/UtilityFileDialog.h"

#include "core/DatabaseTables.h"
#include "core/DbaseFolder.h"
#include "core/UtilityState.h"

#include "db/database.h"
#include "db/sessions.h"
#include "errors/handle_error.h"
#include "errors/program_end.h"
#include "errors/trap.h"
#include "ui/Controls.h"
#include "ui/MdiChild.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"

#include "base/tav_error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace {

QPointer<DatabaseForm> &mainForm()
{
    static QPointer<DatabaseForm> form;
    return form;
}

const QString kMainTag = QStringLiteral("DatabaseForm");

// A failure of an action the window traps with a box of its own: the error's description.
void showFailure(const TavError &e, const QString &title = QString())
{
    Msg::show(title, e.description(), title.isEmpty() ? MsgIcon::None : MsgIcon::Information);
}

// HandleError's action 3 ends the program; any other leaves the action.
void handleFailure(const TavError &e, const QString &location)
{
    if (HandleError(e, location) == ErrorCode::End) terminateProgram(kExitAfterError);
}

QPushButton *databaseFormButton(QWidget *parent, const char *name, const QString &caption, int l)
{
    return makeButton(parent, QLatin1String(name), caption, l, 120, 1332, 852);
}

QAction *item(QMenu *menu, const char *name, const QString &caption, std::function<void()> handler)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    QObject::connect(a, &QAction::triggered, menu, [handler = std::move(handler)] { handler(); });
    return a;
}

// A dBase folder is read-only: every action but listing and viewing its
// tables is refused with a box of its own (true: the action was refused).
bool refusedOnDbaseFolder(const QString &title)
{
    if (!UtilityDB().isDbaseFolder()) return false;
    Msg::show(title, needsDatabaseFileText(), MsgIcon::Exclamation);
    return true;
}

void setRow(QTableWidget *grid, int row, const QStringList &cells, const QIcon &icon = QIcon())
{
    for (int c = 0; c < cells.size(); ++c) {
        auto *cell = new QTableWidgetItem(cells.at(c));
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (c == 0 && !icon.isNull()) cell->setIcon(icon);
        grid->setItem(row, c, cell);
    }
}

} // namespace

DatabaseForm::DatabaseForm(Kind kind, QWidget *parent) : QMainWindow(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("DatabaseForm"));
    setAttribute(Qt::WA_DeleteOnClose, kind == Kind::Indexes);
    setWindowTitle(QStringLiteral("Database"));
    auto *central = new QWidget(this);
    setCentralWidget(central);
    central->installEventFilter(this);
    QPushButton *exit = databaseFormButton(central, "Exit", QStringLiteral("E&xit"), 120);
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(databaseFormButton(central, "BExecuteSQL", QStringLiteral("Execute SQL"), 1440), &QPushButton::clicked,
            this, [this] {
                if (refusedOnDbaseFolder(QStringLiteral("Execute SQL"))) return;
                if (UtilityDB().isOpen()) openSqlWindow(this, *UtilityDB().db);
            });
    connect(databaseFormButton(central, "BCopyData", QStringLiteral("Copy Data"), 2760), &QPushButton::clicked, this,
            [this] { copyData(); });
    m_grid = new QTableWidget(central);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    placeTwips(m_grid, 0, 1080, 5772, 5292);
    connect(m_grid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &at) { popUpMenu(at); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { openTable(); });

    m_dbFunctions = menuBar()->addMenu(QStringLiteral("DBFunctions"));
    m_dbFunctions->setObjectName(QStringLiteral("TavUtilsDBFunctions"));
    item(m_dbFunctions, "TavUtilsDBOpenTable", QStringLiteral("Open Table"), [this] { openTable(); });
    item(m_dbFunctions, "TavUtilsDBList", QStringLiteral("List Structure"), [this] { listStructure(); });
    item(m_dbFunctions, "TavUtilsDBListIndexes", QStringLiteral("List Indexes"), [this] { listIndexes(); });
    item(m_dbFunctions, "TavUtilsDBDropTable", QStringLiteral("Drop Table"), [this] { dropTable(); });
    item(m_dbFunctions, "TavUtilsDBCreateTable", QStringLiteral("Create Table"), [this] { createTable(); });
    item(m_dbFunctions, "TavUtilsDBCopyAndPaste", QStringLiteral("Copy and Paste Structure"),
         [this] { copyAndPasteStructure(); });
    item(m_dbFunctions, "TavUtilsDBListFieldNames", QStringLiteral("List Field Names (comma seperated)"),
         [this] { listFieldNames(); });
    m_indexFunctions = menuBar()->addMenu(QStringLiteral("Index Functions"));
    m_indexFunctions->setObjectName(QStringLiteral("TavUtilsIndexFunctions"));
    item(m_indexFunctions, "TavUtilsIndexDropIndex", QStringLiteral("Drop Index"), [this] { dropIndex(); });
    m_indexFunctions->menuAction()->setEnabled(kind == Kind::Indexes);
    m_dbFunctions->menuAction()->setEnabled(kind == Kind::Tables);
    resize(twipsToPixels(5772), twipsToPixels(6420));
}

DatabaseForm::~DatabaseForm() = default;

DatabaseForm *DatabaseForm::mainInstance() { return mainForm().data(); }

DatabaseForm &DatabaseForm::prepareMain()
{
    if (!mainForm()) {
        mainForm() = new DatabaseForm(Kind::Tables);
        setFormTag(mainForm(), kMainTag);
    }
    return *mainForm();
}

void DatabaseForm::closeWorkingWindows()
{
    if (DatabaseForm *main = mainInstance())
        for (QWidget *w : main->findChildren<QWidget *>())
            if (w->isWindow()) w->close();
    TableView::closeAll();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const auto *form = dynamic_cast<DatabaseForm *>(w);
        if ((form && form != mainInstance()) || dynamic_cast<ExecuteSql *>(w) ||
            dynamic_cast<TavDBTableStructure *>(w) || dynamic_cast<ImportDataForm *>(w))
            w->close();
    }
}

QString DatabaseForm::selectedTable()
{
    DatabaseForm *form = mainInstance();
    if (!form) return QString();
    const int row = form->m_grid->currentRow();
    QTableWidgetItem *cell = row >= 0 ? form->m_grid->item(row, 1) : nullptr;
    return cell ? cell->text().trimmed() : QString();
}

void DatabaseForm::fill(const QString &caption)
{
    setWindowTitle(caption);
    const QStringList tables = UtilityDB().isDbaseFolder() ? dbaseTableNames(UtilityDB().dbaseFolder)
                               : UtilityDB().isOpen()      ? listedTableNames(*UtilityDB().db)
                                                           : QStringList();
    m_grid->clear();
    m_grid->setColumnCount(2);
    m_grid->setRowCount(int(tables.size()));
    m_grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Table Name")});
    m_grid->setColumnWidth(0, twipsToPixels(400));
    m_grid->setColumnWidth(1, twipsToPixels(4000));
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (int r = 0; r < tables.size(); ++r) {
        setRow(m_grid, r, {QString(), tables.at(r)}, icon);
        m_grid->setRowHeight(r, twipsToPixels(400));
    }
    if (!tables.isEmpty()) m_grid->setCurrentCell(0, 1);
    showNormal();
    raise();
    activateWindow();
}

void OpenDatabaseForm(const QString &databaseToOpen) { DatabaseForm::prepareMain().fill(databaseToOpen); }

void DatabaseForm::refill()
{
    if (DatabaseForm *form = mainInstance()) form->fill(UtilityDB().path);
}

void DatabaseForm::popUpMenu(const QPoint &at)
{
    QMenu *menu = windowTitle().contains(QLatin1String("Index structure for")) ? m_indexFunctions : m_dbFunctions;
    menu->popup(m_grid->viewport()->mapToGlobal(at));
}

void DatabaseForm::openTable()
{
    if (!UtilityDB().isOpen() && !UtilityDB().isDbaseFolder()) return;
    const QString table = selectedTable();
    if (table.isEmpty()) return;
    // A retry (a lock box's Yes) opens the table again; the end of the program
    // ends it; any other answer leaves the view as far as it got.
    TrapPolicy policy;
    policy.action = reportTrapAction;
    trap(
            QStringLiteral("Tav Utils Main"),
            [&] {
                if (UtilityDB().isDbaseFolder())
                    TableView::openDbase(table);
                else
                    TableView::open(table);
            },
            policy);
}

void DatabaseForm::listStructure()
{
    if (refusedOnDbaseFolder(QStringLiteral("List Structure"))) return;
    const QString table = selectedTable();
    if (table.isEmpty() || !UtilityDB().isOpen()) return;
    try {
        openTableStructure(nullptr, table);
    } catch (const TavError &e) {
        handleFailure(e, QStringLiteral("Tav Utils Main"));
    }
}

void DatabaseForm::listIndexes()
{
    if (refusedOnDbaseFolder(QStringLiteral("List Indexes"))) return;
    listIndexesOf(selectedTable());
}

void DatabaseForm::listIndexesOf(const QString &table)
{
    if (table.isEmpty() || !UtilityDB().isOpen()) return;
    try {
        const std::vector<IndexRow> rows = indexListRows(*UtilityDB().db, table);
        auto *form = new DatabaseForm(Kind::Indexes);
        form->m_indexTable = table;
        form->setWindowTitle(QStringLiteral("Index structure for ") + table);
        QTableWidget *g = form->m_grid;
        g->setColumnCount(2);
        g->setRowCount(int(rows.size()));
        g->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Fields")});
        g->setColumnWidth(0, twipsToPixels(2500));
        g->setColumnWidth(1, twipsToPixels(5000));
        for (int r = 0; r < int(rows.size()); ++r) setRow(g, r, {rows[size_t(r)].name, rows[size_t(r)].fields});
        if (!rows.empty()) g->setCurrentCell(0, 0);
        form->show();
    } catch (const TavError &e) {
        showFailure(e);
    }
}

void DatabaseForm::dropIndex()
{
    if (refusedOnDbaseFolder(QStringLiteral("Drop Index"))) return;
    const int row = m_grid->currentRow();
    QTableWidgetItem *cell = row >= 0 ? m_grid->item(row, 0) : nullptr;
    if (!cell || !UtilityDB().isOpen()) return;
    const QString table = m_indexTable.isEmpty() ? selectedTable() : m_indexTable;
    try {
        ::dropIndex(*UtilityDB().db, cell->text().trimmed(), table);
    } catch (const TavError &e) {
        showFailure(e, QStringLiteral("Cannot Drop Index"));
        return;
    }
    // The indexes left on the table the index was dropped from, in a new window.
    listIndexesOf(table);
}

void DatabaseForm::dropTable()
{
    if (refusedOnDbaseFolder(QStringLiteral("Drop Table"))) return;
    const QString table = selectedTable();
    if (table.isEmpty() || !UtilityDB().isOpen()) return;
    if (!Msg::question(QStringLiteral("Confirm Drop Table"),
                       QStringLiteral("Drop the table %1 and all its data?").arg(table)))
        return;
    TableView::closeTable(table);
    try {
        ::dropTable(*UtilityDB().db, table);
        closeWindowsOfTable(table);
    } catch (const TavError &e) {
        showFailure(e);
    }
    refill();
}

void DatabaseForm::closeWindowsOfTable(const QString &table)
{
    // Left open, the structure window would change a table that is no longer
    // there, and an index list would list what went with it. (The table view
    // and its import closed before the drop.)
    if (TavDBTableStructure *structure = TavDBTableStructure::instance();
        structure && structure->table().compare(table, Qt::CaseInsensitive) == 0)
        structure->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = dynamic_cast<DatabaseForm *>(w);
            form && form->m_kind == Kind::Indexes && form->m_indexTable.compare(table, Qt::CaseInsensitive) == 0)
            form->close();
}

void DatabaseForm::createTable()
{
    if (refusedOnDbaseFolder(QStringLiteral("Create Table"))) return;
    if (!UtilityDB().isOpen()) return;
    const std::optional<QString> name = Msg::input(QStringLiteral("Create New Table"), QStringLiteral("Table name"));
    if (!name || name->isEmpty()) return;
    try {
        ::createTable(*UtilityDB().db, *name);
    } catch (const TavError &e) {
        showFailure(e);
        return;
    }
    refill();
}

void DatabaseForm::copyAndPasteStructure()
{
    if (refusedOnDbaseFolder(QStringLiteral("Copy and Paste Structure"))) return;
    const QString source = selectedTable();
    if (source.isEmpty() || !UtilityDB().isOpen()) return;
    const std::optional<QString> answer =
            Msg::input(QStringLiteral("New TableDef Name"), QStringLiteral("New Table Name : "));
    // The name without the blanks typed around it: the window finds every
    // table by its trimmed name, so a name keeping them could never be
    // opened, listed or dropped from here.
    const QString name = answer ? answer->trimmed() : QString();
    if (name.isEmpty()) return;
    if (listedTableNames(*UtilityDB().db).contains(name)) {
        Msg::show(QStringLiteral("Table Already Exists"), name + QStringLiteral(" Already Exists!"),
                  MsgIcon::Exclamation);
        return;
    }
    try {
        copyTableStructure(*UtilityDB().db, source, name);
    } catch (const TavError &e) {
        showFailure(e);
        return;
    }
    refill();
}

void DatabaseForm::listFieldNames()
{
    if (refusedOnDbaseFolder(QStringLiteral("List Field Names"))) return;
    const QString table = selectedTable();
    if (table.isEmpty() || !UtilityDB().isOpen()) return;
    QString text;
    try {
        text = fieldNamesText(*UtilityDB().db, table);
    } catch (const TavError &e) {
        showFailure(e);
        return;
    }
    Msg::input(QStringLiteral("Field List"), QStringLiteral("Field List"), text);
}

void DatabaseForm::copyData()
{
    if (refusedOnDbaseFolder(QStringLiteral("Copy Data"))) return;
    if (!UtilityDB().isOpen()) return;
    // The dialog opens on "*.MDB", never on the file chosen before, so Enter
    // alone names no file to overwrite; a name typed without an extension
    // takes ".MDB", so the copy shows in every later *.MDB dialog.
    const QString target =
            chooseUtilityFile(this, {QStringLiteral("Select Path To New Database To Create"), QStringLiteral("*.MDB"),
                                     true, false, QStringLiteral("*.MDB"), QStringLiteral("MDB")});
    if (target.isEmpty()) return;
    const QString title = QStringLiteral("Copy Data");
    if (!namesOneFile(target)) {
        Msg::show(title, QStringLiteral("%1 does not name one file.").arg(target), MsgIcon::Exclamation);
        return;
    }
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(UtilityDB().db->path()).absoluteFilePath()) {
        Msg::show(title, QStringLiteral("%1 is the open database: choose a new file.").arg(target),
                  MsgIcon::Exclamation);
        return;
    }
    if (QFileInfo::exists(target)) {
        if (Msg::show(QStringLiteral("Confirm Overwrite"), QStringLiteral("Over writing ") + target, MsgIcon::Question,
                      MsgButtons::YesNo) != vbYes)
            return;
        // A database a program is logged in to is never deleted under it:
        // that program would go on writing into a file no longer there.
        try {
            Sessions::refuseReplacingInUse(target);
        } catch (const TavError &) {
            Msg::show(title, QStringLiteral("%1 is in use by another program: choose another file.").arg(target),
                      MsgIcon::Exclamation);
            return;
        }
        if (!QFile::remove(target)) {
            Msg::show(title, QStringLiteral("%1 could not be deleted.").arg(target), MsgIcon::Exclamation);
            return;
        }
        QFile::remove(target + QStringLiteral("-wal"));
        QFile::remove(target + QStringLiteral("-shm"));
    }
    WaitCursor wait;
    try {
        copyAllData(*UtilityDB().db, target);
        wait.off();
    } catch (const TavError &e) {
        wait.off();
        handleFailure(e, QStringLiteral("Tav Utils Copy Data"));
    }
}

void DatabaseForm::closeEvent(QCloseEvent *event)
{
    if (formTag(this) == kMainTag) {
        closeWorkingWindows();
        closeUtilityDatabase();
    }
    QMainWindow::closeEvent(event);
}

void DatabaseForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    fitGrid();
}

bool DatabaseForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) fitGrid();
    return QMainWindow::eventFilter(watched, event);
}

// The grid takes the client area below the buttons, less a margin at the right.
void DatabaseForm::fitGrid()
{
    if (isMinimized() || !centralWidget()) return;
    m_grid->resize(qMax(0, centralWidget()->width() - twipsToPixels(200)),
                   qMax(0, centralWidget()->height() - m_grid->y() - twipsToPixels(60)));
}
