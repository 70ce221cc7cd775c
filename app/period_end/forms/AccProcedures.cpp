#include "period_end/forms/AccProcedures.h"

#include "period_end/core/AgeAccounts.h"
#include "period_end/core/CalendarFlags.h"
#include "period_end/core/YearEndClose.h"
#include "period_end/forms/RecalculateModules.h"
#include "ledger_reports/forms/CustomersReports.h"
#include "masters/forms/RtClick.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/CalendarService.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/GetPostingPeriod.h"
#include "shell/forms/TavDIMain.h"
#include "shell/keys.h"

#include "base/product.h"
#include "base/tav_error.h"
#include "ui/RecordsetModel.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/vbdate.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace {

const QString kInstance = keys::mainmenu::AccProceduresForm.toString();
// The calendar row (its ID) that a grid row shows.
constexpr int kRowIdRole = Qt::UserRole + 1;
const char *const kHeadings[5] = {"", "Debtors", "Creditors", "General Ledger", "Stock"};
const int kWidths[5] = {1450, 700, 800, 1400, 700};

} // namespace

AccProcedures::AccProcedures(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kInstance, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Routine Procedures"));
    setFormFont(this, 8.25);
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 120, 120, 1300, 480);
    connect(exit, &QPushButton::clicked, this, &AccProcedures::Exit_Click);

    auto *label = new QLabel(QStringLiteral("Periods closed to further postings are marked with"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: red"));
    placeTwips(label, 1600, 200, 4300, 300);
    auto *marker = new QLabel(this);
    marker->setObjectName(QStringLiteral("Picture1"));
    marker->setPixmap(style()->standardIcon(QStyle::SP_DialogNoButton).pixmap(16, 16));
    placeTwips(marker, 6000, 160, 400, 400);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setColumnCount(5);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    // The designed widths, widened where a heading, or the month column's
    // longest month and year, needs more.
    QStringList headings;
    for (int c = 0; c < 5; ++c) {
        headings << QString::fromLatin1(kHeadings[c]);
        int twips = headingWidthTwips(m_grid, headings.last(), kWidths[c]);
        if (c == 0)
            for (int month = 1; month <= 12; ++month)
                twips = cellWidthTwips(m_grid, QLocale().toString(QDate(2000, month, 1), QStringLiteral("MMMM yyyy")),
                                       twips);
        m_grid->setColumnWidth(c, twipsToPixels(twips));
    }
    m_grid->setHorizontalHeaderLabels(headings);
    // The grid shows its columns whole, beside room for an upright scroll bar:
    // where widened columns need more than its designed width, the grid, the
    // window and the controls beside the grid grow to the right by as much.
    const int gridPixels = twipsToPixels(5400);
    const int neededPixels = wholeColumnsWidth(m_grid);
    const double extra = neededPixels > gridPixels ? pixelsToTwips(neededPixels - gridPixels) : 0.0;
    placeTwips(m_grid, 120, 720, 5400 + extra, kHeightTwips - 840);
    resizeTwips(this, kWidthTwips + extra, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips + extra), twipsToPixels(kHeightTwips));
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row < 0 || column < 1) return;
        m_currentRow = row + 1;
        m_currentColumn = column;
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { Grid1_DblClick(row + 1, column); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this] { Grid1_DblClick(0, 0); });

    const double right = 5700 + extra;
    const double width = kWidthTwips - 5700 - 120;
    auto button = [this](QWidget *parent, const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromLatin1(text), parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto *calendar = button(this, "BFinancialCalendar", "Financial Calendar");
    placeTwips(calendar, right, 720, width, 420);
    connect(calendar, &QPushButton::clicked, this, &AccProcedures::BFinancialCalendar_Click);
    auto *close = button(this, "btnClosePreviousYear", "Close Off Income / Expense");
    placeTwips(close, right, 1240, width, 420);
    connect(close, &QPushButton::clicked, this, &AccProcedures::btnClosePreviousYear_Click);

    auto *recalc = new QGroupBox(QStringLiteral("&Recalculate"), this);
    recalc->setObjectName(QStringLiteral("FrameRecalculate"));
    placeTwips(recalc, right, 1800, width, 2200);
    const struct {
        const char *name, *text;
        RecalcModule module;
    } modules[] = {{"DebtorsRecalc", "&Debtors", RecalcModule::Debtors},
                   {"CreditorsRecalc", "&Creditors", RecalcModule::Creditors},
                   {"LedgerRecalc", "&General Ledger", RecalcModule::GeneralLedger},
                   {"StockRecalc", "&Stock", RecalcModule::Stock}};
    double top = 300;
    for (const auto &m : modules) {
        auto *b = button(recalc, m.name, m.text);
        placeTwips(b, 240, top, width - 480, 400);
        const RecalcModule module = m.module;
        connect(b, &QPushButton::clicked, this, [module] { RecalculateModules::prepare(module); });
        top += 460;
    }

    auto *ageing = new QGroupBox(QStringLiteral("Recalculate Aging"), this);
    ageing->setObjectName(QStringLiteral("FrameAging"));
    placeTwips(ageing, right, 4100, width, 2300);
    auto *debtors = button(ageing, "DebtorsAging", "Debtors");
    placeTwips(debtors, 240, 300, width - 480, 400);
    connect(debtors, &QPushButton::clicked, this, &AccProcedures::DebtorsAging_Click);
    auto *creditors = button(ageing, "CreditorsAging", "Creditors");
    placeTwips(creditors, 240, 760, width - 480, 400);
    connect(creditors, &QPushButton::clicked, this, &AccProcedures::CreditorsAging_Click);
    m_gauge = new QProgressBar(ageing);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setTextVisible(false);
    placeTwips(m_gauge, 240, 1300, width - 480, 200);
    m_progress = new QLabel(ageing);
    m_progress->setObjectName(QStringLiteral("AgingProgress"));
    m_progress->setAlignment(Qt::AlignCenter);
    placeTwips(m_progress, 240, 1560, width - 480, 500);
    m_progress->setWordWrap(true);

    fillGrid();
    // The calendar window may have changed the calendar (a New Year roll-over,
    // an edited row): the grid is read again each time this window becomes the
    // active sub-window, as well as when it is a top-level window (event()).
    if (QMdiArea *area = FormRegistry::global().mdiArea()) onFormActivate(area, this, [this] { fillGrid(); });
}

