#include "stock/forms/StockTakeSelect.h"

#include "ui/Controls.h"

#include "stock/core/StockTakes.h"
#include "stock/forms/StockTakeCapture.h"
#include "stock/keys.h"
#include "stock/messages.h"

#include "picklists/forms/ListOpeners.h"

#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "shell/core/program_state.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/locale.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
const QString kName = keys::stock::StockTakeSelectForm.toString();
} // namespace

StockTakeSelect::StockTakeSelect(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kName, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Stock Take"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    auto row = [this](const char *name, const char *button, const char *labelText, const char *tip, double top,
                      void (StockTakeSelect::*list)()) {
        auto *l = new QLabel(QString::fromLatin1(labelText), this);
        placeTwips(l, 120, top, 1500, 315);
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(QString::fromLatin1(tip));
        l->setBuddy(e);
        placeTwips(e, 1680, top, 1500, 315);
        e->installEventFilter(this);
        QToolButton *b = makeSelectItemPictureButton(this, QString::fromLatin1(button), 3210, top, 300, 315);
        connect(b, &QToolButton::clicked, this, list);
        return e;
    };
    m_id = row("StockTakeID", "btnStockTakeID", "Stock Take ID",
               "Double click in here for a list of available stock take IDs", 600, &StockTakeSelect::btnStockTakeID_Click);
    m_branch = row("BranchCode", "btnBranchCode", "Branch Code", "Double click in here for a list of available branches",
                   1000, &StockTakeSelect::btnBranchCode_Click);
    m_group = row("ProductGroup", "btnProductGroup", "Product Group",
                  "Double click in here for a list of available product groups", 1400,
                  &StockTakeSelect::btnProductGroup_Click);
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
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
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

void StockTakeSelect::btnStockTakeID_Click() { ShowStockTakeIDList(); }

void StockTakeSelect::btnBranchCode_Click() { ShowBranchPickList(keys::stock::callers::StockTakeSelect.toString()); }

void StockTakeSelect::btnProductGroup_Click()
{
    OpenProductGroupsPickList(keys::stock::callers::StockTakeSelect.toString());
}

bool StockTakeSelect::eventFilter(QObject *watched, QEvent *event)
{
    // A double click in a box opens its list, as its button does.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_id) btnStockTakeID_Click();
        if (watched == m_branch) btnBranchCode_Click();
        if (watched == m_group) btnProductGroup_Click();
        if (watched == m_id || watched == m_branch || watched == m_group) return true;
    }
    return MdiChild::eventFilter(watched, event);
}

void StockTakeSelect::Exit_Click() { formWindow(this)->close(); }
