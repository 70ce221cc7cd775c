#include "ConfigurationOptions.h"

#include "ConfigurationDetails.h"
#include "StartConfiguration.h"

#include "ui/FormRegistry.h"
#include "ui/HelpService.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int twips(int t) { return (t + 7) / 15; }

// A large button whose caption wraps onto several lines.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        const QRect area = rect().adjusted(8, 4, -8, -4);
        p.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(), isEnabled(), caption,
                       QPalette::ButtonText);
    }
};

} // namespace

// A fixed frame whose title bar has its close box only: no minimise or
// maximise button (the window manager draws both unless told otherwise).
ConfigurationOptions::ConfigurationOptions(QWidget *parent)
        : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                  Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(FormName);
    HelpService::installHelpKey(this, Qt::WindowShortcut); // F1: this window's help section
    setWindowTitle(tavconfig::OptionsCaption);
    setFixedSize(twips(WidthTwips), twips(HeightTwips));

    auto *label = new QLabel(QStringLiteral("Select one of the options below"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(twips(120), twips(240), twips(5892), twips(360));

    auto *configure = new WrappingButton(
            QStringLiteral("I want to configure a new or existing instance of Tav (I want to create another company or "
                           "set of books for Tav)"),
            this);
    configure->setObjectName(QStringLiteral("Configure"));
    configure->setGeometry(twips(120), twips(960), twips(5892), twips(1092));
    connect(configure, &QPushButton::clicked, this, &ConfigurationOptions::Configure_Click);

    auto *quit = new WrappingButton(QStringLiteral("Quit this operation (I may want to return later)"), this);
    quit->setObjectName(QStringLiteral("QuitConfiguration"));
    quit->setGeometry(twips(120), twips(2280), twips(5892), twips(1092));
    connect(quit, &QPushButton::clicked, this, &ConfigurationOptions::QuitConfiguration_Click);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

ConfigurationOptions::~ConfigurationOptions() = default;

ConfigurationOptions *ConfigurationOptions::load()
{
    return FormRegistry::global().instance<ConfigurationOptions>(FormName);
}

ConfigurationOptions *ConfigurationOptions::current()
{
    return FormRegistry::global().find<ConfigurationOptions>(FormName);
}

void ConfigurationOptions::Configure_Click()
{
    ConfigurationDetails *details = ConfigurationDetails::load();
    details->setFixedHeight(twips(ConfigurationDetails::ConfigureHeightTwips));
    if (QLineEdit *name = details->findChild<QLineEdit *>(QStringLiteral("CompanyName"))) name->setReadOnly(true);
    details->show();
    m_configuring = true;
    close();
}

void ConfigurationOptions::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The program ends with it, also with its help window (F1) still open.
    if (!m_configuring && !tavconfig::state().ended) tavconfig::endTavConfig(tavconfig::ExitSuccess);
}

void ConfigurationOptions::QuitConfiguration_Click() { tavconfig::endTavConfig(tavconfig::ExitSuccess); }
