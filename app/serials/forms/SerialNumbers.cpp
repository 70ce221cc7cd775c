#include "serials/forms/SerialNumbers.h"

#include "serials/core/SerialRegister.h"
#include "serials/forms/UnitCommands.h"
#include "serials/keys.h"
#include "serials/messages.h"

#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/MainMenuCommands.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/field_info.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/FieldText.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/Pending.h"
#include "ui/RecordBinder.h"
#include "ui/RecordsetModel.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/locale.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ks = keys::serials;

namespace {

// The serial-number combo: dropping its list down empties the stock code, so
// the serial number chosen next is looked up alone. Qt also reports a choice
// (activated) when the focus leaves a typed text that names an item of the
// list; that is no choice of the clerk's, and leaving() tells it apart.
class SerialCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforeDrop;
    bool leaving() const { return m_leaving; }
    void showPopup() override
    {
        if (beforeDrop) beforeDrop();
        QComboBox::showPopup();
    }

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        m_leaving = true;
        QComboBox::focusOutEvent(event);
        m_leaving = false;
    }

private:
    bool m_leaving = false;
};

constexpr double kRowHeight = 315;

// The characters the number boxes take as typed. A stored value longer than
// that (a budget of ten million and more) is still shown whole.
constexpr int kPeriodLength = 5;
constexpr int kBudgetLength = 10;
constexpr int kIntervalLength = 5;
// The description takes 35 characters as typed; a posting (or the stock pick
// list) gives it the stock item's name, which may be longer, and that is shown whole.
constexpr int kDescriptionLength = 35;

QLabel *label(QWidget *parent, const char *name, const QString &text, double left, double top, double width)
{
    // The caption stands a little lower than its box, to line up with the box's text.
    return makeLabel(parent, QString::fromLatin1(name), text, left, top + 30, width, 255);
}

QLineEdit *box(QWidget *parent, const char *name, double left, double top, double width, int maxLength)
{
    return makeTextBox(parent, QString::fromLatin1(name), left, top, width, kRowHeight, {.maxLength = maxLength});
}

QPushButton *pickButton(QWidget *parent, const char *name, double left, double top)
{
    return makeSelectItemButton(parent, QString::fromLatin1(name), left, top, 300, kRowHeight);
}

QString shortDate(const std::optional<vb::Date> &d)
{
    return d ? vb::Format(Variant(*d), QStringLiteral("Short Date")) : QString();
}

} // namespace

