#include "accounts/forms/JobCostingEnquiry.h"
#include "ui/Controls.h"

#include "accounts/forms/CustAccTrans.h"
#include "accounts/keys.h"
#include "accounts/messages.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"
#include "value/conversions.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace keys::accounts;

std::function<void(const QString &, const QString &)> &serialNumbersAtLocationPrinter()
{
    static std::function<void(const QString &, const QString &)> printer;
    return printer;
}

JobCostingEnquiry::JobCostingEnquiry(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(JobCostingEnquiryForm.toString(), parent), m_db(std::move(db))
{
    setCaption(JobCostingEnquiryCaption.toString());
    setFormFont(this, 7.8, true);
    resizeTwips(this, 5784, 6768);
    resize(twipsToPixels(5784), twipsToPixels(6768));
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 60, 0, 1332, 852);
    btnPrint = new QPushButton(QStringLiteral("Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    placeTwips(btnPrint, 1140, 6360, 3252, 372);
    Label1 = new QLabel(QStringLiteral("FROM"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    placeTwips(Label1, 1980, 900, 1632, 252);
    Label2 = new QLabel(QStringLiteral("TO"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    placeTwips(Label2, 3960, 900, 1692, 312);
    Label2->hide();
    for (int i = 0; i < kRows; ++i) {
        const int top = 1200 + 360 * i;
        auto *c = new QCheckBox(this);
        c->setObjectName(QStringLiteral("Check1_%1").arg(i));
        placeTwips(c, 60, top + 48, 1812, 240);
        c->setVisible(i < 2);
        auto *f = new QLineEdit(this);
        f->setObjectName(QStringLiteral("txtFrom_%1").arg(i));
        placeTwips(f, 1980, top, 1692, 288);
        f->hide();
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtTo_%1").arg(i));
        placeTwips(t, 3960, top, 1692, 288);
        t->hide();
        m_check[size_t(i)] = c;
        m_from[size_t(i)] = f;
        m_to[size_t(i)] = t;
    }
    cmbLocation = new QComboBox(this);
    cmbLocation->setObjectName(QStringLiteral("cmbLocation"));
    makeEditable(cmbLocation);
    placeTwips(cmbLocation, 1980, 1200, 3132, 288);
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    makeEditable(cmbType);
    placeTwips(cmbType, 1980, 1560, 3132, 288);
    connect(exit, &QPushButton::clicked, this, &JobCostingEnquiry::Exit_Click);
    connect(btnPrint, &QPushButton::clicked, this, &JobCostingEnquiry::btnPrint_Click);
}

JobCostingEnquiry *JobCostingEnquiry::openForSearch(AccountKind kind, bool withCaption)
{
    auto *form = FormRegistry::global().instance<JobCostingEnquiry>(JobCostingEnquiryForm.toString(), PrimaryDBPtr());
    form->cmbLocation->hide();
    form->cmbType->hide();
    for (int i = 0; i < kSearchRows; ++i) {
        form->Check1(i)->setText(searchRowCaption(SearchRow(i)));
        form->Check1(i)->show();
        form->txtFrom(i)->show();
        form->txtTo(i)->show();
    }
    form->Label1->show();
    form->Label2->show();
    form->btnPrint->setText(QStringLiteral("Find and Display"));
    resizeTwips(form, 5784, 5500);
    form->resize(form->width(), twipsToPixels(5500));
    placeTwips(form->btnPrint, 1140, 4500, 3252, 372);
    if (withCaption) {
        const QStringView caption = kind == AccountKind::Ledger     ? LedgerSearchCaption
                                    : kind == AccountKind::Supplier ? SupplierSearchCaption
                                                                    : CustomerSearchCaption;
        form->setCaption(caption.toString());
    }
    const bool fresh = !form->isVisible();
    form->showForm();
    setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
    if (fresh) centreInMainWindow(form);
    return form;
}

JobCostingEnquiry *JobCostingEnquiry::openForSerialNumbers(const QString &companyCode)
{
    WaitCursor wait;
    auto *form = FormRegistry::global().instance<JobCostingEnquiry>(JobCostingEnquiryForm.toString(), PrimaryDBPtr());
    // Each value once, however often the enquiry is opened (NonBlankText: a blank one reads " ").
    auto fill = [&](QComboBox *combo, const QString &sql) {
        combo->clear();
        Statement st(*form->m_db, sql);
        st.bindAll({Variant(companyCode)});
        while (st.step()) combo->addItem(NonBlankText(st.value(0)));
        combo->setEditText(QString());
    };
    try {
        fill(form->cmbLocation,
             QStringLiteral("SELECT DISTINCT Location FROM SerialNumbers WHERE CompanyCode = ? ORDER BY Location"));
        fill(form->cmbType,
             QStringLiteral("SELECT DISTINCT UnitType FROM SerialNumbers WHERE CompanyCode = ? ORDER BY UnitType"));
    } catch (const TavError &e) {
        wait.off();
        Msg::show(QString(), e.description());
        return nullptr;
    }
    resizeTwips(form, 5784, 2860);
    form->resize(form->width(), twipsToPixels(2860));
    placeTwips(form->btnPrint, 1140, 2860 - 372 - 400, 3252, 372);
    form->btnPrint->setText(QStringLiteral("Print"));
    for (int i = 0; i < kRows; ++i) {
        form->Check1(i)->setVisible(i < 2);
        form->txtFrom(i)->hide();
        form->txtTo(i)->hide();
    }
    form->Check1(0)->setText(QStringLiteral("Location"));
    form->Check1(1)->setText(QStringLiteral("Type"));
    form->Label1->hide();
    form->Label2->hide();
    form->cmbLocation->show();
    form->cmbType->show();
    form->setCaption(SerialNumberEnquiryCaption.toString());
    const bool fresh = !form->isVisible();
    form->showForm();
    setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
    if (fresh) centreInMainWindow(form);
    return form;
}

TransactionSearch JobCostingEnquiry::gatherSearch() const
{
    TransactionSearch s;
    const QString c = caption();
    s.kind = c == LedgerSearchCaption     ? AccountKind::Ledger
             : c == SupplierSearchCaption ? AccountKind::Supplier
                                          : AccountKind::Customer;
    s.company = programState().CurrentCompanyCode;
    for (int i = 0; i < kSearchRows; ++i)
        s.rows[size_t(i)] = {Check1(i)->isChecked(), txtFrom(i)->text(), txtTo(i)->text()};
    return s;
}

void JobCostingEnquiry::btnPrint_Click()
{
    const QString c = caption();
    if (c == LedgerSearchCaption || c == CustomerSearchCaption || c == SupplierSearchCaption) {
        RunTransactionEnquiry();
    } else if (c == SerialNumberEnquiryCaption) {
        if (serialNumbersAtLocationPrinter())
            serialNumbersAtLocationPrinter()(cmbLocation->currentText(), cmbType->currentText());
    }
}

void JobCostingEnquiry::RunTransactionEnquiry()
{
    const auto query = buildTransactionSearch(gatherSearch(), caption());
    if (const auto *refusal = std::get_if<MsgRequest>(&query)) {
        Msg::show(*refusal);
        return;
    }
    try {
        if (!CustAccTrans::openList(m_db, std::get<TransactionListQuery>(query)))
            Msg::show(AccountMessages::noTransactionsFound());
    } catch (const TavError &e) {
        Msg::show(AccountMessages::searchFailed(caption(), e.description()));
    }
}

void JobCostingEnquiry::Exit_Click() { formWindow(this)->close(); }
