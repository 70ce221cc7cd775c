#include "sales_orders/forms/Quotes.h"

#include "sales_orders/keys.h"
#include "sales_orders/core/QuoteInvoice.h"

#include "invoicing/forms/InvoiceSetup.h"

#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "printing/reports/order_documents.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/master_lookups.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/TavDIMain.h"

#include "db/field_info.h"
#include "db/others_changes.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"

#include "base/tav_error.h"
#include "ui/ControlEvents.h"
#include "ui/Controls.h"
#include "ui/FieldText.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/WindowDrops.h"
#include "ui/WindowPlace.h"
#include "ui/GridRowCommit.h"
#include "ui/MdiChild.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/conversions.h"
#include "value/locale.h"
#include "value/parse.h"
#include "value/variant.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <tuple>

namespace {

namespace kso = keys::sales_orders;

enum LineCol { lDescription, lComments, lQuantity, lCost, lSell, lCategory, lHide, lExStock, lRemoteTableID, lCount };

// The lines' columns: their headings and designed widths in twips (the
// header's ID column keeps the grid's own width).
struct LineColumn {
    const char *heading;
    int widthTwips;
};
constexpr LineColumn kLineColumns[lCount] = {{"Description", 1500}, {"Comments", 2500}, {"Quantity", 700},
                                             {"Cost", 900},         {"SellPrice", 900}, {"Category", 1000},
                                             {"Hide", 700},         {"Ex Stock", 700},  {"RemoteTableID", 0}};

// The characters the description and notes boxes hold (their fields' size).
constexpr int kMemoLimit = 255;

QString instanceName(QuoteKind kind)
{
    return (kind == QuoteKind::Supplier ? kso::SupplierQuotesForm : kso::QuotesForm).toString();
}

// What the lines' cells take, per column of the grid.
struct LineFields {
    std::vector<int> capacity;             // the characters a text cell holds, 0 for none
    std::vector<FieldTextRule> figureRule; // how a figure cell reads its text
};

// The cell editor of the lines: Y or N sets a "Hide" or "Ex Stock" cell and
// any other key there is refused; a text cell takes no more characters than
// its column holds. A refused key is swallowed and the grid keeps the focus:
// a full cell stays in its editor, as the clerk left it.
// A figure (quantity, cost, selling price) typed as something that is no
// number is refused with "You must enter a number!" when the cell is left,
// and the cell keeps what it held: the line is never written with a 0 in its
// place.
// A Yes/No cell left with any other text keeps the Yes or No it held.
class QuoteCellDelegate : public QStyledItemDelegate {
public:
    QuoteCellDelegate(LineFields fields, QTableWidget *grid)
            : QStyledItemDelegate(grid), m_fields(std::move(fields)), m_grid(grid)
    {}

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const int column = index.column();
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && (column == lQuantity || column == lCost || column == lSell) &&
            !typedFieldValue(line->text(), m_fields.figureRule.at(std::size_t(column))))
            return;
        // A "Hide" or "Ex Stock" cell holds Yes or No: a key that passed
        // untested (".", "+", "!" ...) leaves the flag as it was rather than
        // writing the line with it turned off.
        if (line && (column == lHide || column == lExStock) && line->text() != QLatin1String("Yes") &&
            line->text() != QLatin1String("No"))
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setProperty("column", index.column());
            line->installEventFilter(const_cast<QuoteCellDelegate *>(this));
        }
        return editor;
    }

