#include "cashbook/forms/CashBookCostLedger.h"

#include "cashbook/core/CostLedgerRows.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "errors/message_sink.h"
#include "ui/FormRegistry.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kInstance = QStringLiteral("JobCostLedgerCapture");
} // namespace

CashBookCostLedger::CashBookCostLedger(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kInstance, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Cost Ledger Allocation"));
    setTwipsSize(9000, 4200);
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("LineAmount"));
    placeTwips(m_amount, 120, 120, 6000, 315);
    m_grid = new CostLedgerAllocationGrid(this);
    placeTwips(m_grid, 120, 480, 8760, 2880);
    // The two-line heading: each caption wraps in its column.
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    const int widths[CostLedgerAllocationGrid::kColumns] = {45, 70, 85, 85, 95, 95, 95};
    for (int c = 0; c < CostLedgerAllocationGrid::kColumns; ++c) m_grid->setColumnWidth(c, widths[c]);
    connect(m_grid, &QTableWidget::cellChanged, this, &CashBookCostLedger::cellChanged);
    auto *accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("btnAccept"));
    placeTwips(accept, 5640, 3540, 1560, 420);
    connect(accept, &QPushButton::clicked, this, &CashBookCostLedger::btnAccept_Click);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 7320, 3540, 1560, 420);
    connect(exit, &QPushButton::clicked, this, &CashBookCostLedger::Exit_Click);
}

CashBookCostLedger::~CashBookCostLedger() = default;

CashBookCostLedger *CashBookCostLedger::open(const std::shared_ptr<Database> &db, CashBookCostLedgerRequest request)
{
    auto *form = FormRegistry::global().instance<CashBookCostLedger>(kInstance, db);
    form->m_request = std::move(request);
    form->m_filling = true;
    form->m_grid->layOut(*db, form->m_request.line);
    form->m_filling = false;
    form->m_amount->setText(QStringLiteral("Amount to analyse: ") + form->m_request.amountText);
    form->showForm();
    form->m_grid->setFocus(Qt::OtherFocusReason);
    return form;
}

void CashBookCostLedger::cellChanged(int row, int column)
{
    if (m_filling || column != CostLedgerAllocationGrid::kColumns - 1 || row != m_grid->rowCount() - 1) return;
    if (TextToNumber(Variant(m_grid->cellText(row + 1, column))) == 0) return;
    // An amount in the last row brings the next row, its fixed cells filled.
    m_filling = true;
    const int n = m_grid->rowCount() + 1;
    m_grid->setRowCount(n);
    const QString fixed[] = {QString::number(n), m_request.line.branchCode, m_request.line.ledgerCode,
                             m_request.line.costLedgerCode};
    for (int c = 0; c < CostLedgerAllocationGrid::kColumns; ++c) {
        auto *item = new QTableWidgetItem(c < 4 ? fixed[c] : QString());
        if (c < m_grid->fixedColumns()) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(n - 1, c, item);
    }
    m_filling = false;
}

void CashBookCostLedger::btnAccept_Click()
{
    std::vector<CostLedgerAllocation> rows;
    for (int r = 1; r <= m_grid->rowCount(); ++r) {
        CostLedgerAllocation a;
        a.branchCode = m_grid->cellText(r, 1);
        a.ledgerCode = m_grid->cellText(r, 2);
        a.costLedgerCode = m_grid->cellText(r, 3);
        a.contract = m_grid->cellText(r, 4).trimmed();
        a.subAccount = m_grid->cellText(r, 5).trimmed();
        a.amount = Currency::fromDouble(TextToNumber(Variant(m_grid->cellText(r, 6))));
        rows.push_back(a);
    }
    try {
        saveCostLedgerAllocations(*m_db, m_request.line.userName, m_request.line.docKey, m_request.line.lineItem,
                                  rows);
    } catch (const TavError &e) {
        Msg::show({windowTitle(), e.description(), MsgIcon::Exclamation, MsgButtons::OK});
        return;
    }
    auto accepted = m_request.accepted;
    close();
    if (accepted) accepted();
}

void CashBookCostLedger::Exit_Click()
{
    auto exited = m_request.exited;
    close();
    if (exited) exited();
}
