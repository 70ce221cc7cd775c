#include "serials/forms/JobCostsApportion.h"

#include "serials/core/JobCardUnits.h"
#include "serials/messages.h"

#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "ui/FormRegistry.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/variant.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>

namespace {

constexpr int ColSerial = 0;
constexpr int ColStock = 1;
constexpr int ColCost = 2;
constexpr int ColSell = 3;
constexpr auto kFormName = "JobCostsApportion";

QString fixed(double v) { return vb::Format(Variant(v), QStringLiteral("Fixed")); }

QTableWidgetItem *readOnly(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

std::optional<double> typedNumber(const QString &text)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (ok) return v;
    const double c = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(c) : std::nullopt;
}

} // namespace

JobCostsApportion::JobCostsApportion(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(QString::fromLatin1(kFormName), parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Apportion Job Costs"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    buildControls();
}

JobCostsApportion::~JobCostsApportion() = default;

void JobCostsApportion::buildControls()
{
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("SerialNo"), QStringLiteral("StockCode"), QStringLiteral("Cost"),
                                       QStringLiteral("SellPrice")});
    m_grid->verticalHeader()->setDefaultSectionSize(twipsToPixels(285));
    placeTwips(m_grid, 60, 60, kWidthTwips - 258, kHeightTwips - 2500);
    connect(m_grid, &QTableWidget::cellChanged, this, &JobCostsApportion::cellEdited);

    const auto label = [this](const char *name, const QString &text, double left, double top, double width,
                              bool boxed) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        if (boxed) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::Box);
        }
        placeTwips(l, left, top, width, 285);
        return l;
    };
    m_apportionedLabel = label("Label2_0", QStringLiteral("Amount Apportioned"), kWidthTwips - 3270,
                               kHeightTwips - 1125, 1800, false);
    m_apportioned = label("AmountApportioned", QString(), kWidthTwips - 1350, kHeightTwips - 1125, 1100, true);
    m_ofJobLabel =
            label("Label2_1", QStringLiteral("Value Of Job Card"), kWidthTwips - 3270, kHeightTwips - 805, 1800, false);
    m_ofJob = label("AmountOfJob", QString(), kWidthTwips - 1350, kHeightTwips - 805, 1100, true);

    // The buttons in a row under the grid.
    const auto button = [this](const char *name, const QString &text, double left) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, left, kHeightTwips - kButtonsFromBottom, 1650, 375);
        m_buttons.push_back(b);
        return b;
    };
    connect(button("Reapportion", QStringLiteral("Re Apportion"), 60), &QPushButton::clicked, this,
            &JobCostsApportion::Reapportion_Click);
    connect(button("Update", QStringLiteral("Accept / Update"), 1800), &QPushButton::clicked, this,
            &JobCostsApportion::Update_Click);
    connect(button("Exit", QStringLiteral("E&xit"), 3540), &QPushButton::clicked, this, &JobCostsApportion::Exit_Click);
}

void JobCostsApportion::setJobCard(const JobCardContext &card)
{
    m_card = card;
    setTag(card.number);
    m_ofJob->setText(fixed(card.sell.toDouble()));
    // A card without units shows no amount apportioned: not the figure of
    // the card the window showed before.
    m_apportioned->clear();
    reload();
    RecalcTotals();
}

void JobCostsApportion::reload()
{
    m_loading = true;
    m_grid->setRowCount(0);
    Recordset links(*m_db, jobCardLinksSql(), RecordsetType::Snapshot, Binds{m_card.company, m_card.number});
    for (; !links.eof(); links.moveNext()) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        auto *serial = readOnly(links.value(QStringLiteral("SerialNo")).toText());
        serial->setData(Qt::UserRole, qlonglong(links.value(QStringLiteral("LinkID")).toLongLong()));
        m_grid->setItem(row, ColSerial, serial);
        m_grid->setItem(row, ColStock, readOnly(links.value(QStringLiteral("StockCode")).toText()));
        m_grid->setItem(row, ColCost, new QTableWidgetItem(fixed(links.value(QStringLiteral("Cost")).toDouble())));
        m_grid->setItem(row, ColSell, new QTableWidgetItem(fixed(links.value(QStringLiteral("SellPrice")).toDouble())));
        for (int column : {ColCost, ColSell})
            m_grid->item(row, column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->item(row, ColCost)->setData(Qt::UserRole, links.value(QStringLiteral("Cost")).toDouble());
        m_grid->item(row, ColSell)->setData(Qt::UserRole, links.value(QStringLiteral("SellPrice")).toDouble());
    }
    m_loading = false;
}

