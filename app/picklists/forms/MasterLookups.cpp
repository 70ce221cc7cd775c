#include "picklists/forms/MasterLookups.h"

#include "picklists/core/StockQtyMatrix.h"
#include "picklists/messages.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/master_lookups.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"

#include "db/recordset.h"
#include "ui/RecordsetModel.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/msg.h"
#include "value/format.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

std::function<void(const NewRecordOffer &)> &newRecordOfferHook()
{
    static std::function<void(const NewRecordOffer &)> hook;
    return hook;
}

std::function<void(const QStringList &)> &serialNumbersFormHook()
{
    static std::function<void(const QStringList &)> hook;
    return hook;
}

bool FindMasterRecord(Recordset &rs, const QString &field, const QString &code, QString &branch, bool offerToCreate)
{
    const QString company = programState().CurrentCompanyCode;
    if (::FindMasterRecord(rs, company, field, code, branch)) {
        if (isClothingRecordset(rs)) ShowStockQtyMatrix();
        return true;
    }
    if (offerToCreate)
        if (const auto &offer = newRecordOfferHook()) offer(NewRecordOffer{company, branch, code, field, &rs});
    return false;
}

QString ValidateLedgerCode(const QString &branch, const QString &code)
{
    const LedgerCodeCheck check = ::ValidateLedgerCode(PrimaryDB(), programState().CurrentCompanyCode, branch, code);
    if (!check.found) {
        Msg::show(PickListMessages::invalidLedgerCode());
        return QString();
    }
    return check.costLedgerCode;
}

void FillCurrencyCombo(QComboBox *combo)
{
    if (!combo) return;
    const QStringList currencies = foreignCurrencies(PrimaryDB());
    if (currencies.isEmpty()) return;
    combo->clear();
    combo->addItems(currencies);
}

bool OpenSerialNumbersForm()
{
    if (!HasAccess(44, true)) return false;
    const auto &open = serialNumbersFormHook();
    if (!open) return false;
    open(serialNumberList(PrimaryDB(), programState().CurrentCompanyCode));
    return true;
}

void fillStockQtyMatrix(QTableView *grid, const QString &style, const QString &branch)
{
    if (!grid) return;
    const StockQtyMatrix m = stockQtyMatrix(PrimaryDB(), programState().CurrentCompanyCode, branch, style);
    auto *model = grid->findChild<QStandardItemModel *>(QStringLiteral("Data2"));
    if (!model) {
        model = new QStandardItemModel(grid);
        model->setObjectName(QStringLiteral("Data2"));
    }
    model->clear();
    model->setColumnCount(int(m.columns.size()));
    model->setHorizontalHeaderLabels(m.columns);
    for (const auto &row : m.rows) {
        QList<QStandardItem *> items;
        for (const Variant &v : row) {
            auto *item = new QStandardItem(v.isNull() ? QString() : vb::CStr(v));
            item->setEditable(false);
            items << item;
        }
        model->appendRow(items);
    }
    grid->setModel(model);
    // Narrow columns of sizes, widened where a heading ("Row Summary") needs more.
    for (int c = 1; c < model->columnCount(); ++c)
        grid->setColumnWidth(c, twipsToPixels(headingWidthTwips(grid, m.columns.value(c), 500)));
}

void ShowStockQtyMatrix()
{
    QWidget *form = FormRegistry::global().find(QStringLiteral("ClothStockMasterFile"));
    if (!form) return;
    auto *code = form->findChild<QLineEdit *>(QStringLiteral("CodeSelect"));
    auto *branch = form->findChild<QLineEdit *>(QStringLiteral("BranchCode"));
    fillStockQtyMatrix(form->findChild<QTableView *>(QStringLiteral("ColSiz")), code ? code->text() : QString(),
                       branch ? branch->text() : MainBranchCode);
}
