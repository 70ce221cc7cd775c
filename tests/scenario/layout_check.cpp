#include "layout_check.h"

#include "widgets.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemDelegate>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <optional>
#include <typeinfo>

namespace scenario {

namespace {

// A label may be this many pixels lower than its text before the text counts
// as cut (a label drawn exactly one font height tall shows its letters whole).
constexpr int kHeightSlack = 3;

QString describe(const QRect &r) { return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()); }

// The widest line of a text, in the widget's font.
int textWidth(const QWidget *w, const QString &text)
{
    const QFontMetrics fm(w->font());
    int width = 0;
    for (const QString &line : text.split(u'\n')) width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

int textHeight(const QWidget *w, const QString &text)
{
    const QFontMetrics fm(w->font());
    return int(text.count(u'\n')) * fm.lineSpacing() + fm.height();
}

// The top-level window that holds the MDI area (the program's main window), if it is up.
QWidget *mainWindow()
{
    QWidget *best = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (w->findChild<QMdiArea *>() && (!best || w->width() * w->height() > best->width() * best->height()))
            best = w;
    }
    return best;
}

// Controls whose inner parts are the control's own business (a spin box's
// editor, a combo box's button, a grid's cells): checked as one piece.
bool isLeafControl(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QCalendarWidget *>(w) || qobject_cast<const QMenuBar *>(w);
}

// A text that reads as a date or a figure: digits with only separators and
// signs (as "28/12/2026", "-1 060.00", "12:30").
bool isDateOrFigureText(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^[-+(]?[0-9][0-9 .,:/()%-]*$"));
    return figure.match(text.trimmed()).hasMatch();
}

// A short code (a unit as "each", a branch, a type): one word of a few
// letters, or the text of a box made for a few characters. A box that shows
// part of it ("ach" of "each") shows a different word.
constexpr int kShortCode = 8;
bool isShortWord(const QString &text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t.size() <= kShortCode && !t.contains(u' ');
}
bool isShortCode(const QLineEdit *edit, const QString &text)
{
    return isShortWord(text) || (!text.trimmed().isEmpty() && edit->maxLength() <= kShortCode);
}

// A date, a figure or a short code in a line edit wider than the room it
// shows it in: the edit scrolls it and the clerk sees part of it ("60.00" of
// "1 060.00", "ach" of "each"). A longer name or description scrolled in its
// box is the box's ordinary way.
std::optional<QString> cutEditText(const QLineEdit *edit)
{
    const QString text = edit->displayText();
    if (text.isEmpty() || (!isDateOrFigureText(text) && !isShortCode(edit, text))) return std::nullopt;
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (edit->isReadOnly()) opt.state |= QStyle::State_ReadOnly;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                                   .marginsRemoved(edit->textMargins());
    // The edit keeps 2 px either side of its text and 1 px for its cursor.
    const int room = contents.width() - 2 * 2;
    const int need = edit->fontMetrics().horizontalAdvance(text) + 1;
    if (need > room)
        return QStringLiteral("text \"%1\" needs %2 px, it shows %3 px of text").arg(text).arg(need).arg(room);
    return std::nullopt;
}

// The text of a control that the clerk reads as its caption, and whether it is cut.
std::optional<QString> cutText(const QWidget *w)
{
    QStyle *style = w->style();
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty()) return std::nullopt;
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            if (need > label->height() + kHeightSlack)
                return QStringLiteral("the label's text \"%1\" needs %2 px of height, the label is %3 px high")
                        .arg(label->text())
                        .arg(need)
                        .arg(label->height());
            return std::nullopt;
        }
        // The label's own measure of its text, with its font, margins, indent and frame.
        const QSize need = label->sizeHint();
        if (need.width() > label->width())
            return QStringLiteral("the label's text \"%1\" needs %2 px, the label is %3 px wide")
                    .arg(label->text())
                    .arg(need.width())
                    .arg(label->width());
        if (need.height() > label->height() + kHeightSlack)
            return QStringLiteral("the label's text \"%1\" needs %2 px of height, the label is %3 px high")
                    .arg(label->text())
                    .arg(need.height())
                    .arg(label->height());
        return std::nullopt;
    }
    if (auto *button = qobject_cast<const QPushButton *>(w)) {
        const QString text = withoutMnemonic(button->text());
        if (text.isEmpty()) return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        if (button->isDefault() || button->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &opt, button);
        int need = textWidth(button, text);
        if (!button->icon().isNull()) need += button->iconSize().width() + 4;
        if (need > contents.width() - margin)
            return QStringLiteral("the button's text \"%1\" needs %2 px, the button shows %3 px of text")
                    .arg(text)
                    .arg(need)
                    .arg(contents.width() - margin);
        if (textHeight(button, text) > contents.height() + kHeightSlack)
            return QStringLiteral("the button's text \"%1\" needs %2 px of height, the button shows %3 px")
                    .arg(text)
                    .arg(textHeight(button, text))
                    .arg(contents.height());
        return std::nullopt;
    }
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
        const auto *button = static_cast<const QAbstractButton *>(w);
        const QString text = withoutMnemonic(button->text());
        if (text.isEmpty()) return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        const bool check = qobject_cast<const QCheckBox *>(w);
        const QRect contents = style->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
        if (textWidth(button, text) > contents.width())
            return QStringLiteral("the %1's text \"%2\" needs %3 px, it shows %4 px of text")
                    .arg(check ? QStringLiteral("check box") : QStringLiteral("option button"), text)
                    .arg(textWidth(button, text))
                    .arg(contents.width());
        if (textHeight(button, text) > button->height() + kHeightSlack)
            return QStringLiteral("the %1's text \"%2\" needs %3 px of height, it is %4 px high")
                    .arg(check ? QStringLiteral("check box") : QStringLiteral("option button"), text)
                    .arg(textHeight(button, text))
                    .arg(button->height());
        return std::nullopt;
    }
    if (auto *edit = qobject_cast<const QLineEdit *>(w)) {
        if (const auto cut = cutEditText(edit)) return QStringLiteral("the text box's %1").arg(*cut);
        return std::nullopt;
    }
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) {
        // The spin box's (a date edit's) own editor shows its text.
        const auto *edit = spin->findChild<const QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        if (!edit) return std::nullopt;
        if (const auto cut = cutEditText(edit)) return QStringLiteral("the %1's %2").arg(qobject_cast<const QDateTimeEdit *>(w) ? QStringLiteral("date box") : QStringLiteral("spin box"), *cut);
        return std::nullopt;
    }
    if (auto *group = qobject_cast<const QGroupBox *>(w)) {
        if (group->title().isEmpty()) return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = group->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (group->isFlat()) opt.features |= QStyleOptionFrame::Flat;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        if (label.right() > group->rect().right() || label.left() < 0)
            return QStringLiteral("the frame's title \"%1\" needs %2 px, the frame is %3 px wide")
                    .arg(withoutMnemonic(group->title()))
                    .arg(label.width())
                    .arg(group->width());
        return std::nullopt;
    }
    return std::nullopt;
}

