-- The reports database template. It holds only the request table of the outside
-- reports program; report work tables are created by the report procedures in
-- each session's private rpt database.
CREATE TABLE [Reports] (
  [ReportToRun] TEXT(50),
  [DateTimeRequested] DATETIME,
  [ReportTableName] TEXT(64)
);
