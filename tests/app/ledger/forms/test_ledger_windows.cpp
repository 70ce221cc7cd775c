// The general ledger's windows driven as a clerk would: the ledger master file
// (period headings, figures, the bound budgets, the cost ledger, rename and
// delete in the current company only, a new account from the new-record
// dialog), the reconciliation window (checks, marks, matching, the payment
// batch, the printed statements), the fixed asset register and the income
// statement screen.

#include "ledger/ledger_fixture.h"
#include "common/report/report_test_support.h"

#include "accounts/forms/AccountMasterFile.h"
#include "accounts/forms/AccountSteps.h"
#include "ledger/core/Reconciliation.h"
#include "ledger/forms/FixedAssetRegister.h"
#include "ledger/forms/IncomeStatement.h"
#include "ledger/forms/LedgerMasterFile.h"
#include "ledger/forms/LedgerSteps.h"
#include "ledger/forms/Reconcile.h"
#include "db/database.h"
#include "errors/error_log.h"
#include "errors/program_end.h"
#include "ledger/reports/ReconciliationStatements.h"
#include "masters/forms/ContextActions.h"
#include "masters/forms/LookupListOpeners.h"
#include "masters/forms/MasterFileOpeners.h"
#include "masters/forms/MastersSteps.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/core/list_kinds.h"
#include "report/printer_setup.h"
#include "ui/FormRegistry.h"
#include "ui/WindowPlace.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/hourglass_probe.h"
#include "picklists/core/PickSelection.h"
#include "shell/core/UserRights.h"
#include "value/format.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <functional>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QPalette>
#include <QScrollBar>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTableWidget>
#include <string_view>

namespace {

class LedgerWindows : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        programState().UserRights = allRightsString();
        installMastersSteps();
        installLedgerSteps();
    }
    void TearDown() override
    {
        masterFileFormHooks(MasterKind::GeneralLedger) = {};
        LedgerFixture::TearDown();
    }

    template <class T = QLineEdit> static T *child(QWidget *form, const char *name)
    {
        T *w = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString text(QWidget *form, const char *name)
    {
        if (auto *e = form->findChild<QLineEdit *>(QString::fromLatin1(name))) return e->text();
        if (auto *l = form->findChild<QLabel *>(QString::fromLatin1(name))) return l->text();
        ADD_FAILURE() << name;
        return {};
    }

    std::int64_t addLedger(const QString &company, const QString &branch, const QString &code, const QString &name)
    {
        return addAccount("GeneralLedger", company, branch, code, name);
    }
};

// ------------------------------------------------------------------ ledger master file

TEST_F(LedgerWindows, MasterFileShowsTheYearFromTheCompanysYearEndAndThePreviousYear)
{
    const auto id = addLedger("00", "000", "4000", "Sales");
    sql("UPDATE GeneralLedger SET Actual1 = 12.5, Actual12 = -3, Year1Actual1 = 99.99, Year1Actual12 = 7, Budget3 = 40 "
        "WHERE ID = ?",
        {Variant(static_cast<long long>(id))});
    LedgerMasterFile *form = LedgerMasterFile::openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "General Ledger Master File");
    EXPECT_EQ(text(form, "CodeSelect"), "4000");
    EXPECT_EQ(text(form, "NameSelect"), "Sales");
    // The year ends in February: period 1 is March.
    EXPECT_EQ(text(form, "Period_0"), "March");
    EXPECT_EQ(text(form, "Period_11"), "February");
    EXPECT_EQ(text(form, "SalesCurr_0"), "12.50");
    EXPECT_EQ(text(form, "SalesCurr_11"), "-3.00");
    EXPECT_EQ(text(form, "SalesHist1_0"), "99.99");
    EXPECT_EQ(text(form, "SalesHist1_11"), "7.00");
    EXPECT_EQ(text(form, "SalesHist2_0"), "0.00");
    EXPECT_EQ(text(form, "Budget_2"), "40.00");
    EXPECT_EQ(text(form, "Budget_0"), "0.00");
}

// With the second history database configured, "Previous Year 2" shows that
// year's figures of the same account (its company, branch and code) from it;
// "Previous Year 1" stays the account's own previous-year figures, and an
// account the archive does not hold shows nothing there.
TEST_F(LedgerWindows, MasterFileShowsTheYearBeforeFromTheSecondHistoryDatabase)
{
    const auto id = addLedger("00", "000", "4000", "Sales");
    addLedger("00", "000", "4100", "Rent income");
    sql("UPDATE GeneralLedger SET Year1Actual1 = 99.99 WHERE ID = ?", {Variant(static_cast<long long>(id))});
    const QString hist = tempPath(QStringLiteral("hist2.db"));
    createCompanyDatabase(hist);
    {
        auto h = Database::open(hist);
        h->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, Actual1, "
                                  "Actual12) VALUES ('00', '000', '4000', 'Sales', 55.1, -8), ('01', '000', '4000', "
                                  "'Sales', 1, 1), ('00', '001', '4000', 'Sales', 2, 2), ('00', '000', '4001', "
                                  "'Other', 3, 3)"));
    }
    OpenDatabases::attachHistory(2, hist);
    // A first history database configured as well changes nothing of "Previous Year 1".
    const QString first = tempPath(QStringLiteral("hist1.db"));
    createCompanyDatabase(first);
    OpenDatabases::attachHistory(1, first);
    LedgerMasterFile *form = LedgerMasterFile::openForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->positionOn("4000", "000"));
    EXPECT_EQ(text(form, "SalesHist1_0"), "99.99");
    EXPECT_EQ(text(form, "SalesHist2_0"), "55.10");
    EXPECT_EQ(text(form, "SalesHist2_1"), "0.00");
    EXPECT_EQ(text(form, "SalesHist2_11"), "-8.00");
    ASSERT_TRUE(form->positionOn("4100", "000"));
    EXPECT_EQ(text(form, "SalesHist2_0"), "0.00");
    EXPECT_EQ(text(form, "SalesHist2_11"), "0.00");
}

// The window is placed in the middle of the main window as it loads; opened
// again while it is open, it stays where the clerk moved it.
TEST_F(LedgerWindows, MasterFileIsCentredAsItLoadsAndNotWhenOpenedAgain)
{
    addLedger("00", "000", "4000", "Sales");
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    LedgerMasterFile *form = LedgerMasterFile::openForm();
    ASSERT_NE(form, nullptr);
    QWidget *frame = formWindow(form);
    ASSERT_NE(frame, form);
    const QPoint centred = frame->pos();
    frame->move(centred + QPoint(60, 40));
    ASSERT_EQ(LedgerMasterFile::openForm(), form);
    EXPECT_EQ(frame->pos(), centred + QPoint(60, 40));
    tavtest::deleteLoadedForms();
    FormRegistry::global().setMdiArea(nullptr);
}

TEST_F(LedgerWindows, BudgetsAndParentAreSavedOnMoveAndTheCostLedgerAtOnce)
{
    const auto first = addLedger("00", "000", "1000", "Bank");
    addLedger("00", "000", "2000", "Creditors");
    sql("INSERT INTO CostLedger (Code, BranchCode, LedgName) VALUES ('CL1', '000', 'Workshop')");
    LedgerMasterFile *form = LedgerMasterFile::openForm();
    child(form, "Budget_0")->setText("150");
    child(form, "Category")->setText("Current Assets");
    // Not yet written.
    EXPECT_EQ(scalar("SELECT Budget1 FROM GeneralLedger WHERE ID = ?", {Variant(static_cast<long long>(first))})
                      .toDouble(),
              0.0);
    form->data1()->moveNext();
    EXPECT_EQ(text(form, "CodeSelect"), "2000");
    EXPECT_EQ(scalar("SELECT Budget1 || '/' || Category FROM GeneralLedger WHERE ID = ?",
                     {Variant(static_cast<long long>(first))})
                      .toText(),
              "150/Current Assets");

    auto *costLedger = child<QComboBox>(form, "cmbCostLedger");
    costLedger->setCurrentIndex(costLedger->findText("CL1"));
    form->cmbCostLedger_Click();
    EXPECT_EQ(scalar("SELECT CostLedgerCode FROM GeneralLedger WHERE Code = '2000'").toText(), "CL1");
    EXPECT_EQ(text(form, "txtCostLedger"), "Workshop");
}

// Another company of the database keeps its accounts out of the form: its
// arrows end at the company's own first and last accounts, so a budget typed
// is the shown account's, never the other company's.
TEST_F(LedgerWindows, TheArrowsStayWithinTheCurrentCompanysAccounts)
{
    addLedger("00", "000", "1000", "Bank");
    const auto sales = addLedger("00", "000", "4000", "Sales");
    const auto other = addLedger("01", "000", "9000", "Suspense");
    sql("UPDATE GeneralLedger SET Budget1 = 90 WHERE ID = ?", {Variant(static_cast<long long>(other))});
    LedgerMasterFile *form = LedgerMasterFile::openForm();
    EXPECT_EQ(text(form, "CodeSelect"), "1000");
    form->data1()->moveLast();
    EXPECT_EQ(text(form, "CodeSelect"), "4000");
    EXPECT_EQ(text(form, "Budget_0"), "0.00");
    form->data1()->moveNext();
    EXPECT_EQ(text(form, "CodeSelect"), "4000");
    child(form, "Budget_0")->setText("55");
    form->data1()->moveFirst();
    EXPECT_EQ(text(form, "CodeSelect"), "1000");
    EXPECT_EQ(scalar("SELECT group_concat(CompanyCode || ':' || Code || ':' || Budget1, '|') FROM (SELECT * FROM "
                     "GeneralLedger ORDER BY CompanyCode, Code)")
                      .toText(),
              "00:1000:0|00:4000:55|01:9000:90");
    EXPECT_EQ(scalar("SELECT Budget1 FROM GeneralLedger WHERE ID = ?", {Variant(static_cast<long long>(sales))})
                      .toDouble(),
              55.0);
}

