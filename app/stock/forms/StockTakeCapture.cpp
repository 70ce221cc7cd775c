#include "stock/forms/StockTakeCapture.h"

#include "stock/messages.h"

#include "shell/forms/TavDIMain.h"
#include "printing/reports/stocktake_sheets.h"

#include "db/database.h"
#include "db/statement.h"
#include "shell/core/program_state.h"
#include "ui/RecordsetModel.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/parse.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kName = QStringLiteral("StockTakeCapture");

// The columns shown, by field name; only the count is typed.
struct GridColumn {
    const char *field;
    const char *caption;
    int widthTwips;
};
constexpr GridColumn kColumns[] = {{"Code", "Code", 1500},
                                   {"Name", "Name", 2500},
                                   {"UNIT", "UNIT", 500},
                                   {"QtyInStock", "QtyInStock", 1000},
                                   {"StockCount", "StockCount", 1000},
                                   {"Posted", "Posted", 700}};
constexpr int kCountColumn = 4;
// The room the grid leaves in the window's height (the buttons and boxes above
// it, the gauge below), and the gauge's place from the window's bottom.
constexpr int kGridRoomTwips = 1680;
constexpr int kGaugeFromBottomTwips = 480;
constexpr int kGaugeHeightTwips = 240;

// A quantity or count as its cell shows it: the regional decimal separator,
// as the count typed into the cell is read back.
QString numberText(const Variant &v) { return v.isNull() ? QString() : vb::CStr(Variant(v.toDouble())); }

} // namespace

StockTakeCapture::StockTakeCapture(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kName, parent), m_db(std::move(db)), m_company(programState().CurrentCompanyCode)
{
    setCaption(QStringLiteral("Stock Take Capture"));
    // The picture buttons along the top, 852 twips square, wider where a
    // caption needs it. The count sheets and the reconciliation come with the
    // stock reports: their long captions stand whole on two buttons, one above
    // the other; the boxes and the window make room.
    auto button = [this](const char *name, const char *text) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(text));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    auto widthFor = [](std::initializer_list<QToolButton *> buttons) {
        int pixels = 0;
        for (QToolButton *b : buttons) pixels = std::max(pixels, b->sizeHint().width());
        return std::max(852.0, pixelsToTwips(pixels) + 120);
    };
    QToolButton *exit = button("Exit", "E&xit");
    m_writeOff = button("WriteOff", "&Write Off");
    QToolButton *sheets = button("PrintStockTakeButton", "Print Stock Count Report");
    QToolButton *recon = button("PrintReconButton", "Print Stock Take Recon");
    double left = 120;
    for (QToolButton *b : {exit, m_writeOff}) {
        const double width = widthFor({b});
        placeTwips(b, left, 120, width, 852);
        left += width + 48;
    }
    const double printWidth = widthFor({sheets, recon});
    placeTwips(sheets, left, 120, printWidth, 411);
    placeTwips(recon, left, 561, printWidth, 411);
    connect(sheets, &QToolButton::clicked, this, &StockTakeCapture::PrintStockTakeButton_Click);
    connect(recon, &QToolButton::clicked, this, &StockTakeCapture::PrintReconButton_Click);
    connect(exit, &QToolButton::clicked, this, &StockTakeCapture::Exit_Click);
    connect(m_writeOff, &QToolButton::clicked, this, &StockTakeCapture::WriteOff_Click);

    auto field = [this](const char *name, const char *labelText, double x, double top) {
        auto *l = new QLabel(QString::fromLatin1(labelText), this);
        placeTwips(l, x, top, 1380, 315);
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        placeTwips(e, x + 1420, top, 1200, 315);
        return e;
    };
    const double fieldsLeft = left + printWidth + 150;
    m_branch = field("BranchCode", "Branch Code", fieldsLeft, 120);
    m_id = field("StockTakeID", "Stock Take ID", fieldsLeft, 540);
    m_type = field("ProductType", "Product Type", fieldsLeft + 2720, 120);
    m_date = field("StockTakeDate", "Stock Take Date", fieldsLeft + 2720, 540);
    const double width = std::max<double>(kWidthTwips, fieldsLeft + 2720 + 2620 + 132);
    resizeTwips(this, width, kHeightTwips);

    m_grid = new QTableWidget(0, int(std::size(kColumns)), this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    placeTwips(m_grid, 120, 1080, width - 360, kHeightTwips - kGridRoomTwips);
    // The write-off's progress, under the grid and as wide.
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setTextVisible(false);
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    placeTwips(m_gauge, 120, kHeightTwips - kGaugeFromBottomTwips, width - 360, kGaugeHeightTwips);
    QStringList headers;
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        headers << QString::fromLatin1(kColumns[c].caption);
        m_grid->setColumnWidth(c, twipsToPixels(headingWidthTwips(m_grid, headers.last(), kColumns[c].widthTwips)));
    }
    m_grid->setHorizontalHeaderLabels(headers);
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_loading && item->column() == kCountColumn) saveCount(item->row());
    });
}

StockTakeCapture *StockTakeCapture::retrieve(const std::shared_ptr<Database> &db, const StockTakeSelection &selection)
{
    const bool wasOpen = FormRegistry::global().isOpen(kName);
    auto *form = FormRegistry::global().instance<StockTakeCapture>(kName, db);
    form->load(selection);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::Sizable, FrameButtons::Minimise);
        centreInMainWindow(form);
    }
    return form;
}

