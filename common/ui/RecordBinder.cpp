#include "ui/RecordBinder.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/sessions.h"
#include "db/transaction.h"
#include "errors/error_texts.h"
#include "errors/handle_error.h"
#include "base/tav_error.h"
#include "errors/trap.h"
#include "base/product.h"
#include "ui/ControlEvents.h"
#include "ui/FieldText.h"
#include "ui/msg.h"
#include "value/locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QSpinBox>
#include <QTextEdit>

#include <optional>

namespace {

std::int64_t g_defaultSessionId = 0;

// The row was deleted (by another clerk) since it was read.
constexpr long kRecordDeleted = 3167;

// Only a Retry/Yes answer tries again; every other answer leaves the step (an
// edit lock refused, a save not done) without ending the program.
TrapAction retryOrLeave(int code) { return code == ErrorCode::Retry ? TrapAction::Retry : TrapAction::Leave; }

} // namespace

RecordBinder::RecordBinder(Recordset *recordset, QObject *parent)
        : QObject(parent), m_rs(recordset), m_sessionId(g_defaultSessionId)
{}

RecordBinder::~RecordBinder() { detach(); }

void RecordBinder::setDefaultSessionId(std::int64_t sessionId) { g_defaultSessionId = sessionId; }

std::int64_t RecordBinder::defaultSessionId() { return g_defaultSessionId; }

QString RecordBinder::location() const
{
    if (!m_location.isEmpty()) return m_location;
    if (parent() && !parent()->objectName().isEmpty()) return parent()->objectName() + QStringLiteral(" Data1");
    return QStringLiteral("RecordBinder ") + lockTable();
}

QString RecordBinder::lockTable() const
{
    if (!m_lockTable.isEmpty() || !m_rs || !m_rs->isOpen()) return m_lockTable;
    for (int i = 0; i < m_rs->fieldCount(); ++i) {
        const QString t = m_rs->field(i).sourceTable();
        if (!t.isEmpty()) return t;
    }
    return m_rs->name();
}

void RecordBinder::setRecordset(Recordset *recordset)
{
    releaseLock();
    setClean();
    m_rs = recordset;
    for (const Binding &b : m_bindings) markNumberBox(b);
    fill();
    if (m_rs) emit repositioned();
}

void RecordBinder::detach() noexcept
{
    try {
        releaseLock();
    } catch (...) {
        // A mark that cannot be removed now is ignored once this session ends.
    }
    m_rs = nullptr;
    m_dirtyControls.clear();
    m_values.clear();
    m_adding = false;
}

// ------------------------------------------------------------------- binding

bool RecordBinder::isNumberField(const QString &field) const
{
    if (!m_rs || !m_rs->isOpen()) return false;
    const int index = m_rs->fieldIndex(field);
    if (index < 0) return false;
    switch (m_rs->field(index).fieldType()) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        return true;
    default:
        return false;
    }
}

void RecordBinder::markNumberBox(const Binding &b)
{
    // A text box bound to a number field is a number box: a click into it selects its text.
    auto *box = qobject_cast<QLineEdit *>(b.control.data());
    if (!box || !isNumberField(b.field)) return;
    NumberBoxClick::install(box);
    watchNumberBox(box);
}

void RecordBinder::watchNumberBox(QLineEdit *box)
{
    // One check per box, however often its recordset is replaced.
    static const char *const kWatched = "_tav_binder_number_check";
    if (box->property(kWatched).toBool()) return;
    box->setProperty(kWatched, true);
    onLostFocus(box, [this, box = QPointer<QLineEdit>(box)] { if (box) checkNumberBox(box); }, this);
}

namespace {

// What the clerk reads beside a box: its label's caption (access-key marks
// dropped), else its accessible name, else the field's name.
QString binderBoxCaption(const QLineEdit *box, const QString &field)
{
    if (const QWidget *window = box->window())
        for (const QLabel *l : window->findChildren<QLabel *>())
            if (l->buddy() == box) {
                QString caption = l->text();
                caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
                caption = caption.trimmed();
                if (!caption.isEmpty()) return caption;
            }
    if (!box->accessibleName().isEmpty()) return box->accessibleName();
    return field;
}

} // namespace

