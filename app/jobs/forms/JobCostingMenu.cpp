#include "jobs/forms/JobCostingMenu.h"

#include "jobs/forms/JobCardSelect.h"
#include "jobs/forms/JobCostLedgerCapture.h"
#include "jobs/forms/JobCostLedgerReports.h"
#include "jobs/forms/JobCostReports.h"
#include "jobs/keys.h"
#include "masters/forms/LookupListOpeners.h"
#include "masters/keys.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"
#include "shell/forms/TavDIMain.h"

#include "db/recordset.h"
#include "ui/FormRegistry.h"

#include <QFrame>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

namespace kj = keys::jobs;

namespace {

constexpr int kButtonLeftTwips = 120;
constexpr int kButtonWidthTwips = 2652;
constexpr int kButtonHeightTwips = 612;
constexpr int kFrameMarginTwips = 120;
constexpr int kFrameWidthTwips = kButtonLeftTwips * 2 + kButtonWidthTwips;

int frameHeightTwips(int buttons) { return kFrameMarginTwips * 2 + buttons * kButtonHeightTwips; }

// The window's size, its sub-window following (fixed border).
void fixSize(JobCostingMenu *menu, int width, int height)
{
    menu->setFixedSize(width, height);
    resizeForm(menu, QSize(width, height));
}

// The height in twips; the width one frame wide, or wider where the caption
// needs more room in the title bar.
void fixHeight(JobCostingMenu *menu, int heightTwips)
{
    fixSize(menu, twipsToPixels(JobCostingMenu::kWidthTwips), twipsToPixels(heightTwips));
    if (QMdiSubWindow *sub = formSubWindow(menu)) {
        const int lacking = titleTextWidth(sub) - titleLabelWidth(sub);
        if (lacking > 0) fixSize(menu, menu->width() + lacking, menu->height());
    }
}

GridColumn col(const char *field, const QString &heading, int width)
{
    return GridColumn::of(QString::fromLatin1(field), heading, width, true, false);
}

// Fills a list window over a fresh dynaset of `sql`, sized and with its rows'
// editing; shown in front.
SalesAgents *fillList(SalesAgents *list, ListKind kind, const char *sql, std::vector<GridColumn> columns,
                      int windowTwips, int gridTwips, bool add)
{
    if (!list->readyToRefill()) return list;
    list->setCaption(listKindInfo(kind).caption.toString());
    list->resize(twipsToPixels(windowTwips), list->height());
    list->grid()->resize(twipsToPixels(gridTwips), list->grid()->height());
    list->model()->setColumns(std::move(columns));
    list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), QString::fromLatin1(sql), RecordsetType::Dynaset));
    list->setEditing(add, true, false);
    list->showList();
    if (QWidget *window = formWindow(list)) {
        window->raise();
        window->activateWindow();
    }
    return list;
}

} // namespace

SalesAgents *OpenJobCostCentresList()
{
    return fillList(listWindow(ListKind::JobCostCentres), ListKind::JobCostCentres,
                    "SELECT JobCostCentre, SalesAccountCode FROM JobCostCentres ORDER BY JobCostCentre",
                    {col("JobCostCentre", QStringLiteral("Job Cost Centre"), 2500),
                     col("SalesAccountCode", QStringLiteral("SalesAccountCode"), 0)},
                    5500, 5000, true);
}

SalesAgents *OpenContractsList()
{
    return fillList(listWindow(ListKind::Contracts), ListKind::Contracts,
                    "SELECT Contract, ContractDescription FROM CostLedgerContracts ORDER BY Contract",
                    {col("Contract", QStringLiteral("Contract"), 1500),
                     col("ContractDescription", QStringLiteral("Contract Description"), 4500)},
                    6600, 6400, true);
}

SalesAgents *OpenCostLedgerAccountsList()
{
    return fillList(newListWindow(), ListKind::CostLedgerAccounts,
                    "SELECT BranchCode, Code, LedgerCode, LedgName FROM CostLedger ORDER BY BranchCode, Code",
                    {col("BranchCode", QStringLiteral("Branch"), 1000), col("Code", QStringLiteral("Code"), 1000),
                     col("LedgerCode", QStringLiteral("GL Code"), 1000),
                     col("LedgName", QStringLiteral("Cost Ledger Description"), 2500)},
                    6500, 6100, false);
}

