// The customer and supplier journals: which journal the boxes choose, the rows
// each takes (the company's, of the dates typed, both days whole), what the
// layouts print, the date refusals, the printer refusal and run-time errors.
#include "ledger_prints_fixture.h"

#include "ledger_reports/core/JournalStaging.h"
#include "ledger_reports/reports/LedgerReportPrints.h"
#include "supplier_posting/core/NonStockPosting.h"

#include "check_books.h"

#include "value/locale.h"

using namespace ledger_reports;

namespace {

class JournalsTest : public LedgerPrintsFixture {};

} // namespace

// The first ticked box decides, in the order sales, credits, receipts, journal
// entries; no box ticked chooses nothing.
TEST_F(JournalsTest, TheBoxesChooseTheJournal)
{
    const struct {
        bool suppliers;
        bool sales, credits, receipts, entries;
        const char *table, *layout, *caption; // table nullptr: none
    } cases[] = {
            {false, true, true, true, true, "SalesRepsCommission", "DrsSales.rpt", ""},
            {false, false, true, true, false, "DebtorsJournals", "DrsJourn.rpt", "Debtors Credit Notes Journal"},
            {false, false, false, true, true, "DebtorsJournals", "DrsReceiptsJourn.rpt",
             "Debtors Cash Receipts Journal"},
            {false, false, false, false, true, "DebtorsJournals", "DrsJourn.rpt", "Debtors Journal Entries"},
            {false, false, false, false, false, nullptr, nullptr, nullptr},
            {true, true, false, false, false, "CreditorsJournals", "CrsPurch.rpt", "Creditors Purchases Journal"},
            {true, false, true, false, false, "CreditorsJournals", "CrsPurch.rpt", "Creditors Returns Journal"},
            {true, false, false, true, false, "CreditorsJournals", "CrsPayJ.rpt", "Creditors Payments Journal"},
            {true, false, false, false, true, "CreditorsJournals", "CrsJourn.rpt", "Creditors Journal Entries"},
            {true, false, false, false, false, nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption ? c.caption : "none");
        ReportCriteria crit = journal(c.suppliers, 0, QString(), QString());
        crit.allCustomers = c.sales;
        crit.balancesOnly = c.credits;
        crit.activeOrBalance = c.receipts;
        crit.singleCustomer = c.entries;
        const std::optional<JournalPlan> plan = journalPlan(crit);
        if (!c.table) {
            EXPECT_FALSE(plan.has_value());
            continue;
        }
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->workTable, QString::fromLatin1(c.table));
        EXPECT_EQ(plan->layout, QString::fromLatin1(c.layout));
        EXPECT_EQ(plan->reportCaption, QString::fromLatin1(c.caption));
    }
    // No box ticked ("Include Nil Balances" clears the receipts box): the
    // clerk is told, nothing runs.
    ReportCriteria none = journal(false, -1, shortDate(2024, 7, 1), shortDate(2024, 7, 31));
    ScriptedMsg msg(gtestMsgFailure());
    for (int i = 0; i < 2; ++i)
        msg.expect({QStringLiteral("No Journal Specified"), vbOK, QStringLiteral("You must tick the journal to print!"),
                    MsgIcon::Exclamation});
    PrintDebtorsJournals(db, none);
    none.mode = ReportMode::Suppliers;
    PrintCreditorsJournals(db, none);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(previews().isEmpty());
}

