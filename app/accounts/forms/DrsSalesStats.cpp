#include "accounts/forms/DrsSalesStats.h"

#include "accounts/core/AccountStatistics.h"
#include "accounts/core/QuantityAnalysis.h"
#include "accounts/forms/AccountMasterFile.h"
#include "accounts/forms/CustAccTrans.h"
#include "accounts/forms/CustIssues.h"
#include "accounts/forms/CustomerSalesAnalysis.h"
#include "accounts/keys.h"
#include "accounts/messages.h"
#include "masters/core/ContextTable.h"
#include "masters/forms/RtClick.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"
#include "shell/keys.h"

#include "db/database.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/Pending.h"
#include "ui/RecordBinder.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/money_text.h"
#include "value/parse.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace keys::accounts;

namespace {

bool isCustomer(AccountKind kind) { return kind == AccountKind::Customer; }

QString money(const Currency &c) { return formatMoney(c); }

QLabel *cell(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(twipsToPixels(1100));
    return l;
}

} // namespace

std::function<void(const AccountKey &, const QString &)> &customerOrdersDisplay()
{
    static std::function<void(const AccountKey &, const QString &)> display;
    return display;
}

std::function<void()> &supplierOrdersDisplay()
{
    static std::function<void()> display;
    return display;
}

QString DrsSalesStats::instanceName(AccountKind kind)
{
    return (isCustomer(kind) ? DrsSalesStatsInstance : SupplierStatsInstance).toString();
}

DrsSalesStats *DrsSalesStats::openFor(AccountMasterFile &master)
{
    if (!master.hasRows()) return nullptr;
    const AccountKind kind = master.kind();
    auto *form = FormRegistry::global().instance<DrsSalesStats>(instanceName(kind), kind, master.databasePtr());
    const bool fresh = !form->isVisible();
    // A fresh copy of the master file's rows, on its account.
    form->m_binder->setRecordset(nullptr);
    form->m_rows = master.data1()->recordset()->clone();
    form->m_binder->setRecordset(form->m_rows.get());
    // The copy stands on no account yet: the master file's account is looked
    // up in it, even when it is the one the window showed before.
    form->m_account = AccountKey{};
    disconnect(&master, &AccountMasterFile::accountChanged, form, nullptr);
    connect(&master, &AccountMasterFile::accountChanged, form, [form, &master] { form->followMaster(master); });
    form->followMaster(master);
    form->showForm();
    if (fresh) centreInMainWindow(form);
    return form;
}

