#include "diary/forms/Appointment.h"

#include "diary/core/Appointments.h"
#include "diary/forms/CalendarApptView.h"
#include "diary/messages.h"
#include "jobs/forms/JobCard.h"

#include "shell/core/program_state.h"

#include "ui/Controls.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/msg.h"
#include "value/locale.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QValidator>

#include <utility>

namespace {

const QString kFormName = QStringLiteral("Appointment");
constexpr int kDetailsLength = 255; // Appointments.Details
constexpr int kCustomerCodeLength = 50; // Appointments.CustomerCode

// The customer box takes no more than the column holds before its first tab
// (the code saved): a longer code typed by hand would fail the save with an
// error that ends the program. A listed "code TAB name" always fits.
class CustomerCodeLength : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        const qsizetype tab = input.indexOf(QLatin1Char('\t'));
        return (tab >= 0 ? tab : input.size()) <= kCustomerCodeLength ? Acceptable : Invalid;
    }
};

QLabel *label(QWidget *parent, const QString &text, double left, double top, bool centred)
{
    QLabel *l = makeLabel(parent, QString(), text, left, top, 1092, 252);
    l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    if (centred) l->setAlignment(Qt::AlignCenter);
    return l;
}

vb::Date combine(const QDate &day, const QTime &time)
{
    return vb::Date(day.year(), day.month(), day.day(), time.hour(), time.minute());
}

} // namespace

Appointment::Appointment(std::shared_ptr<Database> db, QWidget *parent) : MdiChild(kFormName, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Appointment"));
    resizeTwips(this, 6240, 3744);
    setFormFrame(this, FormBorder::FixedSingle, FrameButtons::None);

    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 120, 0, 1332, 852);
    connect(exit, &QPushButton::clicked, this, &Appointment::Exit_Click);
    auto *accept = new QPushButton(QStringLiteral("Accept / Save"), this);
    accept->setObjectName(QStringLiteral("AcceptSave"));
    placeTwips(accept, 3420, 0, 1332, 852);
    connect(accept, &QPushButton::clicked, this, &Appointment::AcceptSave_Click);
    auto *remove = new QPushButton(QStringLiteral("Delete Appt"), this);
    remove->setObjectName(QStringLiteral("DeleteAppointment"));
    placeTwips(remove, 4800, 0, 1332, 852);
    connect(remove, &QPushButton::clicked, this, &Appointment::DeleteAppointment_Click);

    auto dateEdit = [this](const char *name, double left, double top) {
        auto *e = new QDateEdit(QDate::currentDate(), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setCalendarPopup(true);
        e->setDisplayFormat(Locale::shortDateFormat());
        typeDatesWhole(e);
        placeTwips(e, left, top, 1212, 300);
        return e;
    };
    auto timeEdit = [this](const char *name, double left, double top) {
        auto *e = new QTimeEdit(QTime(0, 0), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral("hh:mm AP"));
        typeDatesWhole(e);
        placeTwips(e, left, top, 1092, 300);
        return e;
    };
    label(this, QStringLiteral("From Date"), 3600, 960, true);
    m_fromDate = dateEdit("FromDate", 3600, 1200);
    label(this, QStringLiteral("From Time"), 5040, 960, true);
    m_fromTime = timeEdit("FromTime", 5040, 1200);
    auto *customerLabel = label(this, QStringLiteral("Customer"), 120, 1320, false);
    m_customer = new QComboBox(this);
    m_customer->setObjectName(QStringLiteral("Customer"));
    makeEditable(m_customer);
    m_customer->setInsertPolicy(QComboBox::NoInsert);
    m_customer->setValidator(new CustomerCodeLength(m_customer));
    placeTwips(m_customer, 120, 1560, 2772, 300);
    customerLabel->setBuddy(m_customer);
    label(this, QStringLiteral("To Date"), 3600, 1560, true);
    m_toDate = dateEdit("ToDate", 3600, 1800);
    label(this, QStringLiteral("To Time"), 5040, 1560, true);
    m_toTime = timeEdit("ToTime", 5040, 1800);
    auto *detailsLabel = label(this, QStringLiteral("Details"), 120, 1920, false);
    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("Details"));
    m_details->setTabChangesFocus(true);
    // Appointments.Details holds 255 characters: a longer text would fail the
    // save with an error that ends the program.
    limitMemoLength(m_details, kDetailsLength);
    placeTwips(m_details, 120, 2160, 6012, 1452);
    detailsLabel->setBuddy(m_details);
    // The dates show a whole short date; the times, right of them, move over
    // as far as the dates widened, with their captions, and the window and
    // the details widen with them.
    const QString widestDate = QDate(2026, 12, 28).toString(Locale::shortDateFormat());
    int datesEnd = 0;
    for (QDateEdit *date : {m_fromDate, m_toDate}) {
        reserveTextWidth(date, widestDate);
        datesEnd = std::max(datesEnd, date->geometry().right() + 1);
    }
    if (const int shift = datesEnd + 8 - m_fromTime->x(); shift > 0) {
        const int column = m_fromTime->x();
        for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->x() == column) w->move(w->x() + shift, w->y());
        m_details->resize(m_details->width() + shift, m_details->height());
        resize(width() + shift, height());
    }

    setTabOrder(m_customer, m_fromDate);
    setTabOrder(m_fromDate, m_fromTime);
    setTabOrder(m_fromTime, m_toDate);
    setTabOrder(m_toDate, m_toTime);
    setTabOrder(m_toTime, m_details);
    setTabOrder(m_details, accept);
    loadCustomers();
    m_customer->setEditText(QString());
}