// A cell's text that is a date or a figure: its value is a date, or its text
// holds digits with only separators and signs (as "28/12/2026", "-1 060.00").
bool isDateOrFigure(const QModelIndex &index, const QString &text)
{
    const QVariant value = index.data(Qt::EditRole);
    const auto type = value.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) return true;
    return isDateOrFigureText(text);
}

// A grid that shows all it holds (no sideways scroll bar, as the date picker's
// days): every visible cell's text fits its cell, with the margins the item
// painter keeps.
std::optional<QString> cutCell(const QAbstractItemView *view)
{
    if (!view->model()) return std::nullopt;
    // A grid that scrolls sideways may cut a long description short (it shows
    // "..."), never a date, a figure or a short code: a column narrower than
    // its formatted dates or amounts, or a unit's "ea...", misleads.
    const bool showsAll = view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    const QAbstractItemModel *model = view->model();
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QRect shown = view->viewport()->rect();
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
            const QModelIndex index = model->index(r, c, view->rootIndex());
            const QRect cell = view->visualRect(index);
            if (cell.isEmpty() || !shown.intersects(cell)) continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || (!showsAll && !isDateOrFigure(index, text) && !isShortWord(text))) continue;
            QFont font = view->font();
            if (const QVariant f = index.data(Qt::FontRole); f.isValid()) font = f.value<QFont>();
            int need = QFontMetrics(font).horizontalAdvance(text) + margin;
            // A delegate of the program's own draws the cell its own way: the
            // room it asks for is the room its text needs.
            const QAbstractItemDelegate *delegate = view->itemDelegateForIndex(index);
            if (delegate && typeid(*delegate) != typeid(QStyledItemDelegate) && typeid(*delegate) != typeid(QItemDelegate)) {
                QStyleOptionViewItem opt;
                opt.initFrom(view);
                opt.font = font;
                opt.fontMetrics = QFontMetrics(font);
                opt.rect = cell;
                need = delegate->sizeHint(opt, index).width();
            }
            if (need > cell.width())
                return QStringLiteral("the cell at row %1, column %2 shows \"%3\" in %4 px, its text needs %5 px")
                        .arg(r)
                        .arg(c)
                        .arg(text)
                        .arg(cell.width())
                        .arg(need);
        }
    return std::nullopt;
}

