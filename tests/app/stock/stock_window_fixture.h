#pragma once
// The stock windows' tests: company 00 with its branches 000 ("Main Branch",
// the year ending in February) and 001 ("North") as the program's primary
// database, a clerk with every right; every window is closed after the case.

#include "stock/stock_fixture.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "ui/FormRegistry.h"

#include <QCoreApplication>
#include <QEvent>

class StockWindowTest : public StockDbTest {
protected:
    void SetUp() override
    {
        StockDbTest::SetUp();
        programState().CurrentCompanyCode = "00";
        programState().UserRights = allRightsString();
        OpenDatabases::openPrimary(path);
        db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, EndOfFinPeriod) VALUES "
                    "('00', '000', 'Main Branch', '2025-02-28'), ('00', '001', 'North', NULL)");
    }
    void TearDown() override
    {
        // Closed as the program closes them when it quits; the next case starts
        // with the registry out of that state (a pick list refuses to close again).
        FormRegistry::global().closeAll();
        FormRegistry::global().endQuit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OpenDatabases::closeAll();
        StockDbTest::TearDown();
    }
};