// The cost ledger is chosen from its list only: a character typed in the box
// chooses no code and stores none.
TEST_F(LedgerWindows, ALetterTypedInTheCostLedgerChoosesNothing)
{
    addLedger("00", "000", "2000", "Creditors");
    sql("INSERT INTO CostLedger (Code, BranchCode, LedgName) VALUES ('CL1', '000', 'Workshop')");
    LedgerMasterFile *form = LedgerMasterFile::openForm();
    auto *costLedger = child<QComboBox>(form, "cmbCostLedger");
    for (const QString &typed : {QStringLiteral("C"), QStringLiteral("c")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(costLedger, &press);
    }
    EXPECT_EQ(costLedger->currentText(), " ");
    EXPECT_EQ(scalar("SELECT IFNULL(CostLedgerCode, '-') FROM GeneralLedger WHERE Code = '2000'").toText(), "-");
    EXPECT_EQ(text(form, "txtCostLedger"), " ");
}

TEST_F(LedgerWindows, RenameIsTheCurrentCompanysAndCancelChangesNothing)
{
    addLedger("00", "000", "4000", "Sales");
    addLedger("01", "000", "4000", "Sales");
    LedgerMasterFile *form = LedgerMasterFile::openForm();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput({"Change Name", std::nullopt, QStringLiteral("New Name : ")});
    form->btnChangeName_Click();
    msg.expectInput("Change Name", QStringLiteral("   "));
    form->btnChangeName_Click();
    EXPECT_EQ(scalar("SELECT group_concat(LedgName, '|') FROM GeneralLedger").toText(), "Sales|Sales");
    msg.expectInput("Change Name", QStringLiteral("Sales Local"));
    form->btnChangeName_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT group_concat(CompanyCode || ':' || LedgName, '|') FROM GeneralLedger ORDER BY CompanyCode")
                      .toText(),
              "00:Sales Local|01:Sales");
    EXPECT_EQ(text(form, "NameSelect"), "Sales Local");
}

TEST_F(LedgerWindows, DeleteAsksAndRefusesAnAccountWithTransactionsAtItsBranch)
{
    addLedger("00", "000", "5000", "Wages");
    addLedger("00", "001", "6000", "Rent");
    addTrans("LedTrans", "00", "000", "5000", vb::Date(2024, 4, 1), "J1", "JN", Variant(Currency::fromDouble(10)), 2);
    // Rent's only rows are at another branch under the same code.
    addTrans("LedTrans", "00", "000", "6000", vb::Date(2024, 4, 1), "J2", "JN", Variant(Currency::fromDouble(5)), 2);
    LedgerMasterFile *form = LedgerMasterFile::openForm();
    ASSERT_TRUE(form->positionOn("5000", "000"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Delete Item", vbNo, QStringLiteral("Are you sure that you want to delete this account?"),
                MsgIcon::Question, MsgButtons::YesNo});
    form->btnDelete_Click();
    msg.expect("Delete Item", vbYes).expect("Transaction Records Exist", vbOK);
    form->btnDelete_Click();
    EXPECT_EQ(scalar("SELECT count(*) FROM GeneralLedger WHERE Code = '5000'").toLongLong(), 1);
    ASSERT_TRUE(form->positionOn("6000", "001"));
    msg.expect("Delete Item", vbYes);
    form->btnDelete_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT count(*) FROM GeneralLedger WHERE Code = '6000'").toLongLong(), 0);
    EXPECT_EQ(text(form, "CodeSelect"), "5000");
}

TEST_F(LedgerWindows, TheNewRecordDialogOpensTheMasterFileOnTheNewAccount)
{
    sql("INSERT INTO [Account Categories] (AccountType, ISBS, ReportMult) VALUES ('Fixed Assets', 'B', 1)");
    addLedger("00", "000", "1000", "Bank");
    EXPECT_FALSE(pendingMasterFiles().contains("LedgerMasterFile (app/ledger)"));
    CreateNewRecord *dialog = showCreateNewRecord(MasterRecordKind::LedgerAccount);
    dialog->branchBox()->setText("000");
    dialog->codeBox()->setText("7100");
    dialog->nameBox()->setText("Motor Vehicles");
    dialog->NewRecAccept_Click();
    LedgerMasterFile *form = LedgerMasterFile::openInstance();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->currentAccount().code, "7100");
    EXPECT_EQ(text(form, "NameSelect"), "Motor Vehicles");

    // The new account has no type: the parent accounts list is offered for it, and its pick gives the type.
    auto *parents = FormRegistry::global().find<SalesAgents>(listKindInfo(ListKind::ParentAccounts).instance.toString());
    ASSERT_NE(parents, nullptr);
    EXPECT_TRUE(parents->isVisible());
    EXPECT_EQ(parents->tag(), "LedgerMaster");
    ListSelection s;
    s.caption = "Parent Accounts";
    s.columnTexts = QStringList{"Vehicles", "Fixed Assets"};
    ListSide side{"Parent Accounts", "LedgerMaster", false, [] {}, [](AfterPick) {}};
    EXPECT_EQ(dispatchListPick(side, s), ListOutcome::Handled);
    EXPECT_EQ(text(form, "AccType"), "Fixed Assets");
    form->data1()->moveFirst(); // leaving the row stores the bound boxes
    EXPECT_EQ(scalar("SELECT Type FROM GeneralLedger WHERE Code = '7100'").toText(), "Fixed Assets");
}

// New on a master file opens the new-record dialog for a new record of its
// kind: the current company fixed, the master file's heading, the branch open
// to be typed (the dialog's own "000" the first time) and the code empty.
TEST_F(LedgerWindows, NewOnAMasterFileOpensTheDialogForItsKindWithTheBranchOpen)
{
    installAccountSteps();
    addLedger("00", "000", "1000", "Bank");
    addDebtor("00", "000", "C1");
    addCreditor("00", "000", "V1");
    const auto offer = newRecordOfferHook();
    newRecordOfferHook() = [](const NewRecordOffer &o) { showCreateNewRecord(o); };
    const struct {
        const char *heading;
        std::function<void()> pressNew;
        int nameLength;
    } cases[] = {
            {"General Ledger Master File", [] { LedgerMasterFile::openForm()->btnNew_Click(); }, 35},
            {"Customer Master File", [] { AccountMasterFile::openForm(AccountKind::Customer)->btnNew_Click(); }, 50},
            {"Supplier Master File", [] { AccountMasterFile::openForm(AccountKind::Supplier)->btnNew_Click(); }, 35},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading);
        c.pressNew();
        auto *dialog = FormRegistry::global().find<CreateNewRecord>(QStringLiteral("CreateNewRecord"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->heading()->text(), c.heading);
        EXPECT_EQ(dialog->companyBox()->text(), "00");
        EXPECT_FALSE(dialog->companyBox()->isEnabled());
        EXPECT_TRUE(dialog->branchBox()->isEnabled());
        EXPECT_EQ(dialog->branchBox()->text(), "000");
        EXPECT_EQ(dialog->codeBox()->text(), "");
        EXPECT_EQ(dialog->nameBox()->maxLength(), c.nameLength);
        dialog->NewRecAbort_Click();
        tavtest::deleteLoadedForms();
    }
    newRecordOfferHook() = offer;
}

// An account that already has a type is shown without the offer.
TEST_F(LedgerWindows, AnAccountWithATypeIsNotOfferedTheParentList)
{
    addLedger("00", "000", "1000", "Bank");
    sql("UPDATE GeneralLedger SET Type = 'ASSET' WHERE Code = '1000'");
    LedgerMasterFile *form = LedgerMasterFile::openForm();
    form->offerAccountType();
    auto *parents = FormRegistry::global().find<SalesAgents>(listKindInfo(ListKind::ParentAccounts).instance.toString());
    EXPECT_TRUE(!parents || !parents->isVisible());
}