// The headings of a grid's columns shown (any grid, whether it scrolls or
// not): each heading's text fits its section, with the margins the header
// keeps, in bold where the header marks the selected columns' headings so.
std::optional<QString> cutHeading(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model) return std::nullopt;
    for (const QHeaderView *header : view->findChildren<const QHeaderView *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (header->orientation() != Qt::Horizontal || !header->isVisible()) continue;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int shown = header->viewport()->width();
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section)) continue;
            const int at = header->sectionViewportPosition(section);
            const int size = header->sectionSize(section);
            if (size <= 0 || at + size <= 0 || at >= shown) continue;
            const QString text = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty()) continue;
            QFont font = header->font();
            if (const QVariant f = model->headerData(section, Qt::Horizontal, Qt::FontRole); f.isValid())
                font = f.value<QFont>();
            // The header elides the heading to its room inside the margins,
            // measured in its own font; a heading drawn bold (its column
            // selected) runs on into the right margin up to the section's edge.
            QFont bold = font;
            bold.setBold(true);
            const QFontMetrics fm(font), fmBold(bold);
            // A header that wraps its headings needs room for the longest
            // word across, and for the lines the heading wraps into down.
            Qt::Alignment align = header->defaultAlignment();
            if (const QVariant a = model->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole); a.isValid())
                align = Qt::Alignment(a.toInt());
            const bool wraps = (int(align) & Qt::TextWordWrap) != 0;
            int need = 0;
            for (const QString &line : text.split(wraps ? QRegularExpression(QStringLiteral("\\s+")) : QRegularExpression(QStringLiteral("\n")))) {
                need = std::max(need, fm.horizontalAdvance(line) + 2 * margin);
                if (header->highlightSections()) need = std::max(need, fmBold.horizontalAdvance(line) + margin);
            }
            if (wraps && need <= size) {
                const int high = fmBold.boundingRect(QRect(0, 0, size - 2 * margin, 10000), int(Qt::TextWordWrap), text).height() + 2 * margin;
                if (high > header->height() + kHeightSlack)
                    return QStringLiteral("the heading of column %1 \"%2\" needs %3 px of height, the heading is %4 px high")
                            .arg(section)
                            .arg(text)
                            .arg(high)
                            .arg(header->height());
            }
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                need += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
            if (need > size)
                return QStringLiteral("the heading of column %1 \"%2\" needs %3 px, the column is %4 px wide")
                        .arg(section)
                        .arg(text)
                        .arg(need)
                        .arg(size);
        }
    }
    return std::nullopt;
}

// Controls may share this many pixels each way before they count as overlapping.
constexpr int kOverlapSlack = 2;

// The controls a clerk clicks or types into: buttons, boxes, lists, grids.
bool isInputControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w);
}

bool isPushButton(const QWidget *w) { return qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w); }

// The input controls of a form shown (a control's own inner parts, as a
// combo box's editor, are the control's), with where they lie in the form.
using ExemptFn = std::function<bool(const QWidget *)>;
void collectInputControls(const QWidget *parent, const QWidget *form, const ExemptFn &exempt,
                          QList<std::pair<const QWidget *, QRect>> &out)
{
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisible() || exempt(w)) continue;
        if (isInputControl(w)) out.append({w, QRect(w->mapTo(form, QPoint(0, 0)), w->size())});
        if (!isLeafControl(w)) collectInputControls(w, form, exempt, out);
    }
}