void RecordBinder::checkNumberBox(QLineEdit *box)
{
    // Only a number the clerk typed is checked: a stored one always reads.
    if (m_filling || m_viewOnly || !m_rs || !m_rs->isOpen() || box->isReadOnly()) return;
    const Binding *b = bindingFor(box);
    if (!b || b->options.readOnly || b->options.ownNumberCheck || m_rs->fieldIndex(b->field) < 0) return;
    if (!m_dirtyControls.contains(QPointer<QWidget>(box)) || controlValue(*b)) return;
    refuseNumberBox(box, b->field);
}

void RecordBinder::refuseNumberBox(QLineEdit *box, const QString &field)
{
    // One action, one box: a click on Exit leaves the box (refused, named)
    // and saves at once. The refusal is remembered until the program is idle
    // again, so a later save (the arrows, Exit) names the box once more.
    const bool named = m_refusedBox == box && m_refusedText == box->text();
    if (!named)
        Msg::show(QStringLiteral("Invalid Number"), binderBoxCaption(box, field) + QStringLiteral(" must be a number!"),
                  MsgIcon::Exclamation, MsgButtons::OK);
    if (!m_refusedBox) QTimer::singleShot(0, this, [this] { m_refusedBox = nullptr; });
    m_refusedBox = box;
    m_refusedText = box->text();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    // The refusal runs inside the box's focus change: the box's own handling
    // of that change (a line edit drops its selection as it loses the focus)
    // comes after it, so the text is selected again once the change is done,
    // and the corrected number the clerk types replaces it.
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus()) box->selectAll();
    });
}

RecordBinder::Binding *RecordBinder::bindingFor(const QObject *control)
{
    for (Binding &b : m_bindings)
        if (b.control && b.control.data() == control) return &b;
    return nullptr;
}

void RecordBinder::bind(QWidget *control, const QString &field, const BindOptions &options)
{
    if (!control) return;
    unbind(control);
    Binding b{control, field, options};
    if (qobject_cast<QLabel *>(control)) b.options.readOnly = true;
    m_bindings.push_back(b);
    markNumberBox(b);

    auto changed = [this, control] { onControlChanged(control); };
    if (auto *w = qobject_cast<QLineEdit *>(control))
        connect(w, &QLineEdit::textChanged, this, changed);
    else if (auto *w = qobject_cast<QCheckBox *>(control))
        connect(w, &QCheckBox::toggled, this, changed);
    else if (auto *w = qobject_cast<QComboBox *>(control))
        connect(w, &QComboBox::currentTextChanged, this, changed);
    else if (auto *w = qobject_cast<QDateTimeEdit *>(control))
        connect(w, &QDateTimeEdit::dateTimeChanged, this, changed);
    else if (auto *w = qobject_cast<QSpinBox *>(control))
        connect(w, &QSpinBox::valueChanged, this, changed);
    else if (auto *w = qobject_cast<QDoubleSpinBox *>(control))
        connect(w, &QDoubleSpinBox::valueChanged, this, changed);
    else if (auto *w = qobject_cast<QPlainTextEdit *>(control))
        connect(w, &QPlainTextEdit::textChanged, this, changed);
    else if (auto *w = qobject_cast<QTextEdit *>(control))
        connect(w, &QTextEdit::textChanged, this, changed);
    connect(control, &QObject::destroyed, this, [this](QObject *o) {
        std::erase_if(m_bindings, [&](const Binding &x) { return !x.control || x.control.data() == o; });
    });

    applyLocks();
    if (m_rs && m_rs->isOpen()) {
        m_filling = true;
        Binding &added = m_bindings.back();
        Variant v = Variant::null();
        if (hasCurrentRow() && m_rs->fieldIndex(field) >= 0) v = m_rs->value(field);
        fillControl(added, v);
        m_filling = false;
    }
}

void RecordBinder::bindReadOnly(QWidget *control, const QString &field, const QString &displayFormat)
{
    BindOptions o;
    o.displayFormat = displayFormat;
    o.readOnly = true;
    bind(control, field, o);
}

void RecordBinder::unbind(QWidget *control)
{
    if (!bindingFor(control)) return;
    disconnect(control, nullptr, this, nullptr);
    std::erase_if(m_bindings, [&](const Binding &b) { return !b.control || b.control.data() == control; });
    m_dirtyControls.removeAll(QPointer<QWidget>(control));
}

