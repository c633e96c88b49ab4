-- Internal helper for recovering a disposable SQL Server test database.
-- Review each step before running anything.
-- This output is intentionally created as a document tab and is not executed by SQL Larch.
--
-- Server: srv1
-- Database: a]b
--
-- Use this only for development/test databases you are prepared to repair or rebuild.
-- If the database is ONLINE, stop and investigate before running repair commands.

SELECT name, state_desc, user_access_desc
FROM sys.databases
WHERE name = N'a]b';
GO

-- SQL Larch Query Tab
-- LARCHEXEC forces EXEC/DBCC TABLERESULTS through the result-set path for local grid output.
-- Checker
larchexec sp_executesql N'DBCC CHECKDB ([a]]b]) WITH ALL_ERRORMSGS, TABLERESULTS;';
GO

-- SSMS / Azure Data Studio
-- Use these commands when you want the plain DBCC form outside SQL Larch.
-- Checker
DBCC CHECKDB ([a]]b]) WITH ALL_ERRORMSGS;
GO

-- Lowest-risk built-in repair. Use this only when CHECKDB specifically says REPAIR_REBUILD is enough.
-- Do not run REPAIR_REBUILD while the database is in EMERGENCY mode.
-- ALTER DATABASE [a]]b] SET SINGLE_USER WITH ROLLBACK IMMEDIATE;
-- GO
-- SQL Larch Query Tab
-- larchexec sp_executesql N'DBCC CHECKDB ([a]]b], REPAIR_REBUILD) WITH ALL_ERRORMSGS, TABLERESULTS;';
-- GO
-- SSMS / Azure Data Studio
-- DBCC CHECKDB ([a]]b], REPAIR_REBUILD) WITH ALL_ERRORMSGS;
-- GO
-- ALTER DATABASE [a]]b] SET MULTI_USER;
-- GO

-- Last-resort destructive repair. This can delete rows/pages and break referential integrity.
-- Use only if you cannot restore from backup and only need to salvage what remains.
-- Emergency-mode repair is supported only for REPAIR_ALLOW_DATA_LOSS, not REPAIR_REBUILD.
-- ALTER DATABASE [a]]b] SET EMERGENCY;
-- GO
-- ALTER DATABASE [a]]b] SET SINGLE_USER WITH ROLLBACK IMMEDIATE;
-- GO
-- SQL Larch Query Tab
-- larchexec sp_executesql N'DBCC CHECKDB ([a]]b], REPAIR_ALLOW_DATA_LOSS) WITH ALL_ERRORMSGS, TABLERESULTS;';
-- GO
-- SSMS / Azure Data Studio
-- DBCC CHECKDB ([a]]b], REPAIR_ALLOW_DATA_LOSS) WITH ALL_ERRORMSGS;
-- GO
-- After REPAIR_ALLOW_DATA_LOSS, validate constraints and relationships manually.
-- DBCC CHECKCONSTRAINTS WITH ALL_CONSTRAINTS;
-- GO
-- More destructive log/schema salvage if the database still will not recover and you have no usable backup.
-- Review file paths carefully before using this attach/rebuild-log path.
-- EXEC master.dbo.sp_detach_db @dbname = N'a]b';
-- GO
-- CREATE DATABASE [a]]b] ON
--   (FILENAME = N'<full path to a]b.mdf>')
-- FOR ATTACH_REBUILD_LOG;
-- GO
-- Exit emergency mode and restore normal access.
ALTER DATABASE [a]]b] SET ONLINE;
GO
ALTER DATABASE [a]]b] SET MULTI_USER;
GO
-- If the status query below still shows is_read_only = 1, uncomment the next line.
-- ALTER DATABASE [a]]b] SET READ_WRITE;
-- GO
SELECT name, state_desc, user_access_desc, is_read_only
FROM sys.databases
WHERE name = N'a]b';
GO

-- Re-run the checker after any repair step before trusting the database again.
