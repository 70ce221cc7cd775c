#include "forms/TableView.h"

#include "forms/ImportDataForm.h"

#include "core/DatabaseTables.h"
#include "core/DbaseFolder.h"
#include "core/UtilityState.h"

#include "db/database.h"
#include "db/field_info.h"
#include "db/sql_names.h"
#include "db/recordset.h"
#include "ui/MdiChild.h"
#include "ui/RecordBinder.h"
#include "ui/RecordsetModel.h"
#include "ui/msg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

namespace {

QPointer<TableView> &theView()
{
    static QPointer<TableView> view;
    return view;
}

} // namespace

TableView::TableView(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TableView"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Table"));
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    // Exit carries its picture as the utility's other windows' Exit does; Import
    // Data shows its caption alone, which a picture beside it would cut at the
    // width it was laid out at.
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    placeTwips(exit, 0, 120, 1332, 852);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    m_import = new QPushButton(QStringLiteral("Import Data"), this);
    m_import->setObjectName(QStringLiteral("Command1"));
    placeTwips(m_import, 1320, 120, 1332, 852);
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (!m_readOnly && UtilityDB().isOpen()) openImportData(this, *UtilityDB().db, m_table);
    });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    placeTwips(m_grid, 0, 1080, 5772, 5292);
    m_grid->installEventFilter(this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Data1"));
    m_count->setFrameShape(QFrame::Panel);
    m_count->setFrameShadow(QFrame::Sunken);
    placeTwips(m_count, 1080, 6372, 2052, 276);
    m_model = new RecordsetModel(this);
    m_model->setEditing(true, true, true);
    m_dbaseModel = new QStandardItemModel(this);
    resizeTwips(this, 5760, 6408);
    // It opens where it was laid out, right of and below the screen's corner.
    moveFormTwips(this, 3816, 2388);
}

TableView::~TableView() { m_model->setRecordset(nullptr); }

TableView *TableView::instance() { return theView().data(); }

void TableView::open(const QString &table)
{
    Database &db = *UtilityDB().db;
    const QString source = tableViewSource(db, table);
    if (!theView()) theView() = new TableView;
    theView()->show(table, source);
}

void TableView::openDbase(const QString &table)
{
    if (!theView()) theView() = new TableView;
    theView()->showDbase(table);
}

void TableView::showDbase(const QString &table)
{
    const ImportSource source = readDbaseTable(UtilityDB().dbaseFolder, table);
    m_model->submitRow();
    m_model->setRecordset(nullptr);
    m_rs.reset();
    m_readOnly = true;
    m_import->hide();
    m_table = table;
    setFormTag(this, table);
    m_dbaseModel->clear();
    m_dbaseModel->setColumnCount(int(source.fields.size()));
    m_dbaseModel->setHorizontalHeaderLabels(source.fields);
    for (const std::vector<Variant> &record : source.records) {
        QList<QStandardItem *> row;
        for (const Variant &value : record) {
            auto *cell = new QStandardItem(value.isNull() ? QString() : value.toText());
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            row << cell;
        }
        m_dbaseModel->appendRow(row);
    }
    m_grid->setModel(m_dbaseModel);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_count->setText(QString::number(source.records.size()));
    setWindowTitle(table);
    QWidget::show();
    raise();
    activateWindow();
}

void TableView::show(const QString &table, const QString &source)
{
    m_readOnly = false;
    m_import->show();
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_model->submitRow();
    m_model->setRecordset(nullptr);
    m_rs.reset();
    m_rs = std::make_unique<Recordset>(*UtilityDB().db, source, RecordsetType::Dynaset);
    m_table = table;
    setFormTag(this, table);
    if (!m_rs->eof()) {
        m_rs->moveLast();
        m_rs->moveFirst();
    }
    // Every field can be typed into but an automatic number.
    const std::vector<FieldInfo> fields = tableFields(*UtilityDB().db, sqlName(table));
    std::vector<GridColumn> columns;
    for (int i = 0; i < m_rs->fieldCount(); ++i) {
        const QString name = m_rs->field(i).name();
        const FieldInfo *info = findField(fields, name);
        columns.push_back(GridColumn::of(name, name, 0, true, info && info->counter));
    }
    m_model->setColumns({});
    m_model->setRecordset(m_rs.get());
    m_model->setColumns(std::move(columns));
    m_grid->setModel(m_model);
    m_model->apply(m_grid);
    m_count->setText(QString::number(m_rs->recordCount()));
    setWindowTitle(source);
    QWidget::show();
    raise();
    activateWindow();
}

void TableView::closeTable(const QString &table)
{
    // The table is about to be dropped with its data: a row it refused goes too.
    if (theView() && theView()->m_table.compare(table, Qt::CaseInsensitive) == 0) closeAll();
}

void TableView::closeAll()
{
    if (!theView()) return;
    // The database the view shows is being closed: a row the table refused
    // (the clerk has just been told why) goes with it, and the view too.
    if (!theView()->close()) {
        theView()->m_model->revertRow();
        theView()->close();
    }
}

void TableView::deleteCurrentRow()
{
    if (m_readOnly) return;
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row == m_model->newRowLine()) return;
    if (!Msg::question(QStringLiteral("Delete Record"), QStringLiteral("Delete this record from %1?").arg(m_table)))
        return;
    if (m_model->deleteRow(row)) m_count->setText(QString::number(m_rs->recordCount()));
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            deleteCurrentRow();
            return true;
        }
        // Escape drops the edits of the row not yet written: a row the table
        // will not take (a value its unique index already holds) would else
        // keep the window from closing.
        if (key == Qt::Key_Escape && m_model->rowBinder() && m_model->rowBinder()->isDirty()) {
            m_model->revertRow();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TableView::closeEvent(QCloseEvent *event)
{
    if (m_model->isLive() && !m_model->submitRow()) {
        event->ignore();
        return;
    }
    m_model->setRecordset(nullptr);
    m_rs.reset();
    QWidget::closeEvent(event);
}

void TableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized()) return;
    // The window's size is its inside (its frame not counted): the grid keeps
    // the width less 200 twips and leaves room below it for the row count.
    m_grid->resize(qMax(0, width() - twipsToPixels(200)), qMax(0, height() - twipsToPixels(1080 + 400)));
    m_count->move(m_count->x(), m_grid->y() + m_grid->height());
}