DrsSalesStats::DrsSalesStats(AccountKind kind, std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(DrsSalesStatsForm.toString(), parent), m_kind(kind), m_db(std::move(db))
{
    setCaption((isCustomer(kind) ? CustomerStatsCaption : SupplierStatsCaption).toString());
    if (!isCustomer(kind)) setProperty("HelpContextID", SupplierStatsHelp); // the supplier window's help topic
    setFormFont(this, 7.8, true);
    m_binder = new RecordBinder(nullptr, this);
    m_binder->setObjectName(QStringLiteral("StatsData1"));
    m_binder->setLockTable(accountTables(kind).master);
    buildControls();
    connect(m_binder, &RecordBinder::repositioned, this, &DrsSalesStats::fill);
}

DrsSalesStats::~DrsSalesStats() { m_binder->detach(); }

void DrsSalesStats::buildControls()
{
    const bool customer = isCustomer(m_kind);
    auto *outer = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *l1 = new QLabel(QStringLiteral("Code"), this);
    l1->setObjectName(QStringLiteral("Label1"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFrameShape(QFrame::Box);
    Label4->setMinimumWidth(twipsToPixels(1200));
    auto *l2 = new QLabel(QStringLiteral("Name"), this);
    l2->setObjectName(QStringLiteral("Label2"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFrameShape(QFrame::Box);
    // The code and name boxes keep one line's height; the columns take the rest.
    for (QLabel *box : {Label4, Label5}) box->setFixedHeight(twipsToPixels(300));
    head->addWidget(l1);
    head->addWidget(Label4);
    head->addWidget(l2);
    head->addWidget(Label5, 1);
    outer->addLayout(head);
    m_binder->bindReadOnly(Label4, QStringLiteral("Code"));
    m_binder->bindReadOnly(Label5, QStringLiteral("LedgName"));

    auto *grid = new QHBoxLayout;
    auto frame = [&](int index, const char *name, const char *title) {
        auto *g = new QGroupBox(QString::fromLatin1(title), this);
        g->setObjectName(QString::fromLatin1(name));
        g->installEventFilter(this);
        m_frames[size_t(index)] = g;
        auto *v = new QVBoxLayout(g);
        v->setSpacing(2);
        return std::pair{g, v};
    };
    auto [current, cv] = frame(0, "CurrentYearSales", "Current Year Actual");
    auto [budget, bv] = frame(1, "Frame3D2", "Current Year &Budget");
    auto *months = new QGroupBox(QStringLiteral("Period"), this);
    months->setObjectName(QStringLiteral("Label3"));
    auto *mv = new QVBoxLayout(months);
    mv->setSpacing(2);
    auto [hist1, h1] = frame(2, "Frame3D3", "Previous Year 1");
    auto [hist2, h2] = frame(3, "Frame3D4", "Previous Year 2");
    for (int i = 0; i < 12; ++i) {
        m_current[size_t(i)] = cell(current, QStringLiteral("SalesCurr_%1").arg(i));
        cv->addWidget(m_current[size_t(i)]);
        auto *b = new QLineEdit(budget);
        b->setObjectName(QStringLiteral("Budget_%1").arg(i));
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_budget[size_t(i)] = b;
        bv->addWidget(b);
        m_binder->bind(b, QStringLiteral("BudgetMnth%1").arg(i + 1), {QStringLiteral("0.00"), false, true});
        onLostFocus(
                b,
                [this, b] {
                    double n = 0;
                    if (b->text().trimmed().isEmpty() || vb::TryParseNumber(b->text(), n)) return;
                    Msg::show(AccountMessages::budgetNotNumber());
                    b->setFocus(Qt::OtherFocusReason);
                    b->selectAll();
                },
                this);
        auto *p = new QLabel(months);
        p->setObjectName(QStringLiteral("Period_%1").arg(i));
        m_period[size_t(i)] = p;
        mv->addWidget(p);
        m_hist1[size_t(i)] = cell(hist1, QStringLiteral("SalesHist1_%1").arg(i));
        h1->addWidget(m_hist1[size_t(i)]);
        m_hist2[size_t(i)] = cell(hist2, QStringLiteral("SalesHist2_%1").arg(i));
        h2->addWidget(m_hist2[size_t(i)]);
    }
    grid->addWidget(current);
    grid->addWidget(budget);
    grid->addWidget(months);
    grid->addWidget(hist1);
    grid->addWidget(hist2);
    outer->addLayout(grid, 1);

    // The month names of periods 1..12 from the company's year end (its main branch's row).
    const CompanySettings settings(m_db, programState().CurrentCompanyCode, MainBranchCode);
    const QStringList names = periodMonthNames(settings.EndOfFinPeriod());
    for (int i = 0; i < 12; ++i) m_period[size_t(i)]->setText(names.at(i));

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &text, void (DrsSalesStats::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button("AccTransactions", QStringLiteral("Account &Transactions"), &DrsSalesStats::AccTransactions_Click);
    IssueSummary =
            button("IssueSummary", customer ? QStringLiteral("&Issue Summary") : QStringLiteral("&Receipts Summary"),
                   &DrsSalesStats::IssueSummary_Click);
    Orders = button("Orders", QStringLiteral("&Orders"), &DrsSalesStats::Orders_Click);
    // The orders display comes from the sales orders area.
    if (customer)
        markPending(Orders, bool(customerOrdersDisplay()),
                    pendingNote(QStringLiteral("the customer's orders display"), QStringLiteral("sales_orders")));
    else
        markPending(Orders, bool(supplierOrdersDisplay()),
                    pendingNote(QStringLiteral("the supplier's orders display"), QStringLiteral("sales_orders")));
    button("ProductSalesSum", QStringLiteral("&Product Summary"), &DrsSalesStats::ProductSalesSum_Click);
    buttons->addStretch(1);
    button("Exit", QStringLiteral("E&xit"), &DrsSalesStats::Exit_Click);
    outer->addLayout(buttons);
}

QString DrsSalesStats::accountName() const { return Label5->text(); }

bool DrsSalesStats::positionOn(std::int64_t id)
{
    if (!m_rows || !m_rows->isOpen()) return false;
    std::unique_ptr<Recordset> probe = m_rows->clone();
    if (!probe->findFirst(eq("ID", Variant(static_cast<long long>(id))))) return false;
    return m_binder->moveTo(probe->bookmark());
}

void DrsSalesStats::followMaster(const AccountMasterFile &master)
{
    const AccountKey key = master.currentAccount();
    if (key.id == 0) return;
    if (key.id == m_account.id && m_account.company == key.company) {
        fill();
        return;
    }
    positionOn(key.id); // saves the budgets typed for the account left, then fills
}

void DrsSalesStats::fill()
{
    Recordset *rs = m_binder->recordset();
    if (!rs || rs->eof() || rs->bof()) return;
    m_account = AccountKey{rs->value("CompanyCode").toText(), rs->value("BranchCode").toText(),
                           rs->value("Code").toText(), rs->value("ID").toLongLong()};
    const std::optional<AccountFigures> f = readAccountFigures(*m_db, m_kind, m_account);
    for (int i = 0; i < 12; ++i) {
        m_current[size_t(i)]->setText(money(f ? f->actual[size_t(i)] : Currency()));
        m_hist1[size_t(i)]->setText(money(f ? f->previousYear[size_t(i)] : Currency()));
        m_hist2[size_t(i)]->setText(money(Currency()));
    }
}

QStringList DrsSalesStats::cells(Column column) const
{
    QStringList out;
    for (int i = 0; i < 12; ++i) {
        switch (column) {
        case Column::Current:
            out << m_current[size_t(i)]->text();
            break;
        case Column::Budget:
            out << m_budget[size_t(i)]->text();
            break;
        case Column::History1:
            out << m_hist1[size_t(i)]->text();
            break;
        case Column::History2:
            out << m_hist2[size_t(i)]->text();
            break;
        }
    }
    return out;
}

bool DrsSalesStats::eventFilter(QObject *watched, QEvent *event)
{
    // A right click or the Menu key on a column's frame: the context menu of
    // that frame ("DrsSalesCurrent" ... "CrsSalesHist2"), whose Cumulative
    // shows the column's running totals.
    const PeriodWindow window =
            isCustomer(m_kind) ? PeriodWindow::CustomerStatistics : PeriodWindow::SupplierStatistics;
    if (showPeriodFrameMenu(this, watched, event, m_frames,
                            [window](int frame) { return periodContext(window, PeriodFrame(frame)); }))
        return true;
    return MdiChild::eventFilter(watched, event);
}

// ------------------------------------------------------------------ buttons

void DrsSalesStats::AccTransactions_Click()
{
    if (m_account.id == 0) return;
    CustAccTrans::openFor(m_kind, {m_account, accountName()});
}

void DrsSalesStats::IssueSummary_Click()
{
    if (m_account.id == 0) return;
    CustIssues::openFor(isCustomer(m_kind) ? QString() : ReceiptsFromSupplierCaption.toString(),
                        EnquirySubject{m_account, accountName()});
}

void DrsSalesStats::Orders_Click()
{
    if (isCustomer(m_kind)) {
        if (customerOrdersDisplay()) customerOrdersDisplay()(m_account, accountName());
    } else if (supplierOrdersDisplay()) {
        supplierOrdersDisplay()();
    }
}

void DrsSalesStats::ProductSalesSum_Click()
{
    if (m_account.id == 0) return;
    CustomerSalesAnalysis::openFor(isCustomer(m_kind) ? QString() : SupplierProductCaption.toString(),
                                   EnquirySubject{m_account, accountName()});
}

void DrsSalesStats::Exit_Click() { formWindow(this)->close(); }

void DrsSalesStats::closeEvent(QCloseEvent *event)
{
    m_binder->close(); // budgets typed are stored
    MdiChild::closeEvent(event);
}