// A type that is no account category yet is made one as the account is
// stored, the clerk saying its statement: Yes the income statement (factor
// -1), No the balance sheet (1); Cancel keeps the account on the form, unsaved,
// to correct the type. A known type (case ignored), a blank one and one the
// clerk did not change ask nothing.
TEST_F(LedgerWindows, ATypeThatIsNoCategoryIsMadeOneWhenTheAccountIsStored)
{
    addLedger("00", "000", "1000", "Bank");
    addLedger("00", "000", "2000", "Loan");
    const struct {
        const char *typed;
        int answer; // 0: no question
        const char *stored;
        const char *categories;
    } cases[] = {
            {"Sales", vbYes, "Sales", "ASSETS|B|1.0;Sales|I|-1.0"},
            {"Capital", vbNo, "Capital", "ASSETS|B|1.0;Capital|B|1.0"},
            {"Typo", vbCancel, "", "ASSETS|B|1.0"},
            {"assets", 0, "assets", "ASSETS|B|1.0"},
            {"  ", 0, "  ", "ASSETS|B|1.0"},
            {"Ledger Type", 0, "Ledger Type", "ASSETS|B|1.0"}, // stored before, not changed here
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        sql("DELETE FROM [Account Categories]");
        sql("INSERT INTO [Account Categories] (AccountType, ISBS, ReportMult) VALUES ('ASSETS', 'B', 1)");
        const bool unchanged = QByteArray(c.typed) == "Ledger Type";
        sql("UPDATE GeneralLedger SET Type = ?", {Variant(unchanged ? QStringLiteral("Ledger Type") : QString())});
        LedgerMasterFile *form = LedgerMasterFile::openForm();
        form->reloadRows();
        ASSERT_EQ(form->currentAccount().code, "1000");
        ScriptedMsg msg(gtestMsgFailure());
        if (c.answer)
            msg.expect({"New Account Type", c.answer,
                        QStringLiteral("The account type \"%1\" is not yet an account category, so the income "
                                       "statement and the balance sheet cannot place its accounts.\n\nDo accounts "
                                       "of this type belong on the income statement?\n\nYes: income statement "
                                       "(sales, costs, expenses); income shows positive, costs negative.\nNo: "
                                       "balance sheet (assets, liabilities, capital).\nCancel: correct the type "
                                       "first.")
                                .arg(QString::fromLatin1(c.typed)),
                        MsgIcon::Question, MsgButtons::YesNoCancel});
        if (unchanged)
            child(form, "Budget_0")->setText("5");
        else
            child(form, "AccType")->setText(QString::fromLatin1(c.typed));
        const bool moved = form->data1()->moveNext();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(moved, c.answer != vbCancel);
        EXPECT_EQ(form->currentAccount().code, c.answer == vbCancel ? "1000" : "2000");
        EXPECT_EQ(scalar("SELECT IFNULL(Type, '') FROM GeneralLedger WHERE Code = '1000'").toText(),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(scalar("SELECT group_concat(AccountType || '|' || ISBS || '|' || ReportMult, ';') FROM (SELECT * "
                         "FROM [Account Categories] ORDER BY AccountType)")
                          .toText(),
                  QString::fromLatin1(c.categories));
        form->data1()->cancel();
    }
}

// The category a new type makes is stored with the account or not at all: an
// account's write refused, or the account deleted by another clerk meanwhile,
// leaves no category behind.
TEST_F(LedgerWindows, ANewTypesCategoryIsStoredWithTheAccountOrNotAtAll)
{
    addLedger("00", "000", "1000", "Bank");
    addLedger("00", "000", "2000", "Loan");
    sql("INSERT INTO [Account Categories] (AccountType, ISBS, ReportMult) VALUES ('ASSETS', 'B', 1)");
    const struct {
        const char *what;
        const char *meanwhile; // done by another clerk after the form read the account
        ExpectedBox failure;   // the box the save ends with
    } cases[] = {
            {"the account's write refused",
             "CREATE TRIGGER RefuseLedger BEFORE UPDATE ON GeneralLedger BEGIN SELECT RAISE(ABORT, 'refused'); END",
             {QStringLiteral("Tavora"), vbOK, {}, MsgIcon::Critical, MsgButtons::OK}},
            {"the account deleted by another clerk", "DELETE FROM GeneralLedger WHERE Code = '1000'",
             {QStringLiteral("Tavora"), vbOK, QStringLiteral("Record is deleted."), MsgIcon::Exclamation,
              MsgButtons::OK}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LedgerMasterFile *form = LedgerMasterFile::openForm();
        form->reloadRows();
        ASSERT_EQ(form->currentAccount().code, "1000");
        Database::open(db->path())->execute(QString::fromLatin1(c.meanwhile));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("New Account Type"), vbYes);
        msg.expect(c.failure);
        child(form, "AccType")->setText(QStringLiteral("Sales"));
        form->data1()->moveNext();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(scalar("SELECT group_concat(AccountType, ';') FROM [Account Categories]").toText(),
                  QStringLiteral("ASSETS"));
        form->data1()->cancel();
        form->close();
        sql("DROP TRIGGER IF EXISTS RefuseLedger");
    }
}

// The lists opened for the master file's fields close with it; one opened
// from the menu's General Structure stays.
TEST_F(LedgerWindows, TheListsOpenedForTheMasterFileCloseWithIt)
{
    addLedger("00", "000", "1000", "Bank");
    const auto list = [](ListKind kind) {
        return FormRegistry::global().find<SalesAgents>(listKindInfo(kind).instance.toString());
    };
    for (const char *opener : {"LedgerMaster", "MainMenu"}) {
        SCOPED_TRACE(opener);
        LedgerMasterFile *form = LedgerMasterFile::openForm();
        OpenParentAccountsList(QString::fromLatin1(opener));
        if (QByteArray(opener) == "LedgerMaster") OpenDepartmentsList(QString::fromLatin1(opener));
        ASSERT_NE(list(ListKind::ParentAccounts), nullptr);
        EXPECT_TRUE(list(ListKind::ParentAccounts)->isVisible());
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool stays = QByteArray(opener) == "MainMenu";
        EXPECT_EQ(list(ListKind::ParentAccounts) && list(ListKind::ParentAccounts)->isVisible(), stays);
        EXPECT_TRUE(!list(ListKind::Departments) || !list(ListKind::Departments)->isVisible());
        if (SalesAgents *open = list(ListKind::ParentAccounts)) open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What other windows hand the master file: the context menu's Delete (the
// form's own, with its question), a re-point after the pick list changed the
// table, a pick in the General Ledger list, a parent account and a department.
TEST_F(LedgerWindows, TheMasterFileTakesThePicksAndTheMenusOfOtherWindows)
{
    sql("INSERT INTO [Account Categories] (AccountType, ISBS, ReportMult) VALUES ('Liabilities', 'B', 1)");
    addLedger("00", "000", "1000", "Bank");
    addLedger("00", "000", "2000", "Loan");
    LedgerMasterFile *form = LedgerMasterFile::openForm();

    PickSelection pick;
    pick.caption = "General Ledger";
    pick.code = "2000";
    pick.name = "Loan";
    pick.recordBranch = "000";
    PickListSide gl{"General Ledger", "Master File", false, [] {}, [] {}, {}};
    EXPECT_EQ(dispatchPick(gl, pick), PickOutcome::Handled);
    EXPECT_EQ(form->currentAccount().code, "2000");

    const auto listPick = [](const char *caption, const QStringList &columns) {
        ListSelection s;
        s.caption = QString::fromLatin1(caption);
        s.columnTexts = columns;
        ListSide side{QString::fromLatin1(caption), "LedgerMaster", false, [] {}, [](AfterPick) {}};
        return dispatchListPick(side, s);
    };
    EXPECT_EQ(listPick("Parent Accounts", {"Long Term Loans", "Liabilities"}), ListOutcome::Handled);
    EXPECT_EQ(listPick("Departments", {"Finance"}), ListOutcome::Handled);
    EXPECT_EQ(text(form, "Category"), "Long Term Loans");
    EXPECT_EQ(text(form, "AccType"), "Liabilities");
    EXPECT_EQ(text(form, "Department"), "Finance");
    form->data1()->moveFirst(); // leaving the row stores the bound boxes
    EXPECT_EQ(scalar("SELECT Category || '/' || Type || '/' || Department FROM GeneralLedger WHERE Code = '2000'")
                      .toText(),
              "Long Term Loans/Liabilities/Finance");

    // Renamed through the pick list: the open form shows the new name.
    sql("UPDATE GeneralLedger SET LedgName = 'Bank Current' WHERE Code = '1000'");
    repointMasterFile(MasterKind::GeneralLedger);
    EXPECT_EQ(text(form, "NameSelect"), "Bank Current");

    // A code dragged from the General Ledger list moves the form; its name is refused.
    form->HandleLedgerDrop({"General LedgerCode", "2000", "Loan", "000"});
    EXPECT_EQ(form->currentAccount().code, "2000");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Drag And Drop Incompatible", vbOK,
                QStringLiteral("Only general ledger objects may be dropped onto this form")});
    form->HandleLedgerDrop({"General LedgerName", "1000", "Bank Current", "000"});
    EXPECT_EQ(form->currentAccount().code, "2000");
    form->data1()->moveFirst();
    // The menu's Delete asks the menu's question, and the form asks no other.
    msg.expect("Confirm Deletion", vbYes);
    runContextItem(MenuItem::Delete, ContextRequest{"General LedgerMaster File", form});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT group_concat(Code) FROM GeneralLedger").toText(), "2000");
}

// The context menu's Delete on a master file's form asks the menu's question
// first and then runs that form's own Delete, whichever area registered the
// handler last.
TEST_F(LedgerWindows, TheMenusDeleteOnACustomerFormIsStillTheCustomerFormsOwn)
{
    installAccountSteps();
    installLedgerSteps();
    addDebtor("00", "000", "C1");
    AccountMasterFile *customers = AccountMasterFile::openForm(AccountKind::Customer);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Confirm Deletion", vbNo);
    runContextItem(MenuItem::Delete, ContextRequest{"CustomersMaster File", customers});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT count(*) FROM Debtors").toLongLong(), 1);
    // With no record shown (no supplier at all) the question still comes
    // first, then the no-record message.
    AccountMasterFile *suppliers = AccountMasterFile::openForm(AccountKind::Supplier);
    msg.expect("Confirm Deletion", vbNo);
    runContextItem(MenuItem::Delete, ContextRequest{"SuppliersMaster File", suppliers});
    msg.expect("Confirm Deletion", vbYes).expect("No Record To Delete!", vbOK);
    runContextItem(MenuItem::Delete, ContextRequest{"SuppliersMaster File", suppliers});
    EXPECT_TRUE(msg.done());
}

// ------------------------------------------------------------------ reconciliation

class ReconcileWindow : public LedgerWindows {
protected:
    Reconcile *openFor(ReconMode mode, const char *code, const char *from, const char *to, const char *period)
    {
        Reconcile *form = Reconcile::open(mode);
        child(form, "BranchCode")->setText("000");
        child(form, "CodeSelect")->setText(QString::fromLatin1(code));
        child(form, "FromDate")->setText(QString::fromLatin1(from));
        child(form, "ToDate")->setText(QString::fromLatin1(to));
        child(form, "FinPeriod")->setText(QString::fromLatin1(period));
        return form;
    }
    static QString cell(Reconcile *form, int row, int column) { return form->grid()->item(row, column)->text(); }
    static void typeStatementAmount(Reconcile *form, int row, const QString &amount)
    {
        form->grid()->item(row, Reconcile::ColStatement)->setText(amount);
    }
};

// The window opens on today's dates, the main branch and the company's
// default bank account, with its captions and tool tips; the suppliers'
// opener empties the account and names the figures after the ledger.
TEST_F(ReconcileWindow, OpensOnTodayTheMainBranchAndTheDefaultBankAccount)
{
    sql("UPDATE [Company Setup] SET Branchname = 'Main Branch', DefaultBankAccount = '8400' "
        "WHERE CompanyCode = '00' AND BranchCode = '000'");
    Reconcile *form = Reconcile::open(ReconMode::Bank);
    const QString today = vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date"));
    EXPECT_EQ(form->windowTitle(), "Bank Reconciliation");
    EXPECT_EQ(text(form, "FromDate"), today);
    EXPECT_EQ(text(form, "ToDate"), today);
    EXPECT_EQ(text(form, "BranchCode"), "000");
    EXPECT_EQ(text(form, "Branchname"), "Main Branch");
    EXPECT_EQ(text(form, "CodeSelect"), "8400");
    EXPECT_EQ(text(form, "NameSelect"), "");
    for (const char *box : {"BranchCode", "CodeSelect"})
        EXPECT_EQ(child(form, box)->toolTip(), "Double click in here for a list of available accounts") << box;
    for (const char *button : {"btnBranchCode", "btnCodeSelect", "btnFinPeriod"})
        EXPECT_EQ(child<QWidget>(form, button)->toolTip(), "Select Item") << button;
    const std::pair<const char *, const char *> captions[] = {{"Label1_0", "Code"},
                                                              {"Label1_1", "Name"},
                                                              {"Label1_2", "From Date"},
                                                              {"Label1_3", "To Date"},
                                                              {"Label1_8", "For Period"},
                                                              {"Label4", "For Branch"},
                                                              {"Label1_14", "Reference"},
                                                              {"Label1_13", "Amount"},
                                                              {"Label1_12", "Opening Balance per cashbook"},
                                                              {"Label1_11", "Opening Balance per Bank Statement"},
                                                              {"Label1_4", "Balance per cashbook"},
                                                              {"Label1_5", "Balance per Bank Statement"}};
    for (const auto &[name, caption] : captions) EXPECT_EQ(text(form, name), caption) << name;
    const std::pair<const char *, const char *> buttons[] = {{"RetrieveRecords", "Retrieve Items"},
                                                             {"BtnMatch", "Match"},
                                                             {"btnPayReconciled", "Pay Reconciled &Transactions"},
                                                             {"BtnPrint", "&Print Reconciliation Statement"},
                                                             {"Exit", "E&xit"}};
    for (const auto &[name, caption] : buttons) EXPECT_EQ(child<QPushButton>(form, name)->text(), caption) << name;
    EXPECT_FALSE(form->grid()->isVisibleTo(form));
    EXPECT_FALSE(child<QPushButton>(form, "btnPayReconciled")->isVisibleTo(form));

    Reconcile::open(ReconMode::Creditors);
    EXPECT_EQ(form->windowTitle(), "Creditors Reconciliation");
    EXPECT_EQ(text(form, "CodeSelect"), "");
    const std::pair<const char *, const char *> ledger[] = {{"Label1_12", "Opening Balance per Ledger"},
                                                            {"Label1_11", "Opening Balance per Statement"},
                                                            {"Label1_4", "Balance per Ledger"},
                                                            {"Label1_5", "Balance per Statement"}};
    for (const auto &[name, caption] : ledger) EXPECT_EQ(text(form, name), caption) << name;
}

TEST_F(ReconcileWindow, BranchAndBankAccountRowsDroppedFromTheirListsFillTheBoxes)
{
    Reconcile *form = openFor(ReconMode::Bank, "", "2024-06-01", "2024-06-30", "4");
    form->dropOn(child(form, "Branchname"), {"Select Branch", "001", "North", ""});
    form->dropOn(child(form, "CodeSelect"), {"Select Cashbook", "1010", "Savings", ""});
    form->dropOn(child(form, "CodeSelect"), {"Select Branch", "002", "South", ""}); // the wrong list: nothing
    EXPECT_EQ(text(form, "BranchCode"), "001");
    EXPECT_EQ(text(form, "Branchname"), "North");
    EXPECT_EQ(text(form, "CodeSelect"), "1010");
    EXPECT_EQ(text(form, "NameSelect"), "Savings");
}

TEST_F(ReconcileWindow, ChecksComeBeforeAnythingAndTheGridStaysHidden)
{
    Reconcile *form = openFor(ReconMode::Bank, "B1", "2024-06-01", "2024-06-30", "-12");
    EXPECT_EQ(form->windowTitle(), "Bank Reconciliation");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Invalid Financial Period Specified", vbOK,
                QStringLiteral("You must specify a valid period to reconcile for as per your Financial Calendar!\n\n"
                               "Double click in the For Period field to select a valid Financial Period"),
                MsgIcon::Information, MsgButtons::OK});
    form->RetrieveReconItems();
    child(form, "FinPeriod")->setText("abc");
    msg.expect("Invalid Financial Period Specified", vbOK);
    form->RetrieveReconItems();
    child(form, "BranchCode")->setText(" ");
    msg.expect({"No Branch Code Specified", vbOK, QStringLiteral("First specify a Branch to reconcile!")});
    form->RetrieveReconItems();
    EXPECT_FALSE(form->grid()->isVisibleTo(form));
    msg.expect("Reconciliation Period Not Specified", vbOK);
    form->MatchReconItem();
    EXPECT_TRUE(msg.done());
    for (const char *period : {"-11", "12"}) {
        child(form, "BranchCode")->setText("000");
        child(form, "FinPeriod")->setText(QString::fromLatin1(period));
        form->RetrieveReconItems();
        EXPECT_TRUE(form->grid()->isVisibleTo(form)) << period;
    }
    EXPECT_EQ(text(form, "Label1_7"), "0.00");
    EXPECT_FALSE(child<QPushButton>(form, "btnPayReconciled")->isVisibleTo(form));
}

