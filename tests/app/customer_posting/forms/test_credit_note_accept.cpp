// The customer credit note accepted on the document form: Accept hands the
// credit note to the open-item allocation window, which posts it with the
// allocation the user made. Until that window exists a stand-in plays its part
// with an AllocationResult value; the posting is the program's own.

#include "customer_posting/forms/accept_fixture.h"

#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

using namespace posting;

TEST_F(DocumentAcceptTest, AcceptHandsTheCreditNoteToTheAllocationWhichPostsItWithItsAllocation)
{
    // An open invoice of 100.00 for C1.
    const QString invoice = postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 100, 0, 0)}));
    const std::int64_t invoiceId = scalar("SELECT ID FROM DrsTrans WHERE [Transaction] = ?", {invoice}).toLongLong();

    // The allocation window's part: the whole credit in the current bucket,
    // 100.00 of it against the invoice, then the posting.
    std::optional<CreditNoteHandOver> handed;
    setCreditNoteAllocator([&](const CreditNoteHandOver &h) {
        handed = h;
        AllocationResult a;
        a.buckets[0] = h.amount;
        a.rows = {{invoiceId, cur("-100")}};
        a.markAllCleared = true;
        a.period = h.period;
        auto poster = DocumentPosters::make(DocumentKind::CustomerCreditNote, PrimaryDBPtr());
        ASSERT_TRUE(poster);
        const PostCheck c = poster->check(h.form->model());
        ASSERT_FALSE(c.refused());
        const PostResult r = poster->post(h.form->model(), {}, a, std::nullopt);
        ASSERT_TRUE(r.posted()) << (r.refusal.empty() ? std::string() : r.refusal.front().text.toStdString());
        h.posted(*r.outcome);
    });

    // The printing area's part: the credit note just posted is printed under its own number.
    QStringList printed;
    setInvoicePrinter([&](const QString &company, const QString &branch, const QString &number, const QString &copyKind,
                          bool, const QString &kindWord, int) {
        printed << company + QLatin1Char(' ') + branch + QLatin1Char(' ') + number + QLatin1Char(' ') + copyKind +
                           QLatin1Char(' ') + kindWord;
        return QString();
    });

    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(SetUpDocumentForm(DocumentKind::CustomerCreditNote));
    Invoice *form = documentForm(DocumentKind::CustomerCreditNote);
    ASSERT_NE(form, nullptr);
    type(form, "CodeSelect", QStringLiteral("C1"));
    type(form, "InvDate", QStringLiteral("4/15/2024"));
    type(form, "StkCodeSelect", QStringLiteral("A1"));
    type(form, "Supplied", QStringLiteral("1"));
    type(form, "SellPrice", QStringLiteral("100"));
    leave(form->findChild<QLineEdit *>(QStringLiteral("Total")));
    const Currency total = form->model().totals.total;
    ASSERT_GE(total, cur("100"));

    msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
    form->Accept_Click();
    EXPECT_TRUE(msg.done());

    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->amount, -total);
    EXPECT_EQ(handed->period, 4);
    EXPECT_EQ(handed->agingTag, QStringLiteral("CustCreditNote"));
    EXPECT_EQ(row("SELECT InvNo, OverAllTotal FROM InvoiceHistDetails WHERE DocType = 'CN'"),
              QStringLiteral("CRN42|") + (-total).toString());
    EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?", {invoiceId}), QStringLiteral("-100|4"));
    EXPECT_EQ(row("SELECT Amount, Paid, PeriodCleared FROM DrsTrans WHERE Type = 'CN'"),
              (-total).toString() + QLatin1Char('|') + total.toString() + QStringLiteral("|4"));
    EXPECT_EQ(printed, QStringList({QStringLiteral("00 000 CRN42 Original Credit Note")}));
    EXPECT_EQ(documentForm(DocumentKind::CustomerCreditNote), nullptr); // the posted credit note's window has gone
    expectBooks();
}
