#include "errors_fixture.h"

#include "errors/error_texts.h"

#include <QRegularExpression>

using HandleErrorTest = ErrorsTest;

TEST_F(HandleErrorTest, LogLineOfARecordLockInInvoiceUpdate)
{
    msg->expect(QStringLiteral("Record Locked"), vbNo);
    EXPECT_EQ(HandleError(3186, QStringLiteral("Invoice Update")), ErrorCode::None);

    const QString expected = QLatin1Char('"') + errorDescription(3186) +
                             QStringLiteral(" - Error number -  3186 - Called From - Invoice Update - Date - ") +
                             generalDateText(when) + QStringLiteral("\"\n");
    EXPECT_EQ(QString::fromUtf8(logBytes()), expected);
}

TEST_F(HandleErrorTest, LocationWithDoubleQuoteIsWrittenUnchanged)
{
    msg->expect(QStringLiteral("Tavora"), vbOK);
    HandleError(5, QStringLiteral("Stock \"Main\" Update"));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"Invalid procedure call or argument - Error number -  5 - ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" - Called From - Stock \"Main\" Update - Date - ")));
    EXPECT_TRUE(lines[0].endsWith(QLatin1Char('"')));
}

TEST_F(HandleErrorTest, LinesAccumulateAndNegativeNumbersHaveNoBlank)
{
    msg->expect(QStringLiteral("Tavora"), vbOK).expect(QStringLiteral("Tavora"), vbOK);
    HandleError(-5, QStringLiteral("A"));
    HandleError(31004, QStringLiteral("Error updating serial numbers!"), QStringLiteral("B"));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" - Error number - -5 - Called From - A - ")));
    // A raised error's own description is the text written.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"Error updating serial numbers! - Error number -  31004 - ")));
}

TEST_F(HandleErrorTest, TavErrorOverloadUsesNumberAndDescription)
{
    msg->expect(ExpectedBox{QStringLiteral("Changes Unsuccessful"), vbOK, QStringLiteral("dup key"), MsgIcon::None,
                            MsgButtons::OK});
    EXPECT_EQ(HandleError(TavError(3022, QStringLiteral("dup key"), QStringLiteral("Debtors")), QStringLiteral("X")),
              ErrorCode::End);
    EXPECT_TRUE(logLines().value(0).startsWith(QStringLiteral("\"dup key - Error number -  3022 - Called From - X")));
}

// The handler's table: number, answer given, code returned, box title, icon, buttons, logged.
struct HandlerCase {
    long number;
    int answer; // 0: no box expected
    int code;
    const char *title;
    MsgIcon icon;
    MsgButtons buttons;
    bool logged;
};

void PrintTo(const HandlerCase &c, std::ostream *os) { *os << "error " << c.number << ", answer " << c.answer; }

std::string handlerCaseName(const ::testing::TestParamInfo<HandlerCase> &info)
{
    static const char *const answers[] = {"NoBox", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    return "Error" + std::to_string(info.param.number) + "_" + answers[info.param.answer];
}

class HandlerTable : public ErrorsTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerTable, CodeBoxAndLog)
{
    const HandlerCase c = GetParam();
    if (c.answer != 0) msg->expect(ExpectedBox{QString::fromUtf8(c.title), c.answer, std::nullopt, c.icon, c.buttons});
    EXPECT_EQ(HandleError(c.number, QStringLiteral("Somewhere")), c.code);
    EXPECT_EQ(msg->shown().size(), c.answer != 0 ? 1 : 0);
    EXPECT_EQ(logLines().size(), c.logged ? 1 : 0);
    EXPECT_TRUE(msg->done());
}

