#pragma once
// Creating a configuration from the texts of the configuration window: checks,
// overwrite questions, the company and reports databases built from the
// templates, the three [DataBases] keys of the configuration file (the error
// log is only named there: it is never created, emptied or written here), the
// company name and the program-group shortcut (a desktop entry).
// Values in, no widgets: the window gathers its boxes into ConfigurationFields.

#include "schema/schema_builder.h"

#include <QString>

struct ConfigurationFields {
    QString CompanyName; // untrimmed (only the blank test trims it)
    QString LabelForIcon;
    QString INIFileLocation; // the four paths are trimmed when used
    QString PrimaryDBLocation;
    QString ReportsDBLocation;
    QString ErrorFileLocation;
    QString ProgramGroupName;
    QString ProgramNameLocation; // blank: the main program beside TavConfig
};

struct CreateOptions {
    // Unattended: no question; only missing databases are created (an existing
    // one is never replaced); no shortcut.
    bool unattended = false;
    // End right after the configuration file is written.
    bool iniOnly = false;
    // The program the shortcut starts when ProgramNameLocation is blank.
    QString defaultProgram;
};

enum class CreateOutcome {
    Stopped,          // a check, a question or a failure stopped the run (its message was shown)
    EndAfterIni,      // "INIONLY": the configuration file is written; the program ends now
    EndAfterDatabase, // unattended: the company is complete; the program ends now
    Completed,        // interactive: everything done; the window stays
};

// Runs the creation. Every message goes through Msg.
CreateOutcome createConfiguration(const ConfigurationFields &fields, const CreateOptions &options);

// Builds a new database of the template kind at path, replacing a file there
// only once the new one is complete (built beside it, then renamed over it; the
// old file's journal files are removed first). Raises TavError on failure, and
// then the old file is untouched.
void createDatabaseFromTemplate(TemplateKind kind, const QString &path);
