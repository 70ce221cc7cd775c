#pragma once
// Joins the master records to the program at start-up: the context menu on the
// pick lists' and list windows' right button and toolbar, the steps after a
// creation in the new-record dialog (the kind's pick list re-read in code order
// and its master file opened on the new record; the branch, user and
// bills-of-material lists shown again), and the stock master file's hooks for
// the master-file openers.

void installMastersSteps();
