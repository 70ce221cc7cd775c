#include "invoicing/forms/ContractBilling.h"

#include "ui/Controls.h"

#include "invoicing/core/ContractBilling.h"
#include "invoicing/core/DocumentPosters.h"
#include "invoicing/forms/Invoice.h"
#include "invoicing/forms/InvoiceSetup.h"
#include "invoicing/keys.h"
#include "invoicing/messages.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/HasAccess.h"
#include "shell/forms/Sessions.h"

#include "base/tav_error.h"
#include "errors/handle_error.h"
#include "ui/FormRegistry.h"
#include "ui/Pending.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/locale.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace keys::invoicing;

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit *box(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject *parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_fn();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_fn;
};

QString company() { return programState().CurrentCompanyCode; }

} // namespace

ContractBilling::ContractBilling(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(ContractBillingForm.toString(), parent), m_db(std::move(db))
{
    setCaption(ContractBillingCaption.toString());
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    ButtonAbort = button(this, "ButtonAbort", QStringLiteral("E&xit"));
    btnBillSchedule = button(this, "btnBillSchedule", QStringLiteral("Bill Schedule"));
    btnPrintSchedule = button(this, "btnPrintSchedule", QStringLiteral("Print Schedule"));
    for (QPushButton *b : {ButtonAbort, btnBillSchedule, btnPrintSchedule}) {
        b->setMinimumSize(twipsToPixels(1332), twipsToPixels(600));
        top->addWidget(b);
    }
    top->addStretch(1);
    v->addLayout(top);

    auto *row1 = new QHBoxLayout;
    auto *label1 = new QLabel(QStringLiteral("Billing Schedule"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    // Placed by the window's layout.
    btnSchedule = makeSelectItemButton(this, QStringLiteral("btnSchedule"), 0, 0, 300, kTextBoxHeightTwips,
                                       SelectItemFocus::TabStop);
    btnSchedule->setFixedWidth(28);
    txtScheduleName = box(this, "txtScheduleName");
    txtScheduleName->setMaxLength(20);
    btnRetrieve = button(this, "btnRetrieve", QStringLiteral("&Retrieve / Refresh"));
    row1->addWidget(label1);
    row1->addWidget(btnSchedule);
    row1->addWidget(txtScheduleName, 1);
    row1->addWidget(btnRetrieve);
    row1->addStretch(1);
    v->addLayout(row1);

    auto *row2 = new QHBoxLayout;
    auto *label2 = new QLabel(QStringLiteral("Billing Date"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    txtBillingDate = box(this, "txtBillingDate");
    txtBillingDate->setToolTip(QStringLiteral("Double click in here to select a date."));
    btnDateUpdate = button(this, "btnDateUpdate", QStringLiteral("Update"));
    auto *label3 = new QLabel(QStringLiteral("Account Notes"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    txtAccountNotes = box(this, "txtAccountNotes");
    txtAccountNotes->setMaxLength(50);
    btnAccountUpdate = button(this, "btnAccountUpdate", QStringLiteral("Update"));
    row2->addWidget(label2);
    row2->addWidget(txtBillingDate);
    row2->addWidget(btnDateUpdate);
    row2->addSpacing(12);
    row2->addWidget(label3);
    row2->addWidget(txtAccountNotes, 1);
    row2->addWidget(btnAccountUpdate);
    v->addLayout(row2);

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setAlternatingRowColors(true);
    v->addWidget(DBGrid1, 1);

    connect(ButtonAbort, &QPushButton::clicked, this, [this] { formWindow(this)->close(); });
    connect(btnSchedule, &QPushButton::clicked, this, &ContractBilling::btnSchedule_Click);
    txtScheduleName->installEventFilter(new DoubleClickFilter(this, [this] { btnSchedule_Click(); }));
    txtBillingDate->installEventFilter(new DoubleClickFilter(this, [this] {
        CalendarTargetControl = txtBillingDate;
        Calendar::CalendarSelfLoad();
    }));
    connect(btnRetrieve, &QPushButton::clicked, this, &ContractBilling::btnRetrieve_Click);
    connect(btnDateUpdate, &QPushButton::clicked, this, &ContractBilling::btnDateUpdate_Click);
    connect(btnAccountUpdate, &QPushButton::clicked, this, &ContractBilling::btnAccountUpdate_Click);
    connect(btnPrintSchedule, &QPushButton::clicked, this, &ContractBilling::btnPrintSchedule_Click);
    connect(btnBillSchedule, &QPushButton::clicked, this, &ContractBilling::btnBillSchedule_Click);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { DBGrid1_DblClick(row); });
    resize(twipsToPixels(9324), twipsToPixels(4800));
    updateBillState();
}

QString ContractBilling::scheduleName() const { return txtScheduleName->text().trimmed(); }
void ContractBilling::setScheduleName(const QString &name) { txtScheduleName->setText(name); }

void ContractBilling::updateBillState()
{
    markPending(btnBillSchedule, DocumentPosters::has(DocumentKind::CustomerInvoice),
                pendingNote(QStringLiteral("the customer posting"), QStringLiteral("customer_posting")));
}

void ContractBilling::btnSchedule_Click()
{
    auto *list = FormRegistry::global().create<ScheduleList>(m_db);
    QPointer<ContractBilling> self(this);
    connect(list, &ScheduleList::picked, list, [self, list](const QString &schedule) {
        if (self) self->setScheduleName(schedule);
        formWindow(list)->close();
    });
    list->showForm();
}

void ContractBilling::btnRetrieve_Click()
{
    const ScheduleCrosstab x = scheduleCrosstab(*m_db, company(), scheduleName());
    DBGrid1->clear();
    QStringList headings{QStringLiteral("Customer"), QStringLiteral("Branch"), QStringLiteral("LedgName")};
    headings += x.codes;
    DBGrid1->setColumnCount(int(headings.size()));
    DBGrid1->setHorizontalHeaderLabels(headings);
    DBGrid1->setRowCount(int(x.rows.size()));
    for (int r = 0; r < int(x.rows.size()); ++r) {
        const auto &row = x.rows[size_t(r)];
        DBGrid1->setItem(r, 0, new QTableWidgetItem(row.customer));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(row.branch));
        DBGrid1->setItem(r, 2, new QTableWidgetItem(row.name));
        for (int c = 0; c < int(x.codes.size()); ++c) {
            const auto it = row.amounts.find(x.codes[c]);
            if (it == row.amounts.end()) continue;
            auto *item = new QTableWidgetItem(vb::Format(Variant(it->second), QStringLiteral("Standard")));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(r, 3 + c, item);
        }
    }
    DBGrid1->resizeColumnsToContents();
}

void ContractBilling::btnDateUpdate_Click()
{
    vb::Date date;
    if (!Locale::parseShortDate(txtBillingDate->text().trimmed(), date)) {
        Msg::show(InvoicingMessages::invalidBillingDate());
        return;
    }
    try {
        setScheduleDate(*m_db, company(), scheduleName(), date);
    } catch (const TavError &e) {
        HandleError(e, keys::location::ContractBillingSchedule.toString());
    }
}

void ContractBilling::btnAccountUpdate_Click()
{
    try {
        setScheduleNotes(*m_db, company(), scheduleName(), txtAccountNotes->text());
    } catch (const TavError &e) {
        HandleError(e, keys::location::ContractBillingSchedule.toString());
    }
}

void ContractBilling::btnPrintSchedule_Click()
{
    try {
        printContractBillingSchedule(m_db, company(), scheduleName());
    } catch (const TavError &e) {
        HandleError(e, keys::location::ContractBillingSchedule.toString());
    }
}

void ContractBilling::DBGrid1_DblClick(int row)
{
    if (row < 0 || row >= DBGrid1->rowCount() || !DBGrid1->item(row, 0)) return;
    const QString customer = DBGrid1->item(row, 0)->text().trimmed();
    const QString branch = DBGrid1->item(row, 1) ? DBGrid1->item(row, 1)->text().trimmed() : QString();
    // An invoice the clerk is typing is not cleared without asking: No
    // returns to it, untouched.
    if (Invoice *open = documentForm(DocumentKind::CustomerInvoice); open && open->isOpenDocument()) {
        const DocumentModel &m = open->model();
        const bool holdsWork = !m.header.accountCode.trimmed().isEmpty() || !m.filledLines().empty() ||
                               !m.serviceLines.empty();
        if (holdsWork && Msg::show(InvoicingMessages::invoiceAlreadyExists()) != vbYes) {
            open->showForm();
            return;
        }
    }
    // The invoice is set up first (a refused right ends here); an entry that
    // cannot be loaded is said by the loader, and the invoice is still shown,
    // empty, with its button to save it under the schedule's name.
    if (!SetUpCustomerInvoiceForm(CallerContractBilling.toString())) return;
    LoadContractBillingInvoice(branch, customer, scheduleName());
    Invoice *invoice = documentForm(DocumentKind::CustomerInvoice);
    if (!invoice) return;
    invoice->showMonthlyBillingButton(true);
    invoice->setMonthlyBillingTag(scheduleName());
    invoice->showForm();
}

void ContractBilling::btnBillSchedule_Click()
{
    if (!HasAccess(kindRight(DocumentKind::CustomerInvoice), true)) return;
    auto poster = DocumentPosters::make(DocumentKind::CustomerInvoice, m_db);
    if (!poster) return;
    DocumentModel base;
    base.companyCode = company();
    base.userName = programState().CurrentUserName;
    base.docKey =
            Sessions::makeDocKey(Sessions::currentSessionId(), ContractBillingForm.toString(), QStringLiteral("run"));
    BillingRunHooks hooks;
    hooks.ask = [](const std::vector<PostQuestion> &questions, PostAnswers &answers) {
        for (const PostQuestion &q : questions) {
            const int answer = Msg::show(q.box);
            answers.set(q.key, answer);
            if (std::find(q.stopAnswers.begin(), q.stopAnswers.end(), answer) != q.stopAnswers.end()) return false;
        }
        return true;
    };
    hooks.failed = [](const ContractEntryKey &, const std::vector<MsgRequest> &boxes,
                      const std::optional<PostError> &error) {
        if (error) HandleError(error->number, error->description, error->location);
        for (const MsgRequest &b : boxes) Msg::show(b);
        const MsgRequest q = InvoicingMessages::abortBillingRun();
        return Msg::question(q.title, q.text);
    };
    WaitCursor wait;
    BillingRunResult result;
    try {
        result = runContractBilling(*m_db, base, scheduleName(), *poster, hooks);
    } catch (const TavError &e) {
        wait.off();
        HandleError(e, keys::location::ContractBillingSchedule.toString());
        return;
    }
    wait.off();
    // The run ends without a word; only entries passed over as already billed
    // for their date are told, as the clerk would otherwise take them for billed now.
    if (result.skipped > 0)
        Msg::show(InvoicingMessages::billingRunSummary(result.posted, result.skipped, result.failed));
}

ScheduleList::ScheduleList(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(QStringLiteral("SalesAgents"), parent)
{
    setCaption(ScheduleListCaption.toString());
    auto *v = new QVBoxLayout(this);
    DBGrid1 = new QListWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->addItems(scheduleNames(*db, programState().CurrentCompanyCode));
    v->addWidget(DBGrid1);
    resize(twipsToPixels(4000), twipsToPixels(3000));
    connect(DBGrid1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { emit picked(item->text()); });
    DBGrid1->installEventFilter(this);
}

bool ScheduleList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem *item = DBGrid1->currentItem()) emit picked(item->text());
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}
