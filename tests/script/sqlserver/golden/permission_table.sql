-- ==== gsmScripter 2000
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmScripter 2005
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmScripter 2008
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmScripter 2016
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmScripter 2019
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmScripter 2006
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmScripter 2013
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmDisplay 2000
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmDisplay 2005
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmDisplay 2008
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmDisplay 2016
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmDisplay 2019
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmDisplay 2006
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmDisplay 2013
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmCompare 2000
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmCompare 2005
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmCompare 2008
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmCompare 2016
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmCompare 2019
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmCompare 2006
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
-- ==== gsmCompare 2013
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT UPDATE ([c]]1], [c'2], [c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
GRANT UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c'2]) ON [a]]b].[a'b] TO [a'b]
GRANT UPDATE ([c"3]) ON [a]]b].[a'b] TO [a'b]
DENY UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GRANT SELECT ON [a]]b].[a'b] TO [u]]1] WITH GRANT OPTION
DENY DELETE ON [a]]b].[a'b] TO [u"2]
GRANT INSERT ON [a'b] TO [u]]1]
GO
GRANT CREATE TABLE TO [u]]1]
GO
REVOKE GRANT OPTION FOR SELECT ON [a]]b].[a'b] TO [u]]1] CASCADE 
GO
REVOKE SELECT ON [a]]b].[a'b] TO [u]]1]
GO
REVOKE DELETE ON [a]]b].[a'b] TO [u"2]
GO
REVOKE UPDATE ([c]]1]) ON [a]]b].[a'b] TO [a'b]
GO