SalesAgents *OpenCostLedgerSubAccountsList()
{
    return fillList(newListWindow(), ListKind::CostLedgerSubAccounts,
                    "SELECT CostLedgerCode, CategoryCode, LedgName FROM CostLedgerCategories "
                    "ORDER BY CostLedgerCode, CategoryCode",
                    {col("CostLedgerCode", QStringLiteral("Cost Ledger Code"), 1000),
                     col("CategoryCode", QStringLiteral("Sub A/C"), 1000),
                     col("LedgName", QStringLiteral("Sub Account Description"), 2500)},
                    5500, 5100, false);
}

JobCostingMenu::JobCostingMenu(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kj::JobCostingMenuForm.toString(), parent), m_db(std::move(db))
{
    setCaption(kj::JobCostingMenuCaption.toString());
    setFormFont(this, 7.8, true);

    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("ExitB"));
    placeTwips(exit, kButtonLeftTwips, kFrameMarginTwips, kButtonWidthTwips, kButtonHeightTwips);
    connect(exit, &QPushButton::clicked, this, &JobCostingMenu::ExitB_Click);

    const char *frameNames[3] = {"frmJobCosting", "frmJobCostLedger", "frmGLSetup"};
    const int frameButtons[3] = {3, 5, 3};
    for (int i = 0; i < 3; ++i) {
        auto *f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(frameNames[i]));
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Sunken);
        // Designed side by side; an opener moves its frame to the left edge.
        placeTwips(f, i * 3300, kFrameTopTwips, kFrameWidthTwips, frameHeightTwips(frameButtons[i]));
        m_frames[i] = f;
    }
    QFrame *jc = m_frames[0];
    connect(addButton(jc, "JobCardsB", "Job Cards", 0), &QPushButton::clicked, this, &JobCostingMenu::JobCardsB_Click);
    connect(addButton(jc, "JobCostB", "Job Cost Centres", 1), &QPushButton::clicked, this,
            &JobCostingMenu::JobCostB_Click);
    connect(addButton(jc, "JobCostReportsB", "Job Costing Reports", 2), &QPushButton::clicked, this,
            &JobCostingMenu::JobCostReportsB_Click);

    QFrame *cl = m_frames[1];
    connect(addButton(cl, "btnCostLedger", "Cost Ledger Accounts", 0), &QPushButton::clicked, this,
            &JobCostingMenu::btnCostLedger_Click);
    connect(addButton(cl, "btnCostLedgerCategories", "Cost Ledger Sub Accounts", 1), &QPushButton::clicked, this,
            &JobCostingMenu::btnCostLedgerCategories_Click);
    connect(addButton(cl, "btnContracts", "Contracts", 2), &QPushButton::clicked, this,
            &JobCostingMenu::btnContracts_Click);
    connect(addButton(cl, "btnCostLedgerEntries", "Cost Ledger Entries", 3), &QPushButton::clicked, this,
            &JobCostingMenu::btnCostLedgerEntries_Click);
    connect(addButton(cl, "btnCostLedgerReports", "Cost Ledger Reports", 4), &QPushButton::clicked, this,
            &JobCostingMenu::btnCostLedgerReports_Click);

    QFrame *gl = m_frames[2];
    connect(addButton(gl, "GLSub", "Parent Accounts", 0), &QPushButton::clicked, this, &JobCostingMenu::GLSub_Click);
    connect(addButton(gl, "GLCat", "Account Types", 1), &QPushButton::clicked, this, &JobCostingMenu::GLCat_Click);
    connect(addButton(gl, "Departments", "Departments", 2), &QPushButton::clicked, this,
            &JobCostingMenu::Departments_Click);

    fixHeight(this, m_heightTwips);
    InitialiseMenu();
}

QPushButton *JobCostingMenu::addButton(QFrame *frame, const char *control, const char *caption, int index)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), frame);
    b->setObjectName(QString::fromLatin1(control));
    placeTwips(b, kButtonLeftTwips, kFrameMarginTwips + index * kButtonHeightTwips, kButtonWidthTwips,
               kButtonHeightTwips);
    return b;
}

