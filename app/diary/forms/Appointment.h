#pragma once
// The appointment editor ("Appointment"), one instance, a child window of the
// main window: a new appointment (empty Tag) or the one whose AppointmentID
// the Tag holds as decimal text. "Accept / Save" checks the details, asks about
// a missing customer, refuses an end before the start, saves (an update moving
// the linked job card's date with it, in one transaction), rebuilds the diary
// and closes; "Delete Appt" asks, deletes, rebuilds and closes.
//
// The customer list holds every customer row of the current company,
// whatever its branch: "code TAB name"; the code saved is the text before the
// first tab, trimmed.

#ifndef Q_MOC_RUN
#include "diary/core/DiaryGrid.h"
#endif

#include "ui/MdiChild.h"

#include <functional>
#include <memory>
#include <optional>

class Database;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QTimeEdit;

class Appointment : public MdiChild {
    Q_OBJECT

public:
    explicit Appointment(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~Appointment() override;

    static Appointment *form(const std::shared_ptr<Database> &db);
    static Appointment *openForm();

    // Fills the editor with an appointment (its Tag the ID) and shows it.
    void edit(const DiaryAppointment &a);
    // A new appointment starting and ending at a slot (customer and details as they are) and shows it.
    void startAt(const vb::Date &slot);
    // A new appointment of no job card, every box as it is (the diary's own
    // "New Appointment"), and shows it.
    void startNew();
    // The card a new appointment is made for (the diary opened by the job card).
    struct ForJobCard {
        QString number;
        QString branch;
        QString customer;
        // Told the saved appointment's start once it is written.
        std::function<void(const vb::Date &start)> made;
    };
    // A new appointment for a job card, starting and ending at a slot, with
    // the card's customer: saved linked to the card.
    void startForJobCard(const vb::Date &slot, ForJobCard card);

    // Shows the editor in front: a fixed frame without minimise or maximise,
    // opened first at its own place near the main window's top left.
    void present();

    QComboBox *customer() const { return m_customer; }
    QPlainTextEdit *details() const { return m_details; }
    void setStart(const vb::Date &from);
    void setEnd(const vb::Date &to);

public slots:
    void AcceptSave_Click();
    void DeleteAppointment_Click();
    void Exit_Click();

private:
    void loadCustomers();
    void finished();

    std::shared_ptr<Database> m_db;
    std::optional<ForJobCard> m_jobCard; // a new appointment's job card
    std::optional<DiaryAppointment> m_read; // the appointment being edited, as read
    QComboBox *m_customer = nullptr;
    QDateEdit *m_fromDate = nullptr;
    QTimeEdit *m_fromTime = nullptr;
    QDateEdit *m_toDate = nullptr;
    QTimeEdit *m_toTime = nullptr;
    QPlainTextEdit *m_details = nullptr;
};