// Two controls of one form lying over each other where one is a button: the
// one on top hides part of the other, and a click meant for one reaches the other.
QStringList overlappingButtons(const QWidget *form, const ExemptFn &exempt)
{
    QList<std::pair<const QWidget *, QRect>> controls;
    collectInputControls(form, form, exempt, controls);
    QStringList out;
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const auto &[a, ra] = controls[i];
            const auto &[b, rb] = controls[j];
            if (!isPushButton(a) && !isPushButton(b)) continue;
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            // A pixel or two shared where designed sizes were rounded to
            // pixels (a column of buttons each one pixel into the next) hides nothing a clerk reads.
            const QRect both = ra.intersected(rb);
            if (both.width() <= kOverlapSlack || both.height() <= kOverlapSlack) continue;
            out << QStringLiteral("the control %1 (%2) and the control %3 (%4) overlap (%5)")
                           .arg(widgetPath(a), describe(ra), widgetPath(b), describe(rb), describe(both));
        }
    return out;
}

// Where a label's text is painted, in the form: its words, not the whole
// label (a label is often wider than its text, and a button may stand in the
// empty part). None for a label showing no text.
std::optional<QRect> labelTextRect(const QLabel *label, const QWidget *form)
{
    QString text = label->text();
    if (text.trimmed().isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return std::nullopt;
    if (label->buddy()) text.remove(QLatin1Char('&'));
    const QRect contents = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect painted = label->fontMetrics().boundingRect(contents, flags, text).intersected(label->rect());
    if (painted.isEmpty()) return std::nullopt;
    return painted.translated(label->mapTo(form, QPoint(0, 0)));
}

void collectLabels(const QWidget *parent, const ExemptFn &exempt, QList<const QLabel *> &out)
{
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisible() || exempt(w)) continue;
        if (auto *label = qobject_cast<const QLabel *>(w)) out.append(label);
        if (!isLeafControl(w)) collectLabels(w, exempt, out);
    }
}

// A label's text lying over a button or a box: the control hides words of
// it, or the words lie over the control the clerk clicks or types into.
// Grids and text areas are left out: a note shown over an empty grid is
// put there on purpose.
QStringList labelsOverControls(const QWidget *form, const ExemptFn &exempt)
{
    QList<std::pair<const QWidget *, QRect>> controls;
    collectInputControls(form, form, exempt, controls);
    QList<const QLabel *> labels;
    collectLabels(form, exempt, labels);
    QStringList out;
    for (const QLabel *label : labels) {
        const std::optional<QRect> text = labelTextRect(label, form);
        if (!text) continue;
        for (const auto &[control, rc] : controls) {
            if (qobject_cast<const QAbstractItemView *>(control) || qobject_cast<const QPlainTextEdit *>(control) ||
                qobject_cast<const QTextEdit *>(control))
                continue;
            if (control->isAncestorOf(label) || label->isAncestorOf(control)) continue;
            const QRect both = text->intersected(rc);
            if (both.width() <= kOverlapSlack || both.height() <= kOverlapSlack) continue;
            out << QStringLiteral("the text of the label %1 (%2) lies over the control %3 (%4)")
                           .arg(widgetPath(label), describe(*text), widgetPath(control), describe(rc));
        }
    }
    return out;
}

// The caption in an MDI frame's title bar: cut when the style gives its label less room than the text needs.
std::optional<QString> cutCaption(const QMdiSubWindow *sub)
{
    const QString caption = windowCaption(sub);
    if (caption.isEmpty() || sub->isMaximized() || sub->isMinimized()) return std::nullopt;
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.text = caption;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = int(sub->windowState());
    opt.subControls = QStyle::SC_All;
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(0, 0, sub->width(), height);
    const QRect label = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, sub);
    const int need = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption);
    if (need > label.width())
        return QStringLiteral("the caption \"%1\" needs %2 px, the title bar shows %3 px of it")
                .arg(caption)
                .arg(need)
                .arg(label.width());
    return std::nullopt;
}

