#include "stock/forms/StockMarkUp.h"

#include "ui/Controls.h"

#include "stock/keys.h"
#include "stock/messages.h"

#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/keys.h"

#include "shell/core/program_state.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace ks = keys::stock;

StockMarkUp::StockMarkUp(std::shared_ptr<Database> db, const QString &company, QWidget *parent)
        : MdiChild(ks::StockMarkUpForm.toString(), parent), m_db(std::move(db)), m_company(company)
{
    setCaption(ks::StockMarkUpCaption.toString());
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    buildControls();
}

void StockMarkUp::buildControls()
{
    auto *which = new QGroupBox(QStringLiteral("Which Items To Mark Up"), this);
    which->setObjectName(QStringLiteral("FrameWhich"));
    placeTwips(which, 120, 120, 7440, 1620);
    auto row = [which](const char *label, const char *code, const char *button, const char *name, int top,
                       QLineEdit **codeBox, QLineEdit **nameBox) {
        auto *l = new QLabel(QLatin1String(label), which);
        l->setObjectName(QLatin1String(code) + QStringLiteral("Label"));
        placeTwips(l, 120, top, 1440, 285);
        *codeBox = new QLineEdit(which);
        (*codeBox)->setObjectName(QLatin1String(code));
        l->setBuddy(*codeBox);
        placeTwips(*codeBox, 1620, top, 1800, 285);
        QToolButton *b = makeSelectItemPictureButton(which, QLatin1String(button), 3450, top, 300, 285);
        if (name) {
            *nameBox = new QLineEdit(which);
            (*nameBox)->setObjectName(QLatin1String(name));
            placeTwips(*nameBox, 3840, top, 3480, 285);
        }
        return b;
    };
    QLineEdit *none = nullptr;
    auto *fromButton = row("From Stock Code", "txtFromStockCode", "btnFromStockCode", "txtFromStockName", 300,
                           &m_fromCode, &m_fromName);
    auto *toButton =
            row("To Stock Code", "txtToStockCode", "btnToStockCode", "txtToStockName", 630, &m_toCode, &m_toName);
    auto *groupButton = row("Product Group", "txtProductGroup", "btnProductGroup", nullptr, 960, &m_group, &none);
    auto *branchButton = row("Branch", "txtBranch", "btnBranch", "txtBranchName", 1290, &m_branch, &m_branchName);
    for (QLineEdit *box : {m_fromCode, m_toCode, m_group, m_branch}) box->installEventFilter(this);
    connect(fromButton, &QToolButton::clicked, this, &StockMarkUp::btnFromStockCode_Click);
    connect(toButton, &QToolButton::clicked, this, &StockMarkUp::btnToStockCode_Click);
    connect(groupButton, &QToolButton::clicked, this, &StockMarkUp::btnProductGroup_Click);
    connect(branchButton, &QToolButton::clicked, this, &StockMarkUp::btnBranch_Click);

    auto *what = new QGroupBox(QStringLiteral("What To Mark Up"), this);
    what->setObjectName(QStringLiteral("FrameWhat"));
    placeTwips(what, 120, 1860, 2280, 2700);
    const char *priceNames[kMarkUpPrices] = {"chkDefaultSellingPrice", "chkPriceList1", "chkPriceList2",
                                             "chkPriceList3",          "chkPriceList4", "chkPriceList5",
                                             "chkPriceList6"};
    for (int i = 0; i < kMarkUpPrices; ++i) {
        auto *c = new QCheckBox(
                i == 0 ? QStringLiteral("Default Selling Price") : QStringLiteral("Price List %1").arg(i), what);
        c->setObjectName(QLatin1String(priceNames[i]));
        c->setChecked(i == 0);
        placeTwips(c, 120, 300 + i * 330, 2040, 285);
        m_prices[size_t(i)] = c;
    }

    auto *based = new QGroupBox(QStringLiteral("Based On"), this);
    based->setObjectName(QStringLiteral("FrameBasedOn"));
    placeTwips(based, 2520, 1860, 2640, 1620);
    const char *bases[4] = {"Itself", "Weighted Average Cost", "Last Price Paid", "Latest Projected Cost"};
    auto *basedGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QLatin1String(bases[i]), based);
        r->setObjectName(QStringLiteral("optBasedOn_%1").arg(i));
        placeTwips(r, 120, 300 + i * 300, 2400, 285);
        basedGroup->addButton(r, i);
        m_basedOn[size_t(i)] = r;
    }
    m_basedOn[0]->setChecked(true);

    auto *by = new QGroupBox(QStringLiteral("Mark Up By"), this);
    by->setObjectName(QStringLiteral("FrameMarkupBy"));
    placeTwips(by, 5280, 1860, 2280, 1620);
    auto *byGroup = new QButtonGroup(this);
    const char *kinds[2] = {"Fixed Amount", "Percentage"};
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(QLatin1String(kinds[i]), by);
        r->setObjectName(QStringLiteral("optMarkupBy_%1").arg(i));
        placeTwips(r, 120, 300 + i * 600, 1440, 285);
        byGroup->addButton(r, i);
        m_markupBy[size_t(i)] = r;
    }
    m_markupBy[0]->setChecked(true);
    m_fixedAmount = new QLineEdit(by);
    m_fixedAmount->setObjectName(QStringLiteral("txtFixedAmount"));
    m_fixedAmount->setToolTip(QStringLiteral("Enter the amount to add to the originating amount."));
    placeTwips(m_fixedAmount, 1560, 300, 600, 285);
    m_percentage = new QLineEdit(by);
    m_percentage->setObjectName(QStringLiteral("txtPercentage"));
    m_percentage->setToolTip(QStringLiteral("Enter a percentage based figure here eg 25 for 25%"));
    placeTwips(m_percentage, 1560, 900, 450, 285);
    auto *percent = new QLabel(QStringLiteral("%"), by);
    percent->setObjectName(QStringLiteral("PercentLabel"));
    placeTwips(percent, 2040, 900, 180, 285);

    auto *markup = new QPushButton(QStringLiteral("Markup Items As Selected"), this);
    markup->setObjectName(QStringLiteral("btnMarkup"));
    placeTwips(markup, 2520, 3600, 5040, 420);
    connect(markup, &QPushButton::clicked, this, &StockMarkUp::btnMarkup_Click);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 5880, 4140, 1680, 420);
    connect(exit, &QPushButton::clicked, this, &StockMarkUp::Exit_Click);
}

