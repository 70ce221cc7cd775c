#pragma once
// The rows through which the Customers and Suppliers pick lists fill the
// master files: the key "Master File" writes the picked code and name into the
// master file of the list's kind and moves it to that account (the picked
// row's company and branch); the list is minimised and the code box focused.
// Registered when a master file opens (registering again replaces them).

void registerAccountPickRows();
