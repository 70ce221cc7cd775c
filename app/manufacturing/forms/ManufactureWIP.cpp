#include "manufacturing/forms/ManufactureWIP.h"

#include "ui/Controls.h"

#include "manufacturing/keys.h"
#include "manufacturing/messages.h"

#include "picklists/core/list_kinds.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "errors/error_texts.h"
#include "db/database.h"
#include "ui/ControlEvents.h"
#include "ui/FieldText.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/RecordsetModel.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/parse.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <utility>

namespace km = keys::manufacturing;
namespace mm = ManufacturingMessages;

namespace {

// As the desktop writes numbers: the quantities shown are read back by the runs.
QString numberText(double v) { return vb::CStr(Variant(v)); }
QString currencyText(double v) { return vb::Format(Variant(v), QStringLiteral("Currency")); }
QString fixedText(Currency c) { return vb::Format(Variant(c), QStringLiteral("Fixed")); }

QString callerKey() { return keys::stock::ManufactureIssueIntoProduction.toString(); }

// The work list's columns in issue mode; only the last is the clerk's.
enum IssueColumn { IssueMaterial, IssueIssued, IssueRequired, IssueToIssue, IssueColumns };
// The ticket's rows in receive mode.
enum ReceiveColumn {
    ReceiveMaterial,
    ReceiveIssueNo,
    ReceiveIssued,
    ReceiveOriginal,
    ReceiveActual,
    ReceiveDate,
    ReceiveColumns
};

QTableWidgetItem *cell(const QString &text, bool editable = false)
{
    auto *item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

// Each column first as wide as its contents, then the listed columns at their
// designed width in twips, widened to their heading where that is wider.
void setDesignedWidths(QTableWidget *grid, std::initializer_list<std::pair<int, int>> designed)
{
    grid->resizeColumnsToContents();
    for (const auto &[column, twips] : designed)
        grid->setColumnWidth(column,
                             twipsToPixels(headingWidthTwips(grid, grid->horizontalHeaderItem(column)->text(), twips)));
}

} // namespace

ManufactureWIP::ManufactureWIP(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(km::ProductionForm.toString(), parent), m_db(std::move(db))
{
    setCaption(km::ProductionCaption.toString());
    setFormFont(this, 8.4);
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    buildControls();
    // Enter in a field or on the check box moves on, as Tab does.
    EnterAsTab::installOnForm(this);
    // As designed: the unit cost hidden, the issue reference open, both
    // retrieve and both action buttons in place until the opener's set-up.
    m_label5->hide();
    m_issueRef1->hide();
    setProperty("HelpContextID", kIssueHelpContext);
    // Issuing waits for a work list: pressed before any retrieval it would
    // close the window as if the materials had gone into production.
    m_issue->setEnabled(false);
}

void ManufactureWIP::buildControls()
{
    auto label = [this](const char *name, const char *text, double left, double top, double width) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        placeTwips(l, left, top, width, 285);
        return l;
    };
    auto box = [this](const char *name, double left, double top, double width, double height = 288) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        placeTwips(e, left, top, width, height);
        e->installEventFilter(this);
        return e;
    };
    auto small = [this](const char *name, double top, void (ManufactureWIP::*slot)()) {
        // Beside its field, wide enough for its three dots.
        QPushButton *b = makeSelectItemButton(this, QString::fromLatin1(name), 1935, top, 330, 285);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto wide = [this](const char *name, const char *text, double top, double width, void (ManufactureWIP::*slot)()) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, 0, top, width, 492);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };

    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 120, 60, 1332, 852);
    connect(exit, &QPushButton::clicked, this, &ManufactureWIP::Exit_Click);

    label("Label1_0", "Finished Product Code", 60, 1080, 1850);
    m_fromItem = box("FromItem", 2280, 1080, 1815, 285);
    m_fromItem->setToolTip(
            QStringLiteral("Double click in here for a list of available Bills Of Material (finished goods)"));
    small("btnFromItem", 1080, &ManufactureWIP::btnFromItem_Click);
    m_fromItemName = box("FromItemName", 4080, 1080, 3015, 285);

    label("Label1_3", "Date", 60, 1440, 1850);
    m_date = box("IssRecDate", 2280, 1440, 1095, 285);
    m_date->setMaxLength(dateBoxLength(10));
    reserveTextWidth(m_date, vb::Format(Variant(vb::DateSerial(2026, 12, 28)), QStringLiteral("Short Date")));
    small("btnDate", 1440, &ManufactureWIP::btnDate_Click);

    label("Label1_1", "Work Ticket Number", 60, 1800, 1850);
    m_ticket = box("WorkTicketNumber", 2280, 1800, 1812);
    m_ticket->setToolTip(QStringLiteral("Double click to issue (re-issue) against an existing Work Ticket"));
    small("btnWorkTicket", 1800, &ManufactureWIP::btnWorkTicket_Click);

    label("Label1_4", "Quantity To Produce", 60, 2160, 1850);
    m_quantity = box("ProductionQuantity", 2280, 2160, 1812);

    m_label2 = label("Label1_2", "Issue Reference / Number", 60, 2520, 2200);
    m_issueRef0 = box("IssueRef_0", 2280, 2520, 1812);
    m_label5 = label("Label1_5", "Unit Cost", 4200, 2520, 1000);
    m_issueRef1 = box("IssueRef_1", 5280, 2520, 1812);
    // The ticket and the issue reference take no more than the work in progress holds.
    LimitFieldLengths(*m_db, QStringLiteral("WorkInProgress"),
                      {{m_ticket, QStringLiteral("JobNo")}, {m_issueRef0, QStringLiteral("IssueNo")}});

    m_force = new QCheckBox(QStringLiteral("Force raw materials into negative where insufficient stock"), this);
    m_force->setObjectName(QStringLiteral("ForceNegativeStock"));
    m_force->setLayoutDirection(Qt::RightToLeft); // the box on the right
    placeTwips(m_force, 120, 2880, 5400, 252);

    m_retrieveShort =
            wide("RetrieveShortItems", "Retrieve Items Still Required To Complete This Work Ticket (Short Issued)",
                 3240, 6672, &ManufactureWIP::RetrieveShortItems_Click);
    m_retrieveIssues = wide("RetrieveWTIssues", "Retrieve All Items Issued Against This Work Ticket", 3240, 7032,
                            &ManufactureWIP::RetrieveWTIssues_Click);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    placeTwips(m_grid, 0, 3840, 7092, 4692);
    m_grid->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    connect(m_grid, &QTableWidget::cellChanged, this, &ManufactureWIP::quantityToIssueEdited);

    m_issue = wide("IssueIntoProduction", "Issue These Items Into Production", 8640, 6792,
                   &ManufactureWIP::IssueIntoProduction_Click);
    m_receive = wide("ReceiveIntoStock", "Receive This Work Ticket Into Finished Goods Stock", 8640, 7032,
                     &ManufactureWIP::ReceiveIntoStock_Click);

    // Any change of finished good, ticket or quantity asks for a new retrieval
    // first. Receiving too: the good the window shows, picked from the list
    // after the retrieval, is not the ticket's good that would be received.
    connect(m_fromItem, &QLineEdit::textChanged, this, [this] {
        if (m_filling) return;
        m_issue->setEnabled(false);
        m_receive->setEnabled(false);
    });
    connect(m_ticket, &QLineEdit::textChanged, this, [this] {
        if (m_filling) return;
        m_issue->setEnabled(false);
        m_receive->setEnabled(false);
    });
    connect(m_quantity, &QLineEdit::textChanged, this, [this] {
        if (m_filling) return;
        if (m_mode == ProductionMode::Issue)
            m_issue->setEnabled(false);
        else
            showUnitCost();
    });
    // Rows of the lists are dropped on the finished good and the ticket only.
    takeDropsOn(this, {m_fromItem, m_fromItemName, m_ticket});
}

