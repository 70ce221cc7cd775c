#include "manufacturing/forms/ManufactureMenu.h"

#include "manufacturing/forms/FinishedGoodsCostingUpdate.h"
#include "manufacturing/forms/FinishedGoodsReports.h"
#include "manufacturing/forms/ManufactureWIP.h"
#include "manufacturing/keys.h"
#include "purchasing/forms/BillOfMaterialsForm.h"
#include "shell/core/OpenDatabases.h"
#include "shell/forms/TavDIMain.h"

#include "ui/FormRegistry.h"

#include <QPushButton>
#include <QStyle>

namespace km = keys::manufacturing;

namespace {

constexpr int kButtonLeftTwips = 600;
// Wider than designed (1932): the desktop's bold font and the picture beside
// each caption need the room for the longest captions.
constexpr int kButtonWidthTwips = 2532;
constexpr int kButtonHeightTwips = 852;

} // namespace

ManufactureMenu::ManufactureMenu(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(km::MenuForm.toString(), parent), m_db(std::move(db))
{
    setCaption(km::MenuCaption.toString());
    setFormFont(this, 7.8, true);
    setProperty("HelpContextID", kHelpContext);
    struct Design {
        const char *control;
        const char *caption;
        int top;
        QStyle::StandardPixmap picture;
        void (ManufactureMenu::*slot)();
    };
    // Each button carries a picture beside its caption.
    const Design buttons[] = {
            {"Exit", "E&xit", 120, QStyle::SP_DialogCloseButton, &ManufactureMenu::Exit_Click},
            {"BOM", "&Bill Of Materials", 960, QStyle::SP_FileDialogDetailedView, &ManufactureMenu::BOM_Click},
            {"UpdateBOMCostsB", "&Update Bills Of Material", 1800, QStyle::SP_BrowserReload,
             &ManufactureMenu::UpdateBOMCostsB_Click},
            {"ProductionStart", "&Authorise Production", 2640, QStyle::SP_MediaPlay,
             &ManufactureMenu::ProductionStart_Click},
            {"ProductionEnd", "Receive ex &Production", 3480, QStyle::SP_DialogApplyButton,
             &ManufactureMenu::ProductionEnd_Click},
            {"Reports", "&Reports", 4320, QStyle::SP_FileIcon, &ManufactureMenu::Reports_Click},
    };
    for (const Design &d : buttons) {
        auto *b = new QPushButton(QString::fromLatin1(d.caption), this);
        b->setObjectName(QString::fromLatin1(d.control));
        b->setIcon(style()->standardIcon(d.picture));
        placeTwips(b, kButtonLeftTwips, d.top, kButtonWidthTwips, kButtonHeightTwips);
        connect(b, &QPushButton::clicked, this, d.slot);
    }
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
}

ManufactureMenu *ManufactureMenu::open()
{
    const QString name = km::MenuForm.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *menu = FormRegistry::global().instance<ManufactureMenu>(name, PrimaryDBPtr());
    menu->showForm();
    if (!wasOpen) {
        setFormFrame(menu, FormBorder::FixedDialog, FrameButtons::None);
        // The caption whole in the title bar.
        widenToContents(menu);
        centreInMainWindow(menu);
    }
    if (QWidget *window = formWindow(menu)) {
        window->raise();
        window->activateWindow();
    }
    return menu;
}

QPushButton *ManufactureMenu::button(const QString &control) const { return findChild<QPushButton *>(control); }

void ManufactureMenu::Exit_Click()
{
    if (QWidget *window = formWindow(this)) window->close();
}

void ManufactureMenu::BOM_Click() { OpenBillOfMaterialsEditor(m_db); }

void ManufactureMenu::UpdateBOMCostsB_Click() { openFinishedGoodsCostingUpdate(); }

void ManufactureMenu::ProductionStart_Click() { ManufactureWIP::open(ProductionMode::Issue); }

void ManufactureMenu::ProductionEnd_Click() { ManufactureWIP::open(ProductionMode::Receive); }

void ManufactureMenu::Reports_Click() { openFinishedGoodsReports(); }
