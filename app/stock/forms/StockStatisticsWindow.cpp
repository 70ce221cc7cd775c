#include "stock/forms/StockStatisticsWindow.h"

#include "stock/keys.h"

#include "masters/core/ContextTable.h"
#include "masters/forms/RtClick.h"
#include "shell/forms/TavDIMain.h"

#include "db/database.h"
#include "db/recordset.h"
#include "shell/core/CompanySettings.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/RecordBinder.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ks = keys::stock;

namespace {

constexpr int kRowTop = 360;    // the first figure's top within a frame
constexpr int kRowHeight = 300; // one period
constexpr int kFrameTop = 540;
// Wide enough for the title "Current Year Budget" in the bold form font.
constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = kRowTop + 12 * kRowHeight + 120;
constexpr int kFrameLefts[4] = {1440, 3420, 5400, 7380};

QLabel *figureLabel(QWidget *parent, const QString &name, int i)
{
    QLabel *l = makeLabel(parent, QStringLiteral("%1_%2").arg(name).arg(i), QString(), 120, kRowTop + i * kRowHeight,
                          kFrameWidth - 240, 270);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

} // namespace

StockEnquirySteps &stockEnquirySteps()
{
    static StockEnquirySteps steps;
    return steps;
}

StockStatisticsWindow::StockStatisticsWindow(StatisticsKind kind, const QString &formName, std::shared_ptr<Database> db,
                                             QWidget *parent)
        : MdiChild(formName, parent), m_kind(kind), m_db(std::move(db)), m_binder(std::make_unique<RecordBinder>())
{
    setCaption(kind == StatisticsKind::Sales ? ks::SalesStatsDesignCaption.toString()
                                             : ks::PurchStatsDesignCaption.toString());
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    buildControls();
    m_binder->setErrorLocation(formName + QStringLiteral(" StatsData1"));
    // A budget box left empty holds a budget of 0.
    m_binder->setValidateHook([this](RecordBinder::SaveReason) {
        for (QLineEdit *b : m_budget)
            if (b->text().trimmed().isEmpty()) b->setText(QStringLiteral("0"));
        return true;
    });
    // The sales window moves on with Enter; the purchases window has no key handling.
    if (kind == StatisticsKind::Sales) EnterAsTab::installOnForm(this);
}

StockStatisticsWindow::~StockStatisticsWindow() = default;

void StockStatisticsWindow::buildControls()
{
    const bool sales = m_kind == StatisticsKind::Sales;
    auto label = [this](const char *name, const QString &text, int l, int t, int w) {
        return makeLabel(this, QLatin1String(name), text, l, t, w, 270);
    };
    label("Label1", QStringLiteral("Code"), 120, 120, 540);
    m_codeLabel = label("Label4", QString(), 720, 120, 2040);
    m_codeLabel->setFrameShape(QFrame::StyledPanel);
    label("Label2", QStringLiteral("Name"), 2880, 120, 540);
    m_nameLabel = label("Label5", QString(), 3480, 120, 5040);
    m_nameLabel->setFrameShape(QFrame::StyledPanel);
    label("Label3", QStringLiteral("Period"), 120, kFrameTop + 120, 1200);
    for (int i = 0; i < kStatisticsPeriods; ++i) {
        m_period[size_t(i)] = label(QStringLiteral("Period_%1").arg(i).toLatin1().constData(), QString(), 120,
                                    kFrameTop + kRowTop + i * kRowHeight, 1260);
    }

    const QString titles[4] = {QStringLiteral("Current Year Actual"), QStringLiteral("Current Year &Budget"),
                               QStringLiteral("Previous Year 1"), QStringLiteral("Previous Year 2")};
    const QString names[4] = {sales ? QStringLiteral("Frame3D1") : QStringLiteral("CurrentYearSales"),
                              QStringLiteral("Frame3D2"), QStringLiteral("Frame3D3"), QStringLiteral("Frame3D4")};
    for (int f = 0; f < 4; ++f) {
        QGroupBox *frame = makeFrame(this, names[f], titles[f], kFrameLefts[f], kFrameTop, kFrameWidth, kFrameHeight);
        frame->installEventFilter(this);
        m_frames[size_t(f)] = frame;
    }
    for (int i = 0; i < kStatisticsPeriods; ++i) {
        m_current[size_t(i)] = figureLabel(m_frames[0], QStringLiteral("SalesCurr"), i);
        QLineEdit *budget = makeTextBox(m_frames[1], QStringLiteral("Budget_%1").arg(i), 120,
                                        kRowTop + i * kRowHeight, kFrameWidth - 240, 285);
        budget->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_budget[size_t(i)] = budget;
        m_hist1[size_t(i)] = figureLabel(m_frames[2], QStringLiteral("SalesHist1"), i);
        m_hist2[size_t(i)] = figureLabel(m_frames[3], QStringLiteral("SalesHist2"), i);
    }

    auto button = [this](const char *name, const QString &text, int l, int w, void (StockStatisticsWindow::*slot)()) {
        QPushButton *b = makeButton(this, QLatin1String(name), text, l, kFrameTop + kFrameHeight + 120, w, 420);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // One button under each frame, as wide as the frame; Exit at the right.
    button("IssueSummary", sales ? QStringLiteral("&Issues") : QStringLiteral("&Receipts"), kFrameLefts[0],
           kFrameWidth, &StockStatisticsWindow::IssueSummary_Click);
    button("ProductSalesSum", sales ? QStringLiteral("&Customer Summary") : QStringLiteral("&Supplier Summary"),
           kFrameLefts[1], kFrameWidth, &StockStatisticsWindow::ProductSalesSum_Click);
    button("Orders", sales ? QStringLiteral("Customer &Orders") : QStringLiteral("Suppliers &Orders"), kFrameLefts[2],
           kFrameWidth, &StockStatisticsWindow::Orders_Click);
    button("Exit", QStringLiteral("E&xit"), kFrameLefts[3] + kFrameWidth - 1320, 1320,
           &StockStatisticsWindow::Exit_Click);
}

QString StockStatisticsWindow::periodCaption(int i) const
{
    return i >= 0 && i < kStatisticsPeriods ? m_period[size_t(i)]->text() : QString();
}

bool StockStatisticsWindow::display(const StockItemKey &item, bool followed)
{
    const std::optional<StatisticsRow> row = readStatistics(*m_db, item, m_kind);
    if (!row) return false;
    // The budgets typed for the item shown so far are saved first.
    if (!saveBudgets()) return false;

    auto rs = std::make_unique<Recordset>(
            *m_db, QStringLiteral("SELECT * FROM StockMast WHERE CompanyCode = ? AND ID = ?"), RecordsetType::Dynaset,
            Binds{row->key.company, Variant(static_cast<long long>(row->id))});
    const QString format = followed ? QStringLiteral("0.00") : QStringLiteral("0");
    m_binder->setRecordset(nullptr);
    for (int i = 0; i < kStatisticsPeriods; ++i) {
        m_binder->unbind(m_budget[size_t(i)]);
        m_binder->bind(m_budget[size_t(i)], budgetColumn(m_kind, i + 1), {format, false});
    }
    std::unique_ptr<Recordset> old = std::move(m_rs);
    m_rs = std::move(rs);
    m_binder->setRecordset(m_rs.get());
    m_key = row->key;

    const PeriodTexts months =
            statisticsMonthNames(CompanySettings(m_db, item.company, MainBranchCode).EndOfFinPeriod());
    const StatisticsTexts texts = statisticsTexts(*row, followed);
    m_codeLabel->setText(row->key.code);
    m_nameLabel->setText(row->name);
    for (size_t i = 0; i < size_t(kStatisticsPeriods); ++i) {
        m_period[i]->setText(months[i]);
        m_current[i]->setText(texts.actual[i]);
        m_hist1[i]->setText(texts.previousYear1[i]);
        m_hist2[i]->setText(texts.previousYear2[i]);
    }
    return true;
}

bool StockStatisticsWindow::fill(const StockItemKey &item) { return display(item, false); }

bool StockStatisticsWindow::follow(const QString &code)
{
    if (!m_key) return false;
    return display(StockItemKey{m_key->company, m_key->branch, code}, true);
}

bool StockStatisticsWindow::saveBudgets() { return !m_binder->recordset() || m_binder->save(); }

bool StockStatisticsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A right click or the Menu key on a frame: the context menu of that frame
    // ("StkSalesActual" ... "StkPurchHist2"), whose Cumulative shows the
    // column's running totals in a new window.
    const PeriodWindow window = m_kind == StatisticsKind::Sales ? PeriodWindow::StockSales : PeriodWindow::StockPurchases;
    if (showPeriodFrameMenu(this, watched, event, m_frames,
                            [window](int frame) { return periodContext(window, PeriodFrame(frame)); }))
        return true;
    return MdiChild::eventFilter(watched, event);
}

void StockStatisticsWindow::IssueSummary_Click()
{
    if (!m_key || !stockEnquirySteps().CustIssues) return;
    stockEnquirySteps().CustIssues(m_kind == StatisticsKind::Sales ? ks::IssuesToCustomersCaption.toString()
                                                                   : ks::ReceiptsFromSuppliersCaption.toString(),
                                   *m_key);
}

void StockStatisticsWindow::ProductSalesSum_Click()
{
    if (!m_key || !stockEnquirySteps().CustomerSalesAnalysis) return;
    stockEnquirySteps().CustomerSalesAnalysis(m_kind == StatisticsKind::Sales
                                                      ? ks::ProductCustomerAnalysisCaption.toString()
                                                      : ks::ProductSupplierAnalysisCaption.toString(),
                                              *m_key);
}

void StockStatisticsWindow::Orders_Click()
{
    if (!m_key || !stockEnquirySteps().CustomerSalesAnalysis) return;
    const QStringView prefix =
            m_kind == StatisticsKind::Sales ? ks::SalesOrdersAnalysisPrefix : ks::PurchaseOrdersAnalysisPrefix;
    stockEnquirySteps().CustomerSalesAnalysis(prefix.toString() + m_key->code, *m_key);
}

void StockStatisticsWindow::Exit_Click() { close(); }

void StockStatisticsWindow::closeEvent(QCloseEvent *event)
{
    if (!m_binder->close()) {
        event->ignore();
        return;
    }
    MdiChild::closeEvent(event);
}

void StockStatisticsWindow::followAll(const QString &code)
{
    for (const QStringView name : {ks::StkSalesStatsForm, ks::StkPurchStatsForm})
        if (auto *w = FormRegistry::global().find<StockStatisticsWindow>(name.toString())) w->follow(code);
}

void StockStatisticsWindow::showFilled(StockStatisticsWindow *window, bool wasOpen)
{
    window->showForm();
    if (!wasOpen) {
        setFormFrame(window, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(window);
    }
}
