#pragma once
// The controls of the forms, made on their parent and placed by their design
// place and size in twips (placeTwips): one maker for each kind, so that every
// form's boxes, buttons, frames and labels are made the same way.

#include <QList>
#include <QString>
#include <Qt>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// The designed height of a one-line text box.
inline constexpr double kTextBoxHeightTwips = 288;

// How a text box takes its text: the most characters it takes (none when 0)
// and where its text stands (the style's own when not given).
struct TextBoxOptions {
    int maxLength = 0;
    Qt::Alignment alignment = {};
};

// A text box named `name` (its objectName).
QLineEdit *makeTextBox(QWidget *parent, const QString &name, double left, double top, double width,
                       double height = kTextBoxHeightTwips, const TextBoxOptions &options = {});

// Puts a value the program shows (a stored amount, a reference it made) into a
// box that takes `typedLength` characters as typed: the value is shown whole,
// the box taking as many characters as it has where it is longer, so that a
// save of what the box shows writes the value back unchanged.
void setTextWhole(QLineEdit *box, const QString &text, int typedLength);

// Whether a "..." button is a stop of the Tab key: most are clicked only (Tab
// and Enter go from box to box past them).
enum class SelectItemFocus { ClickOnly, TabStop };

// The small "..." button beside a box that has a list ("Select Item" its tip):
// a click opens the list, as a double click in the box does.
QPushButton *makeSelectItemButton(QWidget *parent, const QString &name, double left, double top, double width = 300,
                                  double height = kTextBoxHeightTwips,
                                  SelectItemFocus focus = SelectItemFocus::ClickOnly);

// The same button drawn with a list picture instead of "...", where a window
// shows it so.
QToolButton *makeSelectItemPictureButton(QWidget *parent, const QString &name, double left, double top,
                                         double width = 300, double height = kTextBoxHeightTwips,
                                         SelectItemFocus focus = SelectItemFocus::TabStop);

// A button named `name` with its caption ("&" marks its access key).
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, double left, double top,
                        double width, double height);

// A frame (a group box) named `name` with its caption.
QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &caption, double left, double top,
                     double width, double height);

// A check box named `name` with its caption.
QCheckBox *makeCheckBox(QWidget *parent, const QString &name, const QString &caption, double left, double top,
                        double width, double height);

// How a label shows: the control its access key ("&") moves the focus to, and
// whether its text wraps onto further lines.
struct LabelOptions {
    QWidget *buddy = nullptr;
    bool wordWrap = false;
};

// A label named `name` (none when empty) with its text.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, double left, double top, double width,
                  double height, const LabelOptions &options = {});

// A text box of several lines that holds at most `limit` characters, as a
// one-line box's maximum length does: what is typed or pasted past it is
// dropped where it went in, and a longer text put in by the program is cut
// at the limit.
void limitMemoLength(QPlainTextEdit *memo, int limit);

// Makes a drop-down list box one the clerk can also type into. What is typed
// stays as typed: the box completes nothing from its list, so a code, price
// or name typed short ("C1", "2") is not taken as the first listed entry that
// begins with it ("C10", "25.00").
void makeEditable(QComboBox *combo);

// A date or time box that takes a date or time typed over it as a whole, as a
// clerk types it ("31/1/2002", "3/15/2001", "02:45 PM"): a click selects the
// part clicked, Ctrl+A the first part, so that the digits typed replace it; Backspace or
// Delete over a whole part leaves it for the typing to replace; and a
// separator typed after digits that filled a part (the box has moved on to
// the next part by itself) is taken as that move, not as a second one.
// Tab and Shift+Tab leave the box for the next or previous control (the
// box's own Tab walks its parts). Without this the box drops what is typed
// after a click or Ctrl+A, or puts the digits into the wrong part.
void typeDatesWhole(QDateTimeEdit *box);

// The options of one frame stop the Tab key on the option chosen there,
// whichever it is, following each change of choice (by click, arrow key or
// the program); the others are passed over. Left to itself Qt stops on the
// option that last had the focus (before any had it, on every option in
// turn), and a window's tab chain that names only the designed option passes
// over the frame once another is chosen: a window puts every option of the
// frame in its chain and calls this for the frame.
void tabStopOnChosen(const QList<QRadioButton *> &options);
