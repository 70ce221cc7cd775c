// The central error handler and the error log are built here.
