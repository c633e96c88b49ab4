-- ==== gsmScripter 2000
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'CREATE VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- request tdCreateViewIndex ix'1
-- request tdCreateSecViewIndex ix"2
-- request tdCreateFullTextIndex cat
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'
ALTER VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- alert esBad: Not scripted: encrypted view dbo.o"1
-- ==== gsmScripter 2005
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'CREATE VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- request tdCreateViewIndex ix'1
-- request tdCreateSecViewIndex ix"2
-- request tdCreateFullTextIndex cat
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'
ALTER VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- alert esBad: Not scripted: encrypted view dbo.o"1
-- ==== gsmScripter 2008
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'CREATE VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- request tdCreateViewIndex ix'1
-- request tdCreateSecViewIndex ix"2
-- request tdCreateFullTextIndex cat
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'
ALTER VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- alert esBad: Not scripted: encrypted view dbo.o"1
-- ==== gsmScripter 2016
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'CREATE VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- request tdCreateViewIndex ix'1
-- request tdCreateSecViewIndex ix"2
-- request tdCreateFullTextIndex cat
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'
ALTER VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- alert esBad: Not scripted: encrypted view dbo.o"1
-- ==== gsmScripter 2019
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'CREATE VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- request tdCreateViewIndex ix'1
-- request tdCreateSecViewIndex ix"2
-- request tdCreateFullTextIndex cat
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'
ALTER VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- alert esBad: Not scripted: encrypted view dbo.o"1
-- ==== gsmScripter 2006
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'CREATE VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- request tdCreateViewIndex ix'1
-- request tdCreateSecViewIndex ix"2
-- request tdCreateFullTextIndex cat
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'
ALTER VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- alert esBad: Not scripted: encrypted view dbo.o"1
-- ==== gsmScripter 2013
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'CREATE VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- request tdCreateViewIndex ix'1
-- request tdCreateSecViewIndex ix"2
-- request tdCreateFullTextIndex cat
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
exec sp_executesql N'
ALTER VIEW [a]]b].[v''1] AS SELECT ''it''''s'' AS "a""b" FROM [a''b]'
GO
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[v''1]') )
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- alert esBad: Not scripted: encrypted view dbo.o"1
-- ==== gsmDisplay 2000
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.v''1 Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[v'1] (
   [a"b] LANGUAGE 1033
)
KEY INDEX [ix'1]
       ON [cat]
WITH CHANGE_TRACKING MANUAL 
GO
ALTER FULLTEXT INDEX ON [a]]b].[v'1] ENABLE
GO
-- alert esBad: Not scripted: index ix'1 on [a]]b].[v'1] has no columns
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmDisplay 2005
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Creating a]b.v''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[v'1] TO [p]]1] 
GO
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.v''1 Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[v'1] (
   [a"b] LANGUAGE 1033
)
KEY INDEX [ix'1]
       ON [cat]
WITH CHANGE_TRACKING MANUAL 
GO
ALTER FULLTEXT INDEX ON [a]]b].[v'1] ENABLE
GO
-- alert esBad: Not scripted: index ix'1 on [a]]b].[v'1] has no columns
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Alter Authorization
PRINT N'Altering a]b.v''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[v'1] TO [p]]1] 
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmDisplay 2008
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Creating a]b.v''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[v'1] TO [p]]1] 
GO
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.v''1 Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[v'1] (
   [a"b] LANGUAGE 1033
)
KEY INDEX [ix'1]
       ON [cat]
WITH CHANGE_TRACKING MANUAL 
GO
ALTER FULLTEXT INDEX ON [a]]b].[v'1] ENABLE
GO
-- alert esBad: Not scripted: index ix'1 on [a]]b].[v'1] has no columns
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Alter Authorization
PRINT N'Altering a]b.v''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[v'1] TO [p]]1] 
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmDisplay 2016
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Creating a]b.v''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[v'1] TO [p]]1] 
GO
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.v''1 Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[v'1] (
   [a"b] LANGUAGE 1033
)
KEY INDEX [ix'1]
       ON [cat]
WITH CHANGE_TRACKING MANUAL 
GO
ALTER FULLTEXT INDEX ON [a]]b].[v'1] ENABLE
GO
-- alert esBad: Not scripted: index ix'1 on [a]]b].[v'1] has no columns
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Alter Authorization
PRINT N'Altering a]b.v''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[v'1] TO [p]]1] 
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmDisplay 2019
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Creating a]b.v''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[v'1] TO [p]]1] 
GO
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.v''1 Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[v'1] (
   [a"b] LANGUAGE 1033
)
KEY INDEX [ix'1]
       ON [cat]
WITH CHANGE_TRACKING MANUAL 
GO
ALTER FULLTEXT INDEX ON [a]]b].[v'1] ENABLE
GO
-- alert esBad: Not scripted: index ix'1 on [a]]b].[v'1] has no columns
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Alter Authorization
PRINT N'Altering a]b.v''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[v'1] TO [p]]1] 
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmDisplay 2006
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- alert esBad: Not scripted: index ix'1 on [a]]b].[v'1] has no columns
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmDisplay 2013
-- View
PRINT N'Creating a]b.v''1 View'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Creating a]b.v''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[v'1] TO [p]]1] 
GO
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.v''1 Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[v'1] (
   [a"b] LANGUAGE 1033
)
KEY INDEX [ix'1]
       ON [cat]
WITH CHANGE_TRACKING MANUAL 
GO
ALTER FULLTEXT INDEX ON [a]]b].[v'1] ENABLE
GO
-- alert esBad: Not scripted: index ix'1 on [a]]b].[v'1] has no columns
PRINT N'Altering View a]b.v''1'
GO
SET ANSI_NULLS OFF
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Alter Authorization
PRINT N'Altering a]b.v''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[v'1] TO [p]]1] 
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmCompare 2000
-- View
PRINT N'Creating a]b.v''1 View'
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
PRINT N'Altering View a]b.v''1'
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmCompare 2005
-- View
PRINT N'Creating a]b.v''1 View'
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
PRINT N'Altering View a]b.v''1'
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmCompare 2008
-- View
PRINT N'Creating a]b.v''1 View'
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
PRINT N'Altering View a]b.v''1'
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmCompare 2016
-- View
PRINT N'Creating a]b.v''1 View'
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
PRINT N'Altering View a]b.v''1'
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmCompare 2019
-- View
PRINT N'Creating a]b.v''1 View'
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
PRINT N'Altering View a]b.v''1'
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmCompare 2006
-- View
PRINT N'Creating a]b.v''1 View'
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
PRINT N'Altering View a]b.v''1'
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
-- ==== gsmCompare 2013
-- View
PRINT N'Creating a]b.v''1 View'
GO
CREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'v'''
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT SELECT ON [a]]b].[v'1] TO [u]]1]
GO
PRINT N'Altering View a]b.v''1'
GO

ALTER VIEW [a]]b].[v'1] AS SELECT 'it''s' AS "a""b" FROM [a'b]
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'v'''
GO
-- Refresh View
PRINT N'Creating a]b.v''1 Refresh View'
GO
exec sp_refreshview '[a]]b].[v''1]'
GO
PRINT N'Dropping FullText Index a]b.v''1'
GO
DROP FULLTEXT INDEX ON [a]]b].[v'1]
GO
-- View
PRINT N'Creating dbo.o"1 View'
GO
-- Encrypted View definition is not available, try Decrypt With Encryption option