protected:
    // The quantity, cost and selling price are shown in the "Fixed" format
    // (an average cost of 2.6666666667 as 2.67); the cell keeps its value.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the comments (the stock item's name) wrap in their cell.
        if (index.column() == lComments)
            option->features |= QStyleOptionViewItem::WrapText;
        else
            option->features &= ~QStyleOptionViewItem::WrapText;
        if (index.column() != lQuantity && index.column() != lCost && index.column() != lSell) return;
        // Read by the desktop's rules, as the line is when it is written.
        double value = 0;
        if (vb::TryParseNumber(option->text, value)) option->text = vb::Format(Variant(value), QStringLiteral("Fixed"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (line && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const int column = line->property("column").toInt();
            const QChar typed = key->text().isEmpty() ? QChar() : key->text().at(0).toUpper();
            // "!" to "(", "+" and "." pass untested, as Backspace and Escape do.
            if (QStringLiteral("!\"#$%&'(+.").contains(typed)) return QStyledItemDelegate::eventFilter(watched, event);
            if (column == lHide || column == lExStock) {
                if (typeYesNoKey(line, key)) {
                    if (typed == QLatin1Char('Y') || typed == QLatin1Char('N'))
                        emit const_cast<QuoteCellDelegate *>(this)->commitData(line);
                    else
                        m_grid->setFocus();
                    return true;
                }
            } else if (refuseKeyInFullCell(line, key, m_fields.capacity.at(std::size_t(column)))) {
                // The key is dropped and the clerk goes on in the cell as it
                // was: the focus goes back to the cell's editor, not to the
                // grid, which would close the editor so that the next key
                // typed started the cell afresh in place of all it held.
                line->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    LineFields m_fields;
    QTableWidget *m_grid;
};

// The characters each text column of the lines holds (its field's declared
// size) and the type each figure column reads its text by.
LineFields lineFields(Database &db)
{
    LineFields out{std::vector<int>(lCount, 0), std::vector<FieldTextRule>(lCount, FieldTextRule{FieldType::Double})};
    const std::vector<FieldInfo> fields = tableFields(db, QStringLiteral("QuoteItems"));
    const std::pair<int, const char *> columns[] = {
            {lDescription, "Description"}, {lComments, "Comments"}, {lCategory, "JobCategory"},
            {lQuantity, "Quantity"},       {lCost, "Cost"},         {lSell, "SellPrice"}};
    for (const auto &[column, name] : columns)
        for (const FieldInfo &f : fields) {
            if (f.name.compare(QString::fromLatin1(name), Qt::CaseInsensitive) != 0) continue;
            if (f.type == FieldType::Text) out.capacity[std::size_t(column)] = f.size;
            if (column == lQuantity || column == lCost || column == lSell)
                out.figureRule[std::size_t(column)] = FieldTextRule{f.type};
        }
    return out;
}

// As the desktop writes numbers: a line written again reads its cells back.
QString plain(double v) { return vb::CStr(Variant(v)); }
QString fixed(double v) { return vb::Format(Variant(v), QStringLiteral("Fixed")); }
QString yesNo(bool v) { return v ? QStringLiteral("Yes") : QStringLiteral("No"); }

} // namespace

Quotes::Quotes(QuoteKind kind, std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(instanceName(kind), parent), m_kind(kind), m_db(std::move(db))
{
    setCaption(kind == QuoteKind::Supplier ? QStringLiteral("Supplier Quote Request") : QStringLiteral("Quote"));
    resizeTwips(this, kWidthTwips, kHeightTwips);

    auto button = [this](const char *name, const char *text, double left) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, left, 120, 1800, 420);
        return b;
    };
    connect(button("Exit", "E&xit", 120), &QPushButton::clicked, this, &Quotes::Exit_Click);
    connect(button("Update", "Update", 2040), &QPushButton::clicked, this, &Quotes::Update_Click);
    connect(button("PrintB", "Print Quote", 3960), &QPushButton::clicked, this, &Quotes::PrintB_Click);
    button("btnConvertToJobCard", "Convert To Job Card", 5880)->setEnabled(false);
    m_convertToOrder = button("btnConvertToOrder", "Invoice Quote", 7800);
    m_convertToOrder->setVisible(kind == QuoteKind::Customer);
    connect(m_convertToOrder, &QPushButton::clicked, this, &Quotes::ConvertQuoteToInvoice);

    auto field = [this](const char *name, const char *label, double left, double top, double width,
                        double labelWidth = 0) {
        auto *l = new QLabel(QString::fromLatin1(label), this);
        placeTwips(l, left, top, labelWidth > 0 ? labelWidth : width, 255);
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        placeTwips(e, left, top + 255, width, 315);
        l->setBuddy(e);
        return e;
    };
    m_quoteNumber = field("QuoteNumber", "Quote Number", 120, 660, 1500);
    m_quoteNumber->setReadOnly(true);
    m_quoteNumber->setMaxLength(15);
    // The number stands out: bold red text in the middle of its box.
    {
        QFont bold = m_quoteNumber->font();
        bold.setBold(true);
        m_quoteNumber->setFont(bold);
        QPalette red = m_quoteNumber->palette();
        red.setColor(QPalette::Text, Qt::red);
        m_quoteNumber->setPalette(red);
        m_quoteNumber->setAlignment(Qt::AlignCenter);
    }
    m_code = field("CodeSelect", "Customer Code", 1680, 660, 1300);
    m_code->setReadOnly(true);
    m_name = field("NameSelect", "Customer Name", 3040, 660, 3300);
    m_name->setReadOnly(true);
    m_contact = field("SerialNumber", "Contact Person", 6400, 660, 3300);
    m_contact->setMaxLength(30);
    m_technician = field("Technician", "Sales Agent", 120, 1320, 2400);
    // The box leaves room beside it for its date button; its label spans both.
    m_dateOpened = field("DateOpened", "Da&te Opened", 2580, 1320, 1000, 1300);
    m_dateOpened->installEventFilter(this);
    // The date box shows a whole short date: it reaches left into the sales
    // agent's box (its date button stays where it is), its caption with it.
    {
        const QString widestDate = vb::Format(Variant(vb::DateSerial(2026, 12, 28)), QStringLiteral("Short Date"));
        if (const int extra = textBoxWidthFor(m_dateOpened, widestDate) - m_dateOpened->width(); extra > 0) {
            m_technician->resize(m_technician->width() - extra, m_technician->height());
            for (QLabel *l : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
                if (l->buddy() == m_dateOpened) l->setGeometry(l->x() - extra, l->y(), l->width() + extra, l->height());
            m_dateOpened->setGeometry(m_dateOpened->x() - extra, m_dateOpened->y(), m_dateOpened->width() + extra,
                                      m_dateOpened->height());
        }
    }
    auto *dateButton = new QPushButton(QStringLiteral("..."), this);
    dateButton->setObjectName(QStringLiteral("btnDateOpened"));
    dateButton->setFocusPolicy(Qt::NoFocus);
    placeTwips(dateButton, 3600, 1575, 300, 315);
    connect(dateButton, &QPushButton::clicked, this, &Quotes::btnDateOpened_Click);
    m_customerOrderNo = field("CustomerOrderNo", "&Customer Order No.", 3940, 1320, 1900);
    m_customerOrderNo->setMaxLength(20);
    m_internalOrderNo = field("InternalOrderNo", "&Internal Order No.", 5900, 1320, 1900);
    m_internalOrderNo->setMaxLength(15);
    m_jobCardNo = field("JobCardNo", "Job Card No", 7860, 1320, 1850);
    m_jobCardNo->setMaxLength(15);

    auto memo = [this](const char *name, const char *label, const char *tip, double left) {
        auto *l = new QLabel(QString::fromLatin1(label), this);
        placeTwips(l, left, 1980, 4700, 255);
        auto *e = new QPlainTextEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(QString::fromLatin1(tip));
        placeTwips(e, left, 2235, 4700, 800);
        limitMemoLength(e, kMemoLimit);
        // Tab goes on to the next box, as from every other box; it types no tab into the text.
        e->setTabChangesFocus(true);
        return e;
    };
    m_description = memo("Description", "Description",
                         "A description of work to be done - this is also saved in the appointment.", 120);
    m_notes = memo("Notes", "Notes", "Notes about this job - usually as reported back by the technician.", 5000);

    auto *ccLabel = new QLabel(QStringLiteral("Service Department"), this);
    placeTwips(ccLabel, 120, 3120, 2400, 255);
    m_costCentre = new QComboBox(this);
    m_costCentre->setObjectName(QStringLiteral("cmbCostCentre"));
    makeEditable(m_costCentre);
    placeTwips(m_costCentre, 120, 3375, 2400, 315);
    // The sales agent and the service department take no more than the quotation's columns hold.
    LimitFieldLengths(*m_db, QStringLiteral("Quotes"),
                      {{m_technician, QStringLiteral("Technicians")},
                       {m_costCentre->lineEdit(), QStringLiteral("JobCostCentre")}});
    m_accepted = new QCheckBox(QStringLiteral("This Quote Has Been Accepted"), this);
    m_accepted->setObjectName(QStringLiteral("Accepted"));
    placeTwips(m_accepted, 2700, 3375, 3000, 315);
    m_complete = new QCheckBox(QStringLiteral("This Quote Is Complete (Ticked)"), this);
    m_complete->setObjectName(QStringLiteral("Complete"));
    placeTwips(m_complete, 5800, 3375, 3900, 315);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setColumnCount(lCount);
    m_grid->verticalHeader()->setVisible(false);
    placeTwips(m_grid, 120, 3840, 9600, 2400);
    for (int c = 0; c < lCount; ++c) {
        const QString heading = QString::fromLatin1(kLineColumns[c].heading);
        m_grid->setHorizontalHeaderItem(c, new QTableWidgetItem(heading));
        // A designed width too narrow for its heading is widened to it.
        const int designed = kLineColumns[c].widthTwips > 0
                                     ? kLineColumns[c].widthTwips
                                     : int(pixelsToTwips(m_grid->horizontalHeader()->defaultSectionSize()));
        m_grid->setColumnWidth(c, twipsToPixels(headingWidthTwips(m_grid, heading, designed)));
    }
    m_grid->setWordWrap(true);
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    m_grid->setItemDelegate(new QuoteCellDelegate(lineFields(*m_db), m_grid));
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        if (m_filling) return;
        m_changedRows.insert(it->row());
        if (it->column() != lDescription) return;
        const QString typed = it->text();
        descriptionChanged(it->row());
        // The Stock Items list searches for what was typed.
        searchStockItemsList(typed, m_header.companyCode, it->text(), m_header.branchCode);
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // Only a line changed here is written: one passed through would put
        // back what it showed over another clerk's change.
        if (previousRow >= 0 && previousRow != row && m_changedRows.count(previousRow)) writeRow(previousRow);
    });
    // The line being typed is also written when the clerk leaves the grid,
    // presses a button or closes the window: the first line of an empty
    // quotation has no other row to move to.
    writeTypedRowOnLeave(m_grid, [this] {
        const int row = m_grid->currentRow();
        return !m_changedRows.count(row) || writeRow(row);
    });
    // Coming back to the window reads the lines and their total again (rows
    // written meanwhile by the Stock Items list or another clerk show).
    if (QMdiArea *area = FormRegistry::global().mdiArea()) onFormActivate(area, this, [this] { Form_Activate(); });

    auto *costLabel = new QLabel(QStringLiteral("Total Cost"), this);
    placeTwips(costLabel, 5500, 6360, 1200, 315);
    m_cost = new QLineEdit(this);
    m_cost->setObjectName(QStringLiteral("Cost"));
    m_cost->setAlignment(Qt::AlignRight);
    m_cost->setReadOnly(true);
    placeTwips(m_cost, 6700, 6360, 1000, 315);
    auto *sellLabel = new QLabel(QStringLiteral("Total Sell"), this);
    placeTwips(sellLabel, 7760, 6360, 900, 315);
    m_sell = new QLineEdit(this);
    m_sell->setObjectName(QStringLiteral("Sell"));
    m_sell->setAlignment(Qt::AlignRight);
    m_sell->setReadOnly(true);
    placeTwips(m_sell, 8700, 6360, 1020, 315);
}

