// The runner's own fixture program: one small window with the kinds of controls
// and behaviour the real forms have (typed text with a length limit, Enter
// acting as Tab, message and input boxes, a modal dialog, a grid with a
// context menu and a right-button drag of a cell onto another, a menu, a framed button, a disabled button,
// option buttons and a check box with short captions across the window, the program's end
// after a question, a write to the company database). The runner's self-tests drive it, so the
// runner is proven on its own before it drives the program's forms.

#include "program_driver.h"

#include "errors/program_end.h"
#include "ini/tav_ini_config.h"
#include "ui/DragGate.h"
#include "ui/DragRun.h"
#include "ui/msg.h"

#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <sqlite3.h>

namespace scenario {

namespace {

// Enter in a text box moves on as Tab does.
class EnterAsTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return) {
            if (auto *w = qobject_cast<QWidget *>(o)) {
                w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }
};

class FixtureWindow : public QMainWindow {
public:
    FixtureWindow()
    {
        setObjectName(QStringLiteral("Fixture"));
        setWindowTitle(QStringLiteral("Fixture Form"));
        auto *central = new QWidget(this);
        auto *layout = new QVBoxLayout(central);
        auto *enterAsTab = new EnterAsTab(this);

        m_name = new QLineEdit(central);
        m_name->setObjectName(QStringLiteral("Name"));
        m_name->installEventFilter(enterAsTab);
        m_other = new QLineEdit(central);
        m_other->setObjectName(QStringLiteral("Other"));
        m_other->setMaxLength(5);
        m_other->installEventFilter(enterAsTab);
        m_result = new QLabel(central);
        m_result->setObjectName(QStringLiteral("Result"));
        layout->addWidget(m_name);
        layout->addWidget(m_other);
        layout->addWidget(m_result);

        auto button = [&](const char *name, const QString &text, auto slot) {
            auto *b = new QPushButton(text, central);
            b->setObjectName(QString::fromLatin1(name));
            layout->addWidget(b);
            connect(b, &QPushButton::clicked, this, slot);
            return b;
        };
        button("Greet", QStringLiteral("&Greet"), [this] { greet(); });
        button("Ask", QStringLiteral("&Ask"), [this] {
            const std::optional<QString> reply =
                    Msg::input(QStringLiteral("Your Name"), QStringLiteral("Type your name:"));
            m_result->setText(reply ? QStringLiteral("got: ") + *reply : QStringLiteral("cancelled"));
        });
        button("Quit", QStringLiteral("&Quit"), [this] {
            if (Msg::question(QStringLiteral("Quit Fixture"), QStringLiteral("Really quit?"))) terminateProgram(0);
            m_result->setText(QStringLiteral("still here"));
        });
        button("OpenDialog", QStringLiteral("&Dialog"), [this] { openDialog(); });
        button("Save", QStringLiteral("&Save"), [this] { save(); });
        button("Disabled", QStringLiteral("D&isabled"), [] {})->setEnabled(false);
        button("OpenChildren", QStringLiteral("C&hildren"), [this] { openChildren(); });
        // A menu run in a loop of its own (exec): the click that opens it
        // returns only when the menu closes.
        button("HeldMenu", QStringLiteral("Held Menu"), [this] {
            QMenu menu(this);
            menu.setObjectName(QStringLiteral("ExecMenu"));
            menu.addAction(QStringLiteral("Choose"));
            menu.exec(QCursor::pos());
            m_result->setText(QStringLiteral("menu closed"));
        });

        auto *frame = new QGroupBox(QStringLiteral("CUSTO&MERS"), central);
        frame->setObjectName(QStringLiteral("Customers"));
        auto *frameLayout = new QVBoxLayout(frame);
        auto *master = new QPushButton(QStringLiteral("&Master File"), frame);
        master->setObjectName(QStringLiteral("DrsMaster"));
        frameLayout->addWidget(master);
        connect(master, &QPushButton::clicked, this, [this] { m_result->setText(QStringLiteral("customers")); });
        layout->addWidget(frame);

        // A fixed list whose choice the program handles (as a master file's Rep).
        auto *colour = new QComboBox(central);
        colour->setObjectName(QStringLiteral("Colour"));
        colour->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
        connect(colour, &QComboBox::activated, this,
                [this, colour](int i) { m_result->setText(QStringLiteral("chose ") + colour->itemText(i)); });
        layout->addWidget(colour);
        // A small window with a fixed border and a minimise button only.
        button("OpenSmall", QStringLiteral("S&mall Window"), [this] {
            if (!m_small) {
                m_small = new QWidget(this, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
                m_small->setObjectName(QStringLiteral("Small"));
                m_small->setWindowTitle(QStringLiteral("Small Window"));
                m_small->setFixedSize(200, 100);
            }
            m_small->show();
        });

        // Option buttons and a check box with short captions, each as wide as
        // the window (as a form's options are): a click must find the
        // indicator or the caption, not the empty middle of the control.
        auto option = [&](const char *name, const QString &text, const QString &what) {
            auto *o = new QRadioButton(text, central);
            o->setObjectName(QString::fromLatin1(name));
            layout->addWidget(o);
            connect(o, &QRadioButton::toggled, this, [this, what](bool on) {
                if (on) m_result->setText(QStringLiteral("paid by ") + what);
            });
        };
        option("PayBank", QStringLiteral("&Bank"), QStringLiteral("bank"));
        option("PayCash", QStringLiteral("&Cash"), QStringLiteral("cash"));
        auto *paid = new QCheckBox(QStringLiteral("&Paid"), central);
        paid->setObjectName(QStringLiteral("Paid"));
        layout->addWidget(paid);
        connect(paid, &QCheckBox::toggled, this,
                [this](bool on) { m_result->setText(on ? QStringLiteral("paid") : QStringLiteral("unpaid")); });

        m_grid = new QTableWidget(2, 2, central);
        m_grid->setObjectName(QStringLiteral("Grid"));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                m_grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        connect(m_grid, &QTableWidget::cellDoubleClicked, this,
                [this](int r, int c) { m_result->setText(QStringLiteral("picked ") + m_grid->item(r, c)->text()); });
        m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_grid, &QWidget::customContextMenuRequested, this, [this](QPoint at) { gridMenu(at); });
        // A right-button drag carries a cell's text onto another cell (as the diary moves an appointment).
        m_grid->viewport()->installEventFilter(this);
        m_grid->viewport()->setAcceptDrops(true);
        // ... and onto the name box, as a pick list's row onto a window's field.
        m_name->installEventFilter(this);
        layout->addWidget(m_grid);

        auto *file = menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("&Greet"), this, [this] { greet(); });
        setCentralWidget(central);
        resize(400, 660);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_name) {
            const QEvent::Type t = event->type();
            if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return false;
            auto *de = static_cast<QDropEvent *>(event);
            if (!de->mimeData()->hasFormat(kCellMime)) return false;
            de->acceptProposedAction();
            if (t == QEvent::Drop)
                m_result->setText(QStringLiteral("dropped %1 on Name")
                                          .arg(QString::fromUtf8(de->mimeData()->data(kCellMime))));
            return true;
        }
        if (watched != m_grid->viewport()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (event->type() == QEvent::MouseButtonPress)
                m_dragFrom = m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            return m_drag.handle(event);
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *de = static_cast<QDropEvent *>(event);
            if (de->mimeData()->hasFormat(kCellMime)) de->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *de = static_cast<QDropEvent *>(event);
            const QModelIndex on = m_grid->indexAt(de->position().toPoint());
            if (!de->mimeData()->hasFormat(kCellMime) || !on.isValid()) return true;
            de->acceptProposedAction();
            m_result->setText(QStringLiteral("dropped %1 on %2")
                                      .arg(QString::fromUtf8(de->mimeData()->data(kCellMime)),
                                           m_grid->item(on.row(), on.column())->text()));
            return true;
        }
        default:
            return false;
        }
    }