// A window the program opened by itself (the login's diary) lying over a
// button of the main menu, where the main window's inside has room for both
// side by side or one above the other: the button it covers.
std::optional<QString> coveredMenuButton(const QMdiSubWindow *sub)
{
    QMdiArea *area = sub->mdiArea();
    if (!area || sub->isMinimized() || sub->isMaximized()) return std::nullopt;
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    const QMdiSubWindow *menu = nullptr;
    for (const QMdiSubWindow *s : stack)
        if (s == sub) break;
        else if (s->widget() && s->widget()->objectName() == QLatin1String("TaMainMenu") && s->isVisible() &&
                 !s->isMinimized())
            menu = s;
    if (!menu) return std::nullopt;
    const QSize inside = area->viewport()->size();
    const bool room = menu->width() + sub->width() <= inside.width() || menu->height() + sub->height() <= inside.height();
    if (!room) return std::nullopt;
    for (const QAbstractButton *b : menu->widget()->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(menu->widget())) continue;
        const QRect r(b->mapTo(area->viewport(), QPoint(0, 0)), b->size());
        if (sub->geometry().intersects(r))
            return QStringLiteral("it covers the main menu's button %1 (%2), though the main window's inside (%3x%4) "
                                  "has room for both")
                    .arg(widgetPath(b), describe(r))
                    .arg(inside.width())
                    .arg(inside.height());
    }
    return std::nullopt;
}

// A window placed beside the one that opened it (a pick list beside the
// master file) lying over a box or button of that window, where the main
// window's inside has room for both side by side or one above the other: the
// control it covers.
std::optional<QString> coveredCallerControl(const QMdiSubWindow *sub)
{
    QMdiArea *area = sub->mdiArea();
    if (!area || !sub->widget() || sub->isMinimized() || sub->isMaximized()) return std::nullopt;
    const auto *caller = qvariant_cast<QObject *>(sub->widget()->property("tavPlacedBeside"));
    if (!caller) return std::nullopt;
    // The caller as the area holds it now, beneath this window.
    const QMdiSubWindow *by = nullptr;
    for (const QMdiSubWindow *s : area->subWindowList(QMdiArea::StackingOrder))
        if (s == sub) break;
        else if (s->widget() == caller && s->isVisible() && !s->isMinimized()) by = s;
    if (!by) return std::nullopt;
    const QSize inside = area->viewport()->size();
    QList<std::pair<const QWidget *, QRect>> controls;
    collectInputControls(by->widget(), by->widget(), [](const QWidget *) { return false; }, controls);
    QList<QRect> places;
    const QWidget *covered = nullptr;
    for (const auto &[control, place] : controls) {
        places << QRect(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        if (!covered && sub->geometry().intersects(places.last())) covered = control;
    }
    if (!covered) return std::nullopt;
    // A place inside the area where it would cover none: if there is one,
    // there is one whose edges lie on the area's or on the controls' edges.
    const QSize own = sub->size();
    QList<int> xs{0, inside.width() - own.width()}, ys{0, inside.height() - own.height()};
    for (const QRect &p : std::as_const(places)) {
        xs << p.right() + 1 << p.left() - own.width();
        ys << p.bottom() + 1 << p.top() - own.height();
    }
    for (int x : xs)
        for (int y : ys) {
            if (x < 0 || y < 0 || x + own.width() > inside.width() || y + own.height() > inside.height()) continue;
            const QRect r(QPoint(x, y), own);
            if (std::none_of(places.cbegin(), places.cend(), [&r](const QRect &p) { return r.intersects(p); }))
                return QStringLiteral("it covers the control %1 of the window %2 it was placed beside, though it "
                                      "covers none at %3,%4 in the main window's inside (%5x%6)")
                        .arg(widgetPath(covered), widgetPath(by->widget()))
                        .arg(x)
                        .arg(y)
                        .arg(inside.width())
                        .arg(inside.height());
        }
    return std::nullopt;
}

// A minimised window's icon bar (a pick list put away) lying over a box,
// button, list or grid of a window shown normally beneath it.
std::optional<QString> overlappedIconBar(const QMdiSubWindow *sub)
{
    QMdiArea *area = sub->mdiArea();
    if (!area || sub->isMinimized() || sub->isMaximized()) return std::nullopt;
    // The icon bars lying above it.
    QList<const QMdiSubWindow *> above;
    bool reached = false;
    for (const QMdiSubWindow *s : area->subWindowList(QMdiArea::StackingOrder))
        if (s == sub) reached = true;
        else if (reached && s->isVisible() && s->isMinimized() && s->geometry().intersects(sub->geometry())) above << s;
    if (above.isEmpty()) return std::nullopt;
    QList<std::pair<const QWidget *, QRect>> controls;
    collectInputControls(sub->widget(), sub->widget(), [](const QWidget *) { return false; }, controls);
    for (const auto &[control, place] : controls) {
        const QRect r(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        for (const QMdiSubWindow *icon : std::as_const(above))
            if (icon->geometry().intersects(r))
                return QStringLiteral("the icon bar of the minimised window \"%1\" (%2) lies over its control %3 (%4)")
                        .arg(windowCaption(icon), describe(icon->geometry()), widgetPath(control), describe(r));
    }
    return std::nullopt;
}

// "the window "<caption>" (<path>)": an MDI frame is named by its form, as scripts name it.
QString layoutWindowName(const QWidget *window)
{
    auto *frame = qobject_cast<const QMdiSubWindow *>(window);
    const QWidget *named = frame && frame->objectName().isEmpty() && frame->widget() ? frame->widget() : window;
    return QStringLiteral("the window \"%1\" (%2)").arg(windowCaption(window), widgetPath(named));
}

} // namespace

void LayoutCheck::except(const QString &path, const QString &where)
{
    m_exceptions << Exception{path.split(u'.'), where.isEmpty() ? path : where};
}

QStringList LayoutCheck::unusedExceptions() const
{
    QStringList out;
    for (const Exception &e : m_exceptions)
        if (!e.hidFault) out << e.where;
    return out;
}

void LayoutCheck::setOpenedByItself(QWidget *window)
{
    m_openedByItself.removeAll(nullptr);
    if (!m_openedByItself.contains(window)) m_openedByItself << window;
}

bool LayoutCheck::exempt(const QWidget *w) const
{
    for (qsizetype i = 0; i < m_exceptions.size(); ++i) {
        if (i == m_ignored) continue;
        const QStringList &segs = m_exceptions[i].path;
        if (matchesPath(w, segs)) return true;
        if (auto *sub = qobject_cast<const QMdiSubWindow *>(w); sub && sub->widget() && matchesPath(sub->widget(), segs))
            return true;
        if (segs.size() == 1 && (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w)) &&
            windowCaption(w) == segs.first())
            return true;
    }
    return false;
}