SerialNumbers::SerialNumbers(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(ks::SerialNumbersForm.toString(), parent), m_db(std::move(db)),
          m_company(programState().CurrentCompanyCode)
{
    setCaption(QStringLiteral("Serial Numbers"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    // A fixed frame with the close box alone, given before the window is first
    // shown: the title bar keeps the buttons it is first drawn with.
    setFormFrame(this, FormBorder::FixedDialog, FrameButtons::None);
    setFormFont(this, 8);
    buildControls();
    updateExpiry();
}

SerialNumbers::~SerialNumbers()
{
    // The grid's model goes before the records it reads.
    if (m_trailModel) m_trailModel->setRecordset(nullptr);
}

void SerialNumbers::buildControls()
{
    const double l1 = 120, f1 = 1860, l2 = 4380, f2 = 6580;
    label(this, "Label1", QStringLiteral("Serial Number"), l1, 120, 1700);
    auto *combo = new SerialCombo(this);
    combo->setObjectName(QStringLiteral("cbo_SerialNumber"));
    makeEditable(combo);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(12);
    placeTwips(combo, f1, 120, 2520, kRowHeight);
    combo->beforeDrop = [this] { m_stockCode->clear(); };
    m_serial = combo;
    // A choice from the list (or an arrow key's) looks the unit up; leaving the box does not.
    connect(m_serial, qOverload<int>(&QComboBox::activated), this, [this, combo](int) {
        if (!combo->leaving()) cbo_SerialNumber_Click();
    });
    m_serial->installEventFilter(this);
    if (m_serial->lineEdit()) m_serial->lineEdit()->installEventFilter(this);

    label(this, "Label2", QStringLiteral("Company Code"), l1, 480, 1700);
    m_companyCode = box(this, "txt_CompanyCode", f1, 480, 450, 2);
    m_companyCode->setReadOnly(true);
    m_companyCode->setFocusPolicy(Qt::NoFocus);
    m_companyCode->setText(m_company.isEmpty() ? QStringLiteral("00") : m_company);

    label(this, "Label3", QStringLiteral("Branch Code"), l1, 840, 1700);
    m_branch = box(this, "txt_BranchCode", f1, 840, 600, 0);
    m_branch->setText(QStringLiteral("000"));
    m_branch->setToolTip(QStringLiteral("Double click in here for a list of available branches"));
    // As many characters as the company's branch codes hold.
    for (const FieldInfo &f : tableFields(*m_db, QStringLiteral("Company Setup")))
        if (f.name.compare(QLatin1String("BranchCode"), Qt::CaseInsensitive) == 0 && f.size > 0)
            m_branch->setMaxLength(f.size);
    m_branch->installEventFilter(this);
    connect(pickButton(this, "btnBranchCode", f1 + 640, 840), &QPushButton::clicked, this,
            &SerialNumbers::btnBranchCode_Click);

    label(this, "ModelLabel", QStringLiteral("Model No"), l1, 1200, 1700);
    m_stockCode = box(this, "txt_StockCode", f1, 1200, 1800, 15);
    m_stockCode->setToolTip(QStringLiteral("Double click in here for a list of stock items"));
    m_stockCode->installEventFilter(this);
    connect(pickButton(this, "btnStockCode", f1 + 1840, 1200), &QPushButton::clicked, this,
            &SerialNumbers::btnStockCode_Click);

    label(this, "Label4", QStringLiteral("Description"), l1, 1560, 1700);
    m_description = box(this, "txt_Description", f1, 1560, 4200, kDescriptionLength);
    label(this, "Label5", QStringLiteral("Notes"), l1, 1920, 1700);
    m_notes = box(this, "txt_Notes", f1, 1920, 5700, 255);
    label(this, "Label6", QStringLiteral("Location"), l1, 2280, 1700);
    m_location = box(this, "txt_Location", f1, 2280, 2460, 50);
    label(this, "Label7", QStringLiteral("Specifications"), l1, 2640, 1700);
    m_specifications = box(this, "txt_Specifications", f1, 2640, 2460, 50);
    label(this, "Label8", QStringLiteral("Type"), l1, 3000, 1700);
    m_type = box(this, "txt_Type", f1, 3000, 2460, 50);
    label(this, "Label9", QStringLiteral("Budget Notes"), l1, 3360, 1700);
    m_budgetNotes = box(this, "txt_BudgetNotes", f1, 3360, 2460, 50);

    label(this, "Label10", QStringLiteral("Original Purchase Date"), l2, 480, 2160);
    m_date = box(this, "txt_Date", f2, 480, 1000, dateBoxLength(10));
    m_date->setText(vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
    onLostFocus(m_date, [this] { updateExpiry(); }, this);
    label(this, "Label11", QStringLiteral("Warranty Period (Months)"), l2, 840, 2160);
    m_period = box(this, "txt_Period", f2, 840, 1000, kPeriodLength);
    m_period->setText(QStringLiteral("12"));
    connect(m_period, &QLineEdit::textChanged, this, [this] { updateExpiry(); });
    label(this, "Label12", QStringLiteral("Warranty Expires"), l2, 1200, 2160);
    m_expiry = box(this, "txt_Expiry", f2, 1200, 1000, 0);
    m_expiry->setReadOnly(true);
    m_expiry->setFocusPolicy(Qt::NoFocus);
    label(this, "Label13", QStringLiteral("Starting Service Date"), l2, 2280, 2160);
    m_plannedService = box(this, "txt_PlannedServiceDate", f2, 2280, 1000, dateBoxLength(10));
    // The date boxes show a whole short date.
    const QString widestDate = vb::Format(Variant(vb::DateSerial(2026, 12, 28)), QStringLiteral("Short Date"));
    const int rightMargin = width() - m_date->geometry().right();
    for (QLineEdit *date : {m_date, m_expiry, m_plannedService}) reserveTextWidth(date, widestDate);
    // A longer regional date ("28. 12. 2026") widens the boxes; the window
    // widens with them and keeps its margin beside them.
    const int widened = m_date->geometry().right() + rightMargin - width();
    if (widened > 0) resize(width() + widened, height());
    label(this, "Label14", QStringLiteral("Budget Amount"), l2, 2640, 2160);
    m_budget = box(this, "txt_Budget", f2, 2640, 1000, kBudgetLength);
    m_budget->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_inStock = makeCheckBox(this, QStringLiteral("InStock"), QStringLiteral("In Stock"), l2, 3000, 1600, kRowHeight);

    m_summary = makeFrame(this, QStringLiteral("ServiceSummaryFrame"), QStringLiteral("Service History Summary"), 120,
                          3720, 7460, 1080);
    label(m_summary, "Label15", QStringLiteral("Service Interval Months"), 120, 300, 2100);
    m_interval = box(m_summary, "ServiceInterval", 2280, 300, 600, kIntervalLength);
    m_interval->setText(QStringLiteral("0"));
    label(m_summary, "Label16", QStringLiteral("Last Service Date"), 3600, 300, 1800);
    m_lastService = box(m_summary, "LastServiceDate", 5460, 300, 1200, 0);
    m_lastService->setReadOnly(true);
    label(m_summary, "Label17", QStringLiteral("Next Service Date"), 3600, 660, 1800);
    m_nextService = box(m_summary, "NextServiceDate", 5460, 660, 1200, 0);
    m_nextService->setReadOnly(true);
    m_nextService->installEventFilter(this);
    if (!serialRegisterDiaryHook())
        m_nextService->setToolTip(pendingNote(QStringLiteral("the diary at the next service date (CalendarApptView)"),
                                              QStringLiteral("diary")));
    m_summary->hide();

    m_gridLabel = new QLabel(QStringLiteral("Serial Number Purchase / Sale History"), this);
    m_gridLabel->setObjectName(QStringLiteral("Label18"));
    placeTwips(m_gridLabel, 120, 4860, 7460, 255);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    placeTwips(m_grid, 120, 5100, 7460, 960);
    m_trailModel = new RecordsetModel(m_grid);
    m_trailModel->setObjectName(QStringLiteral("Data1"));
    m_grid->setModel(m_trailModel);
    m_grid->setItemDelegate(newListCellDelegate(m_trailModel, m_grid));
    m_grid->installEventFilter(this);
    // Leaving a row writes it; a refused write keeps the grid on it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (!previous.isValid() || current.row() == previous.row()) return;
                if (!m_trailModel->submitRow()) m_grid->setCurrentIndex(previous);
            });
    m_gridLabel->hide();
    m_grid->hide();

    auto *save = new QPushButton(QStringLiteral("&Save"), this);
    save->setObjectName(QStringLiteral("Save"));
    placeTwips(save, 4800, 6120, 1300, 375);
    connect(save, &QPushButton::clicked, this, &SerialNumbers::Save_Click);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 6280, 6120, 1300, 375);
    connect(exit, &QPushButton::clicked, this, &SerialNumbers::Exit_Click);
}

SerialNumbers *SerialNumbers::find()
{
    return FormRegistry::global().find<SerialNumbers>(ks::SerialNumbersForm.toString());
}

SerialNumbers *SerialNumbers::open(const std::shared_ptr<Database> &db, const QStringList &serials)
{
    const bool wasOpen = FormRegistry::global().isOpen(ks::SerialNumbersForm.toString());
    auto *form = FormRegistry::global().instance<SerialNumbers>(ks::SerialNumbersForm.toString(), db);
    // Opened (or brought forward) by anything but a customer's unit list, which
    // sets its customer afterwards: a unit saved now is no unit of a customer.
    form->setCustomer(QString());
    form->setSerialList(serials);
    form->showForm();
    if (!wasOpen) centreInMainWindow(form);
    form->raise();
    return form;
}

void SerialNumbers::setSerialList(const QStringList &serials)
{
    const QString text = m_serial->currentText();
    m_serial->clear();
    m_serial->addItems(serials);
    m_serial->setEditText(text);
}

void SerialNumbers::setSerialNumber(const QString &serial) { m_serial->setEditText(serial); }
void SerialNumbers::setStockCode(const QString &code) { m_stockCode->setText(code); }

void SerialNumbers::setStockItem(const QString &code, const QString &name)
{
    m_stockCode->setText(code);
    setTextWhole(m_description, name, kDescriptionLength);
}

void SerialNumbers::setBranchCode(const QString &code) { m_branch->setText(code); }
void SerialNumbers::setCustomer(const QString &customerCode) { setTag(customerCode); }
void SerialNumbers::showServiceSummary() { m_summary->show(); }

void SerialNumbers::cbo_SerialNumber_Click()
{
    if (GetSerialNumbers()) m_serial->setFocus(Qt::OtherFocusReason);
}

bool SerialNumbers::GetSerialNumbers()
{
    // Nothing typed is looked up as any number: no unit has it, and that is said.
    const QString serial = m_serial->currentText().trimmed();
    SerialLookup found;
    try {
        found = lookUpSerialUnit(*m_db, m_company, serial, m_stockCode->text());
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("GetSerialNumbers"));
        return true;
    }
    if (found.rows == 0) {
        // The form keeps what it shows: a new unit is typed over it and saved under the typed number.
        m_loadedId = 0;
        Msg::show(SerialMessages::serialNotFound(serial));
        return true;
    }
    if (found.rows > 1) {
        Msg::show(SerialMessages::serialUsedMoreThanOnce());
        showDuplicates(serial);
        return false;
    }
    showUnit(*found.unit);
    return true;
}