TEST_F(ReconcileWindow, MarksInTheGridMoveTheStatementBalanceAndAreStoredAtOnce)
{
    const auto mayRow = addBankLine("00", "B1", vb::Date(2024, 5, 10), "R3", "70", 3);
    sql("UPDATE CashBookTrans SET Cleared = 1, BankAmount = Amount, Difference = 0, PeriodCleared = 5 WHERE ID = ?",
        {Variant(static_cast<long long>(mayRow))});
    addBankLine("00", "B1", vb::Date(2024, 6, 2), "DEP1", "100", 4);
    addBankLine("00", "B1", vb::Date(2024, 6, 3), "DEP2", "100", 4);
    Reconcile *form = openFor(ReconMode::Bank, "B1", "2024-06-01", "2024-06-30", "4");
    form->RetrieveReconItems();
    ASSERT_EQ(form->grid()->rowCount(), 3);
    // The May row cleared in period 5: listed, shown cleared, outside the period's statement balance.
    EXPECT_EQ(cell(form, 0, Reconcile::ColReference), "R3");
    EXPECT_EQ(cell(form, 0, Reconcile::ColCleared), "Yes");
    EXPECT_EQ(text(form, "Label1_7"), "0.00");
    EXPECT_EQ(text(form, "Label1_6"), "270.00");
    EXPECT_EQ(form->grid()->horizontalHeaderItem(Reconcile::ColStatement)->text(), "Bank");
    EXPECT_EQ(form->grid()->horizontalHeaderItem(Reconcile::ColDesc)->text(), "Desc");
    EXPECT_EQ(form->grid()->horizontalHeaderItem(Reconcile::ColPeriodCleared)->text(), "PeriodCleared");

    typeStatementAmount(form, 1, "40");
    EXPECT_EQ(cell(form, 1, Reconcile::ColDifference), "60.00");
    EXPECT_EQ(cell(form, 1, Reconcile::ColCleared), "Yes");
    EXPECT_EQ(cell(form, 1, Reconcile::ColPeriodCleared), "4");
    EXPECT_EQ(text(form, "Label1_7"), "40.00");

    form->grid()->setCurrentCell(2, Reconcile::ColReference);
    form->TDBGridS1_DblClick();
    EXPECT_EQ(text(form, "Label1_7"), "140.00");
    EXPECT_EQ(cell(form, 2, Reconcile::ColStatement), "100.00");
    form->grid()->setCurrentCell(2, Reconcile::ColReference);
    form->TDBGridS1_DblClick();
    EXPECT_EQ(text(form, "Label1_7"), "40.00");
    EXPECT_EQ(cell(form, 2, Reconcile::ColCleared), "No");
    EXPECT_EQ(cell(form, 2, Reconcile::ColPeriodCleared), "100");
    // What is stored is what a new retrieval shows.
    form->RetrieveReconItems();
    EXPECT_EQ(text(form, "Label1_7"), "40.00");

    // Typing anywhere but the statement column is refused.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Cannot Edit Column", vbOK);
    form->grid()->setCurrentCell(1, Reconcile::ColCleared);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    QCoreApplication::sendEvent(form->grid(), &press);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(cell(form, 1, Reconcile::ColCleared), "Yes");
}

