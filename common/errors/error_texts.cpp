#include "error_texts.h"

#include <algorithm>
#include <iterator>

namespace {

struct ErrorText {
    long number;
    const char *text;
};

// Kept sorted by number (checked by the lookup's binary search).
constexpr ErrorText kTexts[] = {
        // The language's run-time errors.
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {16, "Expression too complex"},
        {17, "Can't perform requested operation"},
        {18, "User interrupt occurred"},
        {20, "Resume without error"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {48, "Error in loading DLL"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {59, "Bad record length"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {92, "For loop not initialized"},
        {93, "Invalid pattern string"},
        {94, "Invalid use of Null"},
        {282, "No foreign application responded to a DDE initiate"},
        {293, "DDE method invoked with no channel open"},
        {380, "Invalid property value"},
        {424, "Object required"},
        {438, "Object doesn't support this property or method"},
        {440, "Automation error"},
        {453, "Specified DLL function not found"},
        {457, "This key is already associated with an element of this collection"},
        // The database engine's errors.
        {3001, "Invalid argument."},
        {3010, "Table already exists."},
        {3012, "Object already exists."},
        {3015, "Index not found."},
        {3020, "Update or CancelUpdate without AddNew or Edit."},
        {3021, "No current record."},
        {3022, "The changes you requested to the table were not successful because they would create "
               "duplicate values in the index, primary key, or relationship. Change the data in the field "
               "or fields that contain duplicate data, remove the index, or redefine the index to permit "
               "duplicate entries and try again."},
        {3024, "Could not find file."},
        {3026, "Not enough space on disk."},
        {3027, "Cannot update. Database or object is read-only."},
        {3033, "You do not have the necessary permissions to use this object."},
        {3034, "You tried to commit or rollback a transaction without first beginning a transaction."},
        {3043, "Disk or network error."},
        {3044, "Not a valid path."},
        {3045, "Could not use the file; file already in use."},
        {3049, "Cannot open database. It may not be a database that your application recognizes, or the "
               "file may be corrupt."},
        {3051, "The database engine cannot open the file. It is already opened exclusively by another "
               "user, or you need permission to view its data."},
        {3061, "Too few parameters."},
        {3075, "Syntax error in query expression."},
        {3078, "The database engine cannot find the input table or query. Make sure it exists and that "
               "its name is spelled correctly."},
        {3112, "Records cannot be read; no read permission on the table."},
        {3129, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
        {3131, "Syntax error in FROM clause."},
        {3134, "Syntax error in INSERT INTO statement."},
        {3144, "Syntax error in UPDATE statement."},
        {3145, "Syntax error in WHERE clause."},
        {3163, "The field is too small to accept the amount of data you attempted to add. Try inserting "
               "or pasting less data."},
        {3167, "Record is deleted."},
        {3173, "Could not access a table of the system database."},
        {3186, "Could not save; currently locked by another user."},
        {3189, "Table is exclusively locked by another user."},
        {3197, "Data has changed; operation stopped."},
        {3201, "You cannot add or change a record because a related record is required in another table."},
        {3204, "Database already exists."},
        {3219, "Invalid operation."},
        {3251, "Operation is not supported for this type of object."},
        {3260, "Could not update; currently locked by another user."},
        {3261, "Table is in exclusive use by another user."},
        {3265, "Item not found in this collection."},
        {3270, "Property not found."},
        {3315, "Field cannot be a zero-length string."},
        {3356, "The database is opened exclusively by another user."},
        {3371, "Cannot find table or constraint."},
        {3426, "This action was cancelled by an associated object."},
        {3464, "Data type mismatch in criteria expression."},
        {3649, "The language-specific code page was not specified or could not be found."},
        // The report engine's.
        {20504, "Report file not found."},
        // The common dialog's cancel.
        {32755, "Cancel was selected."},
};

const ErrorText *find(long number)
{
    const auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), number,
                                     [](const ErrorText &e, long n) { return e.number < n; });
    return (it != std::end(kTexts) && it->number == number) ? it : nullptr;
}

} // namespace

QString errorDescription(long number)
{
    const ErrorText *e = find(number);
    return QString::fromUtf8(e ? e->text : kGenericErrorText);
}

bool hasErrorDescription(long number) { return find(number) != nullptr; }

static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const ErrorText &a, const ErrorText &b) { return a.number < b.number; }),
              "the error text table must stay sorted by number");
