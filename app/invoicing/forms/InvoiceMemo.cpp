#include "invoicing/forms/InvoiceMemo.h"

#include "invoicing/forms/Invoice.h"
#include "invoicing/keys.h"
#include "invoicing/messages.h"

#include "base/tav_error.h"
#include "db/criteria.h"
#include "db/database.h"
#include "db/sessions.h"
#include "db/transaction.h"
#include "errors/handle_error.h"
#include "report/report_job.h"
#include "ui/FormRegistry.h"
#include "ui/RecordBinder.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace keys::invoicing;

namespace {

QString lineTag(const Invoice *document) { return document->caption() + DescriptionMenuSuffix.toString(); }

// True when another live session holds the edit lock of the customer's row.
bool lockedByAnother(Database &db, std::int64_t rowId)
{
    return RowLocks::kept(db) &&
           RowLocks::otherHolder(db, QStringLiteral("Debtors"), rowId, RecordBinder::defaultSessionId()) != 0;
}

} // namespace

InvoiceMemo::InvoiceMemo(QWidget *parent) : MdiChild(InvoiceMemoForm.toString(), parent)
{
    setCaption(QStringLiteral("Invoice Memo"));
    setFormFont(this, 7.8, true);
    auto *v = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    PrintB = new QPushButton(QStringLiteral("Print"), this);
    PrintB->setObjectName(QStringLiteral("PrintB"));
    AcceptButton = new QPushButton(QStringLiteral("Accept"), this);
    AcceptButton->setObjectName(QStringLiteral("Accept"));
    AbortButton = new QPushButton(QStringLiteral("Abort"), this);
    AbortButton->setObjectName(QStringLiteral("Abort"));
    buttons->addWidget(PrintB);
    buttons->addStretch(1);
    buttons->addWidget(AcceptButton);
    buttons->addWidget(AbortButton);
    v->addLayout(buttons);
    InvMemo = new QPlainTextEdit(this);
    InvMemo->setObjectName(QStringLiteral("InvMemo"));
    // Tab goes on to the buttons, as from every other box; it types no tab into the memo.
    InvMemo->setTabChangesFocus(true);
    v->addWidget(InvMemo, 1);
    connect(PrintB, &QPushButton::clicked, this, &InvoiceMemo::PrintB_Click);
    connect(AcceptButton, &QPushButton::clicked, this, &InvoiceMemo::Accept_Click);
    connect(AbortButton, &QPushButton::clicked, this, &InvoiceMemo::Abort_Click);
    // The line and statement modes keep to their field's size as the user types.
    connect(InvMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_limit <= 0) return;
        const QString t = InvMemo->toPlainText();
        if (t.size() > m_limit) {
            QSignalBlocker block(InvMemo);
            InvMemo->setPlainText(t.left(m_limit));
            InvMemo->moveCursor(QTextCursor::End);
        }
    });
    resize(twipsToPixels(7488), twipsToPixels(3024));
}

void InvoiceMemo::placeOnLoad()
{
    // A small fixed window without minimise or maximise button, in the middle
    // of the main window (at its own height: the internal notes' is taller).
    setFormFrame(this, FormBorder::FixedSingle, FrameButtons::None);
    centreInMainWindow(this);
}

QString InvoiceMemo::text() const { return InvMemo->toPlainText(); }
void InvoiceMemo::setText(const QString &text) { InvMemo->setPlainText(text); }

InvoiceMemo *InvoiceMemo::openForLine(Invoice *document)
{
    if (!document || !isCustomerKind(document->kind())) return nullptr;
    const bool loaded = !FormRegistry::global().isOpen(InvoiceMemoForm.toString());
    auto *memo = FormRegistry::global().instance<InvoiceMemo>(InvoiceMemoForm.toString());
    memo->m_document = document;
    memo->m_limit = 255;
    memo->setText(document->entryLine().description);
    memo->setTag(lineTag(document));
    memo->setCaption(QStringLiteral("Invoice Memo"));
    memo->PrintB->hide(); // Print belongs to the internal notes only
    memo->showForm();
    if (loaded) memo->placeOnLoad();
    return memo;
}