Appointment::~Appointment() = default;

Appointment *Appointment::form(const std::shared_ptr<Database> &db)
{
    return FormRegistry::global().instance<Appointment>(kFormName, db);
}

Appointment *Appointment::openForm() { return FormRegistry::global().find<Appointment>(kFormName); }

void Appointment::loadCustomers()
{
    for (const QString &entry : appointmentCustomerList(*m_db, programState().CurrentCompanyCode))
        m_customer->addItem(entry);
}

void Appointment::setStart(const vb::Date &from)
{
    m_fromDate->setDate(from.toQDate());
    m_fromTime->setTime(QTime(from.hour(), from.minute()));
}

void Appointment::setEnd(const vb::Date &to)
{
    m_toDate->setDate(to.toQDate());
    m_toTime->setTime(QTime(to.hour(), to.minute()));
}

void Appointment::edit(const DiaryAppointment &a)
{
    m_customer->setEditText(a.customer.isNull() ? QString() : a.customer.toText());
    m_details->setPlainText(a.details.isNull() ? QString() : a.details.toText());
    setStart(a.from);
    setEnd(a.to);
    setTag(QString::number(a.id));
    m_read = a;
    m_jobCard.reset();
    present();
}

void Appointment::startAt(const vb::Date &slot)
{
    setTag(QString());
    m_jobCard.reset();
    setStart(slot);
    setEnd(slot);
    present();
}

void Appointment::startNew()
{
    setTag(QString());
    // A job card's new appointment still on show becomes one of no job card.
    m_jobCard.reset();
    present();
}

void Appointment::startForJobCard(const vb::Date &slot, ForJobCard card)
{
    startAt(slot);
    // The card's customer, as the list shows it when the list has it.
    const int listed = m_customer->findText(card.customer + QLatin1Char('\t'), Qt::MatchStartsWith);
    m_customer->setEditText(listed >= 0 ? m_customer->itemText(listed) : card.customer);
    m_jobCard = std::move(card);
}

void Appointment::present()
{
    const bool first = !subWindow();
    showForm();
    if (first) moveFormTwips(this, 36, 324);
    raise();
}

void Appointment::AcceptSave_Click()
{
    AppointmentInput in;
    in.id = tag().trimmed().toLongLong();
    in.customerText = m_customer->currentText();
    in.details = m_details->toPlainText();
    in.from = combine(m_fromDate->date(), m_fromTime->time());
    in.to = combine(m_toDate->date(), m_toTime->time());
    if (in.id != 0 && m_read && m_read->id == in.id) in.read = m_read;
    if (appointmentDetailsMissing(in)) {
        Msg::show(DiaryMessages::noAppointmentDetails());
        return;
    }
    if (appointmentCustomerMissing(in) && Msg::show(DiaryMessages::noCustomerCaptured()) != vbOK) return;
    if (appointmentEndsBeforeStart(in)) {
        Msg::show(DiaryMessages::endBeforeStart());
        return;
    }
    if (in.id == 0 && m_jobCard) {
        in.jobCardNo = m_jobCard->number;
        in.branchCode = m_jobCard->branch;
    }
    saveAppointment(*m_db, programState().CurrentCompanyCode, in);
    const std::optional<ForJobCard> card = std::exchange(m_jobCard, std::nullopt);
    if (in.id == 0 && card && card->made) card->made(in.from);
    if (in.id != 0) JobCard::appointmentChangedInDiary(in.id);
    finished();
}

void Appointment::DeleteAppointment_Click()
{
    if (Msg::show(DiaryMessages::confirmDeletion()) != vbYes) return;
    const std::int64_t id = tag().trimmed().toLongLong();
    if (id != 0) deleteAppointment(*m_db, id);
    finished();
}

void Appointment::finished()
{
    if (CalendarApptView *diary = CalendarApptView::openForm()) diary->DateToView_Change();
    close();
}

void Appointment::Exit_Click() { close(); }
