#pragma once
// The company set-up windows' rows in the list dispatch: the ledger list's
// "AccSetUp..." picks into the accounts set-up window, the "Select Branch"
// picks of the company details ("CompanySetup") and user access
// ("UserAccess") windows, the "Select User" pick, and the user access
// window's look-up of a user just made by the new-record dialog.
void installSetupSteps();
