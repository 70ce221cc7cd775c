#include "diary/messages.h"

namespace DiaryMessages {

namespace {

MsgRequest box(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::OK)
{
    MsgRequest m;
    m.title = title;
    m.text = text;
    m.icon = icon;
    m.buttons = buttons;
    return m;
}

} // namespace

MsgRequest noAppointmentDetails()
{
    return box(QStringLiteral("No Appointment Details"), QStringLiteral("No appointment details captured!"),
               MsgIcon::Information);
}

MsgRequest noCustomerCaptured()
{
    return box(QStringLiteral("No Appointment Details"),
               QStringLiteral("No customer captured!\n\nThis is OK but it will not link back to a customer - if this is "
                              "acceptable select OK else select Cancel"),
               MsgIcon::Information, MsgButtons::OKCancel);
}

MsgRequest endBeforeStart()
{
    return box(QStringLiteral("Appointment Ends Before It Starts"),
               QStringLiteral("End Date / Time cannot be earlier than Start Date / Time"), MsgIcon::Exclamation);
}

MsgRequest confirmDeletion()
{
    return box(QStringLiteral("Confirm Appointment Deletion"),
               QStringLiteral("Are You sure that you want to delete this appointment?"), MsgIcon::Question,
               MsgButtons::YesNo);
}

MsgRequest conflictingAppointments()
{
    return box(QStringLiteral("Conflicting Appointments"),
               QStringLiteral("An appointment at this date and time already exists - are you sure that you want to "
                              "continue?"),
               MsgIcon::Exclamation, MsgButtons::YesNo);
}

MsgRequest appointmentNotFound()
{
    return box(QStringLiteral("Appointment Not Found"), QStringLiteral("This appointment no longer exists."),
               MsgIcon::Information);
}

MsgRequest errorSavingChanges()
{
    return box(QStringLiteral("Error Saving Changes"),
               QStringLiteral("An Error occurred saving your changes - please try again."), MsgIcon::Information);
}

} // namespace DiaryMessages