InvoiceMemo *InvoiceMemo::openCustomerNotes(std::shared_ptr<Database> db, const CustomerNotesKey &key, NotesField field)
{
    const QString column =
            field == NotesField::Internal ? QStringLiteral("InternalNotes") : QStringLiteral("StatementNotes");
    Statement st(*db, QStringLiteral("SELECT InternalNotes, StatementNotes FROM Debtors WHERE CompanyCode = ? AND "
                                     "BranchCode = ? AND Code = ?"));
    st.bindAll({Variant(key.companyCode), Variant(key.branchCode), Variant(key.code)});
    if (!st.step()) {
        Msg::show(InvoicingMessages::notesCustomerMissing(key.code));
        return nullptr;
    }
    const QString notes = st.value(field == NotesField::Internal ? 0 : 1).toText();
    auto *memo = FormRegistry::global().create<InvoiceMemo>();
    memo->m_db = std::move(db);
    memo->m_customer = key;
    memo->m_field = field;
    if (field == NotesField::Internal) {
        memo->m_limit = 0; // no limit: the notes are kept whole
        memo->resize(memo->width(), twipsToPixels(7000));
        memo->PrintB->show();
        memo->setTag(MemoDebtorsInternalNotes.toString());
        memo->setCaption(QStringLiteral("Internal Notes - ") + key.name);
    } else {
        memo->m_limit = 255;
        memo->PrintB->hide();
        memo->setTag(MemoDebtorsStatementNotes.toString());
        memo->setCaption(QStringLiteral("Statement Notes - ") + key.name);
    }
    memo->setText(field == NotesField::Internal ? notes : notes.trimmed());
    memo->m_openedText = memo->text();
    Q_UNUSED(column);
    memo->showForm();
    memo->placeOnLoad();
    return memo;
}

bool InvoiceMemo::writeNotes()
{
    if (!m_db) return false;
    Database &db = *m_db;
    const bool internal = m_field == NotesField::Internal;
    const Variant value = internal ? Variant(text()) : Variant(NonBlankText(Variant(text())));
    try {
        Transaction t(db);
        const Variant id =
                db.scalar(QStringLiteral("SELECT ID FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? "
                                         "AND Code = ?"),
                          {Variant(m_customer.companyCode), Variant(m_customer.branchCode), Variant(m_customer.code)});
        if (id.isNull()) {
            t.rollback();
            Msg::show(InvoicingMessages::notesCustomerMissing(m_customer.code));
            return false;
        }
        if (lockedByAnother(db, id.toLongLong())) {
            t.rollback();
            Msg::show(InvoicingMessages::notesLocked(m_customer.code));
            return false;
        }
        // Notes left as the editor opened them are not written back: another
        // clerk's save of them meanwhile stands.
        if (text() != m_openedText)
            db.execute(
                    internal ? QStringLiteral("UPDATE Debtors SET InternalNotes = ? WHERE CompanyCode = ? AND "
                                              "BranchCode = ? AND Code = ?")
                             : QStringLiteral("UPDATE Debtors SET StatementNotes = ? WHERE CompanyCode = ? AND "
                                              "BranchCode = ? AND Code = ?"),
                    {value, Variant(m_customer.companyCode), Variant(m_customer.branchCode), Variant(m_customer.code)});
        t.commit();
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Invoice Memo"));
        return false;
    }
    return true;
}

void InvoiceMemo::Accept_Click()
{
    const QString mode = tag();
    if (m_document && mode == lineTag(m_document)) {
        m_document->setEntryDescriptionFromMemo(NonBlankText(Variant(text())));
    } else if (mode == MemoDebtorsInternalNotes || mode == MemoDebtorsStatementNotes) {
        if (!writeNotes()) return; // the editor stays open with its text
    }
    setTag(QString());
    formWindow(this)->close();
}

void InvoiceMemo::Abort_Click()
{
    const MsgRequest q = InvoicingMessages::abortInvoiceMemo();
    if (!Msg::question(q.title, q.text)) return;
    setTag(QString());
    formWindow(this)->close();
}

void InvoiceMemo::PrintB_Click()
{
    if (tag() != MemoDebtorsInternalNotes) return;
    if (!writeNotes()) return;
    printCustomerLetter(*m_db, m_customer);
}
