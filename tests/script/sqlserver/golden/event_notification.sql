-- ==== gsmScripter 2000
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmScripter 2005
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmScripter 2008
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmScripter 2016
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmScripter 2019
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmScripter 2006
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmScripter 2013
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n''1' )
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
IF NOT EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
IF EXISTS ( SELECT 1 FROM sys.event_notifications WHERE name = N'n]2' )
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmDisplay 2000
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmDisplay 2005
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmDisplay 2008
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmDisplay 2016
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmDisplay 2019
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmDisplay 2006
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmDisplay 2013
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmCompare 2000
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmCompare 2005
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmCompare 2008
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmCompare 2016
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmCompare 2019
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmCompare 2006
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
-- ==== gsmCompare 2013
-- Event Notification
PRINT N'Creating a]b.n''1 Event Notification'
GO
CREATE EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
WITH FAN_IN
FOR QUEUE_ACTIVATION
TO SERVICE N'svc''1', 'inst''1'
GO
-- Event Notification
PRINT N'Dropping a]b.n''1 Event Notification'
GO
DROP EVENT NOTIFICATION [n'1]
ON QUEUE [a]]b].[q"1]
GO
-- Event Notification
PRINT N'Creating n]2 Event Notification'
GO
CREATE EVENT NOTIFICATION [n]]2]
ON DATABASE
FOR CREATE_TABLE, DROP_TABLE
TO SERVICE N'svc', 'current database'
GO
-- Event Notification
PRINT N'Dropping n]2 Event Notification'
GO
DROP EVENT NOTIFICATION [n]]2]
ON DATABASE
GO
