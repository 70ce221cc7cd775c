#pragma once
// The customer document form on the posting tests' company, opened as the
// program opens it (primary database, current company and user, all rights,
// the customer posters registered), and helpers that type into its controls
// the way a user does (the text, then leaving the control).

#include "customer_posting/posting_fixture.h"
#include "ui/testing/close_forms.h"

#include "customer_posting/core/CustomerDocumentPoster.h"
#include "invoicing/core/DocumentPosters.h"
#include "invoicing/forms/Invoice.h"
#include "invoicing/forms/InvoiceSetup.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"

#include "db/workspace.h"
#include "errors/message_sink.h"
#include "ui/FormRegistry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTableView>

namespace posting {

inline void leave(QWidget *control)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &out);
}

inline void type(QWidget *form, const char *name, const QString &text)
{
    if (auto *combo = form->findChild<QComboBox *>(QString::fromLatin1(name))) {
        combo->setEditText(text);
        leave(combo);
        return;
    }
    auto *edit = form->findChild<QLineEdit *>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
    leave(edit);
}

// Types one stock line (code, quantity supplied, price) and stores it in the grid.
inline void typeLine(QWidget *form, const QString &code, const QString &supplied, const QString &price)
{
    type(form, "StkCodeSelect", code);
    type(form, "Supplied", supplied);
    type(form, "SellPrice", price);
    leave(form->findChild<QLineEdit *>(QStringLiteral("Total")));
}

// The pick lists a clerk has out (shown, for some other caller) before a step,
// and which of them the step then puts away (minimised) or leaves out.
inline void bringOutPickLists(std::initializer_list<PickListKind> kinds)
{
    for (PickListKind kind : kinds) {
        CustPickList *list = pickListInstance(kind);
        ASSERT_NE(list, nullptr);
        list->showFor(QStringLiteral("SomeoneElse"));
        ASSERT_FALSE(list->isMinimised());
    }
}

inline void expectPickListsPutAway(std::initializer_list<std::pair<PickListKind, bool>> minimised)
{
    for (const auto &[kind, away] : minimised) {
        SCOPED_TRACE(int(kind));
        CustPickList *list = pickList(kind);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->isMinimised(), away);
    }
    // Their window-state changes are delivered while the database is open.
    QCoreApplication::processEvents();
}

// Sits in front of the scripted answers (made after them) and notes, for
// every box shown, its title and the current cell (row,column) of a grid then.
class GridCellWatch final : public MessageSink {
public:
    explicit GridCellWatch(QTableView *grid) : m_grid(grid), m_next(setMessageSink(this)) {}
    ~GridCellWatch() override { setMessageSink(m_next); }
    GridCellWatch(const GridCellWatch &) = delete;
    GridCellWatch &operator=(const GridCellWatch &) = delete;

    int show(const MsgRequest &box) override
    {
        const QModelIndex cell = m_grid->currentIndex();
        seen << QStringLiteral("%1 %2,%3").arg(box.title).arg(cell.row()).arg(cell.column());
        return m_next->show(box);
    }
    std::optional<QString> input(const InputRequest &box) override { return m_next->input(box); }

    QStringList seen;

private:
    QTableView *m_grid;
    MessageSink *m_next;
};

} // namespace posting

class DocumentAcceptTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        db.reset();
        OpenDatabases::openPrimary(tempPath(QStringLiteral("company.db")));
        db = PrimaryDBPtr();
        takeBooks();
        programState().CurrentCompanyCode = QStringLiteral("00");
        programState().CurrentUserName = QStringLiteral("CLERK");
        programState().UserRights = allRightsString();
        registerCustomerDocumentPosters();
    }
    void TearDown() override
    {
        setCreditNoteAllocator({});
        setInvoicePrinter({});
        DocumentPosters::set(DocumentKind::CustomerInvoice, {});
        DocumentPosters::set(DocumentKind::CustomerCreditNote, {});
        tavtest::deleteLoadedForms();
        db.reset();
        OpenDatabases::closeAll();
        MainWorkspace().closeAll();
        programState().reset();
        PostingTest::TearDown();
    }
};
