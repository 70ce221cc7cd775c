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
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace ks = keys::serials;

namespace {

// An entry carries its unit's serial number, so an entry's text (the unit's
// location may hold brackets) is never taken apart again.
void addEntry(QListWidget *list, const QString &text, const QString &serial)
{
    auto *item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, serial);
}

// An entry moved leaves no entry highlighted in the list it left (the list
// would otherwise highlight the entry that took its place, and a second
// "Select >" would move that one too).
void moveEntry(QListWidget *from, QListWidget *to, int row)
{
    if (row < 0 || row >= from->count()) return;
    QListWidgetItem *item = from->takeItem(row);
    to->addItem(item);
    from->setCurrentItem(nullptr);
    from->clearSelection();
}

// The entry highlighted in a list, -1 when none is: the list's current entry
// without its highlight is none.
int highlightedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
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
    resizeTwips(this, kWidthTwips, kHeightTwips);
    buildControls();
}

SelectionLists::~SelectionLists() = default;

void SelectionLists::buildControls()
{
    // Each list is wider than the frame that clips it, so that long entries
    // are read by sliding the list sideways with the scroll bar under it.
    auto clippedList = [this](const char *frameName, const char *listName, const char *barName, double left) {
        auto *frame = new QScrollArea(this);
        frame->setObjectName(QString::fromLatin1(frameName));
        frame->setFrameShape(QFrame::NoFrame);
        frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frame->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        placeTwips(frame, left, 60, 3612, 3852);
        auto *list = new QListWidget;
        list->setObjectName(QString::fromLatin1(listName));
        list->resize(twipsToPixels(6000), twipsToPixels(3864));
        frame->setWidget(list);
        auto *bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QString::fromLatin1(barName));
        placeTwips(bar, left, 3912, 3612, 255);
        const int max = list->width() - frame->width();
        bar->setRange(0, max);
        bar->setPageStep(max);
        bar->setSingleStep(std::max(1, int(std::lround(max / 10.0))));
        connect(bar, &QScrollBar::valueChanged, frame->horizontalScrollBar(), &QScrollBar::setValue);
        return list;
    };
    m_unselected = clippedList("Picture1", "nUnselected", "HScroll1", 60);
    m_selected = clippedList("Picture2", "nSelected", "HScroll2", 5388);

    // The buttons stand in one column between the lists.
    auto button = [this](const char *name, const QString &text, double top) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, 3792, top, 1476, 375);
        return b;
    };
    connect(button("BSelect", QStringLiteral("Select >"), 240), &QPushButton::clicked, this,
            &SelectionLists::Select_Click);
    connect(button("BUnselect", QStringLiteral("< Unselect"), 720), &QPushButton::clicked, this,
            &SelectionLists::Unselect_Click);
    connect(button("BSelectAll", QStringLiteral("Select All >>"), 1200), &QPushButton::clicked, this,
            &SelectionLists::SelectAll_Click);
    connect(button("BUnSelectAll", QStringLiteral("<< Unselect All"), 1680), &QPushButton::clicked, this,
            &SelectionLists::UnselectAll_Click);
    connect(button("BDone", QStringLiteral("Done"), 2880), &QPushButton::clicked, this, &SelectionLists::Done_Click);
    connect(button("BCancel", QStringLiteral("Cancel"), 3360), &QPushButton::clicked, this,
            &SelectionLists::Cancel_Click);
}

void SelectionLists::showDialog()
{
    const bool placed = m_placed;
    showForm();
    // The first showing: a fixed frame with only its close box, in the middle of the main window.
    if (!placed) {
        setFormFrame(this, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(this);
        m_placed = true;
    }
}

void SelectionLists::setUnits(const UnitSelection &units)
{
    m_unselected->clear();
    m_selected->clear();
    for (const SelectableUnit &u : units.unselected) addEntry(m_unselected, u.entry, u.serial);
    m_readSelected.clear();
    for (const SelectableUnit &u : units.selected) {
        addEntry(m_selected, u.entry, u.serial);
        m_readSelected << u.serial.trimmed();
    }
}

QStringList SelectionLists::chosenSerials() const
{
    QStringList out;
    for (int i = 0; i < m_selected->count(); ++i) out << m_selected->item(i)->data(Qt::UserRole).toString();
    return out;
}

void SelectionLists::Select_Click() { moveEntry(m_unselected, m_selected, highlightedRow(m_unselected)); }
void SelectionLists::SelectAll_Click() { moveAll(m_unselected, m_selected); }
void SelectionLists::Unselect_Click() { moveEntry(m_selected, m_unselected, highlightedRow(m_selected)); }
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
        for (const MsgRequest &message : writeJobCardLinks(*m_db, m_card, chosenSerials(), m_readSelected))
            Msg::show(message);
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
    auto *window = registry.instance<SelectionLists>(name, db);
    // An opening starts from the designed window, whatever an issue left in it:
    // no longer tied to the issued line, it stays when that line's document closes.
    window->setTag(QString());
    window->setCaption(ks::SelectionListsDesignCaption.toString());
    window->setCapture(CaptureKey{});
    window->setJobCard(card);
    window->setUnits(units);
    window->showDialog();
    return window;
}