void StockTakeCapture::load(const StockTakeSelection &selection)
{
    m_selection = selection;
    const StockTakeState state = stockTakeState(*m_db, m_company, selection);
    auto star = [](const QString &text) { return text.trimmed().isEmpty() ? QStringLiteral("*") : text; };
    m_id->setText(star(selection.id));
    m_branch->setText(star(selection.branch));
    m_type->setText(star(selection.productGroup));
    m_date->setText(state.date ? vb::Format(Variant(*state.date), QStringLiteral("Short Date")) : QStringLiteral(" "));
    // Counted and written off one take at a time: a selection without an ID
    // (every take of the company) is for viewing only.
    const bool editable = state.rows > 0 && !state.anyPosted && !selection.id.trimmed().isEmpty();
    m_writeOff->setEnabled(editable);

    m_loading = true;
    m_grid->setRowCount(0);
    const StockTakeQuery q = stockTakeQuery(m_company, selection);
    Statement s(*m_db, q.sql);
    s.bindAll(q.binds);
    while (s.step()) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            const Variant v = s.value(s.columnIndex(QString::fromLatin1(kColumns[c].field)));
            auto *item = new QTableWidgetItem(c == 3 || c == kCountColumn ? numberText(v) : v.toText());
            if (c != kCountColumn || !editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(row, c, item);
        }
        m_grid->item(row, 0)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(s.readInt64(0)));
    }
    m_loading = false;
}

void StockTakeCapture::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    // The grid follows the window: 360 twips narrower and as much shorter as the
    // buttons and boxes above it and the gauge below need; the gauge keeps to
    // the bottom, as wide as the grid.
    if (m_grid)
        m_grid->resize(std::max(0, width() - twipsToPixels(360)),
                       std::max(0, height() - twipsToPixels(kGridRoomTwips)));
    if (m_gauge)
        m_gauge->setGeometry(m_grid ? m_grid->x() : twipsToPixels(120), height() - twipsToPixels(kGaugeFromBottomTwips),
                             std::max(0, width() - twipsToPixels(360)), twipsToPixels(kGaugeHeightTwips));
}

bool StockTakeCapture::canWriteOff() const { return m_writeOff->isEnabled(); }

void StockTakeCapture::saveCount(int row)
{
    const QString text = m_grid->item(row, kCountColumn)->text().trimmed();
    const Variant key(static_cast<long long>(m_grid->item(row, 0)->data(Qt::UserRole).toLongLong()));
    double number = 0;
    Variant count = Variant::null();
    if (!text.isEmpty()) {
        if (!vb::TryParseNumber(text, number)) {
            // No number: refused, the row keeps the count it had (never 0 to be written off).
            Msg::show(StockMessages::countNotANumber());
            count = m_db->scalar(QStringLiteral("SELECT StockCount FROM StockTake WHERE rowid = ? AND CompanyCode = ?"),
                                 {key, m_company});
            m_loading = true;
            m_grid->item(row, kCountColumn)->setText(numberText(count));
            m_loading = false;
            return;
        }
        count = Variant(number);
    }
    const int saved =
            m_db->execute(QStringLiteral("UPDATE StockTake SET StockCount = ? WHERE rowid = ? AND CompanyCode = ? AND "
                                         "Posted = 0"),
                          {count, key, m_company});
    if (saved == 0) {
        // Written off meanwhile (by another clerk): the count is not kept, so
        // it is not shown as kept either; the take is shown again as stored,
        // for viewing only. Once the grid has let go of the cell's editor:
        // the reload rebuilds the grid.
        const Variant id = m_db->scalar(
                QStringLiteral("SELECT StockTakeID FROM StockTake WHERE rowid = ? AND CompanyCode = ? AND Posted <> 0"),
                {key, m_company});
        QMetaObject::invokeMethod(
                this,
                [this, id] {
                    if (!id.isNull()) Msg::show(StockMessages::stockTakeCountNotSaved(id.toText()));
                    load(m_selection);
                },
                Qt::QueuedConnection);
        return;
    }
    m_loading = true;
    m_grid->item(row, kCountColumn)->setText(numberText(count));
    m_loading = false;
}

StockTakeReportCriteria StockTakeCapture::reportCriteria() const
{
    return {m_company, m_branch->text(), m_type->text(), m_id->text()};
}

void StockTakeCapture::PrintStockTakeButton_Click() { PrintStockTakeSheets(m_db, reportCriteria()); }

void StockTakeCapture::PrintReconButton_Click() { PrintStockTakeReconciliation(m_db, reportCriteria()); }

void StockTakeCapture::WriteOff_Click()
{
    // A count still being typed is saved first.
    m_grid->setCurrentCell(-1, -1);
    vb::Date date;
    if (!Locale::parseShortDate(m_date->text().trimmed(), date)) {
        Msg::show(StockMessages::noValidStockTakeDate());
        return;
    }
    if (Msg::show(StockMessages::confirmWriteOff()) != vbYes) return;
    WaitCursor wait;
    const WriteOffResult r = writeOffStockTake(*m_db, m_company, m_selection, date, [this](int done, int total) {
        m_gauge->setMaximum(std::max(1, total));
        m_gauge->setValue(done);
        m_gauge->repaint();
    });
    wait.off();
    for (const MsgRequest &n : r.notices) Msg::show(n);
    if (r.refusal) {
        Msg::show(*r.refusal);
        // Written off by another clerk: the window shows the take as it now
        // stands, for viewing only.
        if (r.writtenOffMeanwhile) load(m_selection);
        return;
    }
    for (const MsgRequest &w : r.warnings) Msg::show(w);
    Msg::show(StockMessages::writeOffDone());
    formWindow(this)->close();
}

void StockTakeCapture::Exit_Click() { formWindow(this)->close(); }
