#include "accounts/forms/CustomerSalesAnalysis.h"

#include "accounts/forms/AccountGrids.h"
#include "accounts/keys.h"
#include "accounts/messages.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace keys::accounts;

CustomerSalesAnalysis *CustomerSalesAnalysis::openFor(const QString &caption, const EnquirySubject &subject)
{
    CustomerSalesAnalysis *form = caption.isEmpty()
                                          ? FormRegistry::global().instance<CustomerSalesAnalysis>(
                                                    CustomerSalesAnalysisInstance.toString(), PrimaryDBPtr())
                                          : FormRegistry::global().create<CustomerSalesAnalysis>(PrimaryDBPtr());
    if (!caption.isEmpty()) form->setCaption(caption);
    form->m_subject = subject;
    const bool fresh = !form->isVisible();
    form->showForm();
    setFormFrame(form, FormBorder::Sizable, FrameButtons::Minimise);
    if (fresh) centreInMainWindow(form);
    form->build();
    return form;
}

CustomerSalesAnalysis::CustomerSalesAnalysis(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(CustomerSalesAnalysisForm.toString(), parent), m_db(std::move(db))
{
    setCaption(CustomerProductCaption.toString());
    setFormFont(this, 7.8, true);
    resize(twipsToPixels(8800), twipsToPixels(6204));
    const accountgrid::EnquiryHeader h = accountgrid::makeEnquiryHeader(this, false);
    Code = h.code;
    CustName = h.name;
    WeeklyAnalysis = new QCheckBox(QStringLiteral("Show Weekly Analysis"), this);
    WeeklyAnalysis->setObjectName(QStringLiteral("WeeklyAnalysis"));
    WeeklyAnalysis->setLayoutDirection(Qt::RightToLeft);
    WeeklyAnalysis->hide();
    WeeklyAnalysis->setEnabled(false);
    h.outer->addWidget(WeeklyAnalysis, 0, Qt::AlignRight);
    QVBoxLayout *outer = h.outer;
    QPushButton *exit = h.exit;
    Grid1 = accountgrid::makeGrid(this, QStringLiteral("Grid1"));
    m_model = new TextGridModel(this);
    Grid1->setModel(m_model);
    NoRecords = accountgrid::makeNoRecordsLabel(this);
    outer->addWidget(Grid1, 1);
    outer->addWidget(NoRecords, 1);
    connect(exit, &QPushButton::clicked, this, &CustomerSalesAnalysis::Exit_Click);
    connect(WeeklyAnalysis, &QCheckBox::clicked, this, &CustomerSalesAnalysis::WeeklyAnalysis_MouseUp);
    if (QMdiArea *area = FormRegistry::global().mdiArea()) onFormActivate(area, this, [this] { Form_Activate(); });
}

AnalysisMode CustomerSalesAnalysis::mode() const
{
    return analysisModeOfCaption(caption(), m_subject ? m_subject->key.code : QString());
}

void CustomerSalesAnalysis::Form_Activate()
{
    const AnalysisMode m = mode();
    std::optional<EnquirySubject> now;
    if (isItemAnalysis(m)) {
        now = stockMasterSubject() ? stockMasterSubject()() : std::nullopt;
        // An order window stays on the item of its Caption.
        if (now && (m == AnalysisMode::ItemPurchaseOrders || m == AnalysisMode::ItemSalesOrders) && m_subject &&
            now->key.code != m_subject->key.code)
            now.reset();
    } else {
        now = masterFileSubject(m == AnalysisMode::SupplierByItem ? AccountKind::Supplier : AccountKind::Customer);
    }
    if (now) m_subject = now;
    build();
}

void CustomerSalesAnalysis::build()
{
    const AnalysisMode m = mode();
    setProperty("HelpContextID", analysisHelpContext(m));
    const bool customer = m == AnalysisMode::CustomerByItem;
    WeeklyAnalysis->setVisible(customer);
    WeeklyAnalysis->setEnabled(customer);
    const bool weekly = customer && WeeklyAnalysis->isChecked();
    if (!m_subject) {
        accountgrid::showNoRecords(Grid1, NoRecords, AccountMessages::noDataToDisplay());
        return;
    }
    Code->setText(m_subject->key.code);
    CustName->setText(m_subject->name);
    WaitCursor wait;
    PivotTable table;
    try {
        table = quantityAnalysis(*m_db, m, m_subject->key, weekly);
    } catch (const TavError &e) {
        wait.off();
        Msg::show(AccountMessages::sideViewFailed(e.description()));
        return;
    }
    wait.off();
    if (table.rows.empty()) {
        m_model->setRows({}, {});
        accountgrid::showNoRecords(Grid1, NoRecords, AccountMessages::noDataToDisplay());
        return;
    }
    const CompanySettings settings(m_db, programState().CurrentCompanyCode, MainBranchCode);
    const QStringList headings = analysisHeadings(weekly, settings.EndOfFinPeriod());
    std::vector<GridColumnSpec> columns;
    for (int c = 0; c < headings.size(); ++c)
        columns.push_back({headings[c], c == 0 ? 2000 : (c == 1 ? 2600 : 0),
                           c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    std::vector<QStringList> rows;
    for (const PivotRow &r : table.rows) rows.push_back(analysisCells(r, weekly));
    m_model->setRows(columns, std::move(rows));
    accountgrid::applyColumns(Grid1, columns);
    accountgrid::showGrid(Grid1, NoRecords);
}

void CustomerSalesAnalysis::WeeklyAnalysis_MouseUp() { build(); }

void CustomerSalesAnalysis::Exit_Click() { formWindow(this)->close(); }
