#include "serials/forms/SelectionLists.h"

#include "serials/core/IssueUnitSelection.h"
#include "serials/core/JobCardUnits.h"
#include "serials/forms/SerialNumbersList.h"
#include "serials/keys.h"

#include "base/tav_error.h"
#include "errors/handle_error.h"
#include "shell/forms/TavDIMain.h"
#include "ui/FormRegistry.h"
#include "ui/msg.h"

#include <QListWidget>
#include <QPushButton>

namespace ks = keys::serials;

namespace {

// An entry carries its unit's serial number, so an entry's text (the unit's
// location may hold brackets) is never taken apart again.
void addEntry(QListWidget *list, const QString &text, const QString &serial)
{
    auto *item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, serial);
}

void moveEntry(QListWidget *from, QListWidget *to, int row)
{
    if (row < 0 || row >= from->count()) return;
    QListWidgetItem *item = from->takeItem(row);
    to->addItem(item);
}

void moveAll(QListWidget *from, QListWidget *to)
{
    while (from->count() > 0) moveEntry(from, to, 0);
}

} // namespace

SelectionLists::SelectionLists(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(ks::SelectionListsForm.toString(), parent), m_db(std::move(db))
{
    setCaption(ks::SelectionListsDesignCaption.toString());
    setTwipsSize(kWidthTwips, kHeightTwips);
    buildControls();
}

SelectionLists::~SelectionLists() = default;

void SelectionLists::buildControls()
{
    m_unselected = new QListWidget(this);
    m_unselected->setObjectName(QStringLiteral("nUnselected"));
    placeTwips(m_unselected, 120, 120, 2760, 3720);
    m_selected = new QListWidget(this);
    m_selected->setObjectName(QStringLiteral("nSelected"));
    placeTwips(m_selected, 4590, 120, 2760, 3720);

    auto button = [this](const char *name, const QString &text, double left, double top) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, left, top, 1470, 375);
        return b;
    };
    connect(button("cmdSelect", QStringLiteral("Select >"), 3000, 480), &QPushButton::clicked, this,
            &SelectionLists::Select_Click);
    connect(button("cmdSelectAll", QStringLiteral("Select All >>"), 3000, 960), &QPushButton::clicked, this,
            &SelectionLists::SelectAll_Click);
    connect(button("cmdUnselect", QStringLiteral("< Unselect"), 3000, 1680), &QPushButton::clicked, this,
            &SelectionLists::Unselect_Click);
    connect(button("cmdUnselectAll", QStringLiteral("<< Unselect All"), 3000, 2160), &QPushButton::clicked, this,
            &SelectionLists::UnselectAll_Click);
    connect(button("cmdDone", QStringLiteral("Done"), 4350, 4020), &QPushButton::clicked, this,
            &SelectionLists::Done_Click);
    connect(button("cmdCancel", QStringLiteral("Cancel"), 5880, 4020), &QPushButton::clicked, this,
            &SelectionLists::Cancel_Click);
}

void SelectionLists::setUnits(const UnitSelection &units)
{
    m_unselected->clear();
    m_selected->clear();
    for (const SelectableUnit &u : units.unselected) addEntry(m_unselected, u.entry, u.serial);
    for (const SelectableUnit &u : units.selected) addEntry(m_selected, u.entry, u.serial);
}

QStringList SelectionLists::chosenSerials() const
{
    QStringList out;
    for (int i = 0; i < m_selected->count(); ++i) out << m_selected->item(i)->data(Qt::UserRole).toString();
    return out;
}

void SelectionLists::Select_Click() { moveEntry(m_unselected, m_selected, m_unselected->currentRow()); }
void SelectionLists::SelectAll_Click() { moveAll(m_unselected, m_selected); }
void SelectionLists::Unselect_Click() { moveEntry(m_selected, m_unselected, m_selected->currentRow()); }
void SelectionLists::UnselectAll_Click() { moveAll(m_selected, m_unselected); }

void SelectionLists::Done_Click()
{
    if (tag() == ks::IssuesTag) {
        // An edit still open in the capture list is saved before the choice is written over it.
        saveCaptureListEdits();
        const ChoiceWritten written = writeIssueChoice(*m_db, m_key, chosenSerials());
        if (!written.closes) {
            Msg::show(*written.message);
            return;
        }
        reloadCaptureList(m_key);
        if (written.message) Msg::show(*written.message);
    } else {
        for (const MsgRequest &message : writeJobCardLinks(*m_db, m_card, chosenSerials())) Msg::show(message);
    }
    formWindow(this)->close();
}

void SelectionLists::Cancel_Click() { formWindow(this)->close(); }

SelectionLists *AddUnitsToJob(const std::shared_ptr<Database> &db, const JobCardContext &card)
{
    UnitSelection units;
    try {
        units = unitsForJobCard(*db, card);
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Add Units To Job"));
        return nullptr;
    }
    FormRegistry &registry = FormRegistry::global();
    const QString name = ks::SelectionListsForm.toString();
    const bool wasOpen = registry.isOpen(name);
    auto *window = registry.instance<SelectionLists>(name, db);
    // An opening starts from the designed window, whatever an issue left in it.
    window->setTag(QString());
    window->setCaption(ks::SelectionListsDesignCaption.toString());
    window->setJobCard(card);
    window->setUnits(units);
    window->showForm();
    if (!wasOpen) centreInMainWindow(window);
    return window;
}
