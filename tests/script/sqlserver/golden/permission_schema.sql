-- ==== gsmScripter 2000
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmScripter 2005
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmScripter 2008
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmScripter 2016
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmScripter 2019
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmScripter 2006
-- ==== gsmScripter 2013
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmDisplay 2000
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmDisplay 2005
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmDisplay 2008
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmDisplay 2016
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmDisplay 2019
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmDisplay 2006
-- ==== gsmDisplay 2013
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmCompare 2000
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmCompare 2005
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmCompare 2008
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmCompare 2016
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmCompare 2019
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
-- ==== gsmCompare 2006
-- ==== gsmCompare 2013
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON SCHEMA::[s'1] TO [u]]1]
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT CREATE VIEW TO [r"1]
GO
