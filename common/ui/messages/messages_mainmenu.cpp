#include "messages_mainmenu.h"

#include "errors/handle_error.h"
#include "ui/keys/keys_startup.h"

namespace MainMenuMessages {

MsgRequest exitConfirm()
{
    return {QStringLiteral("Exit Tavora"), QStringLiteral("Are you sure that you want to exit Tavora?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest screenResolution(long heightTwips, long widthTwips)
{
    return {keys::startup::ProductTitle.toString(),
            QStringLiteral(
                    "Your screen resolution is not directly supported by the program - certain forms may display "
                    "incorrectly. Contact the support line and quote the screen height and widths presented here "
                    "in order for us to make amendments to the program. Screen Height=") +
                    vbStrNumber(heightTwips) + QStringLiteral(". Screen Width=") + vbStrNumber(widthTwips) +
                    QStringLiteral("."),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest noInventoryItems()
{
    return {QStringLiteral("No Inventory Items"), QStringLiteral("First create Inventory / Stock items!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

} // namespace MainMenuMessages