void SerialNumbers::showUnit(const SerialUnit &u)
{
    m_loadedId = u.id;
    m_loadedUnit = u;
    m_loadedInStock = u.inStock;
    m_loadedBranch = u.branch;
    m_serial->setEditText(u.serial);
    m_branch->setText(u.branch);
    m_companyCode->setText(u.company);
    m_stockCode->setText(u.stockCode);
    setTextWhole(m_description, u.description, kDescriptionLength);
    m_date->setText(shortDate(u.date));
    setTextWhole(m_period, QString::number(u.warrantyMonths), kPeriodLength);
    m_specifications->setText(u.specifications);
    m_type->setText(u.unitType);
    m_notes->setText(u.notes);
    m_budgetNotes->setText(u.budgetNotes);
    m_location->setText(u.location);
    m_plannedService->setText(shortDate(u.scheduledServiceDate ? u.scheduledServiceDate : u.date));
    m_inStock->setChecked(u.inStock);
    setTextWhole(m_budget, vb::Format(Variant(u.budget), QStringLiteral("0.00")), kBudgetLength);
    setTextWhole(m_interval, QString::number(u.serviceInterval), kIntervalLength);
    const ServiceHistory history = serviceHistory(*m_db, m_company, u.serial);
    const QString na = QStringLiteral("N / A");
    m_lastService->setText(history.lastService ? shortDate(history.lastService) : na);
    m_nextService->setText(history.nextService ? shortDate(history.nextService) : na);
    updateExpiry();
    loadTrail();
}

