#include "manufacturing/forms/FinishedGoodsCostingUpdate.h"

#include "ui/Controls.h"

#include "manufacturing/messages.h"
#include "manufacturing/messages_reports.h"

#include "picklists/core/list_kinds.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace ks = keys::stock;

namespace {

const QString kFormName = QStringLiteral("FinishedGoodsCostingUpdate");
const QString kBillsCaption = QStringLiteral("Bills Of Material");

QToolButton *pictureButton(QWidget *parent, const char *name)
{
    // Placed by the window's layout.
    return makeSelectItemPictureButton(parent, QLatin1String(name), 0, 0);
}

} // namespace

FinishedGoodsCostingUpdate::FinishedGoodsCostingUpdate(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kFormName, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Finished Goods Cost Update"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    setProperty("HelpContextID", kHelpContext);
    buildControls();
    EnterAsTab::installOnForm(this);
}

void FinishedGoodsCostingUpdate::buildControls()
{
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 120, 120, 1152, 852);
    connect(exit, &QPushButton::clicked, this, &FinishedGoodsCostingUpdate::Exit_Click);

    const char *tip = "Double click in here for a list of available accounts";
    auto row = [this, tip](const char *labelName, const char *caption, const char *box, const char *button,
                           const char *nameBox, double y, QLineEdit **code, QLineEdit **name) {
        auto *l = new QLabel(QLatin1String(caption), this);
        l->setObjectName(QLatin1String(labelName));
        placeTwips(l, 120, y, 1200, 300);
        *code = new QLineEdit(this);
        (*code)->setObjectName(QLatin1String(box));
        (*code)->setToolTip(QLatin1String(tip));
        placeTwips(*code, 1380, y, 1800, 300);
        l->setBuddy(*code);
        auto *b = pictureButton(this, button);
        placeTwips(b, 3240, y, 330, 300);
        *name = new QLineEdit(this);
        (*name)->setObjectName(QLatin1String(nameBox));
        placeTwips(*name, 3630, y, 2850, 300);
        return b;
    };
    connect(row("Label1_0", "From Item", "FromItem", "btnFromItem", "FromItemName", 1140, &m_fromItem, &m_fromName),
            &QToolButton::clicked, this, &FinishedGoodsCostingUpdate::btnFromItem_Click);
    connect(row("Label1_1", "To Item", "ToItem", "btnToItem", "ToItemName", 1530, &m_toItem, &m_toName),
            &QToolButton::clicked, this, &FinishedGoodsCostingUpdate::btnToItem_Click);

    m_foreign = new QCheckBox(QStringLiteral("Update Foreign Costs"), this);
    m_foreign->setObjectName(QStringLiteral("ForeignCosts"));
    placeTwips(m_foreign, 1380, 2010, 4200, 285);
    auto option = [this](const char *name, const char *caption, double y) {
        auto *o = new QRadioButton(QLatin1String(caption), this);
        o->setObjectName(QLatin1String(name));
        placeTwips(o, 1380, y, 4800, 285);
        return o;
    };
    m_weighted = option("LocalToWeighted", "Update Local Costs To Weighted Cost", 2370);
    m_lastPaid = option("LocalToLastPaid", "Update Local Costs To Last Paid", 2670);
    m_projected = option("LocalToProjected", "Update Local Costs To Latest Projection", 2970);

    auto *update = new QPushButton(QStringLiteral("Update Above Specifications"), this);
    update->setObjectName(QStringLiteral("UpdateB"));
    placeTwips(update, 3600, 3330, 2880, 405);
    connect(update, &QPushButton::clicked, this, &FinishedGoodsCostingUpdate::UpdateB_Click);

    for (QLineEdit *box : {m_fromItem, m_fromName, m_toItem, m_toName}) box->installEventFilter(this);
    // A row dragged over the window's background, the check box or a button
    // brings the window forward too; it is refused there.
    takeDropsOn(this, {m_fromItem, m_fromName, m_toItem, m_toName}, {this, m_foreign, update, exit});
    installMasterCodeTypeAhead(m_fromItem, QStringLiteral("Stock"), [] { return QStringLiteral("000"); });
    installMasterCodeTypeAhead(m_toItem, QStringLiteral("Stock"), [] { return QStringLiteral("000"); });
    setTabOrder(exit, m_fromItem);
    setTabOrder(m_fromItem, m_fromName);
    setTabOrder(m_fromName, m_toItem);
    setTabOrder(m_toItem, m_toName);
    setTabOrder(m_toName, m_foreign);
    setTabOrder(m_foreign, m_weighted);
    setTabOrder(m_weighted, m_lastPaid);
    setTabOrder(m_lastPaid, m_projected);
    setTabOrder(m_projected, update);
}

