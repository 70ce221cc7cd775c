#pragma once
// Bound forms: controls bound by field name to the current row of a Recordset,
// filled on every move, edits kept until the row is saved.
//
//  - Filling: after every move the bound controls show the current row (empty
//    when there is none) and `repositioned` is emitted, synchronously, before
//    the move call returns.
//  - Editing: a change of a bound control (by the user or by the form's code,
//    alike) marks its field edited; nothing is written yet. The
//    first edit of an existing row takes the row's edit lock (below).
//  - Saving: a row with edits is saved on a move, on close() and on save():
//    the Validate hook runs first (false cancels the save and the move); only
//    the edited fields are written, each converted from its control's text at
//    full precision (ui/FieldText.h). A display format (bind(..., {"Fixed"})) only shapes what
//    the control shows: an untouched field is never written back.
//  - Number boxes (a text box bound to a number field): a click into one
//    selects its text; left (ui/ControlEvents.h LostFocus) holding typed text
//    that is no number, it refuses with "Invalid Number" ("<its label> must be
//    a number!") and takes the focus back, its text selected. Left empty, a
//    number box bound to a NOT NULL column with a default saves that default.
//  - Read-only bindings show their field and never write it; setViewOnly(true)
//    locks every bound control.
//  - Moves past the ends stay on the first / last row (the data control's
//    BOF/EOF actions).
//
// Edit locks: while this program's session edits an existing row, the row is
// locked (db/sessions.h: RowLocks) on the first edit and released on save,
// cancel, move and close. A row locked by another session that is still live
// (Sessions::isLive) refuses the edit with error
// 3260 through HandleError's retry question (3186 when the conflict is found
// while saving); Yes tries again, No gives up the edit (the control shows the
// stored value again) or the save (the edits stay). Marks of dead sessions are
// ignored and removed. No transaction stays open while the user types.
// Without a session id (0), or in a database without the RecordLocks and
// Sessions tables, no marks are kept.
//
// Errors while saving (duplicate key, field too long, record locked) go through
// HandleError; Yes/Retry saves again, any other answer leaves the row unsaved
// with its edits, so the clerk can correct them. A row another clerk deleted
// (3167) cannot take its edits: after the message they are dropped, rowDeleted
// is emitted and the move or close goes on.

// (moc cannot read the C++20 library headers these pull in; it needs none of them.)
#ifndef Q_MOC_RUN
#include "db/recordset.h"
#include "value/variant.h"
#endif

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Database;
class QLineEdit;
class QWidget;

// How a control is bound.
struct BindingOptions {
    QString displayFormat; // a vb::Format pattern for showing the value ("" = general)
    bool readOnly = false; // shown only, never written
    bool ownNumberCheck = false; // the form refuses a typed number that is no number itself, with its own message
};

class RecordBinder : public QObject {
    Q_OBJECT

public:
    // Why a save is attempted (the Validate hook's action).
    enum class SaveReason { Move, AddNew, Close, Save };

    using BindOptions = BindingOptions;

    // The recordset is not owned; it must outlive the binder or be replaced first.
    explicit RecordBinder(Recordset *recordset = nullptr, QObject *parent = nullptr);
    // Releases a held edit lock; unsaved edits are dropped (forms call close()).
    ~RecordBinder() override;

    Recordset *recordset() const { return m_rs; }
    // Binds to another recordset (reopened lists): edits are dropped, the lock
    // released, the controls filled from its current row and repositioned
    // emitted. With no recordset (nullptr) the controls are emptied and nothing
    // is emitted: no row is shown, so no handler has a row to read.
    void setRecordset(Recordset *recordset);
    // A window's teardown (its destructor, before the recordset goes): the
    // recordset is forgotten, the lock released (a failure ignored) and the
    // edits dropped; no control is touched and nothing is emitted, so none of
    // the window's handlers runs while it goes and nothing can throw.
    void detach() noexcept;

    // Binding: QLineEdit, QCheckBox, QComboBox, QDateEdit / QDateTimeEdit,
    // QSpinBox / QDoubleSpinBox, QPlainTextEdit, QTextEdit and QLabel (always
    // read-only). The field is found by name, ignoring case.
    void bind(QWidget *control, const QString &field, const BindOptions &options = {});
    void bindReadOnly(QWidget *control, const QString &field, const QString &displayFormat = QString());
    void unbind(QWidget *control);
    QStringList boundFields() const;
    // The control bound to a field (the first one, the name ignoring case); nullptr when none.
    QWidget *boundControl(const QString &field) const;

    // Locks every bound control (read-only boxes, disabled check and combo boxes).
    void setViewOnly(bool viewOnly);
    bool isViewOnly() const { return m_viewOnly; }