void SerialNumbers::loadTrail()
{
    m_trailModel->revertRow();
    const SerialListQuery q = serialTrailQuery(m_company, m_serial->currentText(), m_stockCode->text());
    auto rs = std::make_unique<Recordset>(*m_db, q.sql, RecordsetType::Dynaset, q.binds);
    m_trailModel->setRecordset(rs.get());
    m_trail = std::move(rs);
    if (!m_trailModel->holdsLayout()) {
        const auto hidden = [](const char *field) {
            return GridColumn::of(QString::fromLatin1(field), QString::fromLatin1(field), 0, false, true);
        };
        // Each column at least as wide as its heading.
        const auto shown = [this](const char *field, const char *heading, int width) {
            const QString h = QString::fromLatin1(heading);
            return GridColumn::of(QString::fromLatin1(field), h, headingWidthTwips(m_grid, h, width), true, false);
        };
        m_trailModel->setColumns({hidden("ID"), hidden("CompanyCode"), hidden("BranchCode"), hidden("SerialNo"),
                                  hidden("StockCode"), shown("Destination", "Source / Destination", 1500),
                                  shown("Date", "Date", 900), shown("Reference", "Reference", 1050),
                                  shown("DocType", "DocType", 850), shown("SalesAccount", "SalesAccount", 750),
                                  shown("Period", "Period", 750), shown("DestinationType", "DestinationType", 750)});
        m_trailModel->setEditing(true, true, true);
        // A row added in the grid belongs to the unit shown.
        RecordsetModel::EditHooks hooks;
        hooks.onAddNew = [this](RecordBinder &row) {
            row.setValue(QStringLiteral("CompanyCode"), Variant(m_companyCode->text()));
            row.setValue(QStringLiteral("BranchCode"), Variant(m_branch->text()));
            row.setValue(QStringLiteral("SerialNo"), Variant(m_serial->currentText().trimmed()));
            row.setValue(QStringLiteral("StockCode"), Variant(m_stockCode->text().trimmed()));
        };
        m_trailModel->setEditHooks(std::move(hooks));
    }
    m_trailModel->apply(m_grid);
    m_gridLabel->show();
    m_grid->show();
}

