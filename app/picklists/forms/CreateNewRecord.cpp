#include "picklists/forms/CreateNewRecord.h"

#include "picklists/forms/MasterLookups.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

MsgRequest refusal(const char *title, const char *text)
{
    return {QString::fromLatin1(title), QString::fromLatin1(text), MsgIcon::Exclamation, MsgButtons::OK};
}

} // namespace

std::function<bool(const NewRecordRequest &, const NewRecordResult &)> &afterCreateHook()
{
    static std::function<bool(const NewRecordRequest &, const NewRecordResult &)> hook;
    return hook;
}

CreateNewRecord::CreateNewRecord(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(QStringLiteral("CreateNewRecord"), parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Create New Record(s)"));
    resizeTwips(this, 4152, 3876);
    m_heading = new QLabel(QStringLiteral("Master File"), this);
    m_heading->setObjectName(QStringLiteral("Label4"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFont(formFont(12, true));
    m_heading->setStyleSheet(QStringLiteral("color: #000080;"));
    placeTwips(m_heading, 0, 60, 4152, 360);

    makeLabel(this, QStringLiteral("Label1_0"), QStringLiteral("Company Code"), 120, 480, 1200, 240);
    makeLabel(this, QStringLiteral("Label1_1"), QStringLiteral("Branch Code"), 1380, 480, 1200, 240);
    m_codeLabel = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Account Code"), 2640, 480, 1400, 240);
    m_company = makeTextBox(this, QStringLiteral("CompanyCode"), 120, 720, 1200);
    m_branch = makeTextBox(this, QStringLiteral("BranchCode"), 1380, 720, 1200);
    m_code = makeTextBox(this, QStringLiteral("DataText"), 2640, 720, 1400);
    m_nameLabel = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Name / Description"), 120, 1080, 3900, 240);
    m_name = makeTextBox(this, QStringLiteral("DataText2"), 120, 1320, 3900);
    m_dataField = makeTextBox(this, QStringLiteral("DataField"), 0, 0, 10);
    m_dataField->hide();
    m_dataField2 = makeTextBox(this, QStringLiteral("DataField2"), 0, 0, 10);
    m_dataField2->hide();

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    placeTwips(frame, 120, 1740, 3900, 900);
    m_acrossCompanies = new QCheckBox(QStringLiteral("Create Across All Companies"), frame);
    m_acrossCompanies->setObjectName(QStringLiteral("AcrossCompanies"));
    m_acrossCompanies->setLayoutDirection(Qt::RightToLeft); // the box to the right of the caption
    placeTwips(m_acrossCompanies, 120, 120, 3600, 300);
    m_acrossBranches = new QCheckBox(QStringLiteral("Create Across All Branches"), frame);
    m_acrossBranches->setObjectName(QStringLiteral("AcrossBranches"));
    m_acrossBranches->setLayoutDirection(Qt::RightToLeft);
    placeTwips(m_acrossBranches, 120, 480, 3600, 300);

    auto *accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("NewRecAccept"));
    placeTwips(accept, 3000, 2880, 1032, 720);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("NewRecAbort"));
    placeTwips(exit, 120, 2880, 1032, 720);
    connect(accept, &QPushButton::clicked, this, &CreateNewRecord::NewRecAccept_Click);
    connect(exit, &QPushButton::clicked, this, &CreateNewRecord::NewRecAbort_Click);

    // The branch box takes a code of the branch column's size.
    m_branch->setMaxLength(3);
    m_branch->setText(MainBranchCode);
    m_code->setMaxLength(6);
    m_name->setMaxLength(35);
    setTabOrder(m_company, m_branch);
    setTabOrder(m_branch, m_code);
    setTabOrder(m_code, m_name);
    setTabOrder(m_name, m_acrossCompanies);
    setTabOrder(m_acrossCompanies, m_acrossBranches);
    setTabOrder(m_acrossBranches, accept);
    setTabOrder(accept, exit);
    EnterAsTab::installOnForm(this);
}

void CreateNewRecord::setUp(MasterRecordKind kind, bool fromCustomerMasterFile)
{
    m_kind = kind;
    m_company->setText(programState().CurrentCompanyCode);
    m_company->setEnabled(false);
    m_branch->setEnabled(true);
    m_code->clear();
    m_heading->setText(masterRecordHeading(kind));
    m_codeLabel->setText(QStringLiteral("Account Code"));
    m_nameLabel->setText(QStringLiteral("Name / Description"));
    m_code->setMaxLength(6);
    m_name->setMaxLength(35);
    m_acrossCompanies->setEnabled(true);
    m_acrossBranches->setEnabled(true);
    m_nameLabel->show();
    m_name->show();
    m_name->setEchoMode(QLineEdit::Normal);
    switch (kind) {
    case MasterRecordKind::Customer:
        m_dataField->setText(QStringLiteral("Code"));
        m_dataField2->setText(QStringLiteral("LedgName"));
        if (!fromCustomerMasterFile) m_name->setMaxLength(50);
        break;
    case MasterRecordKind::Supplier:
    case MasterRecordKind::LedgerAccount:
        m_dataField->setText(QStringLiteral("Code"));
        m_dataField2->setText(QStringLiteral("LedgName"));
        break;
    case MasterRecordKind::StockItem:
        m_dataField->setText(QStringLiteral("Code"));
        m_dataField2->setText(QStringLiteral("StockName"));
        m_codeLabel->setText(QStringLiteral("Stock Code"));
        m_code->setMaxLength(15);
        break;
    case MasterRecordKind::FinishedProduct:
        m_dataField->setText(QStringLiteral("FinishedGoods"));
        m_dataField2->setText(QStringLiteral("Description"));
        m_codeLabel->setText(QStringLiteral("Finished Good Code"));
        m_nameLabel->setText(QStringLiteral("Finished Good Description"));
        m_code->setMaxLength(15);
        m_acrossCompanies->setEnabled(false);
        m_acrossBranches->setEnabled(false);
        m_company->setEnabled(true);
        m_branch->setText(MainBranchCode);
        break;
    case MasterRecordKind::User:
        m_dataField->setText(QStringLiteral("UserName"));
        m_dataField2->setText(QStringLiteral("Password"));
        m_codeLabel->setText(QStringLiteral("User Name"));
        m_nameLabel->setText(QStringLiteral("Password"));
        m_code->setMaxLength(10);
        m_name->setMaxLength(10);
        m_name->setEchoMode(QLineEdit::Password);
        break;
    case MasterRecordKind::Style:
        // A style takes its code only.
        m_dataField->setText(QStringLiteral("NewCode"));
        m_dataField2->clear();
        m_nameLabel->hide();
        m_name->hide();
        m_acrossCompanies->setEnabled(false);
        m_acrossBranches->setEnabled(false);
        break;
    case MasterRecordKind::Branch:
    case MasterRecordKind::Company:
        // The code box takes the branch's name; the company box stays open.
        m_dataField->setText(QStringLiteral("BranchName"));
        m_dataField2->setText(QStringLiteral("CompanyName"));
        m_codeLabel->setText(QStringLiteral("Branch Name"));
        m_nameLabel->setText(QStringLiteral("New Company Name"));
        m_code->setMaxLength(30);
        m_acrossCompanies->setEnabled(false);
        m_acrossBranches->setEnabled(false);
        m_company->setEnabled(true);
        if (kind == MasterRecordKind::Branch) {
            m_nameLabel->hide();
            m_name->hide();
        }
        break;
    }
    // Every caption whole; the dialog widens where a caption passes its edge.
    for (QLabel *l : findChildren<QLabel *>())
        if (l != m_heading) fitTextWidth(l);
    widenToContents(this);
}

void CreateNewRecord::setUpOffer(const NewRecordOffer &offer)
{
    std::optional<MasterRecordKind> kind;
    if (offer.target && offer.target->isOpen() && offer.target->fieldIndex(offer.field) >= 0)
        kind = masterRecordKindOfTable(offer.target->field(offer.field).sourceTable());
    // The style list is a view: its code column names the kind.
    if (!kind && offer.field.compare(QLatin1String("NewCode"), Qt::CaseInsensitive) == 0)
        kind = MasterRecordKind::Style;
    if (kind) setUp(*kind);
    m_heading->setText(QStringLiteral("Master File"));
    m_company->setText(offer.companyCode);
    m_company->setEnabled(false);
    m_branch->setText(NormaliseBranchCode(offer.branchCode));
    m_branch->setEnabled(false);
    m_code->setText(offer.code);
    m_dataField->setText(offer.field);
}

void CreateNewRecord::NewRecAccept_Click()
{
    if (m_branch->text().trimmed().isEmpty()) {
        Msg::show(refusal("No Branch Code Specified",
                          "You must enter a branch code in which to create the new item for!"));
        return;
    }
    if (m_code->text().trimmed().isEmpty()) {
        Msg::show(refusal("No Item Code Specified", "You must enter a code to create the new item!"));
        return;
    }
    const bool nameAsked = m_kind != MasterRecordKind::Branch && m_kind != MasterRecordKind::Style;
    if (nameAsked && m_name->text().trimmed().isEmpty()) {
        Msg::show(refusal("No Description / Name Specified",
                          "You must enter a description / name to create the new item"));
        return;
    }
    if (!m_kind) return;
    NewRecordRequest request;
    request.kind = *m_kind;
    request.companyCode = programState().CurrentCompanyCode;
    request.branchCode = NormaliseBranchCode(m_branch->text());
    request.code = m_code->text();
    request.name = m_name->text();
    request.acrossCompanies = m_acrossCompanies->isEnabled() && m_acrossCompanies->isChecked();
    request.acrossBranches = m_acrossBranches->isEnabled() && m_acrossBranches->isChecked();
    NewRecordResult result;
    try {
        result = createMasterRecord(*m_db, request);
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Create New Record"));
        return;
    }
    if (result.refusal) {
        Msg::show(*result.refusal);
        return;
    }
    m_branch->setText(request.branchCode);
    // The record is there; a master file that would not open keeps the dialog
    // on screen with its entries (its opener has shown why).
    if (const auto &after = afterCreateHook(); after && !after(request, result)) return;
    formWindow(this)->close();
}

// The dialog's MDI window closes with it.
void CreateNewRecord::NewRecAbort_Click() { formWindow(this)->close(); }

namespace {
CreateNewRecord *instance()
{
    return FormRegistry::global().instance<CreateNewRecord>(QStringLiteral("CreateNewRecord"), PrimaryDBPtr());
}

// Shown centred over the window it was opened from, at its whole width, in a
// fixed dialog frame with only its close box.
void showOverCaller(CreateNewRecord *dialog)
{
    QWidget *caller = callerOf(dialog);
    dialog->showForm();
    widenToContents(dialog);
    setFormFrame(dialog, FormBorder::FixedDialog, FrameButtons::None);
    centreOver(dialog, caller);
}
} // namespace

CreateNewRecord *showCreateNewRecord(MasterRecordKind kind)
{
    CreateNewRecord *dialog = instance();
    dialog->setUp(kind);
    showOverCaller(dialog);
    // The clerk starts with the new code: the branch is already filled in at
    // its full length, so a code typed there first would be lost.
    dialog->activateWindow();
    dialog->codeBox()->setFocus(Qt::OtherFocusReason);
    return dialog;
}

CreateNewRecord *showCreateNewRecord(const NewRecordOffer &offer)
{
    CreateNewRecord *dialog = instance();
    dialog->setUpOffer(offer);
    showOverCaller(dialog);
    dialog->activateWindow();
    dialog->codeBox()->setFocus(Qt::OtherFocusReason);
    return dialog;
}