// Receipts from 3 July to 5 July typed in the regional form: exactly the
// company's "CB" rows of those days (the 5th whole, a row with a time
// included), none of another company or type; the heading and the total.
TEST_F(JournalsTest, ReceiptsJournalTakesTheCompanysReceiptsOfTheDays)
{
    debtor("00", "000", "C001", "Cape Hardware");
    debtor("00", "001", "C002", "North Tools");
    row("DrsTrans", "00", "000", "C001", "CB", vb::DateSerial(2024, 7, 2), "R100", "-1.00");
    row("DrsTrans", "00", "000", "C001", "CB", vb::DateSerial(2024, 7, 3), "R101", "-100.25");
    row("DrsTrans", "00", "001", "C002", "CB", vb::DateSerial(2024, 7, 4), "R102", "-50.50");
    row("DrsTrans", "00", "000", "C001", "CB", vb::DateAdd(QStringLiteral("h"), 16, vb::DateSerial(2024, 7, 5)), "R103",
        "-20.00");
    row("DrsTrans", "00", "000", "C001", "CB", vb::DateSerial(2024, 7, 6), "R104", "-2.00");
    row("DrsTrans", "00", "000", "C001", "CN", vb::DateSerial(2024, 7, 4), "CN1", "-3.00");
    row("DrsTrans", "01", "000", "C001", "CB", vb::DateSerial(2024, 7, 4), "R900", "-9.00");

    const QString from = shortDate(2024, 7, 3), to = shortDate(2024, 7, 5);
    PrintDebtorsJournals(db, journal(false, 2, from, to));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction], CompanyCode, [Type] FROM rpt.DebtorsJournals")),
              QStringLiteral("R101|00|CB;R102|00|CB;R103|00|CB"));
    ASSERT_EQ(previews().size(), 1);
    ReportPreview *preview = previews().first();
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Debtors Journal Preview"));
    EXPECT_EQ(preview->document()->rowCount(), 3);
    const QString text = printedText(preview);
    EXPECT_TRUE(text.contains(QStringLiteral("Debtors Cash Receipts Journal"))) << text.toStdString();
    EXPECT_EQ(journalReportInfo(journal(false, 2, from, to)),
              QStringLiteral("From Date ") + from + QStringLiteral(" To Date ") + to);
    EXPECT_TRUE(holds(text, QStringLiteral("From Date ") + from + QStringLiteral(" To Date ") + to))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("North Tools")));
    EXPECT_TRUE(text.contains(money(cur("-170.75")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("R900")));
}

// The From and To boxes are read in the regional order: with day-first dates,
// "3/7/2024" is 3 July (not 7 March), for the rows and the heading alike.
TEST_F(JournalsTest, DatesAreReadInTheRegionalOrder)
{
    const QByteArray before = qgetenv("TAV_LOCALE");
    qputenv("TAV_LOCALE", "en_GB");
    Locale::reset();
    debtor("00", "000", "C001", "Cape Hardware");
    row("DrsTrans", "00", "000", "C001", "CB", vb::DateSerial(2024, 3, 7), "MARCH", "-7.00");
    row("DrsTrans", "00", "000", "C001", "CB", vb::DateSerial(2024, 7, 3), "JULY", "-3.00");
    PrintDebtorsJournals(db, journal(false, 2, QStringLiteral("3/7/2024"), QStringLiteral("03/07/2024")));
    qputenv("TAV_LOCALE", before);
    Locale::reset();
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction] FROM rpt.DebtorsJournals")), QStringLiteral("JULY"));
    ASSERT_EQ(previews().size(), 1);
    EXPECT_TRUE(holds(printedText(previews().first()), QStringLiteral("From Date 3/7/2024 To Date 03/07/2024")));
}

// Credit notes and journal entries take their own type.
TEST_F(JournalsTest, CreditNotesAndJournalEntries)
{
    debtor("00", "000", "C001", "Cape Hardware");
    row("DrsTrans", "00", "000", "C001", "CN", vb::DateSerial(2024, 7, 4), "CN1", "-30.00");
    row("DrsTrans", "00", "000", "C001", "JN", vb::DateSerial(2024, 7, 4), "J1", "12.00");
    row("DrsTrans", "00", "000", "C001", "IN", vb::DateSerial(2024, 7, 4), "I1", "99.00");
    const QString day = shortDate(2024, 7, 4);
    for (const auto &[box, ref, caption] :
         {std::tuple{1, "CN1", "Debtors Credit Notes Journal"}, std::tuple{3, "J1", "Debtors Journal Entries"}}) {
        PrintDebtorsJournals(db, journal(false, box, day, day));
        EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction] FROM rpt.DebtorsJournals")), QString::fromLatin1(ref));
        const QString text = printedText(previews().last());
        EXPECT_TRUE(text.contains(QString::fromLatin1(caption))) << text.toStdString();
    }
    EXPECT_EQ(previews().size(), 2);
}