QWidget *RecordBinder::boundControl(const QString &field) const
{
    for (const Binding &b : m_bindings)
        if (b.control && b.field.compare(field, Qt::CaseInsensitive) == 0) return b.control.data();
    return nullptr;
}

QStringList RecordBinder::boundFields() const
{
    QStringList out;
    for (const Binding &b : m_bindings)
        if (b.control) out.append(b.field);
    return out;
}

void RecordBinder::setViewOnly(bool viewOnly)
{
    m_viewOnly = viewOnly;
    applyLocks();
}

void RecordBinder::applyLocks()
{
    for (Binding &b : m_bindings) {
        QWidget *c = b.control.data();
        if (!c) continue;
        const bool locked = m_viewOnly || b.options.readOnly;
        if (auto *w = qobject_cast<QLineEdit *>(c))
            w->setReadOnly(locked);
        else if (auto *w = qobject_cast<QAbstractSpinBox *>(c))
            w->setReadOnly(locked);
        else if (auto *w = qobject_cast<QPlainTextEdit *>(c))
            w->setReadOnly(locked);
        else if (auto *w = qobject_cast<QTextEdit *>(c))
            w->setReadOnly(locked);
        else if (qobject_cast<QCheckBox *>(c) || qobject_cast<QComboBox *>(c))
            c->setEnabled(!locked);
    }
}

// ------------------------------------------------------------------- filling

bool RecordBinder::hasCurrentRow() const
{
    return m_rs && m_rs->isOpen() && !m_rs->eof() && !m_rs->bof() && m_rs->absolutePosition() >= 0;
}

void RecordBinder::fillControl(Binding &b, const Variant &value)
{
    QWidget *c = b.control.data();
    if (!c) return;
    if (auto *w = qobject_cast<QLineEdit *>(c)) {
        w->setText(fieldValueText(value, b.options.displayFormat));
    } else if (auto *w = qobject_cast<QLabel *>(c)) {
        w->setText(fieldValueText(value, b.options.displayFormat));
    } else if (auto *w = qobject_cast<QCheckBox *>(c)) {
        bool on = false;
        if (!value.isNull() && !value.isEmpty()) {
            try {
                on = value.toBool();
            } catch (const TavError &) {
                on = false;
            }
        }
        w->setChecked(on);
    } else if (auto *w = qobject_cast<QComboBox *>(c)) {
        const QString text = fieldValueText(value, b.options.displayFormat);
        if (w->isEditable())
            w->setEditText(text);
        else
            w->setCurrentIndex(w->findText(text));
    } else if (auto *w = qobject_cast<QDateTimeEdit *>(c)) {
        if (value.isDate()) {
            w->setDateTime(value.get<vb::Date>()->toQDateTime());
        } else {
            // No date: the box shows its blank minimum.
            if (w->specialValueText().isEmpty()) w->setSpecialValueText(QStringLiteral(" "));
            w->setDateTime(w->minimumDateTime());
        }
    } else if (auto *w = qobject_cast<QSpinBox *>(c)) {
        w->setValue(value.isNull() || value.isEmpty() ? 0 : int(value.toLongLong()));
    } else if (auto *w = qobject_cast<QDoubleSpinBox *>(c)) {
        w->setValue(value.isNull() || value.isEmpty() ? 0.0 : value.toDouble());
    } else if (auto *w = qobject_cast<QPlainTextEdit *>(c)) {
        w->setPlainText(fieldValueText(value, b.options.displayFormat));
    } else if (auto *w = qobject_cast<QTextEdit *>(c)) {
        w->setPlainText(fieldValueText(value, b.options.displayFormat));
    }
}

void RecordBinder::fill()
{
    m_filling = true;
    const bool current = hasCurrentRow();
    for (Binding &b : m_bindings) {
        if (!b.control) continue;
        Variant v = Variant::null();
        if (current && m_rs->fieldIndex(b.field) >= 0) v = m_rs->value(b.field);
        if (m_adding && m_rs && m_rs->fieldIndex(b.field) >= 0) {
            const Variant &d = m_rs->field(b.field).defaultValue();
            v = d.isEmpty() ? Variant::null() : d;
        }
        fillControl(b, v);
    }
    m_filling = false;
}