AccProcedures *AccProcedures::open()
{
    const bool wasOpen = FormRegistry::global().isOpen(kInstance);
    // An empty financial calendar is warned of; the window opens all the same,
    // with an empty grid.
    if (!wasOpen) CheckFinancialCalendarExists(kInstance);
    auto *w = FormRegistry::global().instance<AccProcedures>(kInstance, PrimaryDBPtr());
    w->showForm();
    // A fixed border with no minimise or maximise button, only the close box,
    // in the middle of the main window when it opens.
    setFormFrame(w, FormBorder::FixedDialog, FrameButtons::None);
    if (!wasOpen) centreInMainWindow(w);
    return w;
}

void AccProcedures::fillGrid()
{
    const std::vector<CalendarPeriod> periods = calendarService().current();
    const QPixmap marker = style()->standardIcon(QStyle::SP_DialogNoButton).pixmap(16, 16);
    m_grid->setRowCount(int(periods.size()));
    for (int r = 0; r < int(periods.size()); ++r) {
        const CalendarPeriod &p = periods[size_t(r)];
        m_grid->setRowHeight(r, twipsToPixels(400));
        const QString month = p.endDate ? QLocale().toString(p.endDate->toQDate(), QStringLiteral("MMMM yyyy")) : QString();
        auto *heading = new QTableWidgetItem(month);
        heading->setData(kRowIdRole, qlonglong(p.id));
        heading->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(r, 0, heading);
        for (int c = 1; c <= 4; ++c) {
            auto *cell = new QTableWidgetItem;
            cell->setData(kRowIdRole, qlonglong(p.id));
            const bool open = p.isOpenFor(kCalendarModules[c - 1]);
            if (!open) cell->setIcon(QIcon(marker));
            cell->setData(Qt::AccessibleTextRole, open ? QStringLiteral("open") : QStringLiteral("closed"));
            m_grid->setItem(r, c, cell);
        }
    }
}

void AccProcedures::toggleCell(int row, int column)
{
    if (row < 1 || row > m_grid->rowCount() || column < 1 || column > 4) return;
    const QTableWidgetItem *cell = m_grid->item(row - 1, column);
    if (!cell) return;
    // The row the clerk sees, even when another clerk's new financial year has
    // since given its period number to another month.
    const std::int64_t rowId = cell->data(kRowIdRole).toLongLong();
    try {
        togglePeriodFlag(*m_db, calendarService(), rowId, kCalendarModules[column - 1]);
    } catch (const std::exception &e) {
        Msg::show(QString(), QString::fromUtf8(e.what()));
    }
    fillGrid();
}

void AccProcedures::Grid1_DblClick(int row, int column)
{
    if (row >= 1 && column >= 1) {
        toggleCell(row, column);
        return;
    }
    toggleCell(m_currentRow, m_currentColumn);
}

