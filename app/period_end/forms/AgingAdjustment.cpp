#include "period_end/forms/AgingAdjustment.h"

#include "accounts/forms/CustAccTrans.h"
#include "shell/core/OpenDatabases.h"

#include "ui/FormRegistry.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"

#include "base/tav_error.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/variant.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kInstance = QStringLiteral("AgingAdjustment");
const char *const kBucketNames[5] = {"Current", "30Days", "60Days", "90Days", "120Days"};
const char *const kBucketHeadings[5] = {"Current", "30 Days", "60 Days", "90 Days", "120 Days"};

// The "Fixed" format: two decimals, no thousands separator, the regional
// decimal separator (the one the amounts are read back by).
QString fixed(const Currency &c) { return vb::Format(Variant(c), QStringLiteral("Fixed")); }

// A typed amount read back as a number by the regional rules ("(100.00)",
// "100-", "1,000.00"); a text that is none counts 0.
double numberOf(const QString &text) { return TextToNumber(Variant(text)); }

// The same amount as money; one beyond any money raises the overflow error.
Currency amountOf(const QString &text) { return Currency::fromDouble(numberOf(text)); }

// A figure worked in money where it fits; one beyond any money (a run of
// digits typed by mistake) is shown as the plain number it is, and the write
// at Accept refuses it, instead of the overflow ending the program.
template <class Money> QString fixedFigure(Money money, double number)
{
    try {
        return fixed(money());
    } catch (const TavError &) {
        return vb::Format(Variant(number), QStringLiteral("Fixed"));
    }
}

} // namespace

AgingAdjustment::AgingAdjustment(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kInstance, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Aging Adjustment"));
    setFormFont(this, 8.25);
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

    auto label = [](QWidget *parent, const QString &name, const QString &text, double l, double t, double w) {
        auto *x = new QLabel(text, parent);
        if (!name.isEmpty()) x->setObjectName(name);
        placeTwips(x, l, t, w, 300);
        return x;
    };
    label(this, QStringLiteral("CodeLabel"), QStringLiteral("Code"), 120, 140, 500);
    m_code = label(this, QStringLiteral("AccountCode"), QString(), 640, 140, 1400);
    label(this, QStringLiteral("NameLabel"), QStringLiteral("Name"), 2200, 140, 500);
    m_name = label(this, QStringLiteral("AccountName"), QString(), 2720, 140, 5500);

    // Each column holds a figure of a clerk's width, a payment of 9,999,999.99
    // shown "-9999999.99", whole in its label and in its box.
    const double colLeft = 1500, colWidth = 1300;
    auto frame = [&](const char *name, const char *title, double top, const char *row1, const char *row2,
                     QLabel **total, std::array<QLabel *, 5> &labels, const char *labelPrefix, QLineEdit **edTotal,
                     std::array<QLineEdit *, 5> &boxes, const char *boxPrefix, const char *totalLabel,
                     const char *totalBox) {
        auto *f = new QGroupBox(QString::fromLatin1(title), this);
        f->setObjectName(QString::fromLatin1(name));
        placeTwips(f, 120, top, kWidthTwips - 240, 1500);
        label(f, QString(), QStringLiteral("Total"), colLeft, 250, colWidth);
        for (int i = 0; i < 5; ++i)
            label(f, QString(), QString::fromLatin1(kBucketHeadings[i]), colLeft + (i + 1) * colWidth, 250, colWidth);
        label(f, QString(), QString::fromLatin1(row1), 120, 620, 1500);
        label(f, QString(), QString::fromLatin1(row2), 120, 1040, 1500);
        *total = label(f, QString::fromLatin1(totalLabel), QString(), colLeft, 620, colWidth - 60);
        (*total)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *edTotal = new QLineEdit(f);
        (*edTotal)->setObjectName(QString::fromLatin1(totalBox));
        (*edTotal)->setReadOnly(true);
        (*edTotal)->setAlignment(Qt::AlignRight);
        placeTwips(*edTotal, colLeft, 1000, colWidth - 60, 330);
        for (int i = 0; i < 5; ++i) {
            const double left = colLeft + (i + 1) * colWidth;
            labels[size_t(i)] = label(f, QString::fromLatin1(labelPrefix) + QString::fromLatin1(kBucketNames[i]),
                                      QString(), left, 620, colWidth - 60);
            labels[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto *box = new QLineEdit(f);
            box->setObjectName(QString::fromLatin1(boxPrefix) + QString::fromLatin1(kBucketNames[i]));
            box->setAlignment(Qt::AlignRight);
            placeTwips(box, left, 1000, colWidth - 60, 330);
            boxes[size_t(i)] = box;
        }
    };
    frame("FrameEntry", "Selected Entry Aging", 560, "Entry Aging", "Adjusted Aging", &m_entryTotal, m_entry, "Entry",
          &m_adjustedTotal, m_adjusted, "Adjusted", "EntryTotal", "AdjustedTotal");
    frame("FrameAccount", "Total Balance And Aging", 2160, "Aged Balance", "New Balance", &m_ageTotal, m_age, "Age",
          &m_newAgeTotal, m_newAge, "NewAge", "AgeTotal", "NewAgeTotal");
    // The account's labels are named as the columns: AgeCurrent, Age30Days, ...
    for (int i = 0; i < 5; ++i) {
        connect(m_adjusted[size_t(i)], &QLineEdit::textEdited, this, [this, i] { adjustedEdited(i); });
        connect(m_adjusted[size_t(i)], &QLineEdit::textChanged, this, [this] { RecalcAdjustedTotal(); });
        connect(m_newAge[size_t(i)], &QLineEdit::textEdited, this, [this, i] { newAgeEdited(i); });
        connect(m_newAge[size_t(i)], &QLineEdit::textChanged, this, [this] { RecalcNewAgeTotal(); });
    }

    auto *accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("ButtonAccept"));
    placeTwips(accept, kWidthTwips - 2800, 3720, 1300, 400);
    connect(accept, &QPushButton::clicked, this, &AgingAdjustment::ButtonAccept_Click);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, kWidthTwips - 1420, 3720, 1300, 400);
    connect(exit, &QPushButton::clicked, this, &AgingAdjustment::Exit_Click);
}