void SerialNumbers::showDuplicates(const QString &serial)
{
    SalesAgents *list = newListWindow();
    list->setCaption(listKindInfo(ListKind::DuplicateSerialNumbers).caption.toString());
    list->resize(twipsToPixels(5000), list->height());
    list->grid()->resize(twipsToPixels(4600), list->grid()->height());
    list->model()->setColumns({GridColumn::of(QStringLiteral("BranchCode"), QStringLiteral("BranchCode"), 800, true,
                                              false),
                               GridColumn::of(QStringLiteral("SerialNo"), QStringLiteral("SerialNo"), 1600, true, false),
                               GridColumn::of(QStringLiteral("StockCode"), QStringLiteral("StockCode"), 1600, true,
                                              false),
                               GridColumn::of(QStringLiteral("ID"), QStringLiteral("ID"), 0, false),
                               GridColumn::of(QStringLiteral("CompanyCode"), QStringLiteral("CompanyCode"), 0, false)});
    const SerialListQuery q = duplicateSerialsQuery(m_company, serial);
    list->setRecordset(std::make_unique<Recordset>(*m_db, q.sql, RecordsetType::Dynaset, q.binds));
    list->setEditing(false, true, true);
    list->showList();
}

void SerialNumbers::updateExpiry() { m_expiry->setText(warrantyExpiryText(m_period->text(), m_date->text())); }

void SerialNumbers::focusControl(const QString &name)
{
    if (name.isEmpty()) return;
    if (auto *w = findChild<QWidget *>(name)) w->setFocus(Qt::OtherFocusReason);
}

void SerialNumbers::Save_Click()
{
    SerialUnitEntry e;
    e.loadedId = m_loadedId;
    if (m_loadedId != 0) {
        e.loadedInStock = m_loadedInStock;
        e.loadedBranch = m_loadedBranch;
        e.loaded = m_loadedUnit;
    }
    e.serial = m_serial->currentText();
    e.company = m_companyCode->text();
    e.branch = m_branch->text();
    e.stockCode = m_stockCode->text();
    e.description = m_description->text();
    e.dateText = m_date->text();
    e.plannedServiceText = m_plannedService->text();
    e.periodText = m_period->text();
    e.inStock = m_inStock->isChecked();
    e.intervalText = m_interval->text();
    e.specifications = m_specifications->text();
    e.unitType = m_type->text();
    e.notes = m_notes->text();
    e.budgetNotes = m_budgetNotes->text();
    e.budgetText = m_budget->text();
    e.location = m_location->text();
    e.summaryShown = !m_summary->isHidden();
    e.customerCode = tag();
    const SerialUnitCheck check = checkSerialUnit(e);
    if (check.refusal) {
        Msg::show(*check.refusal);
        focusControl(check.focus);
        return;
    }
    if (check.askZeroInterval && Msg::show(SerialMessages::zeroServiceIntervalQuestion()) != vbYes) return;
    // A trail row still being edited is written first, by itself.
    m_trailModel->submitRow();
    const SerialUnitSaved saved = saveSerialUnit(*m_db, e);
    if (!saved.saved) {
        if (saved.message) Msg::show(*saved.message);
        focusControl(saved.focus);
        return;
    }
    formWindow(this)->close();
}

void SerialNumbers::Exit_Click() { formWindow(this)->close(); }

void SerialNumbers::btnBranchCode_Click() { ShowBranchPickList(keys::stock::SerialNumbers.toString()); }

void SerialNumbers::btnStockCode_Click()
{
    if (CustPickList *list = pickListInstance(PickListKind::StockItems))
        list->showFor(keys::stock::SerialNumbers.toString());
}

std::function<void(const std::optional<vb::Date> &day)> &serialRegisterDiaryHook()
{
    static std::function<void(const std::optional<vb::Date> &day)> hook;
    return hook;
}

void SerialNumbers::NextServiceDate_DblClick()
{
    // The plain diary, at the next service date when the field holds one ("N / A" does not).
    const auto &open = serialRegisterDiaryHook();
    if (!open) return;
    vb::Date day;
    if (Locale::parseShortDate(m_nextService->text().trimmed(), day)) open(day.datePart());
    else open(std::nullopt);
}