Quotes::~Quotes()
{
    // The window goes without writing a line: its parts die before the grid
    // hides and its cell editor gives up the focus, so the grid's line writes
    // and its handlers let go of the window first.
    dropTypedRowRule(m_grid);
    m_grid->disconnect(this);
}

namespace {
// A loaded quotation gets the form's own width back (a window the clerk widened
// or narrowed included) and stands in the middle of the main window's height
// (at its top edge, 200 twips down, when it is not shorter); its left edge stays.
void placeLoadedQuotation(Quotes *form)
{
    form->showForm();
    resizeForm(form, QSize(twipsToPixels(Quotes::kWidthTwips), form->height()));
    const int left = formLeftTwips(form);
    centreInMainWindow(form, 0);
    moveFormTwips(form, left, formTopTwips(form));
}
} // namespace

bool Quotes::LoadCustomerQuote(const std::shared_ptr<Database> &db, const QString &quoteNo, ShownQuoteEdits shown)
{
    return loadQuotation(db, quoteNo, QuoteKind::Customer, shown);
}

bool Quotes::LoadSupplierQuoteRequest(const std::shared_ptr<Database> &db, const QString &quoteNo,
                                      ShownQuoteEdits shown)
{
    return loadQuotation(db, quoteNo, QuoteKind::Supplier, shown);
}

