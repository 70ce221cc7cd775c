#include "ui/FormFields.h"

#include "base/tav_error.h"
#include "db/field_info.h"
#include "db/recordset.h"
#include "ui/MdiChild.h"
#include "ui/RecordBinder.h"
#include "ui/msg.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

void cannotSizeFields()
{
    Msg::show(QStringLiteral("Cannot Size Fields"), QStringLiteral("Cannot size controls - field widths are not limited"),
              MsgIcon::Information);
}

} // namespace

bool LimitFieldLengths(Database &db, const QString &table, const std::vector<std::pair<QLineEdit *, QString>> &boxes)
{
    std::vector<FieldInfo> fields;
    try {
        fields = tableFields(db, table);
    } catch (const TavError &) {
        cannotSizeFields();
        return false;
    }
    for (const auto &[box, column] : boxes) {
        const FieldInfo *f = findField(fields, column);
        if (!f) {
            cannotSizeFields();
            return false;
        }
        if (box && f->type == FieldType::Text && f->size > 0) box->setMaxLength(f->size);
    }
    return true;
}

bool LimitFieldLengths(RecordBinder &binder, bool lock)
{
    binder.setViewOnly(lock);
    Recordset *rs = binder.recordset();
    for (const QString &field : binder.boundFields()) {
        const int index = rs && rs->isOpen() ? rs->fieldIndex(field) : -1;
        if (index < 0) {
            cannotSizeFields();
            return false;
        }
        const Field &f = rs->field(index);
        if (f.fieldType() != FieldType::Text || f.size() <= 0) continue;
        QWidget *control = binder.boundControl(field);
        if (auto *box = qobject_cast<QLineEdit *>(control)) box->setMaxLength(f.size());
        // A combo box the clerk types into takes no more than the field either.
        if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
            combo->lineEdit()->setMaxLength(f.size());
    }
    return true;
}

std::vector<int> cellFieldLengths(Database &db, const QString &table, int columnCount,
                                  const std::vector<std::pair<int, QString>> &columns)
{
    const std::vector<FieldInfo> fields = tableFields(db, table);
    std::vector<int> lengths(std::size_t(std::max(columnCount, 0)), 0);
    for (const auto &[column, name] : columns)
        if (column >= 0 && column < columnCount) lengths[std::size_t(column)] = textFieldSize(fields, name);
    return lengths;
}

FieldLengthDelegate::FieldLengthDelegate(std::vector<int> lengths, QObject *parent)
        : QStyledItemDelegate(parent), m_lengths(std::move(lengths))
{}

QWidget *FieldLengthDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = qobject_cast<QLineEdit *>(editor);
    const auto column = std::size_t(index.column());
    if (box && index.column() >= 0 && column < m_lengths.size() && m_lengths[column] > 0)
        box->setMaxLength(m_lengths[column]);
    return editor;
}

void CreateDefaultGridLayout(Recordset &source, Recordset &layout, const QString &formName, const QString &view)
{
    if (layout.totalCount() > 0) return;
    for (int i = 0; i < source.fieldCount(); ++i) {
        const QString name = source.field(i).name();
        layout.addNew();
        layout["FormName"] = Variant(formName);
        layout["FormView"] = Variant(view);
        layout["FieldName"] = Variant(name);
        layout["FieldCaption"] = Variant(name);
        layout["FieldColNo"] = Variant(i);
        layout["FieldVisible"] = Variant(true);
        layout.update();
    }
}

void addDataControlButtons(QBoxLayout *row, RecordBinder *binder)
{
    const struct {
        const char *name;
        const char *text;
        bool (RecordBinder::*move)();
    } buttons[] = {{"Data1First", "|<", &RecordBinder::moveFirst},
                   {"Data1Previous", "<", &RecordBinder::movePrevious},
                   {"Data1Next", ">", &RecordBinder::moveNext},
                   {"Data1Last", ">|", &RecordBinder::moveLast}};
    for (const auto &b : buttons) {
        auto *button = new QToolButton(row->parentWidget());
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.text));
        row->addWidget(button);
        QObject::connect(button, &QToolButton::clicked, binder, [binder, move = b.move] { (binder->*move)(); });
    }
}

QWidget *placeDataControl(QWidget *parent, RecordBinder *binder, const QString &caption, double left, double top,
                          double width, double height)
{
    auto *control = new QFrame(parent);
    control->setObjectName(QStringLiteral("Data1"));
    control->setFrameShape(QFrame::Panel);
    control->setFrameShadow(QFrame::Sunken);
    placeTwips(control, left, top, width, height);
    auto *row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    addDataControlButtons(row, binder);
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, control);
        label->setObjectName(QStringLiteral("Data1Caption"));
        label->setAlignment(Qt::AlignCenter);
        row->insertWidget(2, label, 1);
    }
    for (QToolButton *b : control->findChildren<QToolButton *>()) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(control->height());
    }
    return control;
}