// A double click acts on the mark the clerk sees: a row another clerk marked
// or unmarked since the retrieval keeps that clerk's mark, shows it, and the
// balance per statement is taken again from the stored rows.
TEST_F(ReconcileWindow, ADoubleClickOnARowChangedMeanwhileKeepsTheOtherClerksMark)
{
    const auto dep1 = addBankLine("00", "B1", vb::Date(2024, 6, 2), "DEP1", "100", 4);
    const auto dep2 = addBankLine("00", "B1", vb::Date(2024, 6, 3), "DEP2", "30", 4);
    Reconcile *form = openFor(ReconMode::Bank, "B1", "2024-06-01", "2024-06-30", "4");
    form->RetrieveReconItems();
    ASSERT_EQ(form->grid()->rowCount(), 2);
    form->grid()->setCurrentCell(1, Reconcile::ColReference);
    form->TDBGridS1_DblClick();
    EXPECT_EQ(text(form, "Label1_7"), "30.00");

    // The second clerk marks DEP1 and unmarks DEP2.
    sql("UPDATE CashBookTrans SET Cleared = 1, BankAmount = Amount, Difference = 0, PeriodCleared = 4 WHERE ID = ?",
        {Variant(static_cast<long long>(dep1))});
    sql("UPDATE CashBookTrans SET Cleared = 0, BankAmount = 0, Difference = Amount, PeriodCleared = 100 WHERE ID = ?",
        {Variant(static_cast<long long>(dep2))});

    struct Case {
        int row;
        const char *shown; // as the grid showed the row to this clerk
        long long storedCleared;
    };
    for (const Case &c : {Case{0, "No", 1}, Case{1, "Yes", 0}}) {
        ASSERT_EQ(cell(form, c.row, Reconcile::ColCleared), c.shown) << c.row;
        form->grid()->setCurrentCell(c.row, Reconcile::ColReference);
        form->TDBGridS1_DblClick();
        EXPECT_EQ(scalar("SELECT Cleared <> 0 FROM CashBookTrans WHERE ID = ?",
                         {Variant(static_cast<long long>(c.row == 0 ? dep1 : dep2))})
                          .toLongLong(),
                  c.storedCleared)
                << c.row;
        EXPECT_EQ(cell(form, c.row, Reconcile::ColCleared), c.storedCleared ? "Yes" : "No") << c.row;
    }
    // What a new retrieval would show: DEP1 seen, DEP2 not.
    EXPECT_EQ(text(form, "Label1_7"), "100.00");
    form->RetrieveReconItems();
    EXPECT_EQ(text(form, "Label1_7"), "100.00");
}

// A retrieval that meets another clerk's lock asks to retry; No to the retry
// ends the program, as the error handler's answer says.
TEST_F(ReconcileWindow, ALockedRetrievalEndsTheProgramWhenTheRetryIsDeclined)
{
    addSupplierTrans("00", "S1", vb::Date(2024, 6, 4), "INV1", "-500", 4);
    Reconcile *form = openFor(ReconMode::Creditors, "S1", "2024-06-01", "2024-06-30", "4");
    auto other = Database::open(dbPath);
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));
    ScopedExitFunction exitCatcher;
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Data Contention", vbNo);
    bool ended = false;
    try {
        form->RetrieveReconItems();
    } catch (const ProgramEnded &e) {
        ended = true;
        EXPECT_EQ(e.exitCode(), kExitAfterError);
    }
    other->execute(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(ended);
}

// Yes to the retry runs the retrieval again once the other clerk has let go;
// a retrieval the error handler gives up (a write the database refuses) is
// logged under the retrieval's own location and leaves the rows and the
// figures of the last retrieval as they were.
TEST_F(ReconcileWindow, ARetriedRetrievalListsTheRowsAndAFailedOneLeavesTheWindowAsItWas)
{
    addSupplierTrans("00", "S1", vb::Date(2024, 6, 4), "INV1", "-500", 4);
    Reconcile *form = openFor(ReconMode::Creditors, "S1", "2024-06-01", "2024-06-30", "4");
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    auto other = Database::open(dbPath);
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));
    db->setBusyTimeout(20);
    QTimer::singleShot(0, [&other] { other->execute(QStringLiteral("ROLLBACK")); });
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Data Contention", vbYes);
    form->RetrieveReconItems();
    db->setBusyTimeout(5000);
    EXPECT_TRUE(msg.done());
    ASSERT_TRUE(form->grid()->isVisibleTo(form));
    ASSERT_EQ(form->grid()->rowCount(), 1);
    EXPECT_EQ(cell(form, 0, Reconcile::ColReference), "INV1");
    EXPECT_EQ(text(form, "Label1_6"), "-500.00");

    sql("CREATE TABLE Refusals (Reason TEXT NOT NULL)");
    sql("CREATE TRIGGER refuse_difference BEFORE UPDATE OF Allocate ON CrsTrans "
        "BEGIN INSERT INTO Refusals VALUES (NULL); END");
    child(form, "ToDate")->setText("2024-07-31");
    msg.expect(
            {QStringLiteral("Compulsory Data Not Entered"), vbOK, std::nullopt, MsgIcon::Information, MsgButtons::OK});
    form->RetrieveReconItems();
    ErrorLog::close();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(form->grid()->isVisibleTo(form));
    ASSERT_EQ(form->grid()->rowCount(), 1);
    EXPECT_EQ(cell(form, 0, Reconcile::ColReference), "INV1");
    EXPECT_EQ(text(form, "Label1_6"), "-500.00");
    EXPECT_EQ(text(form, "Label1_7"), "0.00");
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Reconcile - RetrieveRecords - Date")), 2)
            << logged.toStdString();
}

TEST_F(ReconcileWindow, SupplierMatchAndThePaymentBatchTellWhatHappened)
{
    const auto inv = addSupplierTrans("00", "S1", vb::Date(2024, 6, 4), "INV1", "-500", 4);
    sql("UPDATE CrsTrans SET Paid = 200 WHERE ID = ?", {Variant(static_cast<long long>(inv))});
    addBankLine("00", "S1", vb::Date(2024, 6, 9), "INV9", "-40", 4); // a bank line of a like code
    Reconcile *form = openFor(ReconMode::Creditors, "S1", "2024-06-01", "2024-06-30", "4");
    EXPECT_EQ(form->windowTitle(), "Creditors Reconciliation");
    EXPECT_EQ(text(form, "Label1_5"), "Balance per Statement");
    form->RetrieveReconItems();
    EXPECT_TRUE(child<QPushButton>(form, "btnPayReconciled")->isVisibleTo(form));
    EXPECT_EQ(form->grid()->horizontalHeaderItem(Reconcile::ColStatement)->text(), "Supplier");
    EXPECT_EQ(form->grid()->horizontalHeaderItem(Reconcile::ColDesc)->text(), "DESC");
    EXPECT_EQ(form->grid()->horizontalHeaderItem(Reconcile::ColPeriodCleared)->text(), "PeriodCl");

    ScriptedMsg msg(gtestMsgFailure());
    child(form, "Reference")->setText("INV9");
    child(form, "Amount")->setText("-40");
    msg.expect({"Invalid Reference Amount Combination", vbOK,
                QStringLiteral("Could not locate reference number and amount combination")});
    form->MatchReconItem();
    child(form, "Amount")->setText("forty");
    msg.expect("No Amount Specified", vbOK);
    form->MatchReconItem();
    // Nothing reconciled yet: the "nothing added" message, then the count of 0.
    msg.expect({"No Records To Add", vbOK, QStringLiteral("No records were added to the payment batch!")});
    msg.expect({"Payments Batch Updated", vbOK, QStringLiteral("0 Records successfully added to Payments Batch")});
    form->AddReconciledToPaymentBatch();

    child(form, "Reference")->setText("inv1");
    child(form, "Amount")->setText("-500.00");
    form->MatchReconItem();
    EXPECT_EQ(text(form, "Label1_7"), "-500.00");
    msg.expect({"Payments Batch Updated", vbOK, QStringLiteral("1 Records successfully added to Payments Batch")});
    form->AddReconciledToPaymentBatch();
    msg.expect("No Records To Add", vbOK);
    msg.expect({"Payments Batch Updated", vbOK, QStringLiteral("0 Records successfully added to Payments Batch")});
    form->AddReconciledToPaymentBatch();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT count(*) || '/' || sum(Allocate) FROM [CrsTrans Tmp] WHERE BatchNo = 'AutoPay'").toText(),
              "1/300");
    EXPECT_EQ(scalar("SELECT Cleared FROM CashBookTrans WHERE [Transaction] = 'INV9'").toLongLong(), 0);
}

// The payment batch is made under the hourglass, which is gone before the
// count is shown; the amount typed into the supplier's cell is what it pays.
TEST_F(ReconcileWindow, ThePaymentBatchIsMadeUnderTheHourglass)
{
    const auto inv = addSupplierTrans("00", "S1", vb::Date(2024, 6, 4), "INV1", "-500", 4);
    sql("UPDATE CrsTrans SET Paid = 200 WHERE ID = ?", {Variant(static_cast<long long>(inv))});
    Reconcile *form = openFor(ReconMode::Creditors, "S1", "2024-06-01", "2024-06-30", "4");
    form->RetrieveReconItems();
    typeStatementAmount(form, 0, QStringLiteral("-500"));

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Payments Batch Updated", vbOK, QStringLiteral("1 Records successfully added to Payments Batch")});
    HourglassProbe probe(db->handle(), {"INSERT INTO [CrsTrans Tmp]"});
    form->AddReconciledToPaymentBatch();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(probe.underHourglass, 1);
    EXPECT_EQ(probe.withoutHourglass, 0);
    EXPECT_FALSE(HourglassProbe::hourglassShown());
    EXPECT_EQ(scalar("SELECT count(*) || '/' || sum(Allocate) FROM [CrsTrans Tmp] WHERE BatchNo = 'AutoPay'").toText(),
              "1/300");
}

// An amount still being typed into the supplier's cell when the batch is made
// (the button's key pressed, the cell never left) is stored first and paid.
TEST_F(ReconcileWindow, AnAmountStillBeingTypedIsStoredBeforeTheBatchIsMade)
{
    addSupplierTrans("00", "S1", vb::Date(2024, 6, 4), "INV1", "-500", 4);
    Reconcile *form = openFor(ReconMode::Creditors, "S1", "2024-06-01", "2024-06-30", "4");
    form->RetrieveReconItems();
    QApplication::setActiveWindow(form->window());
    QTableWidget *grid = form->grid();
    grid->setCurrentCell(0, Reconcile::ColStatement);
    grid->editItem(grid->currentItem());
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    editor->setText(QStringLiteral("-500"));

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Payments Batch Updated", vbOK, QStringLiteral("1 Records successfully added to Payments Batch")});
    form->AddReconciledToPaymentBatch();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT count(*) || '/' || sum(Allocate) FROM [CrsTrans Tmp] WHERE BatchNo = 'AutoPay'").toText(),
              "1/500");
    EXPECT_EQ(text(form, "Label1_7"), "-500.00");
}

