#include "forms/TableModification.h"

#include "core/Equalisation.h"
#include "core/UtilityLog.h"
#include "core/UtilityUpgrade.h"

#include "db/database.h"
#include "db/workspace.h"
#include "errors/handle_error.h"
#include "errors/program_end.h"
#include "ui/Controls.h"
#include "ui/MdiChild.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"

#include "base/tav_error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

// What the run shows in the window and writes to the utility log.
class TableModificationHost : public EqualisationHost {
public:
    explicit TableModificationHost(TableModification &w) : m_w(w) {}
    void log(const QString &text) override { utilityLog({text}); }
    void log(const QString &text, long number) override { utilityLog({text, qlonglong(number)}); }
    int handleError(const TavError &error, const QString &location) override { return HandleError(error, location); }
    // The tables' gauge starts again from nothing, also on a second run.
    void runStarted(int tables) override
    {
        m_w.m_tables->setMaximum(std::max(tables, 1));
        m_w.m_tables->setValue(0);
        m_w.m_tables->repaint();
    }
    void tableStarted(const QString &table, int position, int count) override
    {
        m_w.m_tables->setMaximum(std::max(count, 1));
        m_w.m_current->setText(table);
        m_w.m_current->repaint();
        Q_UNUSED(position);
    }
    void tableFinished(int position, int count) override
    {
        m_w.m_tables->setMaximum(std::max(count, 1));
        m_w.m_tables->setValue(position + 1);
        m_w.m_tables->repaint();
    }
    void fieldProgress(int position, int count) override
    {
        m_w.m_fields->setMaximum(std::max(count, 1));
        m_w.m_fields->setValue(position);
        m_w.m_fields->repaint();
    }
    void caption(const QString &text) override
    {
        m_w.m_fieldsLabel->setText(text);
        m_w.m_fieldsLabel->repaint();
    }
    void rowProgress(const QString &table, long long row, long long rows) override
    {
        m_w.m_fieldsLabel->setText(QStringLiteral("Appending records to %1 - %2").arg(table).arg(row));
        m_w.m_fieldsLabel->repaint();
        m_w.m_fields->setMaximum(100);
        m_w.m_fields->setValue(copyPercent(row, rows));
        m_w.m_fields->repaint();
    }

private:
    TableModification &m_w;
};

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, double l, double t, double w, double h,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    QLabel *lb = makeLabel(parent, QLatin1String(name), text, l, t, w, h);
    lb->setAlignment(align);
    return lb;
}

QLineEdit *pathBox(QWidget *parent, const char *name, const QString &text, double top, QLabel *buddy)
{
    QLineEdit *box = makeTextBox(parent, QLatin1String(name), 2040, top, 5640, 288);
    box->setText(text);
    box->setReadOnly(true);
    buddy->setBuddy(box);
    return box;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, double l, double t, double w, double h)
{
    return makeButton(parent, QLatin1String(name), caption, l, t, w, h);
}

QProgressBar *gauge(QWidget *parent, const char *name, double top)
{
    auto *g = new QProgressBar(parent);
    g->setObjectName(QLatin1String(name));
    g->setRange(0, 1);
    g->setValue(0);
    placeTwips(g, 120, top, 7560, 288);
    return g;
}

const QString kThisTable = QString::fromLatin1(kThisTableCaption);

} // namespace

