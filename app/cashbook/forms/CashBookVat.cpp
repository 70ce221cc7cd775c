#include "cashbook/forms/CashBookVat.h"

#include "cashbook/forms/CashBookPickRows.h"
#include "cashbook/messages.h"

#include "picklists/forms/CustPickList.h"
#include "picklists/core/PickSelection.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/keys.h"

#include "db/database.h"
#include "db/statement.h"
#include "shell/core/CompanySettings.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/WindowDrops.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/money_range.h"
#include "value/rounding.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

const QString kInstance = QStringLiteral("CashBookVat");
const QString kBankTag = QStringLiteral("CashBookVatBank");
const QString kDiscountTag = QStringLiteral("CashBookVatDiscount");

QString fixed(const Currency &c) { return vb::Format(Variant(c), QStringLiteral("Fixed")); }

} // namespace

CashBookVat::CashBookVat(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kInstance, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Cashbook - VAT Analysis"));
    resizeTwips(this, 6192, 5772);
    registerCashBookPickRows();
    buildControls();
}

CashBookVat::~CashBookVat()
{
    // Its fields go before the Exit button: leaving Exit as it goes does nothing.
    disconnect(m_exitLeft);
}

void CashBookVat::buildControls()
{
    m_subLabel = makeLabel(this, "CustomerSupplierLabel", QStringLiteral("Total Receipt (Credit) to customer"), 120, 240,
                       3480, 315);
    m_totalSub = makeTextBox(this, "TotalSubAccEntry", 3720, 240, 1500, 315);
    m_totalSub->setReadOnly(true);
    m_totalSub->setFocusPolicy(Qt::NoFocus);
    QFont big = font();
    big.setPointSize(big.pointSize() + 6);
    makeLabel(this, "Label5", QStringLiteral("="), 4320, 560, 400, 400, {.wordWrap = true})->setFont(big);
    m_bankLabel = makeLabel(this, "ReceiptPaymentLabel", QStringLiteral("Amount of &payment received"), 120, 1000, 3480, 315);
    m_totalBank = makeTextBox(this, "TotalBank", 3720, 1000, 1500, 315);
    m_bankLabel->setBuddy(m_totalBank);
    makeLabel(this, "Label7", QStringLiteral("Bank Account Code"), 120, 1400, 3480, 315);
    m_bankCode = makeTextBox(this, "BankAccCode", 3720, 1400, 1100, 315);
    auto *btnBank = new QPushButton(QStringLiteral("..."), this);
    btnBank->setObjectName(QStringLiteral("btnBankAccountCode"));
    btnBank->setFocusPolicy(Qt::NoFocus);
    placeTwips(btnBank, 4860, 1400, 360, 315);
    connect(btnBank, &QPushButton::clicked, this, &CashBookVat::btnBankAccountCode_Click);
    m_bankName = makeTextBox(this, "BankAccName", 0, 0, 100, 315);
    m_bankName->hide();
    makeLabel(this, "Label6", QStringLiteral("+"), 4320, 1760, 400, 400, {.wordWrap = true})->setFont(big);
    makeLabel(this, "Label3", QStringLiteral("Amount of discount claimed  including VAT (included in payment amount)"), 120,
          2200, 3480, 480, {.wordWrap = true});
    m_discount = makeTextBox(this, "DiscountAmount", 3720, 2200, 1500, 315);
    m_settlementLabel =
            makeLabel(this, "SettlementLabel", QStringLiteral("Settlement discount allowed account"), 120, 2800, 3480, 315);
    m_discountCode = makeTextBox(this, "SettlementDiscAccount", 3720, 2800, 1100, 315);
    auto *btnDisc = new QPushButton(QStringLiteral("..."), this);
    btnDisc->setObjectName(QStringLiteral("btnSettlementDisc"));
    btnDisc->setFocusPolicy(Qt::NoFocus);
    placeTwips(btnDisc, 4860, 2800, 360, 315);
    connect(btnDisc, &QPushButton::clicked, this, &CashBookVat::btnSettlementDisc_Click);
    m_discountName = makeTextBox(this, "SettlementDiscName", 0, 0, 100, 315);
    m_discountName->hide();
    makeLabel(this, "Text4", QStringLiteral("Amount of VAT (Included in discount claimed and included in payment amount)"),
          120, 3240, 3480, 720, {.wordWrap = true});
    m_vat = makeTextBox(this, "VatAmount", 3720, 3240, 1500, 315);
    m_vat->setText(QStringLiteral("0.00"));
    m_vat->setReadOnly(true);
    m_vat->setFocusPolicy(Qt::NoFocus);
    m_vatRate = makeTextBox(this, "VatRate", 0, 0, 100, 315);
    m_vatRate->hide();

    auto *frame = new QGroupBox(QStringLiteral("Reason For No VAT / VAT discrepancy"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    placeTwips(frame, 120, 4080, 5940, 780);
    auto *exempt = new QCheckBox(QStringLiteral("&Exempt"), frame);
    exempt->setObjectName(QStringLiteral("Check1"));
    exempt->setChecked(true);
    placeTwips(exempt, 240, 360, 1800, 315);
    auto *zero = new QCheckBox(QStringLiteral("&Zero rated"), frame);
    zero->setObjectName(QStringLiteral("Check2"));
    placeTwips(zero, 2400, 360, 1800, 315);
    // Enter in a tick box moves on, as in the amount and account boxes.
    EnterAsTab::install(exempt);
    EnterAsTab::install(zero);

    auto *accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("ButtonAccept"));
    placeTwips(accept, 2640, 5100, 1560, 420);
    connect(accept, &QPushButton::clicked, this, &CashBookVat::ButtonAccept_Click);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit = exit;
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 4380, 5100, 1560, 420);
    connect(exit, &QPushButton::clicked, this, &CashBookVat::Exit_Click);

    onLostFocus(m_totalBank, [this] { TotalBank_LostFocus(); }, this);
    onLostFocus(m_discount, [this] { DiscountAmount_LostFocus(); }, this);
    onLostFocus(m_bankCode, [this] { BankAccCode_LostFocus(); }, this);
    // Leaving Exit within the analysis goes round to the bank amount; a click
    // into another window (the cash book, to correct the entry) stays there.
    m_exitLeft = onLostFocus(
            exit,
            [this] {
                if (m_done || !isVisible()) return;
                const QWidget *focus = QApplication::focusWidget();
                if (focus && !isAncestorOf(focus)) return;
                m_totalBank->setFocus(Qt::OtherFocusReason);
            },
            this);
    onLostFocus(m_discountCode, [this] { SettlementDiscAccount_LostFocus(); }, this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_totalBank, m_discount, m_bankCode, m_discountCode})
        w->installEventFilter(this);
    takeDropsOn(this, {m_bankCode, m_discountCode});
    // The two account codes complete as they are typed, among the ledger
    // accounts of the cash book's branch.
    for (QLineEdit *code : {m_bankCode, m_discountCode})
        installMasterCodeTypeAhead(code, QStringLiteral("GeneralLedger"), [this] { return m_request.branch; });
    setTabOrder(m_totalBank, m_bankCode);
    setTabOrder(m_bankCode, m_discount);
    setTabOrder(m_discount, m_discountCode);
    setTabOrder(m_discountCode, accept);
    setTabOrder(accept, exit);
}