void AccProcedures::mousePressEvent(QMouseEvent *e)
{
    // The right button on the window's background shows the context menu with
    // no Tag (a context that offers no item shows no menu).
    if (e->button() == Qt::RightButton) {
        RtClick::showFor(QString(), this, e->globalPosition().toPoint());
        return;
    }
    MdiChild::mousePressEvent(e);
}

bool AccProcedures::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) fillGrid();
    return MdiChild::event(e);
}

void AccProcedures::setStep(const QString &text)
{
    m_progress->setText(text);
    m_progress->repaint();
}
void AccProcedures::setRange(int minimum, int maximum) { m_gauge->setRange(minimum, maximum); }
void AccProcedures::setValue(int value)
{
    m_gauge->setValue(value);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AccProcedures::Exit_Click()
{
    // Exit closes the financial calendar list and the configuration menu too,
    // whichever window opened the list (the window's close box closes this
    // window alone).
    if (auto *list = FormRegistry::global().find<SalesAgents>(
                listKindInfo(ListKind::FinancialCalendar).instance.toString()))
        list->close();
    FormRegistry::global().close(keys::mainmenu::SetUpMenuInstance.toString());
    close();
}

void AccProcedures::BFinancialCalendar_Click() { ShowFinancialCalendar(true); }

namespace {

// The filters the clerk left on the ledger's report selection window when it
// is open; a window not open filters nothing.
AgeingReportFilters procedureAgeingFilters(bool customers)
{
    using ledger_reports::CustomersReports;
    AgeingReportFilters f;
    const QString name =
            CustomersReports::instanceName(customers ? ledger_reports::ReportMode::Customers
                                                     : ledger_reports::ReportMode::Suppliers);
    const auto *reports = FormRegistry::global().find<CustomersReports>(name);
    if (!reports) return f;
    const ledger_reports::ReportCriteria c = reports->criteria();
    f.area = c.area;
    f.category = c.category;
    f.rep = c.agent;
    f.department = c.department;
    // "Single supplier only" narrows the run to the supplier in the account
    // box; on the journal panel the same box is "Creditors Journals" and the
    // account box is hidden: it names no supplier there.
    if (!customers && c.singleCustomer && c.panel != ledger_reports::ReportPanel::JournalSettings)
        f.supplierCode = c.accountCode.trimmed();
    return f;
}

} // namespace

void AccProcedures::runAgeing(bool customers)
{
    const AgeingReportFilters filters = procedureAgeingFilters(customers);
    WaitCursor wait;
    FullAgeingResult r;
    try {
        r = RunFullAgeing(*m_db, calendarService(), currentCompanySettings(),
                          customers ? AgeingLedger::Debtors : AgeingLedger::Creditors, vb::Date::today(), filters,
                          *this);
    } catch (const std::exception &e) {
        r.failure = MsgRequest{QString(), QString::fromUtf8(e.what()), MsgIcon::None, MsgButtons::OK};
    }
    wait.off();
    m_gauge->setValue(0);
    if (r.error) Msg::show(*r.error);
    if (r.failure) Msg::show(*r.failure);
    for (const MsgRequest &note : r.run.notes) Msg::show(note);
}

void AccProcedures::DebtorsAging_Click() { runAgeing(true); }
void AccProcedures::CreditorsAging_Click() { runAgeing(false); }

void AccProcedures::btnClosePreviousYear_Click()
{
    const QString company = programState().CurrentCompanyCode;
    // A failure shows its description (without the error's number) under the
    // program's title; the close's transaction has rolled back by then, so no
    // entry of it remains.
    auto failed = [](const std::exception &e) {
        const auto *error = dynamic_cast<const TavError *>(&e);
        Msg::show(product::Title.toString(), error ? error->description() : QString::fromUtf8(e.what()), MsgIcon::None,
                  MsgButtons::OK);
    };
    try {
        if (auto refusal = yearEndCloseRefusal(*m_db, calendarService(), company)) {
            Msg::show(*refusal);
            return;
        }
    } catch (const std::exception &e) {
        failed(e);
        return;
    }
    if (Msg::show(yearEndCloseQuestion()) != vbYes) return;
    WaitCursor wait;
    YearEndCloseResult r;
    try {
        r = CloseOffIncomeExpense(*m_db, calendarService(), company, programState().CurrentUserName);
    } catch (const std::exception &e) {
        wait.off();
        failed(e);
        return;
    }
    wait.off();
    if (r.refusal) {
        Msg::show(*r.refusal);
        return;
    }
    if (r.retainedWritten) Msg::show(balancesTransferred(r.transferred));
    Msg::show(closeOffSuccessful());
}