// The mark-up asks for no user right (the main menu shows it to every user).
StockMarkUp *StockMarkUp::open(const std::shared_ptr<Database> &db)
{
    const QString name = ks::StockMarkUpForm.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *form = FormRegistry::global().instance<StockMarkUp>(name, db, programState().CurrentCompanyCode);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(form);
    }
    return form;
}

void StockMarkUp::openFromMenu(TaMainMenu &menu) { open(menu.databasePtr()); }

MarkUpSpec StockMarkUp::spec() const
{
    MarkUpSpec s;
    s.fromCode = m_fromCode->text();
    s.toCode = m_toCode->text();
    s.productGroup = m_group->text();
    s.branch = m_branch->text();
    for (size_t i = 0; i < s.prices.size(); ++i) s.prices[i] = m_prices[i]->isChecked();
    for (int i = 0; i < 4; ++i)
        if (m_basedOn[size_t(i)]->isChecked()) s.base = MarkUpBase(i);
    s.by = m_markupBy[1]->isChecked() ? MarkUpBy::Percentage : MarkUpBy::FixedAmount;
    s.fixedAmount = TextToNumber(Variant(m_fixedAmount->text()));
    s.percentage = TextToNumber(Variant(m_percentage->text()));
    return s;
}

void StockMarkUp::btnMarkup_Click()
{
    const MarkUpSpec s = spec();
    const MarkUpPrecheck check = precheckMarkUp(s);
    if (check.refusal) {
        Msg::show(*check.refusal);
        return;
    }
    if (check.askZeroPercentage && Msg::show(StockMessages::zeroPercentageQuestion()) != vbYes) return;
    MarkUpResult r;
    {
        WaitCursor wait;
        r = applyMarkUp(*m_db, m_company, s);
    }
    if (r.refusal) Msg::show(*r.refusal);
}

void StockMarkUp::btnFromStockCode_Click()
{
    if (CustPickList *list = pickList(PickListKind::StockItems))
        list->showFor(keys::stock::StockMarkUpFromCode.toString());
}

void StockMarkUp::btnToStockCode_Click()
{
    if (CustPickList *list = pickList(PickListKind::StockItems))
        list->showFor(keys::stock::StockMarkUpToCode.toString());
}

void StockMarkUp::btnProductGroup_Click() { OpenProductGroupsList(ks::callers::StockMarkUp.toString()); }

void StockMarkUp::btnBranch_Click() { ShowBranchPickList(ks::callers::StockMarkUp.toString()); }

void StockMarkUp::Exit_Click() { close(); }

bool StockMarkUp::eventFilter(QObject *watched, QEvent *event)
{
    // A double click or Page Down in a selection box opens its list, as its button does.
    const bool open = event->type() == QEvent::MouseButtonDblClick ||
                      (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown);
    if (open) {
        if (watched == m_fromCode) btnFromStockCode_Click();
        if (watched == m_toCode) btnToStockCode_Click();
        if (watched == m_group) btnProductGroup_Click();
        if (watched == m_branch) btnBranch_Click();
        if (watched == m_fromCode || watched == m_toCode || watched == m_group || watched == m_branch) return true;
    }
    return MdiChild::eventFilter(watched, event);
}

void StockMarkUp::setFromStock(const QString &code, const QString &name)
{
    m_fromCode->setText(code);
    m_fromName->setText(name);
}

void StockMarkUp::setToStock(const QString &code, const QString &name)
{
    m_toCode->setText(code);
    m_toName->setText(name);
}

void StockMarkUp::setProductGroup(const QString &group) { m_group->setText(group); }

void StockMarkUp::setBranch(const QString &code, const QString &name)
{
    m_branch->setText(code);
    m_branchName->setText(name);
}