bool Quotes::KeepShownQuoteEdits(QuoteKind kind)
{
    Quotes *form = FormRegistry::global().find<Quotes>(instanceName(kind));
    if (!form) return true;
    // The line being typed first: a refused line stays typed, and so does the
    // header, for the clerk to mend.
    if (!writeTypedRowNow(form->m_grid)) return false;
    return !form->headerEdited() || form->keepHeaderAsOnExit();
}

bool Quotes::loadQuotation(const std::shared_ptr<Database> &db, const QString &quoteNo, QuoteKind kind,
                           ShownQuoteEdits shown)
{
    // A number that names no quotation of the kind, and a failure of the
    // database, each show their box here and give False; the window keeps what
    // it showed. Create New then says it cannot show the quotation it made.
    try {
        const auto read = [&] { return loadQuoteHeader(*db, programState().CurrentCompanyCode, quoteNo, kind); };
        std::optional<QuoteHeader> header = read();
        // The quotation shown keeps what the clerk typed before another (or
        // the same one, called up again) takes its window; the header is then
        // read as that save left it.
        if (header && shown == ShownQuoteEdits::Keep) {
            if (!KeepShownQuoteEdits(kind)) return false;
            header = read();
        }
        if (!header) {
            Msg::show(QuoteMessages::doesNotExist());
            return false;
        }
        auto *form = FormRegistry::global().instance<Quotes>(instanceName(kind), kind, db);
        form->load(*header);
        placeLoadedQuotation(form);
        return true;
    } catch (const TavError &e) {
        Msg::show(QuoteMessages::loadFailed(e.description()));
        return false;
    }
}