    using ValidateHook = std::function<bool(SaveReason reason)>;
    void setValidateHook(ValidateHook hook) { m_validate = std::move(hook); }
    // What else a save writes (a record the Validate hook found missing): run
    // in one transaction with the row's write, before it, so a write refused
    // leaves neither. A hook that throws refuses the save as the row's write would.
    void setWriteHook(std::function<void()> hook) { m_writeWith = std::move(hook); }
    // What else the insert of a new row writes once the row has its key (rows
    // kept under a provisional key moved to the row's): run in one transaction
    // with the row's write, after it, given the new row's bookmark; a hook that
    // throws refuses the save and leaves neither.
    void setInsertHook(std::function<void(Bookmark inserted)> hook) { m_insertWith = std::move(hook); }

    // The session whose marks this binder keeps (0: none, the default of
    // setDefaultSessionId, which the login sets once for the program).
    static void setDefaultSessionId(std::int64_t sessionId);
    static std::int64_t defaultSessionId();
    void setSessionId(std::int64_t sessionId) { m_sessionId = sessionId; }
    std::int64_t sessionId() const { return m_sessionId; }
    // The table named in the marks (default: the table of the recordset's fields).
    void setLockTable(const QString &table) { m_lockTable = table; }
    QString lockTable() const;
    // True while this binder holds the edit lock of the current row.
    bool holdsLock() const { return m_lockedRow != 0; }

    // The location text errors are reported from (default "<parent name> Data1").
    void setErrorLocation(const QString &location) { m_location = location; }

    // Moves, saving first. False when the save was refused (the row stays current).
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool moveTo(Bookmark bookmark);
    // Any other positioning (a find, a seek) after saving; then fills and emits.
    bool reposition(const std::function<void(Recordset &)> &move);
    // Fills the controls from the current row and emits repositioned (after the
    // recordset was positioned by other code). Edits are dropped.
    void refresh();

    // Starts a new row: saves, then clears the controls (fields show their
    // defaults); the row is inserted by the next save.
    bool addNew();
    // Saves the row's edits. True when saved or nothing was edited.
    bool save();
    // Drops the edits, shows the stored row again and releases the lock.
    void cancel();
    // Saves and releases the lock; false when the save was refused.
    bool close();

    bool isDirty() const { return !m_dirtyControls.isEmpty() || !m_values.isEmpty() || m_adding; }
    bool isAdding() const { return m_adding; }
    // Writes a value into the row buffer (as an edit of the field).
    bool setValue(const QString &field, const Variant &value);
    // The field's value as it would be saved now (the edit, else the stored value).
    Variant value(const QString &field);

signals:
    void repositioned();
    void dirtyChanged(bool dirty);
    void saved();
    // The row being saved had been deleted by another clerk: the handler's
    // message was shown, the edits dropped, and the move or close went on.
    void rowDeleted();

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        BindOptions options;
    };
    Binding *bindingFor(const QObject *control);
    bool isNumberField(const QString &field) const;
    void markNumberBox(const Binding &b);
    void watchNumberBox(QLineEdit *box);
    void checkNumberBox(QLineEdit *box);
    // "Invalid Number", naming the box by its label, and the focus back in it
    // with its text selected; a box refused already with the same text (left,
    // then saved without leaving it) is not named a second time.
    void refuseNumberBox(QLineEdit *box, const QString &field);
    void onControlChanged(QObject *control);
    bool beginEdit();
    bool locksKept();
    bool acquireLock(std::int64_t rowid, long errorNumber);
    void checkLock(std::int64_t rowid, long errorNumber, bool insert);
    void releaseLock();
    void fill();
    void fillControl(Binding &b, const Variant &value);
    void applyLocks();
    bool saveRow(SaveReason reason);
    bool moveWith(const std::function<void(Recordset &)> &move);
    bool hasCurrentRow() const;
    // The control's content as a value of its field; nullopt when it is none.
    std::optional<Variant> controlValue(const Binding &b) const;
    void setClean();
    QString location() const;

    Recordset *m_rs = nullptr;
    std::vector<Binding> m_bindings;
    QList<QPointer<QWidget>> m_dirtyControls;
    QHash<QString, Variant> m_values; // fields written with setValue, by lower-case name
    bool m_adding = false;
    bool m_filling = false;
    bool m_viewOnly = false;
    // The number box last refused and the text it was refused with.
    QPointer<QLineEdit> m_refusedBox;
    QString m_refusedText;
    ValidateHook m_validate;
    std::function<void()> m_writeWith;
    std::function<void(Bookmark)> m_insertWith;
    std::int64_t m_sessionId = 0;
    QString m_lockTable;
    std::int64_t m_lockedRow = 0;
    Database *m_lockDb = nullptr;
    bool m_dbHasLocks = false;
    QString m_location;
};