TableModification::TableModification(const QString &templatePath, const QString &modifyPath, QWidget *parent)
        : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
          m_templatePath(templatePath)
{
    setObjectName(QStringLiteral("TableModification"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Table Modification Progress"));
    QPushButton *exit = button(this, "Exit", QStringLiteral("E&xit"), 120, 120, 852, 852);
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    m_template = pathBox(this, "TemplateDatabaseName", templatePath, 1080,
                         label(this, "Label5", QStringLiteral("Template database"), 120, 1080, 1860, 288));
    m_modify = pathBox(this, "ModifyDatabaseName", modifyPath, 1440,
                       label(this, "Label1", QStringLiteral("Database to modify"), 120, 1440, 1860, 288));
    m_current = pathBox(this, "CurrentTableName", QString(), 1800,
                        label(this, "Label2", QStringLiteral("Current Table Name"), 120, 1800, 1860, 288));
    connect(button(this, "ProceedToModify", QStringLiteral("Proceed To Modify Database According To Template"), 120,
                   2220, 7560, 420),
            &QPushButton::clicked, this, [this] { proceedToModify(); });
    connect(button(this, "btnQueryDefs", QStringLiteral("Equalise Query Defs"), 120, 2700, 7560, 420),
            &QPushButton::clicked, this, [this] { equaliseQueries(); });
    label(this, "Label3", QStringLiteral("% Complete - All Tables"), 120, 3240, 7560, 252, Qt::AlignCenter);
    m_tables = gauge(this, "TablesGauge", 3500);
    m_fieldsLabel = label(this, "Label4", kThisTable, 120, 3900, 7560, 252, Qt::AlignCenter);
    m_fields = gauge(this, "FieldsGauge", 4160);
    setFixedSize(twipsToPixels(7800), twipsToPixels(4600));
}

TableModification::TableModification(std::unique_ptr<OwnTemplate> own, const QString &modifyPath, QWidget *parent)
        : TableModification(own->path(), modifyPath, parent)
{
    m_template->setText(own->caption());
    m_own = std::move(own);
    // The end of the program (the main menu's Exit, an error handler's "end")
    // leaves the process without closing this window: the temporary template
    // must not outlive it.
    m_ownTemplateHook =
            registerShutdownHook(QStringLiteral("remove the equalisation's template"), [this] { m_own.reset(); });
}

TableModification::~TableModification()
{
    if (m_ownTemplateHook >= 0) unregisterShutdownHook(m_ownTemplateHook);
}

void TableModification::proceedToModify()
{
    const QString text = QStringLiteral(
            "Before proceeding with this operation ensure that the database to be modified has been BACKED UP!\n\n"
            "If an error occurs during the update procedure ALL data in the database being modified could be LOST!\n\n"
            "Are you sure that you want to continue with this procedure?");
    if (Msg::show(QStringLiteral("Proceed With Modification?"), text, MsgIcon::Critical, MsgButtons::YesNo) != vbYes)
        return;
    Workspace ws;
    TableModificationHost host(*this);
    WaitCursor wait;
    const EqualisationEnd end = runEqualisation(ws, m_templatePath, m_modify->text(), host);
    ws.closeAll();
    wait.off();
    QApplication::processEvents();
    if (end == EqualisationEnd::CloseWindow) {
        close();
        return;
    }
    if (end != EqualisationEnd::Completed) return;
    Msg::show(QStringLiteral("Update Complete"),
              QStringLiteral("The update procedure has completed. The database structures should now be the same.\n\n"
                             "Do not destroy the backup of your original database until you are certain that this "
                             "update has been succesful!"),
              MsgIcon::Information);
}

void TableModification::equaliseQueries()
{
    const QString templatePath = m_templatePath.trimmed();
    const QString modifyPath = m_modify->text().trimmed();
    utilityLog({QStringLiteral("Database file to be modified = ") + modifyPath});
    try {
        Workspace ws;
        auto templ = openExclusive(ws, templatePath);
        auto target = openExclusive(ws, modifyPath);
        equaliseQueryDefs(*templ, *target);
        ws.closeAll();
    } catch (const TavError &e) {
        Msg::show(QString(), e.description());
        return;
    }
    Msg::show(QStringLiteral("Complete"), QStringLiteral("Query Defs updated successfully!"), MsgIcon::Information);
}

void TableModification::closeEvent(QCloseEvent *event)
{
    if (m_onClose) m_onClose();
    event->accept();
}

namespace {

TableModification *showTableModification(TableModification *w, std::function<void()> onClose)
{
    w->setOnClose(std::move(onClose));
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

} // namespace

TableModification *openTableModification(QWidget *parent, const QString &templatePath, const QString &modifyPath,
                                         std::function<void()> onClose)
{
    return showTableModification(new TableModification(templatePath, modifyPath, parent), std::move(onClose));
}

TableModification *openTableModification(QWidget *parent, std::unique_ptr<OwnTemplate> own, const QString &modifyPath,
                                         std::function<void()> onClose)
{
    return showTableModification(new TableModification(std::move(own), modifyPath, parent), std::move(onClose));
}