void Quotes::load(const QuoteHeader &h)
{
    // Everything the window shows is read before any of it changes: a read
    // that fails leaves the quotation shown before whole, never its boxes
    // under another quotation's number.
    const QStringList centres = jobCostCentres(*m_db);
    const std::vector<QuoteLine> lines = quoteLines(*m_db, h.companyCode, h.id);
    m_header = h;
    // Every text shown is trimmed, and a field that is Null or blank shows as a single space.
    auto shown = [](const QString &text) { return NonBlankText(Variant(text)); };
    m_quoteNumber->setText(shown(h.quoteNo));
    m_code->setText(shown(h.accountCode));
    m_name->setText(shown(h.accountName));
    m_contact->setText(shown(h.contact));
    m_description->setPlainText(shown(h.description));
    m_notes->setPlainText(shown(h.notes));
    m_technician->setText(shown(h.technician));
    m_dateOpened->setText(
            shown(h.date == vb::Date() ? QString() : vb::Format(Variant(h.date), QStringLiteral("Short Date"))));
    m_accepted->setChecked(h.accepted);
    m_complete->setChecked(h.complete);
    m_costCentre->clear();
    m_costCentre->addItems(centres);
    m_costCentre->setCurrentText(shown(h.jobCostCentre));
    m_customerOrderNo->setText(shown(h.customerOrderNo));
    m_internalOrderNo->setText(shown(h.internalOrderNo));
    m_jobCardNo->setText(shown(h.jobCardNo));
    m_cost->setText(fixed(h.cost));
    m_sell->setText(fixed(h.sellPrice));
    fillLines(lines);
    RecalcGrid();
    m_shown = headerFromBoxes();
    m_shownDate = m_dateOpened->text();
}

void Quotes::fillLines() { fillLines(quoteLines(*m_db, m_header.companyCode, m_header.id)); }

void Quotes::fillLines(const std::vector<QuoteLine> &lines)
{
    m_filling = true;
    m_grid->setRowCount(static_cast<int>(lines.size()) + 1); // and the new-line row
    m_lineIds.assign(lines.size() + 1, 0);
    m_pickedBranches.clear();
    auto put = [this](int r, const QStringList &cells) {
        for (int c = 0; c < lCount; ++c) m_grid->setItem(r, c, new QTableWidgetItem(cells.value(c)));
    };
    int r = 0;
    for (const QuoteLine &l : lines) {
        put(r, {l.description, l.comments, plain(l.quantity), plain(l.cost), plain(l.sellPrice), l.jobCategory,
                yesNo(l.hide), yesNo(l.exStock), QString::number(m_header.id)});
        m_lineIds[std::size_t(r)] = l.id;
        if (!l.branchCode.isEmpty() && NormaliseBranchCode(l.branchCode) != NormaliseBranchCode(m_header.branchCode))
            m_pickedBranches[r] = l.branchCode;
        ++r;
    }
    put(r, {QString(), QString(), QString(), QString(), QString(), QString(), yesNo(false), yesNo(false)});
    // The header's ID is the lines' own: it is shown, never typed over.
    for (int row = 0; row <= r; ++row)
        if (QTableWidgetItem *id = m_grid->item(row, lRemoteTableID)) id->setFlags(id->flags() & ~Qt::ItemIsEditable);
    fitFigureColumns();
    m_filling = false;
}

void Quotes::fitFigureColumns()
{
    // A figure column is widened to show its largest figure whole, as the
    // cell holds it and as the "Fixed" format shows it.
    for (int c : {lQuantity, lCost, lSell}) {
        int twips = headingWidthTwips(m_grid, QString::fromLatin1(kLineColumns[c].heading), kLineColumns[c].widthTwips);
        for (int r = 0; r < m_grid->rowCount(); ++r)
            if (const QTableWidgetItem *it = m_grid->item(r, c); it && !it->text().isEmpty())
                for (const QString &shown : {it->text(), fixed(TextToNumber(Variant(it->text())))})
                    twips = cellWidthTwips(m_grid, shown, twips);
        m_grid->setColumnWidth(c, twipsToPixels(twips));
    }
}

