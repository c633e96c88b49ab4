-- ==== gsmScripter 2000
-- Rule
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'r''1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE RULE [a]]b].[r''1] AS @v IN (''a''''b'', ''c'')'
GO
PRINT N'Dropping Rule a]b.r''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[r''1]') )
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
PRINT N'Dropping Default a]b.d"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[d"1]') )
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[s2]') )
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmScripter 2005
-- Rule
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'r''1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE RULE [a]]b].[r''1] AS @v IN (''a''''b'', ''c'')'
GO
PRINT N'Dropping Rule a]b.r''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[r''1]') )
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
PRINT N'Dropping Default a]b.d"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[d"1]') )
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[s2]') )
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmScripter 2008
-- Rule
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'r''1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE RULE [a]]b].[r''1] AS @v IN (''a''''b'', ''c'')'
GO
PRINT N'Dropping Rule a]b.r''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[r''1]') )
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
PRINT N'Dropping Default a]b.d"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[d"1]') )
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[s2]') )
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmScripter 2016
-- Rule
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'r''1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE RULE [a]]b].[r''1] AS @v IN (''a''''b'', ''c'')'
GO
PRINT N'Dropping Rule a]b.r''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[r''1]') )
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
PRINT N'Dropping Default a]b.d"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[d"1]') )
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[s2]') )
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmScripter 2019
-- Rule
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'r''1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE RULE [a]]b].[r''1] AS @v IN (''a''''b'', ''c'')'
GO
PRINT N'Dropping Rule a]b.r''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[r''1]') )
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
PRINT N'Dropping Default a]b.d"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[d"1]') )
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[s2]') )
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmScripter 2006
-- Rule
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'r''1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE RULE [a]]b].[r''1] AS @v IN (''a''''b'', ''c'')'
GO
PRINT N'Dropping Rule a]b.r''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[r''1]') )
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
PRINT N'Dropping Default a]b.d"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[d"1]') )
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
CREATE SYNONYM [a]]b].[s'1] FOR
[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[s2]') )
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmScripter 2013
-- Rule
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'r''1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE RULE [a]]b].[r''1] AS @v IN (''a''''b'', ''c'')'
GO
PRINT N'Dropping Rule a]b.r''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[r''1]') )
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
PRINT N'Dropping Default a]b.d"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[d"1]') )
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd"1' AND schema_id = SCHEMA_ID(N'a]b') )
exec sp_executesql N'CREATE DEFAULT [a]]b].[d"1] AS ''it''''s'''
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
CREATE SYNONYM [a]]b].[s'1] FOR
[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[s2]') )
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[s''1]') )
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmDisplay 2000
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmDisplay 2005
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmDisplay 2008
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmDisplay 2016
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmDisplay 2019
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmDisplay 2006
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[a]]b].[t"1] -- Modified from [srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmDisplay 2013
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[a]]b].[t"1] -- Modified from [srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmCompare 2000
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmCompare 2005
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmCompare 2008
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmCompare 2016
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmCompare 2019
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[srv].[db'1].[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmCompare 2006
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
-- ==== gsmCompare 2013
-- Rule
CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')
GO
PRINT N'Dropping Rule a]b.r''1'
GO
DROP RULE [a]]b].[r'1]
GO
-- Default
PRINT N'Creating a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
PRINT N'Dropping Default a]b.d"1'
GO
DROP DEFAULT [a]]b].[d"1]
GO
-- Default
PRINT N'Altering a]b.d"1 Default'
GO
CREATE DEFAULT [a]]b].[d"1] AS 'it''s'
GO
-- Synonym
PRINT N'Creating a]b.s''1 Synonym'
GO
CREATE SYNONYM [a]]b].[s'1] FOR
[a]]b].[t"1]
GO
-- Synonym
PRINT N'Creating dbo.s2 Synonym'
GO
CREATE SYNONYM [dbo].[s2] FOR
[dbo].[t]
GO
-- SYNONYM [dbo].[s]]3] does not have a reference object
-- The script is not valid
-- alert esBad: Synonym dbo.s]3 has no reference object
PRINT N'Dropping Synonym a]b.s''1'
GO
DROP SYNONYM [a]]b].[s'1]
GO