void RecordBinder::setClean()
{
    const bool was = isDirty();
    m_dirtyControls.clear();
    m_values.clear();
    m_adding = false;
    if (was) emit dirtyChanged(false);
}

void RecordBinder::refresh()
{
    releaseLock();
    setClean();
    fill();
    emit repositioned();
}

// ------------------------------------------------------------------- editing

void RecordBinder::onControlChanged(QObject *control)
{
    // A refused box whose text changes (typed, or filled again) is refused anew.
    if (m_refusedBox && m_refusedBox.data() == control) m_refusedBox = nullptr;
    if (m_filling) return;
    Binding *b = bindingFor(control);
    if (!b || b->options.readOnly || m_viewOnly) return;
    if (!m_rs || !m_rs->isOpen()) return;
    if (!m_adding && !hasCurrentRow()) return;
    if (!m_adding && !holdsLock() && !isDirty()) {
        if (!beginEdit()) {
            // The edit is refused: the control shows the stored value again.
            m_filling = true;
            fillControl(*b, m_rs->fieldIndex(b->field) >= 0 ? m_rs->value(b->field) : Variant::null());
            m_filling = false;
            return;
        }
    }
    const bool was = isDirty();
    QPointer<QWidget> p(static_cast<QWidget *>(b->control.data()));
    if (!m_dirtyControls.contains(p)) m_dirtyControls.append(p);
    if (!was) emit dirtyChanged(true);
}

bool RecordBinder::setValue(const QString &field, const Variant &value)
{
    if (!m_rs || !m_rs->isOpen() || m_viewOnly) return false;
    if (m_rs->fieldIndex(field) < 0) throwTavError(3265, field);
    if (!m_adding && !hasCurrentRow()) throwTavError(3021, m_rs->name());
    if (!m_adding && !holdsLock() && !isDirty() && !beginEdit()) return false;
    const bool was = isDirty();
    m_values.insert(field.toLower(), value);
    // A bound control of the field shows the new value.
    m_filling = true;
    for (Binding &b : m_bindings)
        if (b.control && b.field.compare(field, Qt::CaseInsensitive) == 0) fillControl(b, value);
    m_filling = false;
    if (!was) emit dirtyChanged(true);
    return true;
}

Variant RecordBinder::value(const QString &field)
{
    auto it = m_values.constFind(field.toLower());
    if (it != m_values.constEnd()) return it.value();
    for (const QPointer<QWidget> &c : m_dirtyControls) {
        const Binding *b = bindingFor(c.data());
        if (b && b->field.compare(field, Qt::CaseInsensitive) == 0) {
            if (const std::optional<Variant> v = controlValue(*b)) return *v;
        }
    }
    if (!m_rs || !m_rs->isOpen()) return Variant::null();
    if (m_adding) {
        const Variant &d = m_rs->field(field).defaultValue();
        return d.isEmpty() ? Variant::null() : d;
    }
    return hasCurrentRow() ? m_rs->value(field) : Variant::null();
}

std::optional<Variant> RecordBinder::controlValue(const Binding &b) const
{
    QWidget *c = b.control.data();
    const Field &f = m_rs->field(b.field);
    const FieldTextRule rule = FieldTextRule::of(f);
    if (auto *w = qobject_cast<QCheckBox *>(c)) {
        const bool on = w->isChecked();
        switch (f.fieldType()) {
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
            return Variant(on ? -1 : 0);
        default:
            return Variant(on);
        }
    }
    if (auto *w = qobject_cast<QDateTimeEdit *>(c)) {
        if (!w->specialValueText().isEmpty() && w->dateTime() == w->minimumDateTime()) return Variant::null();
        if (w->displayedSections() & QDateTimeEdit::TimeSections_Mask) return Variant(vb::Date(w->dateTime()));
        return Variant(vb::Date(w->date()));
    }
    if (auto *w = qobject_cast<QSpinBox *>(c)) return fieldValueFromText(QString::number(w->value()), rule);
    if (auto *w = qobject_cast<QDoubleSpinBox *>(c)) {
        if (f.fieldType() == FieldType::Double || f.fieldType() == FieldType::Single) return Variant(w->value());
        return fieldValueFromText(Locale::qlocale().toString(w->value(), 'f', w->decimals()), rule);
    }
    QString text;
    if (auto *w = qobject_cast<QLineEdit *>(c))
        text = w->text();
    else if (auto *w = qobject_cast<QComboBox *>(c))
        text = w->currentText();
    else if (auto *w = qobject_cast<QPlainTextEdit *>(c))
        text = w->toPlainText();
    else if (auto *w = qobject_cast<QTextEdit *>(c))
        text = w->toPlainText();
    // A number beyond what the field holds is refused as one that is no number.
    std::optional<Variant> value = fieldValueFromText(text, rule);
    if (value && !fitsFieldRange(*value, rule.type)) return std::nullopt;
    // An emptied number box bound to a column that always holds a figure (NOT
    // NULL, with a default) stands for that default (a budget cleared is no
    // budget): Null would be refused as a compulsory field left out.
    if (value && value->isNull() && isNumberField(b.field) && f.required() && !f.defaultValue().isEmpty() &&
        !f.defaultValue().isNull())
        return f.defaultValue();
    return value;
}

