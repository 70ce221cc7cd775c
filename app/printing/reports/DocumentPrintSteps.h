#pragma once
// Joins the document prints to the windows that call them, at start-up: the
// document form's print after posting, the account enquiries' copy of a
// posted invoice or credit note, and the serial number enquiry's Print.

void installDocumentPrinting();