// The sales journal: the company's headers of the branch as typed, credit notes printed as negative amounts in the
// lines and totals.
TEST_F(JournalsTest, SalesJournalByBranchWithCreditNotesNegative)
{
    const vb::Date d = vb::DateSerial(2024, 7, 10);
    invoice("00", "000", "IN", "1001", d, "C001", "1150.00", "150.00");
    invoice("00", "000", "CN", "5001", d, "C001", "230.00", "30.00");
    invoice("00", "001", "IN", "2001", d, "C002", "115.00", "15.00");
    invoice("01", "000", "IN", "9001", d, "C001", "999.00", "0");
    invoice("00", "000", "IN", "1002", vb::DateSerial(2024, 8, 1), "C001", "1.00", "0");
    const QString day = shortDate(2024, 7, 10);

    printerLandscape = true; // the wide sales journal
    PrintDebtorsJournals(db, journal(false, 0, day, day, QStringLiteral("000")));
    EXPECT_EQ(rows(QStringLiteral("SELECT InvNo, DocType FROM rpt.SalesRepsCommission")),
              QStringLiteral("1001|IN;5001|CN"));
    QString text = printedText(previews().last());
    // Net 1,000.00 less the credit note's 200.00; VAT 150.00 less 30.00; total 1,150.00 less 230.00.
    EXPECT_TRUE(text.contains(money(cur("-200.00")))) << text.toStdString();
    EXPECT_TRUE(text.contains(money(cur("-230.00"))));
    EXPECT_TRUE(text.contains(money(cur("800.00"))));
    EXPECT_TRUE(text.contains(money(cur("920.00"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Debtors Sales Journal")));

    // The branch is compared as typed (blanks trimmed): no text stands for
    // every branch and a short code is not filled out with zeros.
    PrintDebtorsJournals(db, journal(false, 0, day, day, QStringLiteral(" 001 ")));
    EXPECT_EQ(rows(QStringLiteral("SELECT InvNo FROM rpt.SalesRepsCommission")), QStringLiteral("2001"));
    PrintDebtorsJournals(db, journal(false, 0, day, day, QStringLiteral("*")));
    EXPECT_EQ(rows(QStringLiteral("SELECT InvNo FROM rpt.SalesRepsCommission")), QString());
    PrintDebtorsJournals(db, journal(false, 0, day, day, QStringLiteral("1")));
    EXPECT_EQ(rows(QStringLiteral("SELECT InvNo FROM rpt.SalesRepsCommission")), QString());
}

// Supplier journals: purchases take "CI", "CC" and "PO" documents, each once,
// with the sum of its VAT-input lines (a document without one, zero-rated, is
// listed with no VAT; a line on another account does not count; two lines are
// added up), returns the "CC" ones, payments the "CB" rows with the supplier's
// name; journal entries the "JN" rows.
TEST_F(JournalsTest, SupplierJournals)
{
    sql("UPDATE [Company Setup] SET DefaultVatInPut = '9500' WHERE CompanyCode = '00'");
    creditor("00", "000", "S001", "Steel Supplies");
    creditor("01", "000", "S001", "Other company supplier");
    const vb::Date d = vb::DateSerial(2024, 7, 10);
    struct {
        const char *type, *ref, *amount, *vat; // vat nullptr: no VAT-input line
    } docs[] = {{"CI", "P1", "-115.00", "15.00"}, {"CC", "P2", "23.00", "-3.00"},    {"PO", "P3", "-57.50", "7.50"},
                {"CI", "P4", "-10.00", nullptr},  {"CB", "PAY1", "200.00", nullptr}, {"JN", "J1", "5.00", nullptr},
                {"CI", "P5", "-23.00", "1.00"}};
    for (const auto &doc : docs) {
        row("CrsTrans", "00", "000", "S001", doc.type, d, doc.ref, doc.amount);
        if (doc.vat) row("LedTrans", "00", "000", "9500", doc.type, d, doc.ref, doc.vat);
    }
    row("LedTrans", "00", "000", "9000", "CI", d, "P4", "1.30"); // not the VAT-input account
    row("LedTrans", "00", "000", "9500", "CI", d, "P5", "2.00"); // a second VAT-input line
    row("CrsTrans", "01", "000", "S001", "CI", d, "P9", "-1.00");
    row("LedTrans", "01", "000", "9500", "CI", d, "P9", "0.13");
    const QString day = shortDate(2024, 7, 10);

    PrintCreditorsJournals(db, journal(true, 0, day, day));
    EXPECT_EQ(rows(QStringLiteral("SELECT CrsTrans_CODE, [Transaction], CrsTrans_Amount, LedTrans_CODE, "
                                  "LedTrans_Amount, LedgName FROM rpt.CreditorsJournals")),
              QStringLiteral("S001|P1|-115|9500|15|Steel Supplies;S001|P2|23|9500|-3|Steel Supplies;"
                             "S001|P3|-57.5|9500|7.5|Steel Supplies;S001|P4|-10|9500|0|Steel Supplies;"
                             "S001|P5|-23|9500|3|Steel Supplies"));
    QString text = printedText(previews().last());
    EXPECT_EQ(previews().last()->windowTitle(), QStringLiteral("Suppliers journal Preview"));
    EXPECT_TRUE(text.contains(QStringLiteral("Creditors Purchases Journal")));
    EXPECT_TRUE(text.contains(money(cur("-182.50")))) << text.toStdString();
    EXPECT_TRUE(text.contains(money(cur("22.50"))));

    PrintCreditorsJournals(db, journal(true, 1, day, day));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction] FROM rpt.CreditorsJournals")), QStringLiteral("P2"));
    EXPECT_TRUE(printedText(previews().last()).contains(QStringLiteral("Creditors Returns Journal")));

    PrintCreditorsJournals(db, journal(true, 2, day, day));
    EXPECT_EQ(rows(QStringLiteral("SELECT CODE, [Transaction], Amount, LedgName FROM rpt.CreditorsJournals")),
              QStringLiteral("S001|PAY1|200|Steel Supplies"));
    text = printedText(previews().last());
    EXPECT_TRUE(text.contains(QStringLiteral("Creditors Payments Journal")));
    EXPECT_TRUE(text.contains(money(cur("200.00"))));

    PrintCreditorsJournals(db, journal(true, 3, day, day));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Transaction], CompanyCode FROM rpt.CreditorsJournals")),
              QStringLiteral("J1|00"));
    EXPECT_TRUE(printedText(previews().last()).contains(QStringLiteral("Creditors Journal Entries")));
    EXPECT_EQ(previews().size(), 4);
}

// A From or To date that is no date is refused before anything runs: the
// From date's text first; no printer form, no preview, no work table.
TEST_F(JournalsTest, DatesThatAreNoDatesAreRefused)
{
    const QString good = shortDate(2024, 7, 3);
    const struct {
        QString from, to;
        const char *title, *text;
    } cases[] = {
            {QString(), good, "No From Date Specified", "You must specify a From Date to print for!"},
            {QStringLiteral("abc"), QStringLiteral("abc"), "No From Date Specified",
             "You must specify a From Date to print for!"},
            {good, QString(), "No To Date Specified", "You must specify a To Date to print for!"},
            {good, QStringLiteral("31/31/2024x"), "No To Date Specified", "You must specify a To Date to print for!"},
    };
    for (const auto &c : cases) {
        for (bool suppliers : {false, true}) {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect({QString::fromLatin1(c.title), vbOK, QString::fromLatin1(c.text), MsgIcon::Exclamation});
            if (suppliers)
                PrintCreditorsJournals(db, journal(true, 2, c.from, c.to));
            else
                PrintDebtorsJournals(db, journal(false, 2, c.from, c.to));
            EXPECT_TRUE(msg.done());
        }
    }
    EXPECT_EQ(printerForms, 0);
    EXPECT_TRUE(previews().isEmpty());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT name FROM rpt.sqlite_master WHERE name LIKE '%Journals'")).isNull());
}

// A cancelled printer choice shows the one-line refusal of the journals, opens
// no preview and leaves the next run free; a missing layout ends in the error
// handler's message, not in an exception.
TEST_F(JournalsTest, PrinterRefusalAndRunTimeErrors)
{
    printerTimer.stop();
    const QString day = shortDate(2024, 7, 3);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Printer Selection Error"), vbOK,
                    QStringLiteral("Unable to select the specified printer!"), MsgIcon::Exclamation});
        answerPrinterForm("btnCancel");
        PrintCreditorsJournals(db, journal(true, 2, day, day));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(previews().isEmpty());
    answerPrinterForm("btnOK");
    PrintDebtorsJournals(db, journal(false, 2, day, day));
    EXPECT_EQ(previews().size(), 1);

    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Report File Not Found"), vbOK);
    PrintDebtorsJournals(db, journal(false, 2, day, day));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(previews().size(), 1);
}

