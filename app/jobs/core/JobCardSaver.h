#pragma once
// Saving a job card's header with its appointment (the card window's
// "Accept / Update"). The questions about the appointment come before the
// write; then one transaction writes the appointment (moved to the card's day
// and time with its length kept and the details typed into it kept unless the
// card's notes say something; or created on the card's branch), names it in
// JobCards.AppointmentID, writes the header in place (columns the window does
// not show, such as StockCode, Quantity and AuditTrail, are kept, and so are
// another clerk's changes to fields this clerk left as read; the row is
// inserted when missing) and, for a card without lines, one "Blank Record"
// line in the card's branch. The card's Cost and SellPrice are the sums of its
// stored lines, taken inside the transaction after the window's pending line
// is written.

#include "errors/message_sink.h"
#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class Database;

// The header as the window shows it.
struct JobCardHeader {
    QString company;
    QString branch;
    QString number;
    QString customer;
    bool customerChanged = false; // typed after "Change Customer": checked against the branch
    QString serial;               // Details1
    QString technician;
    QString dateText; // "Da&te Opened"
    QString timeText; // "Appointment Time"
    QString description;
    QString notes;
    bool complete = false;
    bool invoiced = false;
    QString costCentre;
    QString customerOrderNo;
    QString category; // InternalOrderNo and StoreCode
    QString salesAgent;
    bool hasAppointment = false; // an appointment carried the card's number at load (a save also
                                 // takes one made since the card was read)
};

enum class SaveResult { Saved, Refused, Failed };

class JobCardSaver {
public:
    // ask: shows a Yes/No question and returns the answer (vbYes / vbNo).
    // writePendingLine: writes the line being edited in the window, once the
    // checks have passed and before the header's transaction, so that a failed
    // header write leaves it written (nothing to write: may be empty).
    JobCardSaver(Database &db, std::function<int(const MsgRequest &)> ask,
                 std::function<void()> writePendingLine = {});

    // read: the header as the window showed it when the card was read. A field
    // the window still shows as read is then written as the card stores it
    // now, so a change another clerk saved meanwhile is not undone; a field
    // the clerk changed is written as shown. Without it (or for a card not
    // stored) the header is written as shown.
    SaveResult save(const JobCardHeader &header, const std::optional<JobCardHeader> &read = std::nullopt);

    // The box of a refusal or failure of the last save (none after Saved).
    const std::optional<MsgRequest> &message() const { return m_message; }

    // Clock for the "in the future" question.
    void setNow(const vb::Date &now) { m_now = now; }

private:
    Database &m_db;
    std::function<int(const MsgRequest &)> m_ask;
    std::function<void()> m_writePendingLine;
    std::optional<MsgRequest> m_message;
    std::optional<vb::Date> m_now;
};

// The card's appointment: the one JobCards.AppointmentID names while it
// carries the card's number, else the lowest AppointmentID carrying it.
std::optional<std::int64_t> jobCardAppointment(Database &db, const QString &company, const QString &number);

// A time typed as "h:mm", "hh:mm", with seconds or with AM/PM; nothing when none.
std::optional<int> parseTimeOfDay(const QString &text);