void Quotes::descriptionChanged(int row, const QString &branch)
{
    // A stock code typed into a line's description brings the item of the
    // quotation's branch (a picked one, the item of the branch it was picked
    // at): its code as stored, its name, average cost and selling price, over
    // what the line held. A text that is no stock code stays a free
    // description. The line is of that branch.
    const QTableWidgetItem *typed = m_grid->item(row, lDescription);
    if (!typed || m_header.id == 0) return;
    if (branch.isEmpty())
        m_pickedBranches.erase(row);
    else
        m_pickedBranches[row] = branch;
    if (QTableWidgetItem *id = m_grid->item(row, lRemoteTableID)) {
        const QSignalBlocker stamp(m_grid);
        id->setText(QString::number(m_header.id));
    }
    const auto item = findQuoteStockItem(*m_db, m_header.companyCode, branch.isEmpty() ? m_header.branchCode : branch,
                                         typed->text());
    if (!item) return;
    const QSignalBlocker block(m_grid);
    auto set = [this, row](int col, const QString &text) {
        if (QTableWidgetItem *it = m_grid->item(row, col))
            it->setText(text);
        else
            m_grid->setItem(row, col, new QTableWidgetItem(text));
    };
    set(lDescription, item->code);
    set(lComments, item->name);
    set(lCost, plain(item->avgCost));
    set(lSell, plain(item->sellPrice));
    m_grid->viewport()->update();
}

void Quotes::Form_Activate()
{
    // A line being typed (its cell editor open, or changed and not yet
    // written) is left as it is; the total is read again all the same.
    QWidget *focus = QApplication::focusWidget();
    const bool editing = focus && focus != m_grid && m_grid->isAncestorOf(focus);
    if (editing || !m_changedRows.empty())
        RecalcGrid();
    else
        refreshLines();
}

void Quotes::deleteCurrentLine()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= static_cast<int>(m_lineIds.size()) || m_lineIds[std::size_t(row)] == 0) return;
    try {
        deleteQuoteLine(*m_db, m_header, m_lineIds[std::size_t(row)]);
    } catch (const TavError &e) {
        Msg::show(QuoteMessages::unableToUpdate(e.description()));
        return;
    }
    refreshLines();
}

void Quotes::refreshLines()
{
    if (m_header.id == 0) return;
    const int current = m_grid->currentRow();
    const int currentCol = m_grid->currentColumn();
    // The cursor stays on its line, found again by its ID: lines another
    // clerk wrote meanwhile come in among those read back, so the same row
    // number can be another line (what the clerk types next would go over
    // it). The new line stays the new line, the grid's last row.
    const std::int64_t line =
            current >= 0 && std::size_t(current) < m_lineIds.size() ? m_lineIds[std::size_t(current)] : 0;
    const bool onNewLine = line == 0 && current == m_grid->rowCount() - 1;
    m_changedRows.clear();
    fillLines();
    RecalcGrid();
    const int last = m_grid->rowCount() - 1;
    int row = std::clamp(current, 0, last);
    if (const auto found = std::find(m_lineIds.begin(), m_lineIds.end(), line); line != 0 && found != m_lineIds.end())
        row = static_cast<int>(found - m_lineIds.begin());
    else if (onNewLine)
        row = last;
    m_grid->setCurrentCell(row, currentCol < 0 ? 0 : currentCol);
}

void Quotes::ConvertQuoteToInvoice()
{
    // The boxes as they stand (unsaved edits included) and the written lines.
    const QuoteHeader h = headerFromBoxes();
    const std::vector<QuoteLine> lines = h.id == 0 ? std::vector<QuoteLine>{} : quoteLines(*m_db, h.companyCode, h.id);
    const JobCardValues values = quoteInvoiceValues(h, lines, programState().CurrentUserName);
    // The item grid's current cell goes to row 1, column 1 once the invoice
    // form stands ready; a conversion stopped before leaves it where it was.
    QPointer<QTableWidget> grid = m_grid;
    InvoiceJobCard(values, quotationInvoiceSource(), [grid] {
        if (grid && grid->rowCount() > 1 && grid->columnCount() > 1) grid->setCurrentCell(1, 1);
    });
}

bool Quotes::writeRow(int row)
{
    if (m_filling || row < 0 || row >= m_grid->rowCount() || m_header.id == 0) return true;
    auto text = [this, row](int c) {
        const QTableWidgetItem *it = m_grid->item(row, c);
        return it ? it->text() : QString();
    };
    const bool isNew = m_lineIds[std::size_t(row)] == 0;
    // A new line is written once anything is typed in it, its figures alone
    // too (a quantity and a price without a text is a line of the quotation
    // and of its total); the new-line row left with nothing typed in it (a
    // Yes/No flag flipped there alone) writes nothing.
    if (isNew) {
        bool typed = false;
        for (int c : {lDescription, lComments, lQuantity, lCost, lSell, lCategory})
            typed = typed || !text(c).trimmed().isEmpty();
        if (!typed) return true;
    }
    QuoteLine l;
    l.id = m_lineIds[std::size_t(row)];
    l.description = text(lDescription);
    l.comments = text(lComments);
    l.quantity = TextToNumber(Variant(text(lQuantity)));
    l.cost = TextToNumber(Variant(text(lCost)));
    l.sellPrice = TextToNumber(Variant(text(lSell)));
    l.jobCategory = text(lCategory);
    l.hide = text(lHide) == QLatin1String("Yes");
    l.exStock = text(lExStock) == QLatin1String("Yes");
    if (const auto picked = m_pickedBranches.find(row); picked != m_pickedBranches.end()) l.branchCode = picked->second;
    if (const auto refusal = saveQuoteLine(*m_db, m_header, l)) {
        Msg::show(*refusal);
        if (isNew || l.id != 0) return false; // kept as typed, to be written again
        // The line is gone (another clerk deleted it): the quotation's lines
        // as they are on file, and their total.
        refreshLines();
        return true;
    }
    // The new line written is that line now: the cursor, when on it, stays on it.
    if (isNew) m_lineIds[std::size_t(row)] = l.id;
    refreshLines(); // the lines are read back afresh
    return true;
}