// Matching a bank line that the list does not show: two alike outside the
// list change nothing and the clerk is told where to find them (the list
// holds neither, so marking "in the list" needs another retrieval); one
// alike is cleared at once. A listed row another clerk marked meanwhile is
// shown marked.
TEST_F(ReconcileWindow, TwoBankLinesAlikeOutsideTheListAreNamedAsSuch)
{
    addBankLine("00", "B1", vb::Date(2024, 6, 3), "DEP1", "100", 4);
    addBankLine("00", "B1", vb::Date(2024, 8, 2), "SO", "-5", 6);
    addBankLine("00", "B1", vb::Date(2024, 8, 3), "SO", "-5", 6);
    addBankLine("00", "B1", vb::Date(2024, 8, 4), "DD", "-12.5", 6);
    Reconcile *form = openFor(ReconMode::Bank, "B1", "2024-06-01", "2024-06-30", "4");
    form->RetrieveReconItems();
    ASSERT_EQ(form->rows().size(), 1u);

    ScriptedMsg msg(gtestMsgFailure());
    child(form, "Reference")->setText("SO");
    child(form, "Amount")->setText("-5");
    msg.expect({"Several Transactions Match", vbOK,
                QStringLiteral("More than one transaction outside the list has this reference and amount. Retrieve "
                               "the period of the one you mean and mark it in the list.")});
    form->MatchReconItem();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT count(*) FROM CashBookTrans WHERE Cleared <> 0").toLongLong(), 0);
    EXPECT_EQ(text(form, "Label1_7"), "0.00");

    child(form, "Reference")->setText("DD");
    child(form, "Amount")->setText("-12.50");
    form->MatchReconItem();
    EXPECT_TRUE(msg.done());
    // Dated after the To date, it is in no balance up to it: the balance
    // stays as a new retrieval gives it, shown as a plain number.
    EXPECT_EQ(text(form, "Label1_7"), "0");
    EXPECT_EQ(scalar("SELECT Cleared || '/' || PeriodCleared FROM CashBookTrans WHERE [Transaction] = 'DD'").toText(),
              "1/4");

    // Another clerk marks DEP1 meanwhile: it is not marked again; the list
    // shows it marked and the balance per statement is the stored rows'.
    sql("UPDATE CashBookTrans SET Cleared = 1, BankAmount = 100, Difference = 0, PeriodCleared = 4 "
        "WHERE [Transaction] = 'DEP1'");
    child(form, "Reference")->setText("DEP1");
    child(form, "Amount")->setText("100");
    msg.expect("Invalid Reference Amount Combination", vbOK);
    form->MatchReconItem();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(cell(form, 0, Reconcile::ColCleared), "Yes");
    EXPECT_EQ(cell(form, 0, Reconcile::ColStatement), "100.00");
    EXPECT_EQ(text(form, "Label1_7"), "100.00");
}

// A listed row that another clerk unmarked since the retrieval is matched as
// the listed row it is: the list shows it marked again and the balance per
// statement counts it once, as the stored rows give it (not the shown
// balance, which still counted it, plus its amount once more).
TEST_F(ReconcileWindow, AListedRowUnmarkedMeanwhileIsMatchedAsListed)
{
    const auto dep = addBankLine("00", "B1", vb::Date(2024, 6, 3), "DEP1", "100", 4);
    sql("UPDATE CashBookTrans SET Cleared = 1, BankAmount = 100, Difference = 0, PeriodCleared = 4 WHERE ID = ?",
        {Variant(static_cast<long long>(dep))});
    Reconcile *form = openFor(ReconMode::Bank, "B1", "2024-06-01", "2024-06-30", "4");
    form->RetrieveReconItems();
    ASSERT_EQ(form->rows().size(), 1u);
    EXPECT_EQ(text(form, "Label1_7"), "100.00");

    // The other clerk takes the mark off.
    sql("UPDATE CashBookTrans SET Cleared = 0, BankAmount = 0, Difference = 100, PeriodCleared = 100 WHERE ID = ?",
        {Variant(static_cast<long long>(dep))});
    child(form, "Reference")->setText("DEP1");
    child(form, "Amount")->setText("100");
    ScriptedMsg msg(gtestMsgFailure());
    form->MatchReconItem();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT Cleared || '/' || PeriodCleared FROM CashBookTrans WHERE ID = ?",
                     {Variant(static_cast<long long>(dep))})
                      .toText(),
              "1/4");
    EXPECT_EQ(cell(form, 0, Reconcile::ColCleared), "Yes");
    EXPECT_EQ(text(form, "Label1_7"), "100.00");
    const ReconSelection june{ReconMode::Bank, "00", "000", "B1", vb::Date(2024, 6, 1), vb::Date(2024, 6, 30), 4};
    EXPECT_EQ(reconFigures(*db, june).statement, Currency::fromRaw(1000000));
}

TEST_F(ReconcileWindow, CreditorsStatementPrintsTheWindowsBalances)
{
    sql("UPDATE [Company Setup] SET CompanyName = 'Acme Trading' WHERE CompanyCode = '00'");
    const auto seen = addSupplierTrans("00", "S1", vb::Date(2024, 3, 1), "INV-A", "-1000", 1);
    sql("UPDATE CrsTrans SET SuppAmount = -600, Allocate = -400, [Clear] = 1, PeriodReconciled = 1 WHERE ID = ?",
        {Variant(static_cast<long long>(seen))});
    addSupplierTrans("00", "S1", vb::Date(2024, 3, 3), "INV-B", "-250", 1);
    addSupplierTrans("00", "S1", vb::Date(2024, 3, 10), "INV-LATER", "-75", 1);
    addSupplierTrans("01", "S1", vb::Date(2024, 3, 2), "OTHER-CO", "-9999", 1);
    Reconcile *form = openFor(ReconMode::Creditors, "S1", "2024-03-01", "2024-03-05", "1");
    form->RetrieveReconItems();
    EXPECT_EQ(text(form, "Label1_6"), "-1250.00");
    EXPECT_EQ(text(form, "Label1_7"), "-600.00");

    const ReconCheck check = checkReconStatement(
            {ReconMode::Creditors, "000", "S1", "2024-03-01", "2024-03-05", "1"}, QStringLiteral("00"));
    ASSERT_FALSE(check.refusal);
    const QString pdf = tempPath(QStringLiteral("creditors.pdf"));
    ASSERT_TRUE(printReconciliationStatement(db, check.selection, "2024-03-05", pdf));
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains("Acme Trading")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("5 March 2024")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("INV-A")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("INV-B")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("INV-LATER")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("OTHER-CO")) << printed.toStdString();
    const auto line = [&](const char *caption) {
        const QRegularExpression re(QString::fromLatin1(caption) + QStringLiteral("\\s+(-?[0-9.]+)"));
        return re.match(printed).captured(1);
    };
    EXPECT_EQ(line("Balance per ledger"), "-1250.00");
    EXPECT_EQ(line("Less transactions not on statement"), "-650.00");
    EXPECT_EQ(line("Balance per statement"), text(form, "Label1_7"));
}

TEST_F(ReconcileWindow, BankStatementPrintsTheDateAsTypedAndRefusesPeriodNought)
{
    EXPECT_EQ(statementAsAt(ReconSelection{ReconMode::Bank, "00", "000", "B1", vb::Date(2024, 3, 1),
                                           vb::Date(2024, 3, 5), 1},
                            "05/03/2024"),
              "05/03/2024");
    Reconcile *form = openFor(ReconMode::Bank, "B1", "2024-03-01", "2024-03-05", "0");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Invalid Financial Period Specified", vbOK,
                QStringLiteral("You must specify a valid period to print for as per your Financial Calendar!")});
    form->BtnPrint_Click();
    EXPECT_TRUE(msg.done());

    addBankLine("00", "B1", vb::Date(2024, 3, 2), "DEP", "80", 1);
    const QString pdf = tempPath(QStringLiteral("bank.pdf"));
    const ReconCheck check = checkReconStatement({ReconMode::Bank, "000", "B1", "2024-03-01", "2024-03-05", "1"},
                                                 QStringLiteral("00"));
    ASSERT_TRUE(printReconciliationStatement(db, check.selection, "2024-03-05", pdf));
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains("Bank Reconciliation Statement"));
    EXPECT_TRUE(printed.contains("2024-03-05"));
    EXPECT_TRUE(printed.contains("DEP"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Balance per bank statement\\s+0.00")).match(printed).hasMatch())
            << printed.toStdString();
}

// A statement whose printer choice is cancelled says so in its own words and prints nothing.
TEST_F(ReconcileWindow, ACancelledPrinterChoiceStopsTheStatementWithItsOwnMessage)
{
    addBankLine("00", "B1", vb::Date(2024, 3, 2), "DEP", "80", 1);
    const ReconCheck check =
            checkReconStatement({ReconMode::Bank, "000", "B1", "2024-03-01", "2024-03-05", "1"}, QStringLiteral("00"));
    ASSERT_FALSE(check.refusal);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(
            ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK,
                        QStringLiteral("Unable to select the specified printer!\n\nReselect the printer to be used."),
                        MsgIcon::Exclamation, std::nullopt});
    answerPrinterForm("btnCancel");
    EXPECT_FALSE(printReconciliationStatement(db, check.selection, "2024-03-05", QString()));
    EXPECT_TRUE(msg.done());
}