FinishedGoodsCostingUpdate *FinishedGoodsCostingUpdate::open(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kFormName);
    auto *form = FormRegistry::global().instance<FinishedGoodsCostingUpdate>(kFormName, db);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(form);
    }
    return form;
}

manufacturing::CostUpdateRequest FinishedGoodsCostingUpdate::request() const
{
    using manufacturing::LocalCostSource;
    manufacturing::CostUpdateRequest r;
    r.company = programState().CurrentCompanyCode;
    r.fromItem = m_fromItem->text();
    r.toItem = m_toItem->text();
    r.foreignCosts = m_foreign->isChecked();
    r.local = m_lastPaid->isChecked()    ? LocalCostSource::LastPaid
              : m_projected->isChecked() ? LocalCostSource::Projected
              : m_weighted->isChecked()  ? LocalCostSource::Weighted
                                         : LocalCostSource::None;
    return r;
}

void FinishedGoodsCostingUpdate::UpdateB_Click()
{
    WaitCursor wait;
    const manufacturing::CostUpdateResult result = manufacturing::UpdateBillOfMaterialsCosts(*m_db, request());
    wait.off();
    // Committed (or rolled back) before any message waits for the clerk.
    for (const MsgRequest &m : result.shown) Msg::show(m);
}

void FinishedGoodsCostingUpdate::Exit_Click() { close(); }

void FinishedGoodsCostingUpdate::btnFromItem_Click() { ShowBOMPickList(ks::FGUpdateFromItem.toString()); }
void FinishedGoodsCostingUpdate::btnToItem_Click() { ShowBOMPickList(ks::FGUpdateToItem.toString()); }

void FinishedGoodsCostingUpdate::setFromItem(const QString &code, const QString &name)
{
    m_fromItem->setText(code);
    m_fromName->setText(name);
}

void FinishedGoodsCostingUpdate::setToItem(const QString &code, const QString &name)
{
    m_toItem->setText(code);
    m_toName->setText(name);
}

void FinishedGoodsCostingUpdate::dropOn(bool fromPair, const PickDrag &drag)
{
    if (drag.key != kBillsCaption) {
        Msg::show(ManufacturingMessages::onlyBillsOfMaterialDropped());
        return;
    }
    if (fromPair)
        setFromItem(drag.code, drag.name);
    else
        setToItem(drag.code, drag.name);
}

bool FinishedGoodsCostingUpdate::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const bool fromPair = box == m_fromItem || box == m_fromName;
    const bool toPair = box == m_toItem || box == m_toName;
    if (!fromPair && !toPair) return MdiChild::eventFilter(watched, event);
    const bool codeBox = box == m_fromItem || box == m_toItem;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (!codeBox) break;
        fromPair ? btnFromItem_Click() : btnToItem_Click();
        return true;
    case QEvent::KeyPress:
        if (codeBox && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
            fromPair ? btnFromItem_Click() : btnToItem_Click();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // A drag over the window brings it forward under the dragged row.
        if (acceptPickDrop(
                    event, [&](const PickDrag &drag) { dropOn(fromPair, drag); },
                    [this](const PickDrag &) { bringWindowForward(this); }))
            return true;
        break;
    default:
        break;
    }
    return MdiChild::eventFilter(watched, event);
}

void openFinishedGoodsCostingUpdate(QWidget *) { FinishedGoodsCostingUpdate::open(PrimaryDBPtr()); }

void installFinishedGoodsCostingRows()
{
    const QString target = kFormName;
    addListRow(ListKind::BillsOfMaterial, {ks::FGUpdateFromItem.toString(), target, TagClear::None,
                                           [](QWidget *t, const ListSelection &s) {
                                               static_cast<FinishedGoodsCostingUpdate *>(t)->setFromItem(s.column(0),
                                                                                                         s.column(1));
                                           },
                                           AfterPick::Minimise, target});
    addListRow(ListKind::BillsOfMaterial, {ks::FGUpdateToItem.toString(), target, TagClear::None,
                                           [](QWidget *t, const ListSelection &s) {
                                               static_cast<FinishedGoodsCostingUpdate *>(t)->setToItem(s.column(0),
                                                                                                       s.column(1));
                                           },
                                           AfterPick::Minimise, target});
}