void Quotes::pickStock(const QString &code, const QString &name, const QString &branch)
{
    int row = m_grid->currentRow();
    if (row < 0) row = m_grid->rowCount() - 1;
    // The code goes in as if typed at the list's branch, so the line takes
    // the picked item's cost and price with its name, and that branch.
    {
        const QSignalBlocker block(m_grid);
        m_grid->item(row, lDescription)->setText(code);
        m_grid->item(row, lComments)->setText(name);
    }
    m_changedRows.insert(row);
    descriptionChanged(row, branch.trimmed().isEmpty() ? m_header.branchCode : branch);
    writeRow(row);
}

void Quotes::btnDateOpened_Click()
{
    if (m_dateOpened->isReadOnly()) return;
    CalendarTargetControl = m_dateOpened;
    Calendar::CalendarSelfLoad();
}

bool Quotes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dateOpened && event->type() == QEvent::MouseButtonDblClick) {
        btnDateOpened_Click();
        return true;
    }
    // A double click in a line's description opens the Stock Items list for
    // that line (the item picked there comes into it).
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex cell = m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // A double click on a "Hide" or "Ex Stock" cell flips it, and that is
        // all: no cell editor opens over it, so a second double click flips
        // it back.
        if (cell.isValid() && (cell.column() == lHide || cell.column() == lExStock)) {
            m_grid->setCurrentCell(cell.row(), cell.column());
            if (QTableWidgetItem *it = m_grid->item(cell.row(), cell.column())) {
                it->setText(it->text() == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes"));
                writeRow(cell.row());
            }
            return true;
        }
        if (cell.isValid() && cell.column() == lDescription) {
            m_grid->setCurrentCell(cell.row(), cell.column());
            if (CustPickList *list = pickListInstance(PickListKind::StockItems))
                list->showForCode(m_kind == QuoteKind::Supplier ? kso::SupplierQuoteCaller.toString()
                                                                : kso::QuoteCaller.toString(),
                                  m_grid->item(cell.row(), lDescription)->text());
            return true;
        }
    }
    // Down on the new line just typed writes it and goes on to the next new
    // line, as leaving the row does; the grid has no row below it to move to.
    // The lines are read back after the write, another clerk's new ones among
    // them: the next new line is the grid's last row, not the row below.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        const int row = m_grid->currentRow();
        if (row >= 0 && row == m_grid->rowCount() - 1) {
            commitOpenCellEditor(m_grid);
            if (m_changedRows.count(row) && writeRow(row)) m_grid->setCurrentCell(m_grid->rowCount() - 1, lDescription);
            return true;
        }
    }
    // Delete on a line (no cell being typed in) deletes it.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        deleteCurrentLine();
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

void Quotes::RecalcGrid()
{
    if (const auto total = quoteLinesTotal(*m_db, m_header.companyCode, m_header.id))
        m_sell->setText(QString::number(*total, 'g', 15).replace(QLatin1Char('.'), Locale::decimalSeparator()));
}

QuoteHeader Quotes::headerFromBoxes() const
{
    QuoteHeader h = m_header;
    h.contact = m_contact->text();
    h.description = m_description->toPlainText();
    h.notes = m_notes->toPlainText();
    h.technician = m_technician->text();
    Locale::parseShortDate(m_dateOpened->text().trimmed(), h.date);
    h.accepted = m_accepted->checkState() != Qt::Unchecked;
    h.complete = m_complete->checkState() != Qt::Unchecked;
    h.jobCostCentre = m_costCentre->currentText();
    h.customerOrderNo = m_customerOrderNo->text();
    h.internalOrderNo = m_internalOrderNo->text();
    h.jobCardNo = m_jobCardNo->text();
    return h;
}