CashBookVat *CashBookVat::open(const std::shared_ptr<Database> &db, CashBookVatRequest request)
{
    auto *form = FormRegistry::global().instance<CashBookVat>(kInstance, db);
    form->setUp(std::move(request));
    form->showForm();
    // A fixed window without minimise or maximise, at its designed place.
    setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
    moveFormTwips(form, 1740, 600);
    form->m_totalBank->setFocus(Qt::OtherFocusReason);
    form->m_totalBank->selectAll();
    return form;
}

void CashBookVat::setUp(CashBookVatRequest request)
{
    m_request = std::move(request);
    m_done = false;
    m_analysis = VatAnalysis::open(m_request.lineAmount, m_request.bucketTotal, m_request.vatRate);
    const CompanySettings settings(m_db, m_request.company, m_request.branch);
    m_bankCode->setText(settings.text(QStringLiteral("DefaultBankAccount")).trimmed());
    m_discountCode->setText(settings
                                    .text(m_request.customer ? QStringLiteral("DefaultDrsSettlement")
                                                             : QStringLiteral("DefaultCrsSettlement"))
                                    .trimmed());
    m_subLabel->setText(m_request.customer ? QStringLiteral("Total Receipt (Credit) to customer")
                                           : QStringLiteral("Total Payment (Debit) to supplier"));
    m_bankLabel->setText(m_request.customer ? QStringLiteral("Amount of &payment received")
                                            : QStringLiteral("Amount of &payment made"));
    m_settlementLabel->setText(m_request.customer ? QStringLiteral("Settlement discount allowed account")
                                                  : QStringLiteral("Settlement discount claimed account"));
    m_vatRate->setText(QString::number(m_request.vatRate));
    lookUpAccount(m_bankCode, m_bankName);
    lookUpAccount(m_discountCode, m_discountName);
    showAmounts();
}