// A supplier missing from Creditors: its payment is left out of the payments
// journal (which prints the supplier's name), its journal entry is still listed
// (the journal entries need no supplier record); both journals take every branch.
TEST_F(JournalsTest, SupplierMissingFromCreditorsLeavesOnlyThePaymentsJournal)
{
    creditor("00", "000", "S001", "Steel Supplies");
    creditor("00", "001", "S002", "North Steel");
    const vb::Date d = vb::DateSerial(2024, 7, 10);
    row("CrsTrans", "00", "000", "S001", "CB", d, "PAY1", "200.00");
    row("CrsTrans", "00", "001", "S002", "CB", d, "PAY2", "50.00");
    row("CrsTrans", "00", "000", "GONE", "CB", d, "PAY9", "70.00");
    row("CrsTrans", "00", "001", "S002", "JN", d, "J2", "4.00");
    row("CrsTrans", "00", "000", "GONE", "JN", d, "J9", "9.00");
    const QString day = shortDate(2024, 7, 10);

    PrintCreditorsJournals(db, journal(true, 2, day, day));
    EXPECT_EQ(rows(QStringLiteral("SELECT CODE, [Transaction], LedgName FROM rpt.CreditorsJournals ORDER BY "
                                  "[Transaction]")),
              QStringLiteral("S001|PAY1|Steel Supplies;S002|PAY2|North Steel"));

    PrintCreditorsJournals(db, journal(true, 3, day, day));
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, [Transaction] FROM rpt.CreditorsJournals ORDER BY [Transaction]")),
              QStringLiteral("S002|J2;GONE|J9"));
    EXPECT_EQ(previews().size(), 2);
}