void ManufactureWIP::setMode(ProductionMode mode)
{
    // A set-up is applied on top of what the window has and never undone:
    // while the window stays loaded, the other menu button's set-up hides the
    // buttons the first one left, and the designed state comes back only when
    // the window is loaded again.
    if (mode == ProductionMode::Issue) {
        m_retrieveIssues->hide();
        m_receive->hide();
        return;
    }
    // Receive mode from now on: the window knows it by "Total Cost".
    m_mode = ProductionMode::Receive;
    m_retrieveShort->hide();
    m_issue->hide();
    m_force->hide();
    m_label2->setText(QStringLiteral("Total Cost"));
    m_label5->show();
    m_issueRef1->show();
    m_issueRef1->setReadOnly(true);
    m_issueRef0->setReadOnly(true);
    m_fromItem->setReadOnly(true);
    setProperty("HelpContextID", kReceiveHelpContext);
    m_issueRef0->setProperty("HelpContextID", kTotalCostHelpContext);
    m_issueRef0->setProperty("WhatsThisHelpID", kTotalCostHelpContext);
    // Receiving dates today at every press.
    m_date->setText(vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
}

ManufactureWIP *ManufactureWIP::current()
{
    return FormRegistry::global().find<ManufactureWIP>(km::ProductionForm.toString());
}

ManufactureWIP *ManufactureWIP::open(ProductionMode mode)
{
    const QString name = km::ProductionForm.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *form = FormRegistry::global().instance<ManufactureWIP>(name, PrimaryDBPtr());
    form->setMode(mode);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedDialog, FrameButtons::None);
        // In the very middle; at the edge when the main window is smaller.
        centreInMainWindow(form, 0, 0);
    }
    if (QWidget *window = formWindow(form)) {
        window->raise();
        window->activateWindow();
    }
    return form;
}

