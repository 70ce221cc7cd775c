#include "stock/forms/StockTakeSelect.h"

#include "stock/core/StockTakes.h"
#include "stock/forms/StockTakeCapture.h"
#include "stock/messages.h"

#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "shell/core/program_state.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/locale.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kName = QStringLiteral("StockTakeSelect");
} // namespace

StockTakeSelect::StockTakeSelect(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kName, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Stock Take"));
    setTwipsSize(kWidthTwips, kHeightTwips);
    auto row = [this](const char *name, const char *labelText, const char *tip, double top) {
        auto *l = new QLabel(QString::fromLatin1(labelText), this);
        placeTwips(l, 120, top, 1500, 315);
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(QString::fromLatin1(tip));
        placeTwips(e, 1680, top, 1680, 315);
        return e;
    };
    m_id = row("StockTakeID", "Stock Take ID", "Double click in here for a list of available stock take IDs", 600);
    m_branch = row("BranchCode", "Branch Code", "Double click in here for a list of available branches", 1000);
    m_group = row("ProductGroup", "Product Group", "Double click in here for a list of available product groups", 1400);
    auto button = [this](const char *name, const char *text, double top) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, 120, top, 3240, 420);
        return b;
    };
    connect(button("CreateNew", "Create &New Stock Take", 1920), &QPushButton::clicked, this,
            &StockTakeSelect::CreateNew_Click);
    connect(button("RetrieveExisting", "&Retrieve Stock Take", 2460), &QPushButton::clicked, this,
            &StockTakeSelect::RetrieveExisting_Click);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 120, 120, 1000, 360);
    connect(exit, &QPushButton::clicked, this, &StockTakeSelect::Exit_Click);
}

StockTakeSelect *StockTakeSelect::open(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kName);
    auto *form = FormRegistry::global().instance<StockTakeSelect>(kName, db);
    form->showForm();
    if (!wasOpen) {
        setFixedChildBorder(form);
        centreInMainWindow(form);
    }
    return form;
}

void StockTakeSelect::openFromMenu(TaMainMenu &menu) { open(menu.databasePtr()); }

void StockTakeSelect::CreateNew_Click()
{
    vb::Date date;
    for (;;) {
        const InputRequest ask =
                StockMessages::stockTakeDate(vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
        const std::optional<QString> answer = Msg::input(ask.title, ask.prompt, ask.defaultText);
        if (!answer || answer->trimmed().isEmpty()) {
            Msg::show(StockMessages::snapshotAborted());
            return;
        }
        if (Locale::parseShortDate(answer->trimmed(), date)) break;
    }
    if (m_id->text().trimmed().isEmpty() && Msg::show(StockMessages::generateStockTakeId()) != vbYes) {
        setFocus();
        return;
    }
    const SnapshotResult r = takeStockSnapshot(*m_db, programState().CurrentCompanyCode,
                                               {m_id->text(), m_branch->text(), m_group->text(), date});
    if (r.taken) m_id->setText(r.id);
    Msg::show(r.message);
}

void StockTakeSelect::RetrieveExisting_Click()
{
    StockTakeCapture::retrieve(m_db, {m_id->text(), m_branch->text(), m_group->text()});
}

void StockTakeSelect::Exit_Click() { formWindow(this)->close(); }