// Two suppliers' purchases posted through the non-stock entry under one
// reference on one day in one branch (a supplier's invoice number is its own,
// so two suppliers may use the same): each is listed with its own VAT, and the
// journal's VAT adds up to what the VAT-input account received. Matched by
// reference alone, each document took both documents' VAT lines.
TEST_F(JournalsTest, PurchasesOfTwoSuppliersUnderOneReferenceKeepTheirOwnVat)
{
    sql("UPDATE [Company Setup] SET DefaultVatInPut = '9500', DefaultCrsControl = '8000' WHERE CompanyCode = '00'");
    account(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("8000"), QStringLiteral("Creditors control"),
            QStringLiteral("LIABILITY"));
    account(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("9500"), QStringLiteral("VAT input"),
            QStringLiteral("ASSET"));
    account(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("5000"), QStringLiteral("Purchases"),
            QStringLiteral("EXPENSE"));
    creditor("00", "000", "S001", "Steel Supplies");
    creditor("00", "000", "S002", "Paper Mill");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    const vb::Date d = vb::DateSerial(2024, 7, 10);
    const auto post = [&](const char *supplier, const char *description, const char *total, const char *net) {
        NonStockEntry e;
        e.company = QStringLiteral("00");
        e.user = QStringLiteral("ANNA");
        e.supplier = QString::fromLatin1(supplier);
        e.branch = QStringLiteral("000");
        e.reference = QStringLiteral("1001");
        e.description = QString::fromLatin1(description);
        e.date = d;
        e.total = cur(total);
        e.lines = {{QStringLiteral("5000"), cur(net), 0}};
        e.vat = nonStockVat(e.total, e.lines);
        const NonStockResult r = postNonStock(*db, e);
        ASSERT_TRUE(r.posted) << (r.refusal.empty() ? std::string() : r.refusal[0].text.toStdString());
    };
    post("S001", "Steel plate", "115.00", "100.00");
    post("S002", "Copy paper", "23.00", "20.00");
    ASSERT_TRUE(booksHold(*db, before));
    EXPECT_EQ(rows(QStringLiteral("SELECT money_sum(Amount) FROM LedTrans WHERE Code = '9500'")), QStringLiteral("18"));

    // A supplier invoice of stock writes its ledger lines under the supplier's
    // code followed by the document's description.
    row("CrsTrans", "00", "000", "S001", "CI", d, "2002", "-57.50", 7, "Bolts");
    row("LedTrans", "00", "000", "9500", "CI", d, "2002", "7.50", 7, "S001Bolts");
    row("CrsTrans", "00", "000", "S002", "CI", d, "2002", "-11.50", 7, "Envelopes");
    row("LedTrans", "00", "000", "9500", "CI", d, "2002", "1.50", 7, "S002Envelopes");

    const QString day = shortDate(2024, 7, 10);
    PrintCreditorsJournals(db, journal(true, 0, day, day));
    EXPECT_EQ(rows(QStringLiteral("SELECT CrsTrans_CODE, [Transaction], CrsTrans_Amount, LedTrans_Amount FROM "
                                  "rpt.CreditorsJournals ORDER BY [Transaction], CrsTrans_CODE")),
              QStringLiteral("S001|1001|-115|15;S002|1001|-23|3;S001|2002|-57.5|7.5;S002|2002|-11.5|1.5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT money_sum(LedTrans_Amount) FROM rpt.CreditorsJournals")),
              rows(QStringLiteral("SELECT money_sum(Amount) FROM LedTrans WHERE Code = '9500'")));
}
