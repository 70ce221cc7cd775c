#pragma once
// Messages of the main window and the main menu. Texts verbatim, lines joined
// with "\n".

#include "errors/message_sink.h"

#include <QString>

namespace MainMenuMessages {

// "Exit Tavora": the confirmation of the program's end (Yes/No).
MsgRequest exitConfirm();
// The unsupported-screen warning; heights and widths in twips.
MsgRequest screenResolution(long heightTwips, long widthTwips);
// "No Inventory Items": stock issues or receipts with no stock items.
MsgRequest noInventoryItems();

} // namespace MainMenuMessages