// The statement carries the balance the window shows, so it waits for a
// retrieval: before one (and again after the mode is switched, which clears
// the figures) the print button says so and nothing is printed; once the items
// are retrieved the statement goes on to the printer choice.
TEST_F(ReconcileWindow, TheStatementWaitsForARetrieval)
{
    addBankLine("00", "B1", vb::Date(2024, 3, 2), "DEP", "80", 1);
    const ExpectedBox notRetrieved{QStringLiteral("No Items Retrieved"), vbOK,
                                   QStringLiteral("First retrieve the items to reconcile before printing the "
                                                  "statement!"),
                                   MsgIcon::Information, MsgButtons::OK};
    const ExpectedBox printerCancelled{QStringLiteral("Printer Selection Error"), vbOK, std::nullopt,
                                       MsgIcon::Exclamation, std::nullopt};
    Reconcile *form = openFor(ReconMode::Bank, "B1", "2024-03-01", "2024-03-05", "1");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(notRetrieved);
        answerPrinterForm("btnCancel");
        form->BtnPrint_Click();
        EXPECT_TRUE(msg.done());
    }
    // The checks of the selection come first.
    {
        child(form, "BranchCode")->setText(QString());
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"No Branch Code Specified", vbOK, QStringLiteral("First specify a Branch to print!")});
        form->BtnPrint_Click();
        EXPECT_TRUE(msg.done());
        child(form, "BranchCode")->setText(QStringLiteral("000"));
    }
    form->RetrieveReconItems();
    ASSERT_EQ(text(form, "Label1_6"), "80.00");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(printerCancelled);
        answerPrinterForm("btnCancel");
        form->BtnPrint_Click();
        EXPECT_TRUE(msg.done());
    }
    ASSERT_EQ(openFor(ReconMode::Creditors, "S1", "2024-03-01", "2024-03-05", "1"), form);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(notRetrieved);
        answerPrinterForm("btnCancel");
        form->BtnPrint_Click();
        EXPECT_TRUE(msg.done());
    }
}

// A statement that meets a run-time error (here its layout missing) goes to
// the error handler under the statement's own location and prints nothing.
TEST_F(ReconcileWindow, AFailingStatementIsReportedUnderItsOwnLocation)
{
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    const QString pdf = tempPath(QStringLiteral("statement.pdf"));
    for (const ReconMode mode : {ReconMode::Bank, ReconMode::Creditors}) {
        const ReconCheck check =
                checkReconStatement({mode, "000", "B1", "2024-03-01", "2024-03-05", "1"}, QStringLiteral("00"));
        ASSERT_FALSE(check.refusal);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        EXPECT_FALSE(printReconciliationStatement(db, check.selection, "2024-03-05", pdf));
        EXPECT_TRUE(msg.done());
    }
    ErrorLog::close();
    ReportEngine::setReportsFolder(QString());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Print Bank Reconciliation - Date")), 1)
            << logged.toStdString();
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Print Creditor Reconciliation - Date")), 1)
            << logged.toStdString();
}

// ------------------------------------------------------------------ fixed asset register

class AssetRegister : public LedgerWindows {
protected:
    void addAsset(const char *serial)
    {
        sql("INSERT INTO FixedAssets (SerialNumber, StockCode, Description, MachineName, Cost) VALUES (?, 'LAP', "
            "'Laptop', 'Anna', 1200)",
            {Variant(serial)});
        sql("INSERT INTO FixedAssetsDetails (Destination, QtyIssued, Reference, StockCode, [Desc], Cost) VALUES "
            "(?, 1, 'IS1', 'RAM', 'Memory', 80), (?, 2, 'IS2', 'DSK', 'Disk', 60)",
            {Variant(serial), Variant(serial)});
    }
    FixedAssetRegister *pick(const char *serial)
    {
        FixedAssetRegister *form = FixedAssetRegister::open();
        auto *combo = child<QComboBox>(form, "cbo_SerialNo");
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(serial)));
        form->cbo_SerialNo_Click();
        return form;
    }
};

TEST_F(AssetRegister, SavingALoadedAssetKeepsItsItemsAndNeverDuplicatesIt)
{
    addAsset("SN-1");
    FixedAssetRegister *form = pick("SN-1");
    EXPECT_EQ(text(form, "txt_AssignedTo"), "Anna");
    ASSERT_GE(form->grid()->rowCount(), 2);
    EXPECT_EQ(form->grid()->item(0, ItemDesc)->text(), "Disk");
    EXPECT_TRUE(form->grid()->isColumnHidden(ItemDestination));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Fixed Asset Register", vbYes, QStringLiteral("Do you want to save these changes"),
                MsgIcon::None, MsgButtons::YesNo});
    form->Accept_Click();
    EXPECT_EQ(FixedAssetRegister::open()->findChild<QComboBox *>("cbo_SerialNo")->currentText(), "");
    pick("SN-1");
    msg.expect("Fixed Asset Register", vbYes);
    FixedAssetRegister::open()->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT count(*) || '/' || Description || '/' || MachineName FROM FixedAssets").toText(),
              "1/Laptop/Anna");
    EXPECT_EQ(scalar("SELECT group_concat([Desc] || ':' || Destination || ':' || Reference, '|') FROM "
                     "(SELECT * FROM FixedAssetsDetails ORDER BY [Desc])")
                      .toText(),
              "Disk:SN-1:IS2|Memory:SN-1:IS1");
}

// An asset brought in from another file with blanks about its serial number:
// picked from the list, it shows its header and its items; saved, it is one
// asset under the serial number trimmed, its items with it, and the row it
// was brought in under is gone rather than left beside it.
TEST_F(AssetRegister, AnAssetWithBlanksAboutItsSerialNumberIsLoadedWholeAndSavedOnce)
{
    addAsset(" SN-1 ");
    addAsset("SN-2");
    FixedAssetRegister *form = pick(" SN-1 ");
    EXPECT_EQ(text(form, "txt_AssignedTo"), "Anna");
    QStringList shown;
    for (int r = 0; r < form->grid()->rowCount(); ++r)
        if (QTableWidgetItem *item = form->grid()->item(r, ItemDesc); item && !item->text().isEmpty())
            shown << item->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Disk"), QStringLiteral("Memory")}));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Fixed Asset Register", vbYes);
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT group_concat('[' || SerialNumber || ']' || MachineName, '|') FROM (SELECT * FROM "
                     "FixedAssets ORDER BY SerialNumber)")
                      .toText(),
              "[SN-1]Anna|[SN-2]Anna");
    EXPECT_EQ(scalar("SELECT group_concat('[' || Destination || ']' || [Desc], '|') FROM (SELECT * FROM "
                     "FixedAssetsDetails ORDER BY Destination, [Desc])")
                      .toText(),
              "[SN-1]Disk|[SN-1]Memory|[SN-2]Disk|[SN-2]Memory");
}

// The register's frame: a fixed single border with its close box only.
TEST_F(AssetRegister, TheWindowHasAFixedSingleBorderWithoutMinimiseOrMaximise)
{
    FixedAssetRegister *form = FixedAssetRegister::open();
    EXPECT_EQ(formBorder(form), FormBorder::FixedSingle);
    EXPECT_EQ(formFrameButtons(form), FrameButtons::None);
}

// What the clerk reads on the register: its five buttons along the top from
// left to right, each header box under its bold label in the highlight colour
// (the label's access key leading to its box), the items' ID column not for
// typing, and the window at its designed size.
TEST_F(AssetRegister, ButtonsAndLabelsReadAsDesigned)
{
    FixedAssetRegister *form = FixedAssetRegister::open();
    QApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(twipsToPixels(11736), twipsToPixels(8952)));

    const std::pair<const char *, const char *> buttons[] = {{"Accept", "&Accept"},
                                                             {"Print", "&Print"},
                                                             {"Delete", "&Delete"},
                                                             {"Add", "&Add New"},
                                                             {"Cancel", "&Exit"}};
    int lastLeft = -1;
    for (const auto &[name, caption] : buttons) {
        SCOPED_TRACE(name);
        auto *b = child<QPushButton>(form, name);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), QString::fromLatin1(caption));
        const QPoint at = b->mapTo(form, QPoint(0, 0));
        EXPECT_GT(at.x(), lastLeft);
        EXPECT_LT(at.y(), child<QWidget>(form, "cbo_SerialNo")->mapTo(form, QPoint(0, 0)).y());
        lastLeft = at.x();
    }

    const std::pair<const char *, const char *> labels[] = {{"cbo_SerialNo", "&Name"},
                                                            {"txt_Description", "&Description"},
                                                            {"txt_StockCode", "&Stock Code"},
                                                            {"txt_AssignedTo", "&Assigned to"},
                                                            {"txt_SupplierStock", "&Supplier Stock Code"},
                                                            {"txt_Inv", "&Invoice Number"},
                                                            {"txt_DateAq", "&Date Acquired"},
                                                            {"txt_DateDis", "&Date Disposed Of"},
                                                            {"txt_Cost", "&Cost"},
                                                            {"txt_Accum", "&Accumulated Depreciation"},
                                                            {"txt_BookValue", "&Book Value"}};
    for (const auto &[box, caption] : labels) {
        SCOPED_TRACE(box);
        QWidget *buddy = child<QWidget>(form, box);
        const QLabel *label = nullptr;
        for (const QLabel *l : form->findChildren<QLabel *>())
            if (l->buddy() == buddy) label = l;
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromLatin1(caption));
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), label->palette().color(QPalette::Highlight));
    }
    // Every header box is a plain text box; the serial number a box with its list.
    for (const auto &[box, caption] : labels) {
        if (std::string_view(box) == "cbo_SerialNo") continue;
        EXPECT_TRUE(form->findChild<QLineEdit *>(QString::fromLatin1(box))) << box;
    }
    EXPECT_TRUE(child<QComboBox>(form, "cbo_SerialNo")->isEditable());

    ASSERT_GE(form->grid()->rowCount(), 1);
    ASSERT_TRUE(form->grid()->item(0, ItemId));
    EXPECT_FALSE(form->grid()->item(0, ItemId)->flags() & Qt::ItemIsEditable);
}

