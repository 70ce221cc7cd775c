#pragma once
// The memo editor "Invoice Memo": one multi-line box with Print, Accept and
// Abort. Its Tag names the mode:
//  - "Invoice - CustomerStkNameSelect" / "Credit Note - CustomerStkNameSelect":
//    the description of the line being entered on that document (the default
//    instance); Accept writes it back (trimmed) and marks the line "Memo";
//  - "DebtorsInternalNotes" / "DebtorsStatementNotes": a customer's notes, a
//    new instance per opening, bound to the customer it was opened for (not to
//    whatever the master file shows later). Internal notes are kept exactly as
//    typed, whatever their length; statement notes are trimmed (255 at most).
//    A customer being edited by another clerk is not written over; notes
//    accepted as the editor opened them are not written back (another clerk's
//    save of them meanwhile stands).
// Print (internal notes only) stores the notes and prints the customer letter.

#include "ui/MdiChild.h"

#include <QPointer>
#include <cstdint>

class Invoice;
class QPlainTextEdit;
class QPushButton;
class Database;

// The customer whose notes an editor edits, taken when it opens.
struct CustomerNotesKey {
    QString companyCode;
    QString branchCode;
    QString code;
    std::int64_t id = 0; // Debtors.ID
    QString name;
};

class InvoiceMemo : public MdiChild {
    Q_OBJECT

public:
    enum class NotesField { Internal, Statement };

    explicit InvoiceMemo(QWidget *parent = nullptr);

    // The line description of a customer invoice or credit note (the default instance).
    static InvoiceMemo *openForLine(Invoice *document);
    // A customer's notes (a new instance each time); nullptr when the customer is gone.
    static InvoiceMemo *openCustomerNotes(std::shared_ptr<Database> db, const CustomerNotesKey &key, NotesField field);

    QString text() const;
    void setText(const QString &text);
    const CustomerNotesKey &customer() const { return m_customer; }

public slots:
    void Accept_Click();
    void Abort_Click();
    void PrintB_Click();

private:
    // The frame and the place a newly loaded editor takes.
    void placeOnLoad();
    // Writes the notes of the bound customer; false (after its message) when it could not.
    bool writeNotes();

    QPlainTextEdit *InvMemo = nullptr;
    QPushButton *PrintB = nullptr;
    QPushButton *AcceptButton = nullptr;
    QPushButton *AbortButton = nullptr;
    QPointer<Invoice> m_document;
    std::shared_ptr<Database> m_db;
    CustomerNotesKey m_customer;
    NotesField m_field = NotesField::Internal;
    QString m_openedText; // the customer's notes as the editor opened them
    int m_limit = 255;
};

// The customer letter (CustomerLetter layout) of one customer, to the printer
// chosen by the user, or to a PDF file when pdfPath is given (tests).
bool printCustomerLetter(Database &db, const CustomerNotesKey &customer, const QString &pdfPath = QString());