bool SerialNumbers::eventFilter(QObject *watched, QEvent *event)
{
    const bool combo = watched == m_serial || (m_serial && watched == m_serial->lineEdit());
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (combo && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Down) &&
            !(ke->modifiers() & Qt::AltModifier)) {
            if (GetSerialNumbers()) m_serial->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (watched == m_branch && ke->key() == Qt::Key_PageDown) {
            btnBranchCode_Click();
            return true;
        }
        if (watched == m_stockCode && ke->key() == Qt::Key_PageDown) {
            btnStockCode_Click();
            if (CustPickList *list = pickList(PickListKind::StockItems)) {
                list->codeSearchBox()->clear();
                list->codeSearchBox()->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        if (watched == m_grid && ke->key() == Qt::Key_Delete) {
            const int row = m_grid->currentIndex().row();
            if (row >= 0 && row != m_trailModel->newRowLine()) m_trailModel->deleteRow(row);
            return true;
        }
        if (watched == m_grid && ke->key() == Qt::Key_Escape) {
            m_trailModel->revertRow();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_branch) {
            btnBranchCode_Click();
            return true;
        }
        if (watched == m_stockCode) {
            btnStockCode_Click();
            return true;
        }
        if (watched == m_nextService) {
            NextServiceDate_DblClick();
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

void SerialNumbers::closeEvent(QCloseEvent *event)
{
    // A trail row being edited is written as the grid is left; a refused one is dropped.
    if (m_trailModel->isLive() && !m_trailModel->submitRow()) m_trailModel->revertRow();
    MdiChild::closeEvent(event);
}

// ---------------------------------------------------------------------------

namespace {

// A pick in a serial-number list opens the register on the chosen unit: its
// serial number and its stock code (every such list holds the unit's stock
// code, and a unit is both; a stock code left from the unit shown before
// never narrows the look-up).
void registerRow(ListKind kind, const QString &target)
{
    ListRow row;
    row.tag = kAnyTag;
    row.target = target;
    row.steps = [](QWidget *, const ListSelection &s) {
        if (!OpenSerialNumbersForm()) return;
        SerialNumbers *form = SerialNumbers::find();
        if (!form) return;
        form->setSerialNumber(s.field(QStringLiteral("SerialNo")).toText());
        form->setStockCode(s.field(QStringLiteral("StockCode")).toText());
        form->cbo_SerialNumber_Click();
    };
    // The list has done its work: it goes, and is opened afresh from its master
    // file; the stock item's list forgets its caller first.
    if (kind == ListKind::SerialNumbersForStockItem) row.clear = TagClear::Last;
    row.after = AfterPick::Unload;
    addListRow(kind, std::move(row));
}

} // namespace

void installSerialRegister()
{
    serialNumbersFormHook() = [](const QStringList &serials) { SerialNumbers::open(PrimaryDBPtr(), serials); };

    const QString form = ks::SerialNumbersForm.toString();
    const QString key = keys::stock::SerialNumbers.toString();
    addPickRow(keys::picklists::StockItemsCaption,
               {key, form, TagClear::First,
                [](QWidget *t, const PickSelection &s) {
                    if (auto *f = qobject_cast<SerialNumbers *>(t)) f->setStockItem(s.code, s.name);
                },
                {}, QStringLiteral("txt_StockCode")});
    ListRow branch;
    branch.tag = key;
    branch.target = form;
    branch.clear = TagClear::None;
    branch.steps = [](QWidget *t, const ListSelection &s) {
        if (auto *f = qobject_cast<SerialNumbers *>(t)) f->setBranchCode(s.column(0));
    };
    branch.after = AfterPick::Minimise;
    branch.focus = QStringLiteral("txt_BranchCode");
    addListRow(ListKind::SelectBranch, std::move(branch));

    for (ListKind kind : {ListKind::SerialNumbersForStockItem, ListKind::UnitsAtCustomer, ListKind::UnitsAtSupplier})
        registerRow(kind, listKindInfo(kind).instance.toString());
    // The duplicates list is a window of its own each time; the register that opened it takes the pick.
    registerRow(ListKind::DuplicateSerialNumbers, form);

    installUnitCommands();
}