// Dates show in the regional short date, and saving them again keeps them.
TEST_F(AssetRegister, DatesShowInTheShortDateAndSaveBackUnchanged)
{
    addAsset("SN-2");
    sql("UPDATE FixedAssets SET AcquireDate = ?, DisposeDate = ?",
        {Variant(vb::Date(2024, 3, 5)), Variant(vb::Date(2025, 1, 31))});
    sql("UPDATE FixedAssetsDetails SET [Date] = ? WHERE Reference = 'IS1'", {Variant(vb::Date(2024, 2, 29))});
    const auto shortDate = [](int y, int m, int d) {
        return vb::Format(Variant(vb::Date(y, m, d)), QStringLiteral("Short Date"));
    };
    ASSERT_NE(shortDate(2024, 3, 5), QStringLiteral("2024-03-05"));
    FixedAssetRegister *form = pick("SN-2");
    EXPECT_EQ(text(form, "txt_DateAq"), shortDate(2024, 3, 5));
    EXPECT_EQ(text(form, "txt_DateDis"), shortDate(2025, 1, 31));
    ASSERT_GE(form->grid()->rowCount(), 2);
    EXPECT_EQ(form->grid()->item(1, ItemDesc)->text(), "Memory");
    EXPECT_EQ(form->grid()->item(1, ItemDate)->text(), shortDate(2024, 2, 29));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Fixed Asset Register", vbYes);
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT AcquireDate || '/' || DisposeDate FROM FixedAssets").toText(), "2024-03-05/2025-01-31");
    EXPECT_EQ(scalar("SELECT [Date] FROM FixedAssetsDetails WHERE Reference = 'IS1'").toText(), "2024-02-29");
}

TEST_F(AssetRegister, SerialNumbersAreBoundAndAnEmptyOneIsRefused)
{
    FixedAssetRegister *form = FixedAssetRegister::open();
    ScriptedMsg msg(gtestMsgFailure());
    child(form, "txt_Description")->setText("Press");
    msg.expect("Fixed Asset Register", vbYes)
            .expect({"No Serial Number", vbOK, QStringLiteral("You must enter a serial number for the asset.")});
    form->Accept_Click();
    EXPECT_EQ(scalar("SELECT count(*) FROM FixedAssets").toLongLong(), 0);

    child<QComboBox>(form, "cbo_SerialNo")->setEditText("O'Brien-01");
    child(form, "txt_Cost")->setText("12abc");
    child(form, "txt_DateAq")->setText("2024-02-31");
    form->grid()->item(0, ItemDesc) ? form->grid()->item(0, ItemDesc)->setText("Motor")
                                    : form->grid()->setItem(0, ItemDesc, new QTableWidgetItem("Motor"));
    msg.expect("Fixed Asset Register", vbYes);
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT SerialNumber || '/' || Cost || '/' || ifnull(AcquireDate, 'NULL') FROM FixedAssets")
                      .toText(),
              "O'Brien-01/0/NULL");
    EXPECT_EQ(scalar("SELECT Destination || '/' || [Desc] FROM FixedAssetsDetails").toText(), "O'Brien-01/Motor");
}

TEST_F(AssetRegister, DeleteEmptiesTheRowWhichTheNextSaveDrops)
{
    addAsset("SN-2");
    FixedAssetRegister *form = pick("SN-2");
    form->grid()->setCurrentCell(0, ItemQtyIssued);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Delete", vbYes, QStringLiteral("Are you sure you want to Delete this row.")});
    form->Delete_Click();
    EXPECT_EQ(form->grid()->item(0, ItemDesc)->text(), "");
    EXPECT_EQ(scalar("SELECT count(*) FROM FixedAssetsDetails").toLongLong(), 2);
    msg.expect("Fixed Asset Register", vbYes);
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT group_concat([Desc]) FROM FixedAssetsDetails").toText(), "Memory");
}

// Choosing a serial number in the open list, as the clerk does, also the one the box
// already shows: the list reports the choice and the window takes the stored asset up.
static void chooseInList(QComboBox *combo, const QString &serial)
{
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    ASSERT_TRUE(view && view->isVisible());
    view->setCurrentIndex(combo->model()->index(combo->findText(serial), combo->modelColumn()));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    ASSERT_FALSE(view->isVisible());
}

TEST_F(AssetRegister, ChoosingTheShownAssetAgainReloadsItsStoredValues)
{
    addAsset("SN-1");
    addAsset("SN-2");
    sql("UPDATE FixedAssets SET Description = 'Desk' WHERE SerialNumber = 'SN-2'");
    FixedAssetRegister *form = FixedAssetRegister::open();
    auto *combo = child<QComboBox>(form, "cbo_SerialNo");
    // Control: another asset chosen from the list fills the header.
    chooseInList(combo, "SN-2");
    EXPECT_EQ(text(form, "txt_Description"), "Desk");
    // The clerk edits the header and a new serial number, then chooses SN-2 again
    // and drops the edits when asked: the stored asset comes back, so Accept
    // does not write the edits over it.
    child(form, "txt_Description")->setText("Changed");
    combo->setEditText("SN-9");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({"Fixed Asset Register", vbNo, QStringLiteral("Do you want to save these changes"), MsgIcon::None,
                MsgButtons::YesNoCancel});
    chooseInList(combo, "SN-2");
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(combo->currentText(), "SN-2");
    EXPECT_EQ(text(form, "txt_Description"), "Desk");
    chooseInList(combo, "SN-1");
    EXPECT_EQ(text(form, "txt_Description"), "Laptop");
}

// ------------------------------------------------------------------ income statement screen

TEST_F(LedgerWindows, IncomeStatementScrollBarFitsTheForm)
{
    struct Case {
        int height;
        bool visible;
        int barHeight, max, largeChange;
    };
    for (const Case &c : {Case{8820, true, 7740, 3432, 7740}, Case{11252, false, 0, 0, 0},
                          Case{11250, true, 10170, 1002, 10170}}) {
        SCOPED_TRACE(c.height);
        const IncomeStatementScroll s = IncomeStatement::scrollFor(6996, c.height);
        EXPECT_EQ(s.visible, c.visible);
        EXPECT_EQ(s.height, c.barHeight);
        EXPECT_EQ(s.max, c.max);
        EXPECT_EQ(s.largeChange, c.largeChange);
        if (c.visible) {
            EXPECT_EQ(s.left, 6996 - 348);
        }
    }
    sql("UPDATE [Company Setup] SET CompanyName = 'Acme Trading' WHERE CompanyCode = '00'");
    IncomeStatement *form = IncomeStatement::open();
    // The window opens at its designed place.
    EXPECT_NEAR(formLeftTwips(form), 48, 15);
    EXPECT_NEAR(formTopTwips(form), 336, 15);
    form->resize(twipsToPixels(6996), twipsToPixels(8820));
    form->fitScrollBar();
    EXPECT_EQ(text(form, "Label3"), "Acme Trading");
    EXPECT_EQ(form->scrollBar()->maximum(), 3432);
    EXPECT_EQ(form->scrollBar()->pageStep(), 7740);
    form->scrollBar()->setValue(3432);
    EXPECT_EQ(form->page()->y(), twipsToPixels(1080 - 3432));
    form->resize(twipsToPixels(6996), twipsToPixels(11300));
    form->fitScrollBar();
    EXPECT_TRUE(form->scrollBar()->isHidden());
    EXPECT_EQ(form->page()->y(), twipsToPixels(1080));

    // Minimised, the bar and the page stay as they were.
    form->resize(twipsToPixels(6996), twipsToPixels(8820));
    form->fitScrollBar();
    form->scrollBar()->setValue(1000);
    minimiseForm(form);
    QApplication::processEvents();
    EXPECT_TRUE(formWindow(form)->isMinimized());
    EXPECT_EQ(form->scrollBar()->maximum(), 3432);
    EXPECT_EQ(form->scrollBar()->value(), 1000);
    EXPECT_EQ(form->page()->y(), twipsToPixels(1080 - 1000));
}

// The form around the page shows the system's window colour, and Print sends
// the page to the current printer without asking for one.
TEST_F(LedgerWindows, IncomeStatementPrintsAtOnceOnTheWindowColour)
{
    IncomeStatement *form = IncomeStatement::open();
    form->resize(twipsToPixels(6996), twipsToPixels(8820));
    // Right of the buttons, above the page: the bare form.
    const QImage shot = form->grab().toImage();
    EXPECT_EQ(shot.pixelColor(twipsToPixels(4000), twipsToPixels(500)), form->palette().color(QPalette::Base));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    const QString printer = currentReportPrinter();
    setCurrentReportPrinter(PrintToPdfName);
    setPdfFileNameAsker([&](const QString &) { return pdf; });
    // Any window that asks is noted and closed.
    QString asked;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            asked = box->objectName();
            box->close();
        }
    });
    closer.start();
    form->Accept_Click();
    closer.stop();
    setPdfFileNameAsker({});
    setCurrentReportPrinter(printer);
    EXPECT_EQ(asked, QString());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}


// The printed page holds the whole statement, down to its last section, in
// either orientation confirmed for the printer: on a landscape sheet it is
// made smaller to fit the sheet's height rather than cut off below.
TEST_F(LedgerWindows, IncomeStatementPrintsTheWholePageInEitherOrientation)
{
    IncomeStatement *form = IncomeStatement::open();
    QTemporaryDir dir;
    const QString printer = currentReportPrinter();
    setCurrentReportPrinter(PrintToPdfName);
    for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
        const QString pdf = dir.filePath(orientation == QPageLayout::Portrait ? QStringLiteral("portrait.pdf")
                                                                              : QStringLiteral("landscape.pdf"));
        setPdfFileNameAsker([&](const QString &) { return pdf; });
        PrinterDevMode() = ReportPrinterSettings{PrintToPdfName, orientation, true};
        form->Accept_Click();
        ASSERT_EQ(pdfPageCount(pdf), 1);
        const QSizeF sheet = pdfPageSize(pdf);
        EXPECT_EQ(sheet.width() > sheet.height(), orientation == QPageLayout::Landscape);
        const QString printed = pdfText(pdf);
        for (const char *caption : {"Income Statement For The Period Ended", "Sales", "Closing Stock",
                                    "Operating Income", "Gross Income", "Expenditure"})
            EXPECT_TRUE(printed.contains(QLatin1String(caption))) << caption;
    }
    PrinterDevMode() = {};
    setPdfFileNameAsker({});
    setCurrentReportPrinter(printer);
}

} // namespace
