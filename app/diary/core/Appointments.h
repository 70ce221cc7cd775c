#pragma once
// Writing appointments: the editor's save and delete, the move of a drop, and
// the linked job card's date kept in step with its appointment's start. Each
// write is one transaction; a job card follows its appointment in the same one.

#include "diary/core/DiaryGrid.h"

#include "value/vbdate.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class Database;

// The editor's fields as the clerk left them.
struct AppointmentInput {
    std::int64_t id = 0;  // 0: a new appointment
    QString customerText; // the customer box ("code TAB name" when picked from the list)
    QString details;
    vb::Date from; // date and time, to the minute
    vb::Date to;
    // A new appointment made for a job card (the diary opened by the card):
    // the card's number and branch; empty: an appointment of no job card.
    QString jobCardNo;
    QString branchCode;
    // The appointment as the editor read it (none: every field is written as
    // typed). A field the clerk left as read that another clerk changed since
    // (moved in the diary, its customer or details saved) keeps the stored value.
    std::optional<DiaryAppointment> read;
};

// The customer code of the customer box: the text before the first tab,
// trimmed (a customer picked from the list), else the whole text trimmed.
QString customerCodeOf(const QString &customerText);
// True when the details are empty or only blanks.
bool appointmentDetailsMissing(const AppointmentInput &in);
// True when the customer box is empty or only blanks (the editor asks whether to go on).
bool appointmentCustomerMissing(const AppointmentInput &in);
// True when the end lies before the start (equal is allowed).
bool appointmentEndsBeforeStart(const AppointmentInput &in);

// The editor's customer list: every customer row of the company, whatever
// its branch, as "code TAB name", by name.
QStringList appointmentCustomerList(Database &db, const QString &company);

// One appointment by its key; none when it no longer exists.
std::optional<DiaryAppointment> readAppointment(Database &db, std::int64_t id);

// Inserts (id 0) or updates the appointment; an update sets the date of its
// linked job card of `company` to the new start date in the same transaction.
// A new appointment for a job card is inserted linked to it (its JobCardNo,
// company and branch), and the card takes its start date and names it in
// JobCards.AppointmentID in the same transaction.
// An update given the appointment as read keeps what another clerk changed
// since in the fields this clerk left as read (the times together).
// Returns the appointment's ID (an update of a row deleted meanwhile returns
// it too and writes nothing).
std::int64_t saveAppointment(Database &db, const QString &company, const AppointmentInput &in);

// Deletes the appointment; its job card is left as it is.
void deleteAppointment(Database &db, std::int64_t id);

enum class MoveResult { Moved, NotFound };
// Moves the appointment to start at `newStart` (to the minute), keeping its
// length, and its linked job card of `company` to the new start date, in one
// transaction.
MoveResult moveAppointment(Database &db, const QString &company, std::int64_t id, const vb::Date &newStart);