AgingAdjustment *AgingAdjustment::open(const AgeingAdjustmentContext &context)
{
    auto *w = FormRegistry::global().instance<AgingAdjustment>(kInstance, PrimaryDBPtr());
    w->fill(context);
    w->showForm();
    // A fixed border with the close box alone: the window holds its size.
    setFormFrame(w, FormBorder::FixedSingle, FrameButtons::None);
    return w;
}

void AgingAdjustment::fill(const AgeingAdjustmentContext &c)
{
    m_context = c;
    setTag(c.kind == AccountKind::Supplier ? QStringLiteral("Creditor") : QStringLiteral("Debtor"));
    m_code->setText(c.account.code);
    m_name->setText(c.name);
    for (int i = 0; i < 5; ++i) {
        m_age[size_t(i)]->setText(fixed(c.accountBuckets[size_t(i)]));
        m_newAge[size_t(i)]->setText(fixed(c.accountBuckets[size_t(i)]));
        m_entry[size_t(i)]->setText(fixed(c.rowBuckets[size_t(i)]));
        m_adjusted[size_t(i)]->setText(fixed(c.rowBuckets[size_t(i)]));
    }
    m_ageTotal->setText(fixed(AgeingAdjustmentContext::total(c.accountBuckets)));
    m_newAgeTotal->setText(fixed(AgeingAdjustmentContext::total(c.accountBuckets)));
    m_entryTotal->setText(fixed(c.amount));
    m_adjustedTotal->setText(fixed(c.amount));
}

AgeingBuckets AgingAdjustment::read(const std::array<QLineEdit *, 5> &boxes) const
{
    AgeingBuckets b;
    for (size_t i = 0; i < 5; ++i) b[i] = amountOf(boxes[i]->text());
    return b;
}