void JobCostsApportion::showLinksAsTheyAre()
{
    reload();
    // Every link gone: no amount is apportioned any more, and the sum of the
    // shares the grid showed before is not left beside the empty grid.
    if (m_grid->rowCount() == 0) m_apportioned->clear();
    RecalcTotals();
}

void JobCostsApportion::cellEdited(int row, int column)
{
    if (m_loading || (column != ColCost && column != ColSell)) return;
    QTableWidgetItem *item = m_grid->item(row, column);
    const std::optional<double> value = typedNumber(item->text());
    m_loading = true;
    if (!value) {
        // Not a number: the cell shows the stored share again.
        item->setText(fixed(item->data(Qt::UserRole).toDouble()));
        m_loading = false;
        return;
    }
    try {
        if (!setLinkShare(*m_db, m_card, m_grid->item(row, ColSerial)->data(Qt::UserRole).toLongLong(),
                          column == ColCost ? LinkShare::Cost : LinkShare::Sell, *value)) {
            // The link went meanwhile: the share was written nowhere. The
            // grid shows the card's links as they are now, once the edit
            // that is still under way has finished.
            item->setText(fixed(item->data(Qt::UserRole).toDouble()));
            m_loading = false;
            Msg::show(SerialMessages::apportionFailed());
            QMetaObject::invokeMethod(this, [this] { showLinksAsTheyAre(); }, Qt::QueuedConnection);
            return;
        }
        item->setData(Qt::UserRole, *value);
        item->setText(fixed(*value));
    } catch (const TavError &e) {
        item->setText(fixed(item->data(Qt::UserRole).toDouble()));
        HandleError(e, QStringLiteral("Apportion Job Costs"));
    }
    m_loading = false;
    RecalcTotals();
}

void JobCostsApportion::RecalcTotals()
{
    if (m_grid->rowCount() == 0) return;
    double sum = 0;
    for (int row = 0; row < m_grid->rowCount(); ++row) sum += m_grid->item(row, ColSell)->data(Qt::UserRole).toDouble();
    m_apportioned->setText(fixed(sum));
}

QString JobCostsApportion::amountApportioned() const { return m_apportioned->text(); }
QString JobCostsApportion::amountOfJob() const { return m_ofJob->text(); }

void JobCostsApportion::Reapportion_Click()
{
    try {
        // The sell value split is the one "Value Of Job Card" shows, with its
        // two decimals, so that the shares add up to the figure beside them.
        JobCardContext card = m_card;
        card.sell = Variant(TextToNumber(Variant(m_ofJob->text()))).toCurrency();
        const int shown = m_grid->rowCount();
        if (const std::optional<MsgRequest> refusal = apportionJobCard(*m_db, card, shown)) {
            Msg::show(*refusal);
            // The links changed under the window: show them as they are now,
            // so that the next Re Apportion splits over all of them.
            if (shown > 0) showLinksAsTheyAre();
            return;
        }
        reload();
        RecalcTotals();
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Apportion Job Costs"));
    }
}

void JobCostsApportion::Exit_Click() { formWindow(this)->close(); }

void JobCostsApportion::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    const double w = pixelsToTwips(width());
    const double h = pixelsToTwips(height());
    if (w > 400) {
        m_grid->resize(twipsToPixels(w - 258), m_grid->height());
        for (QLabel *l : {m_apportioned, m_ofJob}) l->move(twipsToPixels(w - 1350), l->y());
        for (QLabel *l : {m_apportionedLabel, m_ofJobLabel}) l->move(twipsToPixels(w - 3270), l->y());
    }
    if (h > 2500) {
        m_grid->resize(m_grid->width(), twipsToPixels(h - 2500));
        for (QLabel *l : {m_apportioned, m_apportionedLabel}) l->move(l->x(), twipsToPixels(h - 1125));
        for (QLabel *l : {m_ofJob, m_ofJobLabel}) l->move(l->x(), twipsToPixels(h - 805));
        // The buttons stay in the row under the grid, which grows with the
        // window: left where they were designed, the grid would run under them.
        for (QPushButton *b : m_buttons) b->move(b->x(), twipsToPixels(h - kButtonsFromBottom));
    }
}

JobCostsApportion *OpenJobCostsApportion(const std::shared_ptr<Database> &db, const JobCardContext &card)
{
    FormRegistry &registry = FormRegistry::global();
    const QString name = QString::fromLatin1(kFormName);
    const bool wasOpen = registry.isOpen(name);
    auto *window = registry.instance<JobCostsApportion>(name, db);
    // Every opening sets the window's width again, whatever the clerk made it.
    resizeForm(window, QSize(twipsToPixels(JobCostsApportion::kWidthTwips), window->height()));
    try {
        window->setJobCard(card);
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Apportion Job Costs"));
    }
    window->showForm();
    if (!wasOpen) centreInMainWindow(window);
    return window;
}
