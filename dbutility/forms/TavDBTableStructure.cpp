#include "forms/TavDBTableStructure.h"

#include "forms/PrintPreviewForm.h"

#include "core/TableRebuild.h"
#include "core/TableStructure.h"
#include "core/UtilityState.h"

#include "db/database.h"
#include "db/table_def.h"
#include "ui/Controls.h"
#include "ui/MdiChild.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"

#include "base/tav_error.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace {

QPointer<TavDBTableStructure> &theWindow()
{
    static QPointer<TavDBTableStructure> window;
    return window;
}

// The program's title, over the boxes that name no other.
const QString kProgramTitle = QStringLiteral("TavDBUtility");

// The labels are as wide as their longest caption needs at the desktop's font,
// the boxes beside them.
const int kLabelWidth = 1800;
const int kBoxLeft = 1980;

const int kLabelTops[9] = {2040, 2400, 2760, 3120, 3480, 3840, 4200, 4560, 4920};
const char *const kLabelTexts[9] = {"Name",
                                    "Field Type",
                                    "Size",
                                    "Default Value",
                                    "Required",
                                    "Allow Zero Length",
                                    "Ordinal Position",
                                    "Validation Rule",
                                    "Validation Text"};

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int left)
{
    return makeButton(parent, QLatin1String(name), caption, left, 0, 852, 852);
}

} // namespace

TavDBTableStructure::TavDBTableStructure(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TavDBTableStructure"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Table Structure"));
    QPushButton *exit = button(this, "Exit", QStringLiteral("E&xit"), 120);
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(button(this, "btnUpdate", QStringLiteral("&Update"), 960), &QPushButton::clicked, this,
            [this] { updateField(); });
    connect(button(this, "btnNew", QStringLiteral("&New"), 1800), &QPushButton::clicked, this, [this] { newField(); });
    connect(button(this, "btnDelete", QStringLiteral("&Delete"), 2640), &QPushButton::clicked, this,
            [this] { deleteField(); });
    connect(button(this, "btnPrint", QStringLiteral("&Print"), 3480), &QPushButton::clicked, this,
            [this] { printStructure(); });

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setColumnCount(3);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Column"), QStringLiteral("Type"), QStringLiteral("Size")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    placeTwips(m_grid, 120, 840, 5172, 1092);
    connect(m_grid, &QTableWidget::cellClicked, this, [this] {
        m_name->setReadOnly(true);
        // The table may have gone meanwhile (the SQL window, another clerk).
        try {
            PopulateFieldDetails();
        } catch (const TavError &e) {
            Msg::show(kProgramTitle, e.description());
        }
    });

    for (int i = 0; i < 9; ++i) {
        m_labels[i] = new QLabel(QString::fromLatin1(kLabelTexts[i]), this);
        m_labels[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        placeTwips(m_labels[i], 120, kLabelTops[i], kLabelWidth, 252);
    }
    m_name = box("fieldName", 0);
    m_name->setReadOnly(true);
    placeTwips(m_name, kBoxLeft, kLabelTops[0], 2772, 288);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("fieldType"));
    makeEditable(m_type);
    m_type->setInsertPolicy(QComboBox::NoInsert);
    m_type->addItems(structureTypeNames());
    m_type->setCurrentIndex(-1);
    placeTwips(m_type, kBoxLeft, kLabelTops[1], 1692, 288);
    m_labels[1]->setBuddy(m_type);
    // Only a typed change (not a choice from the list) runs the rule.
    connect(m_type->lineEdit(), &QLineEdit::textEdited, this, [this] { autoIncrementRule(); });
    m_autoIncrement = new QCheckBox(QStringLiteral("Auto Increment"), this);
    m_autoIncrement->setObjectName(QStringLiteral("chkAutoIncrement"));
    placeTwips(m_autoIncrement, kBoxLeft + 1740, kLabelTops[1], 1932, 252);
    m_autoIncrement->hide();
    m_autoIncrement->setEnabled(false);
    m_size = box("fieldSize", 2);
    m_default = box("fieldDefaultValue", 3);
    m_required = box("fieldRequired", 4);
    m_allowZeroLength = box("fieldAllowZeroLength", 5);
    m_ordinal = box("fieldOrdinalPosition", 6);
    m_rule = box("fieldValidationRule", 7);
    m_text = box("fieldValidationText", 8);
    placeTwips(m_size, kBoxLeft, kLabelTops[2], 732, 288);
    m_required->installEventFilter(this);
    m_allowZeroLength->installEventFilter(this);
    resize(twipsToPixels(5988), twipsToPixels(5280));
    theWindow() = this;
}

TavDBTableStructure::~TavDBTableStructure()
{
    if (theWindow() == this) theWindow() = nullptr;
}

TavDBTableStructure *TavDBTableStructure::instance() { return theWindow(); }

QLineEdit *TavDBTableStructure::box(const char *name, int row)
{
    auto *b = new QLineEdit(this);
    b->setObjectName(QLatin1String(name));
    placeTwips(b, kBoxLeft, kLabelTops[row], 1092, 288);
    m_labels[row]->setBuddy(b);
    return b;
}

