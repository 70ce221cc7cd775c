-- The diary and the customer contact log.

-- One row per appointment. CustomerCode is a customer's code or any text typed in
-- the editor; JobCardNo links the appointment to its job card. The last two
-- columns are neither read nor written by the diary.
CREATE TABLE [Appointments] (
  [AppointmentID] COUNTER PRIMARY KEY,
  [FromDateTime] DATETIME,
  [ToDateTime] DATETIME,
  [CustomerCode] TEXT(50),
  [Details] TEXT(255),
  [JobCardNo] TEXT(15),
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY
);
CREATE INDEX [Appointments_FromDateTime] ON [Appointments] ([FromDateTime]);
CREATE INDEX [Appointments_CustomerCode] ON [Appointments] ([CustomerCode]);
CREATE INDEX [Appointments_JobCardNo] ON [Appointments] ([JobCardNo]);

-- The contact log: one row per contact with a customer. The first column is
-- hidden and never set by the window; the sixth holds the note, the seventh the
-- user who last changed the row.
CREATE TABLE [ContactsContact] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [Code] TEXT(10) NONEMPTY,
  [ContactDateTime] DATETIME,
  [ContactNotes] TEXT(255),
  [User] TEXT(20)
);
CREATE INDEX [ContactsContact_Customer] ON [ContactsContact] ([CompanyCode], [BranchCode], [Code], [ContactDateTime]);

-- The current contact status of a customer: one row per customer.
CREATE TABLE [ContactsStatus] (
  [CompanyCode] TEXT(2) NONEMPTY,
  [BranchCode] TEXT(3) NONEMPTY,
  [Code] TEXT(10) NONEMPTY,
  [Status] TEXT(50),
  [Comments] TEXT(255)
);
CREATE UNIQUE INDEX [ContactsStatus_Customer] ON [ContactsStatus] ([CompanyCode], [BranchCode], [Code]);