bool LayoutCheck::isCheckedWindow(const QWidget *w)
{
    if (!w->isVisible() || w->objectName().startsWith(QLatin1String("_scenario"))) return false;
    if (qobject_cast<const QMdiSubWindow *>(w)) return true;
    if (!w->isWindow()) return false;
    const Qt::WindowType t = w->windowType();
    return t != Qt::Popup && t != Qt::ToolTip && t != Qt::Desktop;
}

QStringList LayoutCheck::faults(QWidget *window) const
{
    QStringList out = allFaults(window);
    // An exception not yet seen hiding a fault: the checks again without it.
    for (qsizetype i = 0; i < m_exceptions.size(); ++i) {
        if (m_exceptions[i].hidFault) continue;
        m_ignored = i;
        const qsizetype without = allFaults(window).size();
        m_ignored = -1;
        if (without > out.size()) m_exceptions[i].hidFault = true;
    }
    // A window far too small puts every control outside it: the first few say enough.
    constexpr int kMost = 6;
    if (out.size() > kMost) {
        const qsizetype more = out.size() - kMost;
        out.resize(kMost);
        out << QStringLiteral("%1: and %2 more faults").arg(layoutWindowName(window)).arg(more);
    }
    return out;
}

QStringList LayoutCheck::allFaults(QWidget *window) const
{
    QStringList out;
    if (exempt(window)) return out;
    const QString name = layoutWindowName(window);

    // Where it lies.
    QWidget *form = window;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window)) {
        form = sub->widget();
        if (sub->mdiArea() && !sub->isMaximized()) {
            const QRect area = sub->mdiArea()->viewport()->rect();
            if (!area.contains(sub->geometry()))
                out << QStringLiteral("%1 is not wholly inside the main window: it is %2, the main window's inside is %3")
                               .arg(name, describe(sub->geometry()), describe(area));
        }
        if (const auto cut = cutCaption(sub)) out << QStringLiteral("%1: %2").arg(name, *cut);
        if (m_openedByItself.contains(window))
            if (const auto covered = coveredMenuButton(sub)) out << QStringLiteral("%1: %2").arg(name, *covered);
        if (const auto covered = coveredCallerControl(sub)) out << QStringLiteral("%1: %2").arg(name, *covered);
        if (const auto icon = overlappedIconBar(sub)) out << QStringLiteral("%1: %2").arg(name, *icon);
    } else {
        QWidget *main = mainWindow();
        QRect area;
        QString where;
        if (main && main != window) {
            area = QRect(main->mapToGlobal(QPoint(0, 0)), main->size());
            where = QStringLiteral("the main window's inside");
        } else if (window->screen()) {
            area = window->screen()->availableGeometry();
            where = QStringLiteral("the screen");
        }
        const QRect frame = window->frameGeometry();
        if (!area.isEmpty() && !area.contains(frame))
            out << QStringLiteral("%1 is not wholly inside %2: it is %3, %2 is %4")
                           .arg(name, where, describe(frame), describe(area));
    }
    if (!form) return out;

    // At least as large as its contents.
    if (form->layout() && form->layout()->isEnabled()) {
        const QSize need = form->minimumSizeHint();
        if (need.isValid() && (form->width() < need.width() || form->height() < need.height()))
            out << QStringLiteral("%1 is %2x%3, smaller than its contents (%4x%5)")
                           .arg(name)
                           .arg(form->width())
                           .arg(form->height())
                           .arg(need.width())
                           .arg(need.height());
    }
    checkControls(form, form, name, out);
    const ExemptFn isExempt = [this](const QWidget *w) { return exempt(w); };
    for (const QString &overlap : overlappingButtons(form, isExempt)) out << QStringLiteral("%1: %2").arg(name, overlap);
    for (const QString &overlap : labelsOverControls(form, isExempt)) out << QStringLiteral("%1: %2").arg(name, overlap);
    return out;
}

