#pragma once
// Messages of the diary windows. Texts verbatim, lines joined with "\n".

#include "errors/message_sink.h"

#include <QString>

namespace DiaryMessages {

// The appointment editor.
MsgRequest noAppointmentDetails();
MsgRequest noCustomerCaptured(); // OK goes on with an empty code, Cancel stops
MsgRequest endBeforeStart();
MsgRequest confirmDeletion();

// The grid.
MsgRequest conflictingAppointments(); // Yes / No
MsgRequest appointmentNotFound();

// The contact log.
MsgRequest errorSavingChanges();

} // namespace DiaryMessages