QLineEdit *ManufactureWIP::box(const QString &name) const { return findChild<QLineEdit *>(name); }

QPushButton *ManufactureWIP::button(const QString &name) const { return findChild<QPushButton *>(name); }

// ------------------------------------------------------------------ fields

void ManufactureWIP::pickFinishedGood(const QString &code, const QString &description)
{
    m_fromItem->setText(code);
    m_fromItemName->setText(description);
}

void ManufactureWIP::pickTicket(const QString &ticket) { m_ticket->setText(ticket); }

void ManufactureWIP::dropOn(QWidget *target, const PickDrag &drag)
{
    const QString boms = listKindInfo(ListKind::BillsOfMaterial).caption.toString();
    if (target == m_fromItem || target == m_fromItemName) {
        if (drag.key == boms)
            pickFinishedGood(drag.code, drag.name);
        else
            Msg::show(mm::onlyBillsOfMaterialDropped());
        unloadListAfterDrop(ListKind::BillsOfMaterial);
        return;
    }
    if (target == m_ticket && drag.key == listKindInfo(ListKind::WorkTickets).caption) {
        pickTicket(drag.code);
        unloadListAfterDrop(ListKind::WorkTickets);
    }
}

void ManufactureWIP::btnFromItem_Click() { ShowBOMPickList(callerKey()); }

void ManufactureWIP::btnWorkTicket_Click() { ShowWIPJobPickList(callerKey(), false); }

void ManufactureWIP::btnDate_Click()
{
    CalendarTargetControl = m_date;
    Calendar::CalendarSelfLoad();
}

void ManufactureWIP::Exit_Click()
{
    if (QWidget *window = formWindow(this)) window->close();
}

bool ManufactureWIP::eventFilter(QObject *watched, QEvent *event)
{
    const bool pageDown =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown;
    const bool open = pageDown || event->type() == QEvent::MouseButtonDblClick;
    if (open && watched == m_fromItem) {
        btnFromItem_Click();
        return true;
    }
    if (open && watched == m_ticket) {
        btnWorkTicket_Click();
        return true;
    }
    if (open && watched == m_date) {
        btnDate_Click();
        return true;
    }
    auto *dropBox = qobject_cast<QLineEdit *>(watched);
    if ((dropBox == m_fromItem || dropBox == m_fromItemName || dropBox == m_ticket) &&
        acceptPickDrop(event, [&](const PickDrag &drag) { dropOn(dropBox, drag); }))
        return true;
    return MdiChild::eventFilter(watched, event);
}

// ------------------------------------------------------------------ issue mode

void ManufactureWIP::RetrieveShortItems_Click()
{
    const production::IssueFields fields{m_ticket->text(), m_date->text(), m_fromItem->text(), m_quantity->text(),
                                         m_issueRef0->text()};
    if (const std::optional<MsgRequest> refusal = production::checkIssueFields(fields)) {
        Msg::show(*refusal);
        return;
    }
    const production::ShortItemsResult r = production::retrieveShortItems(
            *m_db, {programState().CurrentCompanyCode, m_ticket->text(), m_fromItem->text(), m_issueRef0->text(),
                    TextToNumber(Variant(m_quantity->text()))});
    showWorkList(r.rows);
    if (r.refusal) {
        m_retrieved = false;
        m_issue->setEnabled(false);
        Msg::show(*r.refusal);
        return;
    }
    m_filling = true;
    m_quantity->setText(numberText(r.quantityToProduce));
    m_filling = false;
    m_retrieved = true;
    m_issue->setEnabled(true);
}