void CashBookVat::showAmounts()
{
    m_totalSub->setText(fixed(m_analysis.subAccount));
    m_totalBank->setText(fixed(m_analysis.bank));
    m_discount->setText(fixed(m_analysis.discount));
    m_vat->setText(fixed(m_analysis.vat()));
}

Currency CashBookVat::amountOf(QLineEdit *box) const
{
    return vb::RoundHalfAway(Currency::fromDouble(TextToNumber(Variant(box->text()))), 2);
}

// An amount past what money holds, or one whose analysis would pass it, is not
// taken: the box is cleared and stays current, the analysis as it was
// (figuring it would raise the overflow error, which ends the program and
// loses the cash book's entry).
void CashBookVat::takeAmount(QLineEdit *box)
{
    const VatAnalysis before = m_analysis;
    const bool fits = fitsInMoney([&] {
        if (box == m_totalBank)
            m_analysis.bankChanged(amountOf(box));
        else
            m_analysis.discountChanged(amountOf(box));
        (void)m_analysis.discountExVat();
        (void)m_analysis.addsUp();
    });
    if (fits) {
        showAmounts();
        return;
    }
    m_analysis = before;
    Msg::show(CashBookMessages::amountTooLarge());
    box->setText(QStringLiteral("0.00"));
    // The field the leaving was headed for held the focus only while the box
    // was up: taking it back runs none of its leaving.
    const QScopedValueRollback<bool> refusing(m_refusing, true);
    box->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

void CashBookVat::TotalBank_LostFocus()
{
    if (m_done || m_refusing) return;
    takeAmount(m_totalBank);
}

void CashBookVat::DiscountAmount_LostFocus()
{
    if (m_done || m_refusing) return;
    takeAmount(m_discount);
}

bool CashBookVat::takeAccountName(QLineEdit *code, QLineEdit *name)
{
    const QString typed = code->text().trimmed();
    if (typed.isEmpty()) {
        name->clear();
        return true;
    }
    Statement s(*m_db, QStringLiteral("SELECT LedgName FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode = ? "
                                      "AND Code = ?"));
    s.bindAll({m_request.company, NormaliseBranchCode(m_request.branch), typed});
    if (!s.step()) {
        // An unknown code leaves no name of another account behind.
        name->clear();
        return false;
    }
    name->setText(NonBlankText(s.value(0)).trimmed());
    return true;
}

void CashBookVat::lookUpAccount(QLineEdit *code, QLineEdit *name)
{
    if (m_refusedBox == code) m_refusedBox = nullptr;
    if (takeAccountName(code, name) || !isVisible()) return;
    // An unknown code is reported; the focus goes back to it.
    m_refusedBox = code;
    Msg::show(CashBookMessages::invalidLedgerCode());
    code->setFocus(Qt::OtherFocusReason);
}

bool CashBookVat::leavingForExit() const
{
    // Exit gives the analysis up: the code it leaves is not looked at.
    return m_exit && QApplication::focusWidget() == m_exit;
}

bool CashBookVat::leavingForList(const QString &tag) const
{
    // The clerk went to the ledger list opened for this field to choose there:
    // the code is not looked at. Moving on within the analysis, with the list
    // still open behind it, looks the typed code up as ever.
    // The list being opened for this field takes its tag only once it shows:
    // the field is left for it before that.
    if (m_listOpening == tag) return true;
    const CustPickList *list = pickList(PickListKind::GeneralLedger);
    if (!list || list->tag() != tag) return false;
    const QWidget *focus = QApplication::focusWidget();
    return !focus || !isAncestorOf(focus);
}

void CashBookVat::BankAccCode_LostFocus()
{
    if (m_done || m_refusing || leavingForList(kBankTag) || leavingForExit()) return;
    lookUpAccount(m_bankCode, m_bankName);
}

void CashBookVat::SettlementDiscAccount_LostFocus()
{
    if (m_done || m_refusing || leavingForList(kDiscountTag) || leavingForExit()) return;
    lookUpAccount(m_discountCode, m_discountName);
}

void CashBookVat::btnBankAccountCode_Click()
{
    const QScopedValueRollback<QString> opening(m_listOpening, kBankTag);
    if (CustPickList *list = pickList(PickListKind::GeneralLedger)) list->showFor(kBankTag);
}

void CashBookVat::btnSettlementDisc_Click()
{
    const QScopedValueRollback<QString> opening(m_listOpening, kDiscountTag);
    if (CustPickList *list = pickList(PickListKind::GeneralLedger)) list->showFor(kDiscountTag);
}

void CashBookVat::showLedgerListEmpty(bool bank)
{
    const QScopedValueRollback<QString> opening(m_listOpening, bank ? kBankTag : kDiscountTag);
    CustPickList *list = pickList(PickListKind::GeneralLedger);
    if (!list) return;
    list->showFor(bank ? kBankTag : kDiscountTag);
    list->codeSearchBox()->clear();
    list->codeSearchBox()->setFocus(Qt::OtherFocusReason);
}

void CashBookVat::takeFocusBack()
{
    bringWindowForward(this);
    m_totalBank->setFocus(Qt::OtherFocusReason);
}

void CashBookVat::pickAccount(bool bank, const QString &code, const QString &name)
{
    QLineEdit *box = bank ? m_bankCode : m_discountCode;
    if (m_refusedBox == box) m_refusedBox = nullptr;
    box->setText(code);
    (bank ? m_bankName : m_discountName)->setText(name);
}

void CashBookVat::ButtonAccept_Click()
{
    if (m_done) return;
    // Clicked out of an account box whose code was refused (its box shown):
    // unless the code has been put right meanwhile, the clerk corrects it first.
    if (m_refusedBox) {
        if (!takeAccountName(m_refusedBox, m_refusedBox == m_bankCode ? m_bankName : m_discountName)) {
            m_refusedBox->setFocus(Qt::OtherFocusReason);
            return;
        }
        m_refusedBox = nullptr;
    }
    if (!m_analysis.addsUp()) {
        // The amounts as the allocation handed them over (less allocated than
        // the amount entered) do not add up: they are recalculated, as the box
        // says, the bank amount following the discount back to the amount
        // entered, so that Accept again takes them once the clerk agrees.
        m_analysis.discountChanged(m_analysis.discount);
        showAmounts();
        Msg::show(CashBookMessages::amountsAmended());
        return;
    }
    m_done = true;
    const VatAnalysisAccounts accounts{
            m_bankCode->text().trimmed(), m_bankName->text(), m_discountCode->text().trimmed(), m_discountName->text(),
            CompanySettings(m_db, m_request.company, m_request.branch)
                    .text(m_request.customer ? QStringLiteral("DefaultVatOutPut") : QStringLiteral("DefaultVatInPut"))
                    .trimmed()};
    auto accepted = m_request.accepted;
    close();
    if (accepted) accepted(m_analysis, accounts);
}

void CashBookVat::Exit_Click()
{
    if (m_done) return;
    m_done = true;
    auto exited = m_request.exited;
    close();
    if (exited) exited();
}

bool CashBookVat::eventFilter(QObject *watched, QEvent *event)
{
    // A ledger account dragged from the ledger list onto the bank or discount field.
    const bool dropTarget = watched == m_bankCode || watched == m_discountCode;
    if (dropTarget && acceptPickDrop(event, [this, watched](const PickDrag &drag) {
            if (drag.key == keys::picklists::GeneralLedgerCaption.toString() + QStringLiteral("Code"))
                pickAccount(watched == m_bankCode, drag.code, drag.name);
            else
                Msg::show(CashBookMessages::vatDropIncompatible());
        }))
        return true;
    const bool accountBox = watched == m_bankCode || watched == m_discountCode;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Page Down on an account: the ledger list with an empty search.
        if (key == Qt::Key_PageDown && accountBox) {
            showLedgerListEmpty(watched == m_bankCode);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && accountBox) {
        if (watched == m_bankCode)
            btnBankAccountCode_Click();
        else
            btnSettlementDisc_Click();
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}