private:
    static constexpr const char *kCellMime = "application/x-fixture-cell";

    void startDrag()
    {
        if (!m_dragFrom.isValid()) return;
        auto *drag = new QDrag(m_grid);
        auto *mime = new QMimeData;
        mime->setData(kCellMime, m_grid->item(m_dragFrom.row(), m_dragFrom.column())->text().toUtf8());
        drag->setMimeData(mime);
        if (runDrag(drag, Qt::MoveAction) == Qt::IgnoreAction) m_result->setText(QStringLiteral("drag ignored"));
    }

    // The grid's context menu, for the cell under the mouse: a caption with a
    // "/", a command captioned like a button and a menu bar command ("Greet"),
    // and a disabled command.
    void gridMenu(QPoint at)
    {
        const QModelIndex cell = m_grid->indexAt(at);
        const QString where = QStringLiteral("r%1c%2").arg(cell.row()).arg(cell.column());
        auto *menu = new QMenu(m_grid);
        menu->setObjectName(QStringLiteral("GridMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction *insert = menu->addAction(QStringLiteral("&Insert / Add"), this,
                                          [this, where] { m_result->setText(QStringLiteral("insert at ") + where); });
        insert->setObjectName(QStringLiteral("NInsert"));
        menu->addAction(QStringLiteral("&Greet"), this, [this, where] {
                m_result->setText(QStringLiteral("greeted at ") + where);
            })->setObjectName(QStringLiteral("MenuGreet"));
        QAction *remove = menu->addAction(QStringLiteral("&Delete"));
        remove->setObjectName(QStringLiteral("NDelete"));
        remove->setEnabled(false);
        menu->popup(m_grid->viewport()->mapToGlobal(at));
    }

    void greet()
    {
        Msg::show(QStringLiteral("Greeting"), QStringLiteral("Hello ") + m_name->text() + QStringLiteral("\nWelcome"),
                  MsgIcon::Information, MsgButtons::OK);
        m_result->setText(QStringLiteral("greeted"));
    }

    void openDialog()
    {
        QDialog dialog(this);
        dialog.setObjectName(QStringLiteral("FixtureDialog"));
        dialog.setWindowTitle(QStringLiteral("Fixture Dialog"));
        auto *layout = new QVBoxLayout(&dialog);
        auto *text = new QLineEdit(&dialog);
        text->setObjectName(QStringLiteral("DialogText"));
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setObjectName(QStringLiteral("OK"));
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
        cancel->setObjectName(QStringLiteral("Cancel"));
        auto *nested = new QPushButton(QStringLiteral("Quit"), &dialog);
        nested->setObjectName(QStringLiteral("QuitFromDialog"));
        layout->addWidget(text);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        layout->addWidget(nested);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        connect(nested, &QPushButton::clicked, &dialog, [] {
            if (Msg::question(QStringLiteral("Quit Fixture"), QStringLiteral("Really quit?"))) terminateProgram(0);
        });
        const int result = dialog.exec();
        m_result->setText(result == QDialog::Accepted ? QStringLiteral("dialog: ") + text->text()
                                                      : QStringLiteral("dialog cancelled"));
    }

    // A window of its own with an MDI area holding one child window ("Fixture
    // Child"), as the program's main window holds its forms.
    void openChildren()
    {
        auto *frame = new QMainWindow(this, Qt::Window);
        frame->setObjectName(QStringLiteral("FixtureChildren"));
        frame->setWindowTitle(QStringLiteral("Fixture Children"));
        frame->setAttribute(Qt::WA_DeleteOnClose);
        auto *area = new QMdiArea(frame);
        frame->setCentralWidget(area);
        auto *child = new QWidget;
        child->setObjectName(QStringLiteral("FixtureChild"));
        child->setWindowTitle(QStringLiteral("Fixture Child"));
        child->setAttribute(Qt::WA_DeleteOnClose);
        auto *field = new QLineEdit(child);
        field->setObjectName(QStringLiteral("ChildField"));
        area->addSubWindow(child)->setGeometry(10, 10, 260, 120);
        frame->resize(320, 220);
        frame->show();
        child->show();
    }

    // Writes the name into the company database named by TAV.INI.
    void save()
    {
        const QString ini = QDir(qEnvironmentVariable("TAV_WINDIR")).filePath(TavIniFileName);
        const QString path = readPrimaryDataBase(ini);
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO FixtureNames (Name) VALUES (?)", -1, &st, nullptr);
            const QByteArray name = m_name->text().toUtf8();
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            m_result->setText(rc == SQLITE_DONE ? QStringLiteral("saved") : QString::fromUtf8(sqlite3_errmsg(db)));
        } else {
            m_result->setText(QStringLiteral("no database"));
        }
        sqlite3_close(db);
    }

    QLineEdit *m_name;
    QLineEdit *m_other;
    QLabel *m_result;
    QTableWidget *m_grid;
    QModelIndex m_dragFrom;
    QWidget *m_small = nullptr;
    DragGate m_drag{[this] { startDrag(); }, Qt::RightButton};
};

class FixtureDriver final : public ProgramDriver {
public:
    ~FixtureDriver() override { delete m_window; }
    QString kind() const override { return QStringLiteral("fixture"); }
    bool canStartAgain() const override { return true; }
    void start(const QStringList &arguments) override
    {
        delete m_window;
        // "fail-start": the program ends during its start, after a message.
        if (arguments.contains(QStringLiteral("fail-start"))) {
            Msg::show(QStringLiteral("Fixture"), QStringLiteral("Cannot start."), MsgIcon::Critical, MsgButtons::OK);
            terminateProgram(kExitAfterError);
        }
        m_window = new FixtureWindow;
        m_window->show();
        m_window->activateWindow();
        m_window->findChild<QLineEdit *>(QStringLiteral("Name"))->setFocus();
    }

private:
    FixtureWindow *m_window = nullptr;
};

} // namespace

std::unique_ptr<ProgramDriver> makeFixtureDriver() { return std::make_unique<FixtureDriver>(); }

} // namespace scenario
