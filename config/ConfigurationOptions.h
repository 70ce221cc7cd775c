#pragma once
// The first window of an interactive run: configure an instance of the system,
// or quit.

#include <QDialog>
#include <QString>

class QPushButton;

class ConfigurationOptions : public QDialog {
    Q_OBJECT
public:
    // Client area in twips (15 twips to the pixel).
    static constexpr int WidthTwips = 6120;
    static constexpr int HeightTwips = 5400;

    // It deletes itself when closed.
    explicit ConfigurationOptions(QWidget *parent = nullptr);
    ~ConfigurationOptions() override;

    // The window's name in the form registry.
    static inline const QString FormName = QStringLiteral("ConfigurationOptions");
    // The loaded window (created when not loaded), and the loaded one or nullptr.
    static ConfigurationOptions *load();
    static ConfigurationOptions *current();

public slots:
    void Configure_Click();
    void QuitConfiguration_Click();

protected:
    // Closing the window (its close box, Escape) ends the program without a
    // question, unless Configure closed it for the details window.
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_configuring = false;
};
