#include "diary/forms/Contact.h"

#include "diary/core/Appointments.h"
#include "diary/core/ContactLog.h"
#include "diary/forms/CalendarApptView.h"
#include "diary/messages.h"

#include "accounts/core/SideViews.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/program_state.h"

#include "db/recordset.h"
#include "ui/Controls.h"
#include "ui/FormRegistry.h"
#include "ui/RecordBinder.h"
#include "ui/RecordsetModel.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

const QString kFormName = QStringLiteral("Contact");
// What ContactsStatus holds: longer text would fail every save.
constexpr int kStatusLength = 50;    // ContactsStatus.Status
constexpr int kCommentsLength = 255; // ContactsStatus.Comments

QPushButton *button(QWidget *parent, const char *name, const QString &caption, double left)
{
    QPushButton *b = makeButton(parent, QString::fromLatin1(name), caption, left, 0, 972, 852);
    fitTextWidth(b);
    return b;
}

} // namespace

Contact::Contact(std::shared_ptr<Database> db, QWidget *parent) : MdiChild(kFormName, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Contact Information"));
    resizeTwips(this, 6660, 5268);
    connect(button(this, "ExitB", QStringLiteral("E&xit"), 0), &QPushButton::clicked, this, &Contact::ExitB_Click);
    connect(button(this, "SaveB", QStringLiteral("Save"), 1080), &QPushButton::clicked, this, &Contact::SaveB_Click);
    connect(button(this, "CalendarB", QStringLiteral("Calendar"), 2160), &QPushButton::clicked, this,
            &Contact::CalendarB_Click);
    QPushButton *appointments = button(this, "CustomerAppointments", QStringLiteral("Apptments"), 3240);
    connect(appointments, &QPushButton::clicked, this, &Contact::CustomerAppointments_Click);
    auto *statusLabel = new QLabel(QStringLiteral("Status"), this);
    statusLabel->setObjectName(QStringLiteral("Label1_0"));
    placeTwips(statusLabel, 4320, 120, 1692, 252);
    m_status = new QLineEdit(this);
    m_status->setObjectName(QStringLiteral("ContactStatus"));
    m_status->setMaxLength(kStatusLength);
    placeTwips(m_status, 4320, 360, 1692, 288);
    auto *commentsLabel = new QLabel(QStringLiteral("Comments"), this);
    commentsLabel->setObjectName(QStringLiteral("Label1_1"));
    placeTwips(commentsLabel, 4320, 720, 1692, 252);
    // The status and the comments' label start clear of the buttons, as wide
    // as their captions made them (the label reaches down beside them).
    if (const int buttonsEnd = appointments->geometry().right() + 5; m_status->x() < buttonsEnd)
        for (QWidget *w : {static_cast<QWidget *>(statusLabel), static_cast<QWidget *>(m_status),
                           static_cast<QWidget *>(commentsLabel)})
            w->setGeometry(buttonsEnd, w->y(), w->geometry().right() + 1 - buttonsEnd, w->height());
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName(QStringLiteral("ContactComments"));
    m_comments->setTabChangesFocus(true);
    limitMemoLength(m_comments, kCommentsLength);
    placeTwips(m_comments, 0, 960, 6612, 492);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    placeTwips(m_grid, 0, 1560, 6612, 3612);
    m_model = new RecordsetModel(this);
    m_model->setEditing(true, true, false);
    RecordsetModel::EditHooks hooks;
    // Every changed row carries the log's customer, the time of its change and its user.
    auto stamp = [this](RecordBinder &row) {
        row.setValue(QStringLiteral("CompanyCode"), m_customer.company);
        row.setValue(QStringLiteral("BranchCode"), m_customer.branch);
        row.setValue(QStringLiteral("Code"), m_customer.code);
        row.setValue(QStringLiteral("ContactDateTime"), Variant(vb::Date::now()));
        row.setValue(QStringLiteral("User"), programState().CurrentUserName);
    };
    hooks.onAddNew = stamp;
    hooks.beforeColUpdate = [this, stamp](int, int, const Variant &) {
        if (RecordBinder *row = m_model->rowBinder()) stamp(*row);
    };
    m_model->setEditHooks(std::move(hooks));
    m_grid->setModel(m_model);
    setTabOrder(m_status, m_comments);
    setTabOrder(m_comments, m_grid);
}

Contact::~Contact()
{
    // The model reads through the recordset: it goes first.
    m_model->setRecordset(nullptr);
}

Contact *Contact::open(const std::shared_ptr<Database> &db, const AccountKey &customer, const QString &name)
{
    Contact *f = FormRegistry::global().instance<Contact>(kFormName, db);
    const bool first = !f->subWindow();
    f->showForm();
    // A log newly opened starts at its own place near the main window's top left.
    if (first) moveFormTwips(f, 48, 348);
    // The window takes its size (and its grid follows it) before the log is
    // set: the note column opens 2500 twips wide, as on every opening.
    f->load(customer, name);
    f->raise();
    return f;
}

Contact *Contact::openForm() { return FormRegistry::global().find<Contact>(kFormName); }