void TavDBTableStructure::fill(const QString &table)
{
    // A refill after a change keeps the field the grid stood on (by name, else
    // the row it stood at), so the next action needs no fresh click.
    const bool refill = table == m_table;
    const int keptRow = refill ? m_grid->currentRow() : -1;
    const QString keptName = keptRow >= 0 ? m_grid->item(keptRow, 0)->text() : QString();
    m_table = table;
    setWindowTitle(table);
    m_grid->setRowCount(0);
    // Name, type and size columns, laid out afresh with every fill.
    const int widths[3] = {2500, 1000, 800};
    for (int c = 0; c < 3; ++c) m_grid->setColumnWidth(c, twipsToPixels(widths[c]));
    if (UtilityDB().isOpen()) {
        const TableDef def = readTableDef(*UtilityDB().db, table);
        m_grid->setRowCount(int(def.fields.size()));
        for (int r = 0; r < int(def.fields.size()); ++r) {
            const TableDef::Field &f = def.fields[std::size_t(r)];
            const QStringList cells{f.name, fieldTypeName(f.type), QString::number(f.size)};
            for (int c = 0; c < 3; ++c) m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
        // A fresh listing stands on the first field, so Delete acts on the
        // field the grid shows as current even before a click.
        if (m_grid->rowCount() > 0) {
            const int named = keptRow >= 0 ? def.fieldIndex(keptName) : -1;
            m_grid->setCurrentCell(named >= 0 ? named : std::clamp(keptRow, 0, m_grid->rowCount() - 1), 0);
        }
    }
    show();
    raise();
    activateWindow();
}

void TavDBTableStructure::PopulateFieldDetails()
{
    const int row = m_grid->currentRow();
    if (row < 0 || !UtilityDB().isOpen()) return;
    m_grid->setCurrentCell(row, 0);
    const QString name = m_grid->item(row, 0)->text();
    m_name->setText(name);
    const TableDef def = readTableDef(*UtilityDB().db, m_table);
    const TableDef::Field *f = def.field(name);
    if (!f) return;
    const FieldBoxes b = fieldBoxes(*f);
    // The list stands on the field's type, so the arrow keys and the open
    // list go on from there.
    if (!b.type.isEmpty()) {
        m_type->setCurrentIndex(m_type->findText(b.type, Qt::MatchExactly));
        m_type->setEditText(b.type);
    }
    m_size->setText(b.size);
    m_default->setText(b.defaultValue);
    m_allowZeroLength->setText(b.allowZeroLength);
    m_required->setText(b.required);
    m_ordinal->setText(b.ordinalPosition);
    m_rule->setText(b.validationRule);
    m_text->setText(b.validationText);
    m_existingAutoIncrement = b.autoIncrement;
    autoIncrementRule();
}

void TavDBTableStructure::autoIncrementRule()
{
    if (m_type->currentText() == QLatin1String("Long")) {
        m_autoIncrement->setEnabled(true);
        m_autoIncrement->show();
        if (m_name->isReadOnly()) m_autoIncrement->setChecked(m_existingAutoIncrement);
    } else {
        m_autoIncrement->setEnabled(false);
        m_autoIncrement->hide();
    }
}

void TavDBTableStructure::newField()
{
    m_name->setReadOnly(false);
    if (UtilityDB().isOpen()) m_ordinal->setText(QString::number(readTableDef(*UtilityDB().db, m_table).fields.size()));
    m_name->setFocus();
    m_name->selectAll();
}

void TavDBTableStructure::updateField()
{
    if (!UtilityDB().isOpen()) return;
    const bool existing = m_name->isReadOnly();
    if (existing) {
        const int answer =
                Msg::show(QStringLiteral("DATA WILL BE LOST"),
                          QStringLiteral("Data in this field will be lost!\n\nSelect OK to proceed, cancel to abort"),
                          MsgIcon::Exclamation, MsgButtons::OKCancel);
        if (answer != vbOK) return;
    }
    FieldBoxes boxes;
    boxes.name = m_name->text();
    boxes.type = m_type->currentText();
    boxes.size = m_size->text();
    boxes.defaultValue = m_default->text();
    boxes.required = m_required->text();
    boxes.allowZeroLength = m_allowZeroLength->text();
    boxes.ordinalPosition = m_ordinal->text();
    boxes.validationRule = m_rule->text();
    boxes.validationText = m_text->text();
    boxes.autoIncrement = m_autoIncrement->isEnabled() && m_autoIncrement->isChecked();
    bool counter = false;
    try {
        WaitCursor hourglass;
        const TableDef::Field field = fieldFromBoxes(boxes);
        if (existing)
            ::updateField(*UtilityDB().db, m_table, boxes.name, field);
        else
            addField(*UtilityDB().db, m_table, field);
        counter = field.attributes == kCounterAttributes;
    } catch (const ValueCopyError &e) {
        // Nothing was changed: the value that failed is named.
        Msg::show(kProgramTitle, e.description() + QStringLiteral("\n\nUnable to copy the data into the new field.\n\n"
                                                                  "The table has not been changed."));
        return;
    } catch (const TavError &e) {
        Msg::show(kProgramTitle,
                  e.description() + QStringLiteral("\n\n") + QString::fromLatin1(failedUpdateStep(e, existing)));
        return;
    }
    m_name->setReadOnly(true);
    // The boxes show the field just written: "Long" typed over its type ticks
    // Auto Increment as that field numbers itself, not as the field shown before.
    m_existingAutoIncrement = counter;
    refill();
}

void TavDBTableStructure::deleteField()
{
    const int row = m_grid->currentRow();
    if (row < 0 || !UtilityDB().isOpen()) return;
    m_grid->setCurrentCell(row, 0);
    const QString name = m_grid->item(row, 0)->text();
    if (Msg::show(QStringLiteral("Confirm Field Delete"),
                  QStringLiteral("Are you sure that you want to delete the field %1?").arg(name), MsgIcon::None,
                  MsgButtons::YesNo) == vbYes) {
        try {
            ::deleteField(*UtilityDB().db, m_table, name);
        } catch (const TavError &e) {
            Msg::show(QStringLiteral("Unable To Delete Field"), e.description(), MsgIcon::Exclamation);
        }
    }
    refill();
}

void TavDBTableStructure::refill()
{
    // A table dropped meanwhile leaves the grid empty and says why.
    try {
        openTableStructure(parentWidget(), m_table);
    } catch (const TavError &e) {
        Msg::show(kProgramTitle, e.description());
    }
}

void TavDBTableStructure::printStructure()
{
    // The cells are read without moving the grid's current cell, so a Delete
    // after printing still names the field the clerk chose, not the last one.
    QList<QStringList> rows{{QStringLiteral("Column"), QStringLiteral("Type"), QStringLiteral("Size")}};
    for (int r = 0; r < m_grid->rowCount(); ++r)
        rows << QStringList{m_grid->item(r, 0)->text(), m_grid->item(r, 1)->text(), m_grid->item(r, 2)->text()};
    PrintPreviewForm::showStructure(windowTitle(), rows, pixelsToTwips(m_grid->width()),
                                    pixelsToTwips(m_grid->height()));
}

bool TavDBTableStructure::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_required || watched == m_allowZeroLength)) {
        auto *b = static_cast<QLineEdit *>(watched);
        b->setText(toggledTruth(b->text()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TavDBTableStructure::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized()) return;
    const int w = pixelsToTwips(width());
    const int h = pixelsToTwips(height());
    placeTwips(m_grid, 120, 840, std::max(w - 800, 600), std::max(h - 4664, 400));
    // The grid's bottom edge is its top plus its height (QRect::bottom() is
    // the last row of pixels inside it, one short of the edge).
    const int below = pixelsToTwips(m_grid->y() + m_grid->height()) + 108;
    QWidget *boxes[9] = {m_name, m_type, m_size, m_default, m_required, m_allowZeroLength, m_ordinal, m_rule, m_text};
    for (int i = 0; i < 9; ++i) {
        const int top = below + 360 * i;
        const QRect lr = m_labels[i]->geometry();
        placeTwips(m_labels[i], 120, top, pixelsToTwips(lr.width()), 252);
        const QRect br = boxes[i]->geometry();
        placeTwips(boxes[i], kBoxLeft, top, pixelsToTwips(br.width()), 288);
    }
    // Auto Increment stays beside the type box it belongs to: on the name box's
    // row it would cover the end of the name being typed.
    const QRect cr = m_autoIncrement->geometry();
    placeTwips(m_autoIncrement, kBoxLeft + 1740, below + 360, pixelsToTwips(cr.width()), 252);
}

void TavDBTableStructure::placeOnScreen()
{
    // Moving a minimised or maximised window would undo what the clerk chose.
    if (isMinimized() || isMaximized()) return;
    const QScreen *screen = this->screen();
    if (!screen) return;
    // At the top of the screen, as high as the screen less 400 twips (600 of
    // them go to the frame around the window); it stays where it stood across.
    const QRect area = screen->availableGeometry();
    move(pos().x(), area.top());
    resize(width(), area.height() - twipsToPixels(400) - twipsToPixels(600));
}

TavDBTableStructure *openTableStructure(QWidget *parent, const QString &table)
{
    TavDBTableStructure *w = TavDBTableStructure::instance();
    if (!w) {
        w = new TavDBTableStructure(parent);
        // Across, the middle of the screen at first.
        if (const QScreen *screen = w->screen()) {
            const QRect area = screen->availableGeometry();
            w->move(area.left() + (area.width() - w->width()) / 2, area.top());
        }
    }
    // Every listing puts it at the top of the screen again, the refill after a
    // change as well.
    w->placeOnScreen();
    w->fill(table);
    return w;
}
