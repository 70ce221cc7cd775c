-- Template 7 to 8: a job card's number is unique within its company, not across
-- the whole file (06_jobs.sql). Every file of template 7 meets the new key, which
-- is wider than the old one.
DROP INDEX [JobCards_JobCardNo];
CREATE UNIQUE INDEX [JobCards_JobCardNo] ON [JobCards] ([CompanyCode], [JobCardNo]);