void Contact::load(const AccountKey &customer, const QString &name)
{
    if (m_model->rowBinder()) m_model->submitRow();
    const bool sameCustomer = m_rs && m_customer.company == customer.company && m_customer.branch == customer.branch &&
                              m_customer.code == customer.code;
    m_customer = customer;
    m_name = name;
    const PagedQuery q = contactLogQuery(customer);
    auto rs = std::make_unique<Recordset>(*m_db, q.allSql(), RecordsetType::Dynaset, q.binds);
    m_model->setRecordset(rs.get());
    m_rs = std::move(rs);
    // The keys hidden, the date and the note at their widths, the user at the grid's own.
    m_model->setColumns(
            {GridColumn::of(QStringLiteral("ID"), QString(), 0, false),
             GridColumn::of(QStringLiteral("CompanyCode"), QString(), 0, false),
             GridColumn::of(QStringLiteral("BranchCode"), QString(), 0, false),
             GridColumn::of(QStringLiteral("Code"), QString(), 0, false),
             GridColumn::of(QStringLiteral("ContactDateTime"), QStringLiteral("ContactDateTime"), 2000),
             GridColumn::of(QStringLiteral("ContactNotes"), QStringLiteral("ContactNotes"), 2500, true, false),
             GridColumn::of(QStringLiteral("User"), QStringLiteral("User"), 0)});
    m_model->apply(m_grid);
    const ContactStatus status = readContactStatus(*m_db, customer);
    // A customer without a status row leaves the boxes as they are when the log
    // is opened again for the same customer; for another customer they start
    // empty, so no status of the customer shown before is saved for this one.
    if (!status.status.isEmpty() || !status.comments.isEmpty() || !sameCustomer) {
        m_status->setText(status.status);
        m_comments->setPlainText(status.comments);
    }
    m_readStatus = status;
}

void Contact::ExitB_Click() { close(); }

void Contact::closeEvent(QCloseEvent *event)
{
    if (m_model->rowBinder() && !m_model->submitRow()) {
        event->ignore();
        return;
    }
    MdiChild::closeEvent(event);
}

void Contact::SaveB_Click()
{
    try {
        saveContactStatus(*m_db, m_customer, m_status->text(), m_comments->toPlainText(), m_readStatus);
        // What the boxes hold now is stored: the next save compares with it.
        m_readStatus = ContactStatus{m_status->text(), m_comments->toPlainText()};
    } catch (const std::exception &) {
        Msg::show(DiaryMessages::errorSavingChanges());
    }
}

void Contact::CalendarB_Click()
{
    CalendarApptView *diary = CalendarApptView::form(m_db);
    diary->present();
    // In the normal state and 9120 twips wide, also when the clerk had left it wider or narrower.
    resizeForm(diary, QSize(twipsToPixels(CalendarApptView::kShownWidthTwips), diary->height()));
}

void Contact::CustomerAppointments_Click()
{
    SalesAgents *list = listWindow(ListKind::AppointmentsList);
    if (!list->readyToRefill()) return;
    list->model()->setColumns({GridColumn::of(QStringLiteral("AppointmentID"), QString(), 0, false),
                               GridColumn::of(QStringLiteral("FromDateTime"), QStringLiteral("FromDateTime"), 2500),
                               GridColumn::of(QStringLiteral("ToDateTime"), QString(), 0, false),
                               GridColumn::of(QStringLiteral("CustomerCode"), QString(), 0, false),
                               GridColumn::of(QStringLiteral("Details"), QStringLiteral("Details"), 4000),
                               GridColumn::of(QStringLiteral("JobCardNo"), QString(), 0, false),
                               GridColumn::of(QStringLiteral("CompanyCode"), QStringLiteral("CompanyCode"), 1000),
                               GridColumn::of(QStringLiteral("BranchCode"), QStringLiteral("BranchCode"), 1000)});
    // The diary books an appointment under the customer's code trimmed, as its
    // customer list shows it; one brought in from another file may hold the code
    // as the customer row does, blanks about it included. Both are the customer's.
    list->setRecordset(std::make_unique<Recordset>(
            *m_db, QStringLiteral("SELECT * FROM Appointments WHERE CustomerCode IN (?, ?) ORDER BY FromDateTime DESC"),
            RecordsetType::Snapshot, Binds{Variant(customerCodeOf(m_customer.code)), Variant(m_customer.code)}));
    list->setCaption(QStringLiteral("Appointments List For ") + m_name);
    list->setEditing(false, false, false);
    list->resize(twipsToPixels(9000), list->height());
    list->grid()->resize(twipsToPixels(8800), list->grid()->height());
    list->showList();
}

void Contact::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    if (isMinimized()) return;
    const double w = pixelsToTwips(width());
    const double h = pixelsToTwips(height());
    if (w > 200) {
        const double grid = w - 150;
        m_grid->resize(twipsToPixels(grid), m_grid->height());
        if (grid > 4050) {
            m_grid->setColumnWidth(5, twipsToPixels(grid - 4400));
            m_comments->resize(twipsToPixels(grid - 150), m_comments->height());
        }
    }
    if (h > 2500) m_grid->resize(m_grid->width(), twipsToPixels(h - 2050));
}