QuoteHeader Quotes::withOthersChanges(const QuoteHeader &boxes) const
{
    std::optional<QuoteHeader> stored;
    try {
        stored = loadQuoteHeader(*m_db, boxes.companyCode, boxes.quoteNo, boxes.kind);
    } catch (const TavError &) {
        return boxes; // the write that follows reports the database's fault
    }
    if (!stored || stored->id != boxes.id) return boxes;
    QuoteHeader h = boxes;
    OthersChanges<QuoteHeader> merge(h, m_shown, *stored);
    // A text as the load shows it: trimmed, a blank one as a single space.
    const auto shown = [](const QString &text) { return NonBlankText(Variant(text)); };
    for (QString QuoteHeader::*text :
         {&QuoteHeader::contact, &QuoteHeader::description, &QuoteHeader::notes, &QuoteHeader::technician,
          &QuoteHeader::jobCostCentre, &QuoteHeader::customerOrderNo, &QuoteHeader::internalOrderNo,
          &QuoteHeader::jobCardNo})
        merge.keep(text, shown);
    merge.keep(&QuoteHeader::date);
    merge.keep(&QuoteHeader::accepted);
    merge.keep(&QuoteHeader::complete);
    return h;
}

bool Quotes::saveHeader()
{
    const QuoteHeader h = withOthersChanges(headerFromBoxes());
    if (const auto refusal = saveQuoteHeader(*m_db, h)) {
        Msg::show(*refusal);
        return false;
    }
    m_header = h;
    m_shown = headerFromBoxes();
    m_shownDate = m_dateOpened->text();
    return true;
}

bool Quotes::headerEdited() const
{
    const QuoteHeader h = headerFromBoxes();
    const auto editable = [](const QuoteHeader &q) {
        return std::tie(q.contact, q.description, q.notes, q.technician, q.jobCostCentre, q.customerOrderNo,
                        q.internalOrderNo, q.jobCardNo, q.accepted, q.complete);
    };
    return m_dateOpened->text() != m_shownDate || editable(h) != editable(m_shown);
}

bool Quotes::keepHeaderAsOnExit()
{
    vb::Date d;
    if (!Locale::parseShortDate(m_dateOpened->text().trimmed(), d))
        return Msg::show(QuoteMessages::invalidDateOnExit()) != vbYes;
    return saveHeader();
}

void Quotes::Update_Click()
{
    vb::Date d;
    if (!Locale::parseShortDate(m_dateOpened->text().trimmed(), d)) {
        Msg::show(QuoteMessages::invalidDate());
        return;
    }
    if (saveHeader()) Msg::show(QuoteMessages::saved());
}

void Quotes::PrintB_Click()
{
    vb::Date d;
    if (!Locale::parseShortDate(m_dateOpened->text().trimmed(), d)) {
        Msg::show(QuoteMessages::invalidDate());
        return;
    }
    if (!saveHeader()) return;
    if (m_kind == QuoteKind::Supplier)
        PrintSupplierQuoteRequest(m_db, m_header.companyCode, m_header.quoteNo);
    else
        PrintQuoteLetter(m_db, m_header.companyCode, m_header.quoteNo);
}

void Quotes::PrintWorksOrder(const QString &jobCardNo)
{
    // This window in front with the focus, and what it still has pending
    // (repaints, queued signals) done, before the report job takes over.
    bringWindowForward(this);
    QCoreApplication::processEvents();
    PrintWorksOrderReport(m_db, programState().CurrentCompanyCode, jobCardNo);
}

void Quotes::Exit_Click()
{
    if (keepHeaderAsOnExit()) formWindow(this)->close();
}

void installQuoteSteps()
{
    // A pick in a customer's quote list (the list window is the row's
    // target: the quote form need not be open) loads that quote; one another
    // clerk deleted since the list was filled is said not to exist.
    addListRow(ListKind::QuotesFor, {kAnyTag, QStringLiteral("QuotePickList"), TagClear::None,
                                     [](QWidget *, const ListSelection &s) {
                                         if (PrimaryDBOpen()) Quotes::LoadCustomerQuote(PrimaryDBPtr(), s.column(0));
                                     },
                                     AfterPick::Stays, QString()});
    // A stock item into the current line of a quotation.
    for (const auto &[key, kind] :
         {std::pair{kso::QuoteCaller, QuoteKind::Customer}, std::pair{kso::SupplierQuoteCaller, QuoteKind::Supplier}})
        addPickRow(keys::picklists::StockItemsCaption, {key.toString(),
                                                        instanceName(kind),
                                                        TagClear::First,
                                                        [](QWidget *t, const PickSelection &s) {
                                                            static_cast<Quotes *>(t)->pickStock(s.code, s.name,
                                                                                                s.recordBranch);
                                                        },
                                                        {},
                                                        QStringLiteral("DBGrid1")});
}