void LayoutCheck::checkControls(const QWidget *parent, const QWidget *form, const QString &name,
                                QStringList &out) const
{
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisible() || exempt(w)) continue;
        const QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
        if (!form->rect().contains(r))
            out << QStringLiteral("%1: the control %2 lies outside its window: it is %3, the window's inside is %4x%5")
                           .arg(name, widgetPath(w), describe(r))
                           .arg(form->width())
                           .arg(form->height());
        else if (auto *group = qobject_cast<const QGroupBox *>(parent); group && !group->rect().contains(w->geometry()))
            out << QStringLiteral("%1: the control %2 lies outside its frame %3: it is %4 in the frame, which is %5x%6")
                           .arg(name, widgetPath(w), widgetPath(group), describe(w->geometry()))
                           .arg(group->width())
                           .arg(group->height());
        if (const auto cut = cutText(w)) out << QStringLiteral("%1: %2: %3").arg(name, widgetPath(w), *cut);
        if (auto *view = qobject_cast<const QAbstractItemView *>(w)) {
            if (const auto cut = cutCell(view)) out << QStringLiteral("%1: %2: %3").arg(name, widgetPath(w), *cut);
            if (const auto cut = cutHeading(view)) out << QStringLiteral("%1: %2: %3").arg(name, widgetPath(w), *cut);
        }
        if (!isLeafControl(w)) checkControls(w, form, name, out);
    }
}

QStringList LayoutCheck::emptyFrames()
{
    QStringList out;
    for (QWidget *w : QApplication::allWidgets()) {
        auto *sub = qobject_cast<QMdiSubWindow *>(w);
        if (!sub || !sub->isVisible()) continue;
        // A minimised window is the clerk's own (a pick list put away keeps
        // its icon bar): its form is hidden by the minimise, no frame is lost.
        if (sub->isMinimized() && sub->widget()) continue;
        if (!sub->widget())
            out << (sub->windowTitle().isEmpty()
                            ? QStringLiteral("an empty frame is left on screen (its form is gone)")
                            : QStringLiteral("an empty frame \"%1\" is left on screen (its form is gone)").arg(sub->windowTitle()));
        else if (sub->widget()->isHidden())
            out << QStringLiteral("the frame \"%1\" is left on screen with its form %2 hidden")
                           .arg(windowCaption(sub), widgetPath(sub->widget()));
    }
    return out;
}

} // namespace scenario