QFrame *JobCostingMenu::frame(JobCostingFrame which) const { return m_frames[static_cast<int>(which)]; }

QPushButton *JobCostingMenu::button(const QString &control) const
{
    return findChild<QPushButton *>(control);
}

void JobCostingMenu::InitialiseMenu()
{
    for (QFrame *f : m_frames) f->hide();
}

JobCostingMenu *JobCostingMenu::show(JobCostingFrame which)
{
    const QString name = kj::JobCostingMenuForm.toString();
    auto *menu = FormRegistry::global().instance<JobCostingMenu>(name, PrimaryDBPtr());
    menu->showForm();
    // The first showing gives the window its border and place (the cost ledger
    // and structure openers make the window before they show it).
    if (!menu->property("placed").toBool()) {
        setFormFrame(menu, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(menu);
        menu->setProperty("placed", true);
    }
    fixHeight(menu, menu->m_heightTwips);
    // The frames share one place: the one shown before is hidden, or its
    // buttons would stand under and beside the new frame's.
    menu->InitialiseMenu();
    QFrame *f = menu->frame(which);
    f->move(0, twipsToPixels(kFrameTopTwips));
    f->show();
    f->raise();
    if (QWidget *window = formWindow(menu)) {
        window->raise();
        window->activateWindow();
    }
    return menu;
}

JobCostingMenu *JobCostingMenu::openCostLedger()
{
    const QString name = kj::JobCostingMenuForm.toString();
    auto *menu = FormRegistry::global().instance<JobCostingMenu>(name, PrimaryDBPtr());
    menu->setCaption(kj::CostLedgerMenuCaption.toString());
    menu->m_heightTwips = kCostLedgerHeightTwips;
    return show(JobCostingFrame::CostLedger);
}

JobCostingMenu *JobCostingMenu::openStructure()
{
    const QString name = kj::JobCostingMenuForm.toString();
    auto *menu = FormRegistry::global().instance<JobCostingMenu>(name, PrimaryDBPtr());
    menu->setCaption(kj::StructureMenuCaption.toString());
    return show(JobCostingFrame::Structure);
}

JobCostingMenu *JobCostingMenu::openJobCosting() { return show(JobCostingFrame::JobCosting); }

void JobCostingMenu::ExitB_Click()
{
    if (QWidget *window = formWindow(this)) window->close();
}

void JobCostingMenu::JobCardsB_Click() { JobCardSelect::open(m_db, JobCardSelectMode::JobCard); }

void JobCostingMenu::JobCostB_Click() { OpenJobCostCentresList(); }

void JobCostingMenu::JobCostReportsB_Click() { JobCostReports::open(m_db); }

void JobCostingMenu::btnCostLedgerReports_Click() { JobCostLedgerReports::open(m_db); }

void JobCostingMenu::btnCostLedger_Click() { OpenCostLedgerAccountsList(); }

void JobCostingMenu::btnCostLedgerCategories_Click() { OpenCostLedgerSubAccountsList(); }

void JobCostingMenu::btnContracts_Click() { OpenContractsList(); }

void JobCostingMenu::btnCostLedgerEntries_Click()
{
    // An entry window already open (the clerk's own entries, or a document
    // line's allocation under way) is brought forward as it stands: preparing
    // it afresh would wipe what is typed in it and cut a document line off
    // from its allocation.
    if (auto *open = FormRegistry::global().find<JobCostLedgerCapture>(kj::CostLedgerCaptureForm.toString())) {
        if (QWidget *window = formWindow(open)) {
            window->raise();
            window->activateWindow();
        }
        return;
    }
    JobCostLedgerCapture::openUnassisted(m_db, programState().CurrentCompanyCode, programState().CurrentUserName);
}

void JobCostingMenu::GLSub_Click()
{
    if (HasAccess(24, true)) OpenParentAccountsList(keys::masters::MainMenuKey.toString());
}

void JobCostingMenu::GLCat_Click()
{
    if (HasAccess(25, true)) OpenAccountTypesList(keys::masters::MainMenuKey.toString());
}

void JobCostingMenu::Departments_Click()
{
    if (HasAccess(25, true)) OpenDepartmentsList(keys::masters::MainMenuKey.toString());
}