// ------------------------------------------------------------------- locking

void RecordBinder::checkLock(std::int64_t rowid, long errorNumber, bool insert)
{
    Database &db = m_rs->database();
    const QString table = lockTable();
    const std::int64_t other = insert ? RowLocks::take(db, table, rowid, m_sessionId)
                                      : RowLocks::otherHolder(db, table, rowid, m_sessionId);
    if (other != 0) throw TavError(errorNumber, errorDescription(errorNumber), table);
}

bool RecordBinder::acquireLock(std::int64_t rowid, long errorNumber)
{
    TrapPolicy policy;
    policy.action = retryOrLeave;
    return trap(
                   location(), [&] { checkLock(rowid, errorNumber, true); }, policy) == TrapResult::Done;
}

bool RecordBinder::locksKept()
{
    if (m_sessionId == 0 || !m_rs || !m_rs->isOpen() || lockTable().isEmpty()) return false;
    // A database without the mark table (reports, history) keeps no marks.
    Database *db = &m_rs->database();
    if (db != m_lockDb) {
        m_lockDb = db;
        m_dbHasLocks = RowLocks::kept(*db);
    }
    return m_dbHasLocks;
}

bool RecordBinder::beginEdit()
{
    if (!locksKept()) return true;
    const std::int64_t rowid = m_rs->bookmark();
    if (!acquireLock(rowid, 3260)) return false;
    m_lockedRow = rowid;
    return true;
}

void RecordBinder::releaseLock()
{
    if (m_lockedRow == 0) return;
    const std::int64_t rowid = m_lockedRow;
    m_lockedRow = 0;
    if (!m_rs || !m_rs->isOpen()) return;
    try {
        RowLocks::release(m_rs->database(), lockTable(), rowid, m_sessionId);
    } catch (const TavError &) {
        // A mark that cannot be removed now is ignored once this session ends.
    }
}

// -------------------------------------------------------------------- saving