void ManufactureWIP::showWorkList(const std::vector<production::WorkListRow> &rows)
{
    m_pendingRefusal.reset();
    m_filling = true;
    m_grid->clear();
    m_grid->setColumnCount(IssueColumns);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Raw Material Code"), QStringLiteral("Quantity Issued"),
                                       QStringLiteral("Quantity Required"), QStringLiteral("Quantity To Issue")});
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const production::WorkListRow &w = rows[i];
        auto *material = cell(w.rawMaterial);
        material->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(w.id));
        m_grid->setItem(i, IssueMaterial, material);
        m_grid->setItem(i, IssueIssued, cell(numberText(w.quantityIssued)));
        m_grid->setItem(i, IssueRequired, cell(numberText(w.quantityRequired)));
        m_grid->setItem(i, IssueToIssue, cell(numberText(w.quantityToIssue), true));
    }
    // The three quantities 1500 twips; the material code as it comes.
    setDesignedWidths(m_grid, {{IssueIssued, 1500}, {IssueRequired, 1500}, {IssueToIssue, 1500}});
    if (!rows.empty()) m_grid->setCurrentCell(0, IssueToIssue);
    m_filling = false;
}

void ManufactureWIP::quantityToIssueEdited(int row, int column)
{
    if (m_filling || m_mode != ProductionMode::Issue || column != IssueToIssue) return;
    QTableWidgetItem *material = m_grid->item(row, IssueMaterial);
    QTableWidgetItem *edited = m_grid->item(row, IssueToIssue);
    if (!material || !edited) return;
    m_pendingRefusal.reset();
    const std::int64_t id = material->data(Qt::UserRole).toLongLong();
    // A number as every number column of a list reads one; a blank line issues
    // none. Any other text is refused and the line keeps its quantity: it is
    // not taken as nothing to issue.
    double q = 0;
    std::optional<MsgRequest> refusal;
    if (const QString typed = edited->text(); !typed.trimmed().isEmpty()) {
        FieldTextRule number;
        number.type = FieldType::Double;
        if (const std::optional<Variant> value = fieldValueFromText(typed, number))
            q = value->toDouble();
        else
            refusal = invalidFieldValueBox(number);
    }
    if (!refusal) refusal = production::setQuantityToIssue(*m_db, id, q);
    if (refusal) {
        // The line keeps the quantity it had.
        for (const production::WorkListRow &w : production::readWorkList(*m_db))
            if (w.id == id) q = w.quantityToIssue;
        m_filling = true;
        edited->setText(numberText(q));
        m_filling = false;
        // Left by a press on the issue button: the button's click shows the
        // refusal and issues nothing.
        const bool leftForIssue = m_committingForIssue || (QApplication::focusWidget() == m_issue &&
                                                           (QApplication::mouseButtons() & Qt::LeftButton));
        if (leftForIssue)
            m_pendingRefusal = refusal;
        else
            Msg::show(*refusal);
        return;
    }
    m_filling = true;
    edited->setText(numberText(q));
    m_filling = false;
}

void ManufactureWIP::IssueIntoProduction_Click()
{
    // A quantity still being typed in the grid goes into the list first; one
    // refused there stops the run, for the clerk to look at the line again.
    if (QWidget *focus = QApplication::focusWidget(); focus && m_grid->isAncestorOf(focus)) {
        m_committingForIssue = true;
        m_issue->setFocus(Qt::OtherFocusReason);
        m_committingForIssue = false;
    }
    if (const std::optional<MsgRequest> refusal = std::exchange(m_pendingRefusal, std::nullopt)) {
        Msg::show(*refusal);
        return;
    }
    if (!m_retrieved || m_grid->rowCount() == 0) {
        production::clearWorkList(*m_db);
        Exit_Click();
        return;
    }
    vb::Date date;
    if (!Locale::parseShortDate(m_date->text().trimmed(), date)) {
        Msg::show(mm::noValidDate());
        return;
    }
    production::RunResult r;
    try {
        r = production::issueIntoProduction(*m_db, {programState().CurrentCompanyCode, m_ticket->text(),
                                                    m_fromItem->text(), m_issueRef0->text(), date,
                                                    TextToNumber(Variant(m_quantity->text())), m_force->isChecked()});
    } catch (const TavError &e) {
        Msg::show(mm::issueFailed(e.description()));
        return;
    }
    if (r.refusal) {
        Msg::show(*r.refusal);
        return;
    }
    Exit_Click();
}

// ------------------------------------------------------------------ receive mode

void ManufactureWIP::RetrieveWTIssues_Click()
{
    if (m_ticket->text().trimmed().isEmpty()) {
        Msg::show(mm::noTicketToRetrieve());
        return;
    }
    showTicket(production::readOpenTicket(*m_db, programState().CurrentCompanyCode, m_ticket->text()));
    m_ticketShown = true;
    m_receive->setEnabled(true);
}

