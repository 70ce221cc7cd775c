#include "purchasing/forms/ArrayGrid.h"

#include "shell/forms/TavDIMain.h"

#include "errors/message_sink.h"
#include "ui/ControlEvents.h"
#include "ui/RecordsetModel.h"
#include "ui/FieldText.h"
#include "ui/FormRegistry.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/money_range.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace {
const QString kFormName = QStringLiteral("ArrayGrid");
const char *const kCaptions[] = {"Duty Rate", "Total Foreign FOB", "Duty Amount"};

QString number(double v) { return vb::Format(Variant(v), QString()); }
} // namespace

void DutyRateGroupsModel::setGroups(std::shared_ptr<DutyRateGroups> groups)
{
    beginResetModel();
    m_groups = std::move(groups);
    endResetModel();
}

int DutyRateGroupsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_groups ? 0 : m_groups->count();
}

int DutyRateGroupsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

QVariant DutyRateGroupsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_groups || index.row() >= m_groups->count()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const DutyRateGroup &g = m_groups->rows()[size_t(index.row())];
    switch (index.column()) {
    case 0: return number(g.rate);
    case 1: return number(g.foreignTotal);
    default: return number(g.dutyAmount);
    }
}

QVariant DutyRateGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2) return {};
    return QString::fromLatin1(kCaptions[section]);
}

Qt::ItemFlags DutyRateGroupsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 2) f |= Qt::ItemIsEditable;
    return f;
}

bool DutyRateGroupsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != 2 || !m_groups) return false;
    const QString text = value.toString().trimmed();
    double amount = 0;
    if (!text.isEmpty()) {
        FieldTextRule rule;
        rule.type = FieldType::Double;
        const std::optional<Variant> v = typedFieldValue(text, rule);
        if (!v) return false;
        amount = v->toDouble();
        // The costing lands the amount on the lines and in the order's totals:
        // one past what money holds is refused here, the group's duty kept.
        if (!amountFitsInMoney(amount)) {
            Msg::show(amountTooLarge(QStringLiteral("The duty amount has not been changed.")));
            return false;
        }
    }
    if (!m_groups->setDutyAmount(index.row(), amount)) return false;
    emit dataChanged(index, index);
    return true;
}

ArrayGrid::ArrayGrid(QWidget *parent) : MdiChild(kFormName, parent)
{
    setCaption(kFormName);
    resizeTwips(this, 4212, 4476);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    placeTwips(m_grid, 0, 480, 4212, 3972);
    m_model = new DutyRateGroupsModel(this);
    m_grid->setModel(m_model);
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnWidth(c, twipsToPixels(headingWidthTwips(m_grid, QString::fromLatin1(kCaptions[c]), 1500)));
    m_grid->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Coming back to the window puts the grid on its first cell again.
    if (QMdiArea *area = FormRegistry::global().mdiArea()) onFormActivate(area, this, [this] { goToFirstCell(); });
}

void ArrayGrid::goToFirstCell()
{
    if (m_model->rowCount() > 0) m_grid->setCurrentIndex(m_model->index(0, 0));
}

ArrayGrid *ArrayGrid::current()
{
    return qobject_cast<ArrayGrid *>(FormRegistry::global().find(kFormName));
}

ArrayGrid *ArrayGrid::showFor(std::shared_ptr<DutyRateGroups> groups)
{
    FormRegistry &registry = FormRegistry::global();
    const bool loaded = registry.isOpen(kFormName);
    ArrayGrid *form = registry.instance<ArrayGrid>(kFormName);
    form->m_model->setGroups(std::move(groups));
    if (!loaded) {
        // Normal state, 5500 twips wide, in a fixed frame without minimise and maximise buttons.
        form->resize(twipsToPixels(5500), twipsToPixels(4476));
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        form->showForm();
        moveFormTwips(form, 1128, 1500);
    } else {
        form->showForm();
    }
    // Made active over a maximised window, the area maximises it with that
    // one: the breakdown always comes up in its normal state.
    if (QMdiSubWindow *sub = formSubWindow(form); sub && sub->isMaximized()) sub->showNormal();
    return form;
}

void ArrayGrid::follow(std::shared_ptr<DutyRateGroups> groups)
{
    if (ArrayGrid *form = current()) form->m_model->setGroups(std::move(groups));
}

void ArrayGrid::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    if (m_grid) m_grid->resize(std::max(60, width() - m_grid->x() - twipsToPixels(200)), m_grid->height());
}

void ArrayGrid::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    goToFirstCell();
}
