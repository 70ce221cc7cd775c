#pragma once
// The configuration window: the company name, the shortcut's label and program
// group, the paths of the configuration file, the company and reports databases,
// the error log and the main program, with the buttons that choose the paths,
// create the configuration and leave.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class ConfigurationDetails : public QDialog {
    Q_OBJECT
public:
    // What a "..." button asks of the file dialog (CommonDialog1).
    struct FileDialogRequest {
        QString title;
        QString filter;    // "Description (pattern)"
        QString fileName;  // the name the dialog opens with
        bool save = false; // a Save dialog; else an Open dialog
    };
    // Shows the dialog; no value when the user cancels.
    using FileDialogFunction = std::function<std::optional<QString>(QWidget *parent, const FileDialogRequest &)>;
    // Replaces the file dialog (tests); an empty function restores the real one.
    static void setFileDialog(FileDialogFunction dialog);

    // Loads the window (Form_Load fills the default paths); it deletes itself when closed.
    explicit ConfigurationDetails(QWidget *parent = nullptr);
    ~ConfigurationDetails() override;

    // The window's name in the form registry.
    static inline const QString FormName = QStringLiteral("ConfigurationDetails");
    // The loaded window (created when not loaded), and the loaded one or nullptr.
    static ConfigurationDetails *load();
    static ConfigurationDetails *current();

    // Closes the window without the exit question (the program is ending).
    void closeWithoutQuestion();

    // Puts the paths named by the configuration file in use into the boxes: the
    // file itself into INIFileLocation, and each of PrimaryDataBase,
    // ReportsDataBase and PathToErrFile that the file names (not blank) into its
    // box. The unattended run starts from these.
    void useConfigurationInUse(const QString &iniPath);

    // Designed sizes in twips (15 twips to the pixel).
    static constexpr int DesignedWidthTwips = 7920;
    static constexpr int DesignedHeightTwips = 5600;
    // The height an interactive run gives the window: the last row (the program
    // file, top 4680) and its two-line label whole, with the top's margin below.
    static constexpr int ConfigureHeightTwips = 5100;

public slots:
    void Form_Load();
    void Exit_Click();
    void CreateConfiguration_Click();
    void ChangeINIFilePath_Click();
    void ChangePrimaryDBPAth_Click();
    void ChangeReportsDBPAth_Click();
    void ChangeError_Click();
    void ChangeProgram_Click();
    void TavHomePage_Click();

protected:
    // Form_QueryUnload: every way of closing the window asks first.
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One chooser: shows the dialog on its box's trimmed text; false on Cancel.
    bool choosePath(QLineEdit *box, const FileDialogRequest &request);
    void ReadPrimaryDatabasePath();
    void ReadReportsDatabasePath();
    void ReadErrorFilePath();
    void ReadCompanyName();
    // Reads one key of [DataBases] of the file named in INIFileLocation into box.
    QString readIniKey(const QString &key, QLineEdit *box);

    QLineEdit *addRow(int topTwips, const QString &caption, const QString &boxName, const QString &toolTip);
    QPushButton *addChooser(QLineEdit *box, const QString &name, const QString &toolTip);

    QPushButton *m_exit = nullptr;
    QPushButton *m_create = nullptr;
    QLabel *m_heading = nullptr;
    QLineEdit *m_homePage = nullptr;
    QLineEdit *m_companyName = nullptr;
    QLineEdit *m_labelForIcon = nullptr;
    QLineEdit *m_iniFile = nullptr;
    QLineEdit *m_primaryDb = nullptr;
    QLineEdit *m_reportsDb = nullptr;
    QLineEdit *m_errorFile = nullptr;
    QLineEdit *m_programGroup = nullptr;
    QLineEdit *m_program = nullptr;
    bool m_askOnClose = true;
};