void ManufactureWIP::showTicket(const production::OpenTicket &t)
{
    m_filling = true;
    m_grid->clear();
    m_grid->setColumnCount(ReceiveColumns);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Raw Material Code"), QStringLiteral("IssueNo"),
                                       QStringLiteral("Quantity Issued"), QStringLiteral("Raw Materials Cost"),
                                       QStringLiteral("Total Cost"), QStringLiteral("Date Of Issue")});
    m_grid->setRowCount(static_cast<int>(t.rows.size()));
    for (int i = 0; i < static_cast<int>(t.rows.size()); ++i) {
        const production::TicketRow &r = t.rows[i];
        m_grid->setItem(i, ReceiveMaterial, cell(r.rawMaterial));
        m_grid->setItem(i, ReceiveIssueNo, cell(r.issueNo));
        m_grid->setItem(i, ReceiveIssued, cell(numberText(r.quantityIssued)));
        m_grid->setItem(i, ReceiveOriginal, cell(fixedText(r.originalCost)));
        m_grid->setItem(i, ReceiveActual, cell(fixedText(r.actualCost)));
        m_grid->setItem(
                i, ReceiveDate,
                cell(r.dateOfIssue ? vb::Format(Variant(*r.dateOfIssue), QStringLiteral("Short Date")) : QString()));
    }
    // The issue reference 1000 twips, the figures and the date 1500; the material code as it comes.
    setDesignedWidths(m_grid, {{ReceiveIssueNo, 1000},
                               {ReceiveIssued, 1500},
                               {ReceiveOriginal, 1500},
                               {ReceiveActual, 1500},
                               {ReceiveDate, 1500}});
    m_totalCost = t.totalCost;
    m_quantity->setText(numberText(t.quantity));
    m_fromItem->setText(t.finishedGood);
    m_fromItemName->setText(t.description);
    m_issueRef0->setText(currencyText(t.totalCost.toDouble()));
    m_filling = false;
    showUnitCost();
}

void ManufactureWIP::showUnitCost()
{
    const double n = TextToNumber(Variant(m_quantity->text()));
    if (n > 0) m_issueRef1->setText(currencyText(m_totalCost.toDouble() / n));
}

void ManufactureWIP::ReceiveIntoStock_Click()
{
    // A receipt date that is no date fails the receipt like any other fault
    // of it (the issuing message would speak of issuing), and writes nothing;
    // it is the first thing the receipt reads.
    vb::Date date;
    if (!Locale::parseShortDate(m_date->text().trimmed(), date)) {
        Msg::show(mm::receiveFailed(errorDescription(13)));
        return;
    }
    // Only a ticket whose issues and cost are on the screen is received: a
    // ticket number and quantity left from the other mode are not.
    if (!m_ticketShown) {
        Msg::show(mm::receiveFailed(errorDescription(3021)));
        return;
    }
    // A quantity typed that is no number is not taken as none at all.
    const QString quantity = m_quantity->text();
    const bool unreadable =
            !quantity.trimmed().isEmpty() && !vb::IsNumericText(quantity) && TextToNumber(Variant(quantity)) == 0;
    production::RunResult r;
    try {
        r = production::receiveIntoStock(*m_db, {programState().CurrentCompanyCode, m_ticket->text(), date,
                                                 TextToNumber(Variant(quantity)), unreadable});
    } catch (const TavError &e) {
        Msg::show(mm::receiveFailed(e.description()));
        return;
    }
    if (r.refusal) {
        Msg::show(*r.refusal);
        return;
    }
    Exit_Click();
}

// ------------------------------------------------------------------ list rows

void installProductionSteps()
{
    const QString form = km::ProductionForm.toString();
    // Both lists keep their Tag after a pick: a second pick writes again.
    addListRow(ListKind::BillsOfMaterial, {callerKey(), form, TagClear::None,
                                           [](QWidget *t, const ListSelection &s) {
                                               if (auto *f = qobject_cast<ManufactureWIP *>(t))
                                                   f->pickFinishedGood(s.column(0), s.column(1));
                                           },
                                           AfterPick::Minimise, form});
    addListRow(ListKind::WorkTickets, {callerKey(), form, TagClear::None,
                                       [](QWidget *t, const ListSelection &s) {
                                           if (auto *f = qobject_cast<ManufactureWIP *>(t)) f->pickTicket(s.column(0));
                                       },
                                       AfterPick::Minimise, form});
}