INSTANTIATE_TEST_SUITE_P(
        Numbers, HandlerTable,
        ::testing::Values(
                HandlerCase{52, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, false},
                HandlerCase{68, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, false},
                HandlerCase{70, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, false},
                HandlerCase{76, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, false},
                HandlerCase{453, vbOK, 3, "Configuration Error", MsgIcon::None, MsgButtons::OK, false},
                HandlerCase{53, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{3021, vbOK, 0, "Tavora", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{32755, 0, 2, "", MsgIcon::None, MsgButtons::OK, true},
                HandlerCase{3186, vbYes, 1, "Record Locked", MsgIcon::Question, MsgButtons::YesNo, true},
                HandlerCase{3186, vbNo, 0, "Record Locked", MsgIcon::Question, MsgButtons::YesNo, true},
                HandlerCase{282, vbYes, 0, "Report Module Not Found", MsgIcon::Exclamation, MsgButtons::YesNoCancel,
                            true},
                HandlerCase{282, vbNo, 2, "Report Module Not Found", MsgIcon::Exclamation, MsgButtons::YesNoCancel,
                            true},
                HandlerCase{282, vbCancel, 3, "Report Module Not Found", MsgIcon::Exclamation, MsgButtons::YesNoCancel,
                            true},
                HandlerCase{293, vbYes, 0, "Report Module Not Found", MsgIcon::Question, MsgButtons::YesNo, true},
                HandlerCase{293, vbNo, 0, "Report Module Not Found", MsgIcon::Question, MsgButtons::YesNo, true},
                HandlerCase{3020, vbOK, 3, "Data Processing Error", MsgIcon::None, MsgButtons::OK, true},
                HandlerCase{3022, vbOK, 3, "Changes Unsuccessful", MsgIcon::None, MsgButtons::OK, true},
                HandlerCase{3024, vbOK, 3, "Cannot Find File", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{3033, vbOK, 2, "No Permssion For Access", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{3043, vbOK, 3, "No Permssion For Access", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{3044, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{3045, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{3051, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{3061, vbOK, 2, "Invalid SQL Expression", MsgIcon::Information, MsgButtons::OK, true},
                HandlerCase{3078, vbOK, 3, "Tavora", MsgIcon::Exclamation, MsgButtons::OK, true},
                HandlerCase{3112, vbOK, 2, "No Read Permissions On Table", MsgIcon::Exclamation, MsgButtons::OK, true},
                HandlerCase{3131, vbOK, 2, "Invalid SQL Expression", MsgIcon::Information, MsgButtons::OK, true},
                HandlerCase{3163, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{3167, vbOK, 0, "Tavora", MsgIcon::Exclamation, MsgButtons::OK, true},
                HandlerCase{3173, vbOK, 2, "Error Accessing System Database", MsgIcon::Exclamation, MsgButtons::OK,
                            true},
                HandlerCase{3189, vbRetry, 1, "Tavora", MsgIcon::Exclamation, MsgButtons::RetryCancel, true},
                HandlerCase{3189, vbCancel, 3, "Tavora", MsgIcon::Exclamation, MsgButtons::RetryCancel, true},
                HandlerCase{3260, vbYes, 1, "Data Contention", MsgIcon::Question, MsgButtons::YesNo, true},
                HandlerCase{3260, vbNo, 3, "Data Contention", MsgIcon::Question, MsgButtons::YesNo, true},
                HandlerCase{3261, vbYes, 1, "Data Contention", MsgIcon::Question, MsgButtons::YesNo, true},
                HandlerCase{3261, vbNo, 3, "Data Contention", MsgIcon::Question, MsgButtons::YesNo, true},
                HandlerCase{3265, vbOK, 3, "Database Incompatibility", MsgIcon::Information, MsgButtons::OK, true},
                HandlerCase{3315, vbOK, 0, "Compulsory Data Not Entered", MsgIcon::Information, MsgButtons::OK, true},
                HandlerCase{3356, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{3426, vbOK, 3, "Data Captured Exceeds Field Size", MsgIcon::None, MsgButtons::OK, true},
                HandlerCase{3649, vbOK, 3, "Database Error", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{20504, vbOK, 2, "Report File Not Found", MsgIcon::Exclamation, MsgButtons::OK, true},
                HandlerCase{3075, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, true},
                HandlerCase{12345, vbOK, 3, "Tavora", MsgIcon::Critical, MsgButtons::OK, true}),
        handlerCaseName);

TEST_F(HandleErrorTest, FileErrorMessagesNameTheConfigurationFile)
{
    msg->expect(QStringLiteral("Tavora"), vbOK).expect(QStringLiteral("Tavora"), vbOK);
    HandleError(76, QStringLiteral("OrvaneInit Main"));
    EXPECT_EQ(msg->last().text,
              QStringLiteral("The path to the ini file specified on the command line or parameters line is invalid.\n\n"
                             "/home/clerk/TAV.INI\n\nTavora will now terminate - correct the problem and try again."));
    HandleError(70, QStringLiteral("OrvaneInit Main"));
    EXPECT_EQ(msg->last().text,
              QStringLiteral("The path to the ini file specified on the command line or parameters line points to a "
                             "path where you do not have write access.\n\n"
                             "Tavora will now terminate - correct the problem and try again."));
}

TEST_F(HandleErrorTest, DatabaseFailuresNameTheirFileOnALineAfterTheText)
{
    msg->expect(QStringLiteral("Tavora"), vbOK).expect(QStringLiteral("Tavora"), vbOK);
    // A damaged file: the table's message, then the file.
    TavError damaged(3078, errorDescription(3078), QStringLiteral("SELECT * FROM Users"));
    damaged.setFile(QStringLiteral("/srv/tav/Company.MDB"));
    EXPECT_EQ(HandleError(damaged, QStringLiteral("TaLogin Login")), ErrorCode::End);
    EXPECT_TRUE(msg->last().text.startsWith(QStringLiteral("The program is unable to locate a table")));
    EXPECT_TRUE(msg->last().text.endsWith(QStringLiteral("the table structure is up to date.\n/srv/tav/Company.MDB")));
    // The log line is unchanged by it.
    EXPECT_TRUE(
            logLines().value(0).startsWith(QLatin1Char('"') + errorDescription(3078) +
                                           QStringLiteral(" - Error number -  3078 - Called From - TaLogin Login")));
    // An error that names no file adds nothing.
    HandleError(TavError(3051, errorDescription(3051)), QStringLiteral("OrvaneInit Main"));
    EXPECT_TRUE(msg->last().text.endsWith(QStringLiteral("check that the network is accessable)")));
}

TEST_F(HandleErrorTest, GenericMessageTexts)
{
    msg->expect(QStringLiteral("Tavora"), vbOK).expect(QStringLiteral("Tavora"), vbOK);
    HandleError(12345, QStringLiteral("X"));
    EXPECT_EQ(msg->last().text,
              QStringLiteral("An error has occurred which is not identified by Tavora. Contact your administrator and "
                             "report this error exactly as it appears here - Application-defined or object-defined "
                             "error - Error number  12345"));
    // No current record: the generic message, and the caller leaves instead of ending.
    HandleError(3021, QStringLiteral("X"));
    EXPECT_EQ(msg->last().text,
              QStringLiteral("An error has occurred which is not identified by Tavora. Contact your administrator and "
                             "report this error exactly as it appears here - No current record. - Error number  3021"));
}

TEST_F(HandleErrorTest, TextsThatCarryTheErrorNumberOrLocation)
{
    msg->expect(QStringLiteral("Compulsory Data Not Entered"), vbOK)
            .expect(QStringLiteral("Report Module Not Found"), vbNo)
            .expect(QStringLiteral("Tavora"), vbOK);
    HandleError(3315, QStringLiteral("Debtors Update"));
    EXPECT_EQ(msg->last().text,
              QStringLiteral("Information has not been submitted for a compulsory field. Rectify the situation and try "
                             "the update again\n\n 3315"));
    HandleError(282, QStringLiteral("Report DDE Call"));
    EXPECT_EQ(
            msg->last().text,
            errorDescription(282) +
                    QStringLiteral(".\n\nTo start the reports program select Yes, to continue Tavora without reporting "
                                   "abilities select No, to abort the program select Cancel.\n\nReport DDE Call"));
    HandleError(3044, QStringLiteral("Backup"));
    EXPECT_EQ(msg->last().text, errorDescription(3044) + QStringLiteral(" Called from Backup"));
}

TEST_F(HandleErrorTest, UnwritableLogStillShowsTheMessageAndReturnsTheCode)
{
    ErrorLog::open(QStringLiteral("/dev/full"));
    msg->expect(QStringLiteral("Record Locked"), vbYes);
    EXPECT_EQ(HandleError(3186, QStringLiteral("Invoice Update")), ErrorCode::Retry);

    ErrorLog::close();
    msg->expect(QStringLiteral("Data Contention"), vbNo);
    EXPECT_EQ(HandleError(3260, QStringLiteral("Invoice Update")), ErrorCode::End);
}

TEST(ErrorTexts, EachNamedNumberHasItsOwnTextAndUnknownNumbersTheGenericOne)
{
    for (long n :
         {3L,    5L,    6L,    7L,    9L,    11L,   13L,   52L,   53L,   55L,   57L,   61L,   62L,   68L,   70L,
          71L,   75L,   76L,   91L,   94L,   282L,  293L,  453L,  3020L, 3021L, 3022L, 3024L, 3043L, 3044L, 3045L,
          3051L, 3061L, 3075L, 3078L, 3131L, 3163L, 3167L, 3186L, 3260L, 3265L, 3315L, 3356L, 20504L}) {
        EXPECT_TRUE(hasErrorDescription(n)) << n;
        EXPECT_NE(errorDescription(n), QString::fromUtf8(kGenericErrorText)) << n;
    }
    EXPECT_EQ(errorDescription(6), QStringLiteral("Overflow"));
    EXPECT_EQ(errorDescription(94), QStringLiteral("Invalid use of Null"));
    EXPECT_EQ(errorDescription(31004), QStringLiteral("Application-defined or object-defined error"));
    EXPECT_FALSE(hasErrorDescription(0));
}

TEST(ErrorLogLine, NumberTextAndDateFormat)
{
    EXPECT_EQ(vbStrNumber(3186), QStringLiteral(" 3186"));
    EXPECT_EQ(vbStrNumber(0), QStringLiteral(" 0"));
    EXPECT_EQ(vbStrNumber(-32768), QStringLiteral("-32768"));
    const QString date = generalDateText(QDateTime(QDate(2026, 3, 4), QTime(13, 5, 9)));
    EXPECT_TRUE(date.contains(QStringLiteral("2026"))) << date.toStdString();
    EXPECT_TRUE(date.contains(QStringLiteral(":05:09"))) << date.toStdString();
    // The tests' locale is en_US: short date, a blank, the long time.
    EXPECT_EQ(date, QStringLiteral("3/4/2026 1:05:09 PM"));
}