// The transaction's new split as Accept writes it: the figures the boxes show,
// the ones the adjusted total adds up. While every box still shows its stored
// bucket, the row's own split to its last decimal instead, so that a split of
// more than two decimals accepted untouched is written back as it stands, not
// rounded to the cent (which would leave the buckets off the row's amount).
// Once a bucket is typed, the stored fractions of a cent of the others would
// make the split differ from the sum the clerk reads off the boxes.
AgeingBuckets AgingAdjustment::adjustedSplit() const
{
    for (size_t i = 0; i < 5; ++i)
        if (m_adjusted[i]->text() != fixed(m_context.rowBuckets[i])) return read(m_adjusted);
    return m_context.rowBuckets;
}

static double numberSum(const std::array<QLineEdit *, 5> &boxes)
{
    double sum = 0;
    for (const QLineEdit *box : boxes) sum += numberOf(box->text());
    return sum;
}

void AgingAdjustment::RecalcAdjustedTotal()
{
    m_adjustedTotal->setText(
            fixedFigure([this] { return AgeingAdjustmentContext::total(read(m_adjusted)); }, numberSum(m_adjusted)));
}

void AgingAdjustment::RecalcNewAgeTotal()
{
    m_newAgeTotal->setText(
            fixedFigure([this] { return AgeingAdjustmentContext::total(read(m_newAge)); }, numberSum(m_newAge)));
}

// textEdited fires only for the box being typed in: its counterpart follows,
// worked from the entry's and the account's buckets as the labels show them
// (to the cent), so that it is the sum the clerk reads off the window.
void AgingAdjustment::adjustedEdited(int i)
{
    const size_t b = size_t(i);
    const QString typed = m_adjusted[b]->text();
    const QString aged = m_age[b]->text(), entry = m_entry[b]->text();
    m_newAge[b]->setText(fixedFigure([&] { return amountOf(aged) + (amountOf(typed) - amountOf(entry)); },
                                     numberOf(aged) + (numberOf(typed) - numberOf(entry))));
}

void AgingAdjustment::newAgeEdited(int i)
{
    const size_t b = size_t(i);
    const QString typed = m_newAge[b]->text();
    const QString aged = m_age[b]->text(), entry = m_entry[b]->text();
    m_adjusted[b]->setText(fixedFigure([&] { return amountOf(entry) + (amountOf(typed) - amountOf(aged)); },
                                       numberOf(entry) + (numberOf(typed) - numberOf(aged))));
}

void AgingAdjustment::ButtonAccept_Click()
{
    // The totals as shown, with two decimals, read back as numbers.
    if (numberOf(m_adjustedTotal->text()) != numberOf(m_entryTotal->text())) {
        Msg::show(ageingAmountsIncorrect());
        return;
    }
    // A write the database refuses names the error's description; the window
    // stays open with the clerk's figures.
    auto unableToUpdate = [](const QString &description) {
        Msg::show(
                QStringLiteral("Unable To Update Aging"),
                QStringLiteral("Unable to update aging!\n\n%1\n\nRectify this problem and try again!").arg(description),
                MsgIcon::Exclamation, MsgButtons::OK);
    };
    std::optional<MsgRequest> refusal;
    try {
        refusal = applyAgeingSplit(*m_db, m_context, adjustedSplit());
    } catch (const TavError &e) {
        unableToUpdate(e.description());
        return;
    } catch (const std::exception &e) {
        unableToUpdate(QString::fromUtf8(e.what()));
        return;
    }
    if (refusal) {
        Msg::show(*refusal);
        return;
    }
    close();
}

void AgingAdjustment::Exit_Click() { close(); }

void installPeriodEndSteps()
{
    accountEnquiryHooks().showAgeingAdjustment = [](const AgeingAdjustmentContext &c) { AgingAdjustment::open(c); };
}