bool RecordBinder::saveRow(SaveReason reason)
{
    if (!isDirty()) return true;
    if (!m_rs || !m_rs->isOpen()) return false;
    if (m_validate && !m_validate(reason)) return false;

    // Every edited field converted before anything is written.
    std::vector<std::pair<QString, Variant>> values;
    for (const QPointer<QWidget> &c : m_dirtyControls) {
        const Binding *b = bindingFor(c.data());
        if (!b || b->options.readOnly || m_rs->fieldIndex(b->field) < 0) continue;
        if (m_values.contains(b->field.toLower())) continue;
        const std::optional<Variant> v = controlValue(*b);
        if (!v) {
            // A number box names itself (once: the same text refused as the box
            // was left on the way here is not refused twice); another control
            // has no such check of its own.
            if (auto *box = qobject_cast<QLineEdit *>(b->control.data()); box && isNumberField(b->field)) {
                refuseNumberBox(box, b->field);
                return false;
            }
            Msg::show(product::Title.toString(), QStringLiteral("Data type conversion error."), MsgIcon::Exclamation,
                      MsgButtons::OK);
            if (b->control) b->control->setFocus(Qt::OtherFocusReason);
            return false;
        }
        values.emplace_back(b->field, *v);
    }
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) values.emplace_back(it.key(), it.value());
    // A money field cannot hold a figure past its range (a quantity typed so
    // large that the line's value passes it): the save is refused and the row
    // keeps its edits, before the engine's overflow, which ends the program.
    for (const auto &[field, v] : values) {
        const int index = m_rs->fieldIndex(field);
        if (index < 0 || v.isNull() || m_rs->field(index).fieldType() != FieldType::Currency) continue;
        bool overflows = false;
        try {
            (void)v.toCurrency();
        } catch (const TavError &e) {
            overflows = e.number() == 6;
        }
        if (overflows) {
            Msg::show(amountTooLarge(QStringLiteral("The row has not been saved.")));
            return false;
        }
    }

    const bool adding = m_adding;
    long failure = 0;
    TrapPolicy policy;
    policy.action = retryOrLeave;
    policy.rollback = [this] {
        if (m_rs->editMode() != EditMode::None) m_rs->cancelUpdate();
    };
    policy.onError = [&failure](const TavError &e) { failure = e.number(); };
    const TrapResult r = trap(
            location(),
            [&] {
                std::optional<Transaction> together;
                if (m_writeWith || (adding && m_insertWith)) together.emplace(m_rs->database());
                if (!adding) {
                    // Someone else may have marked the row since (or no mark was taken).
                    if (locksKept()) checkLock(m_rs->bookmark(), 3186, false);
                    m_rs->edit();
                } else {
                    m_rs->addNew();
                }
                for (const auto &[field, v] : values) m_rs->field(field).setValue(v);
                if (m_writeWith) m_writeWith();
                m_rs->update();
                if (adding && m_insertWith) m_insertWith(m_rs->lastModified());
                if (together) together->commit();
            },
            policy);
    if (r != TrapResult::Done && failure == kRecordDeleted && !adding) {
        // Another clerk deleted the row: its edits have nowhere to go. After the
        // handler's message they are dropped and the move or close goes on.
        releaseLock();
        setClean();
        emit rowDeleted();
        return true;
    }
    if (r != TrapResult::Done) return false;

    if (adding) m_rs->setBookmark(m_rs->lastModified());
    releaseLock();
    setClean();
    fill();
    emit saved();
    return true;
}

bool RecordBinder::save()
{
    if (!saveRow(SaveReason::Save)) return false;
    return true;
}

void RecordBinder::cancel()
{
    releaseLock();
    setClean();
    fill();
}

bool RecordBinder::close()
{
    if (!saveRow(SaveReason::Close)) return false;
    releaseLock();
    return true;
}

bool RecordBinder::addNew()
{
    if (!saveRow(SaveReason::AddNew)) return false;
    releaseLock();
    m_adding = true;
    fill();
    emit dirtyChanged(true);
    return true;
}

// -------------------------------------------------------------------- moving

bool RecordBinder::moveWith(const std::function<void(Recordset &)> &move)
{
    if (!m_rs || !m_rs->isOpen()) return false;
    if (!saveRow(SaveReason::Move)) return false;
    releaseLock();
    setClean();
    move(*m_rs);
    // The data control's BOF/EOF actions: stay on the first / last row.
    if (m_rs->totalCount() > 0) {
        if (m_rs->eof())
            m_rs->moveLast();
        else if (m_rs->bof())
            m_rs->moveFirst();
    }
    fill();
    emit repositioned();
    return true;
}

bool RecordBinder::moveFirst()
{
    return moveWith([](Recordset &rs) { rs.moveFirst(); });
}
bool RecordBinder::moveLast()
{
    return moveWith([](Recordset &rs) { rs.moveLast(); });
}
bool RecordBinder::moveNext()
{
    return moveWith([](Recordset &rs) {
        if (!rs.eof()) rs.moveNext();
    });
}
bool RecordBinder::movePrevious()
{
    return moveWith([](Recordset &rs) {
        if (!rs.bof()) rs.movePrevious();
    });
}
bool RecordBinder::moveTo(Bookmark bookmark)
{
    return moveWith([bookmark](Recordset &rs) { rs.setBookmark(bookmark); });
}
bool RecordBinder::reposition(const std::function<void(Recordset &)> &move) { return moveWith(move); }
